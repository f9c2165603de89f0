#!/usr/bin/env bash
# Without a display it can open, the program says in one line which display it tried and what
# would help, and ends with status 1; --help and --version answer without one.
#   tests/e2e/display_test.sh path/to/tarvelo VERSION
set -uo pipefail
program=$(realpath "$1") version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0 passes=0
expect() {  # what, text the one line must hold, then the environment
  local what=$1 text=$2 status
  shift 2
  env -i PATH="$PATH" HOME="$work" XDG_RUNTIME_DIR="$work" "$@" "$program" >/dev/null 2>"$work/err"
  status=$?
  if [ "$status" -ne 1 ] || [ "$(wc -l <"$work/err")" -ne 1 ] || ! grep -qF -- "$text" "$work/err"; then
    echo "FAIL: $what: status $status, said: $(cat "$work/err")"
    failures=$((failures + 1))
  else
    passes=$((passes + 1))
  fi
}
# --help and --version answer on standard output with status 0, nothing on standard error,
# whatever else stands among the options; after "--" such a word is a FILE.
answer() {  # what, the text standard output must be, then the arguments
  local what=$1 expected=$2 status
  shift 2
  env -i PATH="$PATH" HOME="$work" XDG_RUNTIME_DIR="$work" "$program" "$@" >"$work/out" 2>"$work/err"
  status=$?
  if [ "$status" -ne 0 ] || [ -s "$work/err" ] || [ "$(cat "$work/out")" != "$expected" ]; then
    echo "FAIL: $what: status $status, wrote: $(cat "$work/out") $(cat "$work/err")"
    failures=$((failures + 1))
  else
    passes=$((passes + 1))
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

answer "--version" "tarvelo $version" --version
answer "--version among other words" "tarvelo $version" -style fusion --version film.Tvl
env -i PATH="$PATH" "$program" --help >"$work/help" 2>&1
help=$(cat "$work/help")
answer "--help" "$help" --help
answer "-h after an option it does not know" "$help" --bogus -h
# The usage names what FILE is, the options, and the program for the command line, in lines
# that a terminal of 80 columns holds.
for text in "Usage: tarvelo [FILE]" "FILE is a calculation file" "--version" "tarvelo-calc"; do
  grep -qF -- "$text" <<<"$help" || { echo "FAIL: --help lacks '$text'"; failures=$((failures + 1)); }
done
awk 'length > 80 { bad = 1 } END { exit bad }' <<<"$help" || { echo "FAIL: --help is wider than 80"; failures=$((failures + 1)); }
env -i PATH="$PATH" HOME="$work" XDG_RUNTIME_DIR="$work" "$program" -- --help >"$work/out" 2>"$work/err"
status=$?
if [ "$status" -eq 1 ] && [ ! -s "$work/out" ] && grep -qF "tarvelo: no display" "$work/err"; then
  passes=$((passes + 1))
else
  echo "FAIL: --help after --, a FILE: status $status, said: $(cat "$work/out" "$work/err")"
  failures=$((failures + 1))
fi
echo "display: $passes passed, $failures failed"
exit "$failures"
