"""What the hero's hurt and death look like, and the screens that follow:
the hurt flash over the screen, the pieces the body bursts into, the digits
of the floating numbers, the game-over emblem and the frames of the pause
map, the inventory and the game-over panel.

The hurt flash and the emblem are UI sheets (the engine animates UI images
as it does sprites); the pieces and the digits are world pictures, pivot in
the centre.
"""
import os

from svg import (PAL, INK, Atlas, anim, circle, document, ellipse, g, n, path, poly, radial_gradient, rect, sheet,
                 write, write_json)

UI = PAL["ui"]
FX = PAL["fx"]
H = PAL["hero"]
BONE = PAL["skeleton"]


# --- the hurt flash -------------------------------------------------------------

FLASH_W, FLASH_H = 128, 72
# (edge opacity, wash over the whole screen) per step of the flash; step 0 is clear.
FLASH_LEVELS = [(0, 0), (0.85, 0.32), (0.7, 0.16), (0.55, 0.06), (0.4, 0), (0.26, 0)]


def hurt_flash(out_dir):
    """One picture, the red edges at their strongest, stretched over the
    screen; each step of the flash is that picture at the step's opacity (a
    gradient whose every stop is scaled alike); the wash is a plain
    crimson_light rectangle with opacities of its own (Canvas/hurtFlash/wash,
    its colour written there), so the flash keeps one screen-sized picture
    instead of one per step."""
    grad = radial_gradient("hurt", FLASH_W / 2, FLASH_H / 2, FLASH_W * 0.62,
                           [(0, FX["blood"], 0), (0.55, FX["blood"], 0.15), (0.8, FX["blood"], 0.6), (1, UI["heart_shade"], 1)])
    write(os.path.join(out_dir, "hurt_flash.svg"),
          document(FLASH_W, FLASH_H, rect(0, 0, FLASH_W, FLASH_H, fill="url(#hurt)"), grad))

    def clip(steps, fps, loop, of, **more):
        return {"frames": steps, "fps": fps, "loop": loop, "alpha": [FLASH_LEVELS[i][of] for i in steps], **more}

    def wash(state):
        return [{"frame": 0, "call": "SetAnimState", "arg": state, "target": "wash"}]

    # 1: the burst settles into a slow pulse at the edges while the hero cannot
    # be hurt; 2: the pulse fades out and the screen stays clear. The wash
    # follows the burst: its animator is set with it.
    write_json(os.path.join(out_dir, "hurt_flash.anim.json"), {
        "parameter": "AnimState", "states": {"0": "clear", "1": "flash", "2": "fade"},
        "clips": {
            "clear": clip([0], 1, False, 0, events=wash(0)),
            "flash": clip([1, 2, 3, 4], 12, False, 0, next="pulse", events=wash(1)),
            "pulse": clip([4, 4, 5, 5, 5, 4], 6, True, 0, events=wash(0)),
            "fade": clip([5, 0], 10, False, 0, events=wash(0)),
        }})
    write_json(os.path.join(out_dir, "hurt_wash.anim.json"), {
        "parameter": "AnimState", "states": {"0": "clear", "1": "flash"},
        "clips": {
            "clear": clip([0], 1, False, 1),
            "flash": clip([1, 2, 3, 4], 12, False, 1),
        }})


# --- the burst body ---------------------------------------------------------------

def skull():
    b, bs = BONE["bone"], BONE["bone_shade"]
    return "".join([
        path("M2,5.4 C2,2 4,0.8 6,0.8 C8,0.8 10,2 10,5.4 C10,7 9.2,7.6 8.6,8 L8.4,10.4 L3.6,10.4 L3.4,8 C2.8,7.6 2,7 2,5.4 Z",
             fill=b, stroke=INK, sw=0.9),
        path("M8.6,3 C9.4,4 9.6,5.4 9.2,6.6 L8.4,6.2 Z", fill=bs),
        ellipse(4.4, 5.4, 1.3, 1.4, fill=INK), ellipse(7.6, 5.4, 1.3, 1.4, fill=INK),
        circle(4.6, 5.2, 0.35, fill=FX["fire_mid"]), circle(7.8, 5.2, 0.35, fill=FX["fire_mid"]),
        poly([(6, 6.6), (5.4, 7.8), (6.6, 7.8)], fill=INK),
        rect(4.4, 8.8, 0.5, 1.4, fill=INK), rect(5.75, 8.8, 0.5, 1.4, fill=INK), rect(7.1, 8.8, 0.5, 1.4, fill=INK),
    ])


def bone():
    b = BONE["bone"]
    ends = "".join(circle(x, y, 1.3, fill=b, stroke=INK, sw=0.7) for x, y in ((1.6, 1.8), (1.6, 4.2), (8.4, 1.8), (8.4, 4.2)))
    return ends + rect(1.6, 1.9, 6.8, 2.2, fill=b, stroke=INK, sw=0.7) + rect(2.2, 2.6, 5.6, 0.8, fill=BONE["bone_shade"])


def coat_scrap():
    return path("M1,2 L5,0.8 L9,1.6 L8,5.4 L5.6,4.4 L3,6.4 Z", fill=H["coat"], stroke=INK, sw=0.8) + \
        path("M2.4,2.4 L5,1.6 L7.6,2.2", stroke=H["coat_light"], sw=0.6)


def boot():
    return path("M2,0.8 L5.6,0.8 L5.6,5 L9.4,5.6 L9.4,7.6 L2,7.6 Z", fill=H["boots"], stroke=INK, sw=0.8) + \
        rect(2.6, 1.4, 2.4, 1, fill=H["boots_light"])


def hand():
    s = H["skin"]
    return path("M1,3 L5,2.4 L6.4,1 L7.6,1.6 L7,2.8 L9,2.8 L9,4.6 L5.4,5.4 L1,5 Z", fill=s, stroke=INK, sw=0.8) + \
        rect(0.6, 2.6, 2, 2.8, fill=H["cravat"], stroke=INK, sw=0.6)


def rib():
    b = BONE["bone"]
    return path("M1,6 C1.6,2.4 4,1 8.6,1.4", stroke=INK, sw=2.2) + path("M1,6 C1.6,2.4 4,1 8.6,1.4", stroke=b, sw=1.1)


def hair():
    return path("M1,5 C2,2 4,0.8 7,1 C5.4,1.8 5,2.6 6.6,3 C5,3.4 4.4,4.4 5.2,5.6 C3.6,5 2.4,5 1,5 Z",
                fill=H["hair"], stroke=INK, sw=0.7) + path("M2.6,3.4 C3.6,2.2 4.6,1.8 5.6,1.6", stroke=H["hair_light"], sw=0.5)


def hero_parts(out_dir):
    atlas = Atlas("hero_parts", 64)
    atlas.add("skull", 12, 11, skull())
    for key, fn, w, h in (("bone", bone, 10, 6), ("coat", coat_scrap, 10, 7), ("boot", boot, 10, 8),
                          ("hand", hand, 10, 6), ("rib", rib, 10, 7), ("hair", hair, 8, 6)):
        atlas.add(key, w, h, fn())
    atlas.write(out_dir)


# --- digits -------------------------------------------------------------------------

# Strokes on a 5 x 8 box (y down), drawn with round ends: lettering of our own.
DIGITS = {
    "0": ["M2.5,0.5 C0.4,0.5 0.4,7.5 2.5,7.5 C4.6,7.5 4.6,0.5 2.5,0.5 Z"],
    "1": ["M1.2,1.8 L2.8,0.5 L2.8,7.5", "M1.2,7.5 L4.2,7.5"],
    "2": ["M0.7,2 C1,0 4.4,0 4.4,2.2 C4.4,4 0.7,5.4 0.7,7.5 L4.4,7.5"],
    "3": ["M0.8,1 C2,0 4.3,0.2 4.2,2 C4.1,3.4 2.8,3.8 1.8,3.8 C3.2,3.8 4.5,4.4 4.4,5.8 C4.2,7.9 1.6,8 0.6,6.8"],
    "4": ["M3.6,7.5 L3.6,0.5 L0.6,5.4 L4.6,5.4"],
    "5": ["M4.2,0.5 L1.2,0.5 L0.9,3.6 C2.6,2.6 4.6,3.2 4.5,5.2 C4.4,7.8 1.6,8 0.6,6.8"],
    "6": ["M3.8,0.6 C1.4,0.8 0.6,3 0.6,5.2 C0.6,7 1.4,7.6 2.5,7.6 C3.8,7.6 4.5,6.6 4.5,5.4 C4.5,4 3.6,3.4 2.6,3.4 C1.6,3.4 0.9,4 0.7,4.6"],
    "7": ["M0.6,0.5 L4.4,0.5 L1.8,7.5"],
    "8": ["M2.5,0.5 C0.6,0.5 0.6,3.7 2.5,3.7 C4.4,3.7 4.4,0.5 2.5,0.5 Z", "M2.5,3.7 C0.2,3.7 0.2,7.6 2.5,7.6 C4.8,7.6 4.8,3.7 2.5,3.7 Z"],
    "9": ["M1.2,7.4 C3.6,7.2 4.4,5 4.4,2.8 C4.4,1 3.6,0.4 2.5,0.4 C1.2,0.4 0.5,1.4 0.5,2.6 C0.5,4 1.4,4.6 2.4,4.6 C3.4,4.6 4.1,4 4.3,3.4"],
    "minus": ["M0.8,4 L4.2,4"],
    "plus": ["M0.8,4 L4.2,4", "M2.5,2.3 L2.5,5.7"],
}
DIGIT_W, DIGIT_H = 7, 10


def glyph(strokes):
    # A dark outline under a light core; the number's places tint the core
    # (red for damage, green for a boost).
    tr = "translate(1,1)"
    return "".join([g([path(d, stroke=INK, sw=2.4) for d in strokes], tr),
                    g([path(d, stroke="#ffffff", sw=1.2) for d in strokes], tr)])


def digits(out_dir):
    atlas = Atlas("digits", 64)
    for key in [str(d) for d in range(10)] + ["minus", "plus"]:
        atlas.add(key, DIGIT_W, DIGIT_H, glyph(DIGITS[key]))
    atlas.add("blank", DIGIT_W, DIGIT_H, "")
    atlas.write(out_dir)


# --- screens -------------------------------------------------------------------------

def frame(w, h, fill_op=0.9):
    """The style guide's panel: dark violet in a gold frame with diamond studs."""
    body = [rect(1, 1, w - 2, h - 2, fill=UI["panel"], opacity=fill_op, rx=4),
            rect(1.5, 1.5, w - 3, h - 3, stroke=INK, sw=3, rx=4), rect(1.5, 1.5, w - 3, h - 3, stroke=UI["frame"], sw=1.2, rx=4),
            rect(5, 5, w - 10, h - 10, stroke=UI["frame_shade"], sw=0.8, rx=3)]
    for cx, cy in ((6, 6), (w - 6, 6), (w - 6, h - 6), (6, h - 6)):
        body.append(g([poly([(0, -5), (1.6, -1.6), (5, 0), (1.6, 1.6), (0, 5), (-1.6, 1.6), (-5, 0), (-1.6, -1.6)],
                            fill=UI["frame_light"], stroke=INK, sw=0.7)], f"translate({n(cx)},{n(cy)})"))
    return body


def title_rule(w, y):
    """A gold rule with a diamond in the middle, under a panel's title."""
    return [rect(18, y, w - 36, 0.8, fill=UI["frame_shade"]),
            poly([(w / 2, y - 3), (w / 2 + 3, y + 0.4), (w / 2, y + 3.8), (w / 2 - 3, y + 0.4)], fill=UI["frame_light"], stroke=INK, sw=0.6)]


def screens(art_dir, out):
    d = os.path.join(art_dir, "ui")
    panels = {
        "pause_map": (300, 236, title_rule(300, 30)),
        "pause_items": (132, 236, title_rule(132, 30)),
        "game_over": (280, 150, title_rule(280, 44)),
    }
    for name, (w, h, extra) in panels.items():
        write(os.path.join(d, name + ".svg"), document(w, h, "".join(frame(w, h) + extra)))
        out.append(f"ui/{name}.svg")
    slot = [rect(1, 1, 28, 28, fill=UI["panel_light"], opacity=0.8, rx=3), rect(1.5, 1.5, 27, 27, stroke=INK, sw=2, rx=3),
            rect(1.5, 1.5, 27, 27, stroke=UI["frame_shade"], sw=1, rx=3), rect(4, 4, 22, 1, fill=UI["frame_shade"], opacity=0.6)]
    write(os.path.join(d, "item_slot.svg"), document(30, 30, "".join(slot)))
    write(os.path.join(d, "item_empty.svg"), document(24, 24, ""))
    out += ["ui/item_slot.svg", "ui/item_empty.svg"]


def game_over_emblem(out_dir):
    """A skull on the crossed whip inside an ember ring, rising out of the dark
    over the burst body; the restart panel follows."""
    w, h = 72, 64
    defs = radial_gradient("go_glow", 36, 32, 34, [(0, FX["fire_mid"], 0.45), (0.6, FX["fire_edge"], 0.16), (1, FX["fire_edge"], 0)])
    lash = "M10,52 C22,40 46,26 62,12"
    lash2 = "M62,52 C50,40 26,26 10,12"
    whole = [circle(36, 32, 33, fill="url(#go_glow)"),
             circle(36, 32, 24, stroke=INK, sw=3.4), circle(36, 32, 24, stroke=UI["frame"], sw=1.4),
             path(lash, stroke=INK, sw=3.6), path(lash, stroke=H["leather_light"], sw=1.8),
             path(lash2, stroke=INK, sw=3.6), path(lash2, stroke=H["leather_light"], sw=1.8),
             g([skull()], "translate(19,14) scale(2.8)")]
    frames = [g(whole, opacity=o) for o in (0.15, 0.35, 0.6, 0.85)] + ["".join(whole)]
    sheet("game_over_emblem", out_dir, frames, w, h, columns=5, pivot=(0.5, 0.5), defs=defs)
    # The buttons come up once the emblem has risen.
    anim("game_over_emblem", out_dir, {
        "rise": {"frames": [0, 1, 2, 3, 4], "fps": 4, "loop": False, "events": [{"frame": 4, "call": "showButtons", "target": "restart"}]},
    }, {"0": "rise"})


def build(art_dir):
    out = []
    hurt_flash(art_dir)
    hero_parts(art_dir)
    digits(art_dir)
    game_over_emblem(art_dir)
    screens(art_dir, out)
    out += ["hurt_flash.svg", "hurt_flash.anim.json", "hurt_wash.anim.json"]
    out += [f"game_over_emblem{ext}" for ext in (".svg", ".sheet.json", ".anim.json")]
    out += [f"{nm}{ext}" for nm in ("hero_parts", "digits") for ext in (".svg", ".atlas.json")]
    return out
