#!/usr/bin/env bash
# Checks that every C++ file of the project is laid out as .clang-format says, and names those
# that are not; with --fix, lays them out so. Part of the test command.
#   scripts/format.sh [--fix]
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = --fix ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
unformatted=()
for file in "${files[@]}"; do
  clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done
for file in "${unformatted[@]}"; do echo "not formatted: $file (scripts/format.sh --fix)"; done
echo "format: $((${#files[@]} - ${#unformatted[@]})) passed, ${#unformatted[@]} failed"
[ ${#unformatted[@]} -eq 0 ]
