"""What bars the way and what opens it: the bonfire (cold, and its flame), the
great gate of the gate-opening rooms (frame, two halves and the seal over their
seam), the walls that a bonfire removes, the locks of the three key colours,
the lift platform with its chains, and the mark of the current room on the
pause map.

Props stand on their floor line (the bottom edge of the picture) and are
centred on their object. The flame is a sheet of four shapes that flickers,
pivot at its foot, so it sits in the bowl of the bonfire. The gate halves hang
from the rail of the gate's wall and meet in the middle of its doorway; each
slides outwards along the rail, over the wall.
"""
import math
import os

from svg import (PAL, INK, anim, circle, document, ellipse, g, line, linear_gradient, n, path, poly, polyline,
                 radial_gradient, rect, shade, sheet, star, write)

C = PAL["catacombs"]
FX = PAL["fx"]
UI = PAL["ui"]
GOLD, GOLD_S = PAL["hero"]["gold"], PAL["hero"]["gold_shade"]
IRON, IRON_L, IRON_D = "#4a4450", "#7a7482", "#2a2630"
WOOD, WOOD_L, WOOD_D = "#5a3a24", "#7a5232", "#34200f"
LOCKS = {"green": ("#3aa858", "#1f6a34", "#7ad890"), "blue": ("#3a78d8", "#1f447e", "#8ab4ff"),
         "red": ("#c83a3a", "#7a1a20", "#ff8a7a")}


def blocks(x0, y0, w, h, course=8, length=14, seed=0, base=None):
    """Stone courses in a box, staggered, outlined in ink; light on the top edge."""
    s = base or C["stone"]
    out = []
    for row, y in enumerate(range(int(y0), int(y0 + h), course)):
        ch = min(course, y0 + h - y)
        x = x0 - (length / 2 if row % 2 else 0)
        k = 0
        while x < x0 + w:
            a, b = max(x, x0), min(x + length, x0 + w)
            if b - a > 1:
                tone = shade(s, (-0.08, 0, -0.04, 0.03)[(row * 3 + k + seed) % 4])
                out.append(rect(a + 0.3, y + 0.3, b - a - 0.6, ch - 0.6, fill=tone, stroke=INK, sw=0.6))
                out.append(rect(a + 0.8, y + 0.8, b - a - 1.6, 1, fill=C["stone_light"], opacity=0.55))
            x += length
            k += 1
    return out


# --- the bonfire -------------------------------------------------------------

def bonfire_base(lit):
    """A round stone hearth with an iron bowl of logs, 40 x 28. Cold: ash and
    black ends; lit: the logs glow at their cracks (the flame is drawn apart)."""
    s, sl, sd = C["stone"], C["stone_light"], C["stone_shade"]
    b = []
    if lit:
        b += [ellipse(20, 18, 19, 10, fill=C["torch"], opacity=0.10), ellipse(20, 18, 13, 7, fill=C["torch"], opacity=0.16)]
    # the hearth: three stones of a ring, seen from the front
    b += [path("M2,28 L3,20 C8,17 32,17 37,20 L38,28 Z", fill=sd, stroke=INK, sw=1),
          path("M3,21 C8,18.4 32,18.4 37,21 L37,22.6 C32,20 8,20 3,22.6 Z", fill=sl, opacity=0.8)]
    for x0, x1 in ((3, 14), (14, 26), (26, 37)):
        b.append(rect(x0 + 0.4, 22.4, x1 - x0 - 0.8, 5.2, fill=s, stroke=INK, sw=0.6, rx=1))
        b.append(rect(x0 + 1, 23, x1 - x0 - 2, 1, fill=sl, opacity=0.6))
    # the iron bowl
    b += [path("M8,15 L32,15 L29,20.5 L11,20.5 Z", fill=IRON, stroke=INK, sw=1),
          rect(8, 14, 24, 2, fill=IRON_L, stroke=INK, sw=0.7)]
    # logs, crossed
    logs = [((10, 14), (27, 8), 3.2), ((30, 14), (13, 8), 3.2), ((15, 14), (25, 13.4), 3.4)]
    for (x1, y1), (x2, y2), w in logs:
        b.append(line(x1, y1, x2, y2, INK, w + 1.6))
        b.append(line(x1, y1, x2, y2, WOOD if lit else "#2a2024", w))
        b.append(line(x1, y1 - 0.8, x2, y2 - 0.8, WOOD_L if lit else "#3e3236", 0.8))
        b.append(circle(x2, y2, w / 2, fill="#ffb23a" if lit else "#4a3e40", stroke=INK, sw=0.6))
    if lit:
        for x, y in ((14, 11.6), (21, 10.4), (25, 12.2), (18, 13)):
            b.append(line(x - 1.2, y, x + 1.2, y - 0.4, FX["fire_mid"], 0.7))
    else:
        b += [ellipse(20, 14.4, 9, 1.6, fill="#8a8088", opacity=0.8),
              circle(16, 13.6, 0.6, fill="#b0a8a8"), circle(23, 13.8, 0.5, fill="#b0a8a8"),
              circle(19.6, 12.6, 0.4, fill=C["torch"], opacity=0.7)]  # one ember still alive
    return document(40, 28, "".join(b))


def flame_frame(h, lean, glow, sparks):
    """Three tongues on the logs, the middle one tallest, in a 40 x 48 frame; the foot at y 44."""
    b = [circle(20, 30, glow, fill=C["torch"], opacity=0.10), circle(20, 32, glow * 0.66, fill=C["torch"], opacity=0.16),
         circle(20, 36, glow * 0.4, fill=FX["fire_mid"], opacity=0.18)]

    def tongue(cx, by, th, w, tl):
        tx = cx + tl

        def shape(k, fill, stroke=None):
            hw, hh = w * k, th * k
            return path(f"M{n(cx - hw)},{n(by)} C{n(cx - hw)},{n(by - hh * .45)} {n(tx - hw * .25)},{n(by - hh * .62)} {n(tx)},{n(by - hh)} "
                        f"C{n(tx + hw * .3)},{n(by - hh * .62)} {n(cx + hw)},{n(by - hh * .45)} {n(cx + hw)},{n(by)} Z",
                        fill=fill, stroke=stroke, sw=0.8 if stroke else None)
        return [shape(1, FX["fire_edge"], INK), shape(0.78, FX["fire_mid"]), shape(0.45, FX["fire_core"])]

    b += tongue(13.5, 44, h * 0.55, 5, lean * 0.6 - 1)
    b += tongue(26.5, 44, h * 0.62, 5, lean * 0.7 + 1)
    b += tongue(20, 44, h, 7, lean)
    for x, y, r in sparks:
        b.append(circle(x, y, r, fill=C["torch_hot"], opacity=0.95))
    return "".join(b)


def bonfire_flame(out_dir):
    frames = [flame_frame(30, 0, 17, [(12, 10, 0.7)]), flame_frame(33, 1.6, 18, [(27, 6, 0.6), (17, 14, 0.5)]),
              flame_frame(28, -1.4, 16.5, [(24, 12, 0.7)]), flame_frame(32, 0.6, 17.6, [(14, 5, 0.6), (29, 15, 0.5)])]
    sheet("bonfire_flame", out_dir, frames, 40, 48, pivot=(0.5, 4 / 48))
    anim("bonfire_flame", out_dir, {"burn": {"frames": [0, 1, 2, 3, 2, 1], "fps": 10, "loop": True}}, {"0": "burn"})


def bonfire_burst():
    """The moment of lighting: a ring of sparks and a hot glow, 64 x 64, centred."""
    b = [circle(32, 32, 30, fill=C["torch"], opacity=0.12), circle(32, 32, 20, fill=FX["fire_mid"], opacity=0.22),
         circle(32, 32, 11, fill=FX["fire_core"], opacity=0.55), circle(32, 32, 5, fill=PAL["white_hot"], opacity=0.8)]
    for i in range(12):
        a = i * math.pi / 6 + 0.2
        r0, r1 = 14 + (i % 3) * 2, 24 + (i % 2) * 5
        b.append(line(32 + r0 * math.cos(a), 32 + r0 * math.sin(a), 32 + r1 * math.cos(a), 32 + r1 * math.sin(a),
                      C["torch_hot"], 1.1, opacity=0.85))
    for i in range(6):
        a = i * math.pi / 3 + 0.7
        b.append(poly(star(32 + 26 * math.cos(a), 32 + 26 * math.sin(a), 2.6, 0.7, 4, 0.0), fill=FX["spark"]))
    return document(64, 64, "".join(b))


# --- the great gate ----------------------------------------------------------

GATE_W, GATE_H = 288, 176   # the wall of the gate
HALF_W, HALF_H = 56, 112    # one door half
OPEN_X, OPEN_Y = (GATE_W - 2 * HALF_W) // 2, GATE_H - 6 - HALF_H  # the doorway's top-left corner: 88, 58


def gate_frame():
    """The wall of the great gate, 288 x 176: a doorway 112 wide and 112 tall
    under a pointed relieving arch with the fire's emblem in its tympanum, and
    the iron rail the two door halves hang from, long enough for them to slide
    aside over the wall."""
    defs = linear_gradient("gf_dark", 0, OPEN_Y, 0, GATE_H, [(0, "#050308", 1), (0.8, "#140e1c", 1), (1, "#241a26", 1)])
    ox, oy, ow = OPEN_X, OPEN_Y, 2 * HALF_W
    cx = GATE_W / 2
    b = blocks(0, 0, GATE_W, GATE_H, 11, 24, seed=1)
    # the relieving arch and its tympanum
    b.append(path(f"M{ox - 6},{oy} Q{ox - 6},{oy - 40} {cx},{oy - 52} Q{ox + ow + 6},{oy - 40} {ox + ow + 6},{oy} Z",
                  fill=C["stone_shade"], stroke=INK, sw=1))
    for side in (-1, 1):
        for i in range(5):
            def pt(t, r):
                a = math.pi / 2 * (1 - t)
                return cx + side * (ow / 2 + 6 + r) * math.cos(a), oy - (52 + r) * math.sin(a)
            t0, t1 = i / 5, (i + 1) / 5
            pts = [pt(t0, 0), pt(t1, 0), pt(t1, 10), pt(t0, 10)]
            b.append(poly(pts, fill=shade(C["stone_light"], -0.05 * (i % 2)), stroke=INK, sw=0.9))
    b.append(poly([(cx - 7, oy - 64), (cx + 7, oy - 64), (cx + 5, oy - 50), (cx - 5, oy - 50)], fill=C["stone_light"], stroke=INK, sw=1))
    b.append(circle(cx, oy - 22, 12, fill=C["stone_dark"], stroke=INK, sw=0.9))
    b.append(g(poly(star(0, 0, 9, 3.4, 6, 0.0), fill=C["torch"], stroke=INK, sw=0.8, opacity=0.9), f"translate({n(cx)},{n(oy - 22)})"))
    b.append(circle(cx, oy - 22, 2.4, fill=FX["fire_core"]))
    # the doorway, its jambs and lintel
    b.append(rect(ox, oy, ow, HALF_H, fill="url(#gf_dark)"))
    for x in (ox - 10, ox + ow):
        for i, y in enumerate(range(oy, GATE_H - 6, 14)):
            b.append(rect(x, y, 10, min(14, GATE_H - 6 - y), fill=C["stone"] if i % 2 else C["stone_light"], stroke=INK, sw=0.9))
    b.append(rect(ox - 12, oy - 8, ow + 24, 8, fill=C["stone_light"], stroke=INK, sw=1))
    # the rail, from wall to wall
    b += [rect(12, oy - 4, GATE_W - 24, 4, fill=IRON, stroke=INK, sw=0.9), rect(12.6, oy - 3.4, GATE_W - 25.2, 1, fill=IRON_L)]
    for x in range(16, GATE_W - 12, 32):
        b.append(rect(x - 1.5, oy - 7, 3, 3, fill=IRON_D, stroke=INK, sw=0.5))
    b.append(rect(0, GATE_H - 6, GATE_W, 6, fill=C["stone_shade"], stroke=INK, sw=0.8))
    return document(GATE_W, GATE_H, "".join(b), defs)


def gate_half(left):
    """One half of the great gate: oak planks under iron bands and studs,
    56 x 112, hung from the rail by two rollers; the edge that meets the other half is straight, the outer edge
    follows the jamb. Drawn for the left half and mirrored for the right."""
    b = [rect(0, 0, HALF_W, HALF_H, fill=WOOD, stroke=INK, sw=1.2)]
    for x in (10, HALF_W - 14):
        b += [rect(x, -0.5, 4, 5, fill=IRON, stroke=INK, sw=0.6)]
    for i, x in enumerate(range(0, HALF_W, 11)):
        w = min(11, HALF_W - x)
        b.append(rect(x + 0.5, 0.5, w - 1, HALF_H - 1, fill=WOOD if i % 2 else shade(WOOD, 0.06), stroke=WOOD_D, sw=0.7))
        b.append(rect(x + 1.5, 1, 1.2, HALF_H - 2, fill=WOOD_L, opacity=0.5))
    for y in (12, 54, 94):
        b.append(rect(0, y, HALF_W, 7, fill=IRON, stroke=INK, sw=0.9))
        b.append(rect(0.6, y + 0.6, HALF_W - 1.2, 1.4, fill=IRON_L))
        for x in range(5, HALF_W, 10):
            b.append(circle(x, y + 3.5, 1.4, fill=IRON_L, stroke=INK, sw=0.5))
    # the ring pull by the seam
    b += [circle(HALF_W - 9, 74, 5, stroke=IRON_D, sw=2.2), circle(HALF_W - 9, 74, 5, stroke=IRON_L, sw=0.8),
          rect(HALF_W - 11.5, 66, 5, 4, fill=IRON, stroke=INK, sw=0.6)]
    # a darker line where the halves meet
    b.append(rect(HALF_W - 1.6, 0, 1.6, HALF_H, fill=INK, opacity=0.8))
    body = "".join(b)
    if not left:
        body = g(body, f"translate({HALF_W},0) scale(-1,1)")
    return document(HALF_W, HALF_H, body)


def gate_seal():
    """The fire seal over the seam of a shut gate: a round iron lock with an
    ember set in it, chains running off both sides, 64 x 40."""
    b = []
    for side in (-1, 1):
        for i in range(3):
            x = 32 + side * (13 + i * 7)
            b.append(ellipse(x, 20, 4, 2.4, stroke=INK, sw=2.4))
            b.append(ellipse(x, 20, 4, 2.4, stroke=IRON_L, sw=1))
    b += [circle(32, 20, 13, fill=IRON, stroke=INK, sw=1.2), circle(32, 20, 10, fill=IRON_D, stroke=IRON_L, sw=0.8),
          circle(32, 20, 6, fill=C["torch"], opacity=0.35), poly(star(32, 20, 5.4, 2.2, 6, 0.0), fill=FX["fire_mid"], stroke=INK, sw=0.6),
          circle(32, 20, 1.6, fill=FX["fire_core"]), ellipse(27.5, 14, 3, 1.6, fill="#ffffff", opacity=0.25)]
    return document(64, 40, "".join(b))


# --- walls and locks ---------------------------------------------------------

def fire_wall():
    """The wall a bonfire removes: fitted stones across a passage, 32 x 48, with
    the fire's sign cut into the middle stone and a cold seam of mortar."""
    b = blocks(0, 0, 32, 48, 8, 16, seed=2, base=shade(C["stone"], 0.04))
    b.append(rect(0, 0, 32, 48, stroke=INK, sw=1.2))
    b += [rect(8, 16, 16, 16, fill=C["stone_shade"], stroke=INK, sw=0.8),
          g(poly(star(0, 0, 5.4, 2, 6, 0.0), stroke=C["torch"], sw=0.9, opacity=0.75), "translate(16,24)"),
          circle(16, 24, 1.3, fill=C["torch"], opacity=0.8)]
    return document(32, 48, "".join(b))


def lock_bars(colour):
    """A lock across a passage: iron bars 32 x 48 under a padlock of the key's colour."""
    c, cd, cl = LOCKS[colour]
    b = [rect(0, 0, 32, 4, fill=IRON, stroke=INK, sw=0.9), rect(0, 44, 32, 4, fill=IRON, stroke=INK, sw=0.9)]
    for x in (3, 10, 17, 24):
        b.append(rect(x, 3, 4, 42, fill=IRON, stroke=INK, sw=0.8))
        b.append(rect(x + 0.8, 3.5, 1, 41, fill=IRON_L))
    b.append(rect(0, 22, 32, 4, fill=IRON, stroke=INK, sw=0.9))
    # the padlock
    b += [path("M11,22 L11,17 C11,11 21,11 21,17 L21,22", stroke=INK, sw=3.6),
          path("M11,22 L11,17 C11,11 21,11 21,17 L21,22", stroke=IRON_L, sw=1.6),
          rect(8, 21, 16, 13, fill=c, stroke=INK, sw=1, rx=2),
          rect(9, 22, 14, 2, fill=cl, opacity=0.8), rect(9, 31, 14, 2, fill=cd),
          circle(16, 26.5, 1.7, fill=INK), rect(15.3, 27, 1.4, 3.6, fill=INK)]
    return document(32, 48, "".join(b))


def lock_burst(colour):
    """A lock springs open: a ring of glints in the key's colour, 48 x 48."""
    c, cd, cl = LOCKS[colour]
    b = [circle(24, 24, 22, fill=cl, opacity=0.12), circle(24, 24, 12, fill=cl, opacity=0.22)]
    for i in range(8):
        a = i * math.pi / 4
        b.append(line(24 + 9 * math.cos(a), 24 + 9 * math.sin(a), 24 + 19 * math.cos(a), 24 + 19 * math.sin(a), cl, 1.2))
    b.append(poly(star(24, 24, 7, 2, 4, 0.0), fill=FX["spark"]))
    return document(48, 48, "".join(b))


# --- lifts --------------------------------------------------------------------

def lift_platform():
    """A lift's floor, 48 x 16: planks on an iron frame, with the two rings
    where the chains take it."""
    b = [rect(0, 4, 48, 8, fill=WOOD, stroke=INK, sw=1)]
    for x in range(0, 48, 8):
        b.append(rect(x + 0.4, 4.4, 7.2, 7.2, fill=WOOD if (x // 8) % 2 else shade(WOOD, 0.07), stroke=WOOD_D, sw=0.5))
        b.append(rect(x + 1, 5, 6, 1, fill=WOOD_L, opacity=0.7))
    b += [rect(0, 11, 48, 4, fill=IRON, stroke=INK, sw=0.9), rect(0.6, 11.6, 46.8, 1, fill=IRON_L)]
    for x in (5, 43):
        b += [circle(x, 3, 2.6, stroke=INK, sw=2.2), circle(x, 3, 2.6, stroke=IRON_L, sw=0.9)]
    for x in range(4, 48, 8):
        b.append(circle(x, 13, 0.9, fill=IRON_L))
    return document(48, 16, "".join(b))


def lift_chain():
    """A chain 6 wide and 256 long, links alternating face and edge, long
    enough to reach from a lift up into the dark of its shaft."""
    b = []
    for i, y in enumerate(range(0, 256, 6)):
        if i % 2 == 0:
            b += [ellipse(3, y + 3.5, 2.2, 3.6, stroke=INK, sw=1.8), ellipse(3, y + 3.5, 2.2, 3.6, stroke=IRON_L, sw=0.7)]
        else:
            b += [rect(2.1, y, 1.8, 7, fill=IRON, stroke=INK, sw=0.5)]
    return document(6, 256, "".join(b))


# --- the pause map -------------------------------------------------------------

def map_here():
    """The frame around the current room on the pause map: gold corners and
    a red heart of a dot, 60 x 34 (a room's box and a little more)."""
    gold, red = UI["frame_light"], UI["crimson_light"]
    b = []
    for (x, y, dx, dy) in ((1, 1, 1, 1), (59, 1, -1, 1), (1, 33, 1, -1), (59, 33, -1, -1)):
        b.append(polyline([(x, y + 8 * dy), (x, y), (x + 10 * dx, y)], INK, 3.4))
        b.append(polyline([(x, y + 8 * dy), (x, y), (x + 10 * dx, y)], gold, 1.8))
    b += [circle(30, 17, 5, fill=red, opacity=0.35), circle(30, 17, 3, fill=red, stroke=INK, sw=1),
          circle(29.2, 16.2, 0.9, fill="#ffffff", opacity=0.7)]
    return document(60, 34, "".join(b))


def build(art_dir):
    out = []
    pd = os.path.join(art_dir, "props")
    pictures = [("bonfire_cold", bonfire_base(False)), ("bonfire_lit", bonfire_base(True)),
                ("bonfire_burst", bonfire_burst()), ("gate_frame", gate_frame()), ("gate_half_left", gate_half(True)),
                ("gate_half_right", gate_half(False)), ("gate_seal", gate_seal()), ("fire_wall", fire_wall()),
                ("lift_platform", lift_platform()), ("lift_chain", lift_chain())]
    for colour in LOCKS:
        pictures += [(f"lock_{colour}", lock_bars(colour)), (f"lock_burst_{colour}", lock_burst(colour))]
    for name, doc in pictures:
        write(os.path.join(pd, name + ".svg"), doc)
        out.append(f"props/{name}.svg")
    bonfire_flame(art_dir)
    out += ["bonfire_flame.svg", "bonfire_flame.sheet.json", "bonfire_flame.anim.json"]
    write(os.path.join(art_dir, "ui", "map_here.svg"), map_here())
    out.append("ui/map_here.svg")
    return out
