#!/usr/bin/env bash
# The estimate and the fit against real encodes: synthetic clips of 1 to 30 minutes encoded by
# ffmpeg's two MPEG-4 Part 2 encoders (mpeg4 and libxvid, one and two pass), their calculation
# files with the actual sizes, the plain estimate's error, the encoder's tolerance and the AVI
# overhead against src/fit/Asked.h, and the plain and the calibrated --fit, encoded at the rate
# found, against disc-sized targets scaled to each clip and against small limits, on clips held
# out of the calibration (bench/real_encode.py says how). Installs ffmpeg when it is missing,
# builds tarvelo-calc (preset app), prints Markdown tables. The clips live in a temporary
# folder and are removed at the end. JOBS ffmpeg runs at a time (2 unless told); the grid can be
# cut: DURATIONS (minutes, "1 3 8 15 30"), LIMITS (MB, "8 10 25 50"), SOURCES (pattern life
# automaton bars noise; all unless told). docs/real-encodes-fit.md gives the last run's time and
# processor time. With REAL_ENCODE_DATA=FILE the figures of every clip are also kept in FILE as
# JSON, from which "python3 bench/real_encode.py --report TARVELO-CALC WORKDIR FILE" prints the
# tables again.
#   JOBS=12 SOURCES="pattern life bars noise" bash bench/real_encode.sh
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
cmake --build --preset app --target tarvelo-calc -j "${JOBS:-2}" >&2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 bench/real_encode.py "$PWD/build-app/src/cli/tarvelo-calc" "$work" ${REAL_ENCODE_DATA:+"$REAL_ENCODE_DATA"}
