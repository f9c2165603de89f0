#!/usr/bin/env bash
# Builds the whole program and its tests with AddressSanitizer and UndefinedBehaviorSanitizer
# (leaks included) in build-asan/ and runs every test there: the core tests, the window tests
# on the offscreen platform and the end-to-end test under Xvfb. Any report fails the test that
# made it. The one leak suppressed is a system library's (scripts/lsan.supp says which and
# why).
set -euo pipefail
cd "$(dirname "$0")/.."
flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARVELO_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build-asan --parallel 2
# No strict_string_checks: libxkbcommon-x11 calls strndup with a length that runs past the end
# of its buffer, though the text's NUL lies inside it; strndup stops at the NUL, but that check
# reports the whole length.
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0

# The suppressions must leave our own leaks reported: a program that loses a block must fail.
canary=$(mktemp -d)
trap 'rm -rf "$canary"' EXIT
printf '#include <cstdlib>\nvoid* volatile kept;\nint main() { kept = std::malloc(32); kept = nullptr; }\n' \
  >"$canary/leak.cpp"
c++ -fsanitize=address -O0 "$canary/leak.cpp" -o "$canary/leak"
if "$canary/leak" 2>/dev/null; then
  echo "LeakSanitizer reports no leak with scripts/lsan.supp: the suppressions hide too much" >&2
  exit 1
fi

ctest --test-dir build-asan --output-on-failure --parallel 2
