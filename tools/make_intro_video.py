#!/usr/bin/env python3
"""Makes the game's intro video and the title screen's logo sheet from our own
logo (art/ui/logo.svg, drawn by assets/art/ui.py).

    make_intro_video.py video LOGO_SVG OUT_DIR WORK_DIR
        OUT_DIR/intro.webm   VP8 pictures + Vorbis sound, 1280x720, 30 fps
        OUT_DIR/intro.ogg    the same sound alone (the engine's sound sources play clips)
    make_intro_video.py sheet LOGO_SVG ART_DIR
        ART_DIR/title_shine.svg, .sheet.json, .anim.json: a shine that runs over
        the logo's letters, drawn over the logo itself (played by LogoTransition);
        frame 0 is empty

The video: embers rise out of the dark, the logo grows in, the whip cracks in
a flash of sparks, a shine runs over the letters, our name comes up below, and
all fades to black; about four and a half seconds. Frames are SVG rasterised
with rsvg-convert; the sound is made with sox; ffmpeg encodes. Everything is
deterministic: the same inputs give the same frames and sound.
"""
import concurrent.futures
import json
import math
import os
import random
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
PALETTE = os.path.join(os.path.dirname(HERE), "assets", "palette.json")

W, H = 1280, 720
FPS = 30
LENGTH = 4.5  # seconds

with open(PALETTE) as f:
    PAL = json.load(f)
INK = PAL["ink"]
FX = PAL["fx"]
UI = PAL["ui"]


def n(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def clamp(v, a=0.0, b=1.0):
    return max(a, min(b, v))


def ramp(t, a, b):
    """0 before a, 1 after b, smooth in between."""
    if b <= a:
        return 1.0 if t >= b else 0.0
    x = clamp((t - a) / (b - a))
    return x * x * (3 - 2 * x)


def ease_out(x):
    x = clamp(x)
    return 1 - (1 - x) ** 3


# --- the logo -------------------------------------------------------------------

class Logo:
    """The logo SVG split into its definitions and its body, and the letter
    strokes with their placement (for the shine)."""

    def __init__(self, path):
        with open(path) as f:
            text = f.read()
        m = re.search(r"<svg\b[^>]*>", text)
        if not m:
            sys.exit(f"{path}: not an SVG picture")
        head = m.group(0)
        self.width = float(re.search(r'width="([\d.]+)"', head).group(1))
        self.height = float(re.search(r'height="([\d.]+)"', head).group(1))
        inner = text[m.end():text.rindex("</svg>")]
        d = re.search(r"<defs>(.*?)</defs>", inner, re.S)
        self.defs = d.group(1) if d else ""
        self.body = inner[d.end():] if d else inner
        # The gold letter strokes: <g transform="translate(x,y) scale(s)"><path d=".." stroke="url(#logo_gold)" ..
        self.letters = []
        for g in re.finditer(r'<g transform="translate\(([-\d.]+),([-\d.]+)\) scale\(([\d.]+)\)"><path d="([^"]+)"[^>]*stroke="url\(#logo_gold\)"[^>]*stroke-width="([\d.]+)"', self.body):
            self.letters.append((float(g.group(1)), float(g.group(2)), float(g.group(3)), g.group(4), float(g.group(5))))
        if not self.letters:
            sys.exit(f"{path}: no gold letter strokes found (has the logo's drawing changed?)")
        # The spark at the end of the whip lash: the last circle of the picture.
        circles = re.findall(r'<circle cx="([-\d.]+)" cy="([-\d.]+)"', self.body)
        self.tip = (float(circles[-1][0]), float(circles[-1][1])) if circles else (self.width - 20, self.height - 20)

    def shine(self, pos, strength, uid):
        """The letters again, lit by a band of light centred at x = pos (logo
        units); the band is a gradient on the strokes themselves, so nothing
        outside the letters lights up."""
        if strength <= 0:
            return "", ""
        defs, body = [], []
        for i, (tx, ty, s, d, sw) in enumerate(self.letters):
            gid = f"sh{uid}_{i}"
            c = (pos - tx) / s  # the band's centre in the letter's own units
            half = 9.0 / s
            defs.append(f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="{n(c - half)}" y1="0" x2="{n(c + half)}" y2="5">'
                        f'<stop offset="0" stop-color="#ffffff" stop-opacity="0"/>'
                        f'<stop offset="0.5" stop-color="#ffffff" stop-opacity="{n(0.9 * strength)}"/>'
                        f'<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></linearGradient>')
            body.append(f'<g transform="translate({n(tx)},{n(ty)}) scale({n(s)})"><path d="{d}" fill="none" stroke="url(#{gid})" '
                        f'stroke-width="{n(sw)}" stroke-linejoin="miter" stroke-linecap="round"/></g>')
        return "".join(defs), "".join(body)

    def glow(self, pos, strength, width=40.0):
        """The letters lit one by one as a light passes x = pos (logo units):
        each letter's strokes again in white, as bright as it is near the light
        (plain opacity, which every SVG renderer draws alike)."""
        out = []
        for tx, ty, s, d, sw in self.letters:
            centre = tx + 5 * s
            a = strength * math.exp(-((centre - pos) / width) ** 2)
            if a > 0.03:
                out.append(f'<g transform="translate({n(tx)},{n(ty)}) scale({n(s)})" opacity="{n(min(1.0, a))}"><path d="{d}" fill="none" '
                           f'stroke="#ffffff" stroke-width="{n(sw)}" stroke-linejoin="miter" stroke-linecap="round"/></g>')
        return "".join(out)

    def left(self):
        return min(l[0] for l in self.letters)

    def right(self):
        return max(l[0] for l in self.letters) + 14 * self.letters[0][2]


def document(w, h, defs, body, background=None):
    bg = f'<rect x="0" y="0" width="{w}" height="{h}" fill="{background}"/>' if background else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            f"<defs>{defs}</defs>{bg}{body}</svg>")


# --- the video frames -------------------------------------------------------------

def embers(seed=7, count=46):
    rnd = random.Random(seed)
    return [dict(x=rnd.uniform(0, W), speed=rnd.uniform(60, 170), phase=rnd.uniform(0, 1), size=rnd.uniform(1.6, 4.2),
                 sway=rnd.uniform(8, 26), freq=rnd.uniform(0.6, 1.6), hue=rnd.choice([FX["fire_mid"], FX["fire_edge"], FX["fire_core"]]))
            for _ in range(count)]


def sparks(seed=11, count=16):
    rnd = random.Random(seed)
    return [dict(angle=rnd.uniform(0, 2 * math.pi), speed=rnd.uniform(160, 420), size=rnd.uniform(1.5, 3.5)) for _ in range(count)]


EMBERS = embers()
SPARKS = sparks()
CRACK = 1.55  # the whip cracks


def frame_svg(logo, t):
    defs = [logo.defs,
            f'<radialGradient id="bg_glow" gradientUnits="userSpaceOnUse" cx="{W / 2}" cy="{H + 80}" r="{H * 0.95}">'
            f'<stop offset="0" stop-color="{FX["fire_edge"]}" stop-opacity="0.55"/>'
            f'<stop offset="0.45" stop-color="{FX["fire_smoke"]}" stop-opacity="0.45"/>'
            f'<stop offset="1" stop-color="{INK}" stop-opacity="0"/></radialGradient>',
            f'<radialGradient id="flash" gradientUnits="userSpaceOnUse" cx="0" cy="0" r="1">'
            f'<stop offset="0" stop-color="#ffffff" stop-opacity="1"/>'
            f'<stop offset="0.35" stop-color="{FX["fire_core"]}" stop-opacity="0.7"/>'
            f'<stop offset="1" stop-color="{FX["fire_mid"]}" stop-opacity="0"/></radialGradient>']
    body = []
    # the dark and its glow from below, breathing a little
    glow = ramp(t, 0.1, 1.0) * (0.85 + 0.15 * math.sin(t * 2.4))
    body.append(f'<rect x="0" y="0" width="{W}" height="{H}" fill="url(#bg_glow)" opacity="{n(glow)}"/>')
    # embers rising
    for e in EMBERS:
        life = (t * e["speed"] / H + e["phase"]) % 1.0
        y = H + 20 - life * (H + 60)
        x = e["x"] + math.sin((t + e["phase"] * 5) * e["freq"] * 2 * math.pi) * e["sway"]
        a = ramp(t, 0.2, 0.9) * math.sin(life * math.pi) * 0.9
        if a > 0.02:
            body.append(f'<circle cx="{n(x)}" cy="{n(y)}" r="{n(e["size"])}" fill="{e["hue"]}" opacity="{n(a)}"/>')
    # the logo grows in
    grow = ease_out((t - 0.4) / 1.0)
    alpha = ramp(t, 0.4, 1.1)
    scale = 2.2 * (0.82 + 0.18 * grow)
    cx, cy = W / 2, H * 0.45
    tx, ty = cx - logo.width * scale / 2, cy - logo.height * scale / 2 + (1 - grow) * 30
    if alpha > 0:
        sdefs, sbody = "", ""
        if t > CRACK + 0.1:
            sweep = clamp((t - CRACK - 0.1) / 1.1)
            pos = logo.left() - 30 + sweep * (logo.right() - logo.left() + 60)
            sdefs, sbody = logo.shine(pos, math.sin(sweep * math.pi), "v")
        defs.append(sdefs)
        body.append(f'<g transform="translate({n(tx)},{n(ty)}) scale({n(scale)})" opacity="{n(alpha)}">{logo.body}{sbody}</g>')
    # the crack: a flash at the lash's tip and sparks flying off
    px, py = tx + logo.tip[0] * scale, ty + logo.tip[1] * scale
    k = t - CRACK
    if 0 <= k < 0.45:
        r = 40 + 260 * ease_out(k / 0.2)
        body.append(f'<g transform="translate({n(px)},{n(py)}) scale({n(r)})"><circle cx="0" cy="0" r="1" fill="url(#flash)" opacity="{n(1 - k / 0.45)}"/></g>')
    if 0 <= k < 1.0:
        for s in SPARKS:
            d = s["speed"] * (1 - math.exp(-k * 3.2)) / 3.2
            x, y = px + math.cos(s["angle"]) * d, py + math.sin(s["angle"]) * d + 60 * k * k
            body.append(f'<circle cx="{n(x)}" cy="{n(y)}" r="{n(s["size"])}" fill="{FX["spark"]}" opacity="{n(clamp(1 - k))}"/>')
    # our name below the logo
    name = ramp(t, 2.1, 2.8)
    if name > 0:
        body.append(f'<text x="{W / 2}" y="{n(H * 0.74 + (1 - name) * 12)}" text-anchor="middle" font-family="DejaVu Serif" '
                    f'font-size="30" letter-spacing="9" fill="{UI["parchment"]}" opacity="{n(name * 0.9)}">THE EMBERWHIP TEAM</text>')
    # and the end: all to black
    out = ramp(t, 3.85, 4.45)
    if out > 0:
        body.append(f'<rect x="0" y="0" width="{W}" height="{H}" fill="#000000" opacity="{n(out)}"/>')
    return document(W, H, "".join(defs), "".join(body), background="#06040a")


def run(cmd):
    r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if r.returncode != 0:
        sys.exit(f"{cmd[0]} failed ({' '.join(cmd[1:4])} ...):\n{r.stderr.strip()}")


def render_frame(args):
    logo_path, work, i = args
    logo = Logo(logo_path)
    svg = os.path.join(work, f"f{i:04d}.svg")
    png = os.path.join(work, f"f{i:04d}.png")
    with open(svg, "w") as f:
        f.write(frame_svg(logo, i / FPS))
    run(["rsvg-convert", "-w", str(W), "-h", str(H), "-o", png, svg])
    return png


# --- the sound ----------------------------------------------------------------------

def make_sound(work, wav):
    """A low fire drone, a whoosh as the logo grows, the crack, and a bright
    chime under the shine; 44.1 kHz stereo."""
    rate = ["-r", "44100", "-c", "2"]
    parts = {
        "drone": ["synth", str(LENGTH), "sine", "55", "sine", "82.5", "remix", "1,2", "1,2", "tremolo", "0.7", "30",
                  "fade", "q", "0.6", str(LENGTH), "1.2", "gain", "-14"],
        "whoosh": ["synth", "1.0", "pinknoise", "band", "-n", "700", "500", "fade", "q", "0.55", "1.0", "0.3",
                   "gain", "-10", "pad", "0.55"],
        "crack": ["synth", "0.09", "whitenoise", "highpass", "1800", "fade", "0", "0.09", "0.08", "gain", "-2",
                  "pad", str(CRACK)],
        "chime": ["synth", "2.0", "pluck", "E5", "pluck", "B5", "remix", "1", "2", "fade", "0", "2.0", "1.6",
                  "reverb", "40", "gain", "-12", "pad", str(CRACK + 0.08)],
    }
    files = []
    for name, effects in parts.items():
        out = os.path.join(work, name + ".wav")
        run(["sox", "-n", *rate, "-b", "16", out, *effects])
        files.append(out)
    mixed = os.path.join(work, "mixed.wav")
    run(["sox", "-m", *files, mixed])
    run(["sox", mixed, *rate, "-b", "16", wav, "trim", "0", str(LENGTH), "norm", "-3"])


def make_video(logo_path, out_dir, work):
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    os.makedirs(out_dir, exist_ok=True)
    Logo(logo_path)  # fails early with a clear message
    count = int(round(LENGTH * FPS))
    with concurrent.futures.ProcessPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        list(pool.map(render_frame, [(logo_path, work, i) for i in range(count)]))
    wav = os.path.join(work, "intro.wav")
    make_sound(work, wav)
    webm = os.path.join(out_dir, "intro.webm")
    ogg = os.path.join(out_dir, "intro.ogg")
    run(["ffmpeg", "-y", "-loglevel", "error", "-framerate", str(FPS), "-i", os.path.join(work, "f%04d.png"), "-i", wav,
         "-map", "0:v", "-map", "1:a", "-c:v", "libvpx", "-b:v", "2500k", "-crf", "8", "-auto-alt-ref", "0",
         "-pix_fmt", "yuv420p", "-c:a", "libvorbis", "-q:a", "4", "-shortest", "-fflags", "+bitexact",
         "-flags:v", "+bitexact", "-flags:a", "+bitexact", webm + ".tmp.webm"])
    os.replace(webm + ".tmp.webm", webm)
    run(["ffmpeg", "-y", "-loglevel", "error", "-i", wav, "-c:a", "libvorbis", "-q:a", "4", "-fflags", "+bitexact",
         "-flags:a", "+bitexact", ogg + ".tmp.ogg"])
    os.replace(ogg + ".tmp.ogg", ogg)


# --- the title logo sheet -------------------------------------------------------------

SHEET_FRAMES = 9  # frame 0 empty (at rest), 1..8 the shine
SHEET_COLUMNS = 3


def make_sheet(logo_path, art_dir):
    logo = Logo(logo_path)
    w, h = logo.width, logo.height
    rows = (SHEET_FRAMES + SHEET_COLUMNS - 1) // SHEET_COLUMNS
    defs, body = [], []
    for i in range(SHEET_FRAMES):
        x, y = (i % SHEET_COLUMNS) * w, (i // SHEET_COLUMNS) * h
        sbody = ""
        spark = ""
        if i > 0:
            sweep = (i - 1) / (SHEET_FRAMES - 2)
            pos = logo.left() - 20 + sweep * (logo.right() - logo.left() + 40)
            sbody = logo.glow(pos, 0.55 + 0.45 * math.sin(sweep * math.pi), width=34.0)
            glint = math.sin(sweep * math.pi)
            tx, ty = logo.tip
            spark = (f'<circle cx="{n(tx)}" cy="{n(ty)}" r="{n(3 + 7 * glint)}" fill="{FX["fire_mid"]}" opacity="{n(0.45 * glint)}"/>'
                     f'<circle cx="{n(tx)}" cy="{n(ty)}" r="{n(2 + 2 * glint)}" fill="#ffffff"/>')
        # only the light: the logo itself lies under this sheet
        body.append(f'<g transform="translate({n(x)},{n(y)})">{sbody}{spark}</g>')
    os.makedirs(art_dir, exist_ok=True)
    with open(os.path.join(art_dir, "title_shine.svg"), "w") as f:
        f.write(document(w * SHEET_COLUMNS, h * rows, "".join(defs), "".join(body)))
    sheet = {"image": "title_shine.svg", "frameWidth": w, "frameHeight": h, "columns": SHEET_COLUMNS,
             "count": SHEET_FRAMES, "pivot": [0.5, 0.5], "unitsPerPixel": 1}
    with open(os.path.join(art_dir, "title_shine.sheet.json"), "w") as f:
        json.dump(sheet, f, indent=1)
    last = SHEET_FRAMES - 2
    anim = {"sheet": "title_shine.sheet.json", "parameter": "AnimState",
            "states": {"0": "idle", "1": "shine"},
            "clips": {"idle": {"frames": [0], "fps": 1, "loop": True},
                      "shine": {"frames": list(range(1, SHEET_FRAMES)), "fps": 12, "loop": False, "next": "idle",
                                "events": [{"frame": last, "call": "backToIdle"}]}}}
    with open(os.path.join(art_dir, "title_shine.anim.json"), "w") as f:
        json.dump(anim, f, indent=1)


def main(argv):
    if len(argv) == 5 and argv[1] == "video":
        make_video(argv[2], argv[3], argv[4])
    elif len(argv) == 4 and argv[1] == "sheet":
        make_sheet(argv[2], argv[3])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
