#!/usr/bin/env bash
# Builds Tarvelo and starts the calculator. Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev
if [ -x build/src/gui/tarvelo ]; then
  exec build/src/gui/tarvelo
fi
echo "tarvelo was not built" >&2; exit 1
