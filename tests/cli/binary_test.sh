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

"$calc" >"$dir/out" 2>"$dir/err"; check "nothing to calculate" 2 $?
contains "nothing to calculate" "$dir/err" "tarvelo-calc: nothing to calculate: give a FILE or KEY=VALUEs"

"$calc" SoundRate=128 >"$dir/out" 2>"$dir/err"; check "no rate" 1 $?
contains "no rate" "$dir/err" "tarvelo-calc: VideoRate: Please add a Video Bit Rate"

"$calc" --bogus >"$dir/out" 2>"$dir/err"; check usage 2 $?
contains usage "$dir/err" "tarvelo-calc: unknown option '--bogus'"

printf '[Calculate]\r\nVideoRate=1500\r\nSoundRate=128\r\nTotalTime=90\r\nVideoCodec=DivX MPEG-5.00 Pro\r\n[Video]\r\nMovieType=Low action, Low movement\r\nVariableBitRate=1-Pass\r\n' |
  "$calc" --json - >"$dir/out" 2>"$dir/err"; check stdin 0 $?
contains stdin "$dir/out" '"file":"-","video_mb":722,"audio_mb":138,'

"$calc" --fit 700 SoundRate=128 TotalTime=90 >"$dir/out" 2>"$dir/err"; check fit 0 $?
contains fit "$dir/out" "Video rate  868"

# Nothing is left behind in the temporary folder by standard input.
before=$(ls "${TMPDIR:-/tmp}" | grep -c '^tarvelo-calc-' || true)
echo "" | "$calc" - >/dev/null 2>&1
after=$(ls "${TMPDIR:-/tmp}" | grep -c '^tarvelo-calc-' || true)
[ "$before" = "$after" ] || { echo "FAIL: standard input left a file behind"; failures=$((failures + 1)); }

# Lost output: a full disk, a closed standard output. Status 3 and the system's reason, also
# for the texts that need no calculation.
for args in "VideoRate=1500 SoundRate=128 TotalTime=90" "--json VideoRate=1500 SoundRate=128 TotalTime=90" --help --version; do
  # shellcheck disable=SC2086
  "$calc" $args >/dev/full 2>"$dir/err"; check "full disk: $args" 3 $?
  contains "full disk: $args" "$dir/err" "tarvelo-calc: cannot write to standard output: No space left on device"
  [ "$(wc -l <"$dir/err")" = 1 ] || { echo "FAIL: full disk: $args: not one line"; failures=$((failures + 1)); }
done
# A standard output closed at start is lost output too, also after standard input was spooled
# to a file (which must not take its descriptor).
plain='[Calculate]\r\nVideoRate=1500\r\nSoundRate=128\r\nTotalTime=90\r\n[Video]\r\nMovieType=Low action, Low movement\r\nVariableBitRate=1-Pass\r\n'
# shellcheck disable=SC2059
printf "$plain" | "$calc" - >&- 2>"$dir/err"; check "closed output" 3 $?
contains "closed output" "$dir/err" "tarvelo-calc: cannot write to standard output: Bad file descriptor"
"$calc" VideoRate=1500 SoundRate=128 TotalTime=90 <&- >"$dir/out" 2>"$dir/err"; check "closed input" 0 $?
contains "closed input" "$dir/out" "Total         964 Mb   1114 Mb"

# A reader that goes away ends the program by SIGPIPE, quietly, even when the signal came in
# ignored. The output is larger than a pipe holds, so the reader has gone before it ends.
set --
i=0
while [ $i -lt 400 ]; do set -- "$@" "$dir/plain.Tvl"; i=$((i + 1)); done
# shellcheck disable=SC2059
printf "$plain" >"$dir/plain.Tvl"
{ (trap '' PIPE; exec "$calc" --json "$@" 2>"$dir/err"); echo $? >"$dir/status"; } | head -c1 >/dev/null
check "broken pipe" 141 "$(cat "$dir/status")"
[ -s "$dir/err" ] && { echo "FAIL: broken pipe wrote to standard error:"; cat "$dir/err"; failures=$((failures + 1)); }

# Terminal control characters reach neither stream raw.
esc=$(printf '\033') bel=$(printf '\007')
"$calc" VideoRate=1500 SoundRate=128 TotalTime=90 "MaxKeyFrame=300${esc}]0;title${bel}${esc}[2J" >"$dir/out" 2>"$dir/err"
contains "escaped table" "$dir/out" 'Options     -b1 1500 -key 300\x1B]0;title\x07\x1B[2J -dr'
"$calc" "VideoRate=1500${esc}[31m" SoundRate=128 TotalTime=90 >"$dir/out" 2>"$dir/err"; check "escaped error" 1 $?
contains "escaped error" "$dir/err" "'1500\\x1B[31m' is not a valid integer value."
if grep -q "[$esc$bel]" "$dir/out" "$dir/err"; then
  echo "FAIL: a control character reached the terminal"; failures=$((failures + 1))
fi

# Limits give a message and an exit status, never a signal, and a save under a file size limit
# leaves the file as it was: replaced (a file of its own) or written in place (hard-linked).
big=$dir/big.Tvl
{
  printf '[Calculate]\r\nVideoRate=900\r\nSoundRate=128\r\nTotalTime=90\r\n[Notes]\r\nn='
  head -c 2000000 /dev/zero | tr '\0' 'n'
  printf '\r\n'
} >"$big"
cp "$big" "$dir/before.Tvl"
for linked in no yes; do
  [ $linked = yes ] && ln "$big" "$dir/link.Tvl"
  sh -c 'ulimit -f 100; exec "$0" "$1" VideoCodec:=Other VariableBitRate=1-Pass --save "$1"' \
    "$calc" "$big" >"$dir/out" 2>"$dir/err"
  check "file size limit, hard link $linked" 1 $?
  contains "file size limit, hard link $linked" "$dir/err" \
    "tarvelo-calc: $big: Unable to write to $big. File too large."
  cmp -s "$big" "$dir/before.Tvl" || { echo "FAIL: the limited save changed the file"; failures=$((failures + 1)); }
done
sh -c 'ulimit -f 0; exec "$0" VideoRate=1500 SoundRate=128 TotalTime=90' "$calc" >"$dir/out" 2>/dev/null
check "no room for standard output" 3 $?
if ! nm -D "$calc" 2>/dev/null | grep -q __asan_init; then  # the sanitizers need more room
  { cat "$big"; head -c 13000000 /dev/zero | tr '\0' 'n'; } >"$dir/huge.Tvl"
  sh -c 'ulimit -v 20000; exec "$0" "$1"' "$calc" "$dir/huge.Tvl" >"$dir/out" 2>"$dir/err"
  check "memory limit" 1 $?
  contains "memory limit" "$dir/err" "tarvelo-calc: $dir/huge.Tvl: Out of memory."
fi

[ "$failures" = 0 ] && echo "all passed"
exit "$failures"
