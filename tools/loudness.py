#!/usr/bin/env python3
"""Loudness of the game's clips and tunes, measured the way a listener hears them.

    loudness.py CLIP.wav|TUNE.ogg ...          prints the measures of each file
    loudness.py --tunes TUNE.ogg ...          a tune review: loudness, dynamics, spectrum
    loudness.py --check DATA_DIR STYLE.md SOUNDS.txt
        holds every effect to the level its category has in STYLE.md and every
        tune to the seam rule (no dip at the loop point); exits 1 on a fault

The measures follow EBU R128 (K-weighting: a high shelf for the head and a low cut):
  - momentary max ("M-max", LUFS): the loudest 400 ms window, the clip padded with
    silence, so a short click reads quieter than a long thud of the same peak,
    as it sounds; this is the level effects are held to;
  - peak (dBFS): the largest sample;
  - for tunes the seam: the quietest 100 ms within half a second of the loop
    point (read across the end into the start) against the tune's own quiet
    moments (the tenth percentile of its 100 ms levels).
Plain Python (wave), so it needs nothing beyond the build's own tools; OGG files
are decoded by sox.
"""
import math
import os
import re
import subprocess
import sys
import tempfile
import wave
from array import array

WINDOW_S = 0.4
HOP_S = 0.01


def read_wav(path):
    """Returns (rate, channels as lists of floats in [-1, 1])."""
    with wave.open(path, "rb") as w:
        rate, nch, width, n = w.getframerate(), w.getnchannels(), w.getsampwidth(), w.getnframes()
        raw = w.readframes(n)
    if width == 2:
        data, scale = array("h"), 32768.0
    elif width == 4:
        data, scale = array("i"), 2147483648.0
    else:
        raise ValueError(f"{path}: {8 * width}-bit samples are not read here")
    data.frombytes(raw)
    if sys.byteorder == "big":
        data.byteswap()
    return rate, [[v / scale for v in data[c::nch]] for c in range(nch)]


def read_any(path, rate=None):
    """Reads a WAV directly; anything else (or a WAV wanted at another rate, as
    mono) is decoded by sox first."""
    if path.endswith(".wav") and rate is None:
        return read_wav(path)
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "x.wav")
        extra = ["remix", "-", "rate", str(rate)] if rate else []
        r = subprocess.run(["sox", path, "-b", "16", wav] + extra, capture_output=True, text=True)
        if r.returncode != 0:
            raise ValueError(f"{path}: sox cannot decode it: {r.stderr.strip()}")
        return read_wav(wav)


def biquad(x, b, a):
    b0, b1, b2 = b
    _, a1, a2 = a
    y = [0.0] * len(x)
    x1 = x2 = y1 = y2 = 0.0
    for i, v in enumerate(x):
        o = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, o
        y[i] = o
    return y


def k_weight(x, rate):
    # The two stages of the K filter, designed for any sample rate.
    f0, gain, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = math.tan(math.pi * f0 / rate)
    vh = 10 ** (gain / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    shelf_b = ((vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0)
    shelf_a = (1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)
    f0, q = 38.13547087602444, 0.5003270373238773
    k = math.tan(math.pi * f0 / rate)
    a0 = 1 + k / q + k * k
    cut_b = (1.0, -2.0, 1.0)
    cut_a = (1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)
    return biquad(biquad(x, shelf_b, shelf_a), cut_b, cut_a)


def lufs(mean_square):
    return -0.691 + 10 * math.log10(mean_square) if mean_square > 1e-12 else -120.0


def momentary(rate, channels, circular=False, window_s=WINDOW_S):
    """Momentary loudness (LUFS) of every window (400 ms unless told), 10 ms
    apart. A circular signal (a loop) is read across its end into its start."""
    win, hop = int(window_s * rate), int(HOP_S * rate)
    n = len(channels[0])
    energy = [0.0] * n
    for ch in channels:
        # A loop is filtered twice over and read from its second turn, so the
        # filters start warm, as they are when the tune comes round.
        weighted = k_weight(ch + ch, rate)[n:] if circular else k_weight(ch, rate)
        for i, v in enumerate(weighted):
            energy[i] += v * v
    if circular:
        ext = energy + energy[:win]
        last = n
    else:
        ext = energy + [0.0] * win  # a short clip is heard in its silence
        last = max(1, n - win + 1) if n >= win else 1
    prefix = [0.0]
    for e in ext:
        prefix.append(prefix[-1] + e)
    return [lufs((prefix[s + win] - prefix[s]) / win) for s in range(0, last, hop)]


def peak_db(channels):
    p = max(max(abs(v) for v in ch) for ch in channels)
    return 20 * math.log10(p) if p > 0 else -120.0


def effect_measures(path):
    rate, ch = read_any(path)
    return {"mmax": max(momentary(rate, ch)), "peak": peak_db(ch), "seconds": len(ch[0]) / rate}


SEAM_WINDOW_S = 0.1


def tune_measures(path):
    """The level at a tune's loop point against the rest of it, in 100 ms
    windows (short enough to catch a gap): the quietest window within half a
    second of the seam (read across the end into the start) against the tune's
    own quiet moments (the tenth percentile of all windows). Read as mono at
    8 kHz: the comparison is relative, and plain Python is slow."""
    rate, ch = read_any(path, rate=8000)
    m = momentary(rate, ch, circular=True, window_s=SEAM_WINDOW_S)
    near = int(0.5 / HOP_S)
    seam = min(m[len(m) - near:] + m[:near - int(SEAM_WINDOW_S / HOP_S)])
    ordered = sorted(m)
    p10 = ordered[len(ordered) // 10]
    return {"median": ordered[len(ordered) // 2], "p10": p10, "seam": seam,
            "seam_dip": p10 - seam, "seconds": len(ch[0]) / rate}


# --- the check ---------------------------------------------------------------

def style_levels(style_path):
    """The level table of STYLE.md: | category | M-max LUFS | ... rows."""
    levels = {}
    with open(style_path) as f:
        text = f.read()
    for m in re.finditer(r"^\|\s*`([a-z]+)`\s*\|\s*(-?\d+(?:\.\d+)?)\s*\|", text, re.M):
        levels[m.group(1)] = float(m.group(2))

    t = re.search(r"within ±(\d+(?:\.\d+)?) LU", text)
    p = re.search(r"peaks? at or under (-\d+(?:\.\d+)?) dBFS", text)
    s = re.search(r"no loop point more than (\d+(?:\.\d+)?) LU under", text)
    if not levels or not t or not p or not s:
        sys.exit(f"{style_path}: the sound level table, its tolerance, peak ceiling or seam rule is missing")
    return levels, float(t.group(1)), float(p.group(1)), float(s.group(1))


def style_members(style_path):
    """The clips each row of the level table names (its last column)."""
    out = {}
    with open(style_path) as f:
        for m in re.finditer(r"^\|\s*`([a-z]+)`\s*\|[^|]*\|[^|]*\|([^|]*)\|", f.read(), re.M):
            for clip in re.sub(r"\([^)]*\)", "", m.group(2)).split(","):
                if clip.strip():
                    out[clip.strip()] = m.group(1)
    return out


def clip_categories(sounds_path):
    out = {}
    with open(sounds_path) as f:
        for line in f:
            m = re.match(r"^([a-z0-9_]+)\s*\[([a-z]+)(?:\s+loop)?\]\s*:", line)
            if m:
                out[m.group(1)] = m.group(2)
    return out


def check(data_dir, style_path, sounds_path):
    levels, tol, ceiling, seam_rule = style_levels(style_path)
    faults = []
    clips = clip_categories(sounds_path)
    if not clips:
        faults.append(f"{sounds_path}: no clips found")
    # The table names each clip in its row, so the page stays true to the recipes.
    listed = style_members(style_path)
    for name in sorted(set(clips) | set(listed)):
        if clips.get(name) != listed.get(name):
            faults.append(f"{style_path}: clip {name} is listed under {listed.get(name, 'no category')}, "
                          f"{sounds_path} gives it {clips.get(name, 'no recipe')}")
    print(f"{'clip':22} {'category':9} {'M-max':>7} {'target':>7} {'peak':>6}")
    for name, cat in sorted(clips.items()):
        path = os.path.join(data_dir, "sound", name + ".wav")
        if cat not in levels:
            faults.append(f"{sounds_path}: {name}: category {cat} has no level in {style_path}")
            continue
        if not os.path.exists(path):
            faults.append(f"{path}: missing (is the build done?)")
            continue
        m = effect_measures(path)
        print(f"{name:22} {cat:9} {m['mmax']:7.1f} {levels[cat]:7.1f} {m['peak']:6.1f}")
        if abs(m["mmax"] - levels[cat]) > tol:
            faults.append(f"{path}: momentary max {m['mmax']:.1f} LUFS, its category {cat} wants {levels[cat]:.1f} ±{tol}")
        if m["peak"] > ceiling + 0.05:
            faults.append(f"{path}: peak {m['peak']:.2f} dBFS over {ceiling} dBFS")
    music = os.path.join(data_dir, "music")
    tunes = sorted(f for f in os.listdir(music) if f.endswith(".ogg")) if os.path.isdir(music) else []
    if not tunes:
        faults.append(f"{music}: no tunes")
    print(f"\n{'tune':16} {'median':>8} {'10%':>7} {'seam min':>8} {'dip':>5}")
    for t in tunes:
        m = tune_measures(os.path.join(music, t))
        print(f"{t:16} {m['median']:8.1f} {m['p10']:7.1f} {m['seam']:8.1f} {m['seam_dip']:5.1f}")
        if m["seam_dip"] > seam_rule:
            faults.append(f"{os.path.join(music, t)}: the loop point is {m['seam_dip']:.1f} LU under the tune's "
                          f"quiet moments (at most {seam_rule})")
    for f in faults:
        print("FAULT:", f)
    return 1 if faults else 0


BANDS = (63, 125, 250, 500, 1000, 2000, 4000, 8000, 16000)


def tune_review(path):
    """Integrated loudness and range (FFmpeg's EBU R128 meter), peak and crest
    factor (sox stats) and the level of each octave band against the whole (sox
    band filters). For review; the build does not need it."""
    r = subprocess.run(["ffmpeg", "-hide_banner", "-nostats", "-i", path, "-af", "ebur128", "-f", "null", "-"],
                       capture_output=True, text=True)
    summary = r.stderr[r.stderr.rfind("Summary:"):]
    i = float(re.search(r"I:\s+(-?[\d.]+)", summary).group(1))
    lra = float(re.search(r"LRA:\s+(-?[\d.]+)", summary).group(1))

    def stats(extra):
        r = subprocess.run(["sox", path, "-n", "remix", "-"] + extra + ["stats"], capture_output=True, text=True)
        get = lambda key: float(re.search(key + r"\s+(-?[\d.]+)", r.stderr).group(1))
        return get("Pk lev dB"), get("RMS lev dB")
    peak, rms = stats([])
    bands = [stats(["sinc", f"{f / 1.414:.0f}-{min(20000, f * 1.414):.0f}"])[1] - rms for f in BANDS]
    return i, lra, peak, peak - rms, bands


def main():
    args = sys.argv[1:]
    if args[:1] == ["--tunes"]:
        print(f"{'tune':18} {'I LUFS':>6} {'LRA':>5} {'peak':>5} {'crest':>5}  bands, dB vs whole: "
              + " ".join(f"{f if f < 1000 else str(f // 1000) + 'k':>4}" for f in BANDS))
        for path in args[1:]:
            i, lra, peak, crest, bands = tune_review(path)
            print(f"{os.path.basename(path):18} {i:6.1f} {lra:5.1f} {peak:5.1f} {crest:5.1f}  {'':20}"
                  + " ".join(f"{b:4.0f}" for b in bands))
        return
    if args[:1] == ["--check"] and len(args) == 4:
        sys.exit(check(*args[1:]))
    if not args or args[0].startswith("-"):
        sys.exit(__doc__)
    for path in args:
        if path.endswith(".ogg"):
            m = tune_measures(path)
            print(f"{path}: 100 ms levels: median {m['median']:.1f}, 10% {m['p10']:.1f}, seam min {m['seam']:.1f} "
                  f"(dip {m['seam_dip']:.1f} LU)")
        else:
            m = effect_measures(path)
            print(f"{path}: M-max {m['mmax']:.1f} LUFS, peak {m['peak']:.1f} dBFS, {m['seconds']:.2f} s")


if __name__ == "__main__":
    main()
