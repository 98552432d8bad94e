"""The whip's lash and the pooled effects, each a small sheet with its animation.

Projectiles are drawn flying right (the pool mirrors them by the shooter's
scale); their pivot is their centre. The whip's pivot is the hand at the
moment of impact: 16 units from the left edge, halfway up.
"""
import math

from svg import PAL, INK, anim, circle, ellipse, g, line, n, path, poly, polyline, rect, rng, shade, sheet, star

FX = PAL["fx"]
HOT, MID, EDGE, SMOKE = FX["fire_core"], FX["fire_mid"], FX["fire_edge"], FX["fire_smoke"]
LEATHER, LEATHER_L = PAL["hero"]["leather"], PAL["hero"]["leather_light"]


def bezier(p0, p1, p2, p3, k=18):
    pts = []
    for i in range(k + 1):
        t = i / k
        u = 1 - t
        pts.append((u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0],
                    u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1]))
    return pts


def lash(pts, opacity=1.0):
    """A tapering leather cord along pts, outlined."""
    out = [polyline(pts, INK, 3.0, opacity)]
    k = len(pts)
    thirds = [pts[: k // 3 + 1], pts[k // 3: 2 * k // 3 + 1], pts[2 * k // 3:]]
    for seg, w in zip(thirds, (2.0, 1.5, 1.0)):
        out.append(polyline(seg, LEATHER, w, opacity))
    out.append(polyline(pts[: k // 2], LEATHER_L, 0.5, opacity))
    return out


def spark(x, y, r, opacity=1.0):
    return [circle(x, y, r * 1.3, fill=MID, opacity=0.3 * opacity),
            poly(star(x, y, r, r * 0.32, 4, 0.4), fill=FX["spark"], stroke=MID, sw=0.5, opacity=opacity),
            poly(star(x, y, r * 0.55, r * 0.2, 4, 1.2), fill="#ffffff", opacity=opacity)]


def whip(out_dir):
    hand3 = (16, 20)
    frames = [
        "", "",
        "".join(lash(bezier((11.4, 11.6), (14, 0), (30, -2), (40, 8)))),
        "".join(lash(bezier(hand3, (34, 16), (52, 22), (74, 19)))
                + [polyline(bezier((18, 16), (34, 12), (52, 15), (70, 15)), PAL["white_hot"], 0.8, 0.5)]
                + spark(74, 19, 5)),
        "".join(lash(bezier(hand3, (34, 18), (52, 21), (73, 21))) + spark(73, 21, 3.5, 0.8)
                + [circle(73, 21, 7, stroke=FX["spark"], sw=0.8, opacity=0.6)]),
        "".join(lash(bezier((10.5, 23.3), (28, 28), (46, 36), (62, 34)))),
        "".join(lash(bezier((10, 26), (20, 30), (28, 36), (36, 35)), 0.7)),
    ]
    sheet("whip", out_dir, frames, 80, 40, columns=7, pivot=(0.2, 0.5))
    anim("whip", out_dir, {"strike": {"frames": list(range(7)), "fps": 16, "loop": False,
                                      "events": [{"frame": 3, "call": "showWhipCollider"}, {"frame": 5, "call": "hideWhipCollider"},
                                                 {"frame": 6, "call": "hideWhipEffect"}]}}, {"0": "strike"})


def flame_shape(cx, by, h, w, lean=0.0, fill=None, stroke=None, sw=None):
    """A flame standing on (cx, by), h tall and 2w wide at its foot, its tip leaning by lean."""
    tx, ty = cx + lean, by - h
    return path(f"M{n(cx - w)},{n(by)} C{n(cx - w * 1.1)},{n(by - h * .45)} {n(tx - w * .3)},{n(by - h * .7)} {n(tx)},{n(ty)} "
                f"C{n(tx + w * .4)},{n(by - h * .6)} {n(cx + w * 1.1)},{n(by - h * .45)} {n(cx + w)},{n(by)} "
                f"C{n(cx + w * .6)},{n(by + w * .7)} {n(cx - w * .6)},{n(by + w * .7)} {n(cx - w)},{n(by)} Z",
                fill=fill, stroke=stroke, sw=sw)


def fireball(out_dir):
    frames = []
    for i in range(4):
        wob = math.sin(i * math.pi / 2)
        body = [circle(10, 8, 6.5, fill=MID, opacity=0.25),
                # the tail streams back (left)
                path(f"M11,3.2 C6,3 3,{n(5 + wob)} 0.5,{n(8 + wob * 1.5)} C3,{n(11 + wob)} 6,13 11,12.8 Z", fill=EDGE, opacity=0.85),
                path(f"M11,4.8 C7,5 5,{n(6.4 + wob * .6)} 3,{n(8 + wob)} C5,{n(9.8 + wob * .6)} 7,11 11,11.2 Z", fill=MID),
                circle(10.5, 8, 4.6, fill=MID, stroke=EDGE, sw=0.8),
                circle(11.2, 7.6, 2.8, fill=HOT),
                circle(12, 7, 1, fill="#ffffff")]
        frames.append("".join(body))
    sheet("fireball", out_dir, frames, 16, 16, pivot=(0.5, 0.5))
    anim("fireball", out_dir, {"fly": {"frames": [0, 1, 2, 3], "fps": 14, "loop": True}}, {"0": "fly"})


def arrow(out_dir):
    wood, fl = "#8a6a44", "#d8d0c0"
    body = [line(2, 4, 13, 4, INK, 2.2), line(2, 4, 13, 4, wood, 1),
            poly([(12, 2), (16, 4), (12, 6)], fill="#8c8a96", stroke=INK, sw=0.7),
            poly([(0.5, 1.5), (4, 4), (0.5, 6.5), (2, 4)], fill=fl, stroke=INK, sw=0.6)]
    sheet("arrow", out_dir, ["".join(body)], 16, 8, pivot=(0.5, 0.5))
    anim("arrow", out_dir, {"fly": {"frames": [0], "fps": 1, "loop": True}}, {"0": "fly"})


def flame(out_dir):
    """A tongue of fire blown right (from flame-throwers and gutters)."""
    frames = []
    r = rng(21)
    for i in range(4):
        s = 1 + 0.12 * math.sin(i * math.pi / 2)
        body = [circle(10, 8, 7 * s, fill=MID, opacity=0.22),
                # drawn standing up, then turned to blow right
                g([flame_shape(0, 0, 14 * s, 4.6, r.uniform(-1.5, 1.5), fill=EDGE, stroke=shade(EDGE, -0.3), sw=0.6),
                   flame_shape(0, 0, 10 * s, 3.2, r.uniform(-1, 1), fill=MID),
                   flame_shape(0, 0, 6 * s, 1.8, 0, fill=HOT)], "translate(4,8) rotate(90)")]
        frames.append("".join(body))
    sheet("flame", out_dir, frames, 20, 16, pivot=(0.5, 0.5))
    anim("flame", out_dir, {"burn": {"frames": [0, 1, 2, 3], "fps": 12, "loop": True}}, {"0": "burn"})


def water_drop(out_dir):
    w, ws = FX["water"], FX["water_shade"]
    frames = []
    for sy in (1.0, 1.12):
        frames.append("".join([g([path("M0,-4.2 C1.6,-1.6 2.8,0 2.8,1.6 C2.8,3.4 1.4,4.2 0,4.2 C-1.4,4.2 -2.8,3.4 -2.8,1.6 C-2.8,0 -1.6,-1.6 0,-4.2 Z",
                                        fill=w, stroke=ws, sw=0.7),
                                   ellipse(-0.9, 1.2, 0.7, 1.1, fill="#ffffff", opacity=0.7)], f"translate(5,5) scale({n(1 / sy)},{n(sy)})")]))
    sheet("water_drop", out_dir, frames, 10, 10, pivot=(0.5, 0.5))
    anim("water_drop", out_dir, {"fall": {"frames": [0, 1], "fps": 8, "loop": True}}, {"0": "fall"})


def sphere(out_dir):
    m, core = FX["magic"], FX["magic_core"]
    frames = []
    for i in range(4):
        s = 1 + 0.1 * math.sin(i * math.pi / 2)
        a = i * 22.5
        frames.append("".join([circle(8, 8, 7.4 * s, fill=m, opacity=0.25), circle(8, 8, 5 * s, fill=m, stroke=shade(m, -0.45), sw=0.8),
                               g([ellipse(0, 0, 4.4, 1.6, stroke=core, sw=0.6, opacity=0.7)], f"translate(8,8) rotate({n(a)})"),
                               circle(8, 8, 2.4, fill=core), circle(6.8, 6.6, 0.9, fill="#ffffff")]))
    sheet("sphere", out_dir, frames, 16, 16, pivot=(0.5, 0.5))
    anim("sphere", out_dir, {"pulse": {"frames": [0, 1, 2, 3], "fps": 10, "loop": True}}, {"0": "pulse"})


def blood_drop(out_dir):
    b, bl = FX["blood"], FX["blood_light"]
    frames = ["".join([circle(4, 4, 2.4, fill=b, stroke=shade(b, -0.5), sw=0.5), circle(3.3, 3.3, 0.7, fill=bl)]),
              "".join([ellipse(4, 4, 2.0, 2.8, fill=b, stroke=shade(b, -0.5), sw=0.5), circle(3.4, 3.1, 0.6, fill=bl)])]
    sheet("blood_drop", out_dir, frames, 8, 8, pivot=(0.5, 0.5))
    anim("blood_drop", out_dir, {"fly": {"frames": [0, 1], "fps": 10, "loop": True}}, {"0": "fly"})


def explosion(out_dir):
    """Eight frames: flash, fireball, breaking up into smoke and embers."""
    frames = []
    r = rng(33)
    debris = [(r.uniform(0, 2 * math.pi), r.uniform(0.6, 1.0)) for _ in range(9)]
    for i in range(8):
        t = i / 7
        body = []
        c = (24, 24)
        if i == 0:
            body += [circle(24, 24, 9, fill="#ffffff"), circle(24, 24, 13, fill=HOT, opacity=0.5)]
        else:
            rad = 6 + 14 * (1 - (1 - t) ** 2)
            body.append(circle(24, 24, rad + 2, fill=MID, opacity=0.25 * (1 - t)))
            # smoke puffs grow and darken
            for k in range(6):
                a = k * math.pi / 3 + 0.3
                pr = rad * (0.45 + 0.15 * (k % 2))
                px, py = 24 + math.cos(a) * rad * 0.5, 24 + math.sin(a) * rad * 0.5 - 3 * t
                col = EDGE if t < 0.45 else SMOKE
                body.append(circle(px, py, pr, fill=col, opacity=1 - 0.55 * t))
            if t < 0.8:
                body.append(circle(24, 24 - 2 * t, rad * 0.55 * (1 - t * 0.8), fill=MID))
                body.append(circle(24, 24 - 2 * t, rad * 0.3 * (1 - t), fill=HOT))
            for a, sp in debris:   # embers flying out
                d = 4 + 20 * t * sp
                body.append(circle(24 + math.cos(a) * d, 24 + math.sin(a) * d + 6 * t * t, 1.1 * (1 - t * 0.6), fill=HOT if t < 0.5 else MID,
                                   opacity=1 - t * 0.7))
        frames.append("".join(body))
    sheet("explosion", out_dir, frames, 48, 48, pivot=(0.5, 0.5))
    anim("explosion", out_dir, {"burst": {"frames": list(range(8)), "fps": 16, "loop": False,
                                          "events": [{"frame": 7, "call": "addToPoolImmediate"}]}}, {"0": "burst"})


def hit(out_dir):
    """A short white-hot star and ring where a blow lands."""
    frames = []
    for i in range(5):
        t = i / 4
        body = []
        if i < 3:
            body += spark(12, 12, 5 + 4 * t, 1 - t * 0.4)
        body.append(circle(12, 12, 3 + 8 * t, stroke=FX["spark"], sw=1.4 * (1 - t) + 0.3, opacity=1 - t * 0.8))
        for k in range(6):
            a = k * math.pi / 3 + 0.5
            d0, d1 = 4 + 6 * t, 6 + 8 * t
            body.append(line(12 + math.cos(a) * d0, 12 + math.sin(a) * d0, 12 + math.cos(a) * d1, 12 + math.sin(a) * d1, MID, 1.2 * (1 - t) + 0.2))
        frames.append("".join(body))
    sheet("hit", out_dir, frames, 24, 24, pivot=(0.5, 0.5))
    anim("hit", out_dir, {"flash": {"frames": list(range(5)), "fps": 20, "loop": False,
                                    "events": [{"frame": 4, "call": "hideEffectInPool"}]}}, {"0": "flash"})
    # The spell's cast flash: the same burst, hidden again (not pooled) when it ends.
    anim("cast_flash", out_dir, {"flash": {"frames": list(range(5)), "fps": 20, "loop": False,
                                           "events": [{"frame": 4, "call": "hideEffect"}]}}, {"0": "flash"}, "hit")


def morph_puff(out_dir):
    """The shimmer where the hero and the cat trade places: a ring of magic
    opening on the ground, a column of light rising and sparkles spiralling up
    and out. Pivot at the feet, so it stands on the floor where the form stood."""
    magic, core = FX["magic"], FX["magic_core"]
    frames = []
    count = 8
    for i in range(count):
        t = i / (count - 1)
        body = []
        gx, gy = 24, 42   # the feet, 6 units above the frame's bottom
        # the ring on the ground, opening and thinning
        body.append(ellipse(gx, gy, 6 + 16 * t, 2 + 4 * t, stroke=magic, sw=2.2 * (1 - t) + 0.4, opacity=1 - 0.8 * t))
        # the column, tallest at the start of the change, shrinking into a glow
        if t < 0.85:
            h = 34 * (1 - t * 0.7)
            w = 9 * (1 - t) + 3
            body.append(ellipse(gx, gy - h / 2, w, h / 2, fill=magic, opacity=0.45 * (1 - t)))
            body.append(ellipse(gx, gy - h / 2, w * 0.45, h / 2 * 0.8, fill=core, opacity=0.7 * (1 - t)))
        # sparkles spiralling up and out
        for k in range(6):
            a = k * math.pi / 3 + t * 4.2
            r = 4 + 13 * t
            px = gx + math.cos(a) * r
            py = gy - 4 - 30 * t * (0.6 + 0.1 * (k % 3)) + math.sin(a) * 2
            if t < 0.95:
                body.append(poly(star(px, py, 2.6 * (1 - t) + 0.8, 0.7, 4, a), fill=core if k % 2 else FX["spark"],
                                 stroke=magic, sw=0.4, opacity=1 - 0.75 * t))
        frames.append("".join(body))
    sheet("morph_puff", out_dir, frames, 48, 48, pivot=(0.5, 0.125))
    anim("morph_puff", out_dir, {"shimmer": {"frames": list(range(count)), "fps": 16, "loop": False,
                                             "events": [{"frame": count - 1, "call": "hideEffect"}]}}, {"0": "shimmer"})


def build(art_dir):
    for fn in (whip, fireball, arrow, flame, water_drop, sphere, blood_drop, explosion, hit, morph_puff):
        fn(art_dir)
    names = ["whip", "fireball", "arrow", "flame", "water_drop", "sphere", "blood_drop", "explosion", "hit", "morph_puff"]
    return [f"{nm}{ext}" for nm in names for ext in (".svg", ".sheet.json", ".anim.json")] + ["cast_flash.anim.json"]
