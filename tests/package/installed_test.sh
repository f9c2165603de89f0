#!/usr/bin/env bash
# Installs Tarvelo's Debian package with apt-get, tries what it installed from the installed
# paths, and purges it again: tarvelo-calc's version and one estimate, the window under Xvfb,
# the desktop files, the manual pages and the bash completion, the font, the icon as GTK and
# Qt look it up, and a .Tvl file opened through the desktop's type database. Run by
# `scripts/package.sh --test`; needs root or sudo, Xvfb and xdotool.
#   tests/package/installed_test.sh build-deb/tarvelo_VERSION_ARCH.deb
# Each check counts once in the closing line "package: P passed, F failed". The package is
# purged at the end whatever happened, also when it was installed before the test.
set -uo pipefail

deb=$(realpath "${1:?usage: installed_test.sh PACKAGE.deb}")
version=$(dpkg-deb -f "$deb" Version)
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
apt_get() {
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=300 "$@"
}
installed() { dpkg-query -W -f='${Status}' tarvelo 2>/dev/null | grep -q 'install ok installed'; }

passed=0
failed=0
check() {  # check NAME COMMAND...: one check, passed when COMMAND succeeds
  local name=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
    echo "ok: $name"
  else
    failed=$((failed + 1))
    echo "FAIL: $name"
  fi
}

work=$(mktemp -d)
xvfb_pid="" app_pid=""
source "$(dirname "$0")/../e2e/isolated.sh"
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  installed && apt_get purge tarvelo >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

# An earlier install would make apt-get keep the installed copy of the same version.
if installed; then
  echo "note: tarvelo was installed before the test; it is purged first and not put back"
  apt_get purge tarvelo >/dev/null || { echo "package: 0 passed, 1 failed"; exit 1; }
fi

check "apt-get installs $(basename "$deb")" apt_get install "$deb"

# ---- tarvelo-calc ----
check "tarvelo-calc --version says $version" \
  test "$(/usr/bin/tarvelo-calc --version 2>&1)" = "tarvelo-calc $version"
# The window's example: 834 + 138 Mb estimated, 1124 Mb once corrected.
estimate() {
  local out
  out=$(/usr/bin/tarvelo-calc VideoRate=1500 SoundRate=128 TotalTime=90 Resolution=720*576) &&
    grep -Eq '^Total +972 Mb +1124 Mb$' <<<"$out" || { echo "$out"; return 1; }
}
check "tarvelo-calc estimates 972 Mb, probably 1124 Mb" estimate

# ---- files for the desktop, manual pages and completion ----
for path in \
  /usr/share/applications/org.tarvelo.Tarvelo.desktop \
  /usr/share/metainfo/org.tarvelo.Tarvelo.metainfo.xml \
  /usr/share/icons/hicolor/scalable/apps/org.tarvelo.Tarvelo.svg \
  /usr/share/mime/packages/org.tarvelo.Tarvelo.xml; do
  check "$path is installed" test -s "$path"
done
# The icon at every size a menu or a file manager asks for, as PNG beside the SVG, so that an
# icon lookup (GTK's or Qt's, which read hicolor's size folders) finds it without an SVG loader.
icon_sizes() {
  local size png
  for size in 16 24 32 48 64 128 256; do
    png=/usr/share/icons/hicolor/${size}x${size}/apps/org.tarvelo.Tarvelo.png
    [ -s "$png" ] || { echo "$png is missing"; return 1; }
    # The PNG header's width and height, big-endian at bytes 16 and 20.
    [ "$(od -An -tu1 -j16 -N8 "$png" | tr -s ' ' | sed 's/^ //')" = "0 0 $((size / 256)) $((size % 256)) 0 0 $((size / 256)) $((size % 256))" ] ||
      { echo "$png is not ${size}x${size}"; return 1; }
    grep -q "^\[${size}x${size}/apps\]" /usr/share/icons/hicolor/index.theme ||
      { echo "hicolor has no ${size}x${size}/apps"; return 1; }
  done
}
check "the icon in every size of hicolor" icon_sizes
# The desktop's type database learns the calculation files when the package is installed.
check "the type of .Tvl files is known" \
  grep -q '^50:application/x-tarvelo-calculation:\*\.tvl$' /usr/share/mime/globs2
manual_page() {  # manual_page PROGRAM: installed, and its NAME section, as mandoc renders
  local page=/usr/share/man/man1/$1.1.gz  # it (bold undone), names PROGRAM
  [ -f "$page" ] || { echo "$page is missing"; return 1; }
  mandoc -Tascii "$page" | sed 's/.\x08//g' | sed -n '/^NAME/,/^[A-Z]/p' | grep -Eq "^ +$1 "
}
check "manual page tarvelo(1)" manual_page tarvelo
check "manual page tarvelo-calc(1)" manual_page tarvelo-calc
# bash-completion loads a command's completion on demand from the installed folder; asked
# for "tarvelo-calc --js", it offers --json. (Without the file it falls back to a generic
# completion of file names, which this tells apart.)
completion() {
  local file=/usr/share/bash-completion/completions/tarvelo-calc
  [ -f "$file" ] || { echo "$file is missing"; return 1; }
  bash -c 'source /usr/share/bash-completion/bash_completion || exit 1
    _completion_loader tarvelo-calc
    registered=$(complete -p tarvelo-calc) || exit 1
    func=$(sed -nE "s/.* -F ([^ ]+) .*/\1/p" <<<"$registered")
    [ -n "$func" ] && [ "$func" != _minimal ] || { echo "completion: $registered"; exit 1; }
    COMP_WORDS=(tarvelo-calc --js) COMP_CWORD=1 COMP_LINE="tarvelo-calc --js" COMP_POINT=17
    COMPREPLY=()
    "$func" tarvelo-calc --js tarvelo-calc
    printf "%s\n" "${COMPREPLY[@]}" | grep -qx -- "--json" ||
      { echo "completion offers: ${COMPREPLY[*]}"; exit 1; }'
}
check "bash completes tarvelo-calc" completion

# ---- the window, on a display of its own ----
# The programs on it run in an environment of the test's own (tests/e2e/isolated.sh): a home
# of their own, no session bus and nothing of the desktop the test may be run from.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
wait_until test -s "$work/display"
export DISPLAY=":$(cat "$work/display")"
isolate
mkdir "$work/start" "$work/home"
mkdir -m 700 "$work/runtime"
# The window writes Config.ini into the folder it starts in.
(cd "$work/start" && exec "${isolated[@]}" /usr/bin/tarvelo) 2>"$work/stderr" &
app_pid=$!
title="^Tarvelo V${version//./\\.}\$"
window_shows() {
  [ -n "$(timeout "$limit" xdotool search --sync --onlyvisible --name "$title" 2>/dev/null)" ] ||
    { cat "$work/stderr"; return 1; }
}
check "the window shows" window_shows
# SIGTERM closes the window as the user's close does: status 0, Config.ini written.
closes() {
  kill -TERM "$app_pid" 2>/dev/null || return 1
  wait_until program_ended || { echo "still running $limit s after SIGTERM"; return 1; }
  local rc=0
  wait "$app_pid" || rc=$?
  app_pid=""
  [ "$rc" -eq 0 ] || { echo "ended with status $rc"; cat "$work/stderr"; return 1; }
}
check "the window closes on SIGTERM" closes
check "the window wrote Config.ini in its start folder" test -s "$work/start/Config.ini"

# ---- the font, the icon as GTK and Qt look it up, and a .Tvl file opened by the desktop ----
# The window's font comes with the package, and fontconfig gives it for its name.
font() {
  dpkg-query -W -f='${Depends}' tarvelo | grep -q 'fonts-liberation' || return 1
  [ "$(fc-match -f '%{family[0]}' 'Liberation Sans')" = "Liberation Sans" ]
}
check "the window's font, Liberation Sans, is installed with the package" font
sizes="16 24 32 48 64 128 256"
gtk_icon() {
  "${isolated[@]}" /usr/bin/python3 - $sizes <<'PY'
import sys
import gi
gi.require_version("Gtk", "3.0")
from gi.repository import Gtk
theme = Gtk.IconTheme.new()
theme.set_custom_theme("hicolor")
for size in map(int, sys.argv[1:]):
    info = theme.lookup_icon("org.tarvelo.Tarvelo", size, 0)
    pixbuf = info.load_icon() if info else None
    if not pixbuf or pixbuf.get_width() != size:
        sys.exit(f"GTK finds no icon of {size} pixels: {info and info.get_filename()}")
PY
}
check "GTK finds the icon at $sizes pixels" gtk_icon
# Qt's lookup, by a program of a few lines built against the installed Qt: each size from the
# theme's own folders, without scaling another (no SVG plugin is needed). Debian's own Python
# has GTK's bindings.
qt_icon() {
  g++ -std=c++17 -fPIC -x c++ - -o "$work/qt_icon" $(pkg-config --cflags --libs Qt6Gui) <<'CPP' || return 1
#include <QGuiApplication>
#include <QIcon>
#include <cstdio>
int main(int argc, char* argv[]) {
  QGuiApplication app(argc, argv);
  QIcon::setThemeName("hicolor");
  const QIcon icon = QIcon::fromTheme("org.tarvelo.Tarvelo");
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (!icon.availableSizes().contains(QSize(size, size)) || icon.pixmap(size).width() != size) {
      std::printf("Qt finds no icon of %d pixels\n", size);
      status = 1;
    }
  }
  return status;
}
CPP
  # On the X display: the offscreen platform knows no icon folders.
  "${isolated[@]}" "$work/qt_icon" $sizes
}
check "Qt finds the icon at $sizes pixels" qt_icon
# A double click in a file manager: gio opens the file with the application the desktop
# database names for its type, and the window shows the file's figures (its video rate in the
# option line, which a click copies).
opened_by_the_desktop() {
  /usr/bin/tarvelo-calc --save "$work/film.Tvl" VideoRate=1234 SoundRate=128 TotalTime=90 >/dev/null ||
    return 1
  [ "$("${isolated[@]}" gio info -a standard::content-type "$work/film.Tvl" |
    sed -n 's/.*content-type: //p')" = application/x-tarvelo-calculation ] ||
    { echo "gio sees another type"; return 1; }
  mkdir -p "$work/desktop" && (cd "$work/desktop" && "${isolated[@]}" gio open "$work/film.Tvl") ||
    return 1
  local window line
  window=$(timeout "$limit" xdotool search --sync --onlyvisible --name "$title" 2>/dev/null |
    head -n1) || true
  [ -n "$window" ] || { echo "no window"; return 1; }
  # The program that gio started, by the process number its window names; a click on the option
  # line copies it.
  app_pid=$(xdotool getwindowpid "$window") || { echo "the window names no process"; return 1; }
  xdotool mousemove --window "$window" 237 333 click 1
  wait_until copied
  line=$(xclip -o -selection clipboard 2>/dev/null)
  kill -TERM "$app_pid"
  wait_until program_ended || { echo "still running $limit s after SIGTERM"; return 1; }
  app_pid=""
  [ "${line#-b1 1234 }" != "$line" ] || { echo "the option line is '$line'"; return 1; }
}
copied() { xclip -o -selection clipboard >/dev/null 2>&1; }
check "gio opens a .Tvl file in the window, which shows its figures" opened_by_the_desktop

# ---- removal ----
check "apt-get purges tarvelo" apt_get purge tarvelo
check "/usr/bin/tarvelo-calc is gone" test ! -e /usr/bin/tarvelo-calc

echo "package: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
