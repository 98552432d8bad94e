"""Sewer tiles (an atlas of 16x16 tiles with the catacombs' names), sewer props and
three parallax layers.

The tiles are the catacomb masonry drawn in the sewers' damp green-grey, with a
film of slime along every walking surface and rust running down from old iron
fixings, so a room moves to the sewers by naming the "sewers" tileset. Water
is drawn in front of the play (the prefab "Water"): four frames of a
translucent surface whose wave runs along the row, and the translucent deep
fill under it, so the stone behind and whoever wades in show through.
"""
import math
import os
import sys

from svg import (stacked, Atlas, PAL, INK, circle, document, g, line, linear_gradient, mix, n, path, poly, rect, rng, shade,
                 write)

# the catacomb recipe lives next to this one; share its masonry and its tile names
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from catacombs import (SOLID_TILES, T, W, H, shown, backwall_edges, block_tile, check_values, muted, platform, stones,  # noqa: E402
                       wrap)

SEED = 11
HOLLOW = "#050b09"   # the inside of pipes, drains and tunnels


def colours():
    c = dict(PAL["sewers"])
    c.update(mortar=shade(c["stone_dark"], -0.4),
             slime_light=shade(c["slime"], 0.3), slime_shade=shade(c["slime"], -0.4),
             rust_light=shade(c["rust"], 0.25), rust_dark=shade(c["rust"], -0.45),
             water_light=shade(c["water"], 0.4), water_mid=mix(c["water"], shade(c["water"], -0.5), 0.5),
             water_deep=shade(c["water"], -0.5),
             iron=mix(c["stone_shade"], c["rust"], 0.35), iron_light=mix(c["stone_light"], c["rust"], 0.3),
             # the backgrounds: darker and greyer the farther they are, towards the tunnels' black
             sky_top=shade(c["stone_dark"], -0.65), sky_bottom=shade(mix(c["stone_dark"], c["water"], 0.25), -0.35),
             far=shade(c["stone_dark"], -0.25), mid=shade(mix(c["stone_dark"], c["stone_shade"], 0.4), -0.3),
             near=shade(c["stone_dark"], -0.55))
    return c


# --- tiles ------------------------------------------------------------------

def slime_film(c, seed, x0=0.0, x1=T, lumps=2):
    """Slime on a walking surface: a thin film that meets the next tile at the same
    height, with lumps hanging over the lip and a drip or two."""
    r = rng(seed)
    pts = [(x1, 2.0)]
    steps = 6
    for k in range(1, steps):
        x = x1 - (x1 - x0) * k / steps
        pts.append((x, 2.0 + r.uniform(-0.3, 0.9)))
    pts.append((x0, 2.0))
    d = f"M{n(x0)},0.5 L{n(x1)},0.5 " + " ".join(f"L{n(x)},{n(y)}" for x, y in pts) + " Z"
    out = [path(d, fill=c["slime"]), rect(x0, 0.5, x1 - x0, 0.7, fill=c["slime_light"])]
    for _ in range(lumps):
        x = r.uniform(x0 + 2, x1 - 3)
        ln = r.uniform(0.8, 3)
        wd = r.uniform(1.2, 2.2)
        out.append(path(f"M{n(x)},1.8 C{n(x + wd * .1)},{n(2 + ln * .6)} {n(x + wd * .3)},{n(2 + ln)} {n(x + wd * .5)},{n(2 + ln)} "
                        f"C{n(x + wd * .7)},{n(2 + ln)} {n(x + wd * .9)},{n(2 + ln * .6)} {n(x + wd)},1.8 Z",
                        fill=c["slime"], stroke=c["slime_shade"], sw=0.4))
    return out


def rust_streak(c, x, y0, y1):
    """A rusted iron fixing, its stain washed down the stone in a widening tongue."""
    return [path(f"M{n(x - 0.8)},{n(y0)} L{n(x + 0.8)},{n(y0)} C{n(x + 1.6)},{n(y0 + (y1 - y0) * .5)} {n(x + 1.8)},{n(y1 - 1)} {n(x + 0.4)},{n(y1)} "
                 f"C{n(x - 0.6)},{n(y1 - 1.4)} {n(x - 1.4)},{n(y0 + (y1 - y0) * .5)} {n(x - 0.8)},{n(y0)} Z", fill=c["rust"], opacity=0.45),
            path(f"M{n(x)},{n(y0 + 1)} L{n(x + 0.2)},{n(y0 + (y1 - y0) * .6)}", stroke=c["rust_light"], sw=0.5, opacity=0.45),
            rect(x - 0.9, y0 - 0.6, 1.8, 1.2, fill=c["rust_dark"])]


def sewer_block(c, seed, top=False, bottom=False, left=False, right=False, rust=False):
    """A catacomb block in sewer colours, with slime on top and, where asked, rust.
    The plain wall fills most of a room, so it stays bare and the variations carry the rust.
    The outline of the open sides stays the last thing drawn, over the slime."""
    body = block_tile(c, seed, top=top, bottom=bottom, left=left, right=right)
    k = int(top) + int(bottom) + int(left) + int(right)
    base, outline = body[:len(body) - k], body[len(body) - k:]
    extra = []
    r = rng(seed + 300)
    if rust:
        x = r.uniform(5, 11)
        y0 = r.uniform(2, 6)
        extra += rust_streak(c, x, y0, min(T - (3.5 if bottom else 0.5), y0 + r.uniform(6, 10)))
    if top:
        extra += slime_film(c, seed + 301, lumps=1 + (seed % 2))
    if top and left:
        extra.append(path("M0.5,1.5 L2.6,1.5 C2.6,4 2.2,6 1.6,7.5 C1.1,6 0.8,4 0.5,3.5 Z", fill=c["slime"], stroke=c["slime_shade"], sw=0.4))
    if top and right:
        extra.append(path("M15.5,1.5 L13.4,1.5 C13.4,3.5 13.8,5 14.4,6.5 C14.9,5 15.2,4 15.5,3.5 Z", fill=c["slime"], stroke=c["slime_shade"], sw=0.4))
    if bottom:   # damp gathers under a ceiling
        for x in (4 + seed % 5, 11 - seed % 3):
            extra.append(circle(x, T - 1.6, 0.7, fill=c["water_light"], opacity=0.6))
    return base + extra + outline


def sewer_platform(c, kind, seed):
    x0 = 1.5 if kind == "left" else 0
    x1 = T - 1.5 if kind == "right" else T
    out = stones(c, SEED + 60, dark=0.45, rows=4) + platform(c, kind)  # the back wall shows under the slab
    out += slime_film(c, seed, x0, x1, lumps=1)
    out.append(path(f"M{n(x0)},0.5 L{n(x1)},0.5", stroke=INK, sw=1))   # the top outline over the slime
    return out


WATER_FRAMES = 4   # the surface's wave runs one period (a tile) in this many pictures


def wave_path(phase, y=6.5, amp=1.3):
    """The wave line across a tile, period 16, shifted by `phase` units, so every cell of a
    row meets its neighbours and the frames run it along."""
    pts = [(x, y + amp * math.sin(2 * math.pi * (x + phase) / T)) for x in [i * 0.5 for i in range(33)]]
    return "M" + " L".join(f"{n(x)},{n(yy)}" for x, yy in pts)


def water_surface(c, k):
    """Frame k of the water's surface, drawn in front of the play: clear above the wave,
    then translucent bands getting darker downwards (what lies in the water shows dimly
    through), the lighter crest and a glint that travel with the frames."""
    phase = k * T / WATER_FRAMES
    wave = wave_path(phase)
    glint = (4 + 2 * phase) % T
    return [path(wave + " L16,16 L0,16 Z", fill=c["water"], opacity=0.55),
            rect(0, 10, T, 6, fill=c["water_mid"], opacity=0.35),
            path(wave, stroke=c["water_light"], sw=1, opacity=0.9),
            line(glint, 9.2, min(T, glint + 2.5), 9.2, c["water_light"], 0.6, opacity=0.55),
            line((glint + 8) % T, 12, min(T, (glint + 8) % T + 2), 12, c["water_light"], 0.5, opacity=0.3)]


def deep_water(c):
    """The water under the surface: translucent, so the stone behind and whatever wades in
    it are drawn dimmer and greener, never hidden."""
    return [rect(0, 0, T, T, fill=c["water_deep"], opacity=0.72),
            line(3, 5, 6, 5, c["water"], 0.7, opacity=0.35),
            line(9, 11, 12.5, 11, c["water"], 0.7, opacity=0.3)]


def background(c, at):
    at.add("brick_bg", T, T, stones(c, SEED + 60, dark=0.45, rows=4))
    # a damp streak running down the whole tile, so it continues in a column of them
    at.add("brick_bg_2", T, T, stones(c, SEED + 61, dark=0.45, rows=4) + [rect(6, 0, 4, T, fill=INK, opacity=0.22),
                                                                          rect(7, 0, 1.2, T, fill=INK, opacity=0.15)])
    at.add("brick_bg_dark", T, T, stones(c, SEED + 62, dark=0.62, rows=4))
    at.add("bg_column", T, T, [rect(0, 0, T, T, fill=shade(c["stone_dark"], -0.3)), rect(3, 0, 10, T, fill=shade(c["stone"], -0.35)),
                               rect(3, 0, 2, T, fill=shade(c["stone_light"], -0.35)), rect(11, 0, 2, T, fill=shade(c["stone_shade"], -0.4)),
                               rect(8, 0, 1.2, T, fill=shade(c["rust"], -0.5), opacity=0.4)])
    at.add("bg_arch", T * 2, T, [rect(0, 0, 32, 16, fill=shade(c["stone"], -0.4)),
                                 path("M2,16 C2,4 30,4 30,16 Z", fill=HOLLOW),
                                 path("M2,16 C2,4 30,4 30,16", stroke=shade(c["stone_light"], -0.35), sw=1.4),
                                 rect(4, 14, 24, 2, fill=shade(c["water"], -0.55)),
                                 line(8, 14.4, 13, 14.4, shade(c["water"], -0.2), 0.6)])


# --- props ------------------------------------------------------------------

def props(c):
    d = {}
    for k in range(WATER_FRAMES):
        d[f"water_{k + 1}"] = (T, T, water_surface(c, k))
    d["water_deep"] = (T, T, deep_water(c))
    # slime hanging from a ceiling (top edge), a drop about to fall
    d["drip"] = (T, T, [path("M3,0 L13,0 C12,1.5 10.5,1.8 9.8,2.6 C9.2,3.6 9.4,6.5 8.6,8 C8.1,8.8 7.5,8.5 7.3,7.6 "
                             "C7,6 7.2,3.6 6.4,2.8 C5.6,2 4,1.6 3,0 Z", fill=c["slime"], stroke=INK, sw=0.6),
                             path("M7.6,1 C7.9,3 8.2,5 8.1,6.6", stroke=c["slime_light"], sw=0.6),
                             path("M8,10.4 C8.9,11.8 9.4,12.6 9.4,13.3 C9.4,14.2 8.8,14.8 8,14.8 C7.2,14.8 6.6,14.2 6.6,13.3 "
                                  "C6.6,12.6 7.1,11.8 8,10.4 Z", fill=c["slime"], stroke=INK, sw=0.5),
                             circle(7.6, 13.1, 0.45, fill=c["slime_light"])])
    # a round pipe mouth in the wall: iron collar, rivets, a dark throat, a trickle out of the lip
    rivets = [circle(16 + 11.6 * math.cos(a), 15 + 11.6 * math.sin(a), 0.8, fill=c["iron_light"], stroke=INK, sw=0.4)
              for a in (i * math.pi / 4 + math.pi / 8 for i in range(8))]
    d["pipe_outfall"] = (T * 2, T * 2, [
        circle(16, 15, 14, fill=c["iron"], stroke=INK, sw=1),
        path("M4.2,9 C7,3.5 12,1.8 16,1.8 C20,1.8 23,2.6 25.5,4.5", stroke=c["iron_light"], sw=1.4),   # lit upper left
        path("M27.5,20 C25.5,25 21,28.2 16,28.2", stroke=shade(c["iron"], -0.4), sw=1.4),
        circle(16, 15, 10, fill=shade(c["iron"], -0.35), stroke=INK, sw=0.8),
        circle(16.6, 15.8, 8.2, fill=HOLLOW),
        circle(17.4, 16.6, 4.6, fill="#000000", opacity=0.6)] + rivets + [
        path("M10,10 C12,8 15,7.4 18,8", stroke=shade(c["iron"], -0.1), sw=0.6, opacity=0.6),
        path("M13,23.4 C13.6,25.5 13,28.5 12.6,32 L18.4,32 C18,28.5 17.6,25.5 18.6,23.4 Z", fill=c["water"], opacity=0.8),
        path("M15,23.8 C15.2,26 15,29 14.8,32", stroke=c["water_light"], sw=0.7),
        path("M11,23.6 C12,25 13,24.8 13.5,23.8 C14,26.5 15.5,26.5 16,24 C17,26 18.5,25.6 19.5,23.6", fill=c["slime"],
             stroke=c["slime_shade"], sw=0.4)])
    # a drain in the foot of the wall, bottom edge on the floor: an iron frame with bars
    bars = []
    for i in range(6):
        x = 6 + i * 4
        bars += [rect(x - 0.9, 5, 1.8, 11, fill=c["iron"], stroke=INK, sw=0.5), line(x - 0.4, 5.6, x - 0.4, 15.4, c["iron_light"], 0.5)]
    d["grate_floor"] = (T * 2, T, [
        path("M1,16 L1,5 C1,2.5 3,1 5,1 L27,1 C29,1 31,2.5 31,5 L31,16 Z", fill=c["iron"], stroke=INK, sw=1),
        path("M1.8,6 C1.8,3 3,1.8 5,1.8 L26,1.8", stroke=c["iron_light"], sw=0.8),
        rect(3, 4, 26, 12, fill=HOLLOW, stroke=INK, sw=0.6),
        rect(3, 13.5, 26, 2.5, fill=c["water_deep"]), line(4, 13.8, 12, 13.8, c["water"], 0.6)] + bars + [
        rect(3, 9, 26, 1.6, fill=c["iron"], stroke=INK, sw=0.5),
        path("M22,10.6 L23.4,10.6 L23,15.5 L22.3,16 Z", fill=c["rust"], opacity=0.8),
        path("M9,10.6 L10.2,10.6 L9.8,14 Z", fill=c["rust"], opacity=0.7)])
    # a rusted wheel valve on a short pipe stub
    d["valve"] = (T, T, [
        rect(6.5, 9, 3, 7, fill=c["iron"], stroke=INK, sw=0.6),
        path("M8,8 L3.1,3.1 M8,8 L12.9,12.9 M8,8 L12.9,3.1 M8,8 L3.1,12.9", stroke=INK, sw=2),
        path("M8,8 L3.1,3.1 M8,8 L12.9,12.9 M8,8 L12.9,3.1 M8,8 L3.1,12.9", stroke=c["rust"], sw=0.9),
        circle(8, 8, 6.3, stroke=INK, sw=2.6), circle(8, 8, 6.3, stroke=c["rust"], sw=1.3),
        path("M2.6,6 C3.4,3.8 5.6,2 8,1.7", stroke=c["rust_light"], sw=0.7),
        circle(8, 8, 1.8, fill=c["rust_dark"], stroke=INK, sw=0.6), circle(7.5, 7.5, 0.6, fill=c["rust_light"]),
        circle(12.4, 10.8, 0.5, fill=c["rust_dark"]), circle(4.3, 11.8, 0.45, fill=c["rust_dark"])])
    # slime moss hanging under a floor edge (top edge under the floor)
    d["moss_green"] = (T, T / 2, [
        path("M0,0 L16,0 L16,1.5 C15,2.5 14.6,5.5 13.8,5.5 C13,5.5 13,2.6 12,2.4 C11,2.6 10.6,7 9.6,7 C8.6,7 8.8,2.8 7.6,2.6 "
             "C6.6,2.6 6.4,4.4 5.5,4.4 C4.6,4.4 4.6,2.2 3.6,2.2 C2.6,2.4 2,4.8 1.2,4.8 C0.6,4.8 0.4,3 0,2.6 Z",
             fill=c["slime"], stroke=INK, sw=0.5),
        path("M0,0.8 L16,0.8", stroke=c["slime_light"], sw=0.8),
        path("M9.6,3 L9.6,6", stroke=c["slime_light"], sw=0.5), path("M3.6,2.8 L3.6,4", stroke=c["slime_light"], sw=0.4),
        path("M13.8,2.6 L13.8,4.8", stroke=c["slime_shade"], sw=0.5)])
    # the bars of a lock across a passage, 32 wide and 64 high (bottom edge on the floor): iron bars
    # set in a top and a bottom rail, and on the middle rail the lock plate with its blue keyhole
    blue = "#3a78d8"   # the blue key's own colour (art/props.py)
    bars = []
    for x in (4, 10, 16, 22, 28):
        bars += [rect(x - 1.2, 4, 2.4, 58, fill=c["iron"], stroke=INK, sw=0.6), line(x - 0.5, 5, x - 0.5, 61, c["iron_light"], 0.6),
                 path(f"M{x - 1.2},4 L{x},0.8 L{x + 1.2},4 Z", fill=c["iron_light"], stroke=INK, sw=0.5)]
    d["lock_bars"] = (T * 2, T * 4, bars + [
        rect(0.5, 6, 31, 3, fill=c["iron"], stroke=INK, sw=0.7), rect(0.5, 58, 31, 3.5, fill=c["iron"], stroke=INK, sw=0.7),
        rect(0.5, 30, 31, 3, fill=c["iron"], stroke=INK, sw=0.7),
        path("M12,36 L12,28 C12,22 20,22 20,28 L20,36", stroke=INK, sw=2.6), path("M12,36 L12,28 C12,22 20,22 20,28 L20,36", stroke=c["iron_light"], sw=1.2),
        rect(9.5, 33, 13, 11, rx=1.5, fill=blue, stroke=INK, sw=0.8), rect(10.5, 34, 11, 2, fill=shade(blue, 0.35)),
        circle(16, 37.6, 1.5, fill=INK), rect(15.3, 38, 1.4, 3.4, fill=INK),
        path("M22,9 L23.4,9 L23,29 L22.3,30 Z", fill=c["rust"], opacity=0.7), path("M5,33 L6.2,33 L5.8,50 Z", fill=c["rust"], opacity=0.6)])
    # daylight falling through a street grate: layered flat beams widening downwards, a few
    # motes in them (drawn in front, faint; rooms stretch it with "size" from the grate to the floor)
    beam = mix(c["slime_light"], "#fff4d6", 0.6)
    r = rng(21)
    d["light_shaft"] = (64, 256, [
        poly([(22, 0), (42, 0), (60, 256), (4, 256)], fill=beam, opacity=0.05),
        poly([(26, 0), (38, 0), (50, 256), (14, 256)], fill=beam, opacity=0.06),
        poly([(29, 0), (35, 0), (40, 256), (24, 256)], fill=beam, opacity=0.07)] +
        [circle(32 + r.uniform(-0.35, 0.35) * (8 + y / 5), y, r.uniform(0.5, 0.9), fill=beam, opacity=0.35)
         for y in (r.uniform(20, 240) for _ in range(9))])
    # a shallow pool lying on the floor (bottom edge on the floor)
    d["puddle"] = (T * 2, T / 2, [
        path("M1,8 C2.5,5.4 8,4.4 16,4.4 C24,4.4 29.5,5.4 31,8 Z", fill=c["water"], stroke=INK, sw=0.6),
        path("M4,7.9 C6,6.6 10,6.3 16,6.3 C22,6.3 26,6.6 28,7.9 Z", fill=c["water_mid"]),
        path("M6,5.6 C9,5 12,4.9 15,4.9", stroke=c["water_light"], sw=0.7),
        path("M19,6 C21,5.6 23,5.6 25,6", stroke=c["water_light"], sw=0.5, opacity=0.7),
        path("M1,8 C1.6,6.9 2.6,6.4 4,6.2 L4.6,8 Z", fill=c["slime"]), path("M31,8 C30.4,6.9 29.4,6.4 28,6.2 L27.4,8 Z", fill=c["slime"])])
    return d


def tileset(c):
    at = Atlas("sewers", 16 * 12)
    for i, (key, sides) in enumerate(SOLID_TILES):
        # rust runs down the faces that stand in the open (pillars and the sides of
        # walls), never down the masonry under a floor, where it read as rust on the floor
        at.add(key, T, T, sewer_block(c, SEED + i, rust=key in ("pillar", "wall_left", "wall_right"), **sides))
    for i in range(3):
        at.add(f"wall_{i + 2}", T, T, sewer_block(c, SEED + 40 + i))
        at.add(f"floor_{i + 2}", T, T, sewer_block(c, SEED + 50 + i, top=True))
    for i, (kind, key) in enumerate((("left", "platform_left"), ("mid", "platform"), ("right", "platform_right"))):
        at.add(key, T, T, sewer_platform(c, kind, SEED + 70 + i))
    background(muted(c), at)
    for key, (w, h, body) in props(c).items():
        at.add(key, w, h, body)
    backwall_edges(at, c)
    check_values("sewers", c["stone"], shade(muted(c)["stone"], -0.45), [c["far"], c["mid"]])
    return at


# --- parallax layers: 640 x 360, tile horizontally --------------------------

def arch(x, w, top, bottom):
    """A round-headed opening, x the centre, w the full width, top the crown."""
    h = w / 2
    return (f"M{n(x - h)},{n(bottom)} L{n(x - h)},{n(top + h)} C{n(x - h)},{n(top + h * 0.1)} {n(x + h)},{n(top + h * 0.1)} "
            f"{n(x + h)},{n(top + h)} L{n(x + h)},{n(bottom)} Z")


def far_layer(c):
    """Opaque: a brick wall with vaulted tunnels going back into the dark, water in a
    channel along the bottom."""
    defs = linear_gradient("sky", 0, 0, 0, H, [(0, c["sky_top"], 1), (1, c["sky_bottom"], 1)])
    body = [rect(0, 0, W, H, fill="url(#sky)")]
    joint = shade(c["far"], -0.35)
    # faint brick courses over the whole wall (the joints repeat every 32, so the layer tiles)
    d = "".join(f"M0,{y} L{W},{y} " for y in range(14, 300, 14))
    d += "".join(f"M{x + (16 if (y // 14) % 2 else 0)},{y} L{x + (16 if (y // 14) % 2 else 0)},{y + 14} "
                 for y in range(0, 298, 14) for x in range(0, W, 32))
    body.append(rect(0, 0, W, 300, fill=c["far"], opacity=0.55))
    body.append(path(d, stroke=joint, sw=1, opacity=0.6))
    # tunnels, big and small, each a set of rings shrinking and darkening towards its vanishing point
    for i, (w, top) in enumerate(((170, 70), (96, 150), (150, 90), (110, 140))):
        x = i * 160
        def tunnel(x, w=w, top=top):
            out = []
            steps = 7
            vx, vy = x + 4, 262
            for k in range(steps):
                t = k / steps
                ww = w * (1 - t * 0.85)
                tp = top + (vy - top - ww / 2) * t
                bt = 300 - (300 - vy) * t * 0.6
                tone = mix(shade(c["far"], 0.05), HOLLOW, min(1, t * 1.25))
                out.append(path(arch(x + (vx - x) * t, ww, tp, bt), fill=tone))
            out.append(path(arch(x, w, top, 300), stroke=shade(c["far"], 0.1), sw=3, opacity=0.7))
            return g(out)
        body += wrap(x, w / 2 + 4, tunnel)
    # the channel: dark water with the tunnels' faint reflections
    body.append(rect(0, 300, W, 60, fill=shade(mix(c["far"], c["water"], 0.3), -0.2)))
    body.append(rect(0, 298, W, 4, fill=shade(c["far"], 0.1)))
    r = rng(4)
    for _ in range(26):
        x = r.uniform(0, W)
        body.append(rect(x, r.uniform(308, 352), r.uniform(10, 36), 1.2, fill=shade(c["water"], -0.45), opacity=0.7))
    for _ in range(3):   # light through street grates far above
        x = r.uniform(40, 600)
        body.append(poly([(x, 0), (x + 10, 0), (x + 44, 300), (x + 18, 300)], fill=c["slime_light"], opacity=0.03))
    return document(W, H, "".join(body), defs)


def mid_layer(c):
    """Open between the shapes: piers carrying arches, pipes along the wall, a ledge and
    the water at the bottom."""
    body = []
    col, lit, dark = c["mid"], shade(c["mid"], 0.07), shade(c["mid"], -0.3)
    pipe = shade(mix(c["mid"], c["rust"], 0.22), -0.15)
    pipe_lit, pipe_dark = shade(pipe, 0.1), shade(pipe, -0.35)
    for i in range(4):
        x = i * 160
        body += wrap(x, 22, lambda x: g([rect(x - 18, 40, 36, 290, fill=col), rect(x - 18, 40, 5, 290, fill=lit),
                                           rect(x + 13, 40, 5, 290, fill=dark),
                                           rect(x - 22, 32, 44, 10, fill=lit), rect(x - 22, 296, 44, 10, fill=lit)]))
        ax = x + 80
        body += wrap(ax, 64, lambda ax: path(f"M{ax - 62},36 L{ax + 62},36 L{ax + 62},96 C{ax + 40},58 {ax - 40},58 {ax - 62},96 Z", fill=col))
    body.append(rect(0, 0, W, 38, fill=col))
    # pipes along the wall: a big one low down, a thin one high up, flanged every 160
    for y, r_ in ((228, 9), (112, 5)):
        body += [rect(0, y - r_, W, 2 * r_, fill=pipe), rect(0, y - r_, W, r_ * 0.5, fill=pipe_lit),
                 rect(0, y + r_ * 0.45, W, r_ * 0.55, fill=pipe_dark)]
        for i in range(4):
            fx = i * 160 + 56
            body += wrap(fx, 4, lambda fx, y=y, r_=r_: g([rect(fx - 3, y - r_ - 2, 6, 2 * r_ + 4, fill=pipe_lit),
                                                          rect(fx + 1, y - r_ - 2, 2, 2 * r_ + 4, fill=pipe_dark)]))
    # drop pipes from the top into the big pipe, and outfalls pouring into the channel
    for x in (108, 428):
        body += [rect(x - 6, 0, 12, 220, fill=pipe), rect(x - 6, 0, 3, 220, fill=pipe_lit), rect(x + 3, 0, 3, 220, fill=pipe_dark),
                 rect(x - 8, 150, 16, 5, fill=pipe_lit)]
    for x in (240, 560):
        body += [circle(x, 270, 15, fill=pipe), circle(x, 270, 11, fill=HOLLOW),
                 path(f"M{x - 9},278 C{x - 8},292 {x - 10},310 {x - 11},324 L{x + 9},324 C{x + 8},310 {x + 8},292 {x + 9},278 Z",
                      fill=shade(c["water"], -0.3), opacity=0.6)]
    # the ledge and the water
    body.append(rect(0, 306, W, 16, fill=lit))
    body.append(rect(0, 310, W, 12, fill=col))
    body.append(rect(0, 322, W, 38, fill=shade(mix(c["mid"], c["water"], 0.35), -0.15)))
    body.append(path("M0,323 " + " ".join(f"Q{x + 10},320 {x + 20},323 Q{x + 30},326 {x + 40},323" for x in range(0, W, 40)),
                     stroke=shade(c["water"], -0.2), sw=1.2))
    r = rng(6)
    for _ in range(14):   # slime along the ledge
        x = r.uniform(0, W)
        body.append(rect(x, 306, r.uniform(8, 22), 2, fill=shade(c["slime"], -0.55)))
    return document(W, H, "".join(body))


def near_layer(c):
    """In front of the play, mostly open: the dripping edge of the vault at the top and
    a line of water at the bottom. Nothing comes below the top fifth but the water."""
    body = []
    col = c["near"]
    tip = shade(c["slime"], -0.6)
    r = rng(9)
    d = "M0,0 L640,0 L640,12 " + " ".join(f"Q{x - 10},{r.uniform(14, 20):.1f} {x - 20},12" for x in range(640, 0, -20)) + " Z"
    body.append(path(d, fill=col))
    for i in range(14):
        x = 20 + i * 45 + r.uniform(-8, 8)
        ln = r.uniform(14, 56)
        wd = r.uniform(3, 6)
        body += wrap(x, wd + 1, lambda x, ln=ln, wd=wd: g([
            path(f"M{n(x - wd)},10 C{n(x - wd * .6)},{n(ln * .5)} {n(x - 1)},{n(ln * .8)} {n(x)},{n(ln)} "
                 f"C{n(x + 1)},{n(ln * .8)} {n(x + wd * .6)},{n(ln * .5)} {n(x + wd)},10 Z", fill=col),
            circle(x, ln + 4, 1.4, fill=tip)]))
    # the water line in front, with a lighter crest (wave period 32, so it tiles)
    body.append(path("M0,350 " + " ".join(f"Q{x + 8},347 {x + 16},350 Q{x + 24},353 {x + 32},350" for x in range(0, W, 32))
                     + f" L{W},360 L0,360 Z", fill=shade(mix(c["near"], c["water"], 0.3), -0.2)))
    body.append(path("M0,350 " + " ".join(f"Q{x + 8},347 {x + 16},350 Q{x + 24},353 {x + 32},350" for x in range(0, W, 32)),
                     stroke=shade(c["water"], -0.25), sw=1.2))
    return document(W, H, "".join(body))


def deep_layer(c):
    """The rooms' backdrop in one opaque picture: the far tunnels with the mid
    layer's piers, arches and pipes laid on them, one plain copy a frame."""
    return shown(stacked(far_layer(c), mid_layer(c), W, H))


def build(art_dir):
    c = colours()
    tileset(c).write(art_dir)
    os.makedirs(os.path.join(art_dir, "backgrounds"), exist_ok=True)
    write(os.path.join(art_dir, "backgrounds", "sewers_far.svg"), far_layer(c))
    write(os.path.join(art_dir, "backgrounds", "sewers_mid.svg"), mid_layer(c))
    write(os.path.join(art_dir, "backgrounds", "sewers_near.svg"), near_layer(c))
    write(os.path.join(art_dir, "backgrounds", "sewers_deep.svg"), deep_layer(c))
    return ["sewers.svg", "sewers.atlas.json", "backgrounds/sewers_far.svg",
            "backgrounds/sewers_mid.svg", "backgrounds/sewers_near.svg", "backgrounds/sewers_deep.svg"]
