#!/usr/bin/env bash
# Screenshots of the window on the desktops people use, each of the four pages and the movie
# info window, into FOLDER (default: build/screenshots), from the dev build:
#   default/        the layout as drawn, at the default settings
#   dark/           the palette of a dark desktop (GNOME's Adwaita:dark)
#   high-contrast/  a high-contrast palette, white on black
#   dejavu-only/    a machine whose only fonts are DejaVu's
#   scale-150/      the desktop's scale at 150 %
#   small-screen.png, small-screen-150.png
#                   the whole screen of 640 x 480 under Openbox, as the program opens on it,
#                   and the same screen at 150 %: where the window fits it is all on it
#   screen-1366-200.png, screen-1366-20pt.png
#                   a laptop's screen of 1366 x 768 at 200 %, where the window scrolls, and
#                   the same screen with the desktop's font at 20 points (set in qt6ct)
#   bash scripts/screenshots.sh [FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build/screenshots}")
shots=$PWD/build/tests/gui/tarvelo_screenshots
program=$PWD/build/src/gui/tarvelo
[ -x "$shots" ] && [ -x "$program" ] || { echo "build first: cmake --build --preset dev" >&2; exit 1; }
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
mkdir -p "$out"

shoot() {  # FOLDER [SCHEME], with the environment given before it
  rm -rf "${out:?}/$1" && mkdir -p "$out/$1"
  local palettes=$PWD/tests/gui/palettes
  (cd "$out/$1" && QT_QPA_PLATFORM=offscreen "$shots" . ${2:+"$palettes/$2.conf"} >/dev/null 2>&1)
}
shoot default
shoot dark dark
shoot high-contrast high-contrast
FONTCONFIG_FILE=$PWD/tests/gui/fonts/dejavu-only.conf shoot dejavu-only
QT_SCALE_FACTOR=1.5 shoot scale-150

# The real program on a small screen under a window manager, and the whole screen's picture.
small_screen() {  # PICTURE [SCALE [SCREEN [FONT]]]
  local work
  work=$(mktemp -d)
  if [ -n "${4:-}" ]; then
    mkdir -p "$work/config/qt6ct"
    printf '%s\n' '[Fonts]' "general=\"$4\"" >"$work/config/qt6ct/qt6ct.conf"
  fi
  xvfb-run -a -s "-screen 0 ${3:-640x480}x24" bash -c '
    cd "$1" && HOME="$1" openbox --sm-disable >/dev/null 2>&1 &
    sleep 1
    if [ -d "$1/config" ]; then
      cd "$1" && XDG_CONFIG_HOME="$1/config" QT_QPA_PLATFORMTHEME=qt6ct "$2" >/dev/null 2>&1 &
    else
      cd "$1" && QT_SCALE_FACTOR=$3 "$2" >/dev/null 2>&1 &
    fi
    xdotool search --sync --onlyvisible --name "^Tarvelo V" >/dev/null
    sleep 1
    import -window root "$4"
    kill %2 %1' _ "$work" "$program" "${2:-1}" "$1"
  rm -rf "$work"
}
small_screen "$out/small-screen.png"
small_screen "$out/small-screen-150.png" 1.5
small_screen "$out/screen-1366-200.png" 2 1366x768
small_screen "$out/screen-1366-20pt.png" 1 1366x768 "DejaVu Sans,20,-1,5,50,0,0,0,0,0"
find "$out" -name '*.png' | sort
