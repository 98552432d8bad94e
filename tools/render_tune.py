#!/usr/bin/env python3
"""Renders one ABC tune into a looping OGG.

    render_tune.py TUNE.abc OUT.ogg SOUNDFONT.sf2

The tune names its loop length in a comment line "% loop: N bars"; with its M:
and Q: fields that gives the loop in seconds. The tune is turned into MIDI with
abc2midi (two bars of rest added, so the reverb can ring out), rendered with
fluidsynth, cut to exactly the loop, and the ringing tail past the loop point is
laid over the start, so the loop joins without a click or a gap. The OGG carries
LOOPSTART/LOOPLENGTH comments for players that read them.
"""
import os
import re
import subprocess
import sys
import tempfile
from fractions import Fraction

RATE = 44100


def fail(msg):
    sys.exit(msg)


def run(cmd, where):
    r = subprocess.run(cmd, capture_output=True, text=True)
    if r.returncode != 0:
        fail(f"{where}: {os.path.basename(cmd[0])} failed: {(r.stderr or r.stdout).strip()[-800:]}")
    return r


def loop_seconds(text, where):
    m = re.search(r"^%\s*loop:\s*(\d+)\s*bars", text, re.M)
    meter = re.search(r"^M:\s*(\d+)/(\d+)", text, re.M)
    tempo = re.search(r"^Q:\s*(\d+)/(\d+)\s*=\s*(\d+)", text, re.M)
    if not (m and meter and tempo):
        fail(f"{where}: needs '% loop: N bars', 'M:a/b' and 'Q:1/4=bpm' lines")
    bars = int(m.group(1))
    bar = Fraction(int(meter.group(1)), int(meter.group(2)))
    beat = Fraction(int(tempo.group(1)), int(tempo.group(2)))
    bpm = int(tempo.group(3))
    return float(bars * (bar / beat) * Fraction(60, bpm)), bar


def main():
    if len(sys.argv) != 4:
        fail("usage: render_tune.py TUNE.abc OUT.ogg SOUNDFONT.sf2")
    abc, out, sf2 = sys.argv[1:]
    with open(abc) as f:
        text = f.read()
    seconds, bar = loop_seconds(text, abc)
    unit = re.search(r"^L:\s*1/(\d+)", text, re.M)
    per_bar = bar * int(unit.group(1)) if unit else bar * 8
    with tempfile.TemporaryDirectory() as tmp:
        padded = os.path.join(tmp, "tune.abc")
        with open(padded, "w") as f:
            f.write(text.rstrip("\n") + f"\nz{per_bar} | z{per_bar} |]\n")
        mid = os.path.join(tmp, "tune.mid")
        r = run(["abc2midi", padded, "-o", mid], abc)
        if "Error" in r.stdout or not os.path.exists(mid):
            fail(f"{abc}: abc2midi: " + " ".join(l for l in r.stdout.splitlines() if "Error" in l))
        raw = os.path.join(tmp, "raw.wav")
        run(["fluidsynth", "-ni", "-g", "0.8", "-F", raw, "-r", str(RATE), sf2, mid], abc)
        body, tail, loop = (os.path.join(tmp, n) for n in ("body.wav", "tail.wav", "loop.wav"))
        samples = int(round(seconds * RATE))
        run(["sox", raw, body, "trim", "0", f"{samples}s"], abc)
        run(["sox", raw, tail, "trim", f"{samples}s"], abc)
        run(["sox", "-m", "-v", "1", body, "-v", "1", tail, loop, "trim", "0", f"{samples}s", "gain", "-n", "-1.5"], abc)
        os.makedirs(os.path.dirname(out) or ".", exist_ok=True)
        run(["oggenc", "-Q", "-q", "4", "-c", "LOOPSTART=0", "-c", f"LOOPLENGTH={samples}",
             "-c", f"TITLE={re.search(r'^T:(.*)$', text, re.M).group(1).strip()}", "-o", out, loop], abc)


if __name__ == "__main__":
    main()
