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
work=$(mktemp -d)
xvfb_pid="" weston_pid="" app_pid=""
cleanup() {
  for pid in "$app_pid" "$weston_pid" "$xvfb_pid"; do [ -n "$pid" ] && kill "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  [ -f "$work/weston.log" ] && tail -n 5 "$work/weston.log" >&2
  exit 1
}

mkdir -m 700 "$work/runtime"
mkdir "$work/program" "$work/session" "$work/home"
export XDG_RUNTIME_DIR=$work/runtime HOME=$work/home XDG_CONFIG_HOME=$work/home
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"
weston --backend=x11-backend.so --use-pixman --width=1000 --height=700 --socket=tarvelo-test \
  --idle-time=0 >"$work/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/tarvelo-test" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/tarvelo-test" ] || fail "weston did not start"
compositor=""
for _ in $(seq 50); do
  compositor=$(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) "Weston Compositor.*/\1/p')
  [ -n "$compositor" ] && break
  sleep 0.1
done
[ -n "$compositor" ] || fail "no window of weston's on Xvfb"
wayland() { env -u DISPLAY WAYLAND_DISPLAY=tarvelo-test QT_QPA_PLATFORM=wayland "$@"; }

# ---- The real program, with the client's side of the protocol written to its log ----
# Under the sanitizers the program runs here without the leak check: on this platform the
# toolkit's Wayland side loads libraries that are unloaded again before the check, and a block
# they leave (128 bytes from realloc) is reported from "<unknown module>", which no suppression
# can name; the same program's leaks are checked in every end-to-end test under X.
leaks=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
(cd "$work/program" && ASAN_OPTIONS=$leaks WAYLAND_DEBUG=client wayland "$program") \
  2>"$work/client.log" &
app_pid=$!
mapped() {
  grep -Eq 'xdg_toplevel@[0-9]+\.configure' "$work/client.log" &&
    grep -Eq -- '-> wl_surface@[0-9]+\.attach\(wl_buffer' "$work/client.log"
}
for _ in $(seq 100); do mapped && break; sleep 0.1; done
mapped || fail "the window was not mapped on the compositor"
sleep 0.5
# The compositor gives the new window the keys; the focus starts on the tabs, as under X.
xdotool windowfocus --sync "$compositor"
xdotool key Tab Tab
xdotool type --delay 30 1500
xdotool key Tab
xdotool type --delay 30 128
xdotool key Tab
xdotool type --delay 30 90
xdotool key Return
# Time for the menu to open on a loaded machine: a letter that comes before it would be typed
# into the play time instead.
sleep 1
xdotool key alt+f
sleep 1
xdotool key x
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "File, Exit did not end the program"
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "the program ended with status $status"
for line in VideoRate=1500 SoundRate=128 TotalTime=90; do
  grep -q "^$line"$'\r$' "$work/program/Config.ini" 2>/dev/null ||
    fail "Config.ini lacks $line: the typed keys did not arrive"
done

# ---- The session program: the figures and the clipboard ----
(cd "$work/session" && wayland "$session") || fail "the session on Wayland"
echo "wayland: 1 passed, 0 failed"
