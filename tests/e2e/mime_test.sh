#!/usr/bin/env bash
# The type of calculation files as the desktop learns it: the shared-mime-info file compiles,
# names *.Tvl in any letter case, and is the type the desktop entry opens.
#   tests/e2e/mime_test.sh DATA-FOLDER
set -euo pipefail
data=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir -p "$work/mime/packages"
cp "$data/org.tarvelo.Tarvelo.xml" "$work/mime/packages/"
XDG_DATA_DIRS="$work" XDG_DATA_HOME="$work" update-mime-database "$work/mime" 2>"$work/err" || fail "update-mime-database: $(cat "$work/err")"
[ ! -s "$work/err" ] || fail "update-mime-database warned: $(cat "$work/err")"
type=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$data/org.tarvelo.Tarvelo.xml")
grep -qx "50:$type:\*\.tvl" "$work/mime/globs2" || fail "no glob *.tvl for $type in globs2"
grep -qx "MimeType=$type;" "$data/org.tarvelo.Tarvelo.desktop" ||
  fail "the desktop entry does not open $type"
grep -q "^Exec=tarvelo %f$" "$data/org.tarvelo.Tarvelo.desktop" ||
  fail "the desktop entry does not pass the file"
echo "mime: 1 passed, 0 failed"
