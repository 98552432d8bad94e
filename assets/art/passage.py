"""Passage tiles (an atlas of 16x16 tiles with the catacombs' names), passage props,
the lantern and two parallax layers.

The passage is the old smugglers' road between the catacombs and the gitanes
quarter: dusty ochre masonry shored up with old timber. The tiles are the
catacomb blocks in ochre, with a film of dust along every walking surface and,
on the wall variations, a timber shore or a patch of fallen plaster; the
one-way platforms are plank walks on a beam. Behind the play the back masonry
is darker and greyer than the stone in front, and a timber post ("p") stands
in it, and where it has fallen away its edges are broken (brick_bg_top,
_bottom, _left, _right) and the layers behind show. The lantern hangs on a
chain; its light is a pool added over what is behind it (light/glow_lantern.svg,
the additive glow of the light recipe). The
brazier of the ember hall and shrine stands on three legs, its fire flickering.
"""
import os
import sys

from svg import (stacked, Atlas, PAL, INK, anim, circle, document, g, line, linear_gradient, mix, n, path, poly, polyline, rect, rng,
                 shade, sheet, write)

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from catacombs import SOLID_TILES, T, W, H, shown, block_tile, ragged, stones, wrap  # noqa: E402
from light import glow, vignette_side  # noqa: E402

SEED = 23
HOLLOW = "#100b08"   # the dark inside arcades and doorways


def colours():
    c = dict(PAL["passage"])
    grey = "#4a4642"
    c.update(mortar=shade(c["stone_dark"], -0.35),
             dust=mix(c["stone_light"], "#d8c8a0", 0.45), dust_shade=shade(c["stone_light"], -0.15),
             wood_light=shade(c["wood"], 0.3), wood_dark=shade(c["wood"], -0.45), wood_mid=shade(c["wood"], 0.1),
             iron="#3e3834", iron_light="#6e665c",
             lantern_hot=mix(c["lantern"], "#fff4d8", 0.55), lantern_deep=shade(c["lantern"], -0.25),
             # behind the play: the farther, the darker and greyer, towards the passage's sky, a brown black
             back=mix(c["stone"], grey, 0.28),
             sky_top="#0e0a08", sky_bottom=shade(mix(c["stone_dark"], grey, 0.3), -0.35),
             far=shade(mix(c["stone_dark"], grey, 0.35), -0.1), mid=shade(mix(c["stone_shade"], grey, 0.3), -0.38))
    return c


# --- tiles ------------------------------------------------------------------

def dust_film(c, seed, x0=0.0, x1=T):
    """Dust on a walking surface: a pale line at the same height on every tile edge,
    and a few grains and a scuff."""
    r = rng(seed)
    out = [rect(x0, 0.5, x1 - x0, 1.1, fill=c["dust"], opacity=0.75)]
    for _ in range(3):
        out.append(rect(r.uniform(x0 + 1, x1 - 2), r.uniform(1.7, 3), r.uniform(0.6, 1.4), 0.6, fill=c["dust"], opacity=0.6))
    return out


def shore(c, x):
    """A timber shore set into the masonry, lit on its left face, with a nail head."""
    return [rect(x, 0, 4, T, fill=c["wood"]), rect(x, 0, 1, T, fill=c["wood_light"]), rect(x + 3, 0, 1, T, fill=c["wood_dark"]),
            line(x + 2, 3, x + 2.4, 9, c["wood_dark"], 0.4), circle(x + 2, 12, 0.6, fill=c["iron_light"])]


def plaster(c, seed):
    """A patch of old plaster still clinging to the stones, its edge broken."""
    r = rng(seed)
    pts = [(3 + r.uniform(-1, 1), 3 + r.uniform(-1, 1)), (10 + r.uniform(-1, 2), 2.5), (12.5, 7 + r.uniform(-1, 1)),
           (9, 11 + r.uniform(-1, 1)), (4, 10), (2.5, 7)]
    return [poly(pts, fill=mix(c["stone_light"], c["dust"], 0.5), opacity=0.5),
            polyline(pts[:3], stroke=shade(c["stone_light"], 0.2), sw=0.5, opacity=0.6)]


def passage_block(c, seed, top=False, bottom=False, left=False, right=False, deco=None):
    body = block_tile(c, seed, top=top, bottom=bottom, left=left, right=right)
    k = int(top) + int(bottom) + int(left) + int(right)
    base, outline = body[:len(body) - k], body[len(body) - k:]
    extra = []
    if deco == "shore":
        extra += shore(c, 6)
    elif deco == "plaster":
        extra += plaster(c, seed + 5)
    if top:
        extra += dust_film(c, seed + 301)
    return base + extra + outline


def plank_platform(c, kind):
    """A plank walk 6 thick on a squared beam; the ends rest on a bracket."""
    x0 = 1.5 if kind == "left" else 0
    x1 = T - 1.5 if kind == "right" else T
    out = back_stones(c, SEED + 60)
    out += [rect(x0, 0.5, x1 - x0, 4, fill=c["wood_mid"]), rect(x0, 0.5, x1 - x0, 1.2, fill=c["wood_light"]),
            rect(x0, 3.6, x1 - x0, 0.9, fill=c["wood_dark"]),
            rect(x0, 4.5, x1 - x0, 2, fill=c["wood_dark"])]
    for x in (4.5, 12.5) if kind != "right" else (4.5,):   # plank joints and their nails
        out += [line(x, 0.8, x, 4.4, INK, 0.6), circle(x - 1.3, 2.3, 0.4, fill=c["iron_light"]), circle(x + 1.3, 2.3, 0.4, fill=c["iron_light"])]
    out.append(path(f"M{n(x0)},0.5 L{n(x1)},0.5", stroke=INK, sw=1))
    out.append(path(f"M{n(x0)},6.5 L{n(x1)},6.5", stroke=INK, sw=1))
    if kind == "left":
        out += [path("M1.5,0.5 L1.5,6.5", stroke=INK, sw=1),
                poly([(2.5, 6.5), (8, 6.5), (2.5, 12)], fill=c["wood"], stroke=INK, sw=0.8)]   # bracket
    if kind == "right":
        out += [path("M14.5,0.5 L14.5,6.5", stroke=INK, sw=1),
                poly([(8, 6.5), (13.5, 6.5), (13.5, 12)], fill=c["wood"], stroke=INK, sw=0.8)]
    return out


def back_colours(c):
    return dict(c, stone=c["back"], stone_light=mix(c["stone_light"], "#6a6660", 0.4), stone_shade=mix(c["stone_shade"], "#3a3836", 0.4))


def back_stones(c, seed, dark=0.46):
    """The back wall: the passage's masonry, darker and greyer than the stone in front."""
    return stones(back_colours(c), seed, dark=dark, rows=4)


def background(c, at):
    at.add("brick_bg", T, T, back_stones(c, SEED + 60))
    # a band of dust-stain down the wall, so a column of them reads as old seepage
    at.add("brick_bg_2", T, T, back_stones(c, SEED + 61) + [rect(5, 0, 5, T, fill=c["dust_shade"], opacity=0.08)])
    at.add("brick_bg_dark", T, T, back_stones(c, SEED + 62, dark=0.66))
    # a timber post in the back wall, from floor to vault
    post = shade(c["wood"], -0.3)
    at.add("bg_column", T, T, [rect(0, 0, T, T, fill=shade(c["back"], -0.62)), rect(4, 0, 8, T, fill=post),
                               rect(4, 0, 2, T, fill=shade(c["wood_light"], -0.3)), rect(10, 0, 2, T, fill=shade(c["wood_dark"], -0.2)),
                               line(7.5, 2, 8, 11, shade(post, -0.3), 0.5)])
    # the sparse back wall's broken edges, where open darkness (and the layers behind) begins
    for i, side in enumerate(("top", "bottom", "left", "right")):
        at.add(f"brick_bg_{side}", T, T, ragged(back_colours(c), SEED + 90 + i, side, dark=0.46))


# --- props ------------------------------------------------------------------

def lantern_body(c, glow_k, lean):
    """A hanging iron lantern 16 x 32: chain from the top edge, a hood, four panes lit
    from the flame inside; pivot in the centre."""
    hot, deep = c["lantern_hot"], c["lantern"]
    body = [circle(8, 21, 7.5 * glow_k, fill=deep, opacity=0.14)]
    for i in range(3):   # the chain
        body += [rect(7.2, 0.5 + i * 3, 1.6, 2.6, fill=c["iron"], stroke=INK, sw=0.4)]
    body += [path("M8,9 L12.5,13 L3.5,13 Z", fill=c["iron"], stroke=INK, sw=0.7),   # hood
             circle(8, 9, 1.2, fill=c["iron_light"], stroke=INK, sw=0.4),
             rect(4, 13, 8, 12, fill=deep, stroke=INK, sw=0.8),                        # the panes
             rect(5, 14, 6, 10, fill=hot, opacity=0.9),
             line(8, 13, 8, 25, c["iron"], 1.0), line(4, 19, 12, 19, c["iron"], 0.7),
             rect(3.2, 25, 9.6, 2, fill=c["iron"], stroke=INK, sw=0.6),                # base
             path("M6,27 L10,27 L8,29.5 Z", fill=c["iron"], stroke=INK, sw=0.5)]
    # the flame behind the panes
    fx = 8 + lean
    body += [path(f"M6.8,23 C6.6,21 {n(fx)},19.5 {n(fx)},{n(17.5 - glow_k)} C{n(fx + 0.5)},19.8 9.4,21 9.2,23 Z", fill=PAL["fx"]["fire_mid"]),
             path(f"M7.4,23 C7.4,22 {n(fx)},21 {n(fx)},{n(19.6 - glow_k * 0.5)} C{n(fx + 0.3)},21 8.6,22 8.6,23 Z", fill=PAL["fx"]["fire_core"])]
    return "".join(body)


def lantern(c, out_dir):
    frames = [lantern_body(c, 1.0, 0), lantern_body(c, 1.06, 0.4), lantern_body(c, 0.96, -0.3), lantern_body(c, 1.03, 0.2)]
    sheet("lantern", out_dir, frames, 16, 32, pivot=(0.5, 0.5))
    anim("lantern", out_dir, {"burn": {"frames": [0, 1, 2, 3, 2, 1], "fps": 7, "loop": True}}, {"0": "burn"})


def brazier_body(c, k, lean):
    """An iron brazier 24 x 32 on three legs, bottom edge on the floor, its bowl full of
    embers and a low fire; the glow stays inside the frame."""
    fx = PAL["fx"]
    body = [circle(12, 12, 11 * k, fill=c["lantern"], opacity=0.1), circle(12, 13, 7 * k, fill=fx["fire_mid"], opacity=0.12),
            line(7, 21, 4, 31.5, INK, 2.2), line(17, 21, 20, 31.5, INK, 2.2), line(12, 22, 12, 31.5, INK, 2.2),
            line(7, 21, 4, 31.5, c["iron"], 1), line(17, 21, 20, 31.5, c["iron"], 1), line(12, 22, 12, 31.5, c["iron"], 1),
            path("M3,16 L21,16 C20,21 16,23 12,23 C8,23 4,21 3,16 Z", fill=c["iron"], stroke=INK, sw=0.9),
            path("M4.5,17.5 C6,20.5 9,21.6 12,21.6", stroke=c["iron_light"], sw=0.7),
            rect(2.5, 15, 19, 2, fill=c["iron_light"], stroke=INK, sw=0.6)]
    tx = 12 + lean
    h = 9 * k
    body += [path(f"M5,15.5 C5,12 {n(tx - 3)},{n(14 - h * .5)} {n(tx)},{n(15 - h)} C{n(tx + 2)},{n(14 - h * .5)} 19,12 19,15.5 Z",
                  fill=fx["fire_mid"], stroke=fx["fire_edge"], sw=0.6),
             path(f"M8,15.5 C8,13.5 {n(tx - 1)},{n(15 - h * .55)} {n(tx)},{n(15 - h * .7)} C{n(tx + 1)},{n(15 - h * .55)} 16,13.5 16,15.5 Z",
                  fill=fx["fire_core"])]
    for x in (6.5, 10, 14, 17.5):   # embers on the rim
        body.append(circle(x, 15.2, 0.9, fill=fx["fire_edge"]))
    return "".join(body)


def brazier(c, out_dir):
    frames = [brazier_body(c, 1.0, 0), brazier_body(c, 1.06, 0.8), brazier_body(c, 0.94, -0.6), brazier_body(c, 1.04, 0.3)]
    sheet("brazier", out_dir, frames, 24, 32, pivot=(0.5, 0.0))
    anim("brazier", out_dir, {"burn": {"frames": [0, 1, 2, 3, 2, 1], "fps": 8, "loop": True}}, {"0": "burn"})


def beam(c):
    """A squared timber crossbeam 64 x 12 on the back wall, with its iron straps."""
    out = [rect(0.5, 1, 63, 10, fill=c["wood"], stroke=INK, sw=1), rect(1, 1.5, 62, 2, fill=c["wood_light"]),
           rect(1, 8.5, 62, 2, fill=c["wood_dark"])]
    r = rng(SEED + 90)
    for _ in range(5):   # grain
        x = r.uniform(4, 50)
        out.append(line(x, r.uniform(4, 7.5), x + r.uniform(6, 12), r.uniform(4, 7.5), c["wood_dark"], 0.5))
    for x in (6, 56):
        out += [rect(x, 0.5, 3, 11, fill=c["iron"], stroke=INK, sw=0.5), circle(x + 1.5, 6, 0.6, fill=c["iron_light"])]
    return out


def arcade(c):
    """An opening in the back wall 48 x 64, bottom edge on the floor: a round arch on two
    piers, dark inside, with a second arch far behind it."""
    st, lit, dk = shade(c["back"], -0.25), shade(c["stone_light"], -0.3), shade(c["back"], -0.5)
    return [path("M2,64 L2,22 C2,2 46,2 46,22 L46,64 Z", fill=st),
            path("M8,64 L8,24 C8,9 40,9 40,24 L40,64 Z", fill=HOLLOW),
            path("M15,64 L15,32 C15,22 33,22 33,32 L33,64 Z", fill=shade(c["far"], -0.2)),
            path("M18,64 L18,34 C18,27 30,27 30,34 L30,64 Z", fill=HOLLOW),
            path("M2,22 C2,2 46,2 46,22", stroke=lit, sw=1.6),
            rect(2, 22, 6, 42, fill=shade(st, 0.06)), rect(40, 22, 6, 42, fill=dk),
            rect(0, 20, 10, 3, fill=lit), rect(38, 20, 10, 3, fill=dk),
            rect(23, 4, 2.5, 6, fill=lit)]   # keystone


def crate(c):
    """A smuggler's crate 32 x 32, bottom edge on the floor: planks in a frame, braced."""
    w, wl, wd = c["wood_mid"], c["wood_light"], c["wood_dark"]
    out = [rect(1, 1, 30, 31, fill=w, stroke=INK, sw=1)]
    for y in (9, 17, 25):
        out.append(line(3, y, 29, y, wd, 0.7))
    out += [rect(1, 1, 30, 3, fill=wl, stroke=INK, sw=0.7), rect(1, 29, 30, 3, fill=wd, stroke=INK, sw=0.7),
            rect(1, 1, 3, 31, fill=wl, stroke=INK, sw=0.7), rect(28, 1, 3, 31, fill=wd, stroke=INK, sw=0.7),
            poly([(4, 26), (7, 29), (28, 7), (25, 4)], fill=w, stroke=INK, sw=0.7), line(5.5, 26.5, 26, 5.5, wl, 0.6)]
    for x, y in ((2.5, 2.5), (29.5, 2.5), (2.5, 30.5), (29.5, 30.5)):
        out.append(circle(x, y, 0.7, fill=c["iron_light"]))
    out.append(rect(10, 12, 12, 5, fill=shade(w, -0.2), opacity=0.7))   # a stencilled mark, worn
    out.append(path("M12,16 L16,13 L20,16", stroke=c["dust"], sw=0.8, opacity=0.6))
    return out


def barrel(c):
    """A barrel 20 x 24, bottom edge on the floor, bound with two iron hoops."""
    w, wl, wd = c["wood_mid"], c["wood_light"], c["wood_dark"]
    return [path("M3,1 C1,8 1,16 3,23 L17,23 C19,16 19,8 17,1 Z", fill=w, stroke=INK, sw=1),
            path("M5,1.5 C3.5,8 3.5,16 5,22.5", stroke=wl, sw=1.2), path("M15,1.5 C16.5,8 16.5,16 15,22.5", stroke=wd, sw=1.4),
            line(10, 1.5, 10, 22.5, wd, 0.5),
            path("M2.2,5 L17.8,5", stroke=c["iron"], sw=1.8), path("M2.2,19 L17.8,19", stroke=c["iron"], sw=1.8),
            path("M2.4,4.4 L6,4.4", stroke=c["iron_light"], sw=0.5), path("M2.4,18.4 L6,18.4", stroke=c["iron_light"], sw=0.5),
            rect(3, 0.5, 14, 1.5, fill=wd, stroke=INK, sw=0.5)]


def lock_bars(c):
    """Iron bars 32 x 48 across a passage, bottom edge on the floor, held by a green
    padlock: the green lock of the ember hall."""
    green, green_l = "#3f8a4a", "#7ac07a"
    out = [rect(1, 1, 30, 3, fill=c["iron"], stroke=INK, sw=0.8), rect(1, 44, 30, 3, fill=c["iron"], stroke=INK, sw=0.8)]
    for i in range(5):
        x = 4 + i * 6
        out += [rect(x - 1.2, 4, 2.4, 40, fill=c["iron"], stroke=INK, sw=0.6), line(x - 0.5, 5, x - 0.5, 43, c["iron_light"], 0.6)]
    out += [rect(1, 22, 30, 2.6, fill=c["iron"], stroke=INK, sw=0.6),
            path("M12.5,22 L12.5,18.5 C12.5,14.5 19.5,14.5 19.5,18.5 L19.5,22", stroke=INK, sw=2.4),
            path("M12.5,22 L12.5,18.5 C12.5,14.5 19.5,14.5 19.5,18.5 L19.5,22", stroke=c["iron_light"], sw=1),
            rect(10.5, 21, 11, 10, rx=1.5, fill=green, stroke=INK, sw=0.9), rect(11.5, 22, 3, 8, fill=green_l, opacity=0.7),
            circle(16, 25, 1.3, fill=INK), rect(15.4, 25, 1.2, 3.4, fill=INK)]
    return out


def sealed_door(c):
    """A doorway 32 x 48 bricked up and sealed by fire, bottom edge on the floor: the
    embers of the seal glow in its joints."""
    fx = PAL["fx"]
    out = [path("M1,48 L1,14 C1,3 31,3 31,14 L31,48 Z", fill=shade(c["stone"], -0.2), stroke=INK, sw=1)]
    for row, y in enumerate(range(42, 10, -6)):
        x = 2 - (4 if row % 2 else 0)
        while x < 30:
            x0, x1 = max(x, 3), min(x + 8, 29)
            if x1 - x0 > 1:
                out.append(rect(x0 + 0.4, y + 0.4, x1 - x0 - 0.8, 5.2, fill=shade(c["stone"], -0.05 if (row + x) % 3 else -0.15)))
            x += 8
    out += [polyline([(8, 44), (10, 36), (9, 30), (13, 24), (12, 18)], stroke=fx["fire_edge"], sw=1.2),
            polyline([(8, 44), (10, 36), (9, 30), (13, 24), (12, 18)], stroke=fx["fire_mid"], sw=0.5),
            polyline([(22, 46), (21, 40), (24, 33), (22, 26)], stroke=fx["fire_edge"], sw=1.2),
            polyline([(22, 46), (21, 40), (24, 33), (22, 26)], stroke=fx["fire_mid"], sw=0.5),
            circle(16, 26, 9, fill=fx["fire_mid"], opacity=0.08),
            path("M1,14 C1,3 31,3 31,14", stroke=shade(c["stone_light"], 0.1), sw=1.4)]
    return out


def props(c):
    return {"lock_bars": (32, 48, lock_bars(c)), "sealed_door": (32, 48, sealed_door(c)),
            "beam": (64, 12, beam(c)),
            "arcade": (48, 64, arcade(c)),
            "crate": (32, 32, crate(c)),
            "barrel": (20, 24, barrel(c))}


def tileset(c):
    at = Atlas("passage", 16 * 12)
    for i, (key, sides) in enumerate(SOLID_TILES):
        at.add(key, T, T, passage_block(c, SEED + i, **sides))
    for i in range(3):
        at.add(f"wall_{i + 2}", T, T, passage_block(c, SEED + 40 + i, deco=("shore", "plaster", None)[i]))
        at.add(f"floor_{i + 2}", T, T, passage_block(c, SEED + 50 + i, top=True))
    for kind, key in (("left", "platform_left"), ("mid", "platform"), ("right", "platform_right")):
        at.add(key, T, T, plank_platform(c, kind))
    background(c, at)
    for key, (w, h, body) in props(c).items():
        at.add(key, w, h, body)
    return at


# --- parallax layers: 640 x 360, tile horizontally --------------------------

def far_layer(c):
    """Opaque: the passage going on into the dark, a vault of receding arches, and far
    off the small lights of other lanterns."""
    defs = linear_gradient("sky", 0, 0, 0, H, [(0, c["sky_top"], 1), (1, c["sky_bottom"], 1)])
    body = [rect(0, 0, W, H, fill="url(#sky)")]
    col = c["far"]
    # rows of arches, each row smaller and darker, towards a dark middle
    # the farthest first: each nearer row frames the one behind it in its openings
    for w, top, tone in ((64, 146, -0.45), (80, 96, -0.25), (128, 40, 0.0)):
        colk = shade(col, tone)
        count = W // w
        for i in range(count):
            x = i * w + w / 2
            pier = w * 0.14
            body += wrap(x, w / 2 + 2, lambda x, w=w, top=top, colk=colk, pier=pier: path(
                f"M{n(x - w / 2)},{H} L{n(x - w / 2)},{n(top)} L{n(x + w / 2)},{n(top)} L{n(x + w / 2)},{H} L{n(x + w / 2 - pier)},{H} "
                f"L{n(x + w / 2 - pier)},{n(top + w * 0.45)} C{n(x + w / 2 - pier)},{n(top + w * 0.08)} {n(x - w / 2 + pier)},{n(top + w * 0.08)} "
                f"{n(x - w / 2 + pier)},{n(top + w * 0.45)} L{n(x - w / 2 + pier)},{H} Z", fill=colk))
        body.append(rect(0, 0, W, top, fill=colk))
    # the floor of the passage far away, and the small lights along it
    body.append(rect(0, 300, W, 60, fill=shade(col, -0.2)))
    body.append(rect(0, 298, W, 3, fill=shade(col, 0.12)))
    r = rng(31)
    for i in range(6):
        x = i * 106 + r.uniform(10, 90)
        y = r.uniform(190, 240)
        body += [circle(x, y, 9, fill=c["lantern"], opacity=0.06), circle(x, y, 4, fill=c["lantern"], opacity=0.12),
                 circle(x, y, 1.3, fill=c["lantern_deep"], opacity=0.6)]
    # dust hanging in the air of the vault
    for _ in range(3):
        x = r.uniform(40, 560)
        body.append(poly([(x, 0), (x + 18, 0), (x + 70, 300), (x + 30, 300)], fill=c["lantern"], opacity=0.025))
    return document(W, H, "".join(body), defs)


def mid_layer(c):
    """Open between the shapes: stone piers carrying an arcade, shored with timber
    crossbeams and props, a walkway and its rubble at the bottom."""
    body = []
    col, lit, dark = c["mid"], shade(c["mid"], 0.1), shade(c["mid"], -0.3)
    wood = shade(mix(c["mid"], c["wood"], 0.5), -0.2)
    wood_lit, wood_dark = shade(wood, 0.12), shade(wood, -0.35)
    for i in range(4):
        x = i * 160
        # a pier with its capital and base
        body += wrap(x, 24, lambda x: g([rect(x - 18, 44, 36, 280, fill=col), rect(x - 18, 44, 5, 280, fill=lit),
                                           rect(x + 13, 44, 5, 280, fill=dark),
                                           rect(x - 23, 36, 46, 10, fill=lit), rect(x - 23, 296, 46, 10, fill=lit)]))
        ax = x + 80
        # the arch between piers
        body += wrap(ax, 64, lambda ax: path(f"M{ax - 62},40 L{ax + 62},40 L{ax + 62},110 C{ax + 42},62 {ax - 42},62 {ax - 62},110 Z", fill=col))
        # a timber crossbeam under the arch, propped by two raking shores
        body += wrap(ax, 64, lambda ax: g([rect(ax - 62, 128, 124, 9, fill=wood), rect(ax - 62, 128, 124, 2, fill=wood_lit),
                                           rect(ax - 62, 135, 124, 2, fill=wood_dark),
                                           poly([(ax - 60, 137), (ax - 52, 137), (ax - 14, 300), (ax - 22, 300)], fill=wood_dark),
                                           poly([(ax + 52, 137), (ax + 60, 137), (ax + 22, 300), (ax + 14, 300)], fill=wood_dark)]))
    body.append(rect(0, 0, W, 42, fill=col))
    # a dim lantern hanging from each arch (unlit ones, farther back, would be dead: these glow faintly)
    for i in range(4):
        ax = i * 160 + 80
        body += [line(ax, 62, ax, 96, dark, 1.2), rect(ax - 4, 96, 8, 11, fill=shade(c["lantern"], -0.55)),
                 circle(ax, 102, 16, fill=c["lantern"], opacity=0.05), circle(ax, 102, 7, fill=c["lantern"], opacity=0.08)]
    # the walkway and its rubble
    body.append(rect(0, 300, W, 14, fill=lit))
    body.append(rect(0, 310, W, 50, fill=col))
    r = rng(8)
    for _ in range(22):
        x = r.uniform(0, W)
        body.append(rect(x, 300 + r.uniform(0, 5), r.uniform(6, 18), 5, fill=lit))
    return document(W, H, "".join(body))


def deep_layer(c):
    """The rooms' backdrop in one opaque picture: the far vault with the mid
    layer's piers, arches and shores laid on it, one plain copy a frame."""
    return shown(stacked(far_layer(c), mid_layer(c), W, H))


def build(art_dir):
    c = colours()
    tileset(c).write(art_dir)
    lantern(c, art_dir)
    brazier(c, art_dir)
    os.makedirs(os.path.join(art_dir, "backgrounds"), exist_ok=True)
    write(os.path.join(art_dir, "backgrounds", "passage_far.svg"), far_layer(c))
    write(os.path.join(art_dir, "backgrounds", "passage_mid.svg"), mid_layer(c))
    write(os.path.join(art_dir, "backgrounds", "passage_deep.svg"), deep_layer(c))
    # the lantern's light, added over what is behind it, and the passage's vignette
    os.makedirs(os.path.join(art_dir, "light"), exist_ok=True)
    write(os.path.join(art_dir, "light", "glow_lantern.svg"), glow(128, c["lantern"], 0.34))
    write(os.path.join(art_dir, "light", "vignette_passage_left.svg"), vignette_side(48, 360, "#0c0805"))
    write(os.path.join(art_dir, "light", "vignette_passage_right.svg"), vignette_side(48, 360, "#0c0805", right=True))
    return ["passage.svg", "passage.atlas.json", "lantern.svg", "lantern.sheet.json", "lantern.anim.json",
            "brazier.svg", "brazier.sheet.json", "brazier.anim.json",
            "backgrounds/passage_far.svg", "backgrounds/passage_mid.svg", "backgrounds/passage_deep.svg",
            "light/glow_lantern.svg",
            "light/vignette_passage_left.svg", "light/vignette_passage_right.svg"]
