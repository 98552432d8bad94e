"""Shooting enemies and traps, each a small sheet with its animation.

Characters are drawn facing right with their feet on the bottom edge (pivot at
the feet); blades, beams and effects have their pivot where they are fixed.
"""
import math
import os
import sys

from svg import (PAL, INK, anim, circle, document, ellipse, g, line, linear_gradient, n, path, poly, polyline, rect, rng,
                 shade, sheet, star, write)

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from effects import flame_shape  # noqa: E402

FX = PAL["fx"]
HOT, MID, EDGE = FX["fire_core"], FX["fire_mid"], FX["fire_edge"]
BONE, BONE_S, BONE_D, EYE = (PAL["skeleton"][k] for k in ("bone", "bone_shade", "bone_dark", "eye"))
STEEL, STEEL_S, STEEL_L = "#9a98a8", "#5c5a6a", "#e4e4f0"
CLOAK, CLOAK_S = "#3a4a3a", "#25301f"


def glint(x, y, r, opacity=1.0):
    """A four-pointed glint of light on steel."""
    return [poly(star(x, y, r, r * 0.25, 4, 0.0), fill="#ffffff", opacity=opacity),
            circle(x, y, r * 0.35, fill=FX["spark"], opacity=opacity)]


# --- the gunner: a hooded marksman with a long gun -------------------------

def gunner_body(bob=0.0, step=0.0, aim=0.0, hurt=False):
    """32x40, feet at y 38. `step` swings the legs (-1..1), `aim` raises the gun (0..1)."""
    lean = -2.5 if hurt else 0.0
    y0 = 38 + bob
    legs = []
    for sgn, col in ((1, CLOAK_S), (-1, CLOAK)):
        fx = 16 + sgn * step * 4
        legs.append(polyline([(16, y0 - 14), (16 + sgn * step * 2, y0 - 7), (fx, y0 - 1)], INK, 4.2))
        legs.append(polyline([(16, y0 - 14), (16 + sgn * step * 2, y0 - 7), (fx, y0 - 1)], col, 2.6))
        legs.append(ellipse(fx + 1, y0 - 1, 2.6, 1.4, fill="#2a2018", stroke=INK, sw=0.6))
    body = g([
        # cloak
        path(f"M11,{n(y0 - 13)} L10,{n(y0 - 25)} C10,{n(y0 - 31)} 22,{n(y0 - 31)} 22,{n(y0 - 25)} L23,{n(y0 - 13)} Z",
             fill=CLOAK, stroke=INK, sw=1),
        path(f"M18,{n(y0 - 28)} L22,{n(y0 - 25)} L23,{n(y0 - 13)} L19,{n(y0 - 13)} Z", fill=CLOAK_S),
        rect(10.5, y0 - 16, 13, 2, fill="#5a3a22", stroke=INK, sw=0.5),
        # hood and face
        path(f"M10,{n(y0 - 27)} C9,{n(y0 - 38)} 23,{n(y0 - 38)} 22,{n(y0 - 27)} Z", fill=CLOAK, stroke=INK, sw=1),
        ellipse(18, y0 - 30, 3.2, 2.6, fill="#1a1418"),
        circle(19.2, y0 - 30.4, 0.8, fill=EYE if not hurt else "#ffffff"),
    ], f"rotate({n(lean)},16,{n(y0)})")
    ang = -18 * aim
    gun = g([
        rect(0, -1.3, 17, 2.6, fill="#4a3020", stroke=INK, sw=0.7),
        rect(9, -0.9, 12, 1.8, fill=STEEL_S, stroke=INK, sw=0.5),
        rect(-2, -1.0, 4, 3.5, fill="#5a3a22", stroke=INK, sw=0.6),
        circle(5, 1, 1.6, fill=PAL["hero"]["skin_shade"], stroke=INK, sw=0.5),
    ], f"translate(12,{n(y0 - 20)}) rotate({n(ang)})")
    return "".join(legs) + body + gun


def gunner(out_dir):
    frames = []
    for i in range(4):   # walk: 0..3
        frames.append(gunner_body(bob=-abs(math.sin(i * math.pi / 2)) * 1.2, step=math.cos(i * math.pi / 2)))
    frames.append(gunner_body(aim=1.0))              # 4 aim
    frames.append(gunner_body(aim=1.0, bob=0.6))     # 5 aim, breathing
    frames.append(gunner_body(aim=0.4, hurt=True))   # 6 hurt
    sheet("gunner", out_dir, frames, 32, 40, columns=7, pivot=(0.5, 0.05))
    anim("gunner", out_dir, {
        "walk": {"frames": [0, 1, 2, 3], "fps": 7, "loop": True},
        "aim": {"frames": [4, 5], "fps": 2, "loop": True},
        "hurt": {"frames": [6, 6, 6], "fps": 10, "loop": False, "next": "aim"},
    }, {"0": "walk", "1": "aim", "2": "hurt"})


def muzzle_flash(out_dir):
    """A flash at the muzzle, blown right; its animation hides it at the end."""
    frames = []
    for i in range(4):
        t = i / 3
        r = 7 * (1 - t) + 2
        frames.append("".join([circle(6, 8, r + 2, fill=MID, opacity=0.35 * (1 - t)),
                               poly(star(8, 8, r, r * 0.4, 5, 0.3), fill=HOT if i < 2 else MID, opacity=1 - 0.6 * t),
                               circle(12 + 6 * t, 8, 1.5 * (1 - t) + 0.5, fill="#9a8a80", opacity=0.6 * t)]))
    sheet("muzzle_flash", out_dir, frames, 20, 16, pivot=(0.3, 0.5))
    anim("muzzle_flash", out_dir, {"flash": {"frames": [0, 1, 2, 3], "fps": 18, "loop": False,
                                             "events": [{"frame": 3, "call": "hideEffect"}]}}, {"0": "flash"})


def bullet(out_dir):
    body = [ellipse(8, 4, 6, 2.6, fill=MID, opacity=0.35), ellipse(9, 4, 3.2, 1.8, fill=STEEL_L, stroke=INK, sw=0.6),
            line(1, 4, 6, 4, FX["spark"], 1.0, 0.7)]
    sheet("bullet", out_dir, ["".join(body)], 16, 8, pivot=(0.5, 0.5))
    anim("bullet", out_dir, {"fly": {"frames": [0], "fps": 1, "loop": True}}, {"0": "fly"})


# --- the archer: a skeleton with a bow ---------------------------------------

def archer_body(draw=0.0, hurt=False, loosed=False):
    """40x40, feet at y 38; `draw` pulls the string back (0..1)."""
    lean = -3 if hurt else 0
    out = [
        # legs
        polyline([(18, 24), (16, 31), (15, 38)], INK, 3.2), polyline([(18, 24), (16, 31), (15, 38)], BONE, 1.6),
        polyline([(20, 24), (22, 31), (23, 38)], INK, 3.2), polyline([(20, 24), (22, 31), (23, 38)], BONE_S, 1.6),
        # pelvis, spine, ribs
        ellipse(19, 24, 3.6, 1.8, fill=BONE, stroke=INK, sw=0.7),
        line(19, 23, 19, 13, INK, 2.6), line(19, 23, 19, 13, BONE, 1.2),
        path("M15,14 C14,18 16,20 19,20 C22,20 24,18 23,14 Z", fill=BONE_D, stroke=INK, sw=0.7),
        polyline([(15.5, 16), (22.5, 16)], BONE, 0.8), polyline([(16, 18), (22, 18)], BONE, 0.8),
        # rag
        path("M15,22 L23,22 L24,27 L21,26 L19,28 L17,26 L14,27 Z", fill=PAL["skeleton"]["rag"], stroke=INK, sw=0.6),
        # skull
        circle(20, 9, 4.6, fill=BONE, stroke=INK, sw=0.9),
        rect(19, 11.5, 5, 2.2, fill=BONE_S, stroke=INK, sw=0.5),
        circle(21.8, 8.6, 1.3, fill="#1a1418"), circle(21.8, 8.6, 0.6, fill=EYE),
    ]
    # bow arm forward, string hand pulled back by `draw`
    bx = 30
    hand_back = 26 - 7 * draw
    bow = [path(f"M{bx - 2},4 C{bx + 5},10 {bx + 5},22 {bx - 2},28", stroke=INK, sw=2.6),
           path(f"M{bx - 2},4 C{bx + 5},10 {bx + 5},22 {bx - 2},28", stroke="#7a5232", sw=1.4),
           polyline([(bx - 2, 4), (hand_back, 16), (bx - 2, 28)], "#e8e0d0", 0.6)]
    arms = [polyline([(19, 14), (25, 15), (bx + 1, 16)], INK, 2.6), polyline([(19, 14), (25, 15), (bx + 1, 16)], BONE, 1.2),
            polyline([(19, 14), ((19 + hand_back) / 2, 17), (hand_back, 16)], INK, 2.6),
            polyline([(19, 14), ((19 + hand_back) / 2, 17), (hand_back, 16)], BONE_S, 1.2)]
    arrow = []
    if draw > 0 and not loosed:
        arrow = [line(hand_back, 16, bx + 6, 16, "#8a6a44", 1.0), poly([(bx + 6, 14.8), (bx + 9, 16), (bx + 6, 17.2)], fill=STEEL)]
    return g(out + arms + bow + arrow, f"rotate({lean},19,38)")


def archer(out_dir):
    frames = [archer_body(), archer_body(hurt=False, loosed=True)]                  # 0 1 idle
    frames += [archer_body(d) for d in (0.3, 0.6, 0.9, 1.0)]        # 2..5 draw
    frames += [archer_body(0.0, loosed=True), archer_body(0.0)]    # 6 7 loose, recover
    frames.append(archer_body(hurt=True))                          # 8 hurt
    sheet("archer", out_dir, frames, 40, 40, columns=9, pivot=(0.45, 0.05))
    anim("archer", out_dir, {
        "idle": {"frames": [0, 1], "fps": 2, "loop": True},
        "hurt": {"frames": [8, 8, 8], "fps": 10, "loop": False, "next": "idle"},
        "shoot": {"frames": [2, 3, 4, 5, 6, 7], "fps": 8, "loop": False, "next": "idle",
                  "events": [{"frame": 4, "call": "createProjectile"}]},
    }, {"0": "idle", "1": "hurt", "2": "shoot"})


# --- the mandragora: a screaming root in its tuft of leaves ------------------

def mandragora_body(open_=0.0, sway=0.0):
    leaf, leaf_s = "#5a8a3a", "#3a5a26"
    root, root_s = "#b08a5a", "#7a5a38"
    leaves = []
    for a, L in ((-50, 12), (-20, 15), (15, 14), (45, 11)):
        aa = a + sway * 8
        leaves.append(g([path(f"M0,0 C-3,-{L * 0.5} -2,-{L} 0,-{L} C2,-{L} 3,-{L * 0.5} 0,0 Z", fill=leaf, stroke=INK, sw=0.7),
                         line(0, 0, 0, -L * 0.8, leaf_s, 0.6)], f"translate(16,14) rotate({aa})"))
    mouth_h = 1 + 3.5 * open_
    body = [path("M9,30 C7,22 9,14 16,14 C23,14 25,22 23,30 Z", fill=root, stroke=INK, sw=1),
            path("M19,15 C24,17 24,24 23,30 L20,30 Z", fill=root_s),
            # little arms flung up when it screams
            polyline([(10, 22), (6 - 2 * open_, 19 - 5 * open_)], INK, 2.2), polyline([(10, 22), (6 - 2 * open_, 19 - 5 * open_)], root, 1),
            polyline([(22, 22), (26 + 2 * open_, 19 - 5 * open_)], INK, 2.2), polyline([(22, 22), (26 + 2 * open_, 19 - 5 * open_)], root, 1),
            circle(13.5, 20, 1.3, fill="#1a1418"), circle(18.5, 20, 1.3, fill="#1a1418"),
            ellipse(16, 25, 2.2, mouth_h, fill="#3a1418", stroke=INK, sw=0.5),
            # soil
            ellipse(16, 30.5, 10, 1.8, fill="#3a2a20", stroke=INK, sw=0.6)]
    return "".join(leaves + body)


def mandragora(out_dir):
    frames = [mandragora_body(0, s) for s in (0, 0.6, 0, -0.6)]     # 0..3 sway
    sheet("mandragora", out_dir, frames + [mandragora_body(1.0, 0)], 32, 32, columns=5, pivot=(0.5, 0.04))
    anim("mandragora", out_dir, {"sway": {"frames": [0, 1, 2, 3], "fps": 4, "loop": True}}, {"0": "sway"})


def scream(out_dir):
    """The mandragora's throw: rings of magic breaking out of its mouth; hides itself."""
    m = FX["magic"]
    frames = []
    for i in range(5):
        t = i / 4
        frames.append("".join([circle(16, 16, 3 + 12 * t, stroke=m, sw=2 * (1 - t) + 0.4, opacity=1 - 0.8 * t),
                               circle(16, 16, 1 + 7 * t, stroke=FX["magic_core"], sw=1.2 * (1 - t) + 0.2, opacity=1 - t)]
                              + [circle(16 + math.cos(k * 1.3) * 11 * t, 16 - math.sin(k * 1.3) * 11 * t, 1.2 * (1 - t) + 0.3, fill=m)
                                 for k in range(5)]))
    sheet("scream", out_dir, frames, 32, 32, pivot=(0.5, 0.5))
    anim("scream", out_dir, {"burst": {"frames": list(range(5)), "fps": 14, "loop": False,
                                       "events": [{"frame": 4, "call": "hideEffect"}]}}, {"0": "burst"})


# --- beams ---------------------------------------------------------------------

def beam(out_dir, name, core, glow):
    """The cross-section of a beam (8 wide, 16 high): a soft band, white-hot in its middle.
    The engine stretches it along the beam's length."""
    gid = name + "_band"
    defs = linear_gradient(gid, 0, 0, 0, 16, [(0, glow, 0.0), (0.3, glow, 0.55), (0.45, core, 0.95), (0.5, "#ffffff", 1.0),
                                              (0.55, core, 0.95), (0.7, glow, 0.55), (1, glow, 0.0)])
    write(os.path.join(out_dir, name + ".svg"), document(8, 16, rect(0, 0, 8, 16, fill=f"url(#{gid})"), defs))


def emitter(out_dir, name, lens, rim):
    """The housing at each end of a beam, its lens glowing in three beats."""
    frames = []
    for i, k in enumerate((1.0, 0.7, 0.85)):
        frames.append("".join([rect(2, 3, 10, 10, fill=STEEL_S, stroke=INK, sw=1, rx=2),
                               rect(3, 4, 4, 8, fill=STEEL, opacity=0.6),
                               circle(11, 8, 5.5 * k, fill=lens, opacity=0.3),
                               circle(11, 8, 3.2, fill=lens, stroke=rim, sw=0.8),
                               circle(11.5, 7.4, 1.4 * k, fill="#ffffff")]))
    sheet(name, out_dir, frames, 16, 16, pivot=(0.7, 0.5))
    anim(name, out_dir, {"glow": {"frames": [0, 1, 2, 1], "fps": 10, "loop": True}}, {"0": "glow"})


# --- blades --------------------------------------------------------------------

def knife(out_dir):
    """A long blade thrust out of the wall (flat on its side, point right); a glint runs along it."""
    frames = []
    for i in range(6):
        body = [poly([(0, 5), (26, 5), (34, 8), (26, 11), (0, 11)], fill=STEEL, stroke=INK, sw=0.9),
                poly([(0, 5), (26, 5), (34, 8), (0, 8)], fill=STEEL_L, opacity=0.55),
                line(2, 8, 27, 8, STEEL_S, 0.6),
                rect(-2, 3, 4, 10, fill="#5a3a22", stroke=INK, sw=0.7)]
        if i < 4:
            body += glint(6 + i * 8, 6.5, 3.2, 1 - 0.15 * i)
        frames.append("".join(body))
    sheet("knife", out_dir, frames, 36, 16, pivot=(0.06, 0.5))
    anim("knife", out_dir, {"shine": {"frames": [4, 5, 4, 5, 0, 1, 2, 3], "fps": 10, "loop": True}}, {"0": "shine"})


def slot(out_dir):
    """The stone housing (36x16) that hides the knife, its slit on the right."""
    st = PAL["catacombs"]
    body = [rect(0.5, 0.5, 35, 15, fill=st["stone"], stroke=INK, sw=1),
            rect(1, 1, 34, 3, fill=st["stone_light"]), rect(1, 12, 34, 3, fill=st["stone_shade"]),
            line(12, 1, 12, 8, st["mortar"], 0.8), line(24, 8, 24, 15, st["mortar"], 0.8), line(1, 8, 35, 8, st["mortar"], 0.8),
            rect(32, 5, 3.5, 6, fill="#0e0a12")]
    write(os.path.join(out_dir, "knife_slot.svg"), document(36, 16, "".join(body)))


def pendulum(out_dir):
    """A chain from the pivot (top centre) down to a crescent blade; a glint crosses the edge."""
    L = 88
    frames = []
    for i in range(6):
        body = []
        for k in range(0, L - 10, 6):
            body.append(ellipse(12, 2 + k + 3, 1.6, 3, stroke=INK, sw=1.6))
            body.append(ellipse(12, 2 + k + 3, 1.6, 3, stroke=STEEL_S, sw=0.8))
        body += [circle(12, 2, 2.2, fill=STEEL_S, stroke=INK, sw=0.8),
                 rect(10, L - 12, 4, 6, fill=STEEL_S, stroke=INK, sw=0.7),
                 path(f"M-1,{L - 8} C4,{L - 2} 20,{L - 2} 25,{L - 8} C22,{L + 4} 2,{L + 4} -1,{L - 8} Z",
                      fill=STEEL, stroke=INK, sw=1),
                 path(f"M1,{L - 5} C6,{L + 1} 18,{L + 1} 23,{L - 5} C20,{L + 2.5} 4,{L + 2.5} 1,{L - 5} Z", fill=STEEL_L)]
        if i < 4:
            gx = 2 + i * 6.5
            body += glint(gx, L - 1 + abs(gx - 12) * 0.22, 3.4, 1 - 0.1 * i)
        frames.append("".join(body))
    sheet("pendulum", out_dir, frames, 24, L + 8, pivot=(0.5, 1 - 2 / (L + 8)))
    anim("pendulum", out_dir, {"shine": {"frames": [4, 5, 4, 5, 4, 0, 1, 2, 3], "fps": 10, "loop": True}}, {"0": "shine"})


def spike(out_dir):
    """A row of three spikes rising from the floor (16 wide, 20 high, foot on the bottom edge)."""
    frames = []
    for i in range(5):
        body = [rect(0, 17, 16, 3, fill=STEEL_S, stroke=INK, sw=0.8)]
        for x in (2.5, 8, 13.5):
            body += [poly([(x - 2.5, 18), (x, 2), (x + 2.5, 18)], fill=STEEL, stroke=INK, sw=0.8),
                     poly([(x - 1.6, 17), (x, 3.5), (x, 17)], fill=STEEL_L, opacity=0.6)]
        if i < 3:
            body += glint(2.5 + i * 5.5, 6 + i, 2.8)
        frames.append("".join(body))
    sheet("spike", out_dir, frames, 16, 20, pivot=(0.5, 0.0))
    anim("spike", out_dir, {"shine": {"frames": [3, 4, 3, 4, 0, 1, 2], "fps": 8, "loop": True}}, {"0": "shine"})


def spike_glint(out_dir):
    """The glint in the floor that gives the hidden spike away."""
    frames = ["".join(glint(6, 6, r, o)) for r, o in ((2, 0.5), (4, 1.0), (5, 0.8), (3, 0.4))]
    sheet("spike_glint", out_dir, frames, 12, 12, pivot=(0.5, 0.5))
    anim("spike_glint", out_dir, {"twinkle": {"frames": [0, 1, 2, 3, 0], "fps": 6, "loop": True}}, {"0": "twinkle"})


def sword(out_dir):
    """The master's flying sword, point right, pivot at its middle."""
    frames = []
    for i in range(2):
        body = [poly([(10, 6), (36, 6), (44, 8), (36, 10), (10, 10)], fill=STEEL, stroke=INK, sw=0.9),
                poly([(10, 6), (36, 6), (44, 8), (10, 8)], fill=STEEL_L, opacity=0.5),
                rect(7, 2, 3, 12, fill=PAL["hero"]["gold"], stroke=INK, sw=0.7),
                rect(1, 6.5, 6, 3, fill=PAL["temple"]["velvet"], stroke=INK, sw=0.6),
                circle(1.5, 8, 1.6, fill=PAL["hero"]["gold"], stroke=INK, sw=0.5),
                circle(38, 8, 6, fill=FX["magic"], opacity=0.15 + 0.1 * i)]
        frames.append("".join(body))
    sheet("sword", out_dir, frames, 46, 16, pivot=(0.5, 0.5))
    anim("sword", out_dir, {"fly": {"frames": [0, 1], "fps": 8, "loop": True}}, {"0": "fly"})


# --- emitters ------------------------------------------------------------------

def flamethrower(out_dir):
    """A bronze dragon's-head nozzle in the wall, mouth right: at rest (0) and blazing (1)."""
    bronze, bronze_s = "#9a6a2a", "#5e3e18"
    frames = []
    for i in range(4):
        hot = i >= 2
        body = [path("M0,3 L14,4 C20,4 22,7 22,9 L16,10 L22,12 C22,14 19,16 14,16 L0,17 Z", fill=bronze, stroke=INK, sw=1),
                path("M0,12 L14,13 L14,16 L0,17 Z", fill=bronze_s),
                circle(12, 7, 1.4, fill=HOT if hot else "#1a1418"),
                ellipse(20, 10.5, 2.2, 1.4, fill=MID if hot else "#2a1a14")]
        if hot:
            body += [circle(21, 10.5, 4 + (i - 2) * 1.5, fill=MID, opacity=0.3), circle(21, 10.5, 2, fill=HOT, opacity=0.8)]
        frames.append("".join(body))
    sheet("flamethrower", out_dir, frames, 24, 20, pivot=(0.0, 0.5))
    anim("flamethrower", out_dir, {"rest": {"frames": [0, 1], "fps": 2, "loop": True},
                                   "blaze": {"frames": [2, 3], "fps": 12, "loop": True}}, {"0": "rest", "1": "blaze"})


def flame_burst(out_dir):
    """The puff of fire at the nozzle as a burst starts; hides itself."""
    frames = []
    for i in range(5):
        t = i / 4
        frames.append("".join([circle(12, 12, 4 + 8 * t, fill=EDGE, opacity=0.5 * (1 - t)),
                               circle(12, 12, 3 + 5 * t, fill=MID, opacity=0.8 * (1 - t)),
                               circle(12, 12, 2 + 2 * t, fill=HOT, opacity=1 - t)]))
    sheet("flame_burst", out_dir, frames, 24, 24, pivot=(0.5, 0.5))
    anim("flame_burst", out_dir, {"burst": {"frames": list(range(5)), "fps": 14, "loop": False,
                                            "events": [{"frame": 4, "call": "hideEffect"}]}}, {"0": "burst"})


def gutter(out_dir):
    """A rusty spout in the ceiling, mouth down (24x16, fixed at its top)."""
    rust, iron = "#7a4a2a", "#4a4a52"
    frames = []
    for i in range(3):
        body = [rect(0, 0, 24, 5, fill=iron, stroke=INK, sw=0.8),
                path("M6,5 L18,5 L16,13 L8,13 Z", fill=iron, stroke=INK, sw=0.9),
                path("M14,5 L18,5 L16,13 L14,13 Z", fill=shade(iron, -0.3)),
                ellipse(12, 13, 4, 1.4, fill="#121016", stroke=INK, sw=0.6),
                circle(9, 8, 1.1, fill=rust, opacity=0.8)]
        if i > 0:
            body.append(ellipse(12, 14.5, 1.2, 1.6 * i * 0.6, fill=FX["water"], stroke=FX["water_shade"], sw=0.4))
        frames.append("".join(body))
    sheet("gutter", out_dir, frames, 24, 16, pivot=(0.5, 1.0))
    anim("gutter", out_dir, {"drip": {"frames": [0, 0, 0, 1, 2], "fps": 5, "loop": True}}, {"0": "drip"})


def splash(out_dir):
    """Water bursting from the spout at each drop; hides itself."""
    w, ws = FX["water"], FX["water_shade"]
    frames = []
    for i in range(4):
        t = i / 3
        body = [ellipse(12, 6, 3 + 5 * t, 1.5 + 1.5 * t, stroke=w, sw=1.2 * (1 - t) + 0.3, opacity=1 - 0.7 * t)]
        for k in (-1, 1):
            body.append(circle(12 + k * (3 + 6 * t), 6 + 5 * t * t, 1.2 * (1 - t) + 0.4, fill=w, stroke=ws, sw=0.3))
        frames.append("".join(body))
    sheet("splash", out_dir, frames, 24, 16, pivot=(0.5, 0.7))
    anim("splash", out_dir, {"splash": {"frames": [0, 1, 2, 3], "fps": 16, "loop": False,
                                        "events": [{"frame": 3, "call": "hideEffect"}]}}, {"0": "splash"})


# --- the falling ember and its fire creature -----------------------------------

def ember(out_dir):
    frames = []
    for i in range(3):
        body = [circle(6, 6, 5.5 - i * 0.5, fill=MID, opacity=0.3),
                poly(star(6, 6, 4, 2, 5, i * 0.4), fill=EDGE, stroke=shade(EDGE, -0.4), sw=0.5),
                circle(6, 6, 2, fill=HOT)]
        frames.append("".join(body))
    sheet("ember", out_dir, frames, 12, 12, pivot=(0.5, 0.5))
    anim("ember", out_dir, {"glow": {"frames": [0, 1, 2, 1], "fps": 10, "loop": True}}, {"0": "glow"})


def fire_creature_body(size, phase, walk):
    """A living flame with two eyes, `size` 0..1 tall, feet on the bottom (24x32)."""
    r = rng(40 + phase)
    h = 10 + 18 * size
    w = 4 + 5 * size
    lean = -2 - 2 * walk  # leans back as it hurries forward
    parts = [circle(12, 30 - h * 0.4, min(11, w * 1.6), fill=MID, opacity=0.22),
             flame_shape(12, 30, h, w, lean + r.uniform(-1, 1), fill=EDGE, stroke=shade(EDGE, -0.35), sw=0.7),
             flame_shape(12, 30, h * 0.72, w * 0.7, lean * 0.6 + r.uniform(-1, 1), fill=MID),
             flame_shape(12, 30, h * 0.4, w * 0.4, 0, fill=HOT)]
    ey = 30 - h * 0.45
    parts += [ellipse(13, ey, 1.1, 1.6, fill="#2a0c08"), ellipse(16, ey, 1.1, 1.6, fill="#2a0c08")]
    # little feet of flame
    for k in (-1, 1):
        fx = 12 + k * (2 + walk * 1.5 * k * (1 if phase % 2 else -1))
        parts.append(ellipse(fx, 30.5, 2, 1.2, fill=EDGE))
    return "".join(parts)


def fire_creature(out_dir):
    frames = [fire_creature_body(0.35, i, 0.5) for i in range(4)]   # 0..3 kindled, small
    frames += [fire_creature_body(1.0, i, 1.0) for i in range(4)]   # 4..7 blazing
    sheet("fire_creature", out_dir, frames, 24, 32, columns=8, pivot=(0.5, 0.05))
    anim("fire_creature", out_dir, {"kindle": {"frames": [0, 1, 2, 3], "fps": 10, "loop": True},
                                    "blaze": {"frames": [4, 5, 6, 7], "fps": 12, "loop": True}}, {"0": "kindle", "1": "blaze"})


SHEETS = [gunner, muzzle_flash, bullet, archer, mandragora, scream, knife, pendulum, spike, spike_glint, sword,
          flamethrower, flame_burst, gutter, splash, ember, fire_creature]
SHEET_NAMES = ["gunner", "muzzle_flash", "bullet", "archer", "mandragora", "scream", "knife", "pendulum", "spike",
               "spike_glint", "sword", "flamethrower", "flame_burst", "gutter", "splash", "ember", "fire_creature",
               "laser_emitter", "electric_emitter"]


def build(art_dir):
    for fn in SHEETS:
        fn(art_dir)
    emitter(art_dir, "laser_emitter", "#ff4a5a", "#8a1020")
    emitter(art_dir, "electric_emitter", "#8ad8ff", "#2050a0")
    beam(art_dir, "laser_beam", "#ffb0b8", "#ff2a3a")
    beam(art_dir, "electric_beam", "#d8f4ff", "#40a0ff")
    slot(art_dir)
    return ([f"{nm}{ext}" for nm in SHEET_NAMES for ext in (".svg", ".sheet.json", ".anim.json")]
            + ["laser_beam.svg", "electric_beam.svg", "knife_slot.svg"])
