#!/usr/bin/env bash
# The real program under Xvfb, with the keyboard alone: after a message box or a file dialog
# closes, the main window takes the keys again, Enter runs Calculate and Alt+F opens the menu.
# Run bare and under a window manager, as users have one.
#   tests/e2e/keys_after_boxes.sh path/to/tarvelo [openbox]
set -euo pipefail
program=$(realpath "$1")
source "$(dirname "$0")/session.sh"
[ "${2:-}" = openbox ] && with_window_manager

# The windows shown now by their titles: the main window and its boxes share its title.
boxes() { windows; }
dialogs() { xdotool search --onlyvisible --name '^(Open|Save As)$' 2>/dev/null | wc -l; }
wait_for() {  # wait_for COMMAND COUNT WHAT: until COMMAND prints COUNT
  for _ in $(seq 50); do [ "$($1)" -eq "$2" ] && return 0; sleep 0.1; done
  fail "$3"
}

start
# The focus starts on the tabs; the codec box and then the video rate follow. Enter with no
# video rate: its message box.
xdotool key Tab Tab Return
wait_for boxes 2 "Enter in the empty video rate showed no box"
xdotool key Escape
wait_for boxes 1 "Escape did not close the message box"

# The box gave the focus back to the video rate, where typing goes on.
type_example_and_calculate
[ "$(boxes)" -eq 1 ] || fail "a message box appeared: the typing went astray after the box"

# The open dialog, closed with Escape; the play time is emptied first, so that Enter after
# the dialog shows whether Calculate ran.
xdotool key ctrl+a BackSpace
xdotool key --clearmodifiers alt+f
sleep 0.3
xdotool key o
wait_for dialogs 1 "Alt+F, O showed no open dialog"
xdotool key Escape
wait_for dialogs 0 "Escape did not close the open dialog"
xdotool key Return
wait_for boxes 2 "after the dialog Enter did not reach the play time"
xdotool key Return  # Enter presses the box's OK as well
wait_for boxes 1 "Enter did not close the message box"

# The same after Save As; then the menu by its letter once more: File, Exit.
xdotool type --delay 20 "90"
xdotool key --clearmodifiers alt+f
sleep 0.3
xdotool key a
wait_for dialogs 1 "Alt+F, A showed no save dialog"
xdotool key Escape
wait_for dialogs 0 "Escape did not close the save dialog"
quit_by_menu "after the dialogs"
expect_in_config "VideoRate=1500" "SoundRate=128" "TotalTime=90"
expect_nothing_else_written  # the dialogs remember nothing of their own
echo "keys after boxes${2:+ under $2}: 1 passed, 0 failed"
