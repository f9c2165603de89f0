#!/usr/bin/env bash
# The real program under Xvfb, asked to end from outside: SIGTERM, SIGINT and SIGHUP close the
# window as the user's close does, so what was typed reaches Config.ini; also while a message
# box is open. Nothing of the save is left behind.
#   tests/e2e/signals.sh path/to/tarvelo
set -euo pipefail
program=$(realpath "$1")
source "$(dirname "$0")/session.sh"

ends_after() {
  local signal=$1
  kill "-$signal" "$app_pid"
  for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app_pid" 2>/dev/null && fail "SIG$signal did not end the program"
  wait "$app_pid" || fail "after SIG$signal the program ended with status $?"
  app_pid=""
}

passed=0
for signal in TERM INT HUP; do
  for box in no yes; do
    rm -f Config.ini
    start
    # The focus starts on the tabs; the codec box and then the video rate follow.
    xdotool key Tab Tab
    xdotool type --delay 20 "1${#signal}00"
    if [ "$box" = yes ]; then
      xdotool key Return  # no sound rate: a message box comes up
      sleep 0.5
      [ "$(windows)" -eq 2 ] || fail "no message box to close"
    fi
    ends_after "$signal"
    grep -q "^VideoRate=1${#signal}00"$'\r'"\$" Config.ini ||
      fail "SIG$signal (message box: $box): Config.ini lacks the typed video rate"
    leftovers=$(find . -name '.Config.ini.*' | wc -l)
    [ "$leftovers" -eq 0 ] || fail "SIG$signal left $leftovers temporary files"
    passed=$((passed + 1))
  done
done
echo "signals: $passed passed, 0 failed"
