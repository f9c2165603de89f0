#!/usr/bin/env bash
# The real program under Xvfb, started with a FILE as a file manager starts it: the window opens
# the calculation file as File, Open does, after Config.ini, and shows its figures; a FILE that
# cannot be read shows Open's message and the window stays; more than one FILE is refused.
#   tests/e2e/open_file.sh path/to/tarvelo
set -euo pipefail
program=$(realpath "$1")
source "$(dirname "$0")/session.sh"

printf '[Calculate]\r\nVideoRate=1200\r\nSoundRate=128\r\nTotalTime=90\r\nVideoCodec=DivX MPEG-5.00 Pro\r\n[Video]\r\nMovieType=High action, Lots of color\r\nVariableBitRate=1-Pass\r\nPerformance/Quality=Slowest\r\n' \
  >"$work/film.Tvl"
# Config.ini holds another rate: the FILE is opened after it.
printf '[Calculate]\r\nVideoRate=700\r\n' >Config.ini

args=("$work/film.Tvl")
start
# A click on the option line copies it, unless a message box holds the click back.
xdotool mousemove --window "$window" 237 333 click 1
copied_or_box() { [ -n "$(selection)" ] || a_box_is_up; }
wait_until copied_or_box || true
[ "$(windows)" -eq 1 ] || fail "a message box appeared for a readable FILE"
line=$(selection)
[ "${line#-b1 1200 }" != "$line" ] || fail "the FILE's video rate is not in the option line: '$line'"
quit_by_menu "after opening a FILE"
expect_in_config "VideoRate=1200"

# A FILE too large to read: Open's message, and the window stays.
head -c 17000000 /dev/zero >"$work/huge.Tvl"
args=("$work/huge.Tvl")
start
wait_until windows_are 2 || fail "no message for a FILE too large to open"
box=$(xdotool search --onlyvisible --name '^Tarvelo V1\.09$' | grep -vx "$window" | head -n1)
xdotool windowfocus --sync "$box"  # no window manager gives it the keys
xdotool key Return
one_at_most() { [ "$(windows)" -le 1 ]; }
wait_until one_at_most || fail "Enter did not close the message"
[ "$(windows)" -eq 1 ] || fail "the window did not stay after the message"
quit_by_menu "after the message"

# Two FILEs: refused before a window opens.
status=0
"${isolated[@]}" "$program" "$work/film.Tvl" "$work/film.Tvl" 2>"$work/stderr" || status=$?
[ "$status" -eq 2 ] || fail "two FILEs gave status $status"
grep -q "one FILE at a time" "$work/stderr" || fail "two FILEs: $(cat "$work/stderr")"
echo "open file: 1 passed, 0 failed"
