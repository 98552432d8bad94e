#!/usr/bin/env python3
"""Makes one sound effect from its recipe.

    make_sound.py RECIPES.txt STYLE.md NAME OUT.wav

The recipe format is described at the top of assets/sound/sounds.txt: a clip is
built from named layers (attack, body, tail), each made by sox from nothing. The
mix is brought to the loudness its category has in STYLE.md (momentary max, see
tools/loudness.py), its peaks held under the ceiling by a look-ahead limiter, and
written as 44.1 kHz, 16-bit mono. A clip marked "loop" has its end laid over its
start, so it repeats without a seam; the others end on a short fade.
"""
import math
import os
import random
import shlex
import struct
import subprocess
import sys
import tempfile
import wave
from array import array

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import loudness  # noqa: E402

RATE = 44100
FORMAT = ["-r", str(RATE), "-b", "32", "-c", "1"]
ROLES = ("attack", "body", "tail")
LOOP_FADE_S = 0.25


def find(recipes, name):
    with open(recipes) as f:
        for lineno, raw in enumerate(f, 1):
            line = raw.strip()
            if not line or line.startswith("#") or ":" not in line:
                continue
            head, rest = line.split(":", 1)
            words = head.replace("[", " ").replace("]", " ").split()
            if words and words[0] == name:
                if len(words) < 2:
                    sys.exit(f"{recipes}:{lineno}: {name}: needs a category, as in '{name} [hit]:'")
                return words[1], "loop" in words[2:], rest.strip(), lineno
    sys.exit(f"{recipes}: no recipe named {name}")


def sox(args, where):
    r = subprocess.run(["sox", "-R"] + args, capture_output=True, text=True)
    if r.returncode != 0:
        sys.exit(f"{where}: sox failed: {r.stderr.strip()}")


def crackle(args, path, seed, where):
    """A fire's crackle: sparse pops of decaying noise. crackle SECONDS POPS_PER_SECOND"""
    try:
        seconds, rate = float(args[0]), float(args[1])
    except (IndexError, ValueError):
        sys.exit(f"{where}: crackle wants SECONDS POPS_PER_SECOND")
    rng = random.Random(seed)
    n = int(seconds * RATE)
    x = [0.0] * n
    t = rng.expovariate(rate)
    while t < seconds:
        start, amp = int(t * RATE), rng.uniform(0.15, 1.0) ** 2
        length = int(RATE * rng.uniform(0.002, 0.012))
        for i in range(length):
            if start + i < n:
                x[start + i] += amp * rng.uniform(-1, 1) * math.exp(-5 * i / length)
        t += rng.expovariate(rate)
    write(path, x, 32)


def make_piece(piece, path, seed, where):
    words = shlex.split(piece)
    if words and words[0] == "crackle":
        raw = path + ".raw.wav"
        crackle(words[1:3], raw, seed, where)
        sox([raw] + FORMAT + [path] + words[3:], where)
    else:
        sox(["-n"] + FORMAT + [path] + words, where)


def write(path, x, bits=16):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(bits // 8)
        w.setframerate(RATE)
        top = 2 ** (bits - 1) - 1
        fmt = "<%d%s" % (len(x), "h" if bits == 16 else "i")
        w.writeframes(struct.pack(fmt, *(max(-top, min(top, int(round(v * top)))) for v in x)))


def limit(x, ceiling):
    """Look-ahead limiter: the gain falls over about 1 ms before a peak that would
    pass the ceiling and recovers over about 40 ms; no sample passes the ceiling."""
    g = [min(1.0, ceiling / abs(v)) if v else 1.0 for v in x]
    attack = 1 - math.exp(-1 / (0.001 * RATE))
    release = 1 - math.exp(-1 / (0.04 * RATE))
    for i in range(len(g) - 2, -1, -1):
        g[i] = min(g[i], g[i + 1] + (1 - g[i + 1]) * attack)
    for i in range(1, len(g)):
        g[i] = min(g[i], g[i - 1] + (1 - g[i - 1]) * release)
    return [v * k for v, k in zip(x, g)]


def fold_loop(x):
    """Lays the last LOOP_FADE_S over the start (equal power), so the clip loops."""
    f = min(int(LOOP_FADE_S * RATE), len(x) // 3)
    n = len(x) - f
    y = x[:n]
    for i in range(f):
        a = i / f
        y[i] = x[i] * math.sin(a * math.pi / 2) + x[n + i] * math.cos(a * math.pi / 2)
    return y


def main():
    if len(sys.argv) != 5:
        sys.exit("usage: make_sound.py RECIPES.txt STYLE.md NAME OUT.wav")
    recipes, style, name, out = sys.argv[1:]
    category, loop, recipe, lineno = find(recipes, name)
    where = f"{recipes}:{lineno}: {name}"
    levels, _, ceiling_db, _ = loudness.style_levels(style)
    if category not in levels:
        sys.exit(f"{where}: category {category} has no level in {style} (it has {', '.join(sorted(levels))})")
    target = levels[category]
    with tempfile.TemporaryDirectory() as tmp:
        layers, roles = [], set()
        for li, layer in enumerate(recipe.split(" ; ")):
            role, _, body = layer.partition(":")
            role = role.strip()
            if role not in ROLES or not body.strip():
                sys.exit(f"{where}: layer {li + 1} must start with one of {', '.join(r + ':' for r in ROLES)}")
            roles.add(role)
            pieces = []
            for pi, piece in enumerate(body.split(" + ")):
                p = os.path.join(tmp, f"l{li}p{pi}.wav")
                make_piece(piece, p, f"{name}/{li}/{pi}", where)
                pieces.append(p)
            lp = os.path.join(tmp, f"l{li}.wav")
            sox(pieces + [lp] if len(pieces) > 1 else [pieces[0], lp], where)
            layers.append(lp)
        missing = [r for r in ROLES if r not in roles]
        if missing:
            sys.exit(f"{where}: a clip is built of an attack, a body and a tail; it has no {', '.join(missing)}")
        mixed = os.path.join(tmp, "mix.f32")
        sox((["-m"] + layers if len(layers) > 1 else layers) + ["-t", "f32", "-c", "1", mixed], where)
        samples = array("f")
        with open(mixed, "rb") as f:
            samples.frombytes(f.read())
        if sys.byteorder == "big":
            samples.byteswap()
        x = list(samples)
    if loop:
        x = fold_loop(x)
    else:
        fade = min(len(x), int(0.01 * RATE))
        for i in range(fade):
            x[len(x) - 1 - i] *= i / fade
    # Bring the clip to its category's level: gain, limit, measure again, and
    # correct for what the limiter took (the level only grows with the gain, so
    # a secant search finds it in a few steps).
    ceiling = 10 ** ((ceiling_db - 0.1) / 20)

    def render(gain_db):
        k = 10 ** (gain_db / 20)
        y = limit([v * k for v in x], ceiling)
        return y, max(loudness.momentary(RATE, [y], circular=loop))

    g0, (y, l0) = 0.0, render(0.0)
    g1 = target - l0
    for _ in range(12):
        y, l1 = render(g1)
        if abs(l1 - target) < 0.05:
            break
        slope = (l1 - l0) / (g1 - g0) if abs(g1 - g0) > 1e-6 and l1 != l0 else 1.0
        g0, l0, g1 = g1, l1, g1 + (target - l1) / max(0.05, slope)
    if abs(l1 - target) > 0.5:
        sys.exit(f"{where}: cannot bring it to {target} LUFS (reaches {l1:.1f}); give it more body")
    if os.environ.get("EMBERWHIP_SOUND_VERBOSE"):
        peak = 20 * math.log10(max(abs(v) for v in x))
        squeeze = peak + g1 - 20 * math.log10(ceiling)
        print(f"{name} {category}: {l1:.1f} LUFS, limiter {max(0.0, squeeze):.1f} dB; "
              f"unlimited at the ceiling {max(loudness.momentary(RATE, [x], circular=loop)) + ceiling_db - peak:.1f}")
    os.makedirs(os.path.dirname(out) or ".", exist_ok=True)
    write(out, y)


if __name__ == "__main__":
    main()
