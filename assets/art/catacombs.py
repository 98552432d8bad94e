"""Catacomb tiles (an atlas of 16x16 tiles) and three parallax layers.

Tiles: a nine-slice stone block (corner_tl, floor, corner_tr, wall_left, wall,
wall_right, corner_bl, ceiling, corner_br), one-way platforms, background
masonry, decorations and the breakable blocks (the cracked block and the fire
gem's red block, whole and worn; the red one also as a two-frame sheet for its
Animator). The light comes from the upper left; solid stone
carries a dark outline only where it meets open space, so blocks read as one
mass however the tiles are put together.
"""
import math

from svg import (band, stacked, Atlas, PAL, INK, anim, circle, document, ellipse, g, line, linear_gradient, mix, n, path, poly,
                 polyline, radial_gradient, rect, rng, shade, sheet, translate, write)

T = 16


def stones(c, seed, dark=0.0, rows=2, marks=True, shift=0):
    """Bricks filling a 16x16 tile: two courses, the second offset by half a brick.
    With `marks`, a crack, a chip or a pit now and then; the plain tiles that
    fill a room carry none, so no mark repeats tile after tile. `shift` moves
    the joints along the courses: the variants of a wall each have their own,
    so walls of mixed variants do not show the same joints tile after tile."""
    r = rng(seed)
    # background masonry gets a softer mortar, so a wall of it does not read as a grid
    out = [rect(0, 0, T, T, fill=shade(c["mortar"] if dark == 0 else c["stone_shade"], -dark))]
    h = T / rows
    for row in range(rows):
        y = row * h
        off = (0 if row % 2 == 0 else -8) - shift
        for bx in range(off - 12 if shift else off, T, 12 if rows == 2 else 8):
            w = 12 if rows == 2 else 8
            x0, x1 = max(bx + 0.5, 0), min(bx + w - 0.5, T)
            if x1 - x0 < 1:
                continue
            tone = r.uniform(-0.12, 0.1)
            base = shade(shade(c["stone"], tone), -dark)
            out.append(rect(x0, y + 0.5, x1 - x0, h - 1, fill=base))
            out.append(rect(x0, y + 0.5, x1 - x0, 1, fill=shade(shade(c["stone_light"], tone), -dark)))
            out.append(rect(x0, y + h - 1.5, x1 - x0, 1, fill=shade(shade(c["stone_shade"], tone), -dark)))
            mark = r.random() if marks else 1
            if mark < 0.12:   # now and then a crack, a chip or a worn pit: never the same mark brick after brick
                cx = r.uniform(x0 + 1, max(x0 + 1.5, x1 - 2))
                out.append(polyline([(cx, y + 1.5), (cx + r.uniform(-1.5, 1.5), y + h / 2), (cx + r.uniform(-1, 2), y + h - 2)],
                                    stroke=shade(c["stone_dark"], -dark), sw=0.6))
            elif mark < 0.2:
                out.append(rect(r.uniform(x0, max(x0, x1 - 2.5)), y + r.uniform(1.5, h - 2.5), 1.6, 0.9,
                                fill=shade(c["stone_shade"], -dark)))
    return out


def block_tile(c, seed, top=False, bottom=False, left=False, right=False, marks=True, shift=0):
    out = stones(c, seed, marks=marks, shift=shift)
    if top:
        out += [rect(0, 0, T, 4, fill=c["stone_light"]), rect(0, 3, T, 1.2, fill=c["stone_shade"]),
                rect(0, 0.5, T, 0.8, fill=shade(c["stone_light"], 0.25))]
        r = rng(seed + 7)
        for _ in range(2):   # pebbles and worn dips on the walking surface
            x = r.uniform(2, 14)
            out.append(rect(x, 1.6, r.uniform(1, 2.5), 0.8, fill=c["stone"]))
    if bottom:
        out += [rect(0, T - 3, T, 3, fill=c["stone_dark"]), rect(0, T - 3, T, 0.8, fill=c["stone_shade"])]
    if left:
        out += [rect(0, 0, 2.5, T, fill=c["stone_light"] if not bottom else c["stone"]), rect(2.5, 0, 0.8, T, fill=c["stone_shade"])]
    if right:
        out += [rect(T - 3, 0, 3, T, fill=c["stone_dark"])]
    # Outline the open sides.
    o = []
    if top:
        o.append(line(0, 0.5, T, 0.5, INK, 1))
    if bottom:
        o.append(line(0, T - 0.5, T, T - 0.5, INK, 1))
    if left:
        o.append(line(0.5, 0, 0.5, T, INK, 1))
    if right:
        o.append(line(T - 0.5, 0, T - 0.5, T, INK, 1))
    return out + o


def platform(c, kind):
    """A slab 6 units thick on the top of the tile; the rest is open."""
    x0 = 1.5 if kind == "left" else 0
    x1 = T - 1.5 if kind == "right" else T
    out = [rect(x0, 0.5, x1 - x0, 5.5, fill=c["stone"]),
           rect(x0, 0.5, x1 - x0, 1.6, fill=c["stone_light"]),
           rect(x0, 4.6, x1 - x0, 1.4, fill=c["stone_shade"])]
    for x in (5, 13) if kind != "right" else (5,):
        out.append(line(x, 2.4, x, 4.6, c["stone_dark"], 0.7))
    d = f"M{n(x0)},0.5 L{n(x1)},0.5"
    out.append(path(d, stroke=INK, sw=1))
    out.append(path(f"M{n(x0)},6 L{n(x1)},6", stroke=INK, sw=1))
    if kind == "left":
        out.append(path("M1.5,0.5 L1.5,6", stroke=INK, sw=1))
        out.append(poly([(3, 6), (8, 6), (5.5, 10.5)], fill=c["stone_shade"], stroke=INK, sw=0.8))   # corbel
    if kind == "right":
        out.append(path("M14.5,0.5 L14.5,6", stroke=INK, sw=1))
        out.append(poly([(8, 6), (13, 6), (10.5, 10.5)], fill=c["stone_shade"], stroke=INK, sw=0.8))
    return out


def skull(x, y, s=1.0, tone=None):
    b = tone or PAL["catacombs"]["bone"]
    sh = PAL["catacombs"]["bone_shade"]
    return g([circle(0, 0, 2.6, fill=b, stroke=INK, sw=0.7),
              rect(-1.5, 1.2, 3, 1.8, fill=b, stroke=INK, sw=0.6),
              circle(-1, -0.1, 0.75, fill=INK), circle(1, -0.1, 0.75, fill=INK),
              path("M-0.3,1.1 L0,0.6 L0.3,1.1 Z", fill=INK),
              line(-0.5, 2, -0.5, 3, sh, 0.4), line(0.5, 2, 0.5, 3, sh, 0.4)],
             f"translate({n(x)},{n(y)}) scale({n(s)})")


def bone(x, y, ang, length=6):
    b, sh = PAL["catacombs"]["bone"], PAL["catacombs"]["bone_shade"]
    h = length / 2
    return g([path(f"M{-h},0 L{h},0", stroke=INK, sw=2.2), path(f"M{-h},0 L{h},0", stroke=b, sw=1.1),
              circle(-h, -0.6, 0.9, fill=b, stroke=INK, sw=0.4), circle(-h, 0.6, 0.9, fill=b, stroke=INK, sw=0.4),
              circle(h, -0.6, 0.9, fill=sh, stroke=INK, sw=0.4), circle(h, 0.6, 0.9, fill=sh, stroke=INK, sw=0.4)],
             f"translate({n(x)},{n(y)}) rotate({n(ang)})")


def flame(cx, by, h, w):
    f = PAL["fx"]
    return [path(f"M{n(cx - w)},{n(by)} C{n(cx - w)},{n(by - h * .5)} {n(cx)},{n(by - h * .6)} {n(cx)},{n(by - h)} "
                 f"C{n(cx + w * .3)},{n(by - h * .6)} {n(cx + w)},{n(by - h * .5)} {n(cx + w)},{n(by)} Z",
                 fill=f["fire_mid"], stroke=f["fire_edge"], sw=0.6),
            path(f"M{n(cx - w * .45)},{n(by)} C{n(cx - w * .45)},{n(by - h * .35)} {n(cx)},{n(by - h * .4)} {n(cx)},{n(by - h * .65)} "
                 f"C{n(cx + w * .2)},{n(by - h * .4)} {n(cx + w * .45)},{n(by - h * .35)} {n(cx + w * .45)},{n(by)} Z",
                 fill=f["fire_core"])]


def decorations(c):
    d = {}
    # skull pile standing on the floor (bottom of the tile = floor line)
    d["skull_pile"] = (T * 2, T, [bone(8, 14.4, 8, 9), bone(22, 14.6, -12, 8), skull(6, 12.6), skull(12, 13), skull(18.5, 12.8, 1.05),
                                  skull(24.5, 13.2, 0.95), skull(9.5, 8.8), skull(15.5, 8.6, 1.05), skull(21.5, 9.2), skull(12.8, 4.8, 1.05)])
    d["bones"] = (T, T, [bone(6, 14.6, 6, 8), bone(10, 14.2, -22, 7), bone(5, 13.2, 70, 5), skull(11.5, 12.6, 0.9)])
    cd, ch = c["bone"], c["torch_hot"]
    d["candles"] = (T, T, [rect(3, 10, 2.4, 6, fill=cd, stroke=INK, sw=0.6), rect(7, 8, 2.6, 8, fill=cd, stroke=INK, sw=0.6),
                           rect(11, 11.5, 2.2, 4.5, fill=cd, stroke=INK, sw=0.6),
                           path("M3.2,11 C3,12.5 5.4,12.5 5.2,11", fill=shade(cd, -0.1)),
                           circle(4.2, 8, 3, fill=ch, opacity=0.25), circle(8.3, 6, 3.4, fill=ch, opacity=0.25), circle(12.1, 9.5, 2.8, fill=ch, opacity=0.25)]
                 + flame(4.2, 10, 2.8, 0.9) + flame(8.3, 8, 3.2, 1) + flame(12.1, 11.5, 2.6, 0.8))
    d["torch"] = (T, T * 2, [circle(8, 9, 9, fill=c["torch"], opacity=0.12), circle(8, 9, 5.5, fill=c["torch"], opacity=0.2),
                             poly([(5, 14), (11, 14), (9.4, 19), (6.6, 19)], fill="#3a3038", stroke=INK, sw=0.8),
                             rect(7, 19, 2, 8, fill=PAL["hero"]["leather"], stroke=INK, sw=0.7),
                             path("M4,27 L12,27 L12,29 L4,29 Z", fill="#3a3038", stroke=INK, sw=0.8)]
                  + flame(8, 14, 9, 3.2))
    d["cobweb_tl"] = (T, T, [path("M0,0 L15,0 M0,0 L0,15 M0,0 L11,11 M0,0 L14,6 M0,0 L6,14", stroke="#cfc8d8", sw=0.5, opacity=0.7),
                             path("M4,0 Q3,3 0,4 M8,0 Q6.5,6 0,8 M12,0 Q10,10 0,12", stroke="#cfc8d8", sw=0.5, opacity=0.6)])
    d["cobweb_tr"] = (T, T, [g(d["cobweb_tl"][2], "translate(16,0) scale(-1,1)")])
    d["chain"] = (T, T * 2, [g([ellipse(8, 2 + i * 4, 1.6, 2.4, stroke=INK, sw=1.6), ellipse(8, 2 + i * 4, 1.6, 2.4, stroke="#77707e", sw=0.8)])
                             for i in range(8)])
    d["niche"] = (T * 2, T * 2, [path("M3,31 L3,12 C3,4 29,4 29,12 L29,31 Z", fill=c["stone_dark"], stroke=INK, sw=1),
                                 path("M5,30 L5,13 C5,7 27,7 27,13 L27,30 Z", fill="#110c18"),
                                 rect(4, 20, 24, 2, fill=c["stone_shade"], stroke=INK, sw=0.6),
                                 skull(9, 17.6, 0.95), skull(16, 17.2), skull(23, 17.6, 0.95),
                                 skull(12.5, 27.4, 0.95), skull(19.5, 27.4, 0.95), bone(16, 29.4, 0, 14)])
    d["crack"] = (T, T, [polyline([(3, 0), (5, 4), (4, 7), (7, 10), (6, 13), (8, 16)], stroke=c["stone_dark"], sw=1),
                         polyline([(5, 4), (9, 5), (11, 3)], stroke=c["stone_dark"], sw=0.7)])
    d["moss"] = (T, T / 2, [path("M0,0 L16,0 L16,1.5 C14,3 13,5.5 12.5,3 C11.5,2 10,6 9,2.5 C7,2 6,4.5 5,2 C3.5,3.5 2,2 0,4 Z",
                                 fill=c["moss"], stroke=INK, sw=0.5)])
    d["grate"] = (T, T, [rect(1, 1, 14, 14, fill="#0c0910", stroke=INK, sw=1)]
                  + [line(1 + i * 3.5, 1, 1 + i * 3.5, 15, "#5a5460", 1.2) for i in range(1, 4)]
                  + [line(1, 8, 15, 8, "#5a5460", 1.2)])
    bn = PAL["ui"]["crimson"]
    d["banner"] = (T, T * 2, [rect(1, 1, 14, 1.6, fill="#5a4030", stroke=INK, sw=0.6),
                              path("M2.5,2.6 L13.5,2.6 L13.5,28 L8,24.5 L2.5,28 Z", fill=bn, stroke=INK, sw=0.9),
                              path("M4,4 L12,4 L12,5 L4,5 Z", fill=PAL["ui"]["frame"]),
                              path("M8,8 L10.5,12 L8,17 L5.5,12 Z", fill=PAL["ui"]["frame"], stroke=INK, sw=0.5),
                              path("M2.5,2.6 L4,2.6 L4,26.8 L2.5,28 Z", fill=shade(bn, -0.35))])
    return d


# The solid tiles and the open sides each one is outlined on; other areas' atlases
# (sewers.py) use the same names, so a room changes area by changing its tileset.
SOLID_TILES = [("corner_tl", dict(top=True, left=True)), ("floor", dict(top=True)), ("corner_tr", dict(top=True, right=True)),
               ("wall_left", dict(left=True)), ("wall", {}), ("wall_right", dict(right=True)),
               ("corner_bl", dict(bottom=True, left=True)), ("ceiling", dict(bottom=True)), ("corner_br", dict(bottom=True, right=True)),
               ("floor_single", dict(top=True, bottom=True)), ("pillar", dict(left=True, right=True)),
               ("block", dict(top=True, bottom=True, left=True, right=True))]


def tileset(area, seed=11):
    c = PAL[area]
    if "mortar" not in c:
        c = dict(c, mortar=c["stone_dark"], bone=PAL["catacombs"]["bone"], bone_shade=PAL["catacombs"]["bone_shade"],
                 moss=PAL["catacombs"]["moss"], torch=PAL["catacombs"]["torch"], torch_hot=PAL["catacombs"]["torch_hot"])
    at = Atlas(area, 16 * 12)
    for i, (key, sides) in enumerate(SOLID_TILES):
        at.add(key, T, T, block_tile(c, seed + i, marks=False, **sides))
    for i in range(3):
        at.add(f"wall_{i + 2}", T, T, block_tile(c, seed + 40 + i, shift=(i + 1) * 3))
        at.add(f"floor_{i + 2}", T, T, block_tile(c, seed + 50 + i, top=True, shift=(i + 1) * 3))
    for kind, key in (("left", "platform_left"), ("mid", "platform"), ("right", "platform_right")):
        # open under the slab: the back wall (or the depth behind it) shows there
        at.add(key, T, T, platform(c, kind))
    # background masonry: darker, greyer, smaller stones, no outline (it never blocks)
    m = muted(c)
    at.add("brick_bg", T, T, stones(m, seed + 60, dark=0.45, rows=4))
    at.add("brick_bg_2", T, T, stones(m, seed + 61, dark=0.45, rows=4))
    at.add("brick_bg_dark", T, T, stones(m, seed + 62, dark=0.62, rows=4))
    at.add("bg_column", T, T, [rect(0, 0, T, T, fill=shade(c["stone_dark"], -0.3)), rect(3, 0, 10, T, fill=shade(c["stone"], -0.35)),
                               rect(3, 0, 2, T, fill=shade(c["stone_light"], -0.35)), rect(11, 0, 2, T, fill=shade(c["stone_shade"], -0.4))])
    at.add("bg_arch", T * 2, T, [rect(0, 0, 32, 16, fill=shade(c["stone"], -0.4)),
                                 path("M2,16 C2,4 30,4 30,16 Z", fill="#0d0912"),
                                 path("M2,16 C2,4 30,4 30,16", stroke=shade(c["stone_light"], -0.35), sw=1.4)])
    for key, (w, h, body) in decorations(c).items():
        at.add(key, w, h, body)
    return at


def muted(c):
    """The area's stone greyed four tenths of the way, for the back wall: darker and
    less saturated than the play layer, so platforms read by value."""
    out = dict(c)
    for k in ("stone", "stone_light", "stone_shade", "stone_dark"):
        out[k] = mix(c[k], "#3c3c3e", 0.4)
    return out


def ragged(c, seed, side, dark=0.45):
    """A piece of back wall whose edge has fallen away on one side (top, bottom,
    left or right): the masonry ends in a broken line, the rest is open."""
    r = rng(seed)
    pts = []
    steps = 5
    for i in range(steps + 1):
        t = i * T / steps
        depth = r.uniform(4, 11)
        pts.append((t, depth))
    if side == "top":
        edge = [(x, d) for x, d in pts]
        outline = [(0, T)] + edge + [(T, T)]
    elif side == "bottom":
        outline = [(0, 0)] + [(x, T - d) for x, d in pts] + [(T, 0)]
    elif side == "left":
        outline = [(T, 0)] + [(d, y) for y, d in pts] + [(T, T)]
    else:
        outline = [(0, 0)] + [(T - d, y) for y, d in pts] + [(0, T)]
    # the masonry inside the broken outline, its courses as mortar lines
    out = [poly(outline, fill=shade(c["stone_shade"], -dark - 0.08))]
    inner = [(x + (T / 2 - x) * 0.12, y + (T / 2 - y) * 0.12) for x, y in outline]
    out.append(poly(inner, fill=shade(c["stone"], -dark)))
    for y in (4, 8, 12):
        out.append(line(0, y, T, y, shade(c["mortar"], -dark * 0.3), 0.5, opacity=0.6))
    return out


def backwall_edges(at, c, seed=11):
    """The sparse back wall's broken edges, for patches of masonry with open
    darkness (and the parallax layers) around them. Added after every other
    region, so the older regions keep their places."""
    m = muted(c)
    for i, side in enumerate(("top", "bottom", "left", "right")):
        at.add(f"brick_bg_{side}", T, T, ragged(m, seed + 90 + i, side))


def value(hexcolour):
    """CIE lightness L* (0 black .. 100 white) of an sRGB colour."""
    h = hexcolour.lstrip("#")
    lin = []
    for i in (0, 2, 4):
        v = int(h[i:i + 2], 16) / 255
        lin.append(v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4)
    y = 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2]
    return 116 * (y ** (1 / 3) if y > 0.008856 else 7.787 * y + 16 / 116) - 16


def saturation(hexcolour):
    h = hexcolour.lstrip("#")
    v = [int(h[i:i + 2], 16) for i in (0, 2, 4)]
    return 0 if max(v) == 0 else (max(v) - min(v)) / max(v)


def check_values(area, play, back, layers):
    """Holds an area to the value ranges of STYLE.md (palette.json "values"):
    the play layer's stone, the back wall's and the parallax layers' tones each
    in their band, and the back wall less saturated than the play layer."""
    ranges = PAL["values"]
    problems = []
    for name, colour in [("play", play), ("back_wall", back)] + [("parallax", l) for l in layers]:
        lo, hi = ranges[name]
        if not lo <= value(colour) <= hi:
            problems.append(f"{area}: {name} tone {colour} has lightness {value(colour):.1f}, outside {lo}..{hi}")
    if saturation(back) >= saturation(play):
        problems.append(f"{area}: the back wall {back} is not less saturated than the play layer {play}")
    if problems:
        raise SystemExit("\n".join(problems))


# --- breakable blocks: 32x32, drawn whole (they stand alone in open space) ---

def bevel_block(outline, tones, k=0.8):
    """A cut stone of the given silhouette (points clockwise in a 32x32 box):
    a bevel between the outline and the same shape shrunk by k about the centre,
    lit on faces turned up or left, shaded on those turned down or right, and
    the flat face inside. Returns the pieces and the face polygon."""
    light, mid, dark = tones
    cx = cy = 16
    face = [(cx + (x - cx) * k, cy + (y - cy) * k) for x, y in outline]
    out = []
    m = len(outline)
    for i in range(m):
        (ax, ay), (bx, by) = outline[i], outline[(i + 1) % m]
        nx, ny = by - ay, -(bx - ax)
        if nx * ((ax + bx) / 2 - cx) + ny * ((ay + by) / 2 - cy) < 0:
            nx, ny = -nx, -ny
        ln = math.hypot(nx, ny) or 1
        toward_light = -(nx + ny) / ln   # the light comes from the upper left (y runs down)
        tone = light if toward_light > 0.3 else dark if toward_light < -0.3 else mid
        out.append(poly([outline[i], outline[(i + 1) % m], face[(i + 1) % m], face[i]], fill=tone, stroke=tone, sw=0.3))
    out.append(poly(face, fill=mid))
    return out, face


def crack_line(points, dark, lip, sw=1.2):
    """A crack cut into the face: the dark gap, and the lit lower lip beside it."""
    return [polyline([(x + 0.7, y + 0.7) for x, y in points], stroke=lip, sw=0.6),
            polyline(points, stroke=dark, sw=sw)]


def cracked_block(c):
    # chipped at three corners and nicked on the left side
    outline = [(4, 0.5), (26, 0.5), (27.5, 2), (29.5, 0.5), (31.5, 2.5), (31.5, 26.5), (27, 31.5), (9.5, 31.5),
               (8, 30), (6.5, 31.5), (0.5, 31.5), (0.5, 17.5), (2, 16), (0.5, 14.5), (0.5, 4)]
    body, face = bevel_block(outline, (c["stone_light"], c["stone"], c["stone_shade"]))
    r = rng(71)
    for _ in range(6):   # pits in the face
        body.append(rect(r.uniform(7, 24), r.uniform(7, 24), r.uniform(1, 2), 0.8, fill=c["stone_shade"]))
    # the crack runs from the top edge right across to the lower right, with a branch to the left
    main = [(12, 0.5), (13.5, 5), (12, 9), (16, 13), (15, 17), (20, 21), (21, 25), (26, 28.5)]
    body += crack_line(main, c["mortar"], c["stone_light"], 1.4)
    body += crack_line([(15, 17), (10, 19), (8, 23.5), (4, 25)], c["mortar"], c["stone_light"], 1)
    body += crack_line([(16, 13), (21, 11), (24, 12.5)], c["stone_dark"], c["stone_light"], 0.7)
    # broken-off corners show the rough stone behind the face
    for pts in ([(0.5, 4), (4, 0.5), (5.5, 2.5), (2.5, 5.5)], [(27, 31.5), (31.5, 26.5), (29.5, 25.5), (26, 29)]):
        body.append(poly(pts, fill=c["stone_dark"]))
    body.append(poly(outline, stroke=INK, sw=1))
    return body


def red_block(worn=False):
    base = PAL["fx"]["fire_smoke"]
    light, mid, dark = shade(base, 0.22), base, shade(base, -0.35)
    f = PAL["fx"]
    outline = [(1.5, 0.5), (30.5, 0.5), (31.5, 1.5), (31.5, 30.5), (30.5, 31.5), (1.5, 31.5), (0.5, 30.5), (0.5, 1.5)]
    if worn:   # chipped at two corners
        outline = [(4.5, 0.5), (30.5, 0.5), (31.5, 1.5), (31.5, 27), (27.5, 31.5), (1.5, 31.5), (0.5, 30.5), (0.5, 4.5)]
    body, face = bevel_block(outline, (light, mid, dark))
    hot = f["fire_core"] if worn else f["fire_mid"]
    glow = 0.16 if worn else 0.1
    veins = [[(3, 9), (8, 11), (11, 15), (16, 16), (20, 21), (25, 22), (29, 27)],
             [(11, 15), (12, 21), (9, 26)],
             [(16, 16), (19, 11), (24, 9), (27, 4)]]
    for x, y, rr in ((11, 15, 4), (20, 21, 4.5), (19, 11, 3)):   # the warmth where veins meet
        body += [circle(x, y, rr, fill=f["fire_mid"], opacity=glow), circle(x, y, rr * 0.55, fill=f["fire_mid"], opacity=glow)]
    for v in veins:
        body.append(polyline(v, stroke=f["fire_edge"], sw=1.6))
        body.append(polyline(v, stroke=hot, sw=0.6))
    if worn:   # split by the blow, the fire showing in the cracks
        body += crack_line([(6, 0.5), (9, 5), (8, 9), (11, 15)], INK, light, 1.2)
        body += crack_line([(20, 21), (23, 27), (22, 31.5)], INK, light, 1.2)
        for pts in ([(0.5, 4.5), (4.5, 0.5), (6, 2.5), (2.5, 6)], [(27.5, 31.5), (31.5, 27), (29.5, 26), (26, 29.5)]):
            body.append(poly(pts, fill=dark))
    body.append(poly(outline, stroke=INK, sw=1))
    return body


# --- parallax layers: 640 x 360, tile horizontally --------------------------

W, H = 640, 360
# What a room's camera (120 units up and down) shows of a layer that stays
# level with the screen: the rooms' backdrops are made of that band alone.
SHOWN = 240


def shown(doc):
    return band(doc, (H - SHOWN) / 2, SHOWN)


def wrap(x, w, fn):
    """Draws fn(x) and, where it crosses an edge, again one layer width away."""
    out = [fn(x)]
    if x - w < 0:
        out.append(fn(x + W))
    if x + w > W:
        out.append(fn(x - W))
    return out


def far_layer(c):
    defs = linear_gradient("sky", 0, 0, 0, H, [(0, c["sky_top"], 1), (1, c["sky_bottom"], 1)])
    body = [rect(0, 0, W, H, fill="url(#sky)")]
    r = rng(3)
    col = c["far"]
    # a row of huge, dim arches far away
    for i in range(5):
        x = i * 128 + 64
        body += wrap(x, 70, lambda x: path(
            f"M{x - 64},{H} L{x - 64},120 C{x - 64},40 {x + 64},40 {x + 64},120 L{x + 64},{H} L{x + 50},{H} L{x + 50},124 "
            f"C{x + 50},62 {x - 50},62 {x - 50},124 L{x - 50},{H} Z", fill=col))
    body.append(rect(0, 300, W, 60, fill=col))
    # faint light shafts from cracks above
    for i in range(4):
        x = r.uniform(40, 600)
        body.append(poly([(x, 0), (x + 14, 0), (x + 60, H), (x + 20, H)], fill=c["torch_hot"], opacity=0.035))
    return document(W, H, "".join(body), defs)


def mid_layer(c, piers=True):
    """Pillars with arches between them, niches with dim skull rows. Without
    `piers`, only the arches, niches and floor (laid over the far layer for the
    rooms' deep layer; the piers then come as their own pictures)."""
    body = []
    col, lit = c["mid"], shade(c["mid"], 0.12)
    r = rng(5)
    for i in range(4):
        x = i * 160
        if piers:
            body += wrap(x, 20, lambda x: g([rect(x - 16, 60, 32, 300, fill=col), rect(x - 16, 60, 5, 300, fill=lit),
                                               rect(x - 20, 52, 40, 10, fill=lit), rect(x - 20, 300, 40, 12, fill=lit)]))
        ax = x + 80
        body += wrap(ax, 64, lambda ax: path(f"M{ax - 64},60 L{ax + 64},60 L{ax + 64},110 C{ax + 40},76 {ax - 40},76 {ax - 64},110 Z", fill=col))
        ny = 190 + r.uniform(-20, 20)
        body += wrap(ax, 30, lambda ax, ny=ny: g([path(f"M{ax - 28},{ny + 42} L{ax - 28},{ny} C{ax - 28},{ny - 26} {ax + 28},{ny - 26} {ax + 28},{ny} L{ax + 28},{ny + 42} Z",
                                                         fill=lit),
                                                    path(f"M{ax - 24},{ny + 40} L{ax - 24},{ny} C{ax - 24},{ny - 21} {ax + 24},{ny - 21} {ax + 24},{ny} L{ax + 24},{ny + 40} Z",
                                                         fill=shade(col, -0.5)),
                                                    rect(ax - 26, ny + 30, 52, 4, fill=lit)]
                                                   + [g([circle(0, 0, 3.4, fill=shade(c["bone"], -0.7)), rect(-2, 2, 4, 2.4, fill=shade(c["bone"], -0.7)),
                                                         circle(-1.2, 0, 0.9, fill=shade(col, -0.5)), circle(1.2, 0, 0.9, fill=shade(col, -0.5))],
                                                        f"translate({ax - 13.5 + k * 9},{ny + 25})") for k in range(4)]))
    body.append(rect(0, 312, W, 48, fill=col))
    for i in range(20):   # broken stones along the floor line
        x = r.uniform(0, W)
        body.append(rect(x, 306 + r.uniform(0, 4), r.uniform(8, 20), 6, fill=lit))
    return document(W, H, "".join(body))


def deep_layer(c):
    """The rooms' backdrop in one opaque picture: the far layer with the mid
    layer's arches, niches and floor laid on it, so it is one plain copy a frame
    however it scrolls (a see-through layer the size of the screen is the
    dearest thing the software renderer draws)."""
    return shown(stacked(far_layer(c), mid_layer(c, piers=False), W, H, front_opacity=0.85))


def pier(c, w=32):
    """One pier of the mid layer, the full height of the screen and opaque (its
    capital and base are bands within its width), repeated across the view at
    a scroll of its own in front of the deep layer."""
    col, lit = c["mid"], shade(c["mid"], 0.12)
    b = [rect(0, 0, w, H, fill=col), rect(0, 0, 5, H, fill=lit), rect(w - 4, 0, 4, H, fill=shade(col, -0.3)),
         rect(0, 52, w, 8, fill=lit), rect(0, 300, w, 12, fill=lit), rect(0, 312, w, 48, fill=shade(col, -0.1))]
    return shown(document(w, H, "".join(b)))


def near_layer(c):
    """Foreground silhouettes, mostly open: hanging chains and roots, a dark pillar."""
    body = []
    col = shade(c["near"], -0.55)
    r = rng(9)
    for i in range(6):
        x = 40 + i * 106 + r.uniform(-10, 10)
        ln = r.uniform(40, 130)
        body += wrap(x, 6, lambda x, ln=ln: g([ellipse(x, 4 + k * 7, 2.6, 4, stroke=col, sw=2.2) for k in range(int(ln / 7))]))
    for i in range(5):
        x = r.uniform(0, W)
        ln = r.uniform(30, 70)
        body += wrap(x, 20, lambda x, ln=ln: path(f"M{x - 6},0 C{x - 4},{ln * .4} {x + 8},{ln * .6} {x + 2},{ln} C{x + 12},{ln * .5} {x + 4},{ln * .3} {x + 8},0 Z", fill=col))
    # the play area stays clear: nothing in this layer comes below the top fifth but the floor lip
    body.append(path("M0,360 L0,352 C80,348 160,356 240,351 C320,347 400,355 480,350 C560,347 600,354 640,352 L640,360 Z", fill=col))
    return document(W, H, "".join(body))


def build(art_dir):
    at = tileset("catacombs")
    c = dict(PAL["catacombs"])
    # the breakable blocks come last, so every other region keeps its place
    at.add("cracked_block", 2 * T, 2 * T, cracked_block(c))
    at.add("red_block", 2 * T, 2 * T, red_block())
    at.add("red_block_worn", 2 * T, 2 * T, red_block(worn=True))
    backwall_edges(at, c)
    check_values("catacombs", c["stone"], shade(muted(c)["stone"], -0.45), [c["far"], c["mid"]])
    at.write(art_dir)
    # the fire gem's block wears down in front of the player: whole (AnimState 0) and worn (1)
    sheet("red_block", art_dir, [g(red_block()), g(red_block(worn=True))], 2 * T, 2 * T, pivot=(0.5, 0.5))
    anim("red_block", art_dir, {"whole": {"frames": [0], "fps": 1, "loop": True},
                                "worn": {"frames": [1], "fps": 1, "loop": True}}, {0: "whole", 1: "worn"})
    import os
    os.makedirs(os.path.join(art_dir, "backgrounds"), exist_ok=True)
    write(os.path.join(art_dir, "backgrounds", "catacombs_far.svg"), far_layer(c))
    write(os.path.join(art_dir, "backgrounds", "catacombs_mid.svg"), mid_layer(c))
    write(os.path.join(art_dir, "backgrounds", "catacombs_near.svg"), near_layer(c))
    write(os.path.join(art_dir, "backgrounds", "catacombs_deep.svg"), deep_layer(c))
    write(os.path.join(art_dir, "backgrounds", "catacombs_pier.svg"), pier(c))
    return ["catacombs.svg", "catacombs.atlas.json", "red_block.svg", "red_block.sheet.json", "red_block.anim.json",
            "backgrounds/catacombs_far.svg",
            "backgrounds/catacombs_mid.svg", "backgrounds/catacombs_near.svg", "backgrounds/catacombs_deep.svg",
            "backgrounds/catacombs_pier.svg"]
