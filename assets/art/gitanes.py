"""Gitanes quarter tiles (an atlas of 16x16 tiles with the catacombs' names), a
hanging lantern and two parallax layers of the quarter's roofs at night.

The tiles are the catacomb masonry drawn in the quarter's night-blue stone, so a
room moves to the gitanes by naming the "gitanes" tileset. Behind the play the
houses stand close, gable against gable, their windows lit warm, and strings of
red and gold cloth hang across the lanes between them.
"""
import os
import sys

from svg import Atlas, PAL, INK, circle, document, g, line, linear_gradient, mix, path, poly, rect, rng, shade, write

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from catacombs import SOLID_TILES, T, W, H, block_tile, platform, stones, wrap  # noqa: E402

SEED = 47


def colours():
    p = PAL["gitanes"]
    return dict(stone=p["wall"], stone_shade=p["wall_shade"], stone_dark=shade(p["wall_shade"], -0.3),
                stone_light=p["wall_light"], mortar=shade(p["night"], -0.3),
                night=p["night"], window=p["window"], cloth=p["cloth"], gold=p["cloth_gold"],
                sky_top=shade(p["night"], -0.45), sky_bottom=mix(p["night"], p["wall_shade"], 0.5),
                far=shade(mix(p["night"], p["wall_shade"], 0.4), -0.1), mid=shade(p["wall_shade"], -0.25))


# --- tiles ------------------------------------------------------------------

def tileset(c):
    at = Atlas("gitanes", 16 * 12)
    for i, (key, sides) in enumerate(SOLID_TILES):
        at.add(key, T, T, block_tile(c, SEED + i, **sides))
    for i in range(3):
        at.add(f"wall_{i + 2}", T, T, block_tile(c, SEED + 40 + i))
        at.add(f"floor_{i + 2}", T, T, block_tile(c, SEED + 50 + i, top=True))
    for kind, key in (("left", "platform_left"), ("mid", "platform"), ("right", "platform_right")):
        at.add(key, T, T, stones(c, SEED + 60, dark=0.45, rows=4) + platform(c, kind))
    at.add("brick_bg", T, T, stones(c, SEED + 60, dark=0.45, rows=4))
    at.add("brick_bg_2", T, T, stones(c, SEED + 61, dark=0.45, rows=4))
    at.add("brick_bg_dark", T, T, stones(c, SEED + 62, dark=0.62, rows=4))
    at.add("bg_column", T, T, [rect(0, 0, T, T, fill=shade(c["stone_dark"], -0.3)), rect(3, 0, 10, T, fill=shade(c["stone"], -0.35)),
                               rect(3, 0, 2, T, fill=shade(c["stone_light"], -0.35)), rect(11, 0, 2, T, fill=shade(c["stone_shade"], -0.4))])
    at.add("lantern", T, T * 2, lantern(c))
    at.add("window", T * 2, T * 2, window(c))
    return at


def window(c):
    """A lit window in a house wall: a warm pane behind a cross of wood, a sill and a
    red curtain drawn to one side, its glow spilling on the stone round it."""
    w, cl = c["window"], c["cloth"]
    frame = shade(c["stone_dark"], -0.35)
    return [rect(2, 2, 28, 28, fill=w, opacity=0.10), rect(5, 5, 22, 22, fill=w, opacity=0.14),
            rect(8, 7, 16, 18, fill=frame, stroke=INK, sw=0.8),
            rect(9.5, 8.5, 13, 15, fill=w),
            rect(9.5, 8.5, 13, 4, fill=shade(w, 0.25), opacity=0.8),
            path("M9.5,8.5 L15,8.5 C13,13 13.5,19 15.5,23.5 L9.5,23.5 Z", fill=cl, stroke=INK, sw=0.5),
            line(16, 8.5, 16, 23.5, frame, 1.4), line(9.5, 16, 22.5, 16, frame, 1.4),
            rect(7, 25, 18, 2.2, fill=c["stone_light"], stroke=INK, sw=0.6)]


def lantern(c):
    """A paper lantern on a cord from the top of the tile, glowing warm."""
    w, cl, gold = c["window"], c["cloth"], c["gold"]
    return [line(8, 0, 8, 9, "#1a1420", 0.8),
            circle(8, 17, 11, fill=w, opacity=0.10), circle(8, 17, 7, fill=w, opacity=0.18),
            rect(5.5, 8.5, 5, 1.6, fill=gold, stroke=INK, sw=0.5),
            path("M4,10 C2.5,13 2.5,21 4,24 L12,24 C13.5,21 13.5,13 12,10 Z", fill=cl, stroke=INK, sw=0.7),
            path("M6,10.5 C5.2,14 5.2,20 6,23.5 L10,23.5 C10.8,20 10.8,14 10,10.5 Z", fill=w, opacity=0.75),
            line(4, 17, 12, 17, shade(cl, -0.4), 0.6),
            rect(5.5, 24, 5, 1.6, fill=gold, stroke=INK, sw=0.5),
            line(8, 25.6, 8, 30, gold, 0.8)]


# --- parallax layers: 640 x 360, tile horizontally --------------------------

def houses(c, seed, col, base, low, high, window_alpha, width=(60, 110)):
    """A row of gabled houses from x 0 to W (tiling), their windows lit at random."""
    r = rng(seed)
    out = []
    x = 0.0
    while x < W:
        w = r.uniform(*width) if W - x > width[1] + width[0] else W - x
        top = r.uniform(low, high)
        peak = top - r.uniform(18, 34)
        out.append(poly([(x, base), (x, top), (x + w / 2, peak), (x + w, top), (x + w, base)], fill=col))
        out.append(line(x, top, x + w / 2, peak, shade(col, 0.25), 1.2))
        # a chimney now and then
        if r.random() < 0.4:
            cx = x + w * r.uniform(0.6, 0.8)
            out.append(rect(cx, peak + (top - peak) * 0.3 - 14, 7, 18, fill=col))
        # the windows: small warm squares, some dark
        for wy in range(int(top) + 12, int(base) - 14, 26):
            for wx in range(int(x) + 10, int(x + w) - 14, 22):
                if r.random() < 0.45:
                    out.append(rect(wx, wy, 7, 9, fill=c["window"], opacity=window_alpha))
                    out.append(rect(wx - 3, wy - 3, 13, 15, fill=c["window"], opacity=window_alpha * 0.18))
        x += w
    return out


def far_layer(c):
    defs = linear_gradient("sky", 0, 0, 0, H, [(0, c["sky_top"], 1), (1, c["sky_bottom"], 1)])
    body = [rect(0, 0, W, H, fill="url(#sky)")]
    r = rng(5)
    for _ in range(40):   # a few stars over the roofs
        body.append(circle(r.uniform(0, W), r.uniform(6, 120), r.uniform(0.4, 1.0), fill="#e8ecff", opacity=r.uniform(0.2, 0.5)))
    body += wrap(520, 20, lambda x: circle(x, 60, 16, fill="#e8e4d0", opacity=0.5))  # the moon, veiled
    body += houses(c, 7, c["far"], H, 150, 210, 0.35)
    return document(W, H, "".join(body), defs)


def mid_layer(c):
    """Nearer houses, open above, with cloth strung between the gables."""
    body = houses(c, 9, c["mid"], H, 190, 250, 0.6, width=(80, 150))
    r = rng(11)
    for i in range(4):
        x0 = i * 160 + r.uniform(0, 30)
        x1 = x0 + 130
        y = r.uniform(150, 190)
        sag = 22
        body += wrap(x0 + 65, 70, lambda xc, y=y: path(f"M{xc - 65},{y} Q{xc},{y + sag * 2} {xc + 65},{y}", stroke="#141826", sw=1))
        for k in range(1, 8):   # the pennants along the cord, red and gold
            t = k / 8
            px = x0 + (x1 - x0) * t
            py = y + sag * 2 * 2 * t * (1 - t)
            colour = c["cloth"] if k % 2 else c["gold"]
            body += wrap(px, 6, lambda px, py=py, colour=colour: poly([(px - 4, py), (px + 4, py), (px, py + 9)],
                                                                     fill=shade(colour, -0.25), stroke="#141826", sw=0.5))
    return document(W, H, "".join(body))


def build(art_dir):
    c = colours()
    tileset(c).write(art_dir)
    os.makedirs(os.path.join(art_dir, "backgrounds"), exist_ok=True)
    write(os.path.join(art_dir, "backgrounds", "gitanes_far.svg"), far_layer(c))
    write(os.path.join(art_dir, "backgrounds", "gitanes_mid.svg"), mid_layer(c))
    return ["gitanes.svg", "gitanes.atlas.json", "backgrounds/gitanes_far.svg", "backgrounds/gitanes_mid.svg"]
