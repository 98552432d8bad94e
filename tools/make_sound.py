#!/usr/bin/env python3
"""Makes one sound effect from its sox recipe.

    make_sound.py RECIPES.txt NAME OUT.wav

The recipe format is described at the top of assets/sound/sounds.txt. The clip
is normalised to -3 dBFS peak, 44.1 kHz, 16-bit mono, with a short fade out,
and quiet or loud clips are brought into one RMS range (about -21 to -14 dBFS).
"""
import math
import os
import shlex
import subprocess
import sys
import tempfile

FORMAT = ["-r", "44100", "-b", "16", "-c", "1"]
RMS_LOW, RMS_HIGH, MAX_LIFT_DB = 0.09, 0.2, 9.0


def find(recipes, name):
    with open(recipes) as f:
        for lineno, raw in enumerate(f, 1):
            line = raw.strip()
            if not line or line.startswith("#") or ":" not in line:
                continue
            key, rest = line.split(":", 1)
            if key.strip() == name:
                return rest.strip(), lineno
    sys.exit(f"{recipes}: no recipe named {name}")


def sox(args, where):
    r = subprocess.run(["sox"] + args, capture_output=True, text=True)
    if r.returncode != 0:
        sys.exit(f"{where}: sox failed: {r.stderr.strip()}")


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: make_sound.py RECIPES.txt NAME OUT.wav")
    recipes, name, out = sys.argv[1:]
    recipe, lineno = find(recipes, name)
    where = f"{recipes}:{lineno}: {name}"
    with tempfile.TemporaryDirectory() as tmp:
        layers = []
        for li, layer in enumerate(recipe.split(" ; ")):
            pieces = []
            for pi, piece in enumerate(layer.split(" + ")):
                p = os.path.join(tmp, f"l{li}p{pi}.wav")
                sox(["-n"] + FORMAT + [p] + shlex.split(piece), where)
                pieces.append(p)
            lp = os.path.join(tmp, f"l{li}.wav")
            sox(pieces + [lp] if len(pieces) > 1 else [pieces[0], lp], where)
            layers.append(lp)
        mixed = os.path.join(tmp, "mix.wav")
        sox((["-m"] + layers if len(layers) > 1 else layers) + [mixed], where)
        peak = os.path.join(tmp, "peak.wav")
        sox([mixed] + FORMAT + [peak, "fade", "0", "-0", "0.01", "gain", "-n", "-3"], where)
        # Keep every clip in one loudness range: lift quiet ones (limiting their peaks),
        # lower loud ones, then bring the peak back to -3 dBFS at most.
        rms = measure_rms(peak, where)
        gain_db = 0.0
        if rms < RMS_LOW:
            gain_db = min(MAX_LIFT_DB, 20 * math.log10(RMS_LOW / rms))
        elif rms > RMS_HIGH:
            gain_db = 20 * math.log10(RMS_HIGH / rms)
        os.makedirs(os.path.dirname(out) or ".", exist_ok=True)
        if gain_db > 0:
            sox([peak, out, "gain", "-l", f"{gain_db + 3:.2f}", "gain", "-3"], where)
        else:
            sox([peak, out, "gain", f"{gain_db:.2f}"], where)


def measure_rms(path, where):
    r = subprocess.run(["sox", path, "-n", "stat"], capture_output=True, text=True)
    for line in r.stderr.splitlines():
        if line.startswith("RMS     amplitude"):
            return max(1e-6, float(line.split()[-1]))
    sys.exit(f"{where}: cannot measure {path}")


if __name__ == "__main__":
    main()
