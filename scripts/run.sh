#!/usr/bin/env bash
# Builds Tarvelo and starts the calculator. Installs what building and running need first; the
# build (preset app, in build-app/) leaves out the tests and the manual pages.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh run
cmake --preset app >/dev/null
cmake --build --preset app
if [ -x build-app/src/gui/tarvelo ]; then
  exec build-app/src/gui/tarvelo
fi
echo "tarvelo was not built" >&2; exit 1
