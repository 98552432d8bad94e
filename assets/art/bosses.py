"""The bosses of the catacombs and the sewers: the monk and the spider, each
twice the hero's height or more, and what they leave in the air.

monk (80x80, pivot at the feet, facing right). AnimState:
  0 open    bent double and panting, hood slipped, no glow: strike now
  1 rest    upright in prayer, a violet haze that thins as it gathers to vanish
  2 appear  a burst of violet smoke, then the wind-up: crouched, fist drawn
            back, eyes and fist burning ember (two frames, pulsing)
  3 charge  a low lunge, robe streaming behind
  4 hurt    a white snap back, then the stagger, held (also while it dies)
monk_burst (48x24): the dust and sparks thrown up at its feet as it charges.

spider (112x80, pivot at the body, facing right). AnimState:
  0 crawl   eight legs stepping in two alternate sets (four frames)
  1 hurt    a white flash and a recoil, back to the crawl by itself
spider_scream (64x64, centre): rings of sound from its jaws at each scream.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svg import INK, PAL, anim, circle, ellipse, g, mix, path, poly, rect, sheet, shade  # noqa: E402

EMBER = PAL["arena"]["ember"]
BLOOD = PAL["arena"]["blood"]
HOT = PAL["white_hot"]
FX = PAL["fx"]

# The monk: a hooded ascetic in ash-violet, bone-pale hands, a rope belt.
ROBE, ROBE_L, ROBE_S = "#5a4a6a", "#7a6890", "#3a2e48"
SKIN, SKIN_S = "#cdbb9a", "#9a8468"
ROPE = "#b08a4a"
HAZE = PAL["fx"]["magic"]


def hood(cx, top, tilt=0.0, slipped=False, eyes=None):
    """The hood around a shadowed face; `eyes` is a colour for the glowing eyes."""
    parts = [path(f"M{cx - 9},{top + 16} Q{cx - 11},{top + 2} {cx + 1},{top} Q{cx + 11},{top + 2} {cx + 10},{top + 16} "
                  f"L{cx + 7},{top + 19} L{cx - 7},{top + 19} Z", fill=ROBE_L if not slipped else ROBE, stroke=INK, sw=1)]
    if slipped:  # the hood down on the shoulders: a bald, sweating head
        parts += [circle(cx + 2, top + 9, 6, fill=SKIN, stroke=INK, sw=0.9),
                  path(f"M{cx + 4},{top + 9} L{cx + 7},{top + 9}", stroke=INK, sw=0.8),
                  circle(cx + 8, top + 6, 0.9, fill=FX["water"])]
    else:
        parts.append(ellipse(cx + 2, top + 11, 5.5, 6, fill="#120a14"))
        if eyes:
            parts += [circle(cx + 1, top + 10, 3.2, fill=eyes, opacity=0.35),
                      circle(cx + 0.5, top + 10, 1.1, fill=eyes), circle(cx + 4, top + 10, 1.1, fill=eyes)]
        else:
            parts += [circle(cx + 0.5, top + 10.5, 0.7, fill=SKIN_S), circle(cx + 4, top + 10.5, 0.7, fill=SKIN_S)]
    return g(parts, f"rotate({tilt},{cx},{top + 12})")


def robe(cx, feet, top, lean=0.0, flare=0.0, col=ROBE):
    """The robe from the shoulders (top) to the hem; `lean` pushes the hem back, `flare` streams it."""
    hem_l, hem_r = cx - 14 - flare - lean, cx + 12 - lean * 0.4
    body = path(f"M{cx - 9},{top} Q{cx - 13},{(top + feet) / 2} {hem_l},{feet - 2} "
                f"L{hem_l + 4},{feet} L{hem_r},{feet} Q{cx + 13},{(top + feet) / 2} {cx + 9},{top} Z",
                fill=col, stroke=INK, sw=1)
    fold = path(f"M{cx - 2},{top + 6} Q{cx - 4},{(top + feet) / 2} {cx - 6 - lean * 0.5},{feet - 2}",
                stroke=ROBE_S, sw=1.2)
    lit = path(f"M{cx - 8},{top + 2} Q{cx - 11},{(top + feet) / 2} {hem_l + 2},{feet - 3}", stroke=ROBE_L, sw=1.4)
    belt = path(f"M{cx - 10},{top + 14} L{cx + 10},{top + 14}", stroke=ROPE, sw=1.6)
    tail = path(f"M{cx + 6},{top + 14} q{-2 - flare * 0.4},8 {-5 - flare},12", stroke=ROPE, sw=1.2)
    return [body, lit, fold, belt, tail]


def hand(x, y, r=2.6, col=SKIN):
    return circle(x, y, r, fill=col, stroke=INK, sw=0.8)


def haze(cx, cy, k):
    return [circle(cx, cy, 24 - 4 * k, fill=HAZE, opacity=0.10 + 0.04 * k),
            circle(cx, cy, 15, fill=HAZE, opacity=0.08 + 0.06 * k)]


def monk_rest(breath, fade):
    cx, feet = 40, 76
    top = 36 - breath
    parts = haze(cx, 52, fade)
    parts += robe(cx, feet, top)
    parts += [path(f"M{cx - 2},{top + 9} L{cx + 6},{top + 4} L{cx + 7},{top + 6} Z", fill=ROBE_S, stroke=INK, sw=0.7),
              hand(cx + 6, top + 4, 2.4), hood(cx, top - 18 + breath * 0.3)]
    return g(parts, opacity=1 - 0.35 * fade)


def smoke_ring(cx, cy, k):
    return [circle(cx + 16 * math.cos(a) * (0.5 + k), cy + 10 * math.sin(a) * (0.5 + k), 6 - 3 * k,
                   fill=mix(HAZE, "#2a2228", 0.4), opacity=0.8 - 0.5 * k)
            for a in [i * math.pi / 4 for i in range(8)]]


def monk_windup(pulse):
    cx, feet = 40, 76
    top = 42
    parts = [circle(cx - 10, top + 8, 9 + 3 * pulse, fill=EMBER, opacity=0.18 + 0.12 * pulse)]
    parts += robe(cx, feet, top, lean=-3, col=ROBE)
    parts += [path(f"M{cx - 4},{top + 4} L{cx - 11},{top + 9}", stroke=ROBE_S, sw=4),   # arm drawn back
              hand(cx - 12, top + 9, 3.2, mix(SKIN, EMBER, 0.4 + 0.3 * pulse)),
              circle(cx - 12, top + 9, 5 + 2 * pulse, fill=EMBER, opacity=0.35),
              path(f"M{cx + 5},{top + 4} L{cx + 12},{top + 8}", stroke=ROBE_S, sw=3.5),   # guard arm
              hand(cx + 13, top + 8, 2.6),
              hood(cx + 2, top - 17, tilt=8, eyes=EMBER)]
    return parts


def monk_appear(k):
    """The monk forming out of a burst of smoke (k 0 then 1)."""
    parts = smoke_ring(40, 58, k)
    parts.append(g(monk_windup(0), opacity=0.35 + 0.6 * k))
    return parts


def monk_charge(step):
    cx, feet = 44, 76
    top = 46
    parts = [path(f"M{cx - 30},{top + 8 + step} L{cx - 16},{top + 8 + step}", stroke=HOT, sw=1, opacity=0.5),
             path(f"M{cx - 34},{top + 20 - step} L{cx - 18},{top + 20 - step}", stroke=HOT, sw=1, opacity=0.4),
             path(f"M{cx - 28},{top + 28} L{cx - 16},{top + 28}", stroke=HOT, sw=1, opacity=0.3)]
    parts += robe(cx, feet, top, lean=8, flare=8 + 2 * step)
    parts += [path(f"M{cx + 4},{top + 4} L{cx + 16},{top + 6}", stroke=ROBE_S, sw=4),
              hand(cx + 17, top + 6, 3.4, mix(SKIN, EMBER, 0.5)),
              circle(cx + 18, top + 6, 5, fill=EMBER, opacity=0.4),
              hood(cx + 5, top - 16, tilt=22, eyes=EMBER)]
    return parts


def monk_open(pant):
    cx, feet = 38, 76
    top = 50 + pant
    parts = robe(cx, feet, top, lean=-1)
    parts += [path(f"M{cx + 2},{top + 2} L{cx + 9},{top + 14}", stroke=ROBE_S, sw=3.5),
              hand(cx + 9, top + 15, 2.4),
              path(f"M{cx - 6},{top + 2} L{cx - 3},{top + 15}", stroke=ROBE_S, sw=3.5),
              hand(cx - 3, top + 16, 2.4),
              hood(cx + 4, top - 13, tilt=40, slipped=True),
              circle(cx + 16, top - 6 - pant, 1.2, fill=PAL["ui"]["parchment"], opacity=0.7),   # breath
              circle(cx + 19, top - 9 - 2 * pant, 0.9, fill=PAL["ui"]["parchment"], opacity=0.5)]
    return parts


def monk_hurt(flash, stagger):
    cx, feet = 36, 76
    top = 44 + 4 * stagger
    col = HOT if flash else ROBE
    parts = robe(cx, feet, top, lean=-6 * (1 - stagger), col=col)
    parts += [path(f"M{cx - 4},{top + 4} L{cx - 14},{top - 2 + 6 * stagger}", stroke=ROBE_S if not flash else HOT, sw=3.5),
              hand(cx - 15, top - 2 + 6 * stagger, 2.4, HOT if flash else SKIN),
              hood(cx - 2, top - 17, tilt=-25 + 10 * stagger, slipped=True)]
    if not flash:
        parts += [circle(cx + 3, top - 12, 1.0, fill=BLOOD), path(f"M{cx + 4},{top - 11} l2,4", stroke=BLOOD, sw=0.9)]
    return parts


def monk(out_dir):
    frames = [monk_open(0), monk_open(1),                       # 0, 1 open
              monk_rest(0, 0), monk_rest(1, 0.5), monk_rest(0, 1),  # 2..4 rest (fading to vanish)
              monk_appear(0), monk_appear(1),                   # 5, 6 appear
              monk_windup(0), monk_windup(1),                   # 7, 8 wind-up
              monk_charge(0), monk_charge(2),                   # 9, 10 charge
              monk_hurt(True, 0), monk_hurt(False, 0.5), monk_hurt(False, 1)]  # 11..13 hurt
    sheet("monk", out_dir, frames, 80, 80, columns=7, pivot=(0.5, 0.05))
    anim("monk", out_dir, {
        "open": {"frames": [0, 1], "fps": 4, "loop": True},
        "rest": {"frames": [2, 3, 2, 3, 2, 3, 2, 3, 4], "fps": 2.25, "loop": False},
        "appear": {"frames": [5, 6], "fps": 10, "loop": False, "next": "windup"},
        "windup": {"frames": [7, 8], "fps": 6, "loop": True},
        "charge": {"frames": [9, 10], "fps": 14, "loop": True},
        "hurt": {"frames": [11, 12, 13], "fps": 12, "loop": False},
    }, {"0": "open", "1": "rest", "2": "appear", "3": "charge", "4": "hurt"})


def monk_burst(out_dir):
    frames = []
    for k in range(5):
        t = k / 4
        parts = [ellipse(24, 20, 8 + 14 * t, 3 + 2 * t, fill="#8a7a6a", opacity=0.7 * (1 - t))]
        for i, a in enumerate((-2.6, -2.2, -1.0, -0.6)):
            r = 4 + 16 * t
            parts.append(circle(24 + r * math.cos(a), 20 + r * math.sin(a) * 0.7, 2.2 - 1.6 * t,
                                fill=EMBER if i % 2 else FX["spark"], opacity=1 - t))
        frames.append(parts)
    sheet("monk_burst", out_dir, frames, 48, 24, columns=5, pivot=(0.5, 0.1))
    anim("monk_burst", out_dir, {
        "burst": {"frames": [0, 1, 2, 3, 4], "fps": 12, "loop": False,
                  "events": [{"frame": 4, "call": "hideEffect"}]},
    }, {"0": "burst"})


# The spider: a bloated sewer spider, slime-green on black with a blood-red mark.
CARA, CARA_L, CARA_S = "#3e5644", "#6a8a66", "#1e2a20"
LEG, LEG_L = "#34463a", "#5a7460"
EYES = "#ff4a3a"


def spider_leg(hx, hy, kx, ky, fx, fy, col):
    return [path(f"M{hx},{hy} L{kx},{ky} L{fx},{fy}", stroke=INK, sw=4.2),
            path(f"M{hx},{hy} L{kx},{ky} L{fx},{fy}", stroke=col, sw=2.6),
            circle(kx, ky, 1.6, fill=LEG_L)]


def spider_body(phase, hurt=0.0, recoil=0.0):
    """phase 0..3 steps the legs; hurt 0..1 whitens it; recoil pushes it back."""
    cx, cy = 56 - 4 * recoil, 40 - 2 * recoil
    col = mix(CARA, HOT, hurt)
    legs = []
    for side in (-1, 1):
        for i in range(4):
            lift = 4 if (i + phase + (side > 0)) % 2 == 0 else 0
            reach = [30, 36, 36, 30][i]
            hx, hy = cx + side * (4 + i * 2), cy + 2
            ang = [-0.9, -0.3, 0.3, 0.9][i]
            kx = hx + side * reach * 0.6 + ang * 10
            ky = cy - 18 + i * 2 - lift
            fx = hx + side * reach + ang * 16
            fy = cy + 34 - lift * 1.5
            legs += spider_leg(hx, hy, kx, ky, fx, fy, mix(LEG, HOT, hurt))
    abdomen = [ellipse(cx - 14, cy - 4, 20, 15, fill=col, stroke=INK, sw=1.2),
               ellipse(cx - 18, cy - 10, 10, 5, fill=mix(CARA_L, HOT, hurt)),
               path(f"M{cx - 17},{cy - 8} l4,4 l-4,4 l-4,-4 Z", fill=BLOOD, stroke=INK, sw=0.6),
               path(f"M{cx - 24},{cy + 4} Q{cx - 14},{cy + 10} {cx - 4},{cy + 6}", stroke=CARA_S, sw=1.2)]
    head = [ellipse(cx + 10, cy + 2, 11, 9, fill=col, stroke=INK, sw=1.2),
            ellipse(cx + 8, cy - 2, 6, 3, fill=mix(CARA_L, HOT, hurt))]
    eyes = [circle(cx + 14 + dx, cy + dy, r, fill=EYES) for dx, dy, r in
            ((0, 0, 1.8), (4, 1, 1.5), (-3, 2, 1.2), (3, 4, 1.1), (6, -1, 1.0))]
    fangs = [path(f"M{cx + 16},{cy + 8} q2,5 -1,8", stroke=mix("#d8d0b8", HOT, hurt), sw=1.6),
             path(f"M{cx + 20},{cy + 7} q2,5 -1,8", stroke=mix("#d8d0b8", HOT, hurt), sw=1.6)]
    return legs + abdomen + head + eyes + fangs


def spider(out_dir):
    frames = [spider_body(p) for p in range(4)]                        # 0..3 crawl
    frames += [spider_body(0, 1.0, 1.0), spider_body(1, 0.4, 0.6)]     # 4, 5 hurt
    sheet("spider", out_dir, frames, 112, 80, columns=6, pivot=(0.5, 0.5))
    anim("spider", out_dir, {
        "crawl": {"frames": [0, 1, 2, 3], "fps": 8, "loop": True},
        "hurt": {"frames": [4, 4, 5, 5], "fps": 12, "loop": False, "next": "crawl"},
    }, {"0": "crawl", "1": "hurt"})


def spider_scream(out_dir):
    frames = []
    for k in range(6):
        t = k / 5
        parts = []
        for j in range(3):
            r = 8 + 24 * ((t + j / 3) % 1)
            parts.append(circle(32, 32, r, stroke=mix(EYES, HOT, 0.4), sw=2.2 - 1.5 * ((t + j / 3) % 1),
                                opacity=0.9 - 0.8 * ((t + j / 3) % 1)))
        frames.append(parts)
    sheet("spider_scream", out_dir, frames, 64, 64, columns=6, pivot=(0.5, 0.5))
    anim("spider_scream", out_dir, {
        "scream": {"frames": [0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5], "fps": 12, "loop": False,
                   "events": [{"frame": 17, "call": "hideEffect"}]},
    }, {"0": "scream"})


def build(art_dir):
    monk(art_dir)
    monk_burst(art_dir)
    spider(art_dir)
    spider_scream(art_dir)
    return [f"{nm}{ext}" for nm in ("monk", "monk_burst", "spider", "spider_scream")
            for ext in (".svg", ".sheet.json", ".anim.json")]
