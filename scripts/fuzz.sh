#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs each for the given number of seconds (30 unless told), as many at once as the machine
# has cores. Fails
# when any target finds a crash, a hang, a leak or a broken check; the input that did it is
# kept in build-fuzzing/findings/. Prints each target's executions. Builds with the preset fuzz.
#   scripts/fuzz.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
build=build-fuzzing

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz >/dev/null

# The runs work on fresh copies of the seed corpora, so that what they find does not grow the
# committed ones, and every file the targets write lands in this folder. Saves flush their file
# to the disk; in memory (/dev/shm) that costs nothing, and the targets try many more inputs.
work=$(mktemp -d -p /dev/shm 2>/dev/null || mktemp -d)
trap 'rm -rf "$work"' EXIT
export TMPDIR=$work
findings=$PWD/$build/findings

# One target's run; its status goes to TARGET.status beside its log.
fuzz_one() {
  local target=$1 corpus=$2 dict=()
  cp -r "$corpus" "$work/$target"
  # -timeout: an input that takes seconds is a hang; -rss_limit_mb: a runaway allocation.
  # The words of the file layout help the mutations reach the lines that matter.
  # An absolute path: a target may change its current folder.
  [ -f "fuzz/dict/$target.dict" ] && dict=(-dict="$PWD/fuzz/dict/$target.dict")
  local status=0
  "$build/${target}_fuzz" "$work/$target" "${dict[@]}" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2560 -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$work/$target-" >"$work/$target.log" 2>&1 || status=$?
  echo "$status" >"$work/$target.status"
}

targets=()
for corpus in fuzz/corpus/*/; do
  target=$(basename "$corpus")
  targets+=("$target")
  while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do wait -n || true; done
  fuzz_one "$target" "$corpus" &
done
wait

failed=()
ran=${#targets[@]}
printf '%-20s %12s %10s\n' target executions per-second
for target in "${targets[@]}"; do
  log=$work/$target.log
  if [ "$(cat "$work/$target.status" 2>/dev/null)" != 0 ]; then
    failed+=("$target")
    mkdir -p "$findings"
    cp "$work/$target"-* "$findings/" 2>/dev/null || true
    tail -n 40 "$log" >&2
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n1)
  printf '%-20s %12s %10s\n' "$target" "${runs:-?}" "${rate:-?}"
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzzing failed: ${failed[*]} (inputs in $findings)" >&2
else
  echo "every target ran clean for ${seconds}s"
fi
echo "fuzzing: $((ran - ${#failed[@]})) passed, ${#failed[@]} failed"
[ ${#failed[@]} -eq 0 ]
