"""Light and depth: the glows laid over fire with the additive blend, the shaft
of pale light where a room opens upward, the vignette that darkens the edges of
the screen, and the
landmarks each catacomb room is remembered by (an ossuary wall, a fallen statue,
a hanging bell, a broken arch, a high window).

A glow is black where it adds nothing: with the additive blend its colour is
the light it lends. The landmarks on the back wall carry no ink outline and
stay inside the back wall's values, so the play layer still reads first.
"""
import math
import os

from svg import (PAL, INK, circle, document, ellipse, g, line, linear_gradient, mix, n, path, poly, radial_gradient,
                 rect, rng, shade, write)

C = PAL["catacombs"]
S = PAL["sewers"]


def glow(size, colour, strength):
    """A round pool of light: strongest in the middle, gone at the rim."""
    r = size / 2
    defs = radial_gradient("glow", r, r, r, [(0, colour, strength), (0.35, colour, strength * 0.55),
                                               (0.7, colour, strength * 0.18), (1, colour, 0)])
    return document(size, size, rect(0, 0, size, size, fill="url(#glow)"), defs)


def shaft(w, h, colour):
    """Light falling from an opening above: wide at the floor, fading down."""
    defs = linear_gradient("shaft", 0, 0, 0, h, [(0, colour, 0.34), (0.6, colour, 0.14), (1, colour, 0)])
    top0, top1 = w * 0.3, w * 0.7
    body = poly([(top0, 0), (top1, 0), (w, h), (0, h)], fill="url(#shaft)")
    r = rng(17)
    for _ in range(5):   # motes in the light
        x, y = r.uniform(w * 0.3, w * 0.7), r.uniform(h * 0.1, h * 0.7)
        body += circle(x, y, r.uniform(0.5, 0.9), fill=colour, opacity=0.35)
    return document(w, h, body, defs)


def vignette_side(w, h, edge, right=False):
    """A side of the vignette: the area's shadow at the screen's edge, fading to
    nothing towards the middle. Laid over the frame (alpha): a multiplied
    picture costs the software renderer twice as much per pixel, and the
    vignette is the widest thing drawn over the play."""
    x0, x1 = (w, 0) if right else (0, w)
    defs = linear_gradient("vig", x0, 0, x1, 0, [(0, edge, 0.7), (0.35, edge, 0.35), (1, edge, 0)])
    return document(w, h, rect(0, 0, w, h, fill="url(#vig)"), defs)


# --- landmarks --------------------------------------------------------------

def back(c, k):
    """A back-wall tone: the area's stone darkened and a little greyed."""
    return shade(mix(c["stone"], "#3a3640", 0.25), k)


def skull_dim(x, y, s, tone, hole):
    return g([circle(0, 0, 2.6, fill=tone), rect(-1.5, 1.2, 3, 1.8, fill=tone),
              circle(-1, -0.1, 0.75, fill=hole), circle(1, -0.1, 0.75, fill=hole)],
             f"translate({n(x)},{n(y)}) scale({n(s)})")


def ossuary():
    """A great wall of stacked skulls and long bones in three bays, 160 x 96."""
    w, h = 160, 96
    dark, mid, lit = back(C, -0.55), back(C, -0.4), back(C, -0.28)
    bone, hole = shade(C["bone"], -0.5), shade(C["mortar"], -0.2)
    b = [rect(0, 0, w, h, fill=dark)]
    r = rng(23)
    for bay in range(3):
        x0 = 6 + bay * 52
        b.append(path(f"M{x0},{h} L{x0},26 C{x0},8 {x0 + 44},8 {x0 + 44},26 L{x0 + 44},{h} Z", fill=mid))
        b.append(path(f"M{x0 + 3},{h} L{x0 + 3},27 C{x0 + 3},12 {x0 + 41},12 {x0 + 41},27 L{x0 + 41},{h} Z", fill=hole))
        for row, y in enumerate(range(24, h - 2, 7)):
            if row % 3 == 2:   # a course of long bones between the rows of skulls
                for k in range(4):
                    xx = x0 + 5 + k * 9 + r.uniform(-1, 1)
                    b.append(line(xx, y, xx + 8, y + r.uniform(-0.6, 0.6), bone, 1.4))
                continue
            for k in range(5):
                xx = x0 + 7 + k * 7.5 + (3.5 if row % 2 else 0)
                if xx > x0 + 40 or (y < 30 and abs(xx - x0 - 22) > 12):
                    continue
                b.append(skull_dim(xx, y, 1.05 + r.uniform(-0.1, 0.1), shade(bone, r.uniform(-0.15, 0.1)), hole))
    for x in (2, 54, 106, 156):   # piers between the bays
        b += [rect(x, 6, 4, h - 6, fill=lit), rect(x - 1, 4, 6, 4, fill=lit)]
    b.append(rect(0, 0, w, 5, fill=lit))
    return document(w, h, "".join(b))


def fallen_statue():
    """A robed statue thrown from its pedestal, lying broken on the floor: 96 x 32
    (the bottom is the floor line). A play-layer prop: outlined in ink."""
    m, ms, md = PAL["temple"]["marble"], PAL["temple"]["marble_shade"], PAL["temple"]["marble_dark"]
    m, ms, md = shade(m, -0.35), shade(ms, -0.35), shade(md, -0.3)
    b = [rect(64, 14, 28, 18, fill=shade(C["stone"], -0.1), stroke=INK, sw=1),   # the toppled pedestal
         rect(64, 14, 28, 3, fill=C["stone_light"], stroke=INK, sw=0.6),
         # the body, lying on its side, head to the left
         path("M10,30 C8,22 16,17 26,18 L56,20 C62,21 64,26 62,31 L12,31 Z", fill=m, stroke=INK, sw=1),
         path("M24,19 C30,24 40,25 56,22", stroke=ms, sw=1.2),
         path("M22,26 C34,29 46,29 60,27", stroke=md, sw=1),
         circle(10, 21, 6, fill=m, stroke=INK, sw=1),            # the head, broken from the neck
         path("M5,20 C6,15 13,14 15,18", stroke=ms, sw=1.2),
         poly([(16, 24), (19, 22), (20, 26)], fill=md, stroke=INK, sw=0.6),
         # the arm snapped off and lying apart
         path("M34,31 L46,28 L47,31 Z", fill=ms, stroke=INK, sw=0.8),
         # chips and rubble
         poly([(2, 31.5), (5, 28), (8, 31.5)], fill=md, stroke=INK, sw=0.6),
         poly([(58, 31.5), (60, 29), (63, 31.5)], fill=md, stroke=INK, sw=0.6),
         rect(88, 28, 6, 3.5, fill=C["stone_shade"], stroke=INK, sw=0.6)]
    return document(96, 32, "".join(b))


def bell():
    """A great bronze bell hung from a beam by a chain, 48 x 72 (the beam at the top)."""
    bronze, bl, bd = "#7a5a2e", "#a37a3e", "#4a3418"
    b = [rect(0, 0, 48, 7, fill=PAL["hero"]["leather"], stroke=INK, sw=1), rect(0, 0, 48, 2, fill=PAL["hero"]["leather_light"]),
         ]
    for i in range(5):
        b.append(ellipse(24, 10 + i * 4, 1.5, 2.3, stroke=INK, sw=1.5))
        b.append(ellipse(24, 10 + i * 4, 1.5, 2.3, stroke="#77707e", sw=0.7))
    b += [path("M21,30 L27,30 L28,34 L20,34 Z", fill=bd, stroke=INK, sw=0.8),
          path("M20,34 C12,36 12,48 10,58 C8,64 5,66 4,68 L44,68 C43,66 40,64 38,58 C36,48 36,36 28,34 Z",
               fill=bronze, stroke=INK, sw=1),
          path("M18,37 C14,42 14,52 11,62", stroke=bl, sw=2),
          path("M4,68 L44,68 L44,70 L4,70 Z", fill=bd, stroke=INK, sw=0.8),
          rect(10, 58, 28, 1.6, fill=bd), rect(12, 44, 24, 1.2, fill=bd),
          circle(24, 70.5, 2.2, fill=bd, stroke=INK, sw=0.7)]
    return document(48, 72, "".join(b))


def broken_arch():
    """A ruined arch on the back wall, its right side fallen: 112 x 128."""
    w, h = 112, 128
    mid, lit, dark = back(C, -0.35), back(C, -0.22), back(C, -0.55)
    b = [rect(4, 40, 18, h - 40, fill=mid), rect(4, 40, 4, h - 40, fill=lit),          # the left pier, whole
         rect(0, h - 10, 26, 10, fill=lit),
         rect(86, 84, 18, h - 84, fill=mid), rect(86, 84, 4, h - 84, fill=lit),       # the right pier, broken
         poly([(86, 84), (92, 78), (97, 82), (104, 76), (104, 84)], fill=mid)]
    cx, cy, ro, ri = 56, 46, 52, 40
    for i in range(6):   # the voussoirs still standing, from the left
        a0, a1 = math.pi + i * math.pi / 9, math.pi + (i + 1) * math.pi / 9
        pts = [(cx + ro * math.cos(a0), cy + ro * math.sin(a0)), (cx + ro * math.cos(a1), cy + ro * math.sin(a1)),
               (cx + ri * math.cos(a1), cy + ri * math.sin(a1)), (cx + ri * math.cos(a0), cy + ri * math.sin(a0))]
        b.append(poly(pts, fill=lit if i % 2 else mid))
        b.append(poly(pts, stroke=dark, sw=0.8))
    r = rng(29)
    for _ in range(7):   # fallen stones at the foot of the broken side
        x = r.uniform(66, 110)
        b.append(poly([(x, h), (x + r.uniform(3, 7), h - r.uniform(3, 8)), (x + r.uniform(8, 12), h)], fill=mid))
    return document(w, h, "".join(b))


def window():
    """A tall arched window high in the back wall, barred, pale night beyond: 40 x 72."""
    mid, lit = back(C, -0.3), back(C, -0.18)
    defs = linear_gradient("night", 0, 8, 0, 70, [(0, "#8a86b0", 1), (1, "#3a3456", 1)])
    b = [path("M2,72 L2,20 C2,4 38,4 38,20 L38,72 Z", fill=mid),
         path("M7,68 L7,21 C7,10 33,10 33,21 L33,68 Z", fill="url(#night)"),
         rect(2, 66, 36, 6, fill=lit)]
    for x in (14, 20, 26):
        b.append(line(x, 11, x, 68, "#1a1422", 1.4))
    b.append(line(7, 40, 33, 40, "#1a1422", 1.4))
    return document(40, 72, "".join(b), defs)


def build(art_dir):
    out = []
    ld = os.path.join(art_dir, "light")
    items = {
        "light/glow_torch.svg": glow(96, C["torch"], 0.42),
        "light/glow_candle.svg": glow(56, C["torch_hot"], 0.3),
        "light/glow_fire.svg": glow(192, C["torch"], 0.5),       # a bonfire's pool of light
        "light/shaft.svg": shaft(64, 240, "#c8c0e8"),
        "light/vignette_left.svg": vignette_side(48, 360, "#0a0610"),
        "light/vignette_right.svg": vignette_side(48, 360, "#0a0610", right=True),
        "light/vignette_sewers_left.svg": vignette_side(48, 360, "#040a08"),
        "light/vignette_sewers_right.svg": vignette_side(48, 360, "#040a08", right=True),
        "props/ossuary.svg": ossuary(),
        "props/fallen_statue.svg": fallen_statue(),
        "props/bell.svg": bell(),
        "props/broken_arch.svg": broken_arch(),
        "props/window.svg": window(),
    }
    os.makedirs(ld, exist_ok=True)
    for name, doc in items.items():
        write(os.path.join(art_dir, name), doc)
        out.append(name)
    return out
