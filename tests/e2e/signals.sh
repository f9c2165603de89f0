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

# So few descriptors that none is left for the signals' pipe: the signal still closes the
# window, and the descriptor kept in reserve writes Config.ini. (The toolkit's shared-memory
# painting would take descriptors of its own at each paint; it is turned off here.)
skipped=0
if nm -D "$program" 2>/dev/null | grep __asan_init >/dev/null; then  # all of nm read: pipefail
  skipped=1  # the sanitizers open descriptors of their own at start: not under them
else
  launch=(env QT_XCB_NO_MITSHM=1)
  start
  # What the started program holds (the signals' pipe and the reserve among them), once the
  # count stays the same for half a second: on a loaded machine the start takes longer, and a
  # count taken too early would leave the second start too few to open its display.
  descriptors=0
  for _ in $(seq 20); do
    now=$(ls "/proc/$app_pid/fd" | wc -l)
    [ "$now" -eq "$descriptors" ] && break
    descriptors=$now
    sleep 0.5
  done
  ends_after TERM
  rm -f Config.ini
  launch=(env QT_XCB_NO_MITSHM=1 prlimit "--nofile=$((descriptors - 2))")
  start
  xdotool key Tab Tab
  type_and_wait 1700
  ends_after TERM
  grep -q "^VideoRate=1700"$'\r'"\$" Config.ini ||
    fail "under a descriptor limit Config.ini lacks the typed rate"
  launch=()
  passed=$((passed + 1))
fi

if [ "$skipped" -eq 1 ]; then echo "signals: $passed passed, 0 failed, 1 skipped"; else echo "signals: $passed passed, 0 failed"; fi
