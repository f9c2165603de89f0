#!/usr/bin/env bash
# Builds Tarvelo and runs every test. Installs what is missing first.
# Five steps, the first three each on its preset of CMakePresets.json: the tests (dev, build/),
# the same tests under AddressSanitizer and UndefinedBehaviorSanitizer (asan, build-asan/), a
# short run of each fuzz target (fuzz, build-fuzzing/), the check of the sources' layout, and
# the Debian package: built in build-deb/, checked by lintian, installed, tried and removed.
# A failing step does not stop the later ones; a summary of all five closes the output, and
# the command fails when any step did.
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh || exit 1
cmake --preset dev >/dev/null && cmake --build --preset dev || exit 1

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
summary=()
total_passed=0
total_failed=0
status=0

# Runs one step, shows its output, and takes its counts from its closing line: ctest's
# "N% tests passed, F tests failed out of T", or a script's "NAME: P passed, F failed" (the fuzz
# run's "fuzzing: ...", the layout check's "format: ...", the package test's "package: ...").
# A step that fails before it counts anything counts as one failure.
step() {
  local name=$1 log="$logs/$1.log" passed=0 failed=0 line
  shift
  "$@" 2>&1 | tee "$log"
  local rc=${PIPESTATUS[0]}
  if line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n1); then
    failed=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$line")
    passed=$(($(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line") - failed))
  elif line=$(grep -E '^[a-z-]+: [0-9]+ passed, [0-9]+ failed' "$log" | tail -n1); then
    passed=$(sed -E 's/^[a-z-]+: ([0-9]+) passed.*/\1/' <<<"$line")
    failed=$(sed -E 's/.* ([0-9]+) failed.*/\1/' <<<"$line")
  fi
  if [ "$rc" -ne 0 ]; then
    status=1
    [ "$failed" -eq 0 ] && failed=1
  fi
  summary+=("$(printf '%-16s %5d passed, %d failed' "$name" "$passed" "$failed")")
  total_passed=$((total_passed + passed))
  total_failed=$((total_failed + failed))
}

step tests ctest --preset dev
step sanitizers bash scripts/sanitize.sh
step fuzz-targets bash scripts/fuzz.sh 30
step format bash scripts/format.sh
step package bash scripts/package.sh --test

echo
echo "summary:"
printf '  %s\n' "${summary[@]}"
echo "total: $total_passed passed, $total_failed failed"
exit "$status"
