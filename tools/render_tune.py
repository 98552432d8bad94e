#!/usr/bin/env python3
"""Renders one ABC tune into a looping OGG.

    render_tune.py TUNE.abc OUT.ogg SOUNDFONT.sf2

The tune names its loop length in a comment line "% loop: N bars"; with its M:
and Q: fields that gives the loop in seconds. The tune is turned into MIDI with
abc2midi (two bars of rest added, so the reverb can ring out), rendered dry with
fluidsynth (in floating point, so nothing clips), placed in the game's stone hall
(sox reverb), cut to exactly the loop, and the ringing tail past the loop point is
laid over the start, so the loop joins without a click or a gap. Then a light
master (FFmpeg): the tune brought to the music level, a slow 2:1 compressor and a
-1 dBFS limiter. The master runs over three turns of the loop and keeps the middle
one, so its state at the loop point is the one it has coming round. The OGG
carries LOOPSTART/LOOPLENGTH comments for players that read them. The numbers are
in assets/STYLE.md (Music).
"""
import os
import re
import subprocess
import sys
import tempfile
from fractions import Fraction

RATE = 44100
# The stone hall every tune plays in: sox reverb reverberance %, HF damping %,
# room scale %, stereo depth %, pre-delay ms, wet gain dB (after 6 dB of headroom,
# which the master gives back).
HALL = ["gain", "-6", "reverb", "50", "55", "80", "100", "20", "-5"]
MUSIC_LUFS = -20.0
COMPRESSOR = "acompressor=threshold=-22dB:ratio=2:attack=40:release=400:knee=6"
LIMITER = "alimiter=limit=-1dB:attack=5:release=80:level=disabled"


def fail(msg):
    sys.exit(msg)


def run(cmd, where):
    r = subprocess.run(cmd, capture_output=True, text=True)
    if r.returncode != 0:
        fail(f"{where}: {os.path.basename(cmd[0])} failed: {(r.stderr or r.stdout).strip()[-800:]}")
    return r


def integrated(path, chain, where):
    """Integrated loudness (EBU R128, LUFS) of a file after an FFmpeg filter chain."""
    r = run(["ffmpeg", "-hide_banner", "-nostats", "-i", path, "-af", f"{chain},ebur128", "-f", "null", "-"], where)
    found = re.findall(r"I:\s+(-?\d+(?:\.\d+)?) LUFS", r.stderr)
    if not found:
        fail(f"{where}: cannot measure the loudness of the render")
    return float(found[-1])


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
        raw, hall = os.path.join(tmp, "raw.wav"), os.path.join(tmp, "hall.wav")
        # Dry: the hall below is the only room (the font's own reverb and chorus off).
        run(["fluidsynth", "-ni", "-q", "-R", "0", "-C", "0", "-g", "0.6", "-o", "synth.dynamic-sample-loading=1",
             "-T", "wav", "-O", "float", "-F", raw, "-r", str(RATE), sf2, mid], abc)
        run(["sox", raw, "-b", "32", hall] + HALL, abc)
        body, tail, loop = (os.path.join(tmp, n) for n in ("body.wav", "tail.wav", "loop.wav"))
        samples = int(round(seconds * RATE))
        run(["sox", hall, body, "trim", "0", f"{samples}s"], abc)
        run(["sox", hall, tail, "trim", f"{samples}s"], abc)
        run(["sox", "-m", "-v", "1", body, "-v", "1", tail, loop, "trim", "0", f"{samples}s"], abc)
        triple, mastered = os.path.join(tmp, "triple.wav"), os.path.join(tmp, "mastered.wav")
        run(["sox", loop, loop, loop, triple], abc)
        lift = MUSIC_LUFS - integrated(triple, "anull", abc)
        squeezed = f"volume={lift:.2f}dB,{COMPRESSOR}"
        makeup = MUSIC_LUFS - integrated(triple, squeezed, abc)
        run(["ffmpeg", "-v", "error", "-y", "-i", triple, "-af", f"{squeezed},volume={makeup:.2f}dB,{LIMITER}",
             "-c:a", "pcm_s16le", mastered], abc)
        run(["sox", mastered, loop, "trim", f"{samples}s", f"{samples}s"], abc)
        os.makedirs(os.path.dirname(out) or ".", exist_ok=True)
        run(["oggenc", "-Q", "-q", "4", "-c", "LOOPSTART=0", "-c", f"LOOPLENGTH={samples}",
             "-c", f"TITLE={re.search(r'^T:(.*)$', text, re.M).group(1).strip()}", "-o", out, loop], abc)


if __name__ == "__main__":
    main()
