#!/usr/bin/env python3
"""The estimate against real encodes, run by bench/real_encode.sh.

Encodes synthetic clips from ffmpeg's generated sources with both of Debian's MPEG-4 Part 2
encoders (ffmpeg's own mpeg4 and libxvid, one and two pass, MP3 sound, AVI), writes each clip's
calculation file with the size of the finished file as its ActualFileSize, and reports:

1. each clip's ratio actual / probable and whether its encoder followed the rate: its size
   within 10 % of what its rates ask for, (video + sound rate) x play time, the rule by which
   tarvelo-calc names a file that did not follow the rate;
2. fits on clips held out of the calibration: each clip is fitted with the calibration of the
   other clips of the same encoder, learned as --calibration learns (from the files of the
   clip's kind when there are enough of them, outliers left out, with the margin for their
   spread and for the whole-Mb steps). The target is the probable total that the clip's own
   rate promises; the clip is encoded again at the rate that the plain --fit finds and at the
   rate that --fit --calibration finds, and each result is held against the target. Clips that
   follow the rate and clips that do not are summed up apart.

3. one movie at two rates: each clip's encodes at its own rate and at the rates of the two
   fits are one movie recorded at up to three rates; tarvelo-calc --accuracy over their
   calculation files names those whose sizes barely followed the rate.

Each clip's source is generated once for all the encodes of a pass (one ffmpeg run with an
output for each encoder and rate), and two clips are encoded at a time. With --report, nothing
is encoded: the figures kept in DATA.json by an earlier run are reported again.

usage: real_encode.py TARVELO-CALC WORKDIR [DATA.json]
       real_encode.py --report TARVELO-CALC WORKDIR DATA.json
"""

import concurrent.futures
import json
import os
import shutil
import statistics
import subprocess
import sys
import time

# 5 minutes: the shortest play time that the estimate does not raise (it adds a fifth to the
# video of a shorter one), and long enough that a whole Mb is 2 % or less of a target.
DURATION = int(os.environ.get("DURATION", "300"))
JOBS = int(os.environ.get("JOBS", "2"))
SOUND_RATE = 128
FOLLOWS = 0.10  # the share off the size that the rates ask for, as tarvelo-calc's outliers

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
# Frame size, frame rate, video rate in kbit/s, passes.
SETTINGS = [
    ("320x288", "320*288", "25", "25", 800, 1),
    ("320x288", "320*288", "30000/1001", "29.97", 1100, 2),
    ("640x352", "640*352", "25", "25", 1500, 2),
    ("640x352", "640*352", "20", "20", 1800, 1),
]
ENCODERS = ["mpeg4", "libxvid"]


def log(text):
    print(time.strftime("%H:%M:%S ") + text, file=sys.stderr, flush=True)


def run(args):
    return subprocess.run(args, check=True, capture_output=True, text=True)


def asked_bytes(rate):
    return (rate + SOUND_RATE) * 1000 / 8 * DURATION


def encode(source, encodes, work, tag):
    """Encodes one generated source for each (encoder, rate) of encodes, in one ffmpeg run per
    pass; returns {(encoder, rate): (bytes, note)}. When a run fails (the two-pass rate control
    gives up: "bitrate too low for this video"), each encode is made on its own, and a two-pass
    encode that fails alone is made in one pass, as a user would have to: its note says so."""
    video, passes = source["video"], source["passes"]
    inputs = ["-f", "lavfi", "-i", video, "-f", "lavfi", "-i",
              f"sine=frequency=440:sample_rate=44100:duration={DURATION}"]

    def output(encoder, rate, n, passes_now, final):
        name = os.path.join(work, f"{tag}-{encoder}-{rate}")
        args = ["-map", "0:v", "-t", str(DURATION), "-threads", "1", "-c:v", encoder,
                "-vtag", "DIVX", "-b:v", f"{rate}k"]
        if passes_now == 2:
            args += ["-pass", str(n), "-passlogfile", name]
        if final:
            return args + ["-map", "1:a", "-c:a", "libmp3lame", "-b:a", f"{SOUND_RATE}k",
                           "-ar", "44100", "-ac", "2", name + ".avi"]
        return args + ["-an", "-f", "null", os.devnull]

    def run_all(items, passes_now):
        for n in range(1, passes_now + 1):
            outs = []
            for encoder, rate in items:
                outs += output(encoder, rate, n, passes_now, n == passes_now)
            run(["ffmpeg", "-v", "error", "-y", *inputs, *outs])
        sizes = {}
        for encoder, rate in items:
            name = os.path.join(work, f"{tag}-{encoder}-{rate}")
            sizes[(encoder, rate)] = os.path.getsize(name + ".avi")
            os.remove(name + ".avi")
            for f in os.listdir(work):
                if f.startswith(os.path.basename(name) + "-") and f.endswith(".log"):
                    os.remove(os.path.join(work, f))
        return sizes

    items = sorted(set(encodes))
    try:
        return {k: (v, "") for k, v in run_all(items, passes).items()}
    except subprocess.CalledProcessError:
        result = {}
        for item in items:
            try:
                result[item] = (run_all([item], passes)[item], "")
            except subprocess.CalledProcessError:
                if passes == 1:
                    raise
                result[item] = (run_all([item], 1)[item], " (1 pass)")
        return result


def calc(tool, *args):
    result = subprocess.run([tool, *args], capture_output=True, text=True)
    return result.returncode, [json.loads(line) for line in result.stdout.splitlines() if line]


def share(value):
    return f"{value * 100:.1f} %"


def summary(label, shares):
    if not shares:
        return f"- {label}: none"
    over = [s for s in shares if s > 1]
    worst = f", by up to {(max(over) - 1) * 100:.1f} %" if over else ""
    return (f"- {label}: over the target in {len(over)} of {len(shares)}{worst}; the target "
            f"filled {share(statistics.median(shares))} (median), {share(min(shares))} at the "
            f"least")


def save(tool, path, clip, rate, size):
    """Writes the calculation file of the clip's encode at the rate, with its actual size."""
    run([tool, "--save", path, f"VideoRate={rate}", f"SoundRate={SOUND_RATE}",
         f"TotalTime={DURATION / 60:g}", f"Resolution={clip['resolution']}",
         f"FrameRate={clip['fps']}", f"MovieType={clip['movie_type']}",
         "VideoCodec=DivX MPEG-5.00 Pro", "KiloHertz=44100", "SoundMode=Stereo",
         "SoundCodec=MPEG Layer-3", "VariableBitRate=1-Pass", "Performance/Quality=Slowest",
         f"MovieSource=ffmpeg {clip['encoder']}, {clip['passes']} pass{clip['note']}",
         f"ActualFileSize={size}B"])


def one_movie(tool, work, clips):
    """Each clip's encodes at its rates held against each other by --accuracy: the rates and
    sizes, and whether the report names them as one movie that did not follow the rate."""
    for i, c in enumerate(clips):
        folder = os.path.join(work, "one-movie", str(i))
        os.makedirs(folder)
        encodes = {c["rate"]: c["size"]}
        for k in ("plain", "calibrated"):
            if c[k]["rate"] is not None:
                encodes[c[k]["rate"]] = c[k]["size"]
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


def report(clips, reports, minutes):
    print(f"Clips: {len(clips) // len(ENCODERS)} ({len(SOURCES)} sources x {len(SETTINGS)} "
          f"settings), each encoded by {' and '.join(ENCODERS)}: {len(clips)} encodes of "
          f"{DURATION} s, one and two pass, with MP3 {SOUND_RATE} kbit/s in AVI; "
          f"{minutes:.0f} minutes on {JOBS} jobs.\n")
    print("A clip follows the rate when its size is within 10 % of what its rates ask for, "
          "(video + sound rate) x play time.\n")
    print("| clip | rate | probable Mb | actual Mb | actual / probable | off the rate | "
          "follows |")
    print("|---|---:|---:|---:|---:|---:|---|")
    for c in clips:
        off = c["size"] / asked_bytes(c["rate"]) - 1
        print(f"| {c['name']}{c['note']} | {c['rate']} | {c['probable']} | {c['size'] / 1e6:.1f} | "
              f"{c['ratio']:.3f} | {off * 100:+.1f} % | {'yes' if c['follows'] else 'no'} |")
    print()
    for encoder in ENCODERS:
        s = reports[encoder]
        ratios = [c["ratio"] for c in clips if c["encoder"] == encoder and c["follows"]]
        print(f"- {encoder}, actual / probable over all {s['files']} clips: median "
              f"{s['median']:.3f}, lowest {s['lowest']:.3f}, highest {s['highest']:.3f}; over "
              f"the {len(ratios)} that follow the rate: {min(ratios):.3f} to {max(ratios):.3f}.")
        for g in s["groups"]:
            if g["by"] == "kind":
                print(f"  - kind \"{g['value']}\": {g['files']} clips, {g['lowest']:.3f} to "
                      f"{g['highest']:.3f}")
    print()
    print("| held-out clip | target Mb | plain rate | plain Mb | calibrated rate | learned from, "
          "applied | calibrated Mb |")
    print("|---|---:|---:|---:|---:|---|---:|")
    for c in clips:
        row = [c["name"] + ("" if c["follows"] else " (does not follow)"), str(c["target"])]
        for k in ("plain", "calibrated"):
            f = c[k]
            if f["rate"] is None:
                row += ["no rate", "-"] if k == "plain" else ["no rate", "-", "-"]
                continue
            mb = f"{f['size'] / 1e6:.1f}" + (" over" if f["share"] > 1 else "") + f["note"]
            if not f["follows"]:
                mb += ", off its rate"
            row += [str(f["rate"]), mb] if k == "plain" else [str(f["rate"]), f["learned"], mb]
        print("| " + " | ".join(row) + " |")
    print()
    for encoder in ENCODERS:
        for follows in (True, False):
            ours = [c for c in clips if c["encoder"] == encoder and c["follows"] == follows]
            label = f"{encoder}, the {len(ours)} clips that " + (
                "follow the rate" if follows else "do not follow it")
            print(f"\n{label}:\n")
            for k in ("plain", "calibrated"):
                shares = [c[k]["share"] for c in ours if c[k]["rate"] is not None]
                print(summary(f"{k} fit", shares))
    for follows in (True, False):
        ours = [c for c in clips if c["follows"] == follows]
        print(f"\nBoth encoders, the {len(ours)} clips that " +
              ("follow the rate:" if follows else "do not follow it:") + "\n")
        for k in ("plain", "calibrated"):
            print(summary(f"{k} fit", [c[k]["share"] for c in ours if c[k]["rate"] is not None]))
        if follows:
            held = [c for c in ours if c["calibrated"]["rate"] is not None and
                    c["calibrated"]["follows"]]
            print(summary(f"calibrated fit, the {len(held)} whose encode at the fitted rate "
                          "followed that rate too", [c["calibrated"]["share"] for c in held]))
    print()
    print("One movie at two rates: each clip's encodes at its own rate and at the rates of its "
          "fits, held against each other by `tarvelo-calc --accuracy`, which names a movie whose "
          "size moved by less than half of what its rates ask (where they ask for sizes at least "
          "10 % apart).\n")
    for follows in (True, False):
        ours = [c for c in clips if c["follows"] == follows]
        off = [c for c in ours if c["one_movie"]["not_followed"]]
        named = [c for c in ours if c["one_movie"]["named"]]
        print(f"- the {len(ours)} clips that " + ("follow the rate" if follows else
                                                  "do not follow it") +
              f": {len(off)} with encodes that the report names as not following the rate, "
              f"{len(named)} of them as one movie at two rates" + (":" if named else ""))
        for c in named:
            encodes = ", ".join(f"{rate} kbit/s {size / 1e6:.1f} Mb"
                                for rate, size in c["one_movie"]["encodes"])
            print(f"  - {c['name']}: {encodes}")


def measure(tool, work, data_file):
    started = time.time()
    sources = []
    for s, (name, video, movie_type) in enumerate(SOURCES):
        for k, (frame, resolution, fps, fps_token, rate, passes) in enumerate(SETTINGS):
            sources.append({"name": f"{name}-{frame}-{fps_token}-{rate}k-{passes}pass",
                            "video": video.format(size=frame, rate=fps), "passes": passes,
                            "rate": rate, "resolution": resolution, "fps": fps_token,
                            "movie_type": movie_type})

    # The clips at their own rates, both encoders from one generated source.
    def first(i, source):
        log(f"encoding {i}/{len(sources)}: {source['name']}")
        return encode(source, [(e, source["rate"]) for e in ENCODERS], work, f"s{i}")

    with concurrent.futures.ThreadPoolExecutor(JOBS) as pool:
        own = list(pool.map(first, range(1, len(sources) + 1), sources))

    clips = []
    for source, sizes in zip(sources, own):
        for encoder in ENCODERS:
            size, note = sizes[(encoder, source["rate"])]
            clip = dict(source, encoder=encoder, size=size, note=note,
                        name=f"{encoder}/{source['name']}")
            folder = os.path.join(work, "clips", encoder)
            os.makedirs(folder, exist_ok=True)
            clip["file"] = os.path.join(folder, source["name"] + ".Tvl")
            save(tool, clip["file"], clip, source["rate"], size)
            clip["follows"] = abs(size / asked_bytes(source["rate"]) - 1) <= FOLLOWS
            clips.append(clip)

    reports = {}
    for encoder in ENCODERS:
        ours = [c for c in clips if c["encoder"] == encoder]
        _, report = calc(tool, "--accuracy", "--json", *[c["file"] for c in ours])
        for clip, line in zip(ours, report):
            clip["probable"] = line["probable_total_mb"]
            clip["ratio"] = line["ratio"]
            clip["outlier"] = line["outlier"]
        reports[encoder] = report[-1]["summary"]

    # Each clip held out: calibrated on the other clips of its encoder.
    for i, c in enumerate(clips):
        folder = os.path.join(work, "held-out", str(i))
        os.makedirs(folder)
        for other in clips:
            if other is not c and other["encoder"] == c["encoder"]:
                os.link(other["file"], os.path.join(folder, os.path.basename(other["file"])))
        c["target"] = c["probable"]
        for kind, extra in (("plain", []), ("calibrated", ["--calibration", folder])):
            status, lines = calc(tool, "--json", "--fit", str(c["target"]), *extra, c["file"])
            c[kind] = {"rate": lines[0]["fit_rate"] if status == 0 else None}
            if kind == "calibrated" and status == 0:
                cal = lines[0]["calibration"]
                c[kind]["learned"] = (f"{cal['files']} like" if cal["like"]
                                      else f"all {cal['files']}") + f", x{cal['applied']:.3f}"
                c[kind]["factor"] = cal["factor"]
                c[kind]["applied"] = cal["applied"]
        shutil.rmtree(folder)

    # The fits, both encoders and both rates from one generated source.
    def second(i, source):
        ours = [c for c in clips if c["name"].endswith("/" + source["name"])]
        encodes = [(c["encoder"], c[k]["rate"]) for c in ours for k in ("plain", "calibrated")
                   if c[k]["rate"] is not None]
        log(f"fitting {i}/{len(sources)}: {source['name']}")
        return ours, encode(source, encodes, work, f"f{i}")

    with concurrent.futures.ThreadPoolExecutor(JOBS) as pool:
        for ours, sizes in pool.map(second, range(1, len(sources) + 1), sources):
            for c in ours:
                for k in ("plain", "calibrated"):
                    if c[k]["rate"] is not None:
                        size, note = sizes[(c["encoder"], c[k]["rate"])]
                        c[k].update(size=size, note=note, share=size / 1e6 / c["target"],
                                    follows=abs(size / asked_bytes(c[k]["rate"]) - 1) <= FOLLOWS)

    minutes = (time.time() - started) / 60
    one_movie(tool, work, clips)
    report(clips, reports, minutes)
    if data_file:
        with open(data_file, "w") as f:
            json.dump({"clips": clips, "reports": reports, "minutes": minutes}, f, indent=1)


def main():
    if sys.argv[1] == "--report":
        tool, work, data_file = sys.argv[2:5]
        with open(data_file) as f:
            data = json.load(f)
        one_movie(tool, work, data["clips"])
        report(data["clips"], data["reports"], data["minutes"])
    else:
        measure(sys.argv[1], sys.argv[2], sys.argv[3] if len(sys.argv) > 3 else None)


if __name__ == "__main__":
    main()
