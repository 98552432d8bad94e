"""Room props (gate, save statue, chest) and the fourteen chest items.

Props are single pictures whose bottom edge is the floor line, centred on
their object. Items are 24x24 icons, both as one atlas (items.svg#name) and as
single files (items/name.svg) for UI images.
"""
import math
import os

from svg import (Atlas, PAL, INK, circle, document, ellipse, g, line, linear_gradient, n, path, poly,
                 polyline, radial_gradient, rect, shade, star, write)

C = PAL["catacombs"]
UI = PAL["ui"]
FX = PAL["fx"]
GOLD, GOLD_S = PAL["hero"]["gold"], PAL["hero"]["gold_shade"]
WOOD, WOOD_L, WOOD_D = "#6a4428", "#8a5c36", "#3e2616"
IRON, IRON_L = "#4a4450", "#7a7482"


def walled_up(s):
    """Rough blocks that fill the opening of a shut gate: darker than the arch
    around them, in staggered courses, with no light coming through."""
    rough = shade(s, -0.22)
    b = [path("M6,48 L6,18 C6,8 26,8 26,18 L26,48 Z", fill="#1a1222")]
    for row, y in enumerate(range(41, 20, -5)):
        x = 6 - (3.5 if row % 2 else 0)
        while x < 26:
            x0, x1 = max(x, 6), min(x + 7, 26)
            if x1 - x0 > 1:
                b.append(rect(x0 + 0.3, y + 0.3, x1 - x0 - 0.6, 4.4, fill=rough if (row + int(x)) % 3 else shade(rough, -0.06),
                              stroke=INK, sw=0.5))
            x += 7
    b.append(path("M6.3,21 L6.3,18 C6.3,8.4 25.7,8.4 25.7,18 L25.7,21 Z", fill=shade(rough, -0.06), stroke=INK, sw=0.5))
    b.append(line(16, 11, 16, 21, INK, 0.5))
    b.append(polyline([(11, 27), (13, 30), (12.5, 33)], INK, 0.5, opacity=0.7))  # a crack through two courses
    return b


def gate(shut=False, area="catacombs"):
    """A stone arch 32 wide, 48 tall, opening on darkness; the floor line is its bottom.
    Shut, the opening is walled up: the way is not there (yet). In the sewers the
    arch is of their green-grey stone, with a slime line over its keystone instead
    of the catacombs' skull; in the passage of its ochre stone, an iron ring in the keystone."""
    defs = linear_gradient("gate_dark", 0, 8, 0, 48, [(0, "#07050a", 1), (0.75, "#1a1222", 1), (1, "#3a2a2a", 1)])
    A = PAL[area]
    s, sl, sd = A["stone"], A["stone_light"], A["stone_shade"]
    if shut:
        defs, b = "", walled_up(s)
    else:
        b = [path("M6,48 L6,18 C6,8 26,8 26,18 L26,48 Z", fill="url(#gate_dark)"),
             # floor glow from the next room
             ellipse(16, 47, 9, 2.4, fill=C["torch"], opacity=0.25)]
    # jambs of stacked blocks
    for side in (0, 1):
        x = 1 if side == 0 else 26
        for i, y in enumerate(range(20, 48, 7)):
            b.append(rect(x, y, 5, 7, fill=s if i % 2 == 0 else shade(s, -0.08), stroke=INK, sw=0.8))
            b.append(rect(x + 0.5, y + 0.5, 4, 1.2, fill=sl))
    # voussoirs of the arch
    cx, cy = 16, 19
    for i in range(7):
        a0 = math.pi + i * math.pi / 7
        a1 = math.pi + (i + 1) * math.pi / 7
        ro, ri = 15.5, 10
        pts = [(cx + ro * math.cos(a0), cy + ro * math.sin(a0)), (cx + ro * math.cos(a1), cy + ro * math.sin(a1)),
               (cx + ri * math.cos(a1), cy + ri * math.sin(a1)), (cx + ri * math.cos(a0), cy + ri * math.sin(a0))]
        fill = sl if i == 3 else (s if i % 2 == 0 else shade(s, -0.08))
        b.append(poly(pts, fill=fill, stroke=INK, sw=0.8))
    b.append(poly([(13, 2.5), (19, 2.5), (18, 9.5), (14, 9.5)], fill=sl, stroke=INK, sw=0.8))   # keystone
    if area == "catacombs":
        b.append(skull_mark(16, 5.6, 0.55))
    elif area == "passage":   # an iron ring in the keystone, where a lantern hangs on the nights of the smugglers
        b += [ellipse(16, 6.4, 1.6, 1.9, stroke=INK, sw=1.4), ellipse(16, 6.4, 1.6, 1.9, stroke="#6e665c", sw=0.6)]
    else:
        b.append(path("M13,3 L19,3 L18.8,4.6 C18,6.5 17.4,4.8 16.6,6.8 C16,5 14.6,6.2 13.4,4.6 Z", fill=A["slime"], stroke=INK, sw=0.5))
    b.append(rect(0, 46, 32, 2, fill=sd, stroke=INK, sw=0.6))
    return document(32, 48, "".join(b), defs)


def skull_mark(x, y, s):
    return g([circle(0, 0, 2.6, fill=C["bone"], stroke=INK, sw=0.8), circle(-1, 0, 0.8, fill=INK), circle(1, 0, 0.8, fill=INK),
              rect(-1.4, 1.6, 2.8, 1.4, fill=C["bone"], stroke=INK, sw=0.6)], f"translate({n(x)},{n(y)}) scale({n(s)})")


def save_statue():
    """A kneeling stone maiden with a halo, on a pedestal: 32 x 48."""
    m, ms, md = PAL["temple"]["marble"], PAL["temple"]["marble_shade"], PAL["temple"]["marble_dark"]
    defs = radial_gradient("halo", 16, 12, 14, [(0, PAL["temple"]["glow"], 0.9), (0.5, GOLD, 0.35), (1, GOLD, 0)])
    b = [circle(16, 12, 14, fill="url(#halo)"),
         circle(16, 12, 6.5, stroke=GOLD, sw=1),
         # pedestal
         rect(5, 40, 22, 8, fill=md, stroke=INK, sw=1), rect(3, 38, 26, 3, fill=ms, stroke=INK, sw=1),
         rect(6, 42, 20, 1, fill=ms),
         # robe, kneeling
         path("M9,38 C8,31 10,24 13,20 L19,20 C22,24 24,30 25,38 Z", fill=m, stroke=INK, sw=1),
         path("M19,21 C21,25 22,31 23,37 L19.5,37 C19.5,31 18.5,25 17,21 Z", fill=ms),
         path("M12,26 C11,30 11,34 11.5,38", stroke=ms, sw=0.8),
         # hands joined in prayer
         path("M17.5,21.5 L20.5,17.5 L21.5,18.5 L19,22.5 Z", fill=m, stroke=INK, sw=0.7),
         # head bowed, veil
         circle(16.5, 15, 3.8, fill=m, stroke=INK, sw=1),
         path("M12.5,15 C12.2,10.6 15,9.8 17,10 C19.6,10.2 20.8,12.4 20.4,14.2 C19,12.6 16,12.2 14.8,14.4 C14.4,16.4 14.6,18.4 15.6,20.4 L13,21 C12.4,19.4 12.4,17 12.5,15 Z",
              fill=ms, stroke=INK, sw=0.8),
         line(17.6, 15.4, 18.8, 15.8, md, 0.6),
         # a votive candle on the pedestal
         rect(25, 34.5, 2, 3.5, fill=C["bone"], stroke=INK, sw=0.5), ellipse(26, 33.4, 0.8, 1.4, fill=FX["fire_mid"])]
    return document(32, 48, "".join(b), defs)


def chest(open_):
    """24 x 24, the floor line is the bottom edge."""
    b = [ellipse(12, 23.2, 10, 1.2, fill=INK, opacity=0.4),
         rect(2.5, 13, 19, 10, fill=WOOD, stroke=INK, sw=1), rect(3, 13.5, 18, 1.4, fill=WOOD_L),
         line(3, 18, 21, 18, WOOD_D, 0.7),
         rect(2, 13, 2.5, 10, fill=IRON, stroke=INK, sw=0.7), rect(19.5, 13, 2.5, 10, fill=IRON, stroke=INK, sw=0.7)]
    if not open_:
        b += [path("M2.5,13 L2.5,9 C2.5,5.5 21.5,5.5 21.5,9 L21.5,13 Z", fill=WOOD, stroke=INK, sw=1),
              path("M4,8.6 C6,6.8 18,6.8 20,8.6", stroke=WOOD_L, sw=1.2),
              path("M2,13 L2,9 C2,7 4.5,6.2 4.5,6.2 L4.5,13 Z", fill=IRON, stroke=INK, sw=0.7),
              path("M22,13 L22,9 C22,7 19.5,6.2 19.5,6.2 L19.5,13 Z", fill=IRON, stroke=INK, sw=0.7),
              rect(2, 12, 20, 2, fill=IRON_L, stroke=INK, sw=0.7),
              rect(10, 11, 4, 5, fill=GOLD, stroke=INK, sw=0.8, rx=0.6), circle(12, 13, 0.7, fill=INK), rect(11.6, 13, 0.8, 1.8, fill=INK)]
    else:
        # Opened and emptied: the lid flung back and leaning away on its
        # hinge, its rough inside turned to the viewer, and the dark hollow
        # of the box under the rim with nothing left in it.
        lid = [path("M3,11 L3,5.4 C3,2.2 21,2.2 21,5.4 L21,11 Z", fill=WOOD_D, stroke=INK, sw=1),
               path("M5,10.4 L5,6 C5,4.2 19,4.2 19,6 L19,10.4 Z", fill=shade(WOOD_D, -0.35)),
               line(5.4, 7.4, 18.6, 7.4, shade(WOOD_D, 0.2), 0.6), line(5.4, 9.2, 18.6, 9.2, shade(WOOD_D, 0.2), 0.6),
               path("M2.6,11 L2.6,5.4 C2.6,3.6 4.6,3 4.6,3 L4.6,11 Z", fill=IRON, stroke=INK, sw=0.7),
               path("M21.4,11 L21.4,5.4 C21.4,3.6 19.4,3 19.4,3 L19.4,11 Z", fill=IRON, stroke=INK, sw=0.7),
               rect(10.4, 3.2, 3.2, 1.6, fill=GOLD_S, stroke=INK, sw=0.5)]
        b += [g(lid, "translate(0,1.2) rotate(-16 3 11) translate(0,2.2) scale(1,0.8)"),
              # the hollow: the back wall in shadow, the floor of the box darker still
              poly([(3, 13.2), (21, 13.2), (20, 10.6), (4, 10.6)], fill="#1a1016", stroke=INK, sw=0.8),
              poly([(4.6, 11.2), (19.4, 11.2), (19.8, 12.2), (4.2, 12.2)], fill=shade(WOOD_D, -0.2)),
              rect(2, 12.4, 20, 1.8, fill=IRON_L, stroke=INK, sw=0.7),
              rect(10, 15, 4, 4, fill=GOLD, stroke=INK, sw=0.8, rx=0.6), rect(11.6, 16.2, 0.8, 1.8, fill=INK)]
    return document(24, 24, "".join(b))


# --- item icons, 24 x 24 ------------------------------------------------------

def icon_whip():
    L, LL = PAL["hero"]["leather"], PAL["hero"]["leather_light"]
    return [ellipse(13, 14, 8, 6, stroke=INK, sw=2.6), ellipse(13, 14, 8, 6, stroke=L, sw=1.4),
            ellipse(13, 14, 5.4, 4, stroke=INK, sw=2.4), ellipse(13, 14, 5.4, 4, stroke=LL, sw=1.2),
            path("M18,18 C20,20 21,21 22.5,21.5", stroke=INK, sw=1.8), path("M18,18 C20,20 21,21 22.5,21.5", stroke=L, sw=0.8),
            g([rect(-1.4, -6, 2.8, 9, fill=L, stroke=INK, sw=0.8), rect(-1.6, -7.4, 3.2, 1.8, fill=GOLD, stroke=INK, sw=0.6),
               circle(0, 3.8, 1.3, fill=GOLD, stroke=INK, sw=0.6), line(-1.2, -3, 1.2, -2.4, shade(L, -0.4), 0.5),
               line(-1.2, -0.5, 1.2, 0.1, shade(L, -0.4), 0.5)], "translate(6,9) rotate(-35)")]


def icon_map(seal):
    p, ps = UI["parchment"], UI["parchment_shade"]
    return [path("M3,5 L9,3 L15,5 L21,3 L21,19 L15,21 L9,19 L3,21 Z", fill=p, stroke=INK, sw=1),
            path("M9,3 L9,19 L15,21 L15,5 Z", fill=ps),
            polyline([(5, 16), (8, 13), (11, 14), (13, 10), (17, 9), (19, 6)], stroke=UI["crimson"], sw=0.8),
            path("M17.6,5 L20.2,7.6 M20.2,5 L17.6,7.6", stroke=UI["crimson"], sw=0.9),
            circle(7, 8, 1, stroke=UI["ink"], sw=0.5), rect(11, 15.5, 3, 2, stroke=UI["ink"], sw=0.5),
            circle(6, 18.4, 3, fill=seal, stroke=INK, sw=0.8), circle(6, 18.4, 1.4, stroke=shade(seal, 0.35), sw=0.6)]


def icon_potion(level):
    r = 4.6 + level * 0.9
    cy = 15
    red, redl = UI["heart"], UI["heart_light"]
    stars = [poly(star(12 + dx, cy + 0.6, 1.5, 0.6, 4), fill=PAL["white_hot"]) for dx in ((0,), (-2.2, 2.2), (-2.6, 0, 2.6))[level - 1]]
    return [rect(10, cy - r - 4.6, 4, 4, fill="#c8d8e0", stroke=INK, sw=0.8),
            rect(9.3, cy - r - 6.4, 5.4, 2.4, fill=WOOD_L if level < 3 else GOLD, stroke=INK, sw=0.8, rx=0.6),
            circle(12, cy, r, fill="#c8d8e0", stroke=INK, sw=1),
            path(f"M{n(12 - r + 0.9)},{n(cy)} A{n(r - 0.9)},{n(r - 0.9)} 0 0 0 {n(12 + r - 0.9)},{n(cy)} Z", fill=red),
            path(f"M{n(12 - r + 0.9)},{n(cy)} L{n(12 + r - 0.9)},{n(cy)}", stroke=redl, sw=0.8),
            ellipse(12 - r * 0.45, cy - r * 0.45, r * 0.22, r * 0.35, fill="#ffffff", opacity=0.7)] + stars


def icon_ring():
    return [ellipse(12, 15, 6.4, 5, stroke=INK, sw=3.4), ellipse(12, 15, 6.4, 5, stroke=GOLD, sw=1.8),
            path("M6.5,13.5 C8,11.4 16,11.4 17.5,13.5", stroke=PAL["temple"]["glow"], sw=0.7),
            # a small wing on each side of the stone: the ring lifts its bearer
            path("M9,8 C6,7 3,7.5 1.5,9.5 C3.5,9.2 4.6,10 5.2,11 C6.6,9.8 8,9.6 9.4,10 Z", fill=PAL["white_hot"], stroke=INK, sw=0.7),
            path("M15,8 C18,7 21,7.5 22.5,9.5 C20.5,9.2 19.4,10 18.8,11 C17.4,9.8 16,9.6 14.6,10 Z", fill=PAL["white_hot"], stroke=INK, sw=0.7),
            poly([(12, 5), (15, 8.5), (12, 12), (9, 8.5)], fill="#6ad0ff", stroke=INK, sw=0.8),
            poly([(12, 5), (13.4, 8.5), (12, 12), (10.6, 8.5)], fill="#b8ecff")]


def icon_key(col):
    light, dark = shade(col, 0.4), shade(col, -0.35)
    return [circle(7.5, 9, 4.6, fill=col, stroke=INK, sw=1), circle(7.5, 9, 1.8, fill=INK),
            path("M4.6,7 C5.2,5.4 7,4.8 8.4,5.2", stroke=light, sw=0.8),
            rect(11, 7.6, 10, 2.8, fill=col, stroke=INK, sw=0.9),
            path("M17,10.4 L17,14.4 L19,14.4 L19,12.4 L20,12.4 L20,14.8 L21.6,14.8 L21.6,10.4 Z", fill=col, stroke=INK, sw=0.8),
            rect(12, 8.2, 8, 0.8, fill=light), rect(11, 10.4 - 0.8, 10, 0.8, fill=dark)]


def icon_fire_gem():
    return [circle(12, 13, 10, fill=FX["fire_mid"], opacity=0.25),
            poly([(12, 2), (19, 8.5), (16.5, 20), (7.5, 20), (5, 8.5)], fill=FX["fire_edge"], stroke=INK, sw=1),
            poly([(12, 2), (15, 8.5), (12, 20), (9, 8.5)], fill=FX["fire_mid"]),
            poly([(5, 8.5), (19, 8.5), (16.5, 20), (7.5, 20)], fill=FX["fire_edge"], opacity=0.4),
            line(5, 8.5, 19, 8.5, shade(FX["fire_edge"], -0.3), 0.6),
            path("M12,17 C9.4,15.4 10.2,12.4 12,10.4 C12.2,12 14,12.6 13.6,14.6 C14.6,14 14.8,13.2 14.6,12.4 C15.6,14.4 14.6,16.6 12,17 Z", fill=FX["fire_core"]),
            poly([(8, 5.4), (9.6, 4.6), (8.6, 7.2)], fill="#ffffff", opacity=0.8)]


def icon_morph_ball():
    m = PAL["cat"]
    return [circle(12, 12, 10.5, fill=FX["magic"], opacity=0.25),
            circle(12, 12, 8.6, fill="#241a34", stroke=INK, sw=1),
            circle(12, 12, 7.4, stroke=FX["magic"], sw=0.7, opacity=0.7),
            # a cat's head inside the orb
            path("M7.4,15.6 L7.4,9 L9.4,11 L14.6,11 L16.6,9 L16.6,15.6 C15,17.4 9,17.4 7.4,15.6 Z", fill=m["fur_light"]),
            ellipse(10, 13.4, 1, 1.2, fill=m["eye"]), ellipse(14, 13.4, 1, 1.2, fill=m["eye"]),
            rect(9.8, 12.6, 0.4, 1.6, fill=INK), rect(13.8, 12.6, 0.4, 1.6, fill=INK),
            ellipse(9, 7.6, 2.4, 1.4, fill="#ffffff", opacity=0.45)]


AREA_SEAL = {"catacombs": "#6c6082", "passage": "#b88a4a", "gitanes": "#4a6ab8", "temple": GOLD}

ITEMS = [
    ("whip", icon_whip), ("map_catacombs", lambda: icon_map(AREA_SEAL["catacombs"])),
    ("potion_lvl_one", lambda: icon_potion(1)), ("ring", icon_ring),
    ("map_passage", lambda: icon_map(AREA_SEAL["passage"])), ("key_green", lambda: icon_key("#3aa858")),
    ("fire_gem", icon_fire_gem), ("potion_lvl_two", lambda: icon_potion(2)),
    ("key_blue", lambda: icon_key("#3a78d8")), ("map_gitanes", lambda: icon_map(AREA_SEAL["gitanes"])),
    ("morph_ball", icon_morph_ball), ("map_temple", lambda: icon_map(AREA_SEAL["temple"])),
    ("potion_lvl_three", lambda: icon_potion(3)), ("key_gold", lambda: icon_key(GOLD)),
]


def build(art_dir):
    out = []
    pd = os.path.join(art_dir, "props")
    for name, doc in (("gate", gate()), ("gate_shut", gate(shut=True)),
                      ("gate_sewers", gate(area="sewers")), ("gate_sewers_shut", gate(shut=True, area="sewers")),
                      ("gate_passage", gate(area="passage")), ("gate_passage_shut", gate(shut=True, area="passage")), ("save_statue", save_statue()), ("chest_closed", chest(False)), ("chest_open", chest(True))):
        write(os.path.join(pd, name + ".svg"), doc)
        out.append(f"props/{name}.svg")
    at = Atlas("items", 24 * 7)
    for name, fn in ITEMS:
        body = "".join(fn())
        at.add(name, 24, 24, body)
        write(os.path.join(art_dir, "items", name + ".svg"), document(24, 24, body))
        out.append(f"items/{name}.svg")
    at.write(art_dir)
    return out + ["items.svg", "items.atlas.json"]
