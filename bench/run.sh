#!/usr/bin/env bash
# Runs the benchmarks and prints their figures. Needs a build in build/ (scripts/test.sh).
# The start-up times are taken under Xvfb, Tarvelo and a bare Qt window of the same size
# alternating in one run, and given as a ratio.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/bench
rounds=${ROUNDS:-30}

echo "== Headless core"
"$bin/core_bench" --benchmark_min_time=0.5
echo "== tarvelo-calc: a batch of calculation files in one process"
bash bench/cli_batch.sh build/src/cli/tarvelo-calc
echo "== The window (offscreen)"
QT_QPA_PLATFORM=offscreen "$bin/gui_bench" --benchmark_min_time=0.5 2>/dev/null

echo "== Start-up to the window shown, under Xvfb, median of $rounds runs each"
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  median() { sort -n | awk "{a[NR]=\$1} END {print a[int((NR+1)/2)]}"; }
  time_one() { local t0 t1; t0=$(date +%s%N); "$1" >/dev/null 2>&1; t1=$(date +%s%N); echo $(( (t1 - t0) / 1000 )); }
  for i in $(seq '"$rounds"'); do
    time_one '"$bin"'/startup_tarvelo >> /tmp/tarvelo_startup.$$
    time_one '"$bin"'/startup_bare >> /tmp/bare_startup.$$
  done
  t=$(median < /tmp/tarvelo_startup.$$); b=$(median < /tmp/bare_startup.$$)
  rm -f /tmp/tarvelo_startup.$$ /tmp/bare_startup.$$
  awk -v t="$t" -v b="$b" "BEGIN { printf \"tarvelo %d us, bare Qt window %d us, ratio %.2f\\n\", t, b, t / b }"
'
