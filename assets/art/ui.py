"""The screen-space pictures: hearts bar, touch controls, avatar icons, the
fade panel, dialog box, menu buttons and the title logo.

Sizes are in units of the 640x360 virtual screen. The logo's letters are our
own strokes, drawn as paths (no fonts, no <text>).
"""
import math
import os

from svg import (PAL, INK, circle, document, ellipse, g, line, linear_gradient, n, path, poly, polyline,
                 radial_gradient, rect, shade, star, write)

UI = PAL["ui"]
FX = PAL["fx"]
H = PAL["hero"]


# --- hearts -------------------------------------------------------------------

HEART = "M6,10.6 C4.6,9.4 0.6,6.8 0.6,3.8 C0.6,1.8 2,0.6 3.5,0.6 C4.7,0.6 5.6,1.4 6,2.4 C6.4,1.4 7.3,0.6 8.5,0.6 C10,0.6 11.4,1.8 11.4,3.8 C11.4,6.8 7.4,9.4 6,10.6 Z"
LEFT_HALF = "M6,10.6 C4.6,9.4 0.6,6.8 0.6,3.8 C0.6,1.8 2,0.6 3.5,0.6 C4.7,0.6 5.6,1.4 6,2.4 Z"
SLOT = 13
HEARTS_W, HEARTS_H = SLOT * 4 + 1, 12


def heart_full(x):
    return g([path(HEART, fill=UI["heart"], stroke=INK, sw=1),
              path("M6,10 C5,9 1.6,6.8 1.6,4.2 L3,4.6 C3.4,6.8 5,8.4 6,9.2 Z", fill=UI["heart_shade"]),
              ellipse(3.6, 3.2, 1.3, 0.9, fill=UI["heart_light"])], f"translate({n(x)},0.5)")


def heart_half(x):
    return g([path(LEFT_HALF, fill=UI["heart"], stroke=INK, sw=1), ellipse(3.6, 3.2, 1.3, 0.9, fill=UI["heart_light"])],
             f"translate({n(x)},0.5)")


def heart_empty(x):
    return g([path(HEART, fill=UI["empty"], stroke=INK, sw=1.6), path(HEART, stroke=UI["frame"], sw=0.6)], f"translate({n(x)},0.5)")


def hearts(art_dir, out):
    d = os.path.join(art_dir, "ui")
    for v in range(9):
        body = [heart_full(i * SLOT + 0.5) for i in range(v // 2)]
        if v % 2:
            body.append(heart_half((v // 2) * SLOT + 0.5))
        write(os.path.join(d, f"hearts_{v}.svg"), document(HEARTS_W, HEARTS_H, "".join(body)))
        out.append(f"ui/hearts_{v}.svg")
    for v in (2, 4, 6, 8):
        body = [heart_empty(i * SLOT + 0.5) for i in range(v // 2)]
        write(os.path.join(d, f"hearts_bg_{v}.svg"), document(HEARTS_W, HEARTS_H, "".join(body)))
        out.append(f"ui/hearts_bg_{v}.svg")


# --- touch controls -------------------------------------------------------------

def touch_button(r, icon, pressed=False):
    s = 2 * r + 4
    c = r + 2
    ring = UI["frame_light"] if pressed else UI["frame"]
    return document(s, s, "".join([circle(c, c, r, fill=UI["panel"], opacity=0.55 if not pressed else 0.75),
                                   circle(c, c, r, stroke=INK, sw=3), circle(c, c, r, stroke=ring, sw=1.4),
                                   circle(c, c, r - 3, stroke=UI["touch"], sw=0.6, opacity=0.35),
                                   g(icon, f"translate({n(c)},{n(c)}) scale({n(r / 18)})")]))


def icon_jump():
    t = UI["touch"]
    return [poly([(0, -11), (9, -1), (3.5, -1), (3.5, 9), (-3.5, 9), (-3.5, -1), (-9, -1)], fill=t, stroke=INK, sw=1.2)]


def icon_attack():   # the whip's lash
    return [path("M-9,8 C-6,-2 2,-10 10,-8", stroke=INK, sw=4), path("M-9,8 C-6,-2 2,-10 10,-8", stroke=H["leather_light"], sw=2),
            rect(-12, 5, 5, 7, fill=H["gold"], stroke=INK, sw=1), poly(star(10, -8, 4, 1.4, 4), fill=FX["spark"], stroke=INK, sw=0.6)]


def icon_shoot():    # a fireball
    return [path("M4,-7 C-2,-7 -7,-3 -12,1 C-7,3 -3,7 4,7 Z", fill=FX["fire_edge"], stroke=INK, sw=1),
            circle(3, 0, 7, fill=FX["fire_mid"], stroke=INK, sw=1.2), circle(4.5, -1, 3.6, fill=FX["fire_core"])]


def icon_map():
    p = UI["parchment"]
    return [path("M-10,-7 L-3.5,-9 L3.5,-7 L10,-9 L10,7 L3.5,9 L-3.5,7 L-10,9 Z", fill=p, stroke=INK, sw=1.2),
            path("M-3.5,-9 L-3.5,7 L3.5,9 L3.5,-7 Z", fill=UI["parchment_shade"]),
            polyline([(-7, 4), (-3, 0), (1, 2), (6, -4)], stroke=UI["crimson"], sw=1.2)]


def icon_save():     # a small kneeling statue with a halo
    m = PAL["temple"]["marble"]
    return [circle(0, -5, 7, stroke=H["gold"], sw=1.4), circle(0, -5, 3.6, fill=m, stroke=INK, sw=1),
            path("M-6,10 C-6,3 -3,-1 0,-1 C3,-1 6,3 6,10 Z", fill=m, stroke=INK, sw=1)]


def icon_dash():
    t = UI["touch"]
    return [poly([(-2, -8), (8, 0), (-2, 8)], fill=t, stroke=INK, sw=1.2), poly([(-10, -6), (-2, 0), (-10, 6)], fill=t, stroke=INK, sw=1.2, opacity=0.7)]


def icon_interact():
    return [circle(0, 0, 6, stroke=UI["touch"], sw=2), rect(-1.2, -3.5, 2.4, 7, fill=UI["touch"])]


def joystick(art_dir, out):
    d = os.path.join(art_dir, "ui")
    body = [circle(34, 34, 32, fill=UI["panel"], opacity=0.45), circle(34, 34, 32, stroke=INK, sw=3), circle(34, 34, 32, stroke=UI["frame"], sw=1.4),
            circle(34, 34, 20, stroke=UI["touch"], sw=0.6, opacity=0.3)]
    for a in range(4):   # arrow marks
        body.append(g([poly([(0, -28), (4, -23), (-4, -23)], fill=UI["touch"], opacity=0.6)], f"translate(34,34) rotate({a * 90})"))
    write(os.path.join(d, "joystick_base.svg"), document(68, 68, "".join(body)))
    knob = [circle(15, 15, 13, fill=UI["panel_light"], opacity=0.85), circle(15, 15, 13, stroke=INK, sw=2.4), circle(15, 15, 13, stroke=UI["frame_light"], sw=1.2),
            circle(12, 11.5, 4.5, fill="#ffffff", opacity=0.18)]
    write(os.path.join(d, "joystick_knob.svg"), document(30, 30, "".join(knob)))
    out += ["ui/joystick_base.svg", "ui/joystick_knob.svg"]
    for name, icon in (("jump", icon_jump), ("attack", icon_attack), ("shoot", icon_shoot), ("map", icon_map),
                       ("save", icon_save), ("dash", icon_dash), ("interact", icon_interact)):
        write(os.path.join(d, f"btn_{name}.svg"), touch_button(20, icon()))
        write(os.path.join(d, f"btn_{name}_pressed.svg"), touch_button(20, icon(), pressed=True))
        out += [f"ui/btn_{name}.svg", f"ui/btn_{name}_pressed.svg"]


def portrait(kind, dim=False):
    """The round avatar icon that switches forms: 40x40. The dimmed one lies
    under the lit one, which fills clockwise over it while the icon charges."""
    c = 20
    defs = radial_gradient("aw_bg", 20, 16, 20, [(0, UI["panel_light"], 1), (1, UI["panel"], 1)])
    body = [circle(c, c, 18, fill="url(#aw_bg)")]
    if kind == "hero":
        body += [path("M9,38 C9,30 13,27 20,27 C27,27 31,30 31,38 Z", fill=H["coat"], stroke=INK, sw=1),
                 path("M18,27 L22,27 L21,33 L20,31 L19,33 Z", fill=H["cravat"]),
                 ellipse(20, 19, 7, 7.6, fill=H["skin"], stroke=INK, sw=1),
                 path("M12.4,20 C11,12 16,9.6 20,9.6 C25,9.6 29,12 27.6,19 C26,16 24,15 22,15.4 L20.6,17.4 L19.4,15.4 L17,17.4 L16,15.4 C14.4,16 13.4,17.6 12.4,20 Z",
                      fill=H["hair"], stroke=INK, sw=1),
                 path("M12.6,18 C9,19 7,23 6.6,27 C9,25 10.6,24 12.6,24 Z", fill=H["hair"], stroke=INK, sw=0.8),
                 rect(16.6, 19, 1.6, 2.4, fill=INK), rect(22, 19, 1.6, 2.4, fill=INK),
                 path("M18.4,24.4 C19.4,25 20.6,25 21.6,24.4", stroke=H["skin_shade"], sw=0.8)]
    else:
        cat = PAL["cat"]
        body += [path("M8,36 C8,26 12,22 20,22 C28,22 32,26 32,36 Z", fill=cat["fur"], stroke=INK, sw=1),
                 path("M10,20 L10,8 L16,13 L24,13 L30,8 L30,20 C30,27 26,30 20,30 C14,30 10,27 10,20 Z", fill=cat["fur"], stroke=INK, sw=1),
                 path("M11.6,11.4 L11.6,14.8 L14,13 Z M28.4,11.4 L28.4,14.8 L26,13 Z", fill=cat["nose"]),
                 ellipse(15.6, 19, 2.2, 2.6, fill=cat["eye"]), ellipse(24.4, 19, 2.2, 2.6, fill=cat["eye"]),
                 rect(15.1, 17, 1, 4, fill=INK), rect(23.9, 17, 1, 4, fill=INK),
                 path("M19,23.4 L21,23.4 L20,24.6 Z", fill=cat["nose"]),
                 path("M12,32 C16,30 24,30 28,32 L27,35 C24,33.6 16,33.6 13,35 Z", fill=cat["scarf"], stroke=INK, sw=0.8)]
    if dim:
        # the face in shadow, the rim cold: not ready yet
        body += [circle(c, c, 18, fill=INK, opacity=0.62),
                 circle(c, c, 18, stroke=INK, sw=3.2), circle(c, c, 18, stroke=UI["frame_shade"], sw=1.6)]
    else:
        body += [circle(c, c, 18, stroke=INK, sw=3.2), circle(c, c, 18, stroke=UI["frame"], sw=1.6),
                 path("M8.6,11 C11,6.6 15,4.4 20,4.4", stroke=UI["frame_light"], sw=1, opacity=0.8)]
    return document(40, 40, "".join(body), defs)


# --- panels -------------------------------------------------------------------

def frame_box(w, h, fill_op=0.92, corner=True):
    body = [rect(1, 1, w - 2, h - 2, fill=UI["panel"], opacity=fill_op, rx=3),
            rect(1.5, 1.5, w - 3, h - 3, stroke=INK, sw=3, rx=3), rect(1.5, 1.5, w - 3, h - 3, stroke=UI["frame"], sw=1.2, rx=3),
            rect(5, 5, w - 10, h - 10, stroke=UI["frame_shade"], sw=0.8, rx=2)]
    if corner:
        for cx, cy, a in ((6, 6, 0), (w - 6, 6, 90), (w - 6, h - 6, 180), (6, h - 6, 270)):
            body.append(g([poly([(0, -5), (1.6, -1.6), (5, 0), (1.6, 1.6), (0, 5), (-1.6, 1.6), (-5, 0), (-1.6, -1.6)],
                                fill=UI["frame_light"], stroke=INK, sw=0.7)], f"translate({n(cx)},{n(cy)}) rotate({a})"))
    return body


def panels(art_dir, out):
    d = os.path.join(art_dir, "ui")
    write(os.path.join(d, "fade.svg"), document(16, 16, rect(0, 0, 16, 16, fill="#000000")))
    write(os.path.join(d, "dialog_box.svg"), document(480, 100, "".join(frame_box(480, 100))))
    write(os.path.join(d, "panel.svg"), document(320, 200, "".join(frame_box(320, 200))))
    # menu buttons: normal, selected (glowing), pressed
    w, h = 160, 28
    for name, edge, fill, glow in (("button", UI["frame"], UI["panel"], False), ("button_selected", UI["frame_light"], "#5a2a1c", True),
                                   ("button_pressed", UI["frame_shade"], shade(UI["panel"], -0.3), False)):
        defs = linear_gradient(name + "_g", 0, 0, 0, h, [(0, shade(fill, 0.08), 1), (1, shade(fill, -0.25), 1)])
        body = []
        if glow:  # an ember halo: two transparent rounded plates behind the lozenge
            body += [rect(0, 0, w, h, fill=FX["fire_edge"], opacity=0.35, rx=10),
                     rect(1, 1, w - 2, h - 2, fill=FX["fire_mid"], opacity=0.4, rx=9)]
        body += [path(f"M10,2 L{w - 10},2 L{w - 2},{h / 2} L{w - 10},{h - 2} L10,{h - 2} L2,{h / 2} Z", fill=f"url(#{name}_g)", stroke=INK, sw=2.6),
                 path(f"M10,2 L{w - 10},2 L{w - 2},{h / 2} L{w - 10},{h - 2} L10,{h - 2} L2,{h / 2} Z", stroke=edge, sw=1),
                 line(14, 5, w - 14, 5, FX["fire_mid"] if glow else edge, 0.6, 0.8 if glow else 0.5)]
        if glow:
            body += [poly([(6, h / 2), (9, h / 2 - 3), (12, h / 2), (9, h / 2 + 3)], fill=UI["frame_light"], stroke=INK, sw=0.6),
                     poly([(w - 6, h / 2), (w - 9, h / 2 - 3), (w - 12, h / 2), (w - 9, h / 2 + 3)], fill=UI["frame_light"], stroke=INK, sw=0.6)]
        write(os.path.join(d, name + ".svg"), document(w, h, "".join(body), defs))
        out.append(f"ui/{name}.svg")
    out += ["ui/fade.svg", "ui/dialog_box.svg", "ui/panel.svg"]
    hud_frame(art_dir, out)
    write(os.path.join(d, "banner.svg"), document(240, 46, "".join(frame_box(240, 46, fill_op=0.88))))
    write(os.path.join(d, "tutorial_panel.svg"), document(376, 52, "".join(frame_box(376, 52, fill_op=0.85))))
    out += ["ui/banner.svg", "ui/tutorial_panel.svg"]


HUD_H = 32
HUD_CAP = 12


def hud_frame(art_dir, out):
    """The play HUD's panel in three slices cut from one framed box: the two
    ends carry the corner studs, the middle is only the long edges and the
    fill, so the game stretches it to any width without bending the studs."""
    d = os.path.join(art_dir, "ui")
    w = 120
    box = "".join(frame_box(w, HUD_H, fill_op=0.8))
    for name, x, width in (("hud_left", 0, HUD_CAP), ("hud_mid", w / 2 - 2, 4), ("hud_right", w - HUD_CAP, HUD_CAP)):
        write(os.path.join(d, name + ".svg"), document(width, HUD_H, g([box], f"translate({n(-x)},0)")))
        out.append(f"ui/{name}.svg")


# --- the title logo -------------------------------------------------------------

# Our letters on a 16-unit-tall grid: (advance, strokes).
LETTERS = {
    "E": (10, ["M1,0 L1,16", "M1,0 L9,0 L9,2.6", "M1,7.8 L6.6,7.8", "M1,16 L9,16 L9,13.4"]),
    "M": (12.5, ["M1,16 L1,0 L6,9.5 L11,0 L11,16"]),
    "B": (10.5, ["M1,0 L1,16", "M1,0 L5.6,0 C9.4,0 9.4,7.6 5.6,7.6 L1,7.6", "M5.6,7.6 C10.2,7.6 10.2,16 5.6,16 L1,16"]),
    "R": (10.5, ["M1,16 L1,0 L5.6,0 C9.6,0 9.6,8 5.6,8 L1,8", "M4.6,8 L9.4,16"]),
    "W": (13.5, ["M0.6,0 L3.6,16 L6.6,5.6 L9.6,16 L12.6,0"]),
    "H": (11, ["M1,0 L1,16", "M9.6,0 L9.6,16", "M1,8 L9.6,8"]),
    "I": (6, ["M3,0 L3,16", "M0.6,0 L5.4,0", "M0.6,16 L5.4,16"]),
    "P": (10, ["M1,16 L1,0 L5.6,0 C9.8,0 9.8,8.6 5.6,8.6 L1,8.6"]),
}


def logo(art_dir, out):
    word = "EMBERWHIP"
    s = 3.2
    total = sum(LETTERS[c][0] for c in word) + 1.2 * (len(word) - 1)
    W, Hh = 400, 110
    x0 = (W - total * s) / 2
    y0 = 18
    defs = (linear_gradient("logo_gold", 0, 0, 0, 16, [(0, "#fff0b0", 1), (0.45, UI["frame_light"], 1), (0.7, FX["fire_mid"], 1), (1, FX["fire_edge"], 1)])
            + radial_gradient("logo_glow", W / 2, y0 + 26, 190, [(0, FX["fire_mid"], 0.35), (0.6, FX["fire_edge"], 0.1), (1, FX["fire_edge"], 0)]))
    body = [ellipse(W / 2, y0 + 26, 200, 52, fill="url(#logo_glow)")]
    layers = {"shadow": [], "outline": [], "fill": [], "shine": []}
    x = x0
    for ch in word:
        adv, strokes = LETTERS[ch]
        for d in strokes:
            tr = f"translate({n(x)},{n(y0)}) scale({n(s)})"
            layers["shadow"].append(g([path(d, stroke=INK, sw=3.6, join="miter")], f"translate({n(x + 2)},{n(y0 + 3)}) scale({n(s)})"))
            layers["outline"].append(g([path(d, stroke=INK, sw=3.5, join="miter")], tr))
            layers["fill"].append(g([path(d, stroke="url(#logo_gold)", sw=2.1, join="miter")], tr))
            layers["shine"].append(g([path(d, stroke="#fff8e0", sw=0.45, join="miter", opacity=0.7)], f"translate({n(x - 0.6)},{n(y0 - 0.8)}) scale({n(s)})"))
        x += (adv + 1.2) * s
    # the gold gradient runs over 0..16, the letters' own (scaled) space
    for k in ("shadow", "outline", "fill", "shine"):
        body += layers[k]
    # a whip lash under the word, cracking into sparks at its end
    lash = f"M{n(x0 + 4)},{n(y0 + 16 * s + 14)} C{n(W * 0.35)},{n(y0 + 16 * s + 4)} {n(W * 0.6)},{n(y0 + 16 * s + 22)} {n(x0 + total * s - 6)},{n(y0 + 16 * s + 8)}"
    body += [path(lash, stroke=INK, sw=5), path(lash, stroke=H["leather_light"], sw=2.6),
             poly(star(x0 + total * s - 4, y0 + 16 * s + 8, 9, 2.6, 4, 0.3), fill=FX["spark"], stroke=FX["fire_mid"], sw=1),
             circle(x0 + total * s - 4, y0 + 16 * s + 8, 3, fill="#ffffff")]
    write(os.path.join(art_dir, "ui", "logo.svg"), document(W, Hh, "".join(body), defs))
    out.append("ui/logo.svg")


def build(art_dir):
    out = []
    hearts(art_dir, out)
    joystick(art_dir, out)
    write(os.path.join(art_dir, "ui", "awatar_hero.svg"), portrait("hero"))
    write(os.path.join(art_dir, "ui", "awatar_cat.svg"), portrait("cat"))
    write(os.path.join(art_dir, "ui", "awatar_hero_dim.svg"), portrait("hero", dim=True))
    write(os.path.join(art_dir, "ui", "awatar_cat_dim.svg"), portrait("cat", dim=True))
    out += ["ui/awatar_hero.svg", "ui/awatar_cat.svg", "ui/awatar_hero_dim.svg", "ui/awatar_cat_dim.svg"]
    panels(art_dir, out)
    logo(art_dir, out)
    return out
