#!/usr/bin/env bash
# Starts the program under Xvfb with a session bus and the accessibility bridge on, and reads
# its controls as a screen reader would (names.py), or runs another script of this folder on it.
#   a11y.sh PROGRAM [SCRIPT]
set -euo pipefail
program=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
cd "$work"
dbus-run-session -- bash -c '
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
  sleep 1
  "$0" >/dev/null 2>&1 &
  app=$!
  /usr/bin/python3 "$1/$2" -v; status=$?
  kill $app 2>/dev/null
  exit $status' "$program" "$here" "${2:-names.py}"
