#!/usr/bin/env bash
# The estimate against real encodes: synthetic clips encoded by ffmpeg's MPEG-4 Part 2 encoder,
# their calculation files with the actual sizes, the plain estimate's error, and the plain and
# the calibrated --fit on clips held out of the calibration (bench/real_encode.py says how).
# Installs ffmpeg when it is missing, builds tarvelo-calc (preset app), prints a Markdown table.
# The clips live in a temporary folder and are removed at the end. About 15 minutes on 2 cores.
#   DURATION=300 bash bench/real_encode.sh
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v ffmpeg >/dev/null; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q >&2
  $sudo apt-get install -y -q --no-install-recommends ffmpeg >&2
fi
bash scripts/install-deps.sh run >&2
cmake --preset app >/dev/null
cmake --build --preset app --target tarvelo-calc >&2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 bench/real_encode.py "$PWD/build-app/src/cli/tarvelo-calc" "$work"
