#!/usr/bin/env python3
"""The estimate against real encodes, run by bench/real_encode.sh.

Encodes synthetic clips from ffmpeg's generated sources with a real MPEG-4 Part 2 encoder
(ffmpeg's mpeg4, one and two pass, MP3 sound, AVI), writes each clip's calculation file with
the size of the finished file as its ActualFileSize, and reports:

1. the plain estimate's error: tarvelo-calc --accuracy over every clip;
2. fits on clips held out of the calibration, in two folds, each calibrated on the other:
   the target is the probable total that the clip's own rate promises; the clip is encoded
   again at the rate that the plain --fit finds and at the rate that --fit --calibration
   finds, and each result is held against the target.

usage: real_encode.py TARVELO-CALC WORKDIR
"""

import json
import os
import statistics
import subprocess
import sys

DURATION = int(os.environ.get("DURATION", "300"))  # 5 minutes: the estimate raises shorter ones

# Kinds of motion and colour, each with the movie type that describes it best.
SOURCES = [
    ("pattern", "testsrc2=size={size}:rate={rate}", "High action, Lots of color"),
    ("life", "life=size={size}:rate={rate}:mold=10:ratio=0.2:life_color=#3ca0ff"
             ":death_color=#c83232,format=yuv420p", "Med action, Story action"),
    ("bars", "smptebars=size={size}:rate={rate}", "Low action, Low movement"),
    ("noise", "color=c=0x808080:size={size}:rate={rate},noise=alls=35:allf=t+u",
     "Extreme movement/color"),
]
# Frame size, frame rate, video rate in kbit/s, passes.
SETTINGS = [
    ("320x288", "320*288", "25", "25", 400, 1),
    ("640x352", "640*352", "30000/1001", "29.97", 800, 2),
    ("720x576", "720*576", "25", "25", 1500, 1),
    ("640x352", "640*352", "20", "20", 1100, 2),
]
SOUND_RATE = 128


def run(args, **kwargs):
    return subprocess.run(args, check=True, capture_output=True, text=True, **kwargs)


def encode(clip, rate, out, work):
    """The size in bytes of the clip encoded at the rate. When the two-pass rate control gives
    up ("bitrate too low for this video"), the clip is encoded in one pass, as a user would
    have to; the size is then marked as a fallback."""
    try:
        return encode_in(clip, rate, out, work, clip["passes"]), ""
    except subprocess.CalledProcessError:
        if clip["passes"] == 1:
            raise
        return encode_in(clip, rate, out, work, 1), " (1 pass)"


def encode_in(clip, rate, out, work, passes):
    source, frame, fps = clip["source"], clip["frame"], clip["fps"]
    video = source.format(size=frame, rate=fps)
    inputs = ["-f", "lavfi", "-i", video, "-f", "lavfi", "-i",
              f"sine=frequency=440:sample_rate=44100:duration={DURATION}"]
    common = ["-t", str(DURATION), "-c:v", "mpeg4", "-vtag", "DIVX", "-b:v", f"{rate}k"]
    log = os.path.join(work, "passlog")
    if passes == 2:
        run(["ffmpeg", "-v", "error", "-y", *inputs, *common, "-pass", "1", "-passlogfile", log,
             "-an", "-f", "null", "-"])
        common += ["-pass", "2", "-passlogfile", log]
    run(["ffmpeg", "-v", "error", "-y", *inputs, *common, "-c:a", "libmp3lame", "-b:a",
         f"{SOUND_RATE}k", "-ar", "44100", "-ac", "2", out])
    size = os.path.getsize(out)
    os.remove(out)
    return size


def calc(tool, *args):
    result = subprocess.run([tool, *args], capture_output=True, text=True)
    return result.returncode, [json.loads(line) for line in result.stdout.splitlines() if line]


def main():
    tool, work = sys.argv[1], sys.argv[2]
    clips_dir = os.path.join(work, "clips")
    os.makedirs(clips_dir)
    clips = []
    for s, (name, source, movie_type) in enumerate(SOURCES):
        for k, (frame, resolution, fps, fps_token, rate, passes) in enumerate(SETTINGS):
            clips.append({"name": f"{name}-{frame}-{fps_token}-{rate}k-{passes}pass",
                          "source": source, "frame": frame, "fps": fps, "passes": passes,
                          "rate": rate, "fold": (s + k) % 2,
                          "settings": [f"SoundRate={SOUND_RATE}",
                                       f"TotalTime={DURATION / 60:g}",
                                       f"Resolution={resolution}", f"FrameRate={fps_token}",
                                       f"MovieType={movie_type}",
                                       "VideoCodec=DivX MPEG-5.00 Pro", "KiloHertz=44100",
                                       "SoundMode=Stereo", "SoundCodec=MPEG Layer-3",
                                       "VariableBitRate=1-Pass", "Performance/Quality=Slowest",
                                       f"MovieSource=ffmpeg mpeg4, {passes} pass"]})

    for i, clip in enumerate(clips, 1):
        print(f"encoding {i}/{len(clips)}: {clip['name']}", file=sys.stderr)
        size, clip["fallback"] = encode(clip, clip["rate"], os.path.join(work, "clip.avi"), work)
        clip["file"] = os.path.join(clips_dir, clip["name"] + ".Tvl")
        run([tool, "--save", clip["file"], f"VideoRate={clip['rate']}", *clip["settings"],
             f"ActualFileSize={size}B"])

    _, report = calc(tool, "--accuracy", "--json", *[c["file"] for c in clips])
    for clip, line in zip(clips, report):
        clip["probable"] = line["probable_total_mb"]
        clip["actual"] = line["actual_mb"]
        clip["ratio"] = line["ratio"]
    summary = report[-1]["summary"]

    print(f"Clips: {len(clips)} ({len(SOURCES)} sources x {len(SETTINGS)} settings), "
          f"{DURATION} s each, ffmpeg mpeg4 (one and two pass) with MP3 {SOUND_RATE} kbit/s "
          f"in AVI.\n")
    print("| clip | rate | probable Mb | actual Mb | actual / probable |")
    print("|---|---:|---:|---:|---:|")
    for c in clips:
        print(f"| {c['name']}{c['fallback']} | {c['rate']} | {c['probable']} | "
              f"{c['actual']:.1f} | {c['ratio']:.3f} |")
    print(f"\nThe plain estimate, actual / probable: median {summary['median']:.3f}, lowest "
          f"{summary['lowest']:.3f}, highest {summary['highest']:.3f}, middle half "
          f"{summary['lower_quartile']:.3f} to {summary['upper_quartile']:.3f}.\n")

    # Two folds: each clip's fit is calibrated on the clips of the other fold only.
    for fold in (0, 1):
        folder = os.path.join(work, f"calibration-{fold}")
        os.makedirs(folder)
        for c in clips:
            if c["fold"] != fold:
                os.link(c["file"], os.path.join(folder, os.path.basename(c["file"])))
    print("| held-out clip | target Mb | plain rate | plain Mb | calibrated rate | "
          "calibrated Mb |")
    print("|---|---:|---:|---:|---:|---:|")
    results = {"plain": [], "calibrated": []}
    for i, c in enumerate(clips, 1):
        target = c["probable"]
        row = [c["name"], str(target)]
        for kind, extra in (("plain", []),
                            ("calibrated", ["--calibration",
                                            os.path.join(work, f"calibration-{c['fold']}")])):
            status, lines = calc(tool, "--json", "--fit", str(target), *extra, c["file"])
            if status != 0:
                row += ["no rate", "-"]
                continue
            rate = lines[0]["fit_rate"]
            print(f"fitting {i}/{len(clips)} ({kind}): {c['name']} at {rate}", file=sys.stderr)
            size, fallback = encode(c, rate, os.path.join(work, "fit.avi"), work)
            size /= 1e6
            results[kind].append(size / target)
            row += [str(rate), f"{size:.1f}" + (" over" if size > target else "") + fallback]
        print("| " + " | ".join(row) + " |")

    print()
    for kind, shares in results.items():
        over = [s for s in shares if s > 1]
        worst = f", by up to {(max(over) - 1) * 100:.1f} %" if over else ""
        print(f"- {kind} fit: over the target in {len(over)} of {len(shares)} clips{worst}; "
              f"the target filled {statistics.median(shares) * 100:.1f} % (median), "
              f"{min(shares) * 100:.1f} % at the least.")


if __name__ == "__main__":
    main()
