#!/usr/bin/env python3
"""The estimate and the fit against real encodes, run by bench/real_encode.sh.

Encodes synthetic clips from ffmpeg's generated sources with both of Debian's MPEG-4 Part 2
encoders (ffmpeg's own mpeg4 and libxvid, one and two pass, MP3 sound, AVI) at several play
times, writes each clip's calculation file with the size of the finished file as its
ActualFileSize, and reports:

1. each clip's ratio actual / probable and whether its encoder followed the rate: its size
   within 10 % of what its rates ask for, (video + sound rate) x play time, the rule by which
   tarvelo-calc names a file that did not follow the rate;
2. the encoder's own tolerance and the container: each encode's video stream (the sum of its
   packets, as ffprobe lists them) against video rate x play time, and the file's bytes beyond
   its streams against the AVI overhead of src/fit/Asked.h;
3. fits, each encoded at the rate found and held against its target in bytes: the plain --fit
   and the fit with --calibration, that one on clips held out of the calibration (each clip is
   fitted with the calibration of the other clips of the same encoder, learned as
   --calibration learns: from the files of the clip's kind when there are enough of them,
   outliers left out, with the margin for their spread). The targets are the probable total
   that the clip's own rate promises ("disc-sized", scaled to the clip) and the small limits of
   LIMITS (8, 10, 25 and 50 MB, as --fit 25MB). Clips that follow the rate and clips that do
   not are summed up apart, and the fits that carried a warning are listed with what came of
   them;
4. one movie at several rates: each clip's encodes at its own rate and at the rates of its
   disc-sized fits are one movie recorded at up to three rates; tarvelo-calc --accuracy over
   their calculation files names those whose sizes barely followed the rate.

Each clip's source is generated once for all the encodes of a pass and encoder (one ffmpeg run
with an output for each rate), JOBS runs at a time, the longest first. With --report, nothing
is encoded: the figures kept in DATA.json by an earlier run are reported again.

usage: real_encode.py TARVELO-CALC WORKDIR [DATA.json]
       real_encode.py --report TARVELO-CALC WORKDIR DATA.json
"""

import concurrent.futures
import json
import math
import os
import re
import shutil
import statistics
import subprocess
import sys
import time

# Play times in minutes: under five minutes the estimate adds a fifth to the video, so the
# probable total of 1 and 3 minutes is far above what the rates ask; 8, 15 and 30 lie beyond.
DURATIONS = [float(m) for m in os.environ.get("DURATIONS", "1 3 8 15 30").split()]
# Small limits in MB of 1,000,000 bytes, given to --fit as "25MB".
LIMITS = [int(m) for m in os.environ.get("LIMITS", "8 10 25 50").split()]
JOBS = int(os.environ.get("JOBS", "2"))
SOUND_RATE = 128
SAMPLE_RATE = 44100
FOLLOWS = 0.10  # the share off the size that the rates ask for, as tarvelo-calc's outliers
DISC = "disc"   # the target of the probable total that the clip's own rate promises

# Kinds of motion and colour, each with the movie type that describes it best. Seeds make the
# generated pictures the same on every run.
SOURCES = [
    ("pattern", "testsrc2=size={size}:rate={rate}", "High action, Lots of color"),
    ("life", "life=size={size}:rate={rate}:mold=10:ratio=0.2:seed=7:life_color=#3ca0ff"
             ":death_color=#c83232,format=yuv420p", "Med action, Story action"),
    ("automaton", "cellauto=size={size}:rate={rate}:rule=110:seed=9,format=yuv420p",
     "Med action, Story action"),
    ("bars", "smptebars=size={size}:rate={rate}", "Low action, Low movement"),
    ("noise", "color=c=0x808080:size={size}:rate={rate},noise=alls=35:allf=t+u:all_seed=3",
     "Extreme movement/color"),
]
ALL_SOURCES = SOURCES
if "SOURCES" in os.environ:
    SOURCES = [s for s in ALL_SOURCES if s[0] in os.environ["SOURCES"].split()]
# Frame size, frame rate, video rate in kbit/s, passes.
SETTINGS = [
    ("320x288", "320*288", "25", "25", 800, 1),
    ("320x288", "320*288", "30000/1001", "29.97", 1100, 2),
    ("640x352", "640*352", "25", "25", 1500, 2),
    ("640x352", "640*352", "20", "20", 1800, 1),
]
ENCODERS = ["mpeg4", "libxvid"]
KINDS = ("plain", "calibrated")


def asked_constants():
    """The AVI overhead's figures of src/fit/Asked.h, read from the header itself."""
    header = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "fit",
                          "Asked.h")
    with open(header) as f:
        text = f.read()
    figures = {}
    for name in ("kAviHeaderBytes", "kAviChunkBytes", "kAviOpenDmlChunkBytes"):
        figures[name] = float(re.search(name + r" = ([0-9']+)", text).group(1).replace("'", ""))
    for name in ("kEncoderShare", "kEncoderSeconds"):
        figures[name] = float(re.search(name + r" = ([0-9.]+)", text).group(1))
    return figures


def tolerance_share(seconds):
    """The encoder's tolerance of src/fit/Asked.h as a share of the video stream."""
    return ASKED["kEncoderShare"] + min(seconds, ASKED["kEncoderSeconds"]) / seconds


ASKED = asked_constants()


def log(text):
    print(time.strftime("%H:%M:%S ") + text, file=sys.stderr, flush=True)


def run(args):
    return subprocess.run(args, check=True, capture_output=True, text=True)


def fps_of(token):
    return {"29.97": 30000 / 1001}.get(token, None) or float(token)


def asked_bytes(rate, seconds):
    """What the rates ask without the container, the rule of the outliers."""
    return (rate + SOUND_RATE) * 1000 / 8 * seconds


def container_formula(fps, seconds, rate):
    """The AVI overhead as src/fit/Asked.h computes it: MP3 frames of 1152 samples."""
    chunks = (fps + SAMPLE_RATE / 1152) * seconds
    parts = math.floor(asked_bytes(rate, seconds) / (1024 ** 3))
    return (ASKED["kAviHeaderBytes"] + chunks * ASKED["kAviChunkBytes"] +
            (chunks * ASKED["kAviOpenDmlChunkBytes"] if parts > 0 else 0))


def streams(path):
    """The bytes of the file's video and sound packets, as ffprobe lists them."""
    out = run(["ffprobe", "-v", "error", "-show_entries", "packet=stream_index,size", "-of",
               "csv=p=0", path]).stdout
    sums = {}
    for line in out.split():
        index, size = line.split(",")[:2]
        sums[index] = sums.get(index, 0) + int(size)
    return sums.get("0", 0), sums.get("1", 0)


def encode(source, encodes, work, tag):
    """Encodes one generated source for each (encoder, rate) of encodes, in one ffmpeg run per
    pass; returns {(encoder, rate): {size, video, sound, note}}. When a run fails (the two-pass
    rate control gives up: "bitrate too low for this video"), each encode is made on its own,
    and a two-pass encode that fails alone is made in one pass, as a user would have to: its
    note says so."""
    video, passes, seconds = source["video"], source["passes"], source["seconds"]
    inputs = ["-f", "lavfi", "-i", video, "-f", "lavfi", "-i",
              f"sine=frequency=440:sample_rate={SAMPLE_RATE}:duration={seconds}"]

    def output(encoder, rate, n, passes_now, final):
        name = os.path.join(work, f"{tag}-{encoder}-{rate}")
        args = ["-map", "0:v", "-t", str(seconds), "-threads", "1", "-c:v", encoder,
                "-vtag", "DIVX", "-b:v", f"{rate}k"]
        if passes_now == 2:
            args += ["-pass", str(n), "-passlogfile", name]
        if final:
            return args + ["-map", "1:a", "-c:a", "libmp3lame", "-b:a", f"{SOUND_RATE}k",
                           "-ar", str(SAMPLE_RATE), "-ac", "2", name + ".avi"]
        return args + ["-an", "-f", "null", os.devnull]

    def run_all(items, passes_now):
        for n in range(1, passes_now + 1):
            outs = []
            for encoder, rate in items:
                outs += output(encoder, rate, n, passes_now, n == passes_now)
            run(["ffmpeg", "-v", "error", "-y", *inputs, *outs])
        result = {}
        for encoder, rate in items:
            name = os.path.join(work, f"{tag}-{encoder}-{rate}")
            v, a = streams(name + ".avi")
            result[(encoder, rate)] = {"size": os.path.getsize(name + ".avi"), "video": v,
                                       "sound": a, "note": ""}
            os.remove(name + ".avi")
            for f in os.listdir(work):
                if f.startswith(os.path.basename(name) + "-") and f.endswith(".log"):
                    os.remove(os.path.join(work, f))
        return result

    items = sorted(set(encodes))
    try:
        return run_all(items, passes)
    except subprocess.CalledProcessError:
        result = {}
        for item in items:
            try:
                result[item] = run_all([item], passes)[item]
            except subprocess.CalledProcessError:
                if passes == 1:
                    raise
                result[item] = dict(run_all([item], 1)[item], note=" (1 pass)")
        return result


def calc(tool, *args):
    result = subprocess.run([tool, *args], capture_output=True, text=True)
    return result.returncode, [json.loads(line) for line in result.stdout.splitlines() if line]


def share(value):
    return f"{value * 100:.1f} %"


def quantile(values, q):
    """The value at q of the sorted values, between two neighbours in proportion."""
    values = sorted(values)
    place = q * (len(values) - 1)
    low = math.floor(place)
    high = min(low + 1, len(values) - 1)
    return values[low] + (values[high] - values[low]) * (place - low)


def fill_row(label, fits):
    """A table row of fits: count, over the target, by how much, median and least fill."""
    encoded = [f for f in fits if f["rate"] is not None]
    shares = [f["share"] for f in encoded]
    if not shares:
        return f"| {label} | 0 | - | - | - | - | {len(fits)} |"
    over = [s for s in shares if s > 1]
    worst = f"+{(max(over) - 1) * 100:.1f} %" if over else "-"
    return (f"| {label} | {len(shares)} | {len(over)} | {worst} | "
            f"{share(statistics.median(shares))} | {share(min(shares))} | "
            f"{len(fits) - len(encoded)} |")


FILL_HEAD = ("| fits | encoded | over the target | by up to | median fill | least fill | "
             "no rate |\n|---|---:|---:|---:|---:|---:|---:|")


def save(tool, path, clip, rate, size):
    """Writes the calculation file of the clip's encode at the rate, with its actual size."""
    run([tool, "--save", path, f"VideoRate={rate}", f"SoundRate={SOUND_RATE}",
         f"TotalTime={clip['minutes']:g}", f"Resolution={clip['resolution']}",
         f"FrameRate={clip['fps']}", f"MovieType={clip['movie_type']}",
         "VideoCodec=DivX MPEG-5.00 Pro", "KiloHertz=44100", "SoundMode=Stereo",
         "SoundCodec=MPEG Layer-3", "VariableBitRate=1-Pass", "Performance/Quality=Slowest",
         f"MovieSource=ffmpeg {clip['encoder']}, {clip['passes']} pass{clip['note']}",
         f"ActualFileSize={size}B"])


def one_movie(tool, work, clips):
    """Each clip's encodes at its own rate and at the rates of its disc-sized fits held against
    each other by --accuracy: the rates and sizes, and whether the report names them as one
    movie that did not follow the rate."""
    for i, c in enumerate(clips):
        folder = os.path.join(work, "one-movie", str(i))
        os.makedirs(folder)
        encodes = {c["rate"]: c["size"]}
        for f in c["fits"]:
            if f["target"] == DISC and f["rate"] is not None:
                encodes[f["rate"]] = f["size"]
        files = []
        for rate, size in sorted(encodes.items()):
            files.append(os.path.join(folder, f"{rate}.Tvl"))
            save(tool, files[-1], c, rate, size)
        _, report = calc(tool, "--accuracy", "--json", *files)
        reasons = [line.get("outlier") or "" for line in report[:-1]]
        c["one_movie"] = {"encodes": sorted(encodes.items()),
                          "named": sum("holds the same movie" in r for r in reasons),
                          "not_followed": sum("did not follow the rate" in r for r in reasons)}
        shutil.rmtree(folder)


def encodes_of(clips):
    """Every encode: the clips at their own rates and at the rates of their fits, with the
    clip they belong to, the rate and the figures measured."""
    out = []
    for c in clips:
        out.append((c, c["rate"], c))
        for f in c["fits"]:
            if f["rate"] is not None:
                out.append((c, f["rate"], f))
    return out


def warning_kind(text):
    if "less than the" in text:
        return "rate too small for the picture (file larger)"
    if "more than the" in text:
        return "rate more than an encoder can spend (file smaller)"
    if "under five minutes" in text:
        return "play time under five minutes"
    return "play time read otherwise"


def target_label(target):
    return "disc-sized (the clip's probable total)" if target == DISC else f"--fit {target}MB"


def report(clips, reports, meta):
    pairs = [(e, p) for e in ENCODERS for p in (1, 2)]
    print(f"Clips: {len(clips)}: {len(SOURCES)} sources x {len(SETTINGS)} settings x "
          f"{len(DURATIONS)} play times ({', '.join(f'{m:g}' for m in DURATIONS)} minutes), "
          f"each encoded by {' and '.join(ENCODERS)}, one and two pass, with MP3 "
          f"{SOUND_RATE} kbit/s in AVI; {meta['encodes']} encodes in all. {meta['ffmpeg']}. "
          f"Wall time {meta['minutes']:.0f} minutes on {meta['jobs']} jobs "
          f"({meta.get('cpu_minutes', 0):.0f} minutes of processor time of ffmpeg, ffprobe "
          "and tarvelo-calc).\n")
    print("A clip follows the rate when its size at its own rate is within 10 % of what its "
          "rates ask for, (video + sound rate) x play time; an encode at a fitted rate follows "
          "that rate by the same rule.\n")

    print("### The clips at their own rates\n")
    print("| encoder, pass | play time | clips | follow | actual / probable, median | "
          "actual / asked, median | lowest | highest |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|")
    for e, p in pairs:
        for m in DURATIONS:
            ours = [c for c in clips if c["encoder"] == e and c["passes"] == p and
                    c["minutes"] == m]
            if not ours:
                continue
            fol = [c for c in ours if c["follows"]]
            asked = [c["size"] / asked_bytes(c["rate"], c["seconds"]) for c in fol]
            print(f"| {e}, {p} pass | {m:g} min | {len(ours)} | {len(fol)} | "
                  f"{statistics.median(c['ratio'] for c in ours):.3f} | " +
                  (f"{statistics.median(asked):.3f} | {min(asked):.3f} | {max(asked):.3f} |"
                   if asked else "- | - | - |"))
    print()
    print("Clips that do not follow the rate, reported apart below:\n")
    print("| clip | rate | probable Mb | actual Mb | off the rate |")
    print("|---|---:|---:|---:|---:|")
    for c in clips:
        if not c["follows"]:
            off = c["size"] / asked_bytes(c["rate"], c["seconds"]) - 1
            print(f"| {c['name']}{c['note']} | {c['rate']} | {c['probable']} | "
                  f"{c['size'] / 1e6:.1f} | {off * 100:+.1f} % |")
    print()
    for encoder in ENCODERS:
        s = reports[encoder]
        print(f"- {encoder}, actual / probable over all {s['files']} clips: median "
              f"{s['median']:.3f}, lowest {s['lowest']:.3f}, highest {s['highest']:.3f}.")
    print()

    print("### The encoder's own tolerance\n")
    print("Video stream bytes (the sum of ffprobe's packet sizes) / (video rate x play time / 8), "
          "over every encode (own rates and fitted rates) that followed its rate; the last "
          "column over those of 8 minutes or more.\n")
    print("| encoder, pass | encodes | median | 95th percentile | max | min | max, 8 min or "
          "more |")
    print("|---|---:|---:|---:|---:|---:|---:|")
    rows = []
    for e, p in pairs + [(None, None)]:
        ours = [(c, rate, x) for c, rate, x in encodes_of(clips)
                if (e is None or (c["encoder"] == e and c["passes"] == p)) and
                abs(x["size"] / asked_bytes(rate, c["seconds"]) - 1) <= FOLLOWS]
        if not ours:
            continue
        tol = [x["video"] / (rate * 1000 / 8 * c["seconds"]) for c, rate, x in ours]
        long = [x["video"] / (rate * 1000 / 8 * c["seconds"]) for c, rate, x in ours
                if c["minutes"] >= 8]
        rows.append(tol)
        print(f"| {'all' if e is None else f'{e}, {p} pass'} | {len(tol)} | "
              f"{statistics.median(tol):.4f} | {quantile(tol, 0.95):.4f} | {max(tol):.4f} | "
              f"{min(tol):.4f} | " + (f"{max(long):.4f} |" if long else "- |"))
    allowed = [(x["video"] / (rate * 1000 / 8 * c["seconds"]), tolerance_share(c["seconds"]))
               for c, rate, x in ours] if ours else []
    over = [t for t, share in allowed if t > 1 + share]
    print(f"\nAbove the {ASKED['kEncoderShare'] * 100:g} % and "
          f"{ASKED['kEncoderSeconds']:g} seconds that Asked.h allows: "
          f"{len(over)} of {len(allowed)} encodes that followed the rate" +
          (f", up to {(max(over) - 1) * 100:.2f} % above their rate." if over else "."))
    print()
    print("Container: file size - video and sound packets, against the AVI overhead of "
          f"src/fit/Asked.h ({ASKED['kAviHeaderBytes']:,.0f} bytes + "
          f"{ASKED['kAviChunkBytes']:g} per video and MP3 frame), every encode.\n")
    print("| encoder, pass | play time | encodes | measured, median bytes | formula, median "
          "bytes | error, median | error, least | error, most | error / file, most |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|---:|")
    for e, p in pairs:
        for m in DURATIONS:
            ours = [(c, rate, x) for c, rate, x in encodes_of(clips)
                    if c["encoder"] == e and c["passes"] == p and c["minutes"] == m]
            if not ours:
                continue
            measured = [x["size"] - x["video"] - x["sound"] for c, rate, x in ours]
            formula = [container_formula(fps_of(c["fps"]), c["seconds"], rate)
                       for c, rate, x in ours]
            errors = [f - s for f, s in zip(formula, measured)]
            per_file = [abs(err) / x["size"] for err, (c, rate, x) in zip(errors, ours)]
            print(f"| {e}, {p} pass | {m:g} min | {len(ours)} | "
                  f"{statistics.median(measured):,.0f} | {statistics.median(formula):,.0f} | "
                  f"{statistics.median(errors):+,.0f} | {min(errors):+,.0f} | "
                  f"{max(errors):+,.0f} | {max(per_file) * 100:.3f} % |")
    print("\n(error = formula - measured: above zero the formula asks more than the container "
          "took.)\n")

    print("### Fits encoded at the rate found\n")
    print("Each fit's encode against its target in bytes: fill = size / target. Plain: "
          "`--fit`; calibrated: `--fit --calibration` on the other clips of the same encoder.\n")
    fits = [(c, f) for c in clips for f in c["fits"]]
    for follows in (True, False):
        print(f"Clips that {'follow' if follows else 'do not follow'} the rate:\n")
        print(FILL_HEAD)
        for kind in KINDS:
            for small in (False, True):
                for e, p in pairs + [(None, None)]:
                    ours = [f for c, f in fits if c["follows"] == follows and f["kind"] == kind
                            and (f["target"] != DISC) == small and
                            (e is None or (c["encoder"] == e and c["passes"] == p))]
                    label = (f"{kind}, {'small limits' if small else 'disc-sized'}, " +
                             ("both encoders" if e is None else f"{e}, {p} pass"))
                    print(fill_row(("**" + label + "**") if e is None else label, ours))
        print()
    print("By target, clips that follow the rate:\n")
    print(FILL_HEAD)
    for kind in KINDS:
        for target in [DISC] + LIMITS:
            ours = [f for c, f in fits if c["follows"] and f["kind"] == kind and
                    f["target"] == target]
            print(fill_row(f"{kind}, {target_label(target)}", ours))
    print()
    print("By play time, clips that follow the rate, all targets:\n")
    print(FILL_HEAD)
    for kind in KINDS:
        for m in DURATIONS:
            ours = [f for c, f in fits if c["follows"] and f["kind"] == kind and
                    c["minutes"] == m]
            print(fill_row(f"{kind}, {m:g} min", ours))
    print()
    print("By the figure that decided, clips that follow the rate:\n")
    print(FILL_HEAD)
    for kind in KINDS:
        for by in ("probable_total", "rates"):
            ours = [f for c, f in fits if c["follows"] and f["kind"] == kind and
                    f.get("decided_by") == by]
            print(fill_row(f"{kind}, decided by {by.replace('_', ' ')}", ours))
    print()
    print("Clips that follow the rate, only the fits whose encode at the fitted rate followed "
          "that rate too (within 10 % of what the fitted rates ask; the fits that found no rate "
          "are left out):\n")
    print(FILL_HEAD)
    for kind in KINDS:
        for small in (False, True, None):
            for e, p in pairs + [(None, None)]:
                ours = [f for c, f in fits if c["follows"] and f["kind"] == kind and
                        f["rate"] is not None and f["follows"] and
                        (small is None or (f["target"] != DISC) == small) and
                        (e is None or (c["encoder"] == e and c["passes"] == p))]
                where = {False: "disc-sized", True: "small limits", None: "all targets"}[small]
                label = f"{kind}, {where}, " + ("both encoders" if e is None else f"{e}, {p} pass")
                print(fill_row(("**" + label + "**") if e is None else label, ours))
    print()
    overs = [(c, f) for c, f in fits if f["rate"] is not None and f["share"] > 1]
    print(f"Every fit over its target ({len(overs)}):\n")
    if overs:
        print("| clip | target | fit | rate | decided by | target bytes | size | fill | clip "
              "follows | encode follows | warning |")
        print("|---|---|---|---:|---|---:|---:|---:|---|---|---|")
        for c, f in overs:
            print(f"| {c['name']}{f['note']} | {target_label(f['target'])} | {f['kind']} | "
                  f"{f['rate']} | {f.get('decided_by', '')} | {f['limit_bytes']:,} | "
                  f"{f['size']:,} | {share(f['share'])} | {'yes' if c['follows'] else 'no'} | "
                  f"{'yes' if f['follows'] else 'no'} | "
                  f"{'; '.join(warning_kind(w) for w in f['warnings']) or '-'} |")
    print()
    stops = {}
    for c, f in fits:
        if f["rate"] is None:
            key = (f["kind"], target_label(f["target"]), c["minutes"])
            stops[key] = stops.get(key, 0) + 1
    if stops:
        print("Fits that found no rate (the limit holds not even the rate 1, or the sound "
              "alone is larger):\n")
        for (kind, target, m), n in sorted(stops.items()):
            print(f"- {kind}, {target}, {m:g} min: {n}")
        print()

    print("### Warnings\n")
    print("The fits that carried a warning, by warning, and what the encode then did: over the "
          "target, the fill, and whether the encode followed the rate it was given.\n")
    print("| warning | fit | fits | over the target | median fill | least fill | most fill | "
          "encode did not follow |")
    print("|---|---|---:|---:|---:|---:|---:|---:|")
    kinds = sorted({warning_kind(w) for c, f in fits for w in f["warnings"]})
    for wk in kinds:
        for kind in KINDS:
            ours = [f for c, f in fits if f["kind"] == kind and f["rate"] is not None and
                    any(warning_kind(w) == wk for w in f["warnings"])]
            if not ours:
                continue
            shares = [f["share"] for f in ours]
            print(f"| {wk} | {kind} | {len(ours)} | {sum(s > 1 for s in shares)} | "
                  f"{share(statistics.median(shares))} | {share(min(shares))} | "
                  f"{share(max(shares))} | {sum(not f['follows'] for f in ours)} |")
    for kind in KINDS:
        ours = [f for c, f in fits if f["kind"] == kind and f["rate"] is not None and
                not f["warnings"]]
        if ours:
            shares = [f["share"] for f in ours]
            print(f"| none | {kind} | {len(ours)} | {sum(s > 1 for s in shares)} | "
                  f"{share(statistics.median(shares))} | {share(min(shares))} | "
                  f"{share(max(shares))} | {sum(not f['follows'] for f in ours)} |")
    print()
    rare = [(c, f) for c, f in fits if f["rate"] is not None and
            any("play time under" not in warning_kind(w) for w in f["warnings"])]
    if rare:
        print("The fits warned of their rate, one by one:\n")
        print("| clip | target | fit | rate | size / target | size / what the rates ask | "
              "warning |")
        print("|---|---|---|---:|---:|---:|---|")
        for c, f in rare:
            print(f"| {c['name']} | {target_label(f['target'])} | {f['kind']} | {f['rate']} | "
                  f"{share(f['share'])} | "
                  f"{f['size'] / asked_bytes(f['rate'], c['seconds']) * 100:.1f} % | "
                  f"{'; '.join(warning_kind(w) for w in f['warnings'])} |")
        print()
    unwarned = [(c, f) for c, f in fits if f["rate"] is not None and not f["follows"] and
                not any("play time under" not in warning_kind(w) for w in f["warnings"])]
    print(f"Encodes that did not follow their fitted rate without a warning of the rate: "
          f"{len(unwarned)}" + (", of clips " + ", ".join(sorted({c['name'] for c, f in unwarned}))
                                if unwarned and len(unwarned) <= 12 else "") + ".\n")

    print("### Goals\n")
    for kind, goal in (("plain", 0.94), ("calibrated", 0.96)):
        for followed in (False, True):
            ours = [f for c, f in fits if c["follows"] and f["kind"] == kind and
                    f["rate"] is not None and (f["follows"] or not followed)]
            shares = [f["share"] for f in ours]
            over = sum(s > 1 for s in shares)
            med = statistics.median(shares) if shares else 0
            print(f"- {kind} fit, clips that follow the rate" +
                  (", encodes that followed the fitted rate" if followed else ", every encode") +
                  f": {over} of {len(shares)} over the target (goal: none) - "
                  f"{'met' if over == 0 else 'missed'}; median fill {share(med)} (goal: "
                  f"{goal * 100:.0f} % or more) - {'met' if med >= goal else 'missed'}.")
    print()

    print("### One movie at several rates\n")
    print("Each clip's encodes at its own rate and at the rates of its disc-sized fits, held "
          "against each other by `tarvelo-calc --accuracy`, which names a movie whose size "
          "moved by less than half of what its rates ask (where they ask for sizes at least "
          "10 % apart).\n")
    for follows in (True, False):
        ours = [c for c in clips if c["follows"] == follows]
        off = [c for c in ours if c["one_movie"]["not_followed"]]
        named = [c for c in ours if c["one_movie"]["named"]]
        print(f"- the {len(ours)} clips that " + ("follow the rate" if follows else
                                                  "do not follow it") +
              f": {len(off)} with encodes that the report names as not following the rate, "
              f"{len(named)} of them as one movie at several rates" + (":" if named else ""))
        for c in named[:12]:
            encodes = ", ".join(f"{rate} kbit/s {size / 1e6:.1f} Mb"
                                for rate, size in c["one_movie"]["encodes"])
            print(f"  - {c['name']}: {encodes}")
        if len(named) > 12:
            print(f"  - and {len(named) - 12} more")


def fit_one(tool, work, clips, i):
    """The fits of clip i: plain, and calibrated on the other clips of its encoder."""
    c = clips[i]
    folder = os.path.join(work, "held-out", str(i))
    os.makedirs(folder)
    for other in clips:
        if other is not c and other["encoder"] == c["encoder"]:
            os.link(other["file"], os.path.join(folder, os.path.basename(other["file"])))
    fits = []
    for target in [DISC] + LIMITS:
        size = str(c["probable"]) if target == DISC else f"{target}MB"
        for kind, extra in (("plain", []), ("calibrated", ["--calibration", folder])):
            status, lines = calc(tool, "--json", "--fit", size, *extra, c["file"])
            f = {"target": target, "kind": kind, "rate": None, "warnings": [],
                 "limit_bytes": int(c["probable"] * 1e6) if target == DISC else target * 10**6}
            if status == 0:
                line = lines[0]
                f.update(rate=line["fit_rate"], limit_bytes=line["limit_bytes"],
                         decided_by=line["decided_by"], warnings=line["warnings"],
                         rates_mb=line["rates_mb"])
                if kind == "calibrated":
                    cal = line["calibration"]
                    f.update(applied=cal["applied"], worst=cal["worst"], spread=cal["spread"],
                             expected_mb=cal["expected_mb"], like=cal["like"],
                             learned_from=cal["files"])
            elif lines:
                f["error"] = lines[0].get("error")
            fits.append(f)
    shutil.rmtree(folder)
    return fits


def measure(tool, work, data_file):
    started = time.time()
    sources = []
    for minutes in DURATIONS:
        for name, video, movie_type in SOURCES:
            for frame, resolution, fps, fps_token, rate, passes in SETTINGS:
                sources.append({"name": f"{name}-{frame}-{fps_token}-{rate}k-{passes}pass-"
                                        f"{minutes:g}min",
                                "video": video.format(size=frame, rate=fps), "passes": passes,
                                "rate": rate, "resolution": resolution, "fps": fps_token,
                                "movie_type": movie_type, "minutes": minutes,
                                "seconds": round(minutes * 60),
                                "pixels": math.prod(map(int, resolution.split("*")))})
    cpu_before = os.times()

    def cost(source, outputs):
        return source["seconds"] * fps_of(source["fps"]) * source["pixels"] * (
            source["passes"] + 0.5) * (outputs + 1)

    # The clips at their own rates, both encoders from one generated source, the longest first.
    order = sorted(range(len(sources)), key=lambda i: -cost(sources[i], 2))

    def first(n, i):
        log(f"encoding {n}/{len(sources)}: {sources[i]['name']}")
        rates = [(e, sources[i]["rate"]) for e in ENCODERS]
        return i, encode(sources[i], rates, work, f"s{i}")

    own = {}
    with concurrent.futures.ThreadPoolExecutor(JOBS) as pool:
        for i, sizes in pool.map(first, range(1, len(order) + 1), order):
            own[i] = sizes

    clips = []
    for i, source in enumerate(sources):
        for encoder in ENCODERS:
            got = own[i][(encoder, source["rate"])]
            clip = dict(source, encoder=encoder, size=got["size"], video=got["video"],
                        sound=got["sound"], note=got["note"],
                        name=f"{encoder}/{source['name']}")
            folder = os.path.join(work, "clips", encoder)
            os.makedirs(folder, exist_ok=True)
            clip["file"] = os.path.join(folder, source["name"] + ".Tvl")
            save(tool, clip["file"], clip, source["rate"], got["size"])
            clip["follows"] = abs(got["size"] / asked_bytes(source["rate"], source["seconds"])
                                  - 1) <= FOLLOWS
            clips.append(clip)

    reports = {}
    for encoder in ENCODERS:
        ours = [c for c in clips if c["encoder"] == encoder]
        _, lines = calc(tool, "--accuracy", "--json", *[c["file"] for c in ours])
        for clip, line in zip(ours, lines):
            clip["probable"] = line["probable_total_mb"]
            clip["ratio"] = line["ratio"]
            clip["outlier"] = line["outlier"]
        reports[encoder] = lines[-1]["summary"]

    # Each clip held out: calibrated on the other clips of its encoder.
    log("fitting")
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 2) as pool:
        for i, fits in enumerate(pool.map(lambda i: fit_one(tool, work, clips, i),
                                          range(len(clips)))):
            clips[i]["fits"] = fits

    # The fits, each encoder's rates from one generated source, the longest first.
    jobs = []
    for i, source in enumerate(sources):
        for encoder in ENCODERS:
            ours = [c for c in clips if c["name"] == f"{encoder}/{source['name']}"]
            rates = sorted({f["rate"] for c in ours for f in c["fits"] if f["rate"] is not None})
            if rates:
                jobs.append((i, encoder, ours[0], rates))
    jobs.sort(key=lambda j: -cost(sources[j[0]], len(j[3])))

    def second(n, job):
        i, encoder, clip, rates = job
        log(f"fitted rates {n}/{len(jobs)}: {encoder}/{sources[i]['name']}, {len(rates)} rates")
        return clip, encoder, encode(sources[i], [(encoder, r) for r in rates], work,
                                     f"f{i}-{encoder}")

    with concurrent.futures.ThreadPoolExecutor(JOBS) as pool:
        for c, encoder, got in pool.map(second, range(1, len(jobs) + 1), jobs):
            for f in c["fits"]:
                if f["rate"] is not None:
                    g = got[(encoder, f["rate"])]
                    f.update(size=g["size"], video=g["video"], sound=g["sound"], note=g["note"],
                             share=g["size"] / f["limit_bytes"],
                             follows=abs(g["size"] / asked_bytes(f["rate"], c["seconds"]) - 1)
                             <= FOLLOWS)

    cpu_after = os.times()
    cpu = (cpu_after.children_user - cpu_before.children_user +
           cpu_after.children_system - cpu_before.children_system)
    meta = {"minutes": (time.time() - started) / 60, "cpu_minutes": cpu / 60, "jobs": JOBS,
            "ffmpeg": run(["ffmpeg", "-version"]).stdout.splitlines()[0].split(" Copyright")[0],
            "encodes": len(encodes_of(clips))}
    one_movie(tool, work, clips)
    report(clips, reports, meta)
    if data_file:
        with open(data_file, "w") as f:
            json.dump({"clips": clips, "reports": reports, "meta": meta,
                       "grid": {"durations": DURATIONS, "limits": LIMITS,
                                "sources": [s[0] for s in SOURCES]}}, f, indent=1)


def main():
    global DURATIONS, LIMITS, SOURCES
    if sys.argv[1] == "--report":
        tool, work, data_file = sys.argv[2:5]
        with open(data_file) as f:
            data = json.load(f)
        grid = data["grid"]
        DURATIONS, LIMITS = grid["durations"], grid["limits"]
        SOURCES = [s for s in ALL_SOURCES if s[0] in grid["sources"]]
        one_movie(tool, work, data["clips"])
        report(data["clips"], data["reports"], data["meta"])
    else:
        measure(sys.argv[1], sys.argv[2], sys.argv[3] if len(sys.argv) > 3 else None)


if __name__ == "__main__":
    main()
