# What the end-to-end tests share, sourced by each: a display of its own under Xvfb, a fresh
# folder to start the program in, and the program's start.
#   program=path/to/tarvelo; source tests/e2e/session.sh
work=$(mktemp -d)
xvfb_pid="" app_pid="" wm_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A display of our own, of the size in screen if set; Xvfb picks a free number and tells it.
Xvfb -displayfd 3 -screen 0 "${screen:-1024x768x24}" -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"
# A window manager on that display, for the tests that run as on a desktop: Openbox, with its
# own settings and none of the user's. It is ready once it has claimed the screen.
with_window_manager() {
  HOME="$work" openbox --sm-disable >/dev/null 2>&1 &
  wm_pid=$!
  for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  fail "the window manager did not start"
}
mkdir "$work/start" "$work/home"
mkdir -m 700 "$work/runtime"
cd "$work/start"

# The program starts with an empty home of its own, so that anything it writes beyond
# Config.ini shows (expect_nothing_else_written); through the command in launch, if any, and
# with the arguments in args.
launch=() args=()
start() {
  env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME HOME="$work/home" \
    XDG_RUNTIME_DIR="$work/runtime" "${launch[@]}" "$program" "${args[@]}" 2>"$work/stderr" &
  app_pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tarvelo V1\.09$' | head -n1)
  [ -n "$window" ] || fail "no window"
  xdotool windowfocus --sync "$window"
  sleep 0.3
}

# From the video rate on: types the example's rates and time and presses Enter, Calculate.
type_example_and_calculate() {
  xdotool type --delay 20 "1500"
  xdotool key Tab
  xdotool type --delay 20 "128"
  xdotool key Tab
  xdotool type --delay 20 "90"
  xdotool key Return
  sleep 0.5
}

windows() { xdotool search --onlyvisible --name '^Tarvelo V1\.09$' 2>/dev/null | wc -l; }

# Leaves by the menu's letters, File, Exit, and waits for the program to end. The words given
# say when, in the failure.
quit_by_menu() {
  xdotool key --clearmodifiers alt+f
  sleep 0.3
  xdotool key x
  for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app_pid" 2>/dev/null && fail "File, Exit${1:+ $1} did not end the program"
  wait "$app_pid" || fail "the program ended with status $?"
  app_pid=""
}

# Fails unless Config.ini holds each KEY=VALUE given as a line of its own, ended by CR LF.
expect_in_config() {
  for line in "$@"; do
    grep -q "^$line"$'\r'"\$" Config.ini || fail "Config.ini lacks $line with CR LF"
  done
}

# Fails when the program wrote anything but Config.ini: in its home, or in its start folder.
expect_nothing_else_written() {
  local home start
  home=$(cd "$work/home" && find . -mindepth 1 | head -n 5)
  [ -z "$home" ] || fail "the program wrote into its home: $home"
  start=$(find . -mindepth 1 ! -name Config.ini | head -n 5)
  [ -z "$start" ] || fail "the program wrote beside Config.ini: $start"
}
