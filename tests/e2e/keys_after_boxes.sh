#!/usr/bin/env bash
# The real program under Xvfb, with the keyboard alone: after a message box or a file dialog
# closes, the main window takes the keys again, Enter runs Calculate and Alt+F opens the menu.
# Run bare and under a window manager, as users have one.
#   tests/e2e/keys_after_boxes.sh path/to/tarvelo [openbox]
set -euo pipefail
program=$(realpath "$1")
source "$(dirname "$0")/session.sh"
[ "${2:-}" = openbox ] && with_window_manager

# The file dialogs shown now, by their titles.
dialogs() { xdotool search --onlyvisible --name '^(Open|Save As)$' 2>/dev/null | wc -l; }
dialogs_are() { [ "$(dialogs)" -eq "$1" ]; }

start
# The focus starts on the tabs; the codec box and then the video rate follow. Enter with no
# video rate: its message box.
xdotool key Tab Tab Return
wait_until windows_are 2 || fail "Enter in the empty video rate showed no box"
xdotool key Escape
wait_until windows_are 1 || fail "Escape did not close the message box"

# The box gave the focus back to the video rate, where typing goes on: a message box now, which
# would keep the menu closed, says that the typing went astray after the box.
type_example_and_calculate

# The open dialog, closed with Escape; the play time is emptied first, so that Enter after
# the dialog shows whether Calculate ran.
xdotool key ctrl+a BackSpace
open_file_menu "after the typing"
xdotool key o
wait_until dialogs_are 1 || fail "Alt+F, O showed no open dialog"
xdotool key Escape
wait_until dialogs_are 0 || fail "Escape did not close the open dialog"
xdotool key Return
wait_until windows_are 2 || fail "after the dialog Enter did not reach the play time"
xdotool key Return  # Enter presses the box's OK as well
wait_until windows_are 1 || fail "Enter did not close the message box"

# The same after Save As; then the menu by its letter once more: File, Exit.
xdotool type --delay 20 "90"
open_file_menu "after the open dialog"
xdotool key a
wait_until dialogs_are 1 || fail "Alt+F, A showed no save dialog"
xdotool key Escape
wait_until dialogs_are 0 || fail "Escape did not close the save dialog"
quit_by_menu "after the dialogs"
expect_in_config "VideoRate=1500" "SoundRate=128" "TotalTime=90"
expect_nothing_else_written  # the dialogs remember nothing of their own
echo "keys after boxes${2:+ under $2}: 1 passed, 0 failed"
