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
  wait_until program_ended || fail "SIG$signal did not end the program"
  wait "$app_pid" || fail "after SIG$signal the program ended with status $?: $(cat "$work/stderr")"
  app_pid=""
}

passed=0
for signal in TERM INT HUP; do
  for box in no yes; do
    rm -f Config.ini
    start
    # The focus starts on the tabs; the codec box and then the video rate follow.
    xdotool key Tab Tab
    type_and_wait "1${#signal}00"
    if [ "$box" = yes ]; then
      xdotool key Return  # no sound rate: a message box comes up
      wait_until windows_are 2 || fail "no message box to close"
    fi
    ends_after "$signal"
    grep -q "^VideoRate=1${#signal}00"$'\r'"\$" Config.ini ||
      fail "SIG$signal (message box: $box): Config.ini lacks the typed video rate"
    leftovers=$(find . -name '.tarvelo-*' | wc -l)
    [ "$leftovers" -eq 0 ] || fail "SIG$signal left $leftovers temporary files"
    passed=$((passed + 1))
  done
done
# A Config.ini that cannot be written: the close says so on standard error and the program
# ends at the first signal, with no box that nobody would answer.
start
: >Config.ini
chmod 444 Config.ini
ends_after TERM
grep -qF "tarvelo: Unable to write to $PWD/Config.ini." "$work/stderr" ||
  fail "the close did not report the unwritable Config.ini: $(cat "$work/stderr")"
chmod 644 Config.ini
rm -f Config.ini
passed=$((passed + 1))

# A file size limit below the size of Config.ini: the close reports the failed write and the
# program ends normally, instead of being killed in the middle of the write.
launch=(prlimit --fsize=300)
start
xdotool key Tab Tab
type_and_wait 1800
ends_after TERM
grep -qF "tarvelo: Unable to write to $PWD/Config.ini." "$work/stderr" ||
  fail "the close under a file size limit did not report it: $(cat "$work/stderr")"
[ "$(find . -name '.tarvelo-*' | wc -l)" -eq 0 ] || fail "the limited close left a temporary file"
launch=()
rm -f Config.ini
passed=$((passed + 1))

# No descriptor free: once the window is up, the running program's soft limit is lowered to the
# lowest descriptor it does not hold, so that it can open none. The signal still closes the
# window, and the descriptor kept in reserve writes Config.ini. The limit is lowered on the
# running program rather than given to its start: how many descriptors a start takes varies
# from one start to the next with the toolkit's threads of the moment, each with one of its
# own, so no limit given at the start is sure both to let it open its display and to leave
# none free. (The close when no descriptor was left for the signals' pipe itself:
# tests/gui/signal_test.cpp.) The toolkit's shared-memory painting would take descriptors of
# its own at each paint; it is turned off here.
skipped=0
if nm -D "$program" 2>/dev/null | grep __asan_init >/dev/null; then  # all of nm read: pipefail
  skipped=1  # the sanitizers open descriptors of their own: not under them
else
  # The lowest descriptor number that the program does not hold.
  lowest_free() {
    local n=0
    while [ -L "/proc/$app_pid/fd/$n" ]; do n=$((n + 1)); done
    echo "$n"
  }
  launch=(env QT_XCB_NO_MITSHM=1)
  start
  xdotool key Tab Tab
  type_and_wait 1700
  # A thread of the toolkit may close a descriptor between the count and the new limit: then
  # the limit is lowered again, until every number below it is held.
  full=no
  for _ in $(seq 20); do
    free=$(lowest_free)
    prlimit --pid "$app_pid" "--nofile=$free:"
    [ "$(lowest_free)" -ge "$free" ] && full=yes && break
  done
  [ "$full" = yes ] || fail "the program's descriptors could not all be taken up"
  ends_after TERM
  grep -q "^VideoRate=1700"$'\r'"\$" Config.ini ||
    fail "with no descriptor free Config.ini lacks the typed rate: $(cat "$work/stderr")"
  launch=()
  passed=$((passed + 1))
fi

if [ "$skipped" -eq 1 ]; then echo "signals: $passed passed, 0 failed, 1 skipped"; else echo "signals: $passed passed, 0 failed"; fi
