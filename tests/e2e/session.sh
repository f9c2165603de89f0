# What the end-to-end tests share, sourced by each: a display of its own under Xvfb, a fresh
# folder to start the program in, the program's start in an environment of the test's own
# (isolated.sh), and waits for what the program shows, each until it shows or the limit.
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
source "$(dirname "${BASH_SOURCE[0]}")/isolated.sh"

# A display of our own, of the size in screen if set; Xvfb picks a free number and tells it.
# Without -noreset the server starts afresh each time its last client leaves, as the test's
# tools do between two steps, and refuses a program that connects meanwhile.
Xvfb -displayfd 3 -screen 0 "${screen:-1024x768x24}" -nolisten tcp -noreset 3>"$work/display" \
  2>/dev/null &
xvfb_pid=$!
wait_until test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"
isolate
# A window manager on that display, for the tests that run as on a desktop: Openbox, with its
# own settings and none of the user's. It is ready once it has claimed the screen.
with_window_manager() {
  "${isolated[@]}" HOME="$work" openbox --sm-disable >/dev/null 2>&1 &
  wm_pid=$!
  wait_until window_manager_runs || fail "the window manager did not start"
}
window_manager_runs() {
  [[ $(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) == *"window id"* ]]
}
mkdir "$work/start" "$work/home"
mkdir -m 700 "$work/runtime"
cd "$work/start"

# The program starts with an empty home of its own, so that anything it writes beyond
# Config.ini shows (expect_nothing_else_written); through the command in launch, if any, and
# with the arguments in args. Its window has the keys once this returns.
launch=() args=()
start() {
  "${isolated[@]}" "${launch[@]}" "$program" "${args[@]}" 2>"$work/stderr" &
  app_pid=$!
  window=$(timeout "$limit" xdotool search --sync --onlyvisible --name '^Tarvelo V1\.09$' |
    head -n1) || true
  [ -n "$window" ] || fail "no window; the program said: $(cat "$work/stderr")"
  xdotool windowfocus --sync "$window"
}

# From the video rate on: types the example's rates and time and presses Enter, Calculate.
type_example_and_calculate() {
  xdotool type --delay 20 "1500"
  xdotool key Tab
  xdotool type --delay 20 "128"
  xdotool key Tab
  xdotool type --delay 20 "90"
  xdotool key Return
}

# The windows shown now by their titles: the main window and its message boxes share its title.
windows() { xdotool search --onlyvisible --name '^Tarvelo V1\.09$' 2>/dev/null | wc -l; }
windows_are() { [ "$(windows)" -eq "$1" ]; }
a_box_is_up() { [ "$(windows)" -gt 1 ]; }

# What the program put on the clipboard, or in the primary selection with "primary".
selection() { xclip -o -selection "${1:-clipboard}" 2>/dev/null || true; }
selection_holds() { [ "$(selection "${2:-clipboard}")" = "$1" ]; }

# Types TEXT into the box with the focus and waits until the program has taken every key:
# Ctrl+A then selects the box's text, which puts it in the primary selection.
type_and_wait() {
  xdotool type --delay 20 "$1"
  xdotool key ctrl+a
  wait_until selection_holds "$1" primary || fail "typed '$1', the box holds '$(selection primary)'"
}

# One of the program's windows on the screen is a menu: a window that no window manager
# places (override-redirect), other than a tooltip. (The toolkit gives a menu shown a second
# time the type of a normal window, so the type does not tell.)
menu_is_open() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null); do
    [[ $(xwininfo -id "$w" 2>/dev/null) == *"Override Redirect State: yes"* ]] &&
      [[ $(xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null) != *_TOOLTIP* ]] && return 0
  done
  return 1
}
menu_or_box() { menu_is_open || a_box_is_up; }

# Opens the File menu by its letter, once the keys before it are handled: fails when a message
# box stands in its way. The words given say when, in the failure.
open_file_menu() {
  xdotool key --clearmodifiers alt+f
  wait_until menu_or_box || fail "Alt+F${1:+ $1} opened no menu"
  menu_is_open || fail "a message box came up before Alt+F${1:+ $1}"
}

# Leaves by the menu's letters, File, Exit, and waits for the program to end with status 0.
quit_by_menu() {
  open_file_menu "$@"
  xdotool key x
  wait_until program_ended || fail "File, Exit${1:+ $1} did not end the program"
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
