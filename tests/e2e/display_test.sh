#!/usr/bin/env bash
# Without a display it can open, the program says in one line which display it tried and what
# would help, and ends with status 1.
#   tests/e2e/display_test.sh path/to/tarvelo
set -uo pipefail
program=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
expect() {  # what, text the one line must hold, then the environment
  local what=$1 text=$2 status
  shift 2
  env -i PATH="$PATH" HOME="$work" XDG_RUNTIME_DIR="$work" "$@" "$program" >/dev/null 2>"$work/err"
  status=$?
  if [ "$status" -ne 1 ] || [ "$(wc -l <"$work/err")" -ne 1 ] || ! grep -qF -- "$text" "$work/err"; then
    echo "FAIL: $what: status $status, said: $(cat "$work/err")"
    failures=$((failures + 1))
  fi
}
expect "no display" "tarvelo: no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)"
expect "an X11 display that is not there" "tarvelo: cannot open a window on the X11 display ':987'" DISPLAY=:987
if ls "$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)"/platforms/libqwayland* >/dev/null 2>&1; then
  expect "a Wayland display that is not there" "on the Wayland display 'tarvelo-none'" WAYLAND_DISPLAY=tarvelo-none
else
  expect "Wayland without the toolkit's Wayland platform" "(Debian: qt6-wayland)" WAYLAND_DISPLAY=tarvelo-none
fi
expect "a platform asked for" "with the platform 'nothing-such' (QT_QPA_PLATFORM)" QT_QPA_PLATFORM=nothing-such DISPLAY=:987
[ "$failures" -eq 0 ] && echo "display: 4 passed, 0 failed"
exit "$failures"
