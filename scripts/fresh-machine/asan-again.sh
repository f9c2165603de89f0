#!/usr/bin/env bash
# Runs inside the fresh machine, from its clone, after .ci/run has ended: each test named in
# FAILED (one a line) that failed in build-asan/ runs once more, alone, with the sanitizer
# options of the asan test preset in CMakePresets.json plus a log_path, and the reports are
# printed. A test that runs the program in the background (tests/e2e/e2e.sh) throws its
# standard error away, and with it the sanitizer's report. The slow unwinder
# (fast_unwind_on_malloc=0) gives whole stacks through libraries built without frame pointers.
set -uo pipefail
cd "$(dirname "$0")/../.."

preset_option() {  # the value of "NAME": "..." in CMakePresets.json, ${sourceDir} filled in
  sed -n "s/^ *\"$1\": \"\\(.*\\)\",\\{0,1\\}\$/\\1/p" CMakePresets.json | head -n1 |
    sed "s|\${sourceDir}|$PWD|g"
}
asan=$(preset_option ASAN_OPTIONS)
ubsan=$(preset_option UBSAN_OPTIONS)
lsan=$(preset_option LSAN_OPTIONS)

while IFS= read -r name; do
  [ -n "$name" ] || continue
  reports=$(mktemp -d)
  echo "== $name (ASAN_OPTIONS=$asan:log_path=...:fast_unwind_on_malloc=0 LSAN_OPTIONS=$lsan)"
  ASAN_OPTIONS="$asan:log_path=$reports/report:fast_unwind_on_malloc=0" \
    UBSAN_OPTIONS="$ubsan:log_path=$reports/report" LSAN_OPTIONS="$lsan" \
    ctest --test-dir build-asan -R "^${name}\$" --output-on-failure 2>&1 |
    grep -E "Passed|Failed|FAIL|\*\*\*" || true
  if ls "$reports"/report.* >/dev/null 2>&1; then
    for r in "$reports"/report.*; do echo "-- $r"; cat "$r"; done
  else
    echo "-- no sanitizer report"
  fi
  rm -rf "$reports"
done <<<"${FAILED:-}"
