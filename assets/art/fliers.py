"""Flying enemies: the bat, the winged skull that patrols, and the eyeball.

Each is drawn facing left (these enemies face left at scale x 1) with its pivot
in the middle of its body. Clips: 0 fly, 1 hurt (back to fly), 2 death (the
last flutter before the body bursts).
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svg import INK, PAL, anim, circle, ellipse, g, path, sheet  # noqa: E402

EYE = PAL["skeleton"]["eye"]
BONE, BONE_S = PAL["skeleton"]["bone"], PAL["skeleton"]["bone_shade"]
FUR, FUR_S, WING = "#7a6080", "#4a3a52", "#9a70a0"
HURT = "#ffffff"


def wing(cx, cy, side, lift, col):
    """A membrane wing from (cx, cy) out to `side` (-1 left, 1 right); `lift` -1..1 raises the tip."""
    tx, ty = cx + side * 11, cy - 6 * lift
    return path(f"M{cx},{cy} Q{cx + side * 6},{cy - 2 - 7 * lift} {tx},{ty} "
                f"L{cx + side * 8},{cy + 3 - 2 * lift} L{cx + side * 5},{cy + 2} "
                f"L{cx + side * 3},{cy + 4} Z", fill=col, stroke=INK, sw=0.8)


def bat_body(lift, hurt=False, fall=0.0):
    c = HURT if hurt else FUR
    parts = [wing(12, 11, -1, lift, WING if not hurt else HURT), wing(12, 11, 1, lift, WING if not hurt else HURT),
             ellipse(12, 12, 4, 5, fill=c, stroke=INK, sw=0.9),
             path("M9,8 L9.5,4 L11,7 Z", fill=FUR_S, stroke=INK, sw=0.5),
             path("M13,7 L14.5,4 L15,8 Z", fill=FUR_S, stroke=INK, sw=0.5),
             circle(10.5, 10.5, 1.0, fill=EYE), circle(13.5, 10.5, 1.0, fill=EYE)]
    return g(parts, f"rotate({fall * 40},12,12) translate(0,{fall * 4})", opacity=1 - 0.5 * fall)


def bat(out_dir):
    frames = [bat_body(math.cos(i * math.pi / 2)) for i in range(4)]  # 0..3 flap
    frames.append(bat_body(0.2, hurt=True))                          # 4 hurt
    frames += [bat_body(-0.5, fall=k / 2) for k in range(1, 3)]      # 5..6 death
    sheet("bat", out_dir, frames, 24, 24, columns=7, pivot=(0.5, 0.5))
    anim("bat", out_dir, {
        "fly": {"frames": [0, 1, 2, 3], "fps": 12, "loop": True},
        "hurt": {"frames": [4, 4, 4], "fps": 10, "loop": False, "next": "fly"},
        "death": {"frames": [5, 6], "fps": 8, "loop": False},
    }, {"0": "fly", "1": "hurt", "2": "death"})


def skull_body(lift, hurt=False, fall=0.0):
    b = HURT if hurt else BONE
    parts = [wing(12, 12, -1, lift, "#8a6a5a"), wing(12, 12, 1, lift, "#8a6a5a"),
             circle(12, 11, 5.5, fill=b, stroke=INK, sw=0.9),
             path("M8,14 L16,14 L15,18 L9,18 Z", fill=BONE_S, stroke=INK, sw=0.7),
             circle(9.8, 10.5, 1.5, fill="#1a1418"), circle(14.2, 10.5, 1.5, fill="#1a1418"),
             circle(9.8, 10.5, 0.7, fill=EYE), circle(14.2, 10.5, 0.7, fill=EYE)]
    return g(parts, f"rotate({fall * -35},12,12) translate(0,{fall * 4})", opacity=1 - 0.5 * fall)


def flier(out_dir):
    frames = [skull_body(math.cos(i * math.pi / 2)) for i in range(4)]
    frames.append(skull_body(0.2, hurt=True))
    frames += [skull_body(-0.5, fall=k / 2) for k in range(1, 3)]
    sheet("flier", out_dir, frames, 24, 24, columns=7, pivot=(0.5, 0.5))
    anim("flier", out_dir, {
        "fly": {"frames": [0, 1, 2, 3], "fps": 10, "loop": True},
        "hurt": {"frames": [4, 4, 4], "fps": 10, "loop": False, "next": "fly"},
        "death": {"frames": [5, 6], "fps": 8, "loop": False},
    }, {"0": "fly", "1": "hurt", "2": "death"})


def eye_body(look, hurt=False, fall=0.0):
    white = HURT if hurt else "#e8e0d0"
    veins = [path(f"M{12 + 7 * math.cos(a)},{12 + 7 * math.sin(a)} L{12 + 4 * math.cos(a + 0.3)},"
                  f"{12 + 4 * math.sin(a + 0.3)}", stroke="#b03030", sw=0.5) for a in (0.4, 1.9, 3.3, 4.6)]
    parts = [ellipse(12 + look, 20, 5, 1.2, fill="#000000", opacity=0.2),
             circle(12, 12, 7.5, fill=white, stroke=INK, sw=1.0)] + veins + [
             circle(12 - 2.5 + look, 12, 3.2, fill="#a02a2a", stroke=INK, sw=0.6),
             circle(12 - 3 + look, 12, 1.5, fill="#1a1418"),
             circle(12 - 4 + look, 10.8, 0.6, fill="#ffffff")]
    return g(parts, f"translate(0,{fall * 3}) scale(1,{1 - 0.4 * fall})", opacity=1 - 0.5 * fall)


def eyeball(out_dir):
    frames = [eye_body(0.8 * math.sin(i * math.pi / 2)) for i in range(4)]
    frames.append(eye_body(0, hurt=True))
    frames += [eye_body(0, fall=k / 2) for k in range(1, 3)]
    sheet("eyeball", out_dir, frames, 24, 24, columns=7, pivot=(0.5, 0.5))
    anim("eyeball", out_dir, {
        "fly": {"frames": [0, 1, 2, 3], "fps": 6, "loop": True},
        "hurt": {"frames": [4, 4, 4], "fps": 10, "loop": False, "next": "fly"},
        "death": {"frames": [5, 6], "fps": 8, "loop": False},
    }, {"0": "fly", "1": "hurt", "2": "death"})


def build(art_dir):
    for fn in (bat, flier, eyeball):
        fn(art_dir)
    return [f"{nm}{ext}" for nm in ("bat", "flier", "eyeball") for ext in (".svg", ".sheet.json", ".anim.json")]
