#!/usr/bin/env bash
# Builds the preset release (build-release/, benchmarks on), then runs every benchmark and
# prints one table. Where a peer exists it runs side by side with ours in the same run, and the
# line gives the ratio: start-up to the first paint against a bare Qt window of as many widgets
# (the census window) and against an empty one (under Xvfb, alternating, the median of the
# rounds' ratios; the instructions callgrind counts up to that paint; and the peak memory at
# that paint and a second after it, when the work left to idle time is done), the calculation
# file's load against one inih parse and its save against a plain write of the same bytes, the
# Calculate command in the window against the same command headless; then peak memory against
# file size for the largest files the program reads (bench/peak_memory.sh).
#   ROUNDS=30 bash bench/run.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-release
bin=$build/bench
rounds=${ROUNDS:-30}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cmake --preset release >/dev/null
cmake --build --preset release >&2

echo "running the benchmarks (a minute or two) ..." >&2
"$bin/core_bench" --benchmark_min_time=0.5 --benchmark_format=json > "$out/core.json" 2>/dev/null
QT_QPA_PLATFORM=offscreen "$bin/gui_bench" --benchmark_min_time=0.5 --benchmark_format=json \
  > "$out/gui.json" 2>/dev/null
(cd "$out" && "$OLDPWD/$bin/files_bench" --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true --benchmark_format=json > files.json 2>/dev/null)
bash bench/cli_batch.sh "$build/src/cli/tarvelo-calc" > "$out/cli.txt"

# In a folder of its own: the program writes Config.ini where it started.
bin=$PWD/$bin
cd "$out"
# Each program ends at its window's first paint. The three alternate within each round, so that
# the machine's moods fall on all alike; then callgrind counts each one's instructions up to
# that paint once, a figure without noise.
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  time_one() { local t0 t1; t0=$(date +%s%N); "$1" >/dev/null 2>&1; t1=$(date +%s%N); echo $(( (t1 - t0) / 1000 )); }
  for i in $(seq '"$rounds"'); do
    for program in startup_tarvelo startup_bare startup_empty; do
      time_one '"$bin"'/$program >> '"$out"'/$program
    done
  done
  for program in startup_tarvelo startup_bare startup_empty; do
    valgrind --tool=callgrind --callgrind-out-file='"$out"'/$program.cg '"$bin"'/$program \
      >/dev/null 2>&1
    SETTLE_MS=1000 '"$bin"'/$program 2>/dev/null > '"$out"'/$program.peak
  done'
cd - >/dev/null

/usr/bin/python3 - "$out" <<'PY'
import json, re, statistics, sys
out = sys.argv[1]

def bench(file, name, field="real_time"):
    data = json.load(open(f"{out}/{file}"))
    for b in data["benchmarks"]:
        if b["name"] in (name, name + "_median", name + "/manual_time_median"):
            return b
    raise SystemExit(f"no {name} in {file}")

def us(b):
    scale = {"ns": 1e-3, "us": 1, "ms": 1e3}[b["time_unit"]]
    return b["real_time"] * scale

def median(path):
    return statistics.median(int(x) for x in open(f"{out}/{path}"))

def ratios(a, b):  # the median of the ratios within each round
    pairs = zip((int(x) for x in open(f"{out}/{a}")), (int(x) for x in open(f"{out}/{b}")))
    return statistics.median(x / y for x, y in pairs)

def first_paint(program):  # callgrind's instructions up to the first paint (its first dump)
    text = open(f"{out}/{program}.cg.1").read()
    return int(re.search(r"^(?:summary|totals): *([0-9]+)", text, re.M).group(1))

rows = []
t, bare, empty = median("startup_tarvelo"), median("startup_bare"), median("startup_empty")
rows.append(("Start-up to the first paint", f"{t / 1e3:.0f} ms", "census window",
             f"{bare / 1e3:.0f} ms", f"{ratios('startup_tarvelo', 'startup_bare'):.2f}"))
rows.append(("  the same", f"{t / 1e3:.0f} ms", "empty window",
             f"{empty / 1e3:.0f} ms", f"{ratios('startup_tarvelo', 'startup_empty'):.2f}"))
ti, bi, ei = (first_paint(p) for p in ("startup_tarvelo", "startup_bare", "startup_empty"))
rows.append(("  instructions to the first paint", f"{ti / 1e6:.1f} M", "census window",
             f"{bi / 1e6:.1f} M", f"{ti / bi:.2f}"))
rows.append(("  the same", f"{ti / 1e6:.1f} M", "empty window", f"{ei / 1e6:.1f} M",
             f"{ti / ei:.2f}"))
def peak(program, when):  # in KiB, at the first paint (1) or a second later (2)
    return int(open(f"{out}/{program}.peak").read().split()[when])
for when, what in ((1, "  peak memory at the first paint"), (2, "  peak memory a second later")):
    tp, bp = peak("startup_tarvelo", when), peak("startup_bare", when)
    rows.append((what, f"{tp / 1024:.1f} MiB", "census window", f"{bp / 1024:.1f} MiB",
                 f"{tp / bp:.3f}"))
window = us(bench("gui.json", "BM_CalculateInTheWindow"))
headless = us(bench("core.json", "BM_CalculateCommand"))
rows.append(("Calculate, click to ten texts shown", f"{window:.0f} us", "-", "-", "-"))
rows.append(("Calculate, headless", f"{headless:.2f} us", "-", "-", "-"))
load = bench("files.json", "BM_LoadAgainstInih")
rows.append(("Load 10 MB calculation file", f"{us(load) / 1e3:.1f} ms", "one inih parse",
             f"{load['inih_ms']:.1f} ms", f"{load['ratio']:.2f}"))
save = bench("files.json", "BM_SaveAgainstPlainWrite")
rows.append(("Save 10 MB calculation file", f"{us(save) / 1e3:.1f} ms", "plain write",
             f"{save['plain_ms']:.1f} ms", f"{save['ratio']:.2f}"))
rows.append(("  the same, both flushed to disk", f"{us(save) / 1e3:.1f} ms", "write + fsync",
             f"{save['plain_fsync_ms']:.1f} ms", f"{save['ratio_fsync']:.2f}"))
cli = open(f"{out}/cli.txt").read()
rate = re.search(r"([0-9]+) files/s", cli).group(1)
rows.append(("tarvelo-calc batch of 10,000 files", f"{rate} files/s", "-", "-", "-"))

head = ("what", "Tarvelo", "peer", "peer's", "ratio")
widths = [max(len(r[i]) for r in rows + [head]) for i in range(5)]
line = lambda r: "| " + " | ".join(c.ljust(w) for c, w in zip(r, widths)) + " |"
print(line(head))
print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
for r in rows:
    print(line(r))
PY

echo
echo "Peak memory against file size (the limit is 16 MiB):"
bash bench/peak_memory.sh "$build"
