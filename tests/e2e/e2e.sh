#!/usr/bin/env bash
# The real program under Xvfb, as a person uses it: start it in an empty folder, type a video
# rate, a sound rate and a time with real key events, press Enter, click the option line and
# read the clipboard, leave by File, Exit, and check the Config.ini it wrote; then start it
# again from that folder and check that the values came back. Run bare and under a window
# manager.
#   tests/e2e/e2e.sh path/to/tarvelo [openbox]
set -euo pipefail
program=$(realpath "$1")
expected_line="-b1 1500 -key 300 -dr 12,2,2000,10,20 -sc 50 -pq 5"

source "$(dirname "$0")/session.sh"
[ "${2:-}" = openbox ] && with_window_manager

# Clicks the option line's box, the same place at every start: the page's left edge and the
# box's own place (32, 280 in the page, 409 x 21), below the menu bar and the tabs. The click
# copies the line once the keys before it are handled, unless a message box came up, which
# holds the click back: waits for either.
click_option_line() {
  xdotool mousemove --window "$window" 237 333 click 1
  wait_until copied_or_box || true
}
copied_or_box() { selection_holds "$expected_line" || a_box_is_up; }

# ---- First run: an empty folder ----
start
# The focus starts on the tabs; the codec box and then the video rate follow.
xdotool key Tab Tab
type_example_and_calculate
click_option_line
[ "$(windows)" -eq 1 ] || fail "a message box appeared: an input did not arrive"
line=$(selection)
[ "$line" = "$expected_line" ] || fail "clipboard holds '$line'"
line=$(selection primary)
[ "$line" = "$expected_line" ] || fail "the primary selection holds '$line'"
quit_by_menu
[ -f Config.ini ] || fail "no Config.ini was written"
expect_in_config "VideoRate=1500" "SoundRate=128" "TotalTime=90" "VideoCodec=DivX MPEG-5.00 Pro"
first=$(md5sum < Config.ini)

# ---- Second run: the same folder ----
start
click_option_line
line=$(selection)
[ "$line" = "$expected_line" ] || fail "after a restart the clipboard holds '$line'"
# The page change checks the inputs: a message box, which would keep the menu closed, says
# that a value did not come back.
xdotool key --clearmodifiers alt+v
quit_by_menu "after a restart"
[ "$(md5sum < Config.ini)" = "$first" ] || fail "Config.ini changed without a change of input"
echo "e2e${2:+ under $2}: 1 passed, 0 failed"
