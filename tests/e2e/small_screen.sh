#!/usr/bin/env bash
# The real program on a screen smaller than its place in the layout foresees (640 x 480): the
# window is moved, not resized, so that all of it, the Calculate button and the status bar
# included, is on the screen, bare and under a window manager.
#   tests/e2e/small_screen.sh path/to/tarvelo [openbox]
set -euo pipefail
program=$(realpath "$1")
screen=640x480x24
source "$(dirname "$0")/session.sh"
[ "${2:-}" = openbox ] && with_window_manager

start
sleep 0.5
X=0 Y=0 WIDTH=0 HEIGHT=0 left=0 right=0 top=0 bottom=0
eval "$(xdotool getwindowgeometry --shell "$window")"
extents=$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')
[ -n "$extents" ] && IFS=, read -r left right top bottom <<<"$extents"
if [ $((X - left)) -lt 0 ] || [ $((Y - top)) -lt 0 ] ||
  [ $((X + WIDTH + right)) -gt 640 ] || [ $((Y + HEIGHT + bottom)) -gt 480 ]; then
  fail "the window is not all on the screen: ${WIDTH}x${HEIGHT} at $X,$Y, frame $left,$right,$top,$bottom"
fi
[ "$WIDTH" -eq 494 ] || fail "the window was resized: $WIDTH wide"
quit_by_menu "on a small screen"
echo "small screen${2:+ under $2}: 1 passed, 0 failed"
