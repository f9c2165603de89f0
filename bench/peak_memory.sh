#!/usr/bin/env bash
# Peak memory against file size: the window started on a Config.ini of each layout and closed
# by SIGTERM (so the close saves it again), and tarvelo-calc on an old file of one long line.
# Prints one line per case: what, file size, peak resident memory, that less the same program
# without a file, and that as a multiple of the file's size.
#   bash bench/peak_memory.sh build
set -euo pipefail
build=$(realpath "${1:-build}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

# Writes a file of about the size in MiB, of the layout: sections, keys or line.
make_file() {
  /usr/bin/python3 - "$1" "$2" "$3" <<'PY'
import sys
path, layout, mib = sys.argv[1], sys.argv[2], int(sys.argv[3])
size = mib * 1024 * 1024 - 64
with open(path, "w") as f:
    if layout == "line":
        f.write("DivX MPEG-4" + "x" * (size - 20) + "\n1500\n")
    else:
        parts, used, i = ["[Video]\n"] if layout == "keys" else [], 0, 0
        while used < size:
            part = ("[%x]\nk=\n" % i) if layout == "sections" else ("%x=\n" % i)
            parts.append(part); used += len(part); i += 1
        f.write("".join(parts))
PY
}

# Peak resident memory in KB of the window started in the folder and ended by SIGTERM.
window_peak() {
  (cd "$1" && /usr/bin/time -f %M timeout --preserve-status -s TERM 6 "$build/src/gui/tarvelo" 2>&1 >/dev/null |
    tail -n1)
}
calc_peak() {
  /usr/bin/time -f %M "$build/src/cli/tarvelo-calc" "$@" 2>&1 >/dev/null | tail -n1
}

mkdir "$work/empty"
base_window=$(window_peak "$work/empty")
base_calc=$(calc_peak VideoRate=1 SoundRate=1 TotalTime=1 || true)
row() {  # what, file, peak, base
  local size; size=$(stat -c %s "$2")
  awk -v what="$1" -v size="$size" -v peak="$3" -v base="$4" 'BEGIN {
    printf "%-44s %6.1f MiB %7.1f MB %7.1f MB %5.2f x\n", what, size / 1048576, peak / 1024,
           (peak - base) / 1024, (peak - base) * 1024 / size }'
}
printf "%-44s %10s %10s %10s %7s\n" "what" "file" "peak" "extra" "per byte"
for layout in sections keys; do
  for mib in 4 16; do
    mkdir -p "$work/$layout$mib"
    make_file "$work/$layout$mib/Config.ini" "$layout" "$mib"
    peak=$(window_peak "$work/$layout$mib")
    row "window, Config.ini of tiny $layout" "$work/$layout$mib/Config.ini" "$peak" "$base_window"
  done
done
for mib in 4 16; do
  make_file "$work/line$mib.txt" line "$mib"
  peak=$(calc_peak --old "$work/line$mib.txt" || true)
  row "tarvelo-calc --old, one long line" "$work/line$mib.txt" "$peak" "$base_calc"
done
