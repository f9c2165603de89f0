#!/usr/bin/env bash
# Builds Tarvelo and starts the calculator. Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel
if [ -x build/src/gui/tarvelo ]; then
  exec build/src/gui/tarvelo
fi
echo "tarvelo was not built" >&2; exit 1
