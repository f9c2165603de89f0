#!/bin/sh
# Runs the real tarvelo-calc as a shell does: exit statuses, the two output streams, a pipe on
# standard input. Usage: binary_test.sh path/to/tarvelo-calc
set -u
calc=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0

check() {  # what, expected status, actual status, then a test that must hold
  if [ "$2" != "$3" ]; then
    echo "FAIL: $1: exit status $3, expected $2"; failures=$((failures + 1))
  fi
}
contains() {  # what, file, text
  if ! grep -qF -- "$3" "$2"; then
    echo "FAIL: $1: no '$3' in:"; cat "$2"; failures=$((failures + 1))
  fi
}

"$calc" --version >"$dir/out" 2>"$dir/err"; check version 0 $?
contains version "$dir/out" "tarvelo-calc 1.09"

"$calc" VideoRate=1500 SoundRate=128 TotalTime=90 >"$dir/out" 2>"$dir/err"; check table 0 $?
contains table "$dir/out" "Total         964 Mb   1114 Mb"
[ -s "$dir/err" ] && { echo "FAIL: table wrote to standard error"; failures=$((failures + 1)); }

"$calc" >"$dir/out" 2>"$dir/err"; check "no rate" 1 $?
contains "no rate" "$dir/err" "Please add a Video Bit Rate"

"$calc" --bogus >"$dir/out" 2>"$dir/err"; check usage 2 $?
contains usage "$dir/err" "tarvelo-calc: unknown option '--bogus'"

printf '[Calculate]\r\nVideoRate=1500\r\nSoundRate=128\r\nTotalTime=90\r\nVideoCodec=DivX MPEG-5.00 Pro\r\n[Video]\r\nMovieType=Low action, Low movement\r\nVariableBitRate=1-Pass\r\n' |
  "$calc" --json - >"$dir/out" 2>"$dir/err"; check stdin 0 $?
contains stdin "$dir/out" '"file":"-","video_mb":722,"audio_mb":138,'

"$calc" --fit 700 SoundRate=128 TotalTime=90 >"$dir/out" 2>"$dir/err"; check fit 0 $?
contains fit "$dir/out" "Video rate  894"

# Nothing is left behind in the temporary folder by standard input.
before=$(ls "${TMPDIR:-/tmp}" | grep -c '^tarvelo-calc-' || true)
echo "" | "$calc" - >/dev/null 2>&1
after=$(ls "${TMPDIR:-/tmp}" | grep -c '^tarvelo-calc-' || true)
[ "$before" = "$after" ] || { echo "FAIL: standard input left a file behind"; failures=$((failures + 1)); }

[ "$failures" = 0 ] && echo "all passed"
exit "$failures"
