#!/usr/bin/env bash
# tarvelo-calc on a batch of calculation files in one process: files per second.
# Usage: cli_batch.sh [path/to/tarvelo-calc] [number of files, 10000] [rounds, 5]
# The files differ in rate, time, sound, resolution, movie type and codec, as a real batch
# would; the figure is the median of the rounds, JSON output to /dev/null.
set -euo pipefail
calc=${1:-build/src/cli/tarvelo-calc}
count=${2:-10000}
rounds=${3:-5}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

codecs=("DivX MPEG-4" "DivX MPEG-5.00 Pro" "DivX MPEG-5.01 Pro" "DivX MPEG-5.02 Pro")
types=("Extreme movement/color" "High action, Lots of color" "Med action, Story action"
       "Low action, Low movement")
resolutions=("720*576" "640*352" "320*288")
for ((i = 0; i < count; i++)); do
  printf '[Calculate]\r\nVideoRate=%d\r\nSoundRate=%d\r\nTotalTime=%d\r\nActualFileSize=\r\nVideoCodec=%s\r\n[Audio]\r\nKiloHertz=44100\r\nSoundMode=Stereo\r\nCommmonSOundSettings=128 kBit/s, 44,100 Hz, Stereo       16KB/s\r\nSoundCodec=MPEG Layer-3\r\n[Video]\r\nResolution=%s\r\nMovieType=%s\r\nCartoon=False\r\nMovieSource=DVD\r\nFrameRate=25\r\nVariableBitRate=1-Pass\r\nPerformance/Quality=Slow\r\nMinQuantizer=2\r\nMaxQuantizer=12\r\nMinReact/Average=10\r\nMaxReact/Average=2000\r\nMinRateControl=20\r\nMaxKeyFrame=300\r\n' \
    $((500 + i % 1500)) $((64 + 32 * (i % 6))) $((60 + i % 120)) "${codecs[i % 4]}" \
    "${resolutions[i % 3]}" "${types[i % 4]}" > "$dir/$i.Tvl"
done
files=()
for ((i = 0; i < count; i++)); do files+=("$dir/$i.Tvl"); done

# One run first, to check that every file gave results and to warm the cache.
"$calc" --json "${files[@]}" > "$dir/out"
[ "$(grep -c '"video_mb"' "$dir/out")" = "$count" ] || { echo "not every file gave results"; exit 1; }

times=()
for ((r = 0; r < rounds; r++)); do
  t0=$(date +%s%N)
  "$calc" --json "${files[@]}" > /dev/null
  t1=$(date +%s%N)
  times+=($(( (t1 - t0) / 1000 )))
done
median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
awk -v n="$count" -v us="$median" \
  'BEGIN { printf "tarvelo-calc: %d calculation files in one process, %.1f ms, %.0f files/s\n", n, us / 1000, n / (us / 1e6) }'
