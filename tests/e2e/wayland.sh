#!/usr/bin/env bash
# The program natively under Wayland: weston as the compositor, on its X11 back end inside an
# Xvfb of its own (weston's headless back end has no seat, so that no key and no clipboard
# could reach a program), with no X display for the program itself. The real program maps its
# window (the compositor configures its toplevel and the program draws into it), takes the
# example's rates and time as real keys through the compositor, calculates with Enter, leaves
# by File, Exit and writes them to Config.ini; then the session program
# (tests/e2e/wayland_session.cpp) checks the figures and the clipboard through the toolkit's
# Wayland clipboard.
#   tests/e2e/wayland.sh path/to/tarvelo path/to/wayland_session
set -euo pipefail
program=$(realpath "$1")
session=$(realpath "$2")
source "$(dirname "$0")/session.sh"
fail() {
  echo "FAIL: $*" >&2
  [ -f "$work/weston.log" ] && tail -n 5 "$work/weston.log" >&2
  exit 1
}
mkdir "$work/session"

# weston on the display of session.sh, its window focused before any program of its own is
# shown, so that the window that the program maps later keeps the keys it gets.
"${isolated[@]}" weston --backend=x11-backend.so --use-pixman --width=1000 --height=700 \
  --socket=tarvelo-test --idle-time=0 >"$work/weston.log" 2>&1 &
wm_pid=$!
wait_until test -S "$work/runtime/tarvelo-test" || fail "weston did not start"
compositor=""
weston_window() {
  compositor=$(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) "Weston Compositor.*/\1/p')
  [ -n "$compositor" ]
}
wait_until weston_window || fail "no window of weston's on Xvfb"
xdotool windowfocus --sync "$compositor"
wayland=("${isolated[@]}" env -u DISPLAY WAYLAND_DISPLAY=tarvelo-test QT_QPA_PLATFORM=wayland)

# ---- The real program, with the client's side of the protocol written to its log ----
# Under the sanitizers the program runs here without the leak check: on this platform the
# toolkit's Wayland side loads libraries that are unloaded again before the check, and a block
# they leave (128 bytes from realloc) is reported from "<unknown module>", which no suppression
# can name; the same program's leaks are checked in every end-to-end test under X.
leaks=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
: >"$work/client.log"
"${wayland[@]}" ASAN_OPTIONS="$leaks" WAYLAND_DEBUG=client "$program" 2>>"$work/client.log" &
app_pid=$!
# The window is mapped (the compositor configured its toplevel and the program drew into it)
# and takes keys: the compositor's last word on the keyboard's focus was to enter it, and the
# program has taken the last state that the compositor gave the window (active, among them)
# by acknowledging its last configure. Keys that come before that go to no control.
mapped() {
  grep -Eq 'xdg_toplevel@[0-9]+\.configure' "$work/client.log" &&
    grep -Eq -- '-> wl_surface@[0-9]+\.attach\(wl_buffer' "$work/client.log"
}
last_of() { grep -Eo "$1" "$work/client.log" | tail -n1 | grep -Eo '[0-9]+\)$' || true; }
takes_keys() {
  [[ $(grep -Eo 'wl_keyboard@[0-9]+\.(enter|leave)' "$work/client.log" | tail -n1) == *enter ]] &&
    [ "$(last_of '\] xdg_surface@[0-9]+\.configure\([0-9]+\)')" = \
      "$(last_of 'xdg_surface@[0-9]+\.ack_configure\([0-9]+\)')" ]
}
# The last key event that the program received: its key code and 1 (pressed) or 0 (let go).
last_key() {
  sed -nE 's/.*\] wl_keyboard@[0-9]+\.key\([0-9]+, [0-9]+, ([0-9]+), ([01])\).*/\1 \2/p' \
    "$work/client.log" | tail -n1
}
last_key_is() { [ "$(last_key)" = "$1" ]; }
# A menu is open: the compositor's last word on a popup configured it, rather than ending it.
menu_is_open() {
  [[ $(grep -E '\] (discarded )?xdg_popup@[0-9]+\.(configure|popup_done)' "$work/client.log" |
    tail -n1) == *"] xdg_popup@"*".configure("* ]]
}
wait_until mapped || fail "the window was not mapped on the compositor"
wait_until takes_keys || fail "the window did not take the keys"
# The focus starts on the tabs, as under X.
xdotool key Tab Tab
xdotool type --delay 30 1500
xdotool key Tab
xdotool type --delay 30 128
xdotool key Tab
xdotool type --delay 30 90
xdotool key Return
# The compositor grants a menu only to the last key press that the program received: Alt+F
# goes once the program has every key before it, and is held until the menu is open, so that
# neither those keys nor its own letting go can overtake it when the compositor is slow and
# passes on many keys at once.
wait_until last_key_is "28 0" ||
  fail "Enter did not reach the program: its last key was $(last_key)"
xdotool keydown alt+f
wait_until menu_is_open || fail "Alt+F opened no menu"
xdotool keyup alt+f
xdotool key x
wait_until program_ended || fail "File, Exit did not end the program"
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "the program ended with status $status"
for line in VideoRate=1500 SoundRate=128 TotalTime=90; do
  grep -q "^$line"$'\r$' Config.ini 2>/dev/null ||
    fail "Config.ini lacks $line: the typed keys did not arrive"
done

# ---- The session program: the figures and the clipboard ----
(cd "$work/session" && "${wayland[@]}" "$session") || fail "the session on Wayland"
echo "wayland: 1 passed, 0 failed"
