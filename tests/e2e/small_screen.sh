#!/usr/bin/env bash
# The real program on a screen smaller than its place in the layout foresees: the window is
# moved, not resized, so that all of it, its frame, the Calculate button and the status bar
# included, is on the screen, bare and under a window manager. With a larger text, a laptop's
# screen of 1366 x 768 at 200 % (the toolkit's scale) or with the desktop's font at 20 points
# (set in qt6ct, as a person sets it): the window grows to twice its size where the screen
# allows it, and stays all on the screen.
#   tests/e2e/small_screen.sh path/to/tarvelo [openbox [200% | 20pt]]
set -euo pipefail
program=$(realpath "$1")
text=${3:-}
screen=640x480x24 width=640 height=480 grown=1
[ -n "$text" ] && screen=1366x768x24 width=1366 height=768 grown=2
source "$(dirname "$0")/session.sh"
[ "${2:-}" = openbox ] && with_window_manager

case $text in
  200%) launch=(env QT_SCALE_FACTOR=2) ;;
  20pt)
    command -v qt6ct >/dev/null || fail "qt6ct is not installed"
    mkdir -p "$work/config/qt6ct"
    printf '%s\n' '[Fonts]' 'general="DejaVu Sans,20,-1,5,50,0,0,0,0,0"' \
      >"$work/config/qt6ct/qt6ct.conf"
    launch=(env -u QT_SCALE_FACTOR QT_QPA_PLATFORMTHEME=qt6ct XDG_CONFIG_HOME="$work/config") ;;
  '') ;;
  *) fail "unknown text size $text" ;;
esac

# The window with its frame, once a window manager framed it, is all on the screen. The
# program moves it there once it is shown, and a window manager frames it in its own time: the
# place counts once both are done, or at the limit. The window's place on the root window comes
# from xwininfo: xdotool's getwindowgeometry adds the frame's offset to it once more under a
# window manager.
all_on_screen() {
  left=0 right=0 top=0 bottom=0
  read -r X Y WIDTH HEIGHT < <(xwininfo -id "$window" | awk -F: '
    /Absolute upper-left X/ {x = $2} /Absolute upper-left Y/ {y = $2}
    /^ *Width/ {w = $2} /^ *Height/ {h = $2} END {print x, y, w, h}')
  extents=$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')
  [ -n "$extents" ] && IFS=, read -r left right top bottom <<<"$extents"
  [ -z "$wm_pid" ] || [ -n "$extents" ] || return 1
  [ $((X - left)) -ge 0 ] && [ $((Y - top)) -ge 0 ] &&
    [ $((X + WIDTH + right)) -le "$width" ] && [ $((Y + HEIGHT + bottom)) -le "$height" ]
}

start
wait_until all_on_screen ||
  fail "the window is not all on the screen: ${WIDTH}x${HEIGHT} at $X,$Y, frame $left,$right,$top,$bottom"
if [ "$grown" -eq 1 ]; then
  [ "$WIDTH" -eq 494 ] || fail "the window was resized: $WIDTH wide"
else
  [ "$WIDTH" -ge $((494 * grown)) ] || fail "the window did not grow with the text: $WIDTH wide"
fi
quit_by_menu "on a small screen"
echo "small screen${2:+ under $2}${text:+ at $text}: 1 passed, 0 failed"
