#!/usr/bin/env bash
# Builds the whole program and its tests with AddressSanitizer and UndefinedBehaviorSanitizer
# (leaks included) in build-asan/, with the preset asan, and runs every test there: the core
# tests, the window tests on the offscreen platform and the end-to-end test under Xvfb. Any
# report fails the test that made it. The one leak suppressed is a system library's
# (scripts/lsan.supp says which and why).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset asan >/dev/null
cmake --build --preset asan
# The sanitizers' options are the asan test preset's environment, which ctest --preset asan
# sets. No strict_string_checks: libxkbcommon-x11 calls strndup with a length that runs past
# the end of its buffer, though the text's NUL lies inside it; strndup stops at the NUL, but
# that check reports the whole length.

# The suppressions must leave our own leaks reported: a program that loses a block must fail.
canary=$(mktemp -d)
trap 'rm -rf "$canary"' EXIT
printf '#include <cstdlib>\nvoid* volatile kept;\nint main() { kept = std::malloc(32); kept = nullptr; }\n' \
  >"$canary/leak.cpp"
c++ -fsanitize=address -O0 "$canary/leak.cpp" -o "$canary/leak"
if ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp \
    "$canary/leak" 2>/dev/null; then
  echo "LeakSanitizer reports no leak with scripts/lsan.supp: the suppressions hide too much" >&2
  exit 1
fi

ctest --preset asan
