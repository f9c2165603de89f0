#!/usr/bin/env bash
# Builds Tarvelo and runs every test. Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel
ctest --test-dir build --output-on-failure --parallel 2
# The same tests once more under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/).
bash scripts/sanitize.sh
# Each fuzz target for 30 seconds (build-fuzz/).
bash scripts/fuzz.sh 30
