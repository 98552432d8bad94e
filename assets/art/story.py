"""The story's pictures: the speakers' portraits beside the dialog box (two or
three faces each), the dialog's "more" arrow, the two puppets of the puppet
booth and their stage, and the backdrops of the two intro rooms.

Portraits are 64x64, framed like the avatar icons (gold ring, ink outline),
lit from the upper left. Backdrops are 640x360, in the story rooms' warm brown
and candle light, darker and flatter than anything that moves in front.
"""
import os

from svg import (PAL, INK, circle, document, ellipse, g, line, linear_gradient, n, path, poly, polyline,
                 radial_gradient, rect, shade, star, write)

UI = PAL["ui"]
H = PAL["hero"]
ST = PAL["story"]
CAT = PAL["catacombs"]
FX = PAL["fx"]
SK = PAL["skeleton"]
GT = PAL["gitanes"]

S = 64  # portrait size


def frame(body, gid):
    defs = radial_gradient(gid, 26, 22, 40, [(0, UI["panel_light"], 1), (1, UI["panel"], 1)])
    inner = [rect(2, 2, S - 4, S - 4, fill=f"url(#{gid})", rx=6)] + body
    inner += [rect(2, 2, S - 4, S - 4, stroke=INK, sw=3, rx=6), rect(2, 2, S - 4, S - 4, stroke=UI["frame"], sw=1.4, rx=6),
              rect(5.5, 5.5, S - 11, S - 11, stroke=UI["frame_shade"], sw=0.6, rx=4)]
    return document(S, S, "".join(inner), defs)


# --- faces: brows and mouths per expression ------------------------------------

def brows(kind, lx, rx, y, col, w=6):
    if kind == "calm":
        return [path(f"M{n(lx - w / 2)},{n(y)} L{n(lx + w / 2)},{n(y - 0.6)}", stroke=col, sw=1.6),
                path(f"M{n(rx - w / 2)},{n(y - 0.6)} L{n(rx + w / 2)},{n(y)}", stroke=col, sw=1.6)]
    if kind == "grim":   # drawn down toward the nose
        return [path(f"M{n(lx - w / 2)},{n(y - 1.6)} L{n(lx + w / 2)},{n(y + 1)}", stroke=col, sw=1.9),
                path(f"M{n(rx - w / 2)},{n(y + 1)} L{n(rx + w / 2)},{n(y - 1.6)}", stroke=col, sw=1.9)]
    # raised: surprise
    return [path(f"M{n(lx - w / 2)},{n(y - 1)} Q{n(lx)},{n(y - 3.4)} {n(lx + w / 2)},{n(y - 1.4)}", stroke=col, sw=1.5),
            path(f"M{n(rx - w / 2)},{n(y - 1.4)} Q{n(rx)},{n(y - 3.4)} {n(rx + w / 2)},{n(y - 1)}", stroke=col, sw=1.5)]


def mouth(kind, cx, y, col):
    if kind == "calm":
        return [path(f"M{n(cx - 3.6)},{n(y)} Q{n(cx)},{n(y + 1)} {n(cx + 3.6)},{n(y)}", stroke=col, sw=1.1)]
    if kind == "grim":
        return [path(f"M{n(cx - 3.6)},{n(y + 0.6)} L{n(cx + 3.6)},{n(y)}", stroke=col, sw=1.3)]
    if kind == "grin":
        return [path(f"M{n(cx - 6)},{n(y - 1.4)} Q{n(cx)},{n(y + 5)} {n(cx + 6)},{n(y - 1.4)} Q{n(cx)},{n(y + 1.4)} {n(cx - 6)},{n(y - 1.4)} Z",
                     fill=UI["ink"], stroke=col, sw=0.9),
                path(f"M{n(cx - 4.4)},{n(y - 0.2)} L{n(cx + 4.4)},{n(y - 0.2)}", stroke="#f0e6d2", sw=0.9)]
    if kind == "sneer":
        return [path(f"M{n(cx - 5)},{n(y + 1)} Q{n(cx - 1)},{n(y - 0.4)} {n(cx + 5)},{n(y - 2)}", stroke=col, sw=1.3)]
    return [ellipse(cx, y + 0.6, 2.2, 2.8, fill=UI["ink"], stroke=col, sw=0.8)]  # open: shock


def hero_face(kind):
    b = [path("M10,62 C10,48 18,43 32,43 C46,43 54,48 54,62 Z", fill=H["coat"], stroke=INK, sw=1.2),
         path("M12,62 C13,52 19,47 26,46 L24,62 Z", fill=H["coat_light"], opacity=0.55),
         path("M28,43 L36,43 L34.5,53 L32,50 L29.5,53 Z", fill=H["cravat"], stroke=INK, sw=0.8),
         path("M27,37 L37,37 L36,44 L28,44 Z", fill=H["skin_shade"], stroke=INK, sw=0.8),
         ellipse(32, 29, 11, 12.4, fill=H["skin"], stroke=INK, sw=1.2),
         path("M22,27 C22,32 24,38 28,40 C24,39 21,35 21,29 Z", fill=H["skin_shade"], opacity=0.7),
         path("M20.2,30 C18,17 26,13 32,13 C40,13 46,17 44,28 C41.4,23 38.6,21.6 35.4,22.2 L33.2,25 L31.4,22.2 L27.6,25 L26,22.2 C23.4,23 21.6,26 20.2,30 Z",
              fill=H["hair"], stroke=INK, sw=1.1),
         path("M20.4,26 C15,28 12.4,35 12,42 C15.6,39 17.6,37 20.6,37 Z", fill=H["hair"], stroke=INK, sw=0.9),
         path("M26,16 C30,14.4 36,14.4 40,17", stroke=H["hair_light"], sw=1.2, opacity=0.8)]
    eye_h = 3.6 if kind != "shock" else 4.4
    b += [rect(25.6, 29, 2.6, eye_h, fill=INK, rx=0.6), rect(35.8, 29, 2.6, eye_h, fill=INK, rx=0.6),
          rect(26.2, 29.4, 0.9, 0.9, fill="#ffffff", opacity=0.8), rect(36.4, 29.4, 0.9, 0.9, fill="#ffffff", opacity=0.8)]
    b += brows(kind, 27, 37, 26.6, H["hair"])
    b += [path("M32,31 L30.6,35.4 L32.6,35.6", stroke=H["skin_shade"], sw=0.9)]
    b += mouth({"calm": "calm", "grim": "grim", "shock": "open"}[kind], 32, 38.6, shade(H["skin_shade"], -0.3))
    return frame(b, "pf_hero_" + kind)


def warden_face(kind):
    """The catacombs' dead warden: a hooded old man, grey and faintly glowing."""
    robe, robe_d = "#5a5068", "#3a3248"
    skin, skin_d = "#b8b4a8", "#86827a"
    glow = FX["magic_core"]
    b = [circle(32, 30, 26, fill=glow, opacity=0.08), circle(32, 30, 19, fill=glow, opacity=0.08),
         path("M8,62 C8,40 16,12 32,10 C48,12 56,40 56,62 Z", fill=robe, stroke=INK, sw=1.2),
         path("M10,62 C11,42 17,20 28,13 C20,24 18,44 20,62 Z", fill=shade(robe, 0.18), opacity=0.8),
         path("M20,30 C20,19 26,16 32,16 C38,16 44,19 44,30 L44,46 L20,46 Z", fill=robe_d),
         ellipse(32, 33, 9.4, 11.4, fill=skin, stroke=INK, sw=1.1),
         path("M23,33 C23,38 25,42 28,44 C24,43 22.6,39 22.6,34 Z", fill=skin_d, opacity=0.8),
         path("M24,42 C26,52 29,56 32,57 C35,56 38,52 40,42 C37,45 35,46 32,46 C29,46 27,45 24,42 Z",
              fill="#e4e0d6", stroke=INK, sw=0.9),   # the beard
         path("M29,47 L30,53 M32,47.5 L32,55 M35,47 L34,53", stroke=skin_d, sw=0.6)]
    if kind == "stern":
        b += [ellipse(28, 32.4, 1.6, 1.3, fill=glow), ellipse(36, 32.4, 1.6, 1.3, fill=glow)]
        b += brows("grim", 28, 36, 29.4, "#e4e0d6", 5.6)
        b += mouth("grim", 32, 40.4, INK)
    else:
        b += [path("M26.4,32.6 Q28,31.4 29.6,32.6", stroke=INK, sw=1.1), path("M34.4,32.6 Q36,31.4 37.6,32.6", stroke=INK, sw=1.1)]
        b += brows("calm", 28, 36, 29.2, "#e4e0d6", 5.6)
        b += mouth("calm", 32, 40.2, INK)
    b += [path("M31.6,33.6 L30.8,37 L32.4,37.2", stroke=skin_d, sw=0.8),
          # a lantern's gleam at the chin
          circle(14, 54, 3.4, fill=CAT["torch"], opacity=0.35), circle(14, 54, 1.6, fill=CAT["torch_hot"])]
    return frame(b, "pf_warden_" + kind)


def puppeteer_face(kind):
    """The puppeteer of the gitanes' booth: a painted, too-wide smile, a tall hat."""
    coat, hat = GT["cloth"], "#1e1a26"
    skin, skin_d = "#e9d2c2", "#b89a88"
    b = [path("M10,62 C10,49 18,45 32,45 C46,45 54,49 54,62 Z", fill=coat, stroke=INK, sw=1.2),
         path("M24,45 L32,56 L40,45 Z", fill=GT["cloth_gold"], stroke=INK, sw=0.8),
         ellipse(32, 32, 10.4, 12.2, fill=skin, stroke=INK, sw=1.1),
         path("M22.4,32 C22.4,38 25,42 28.6,44 C24.6,43 21.8,38.6 21.8,33 Z", fill=skin_d, opacity=0.7),
         # painted cheeks and the hat
         circle(25.4, 36, 2.4, fill=GT["cloth"], opacity=0.6), circle(38.6, 36, 2.4, fill=GT["cloth"], opacity=0.6),
         path("M16,22 L48,22 L46,19 L18,19 Z", fill=hat, stroke=INK, sw=1),
         path("M22,19 L23.6,5 L40.4,5 L42,19 Z", fill=hat, stroke=INK, sw=1),
         rect(23, 14.6, 18, 2.6, fill=GT["cloth_gold"]),
         path("M25,6.4 L26,17", stroke="#4a4058", sw=1, opacity=0.7)]
    b += [path("M25.6,30 L29.6,30", stroke=INK, sw=1.4), path("M34.4,30 L38.4,30", stroke=INK, sw=1.4),
          circle(27.6, 31, 1.2, fill=INK), circle(36.4, 31, 1.2, fill=INK),
          path("M26,28 L24,33 M38,28 L40,33", stroke=GT["cloth"], sw=0.6, opacity=0.7)]  # painted tears of a clown
    b += brows("grim" if kind == "sneer" else "raised", 27.6, 36.4, 26.6, INK, 5.2)
    b += mouth(kind, 32, 38.6, INK)
    return frame(b, "pf_puppeteer_" + kind)


def monk_face(kind):
    """The monk of the ossuary (his arena's dialog): a cowl, a skull-thin face."""
    robe = "#3a2c2a"
    skin, skin_d = "#cfc2a0", "#8f8468"
    b = [path("M8,62 C8,40 16,12 32,10 C48,12 56,40 56,62 Z", fill=robe, stroke=INK, sw=1.2),
         path("M19,34 C19,20 25,16 32,16 C39,16 45,20 45,34 L45,50 L19,50 Z", fill="#1a1214"),
         ellipse(32, 34, 8.6, 11, fill=skin, stroke=INK, sw=1.1),
         path("M24,34 C24,39 26,43 29,45 C25.4,44 23.4,40 23.4,35 Z", fill=skin_d),
         path("M32,12 L32,8 M30,10 L34,10", stroke=H["gold"], sw=1.2),
         path("M28,52 L36,52 L32,60 Z", fill=H["gold"], stroke=INK, sw=0.8)]
    eye = PAL["arena"]["ember"]
    b += [ellipse(28.4, 32.6, 2.2, 1.6, fill=INK), ellipse(35.6, 32.6, 2.2, 1.6, fill=INK),
          circle(28.4, 32.6, 0.9, fill=eye), circle(35.6, 32.6, 0.9, fill=eye)]
    b += brows("grim" if kind == "wrath" else "calm", 28.4, 35.6, 29.8, "#6e644f", 5)
    b += mouth("grim" if kind == "wrath" else "calm", 32, 40.6, INK)
    return frame(b, "pf_monk_" + kind)


def portraits(art_dir, out):
    d = os.path.join(art_dir, "portraits")
    faces = [("hero_calm", hero_face("calm")), ("hero_grim", hero_face("grim")), ("hero_shock", hero_face("shock")),
             ("warden_calm", warden_face("calm")), ("warden_stern", warden_face("stern")),
             ("puppeteer_grin", puppeteer_face("grin")), ("puppeteer_sneer", puppeteer_face("sneer")),
             ("monk_calm", monk_face("calm")), ("monk_wrath", monk_face("wrath"))]
    for name, svg in faces:
        write(os.path.join(d, name + ".svg"), svg)
        out.append(f"portraits/{name}.svg")


def arrow(art_dir, out):
    body = [poly([(1, 1.5), (11, 1.5), (6, 9)], fill=UI["frame_light"], stroke=INK, sw=1.1),
            poly([(3.4, 2.6), (8.6, 2.6), (6, 6.6)], fill="#fff0b0", opacity=0.6)]
    write(os.path.join(art_dir, "ui", "dialog_arrow.svg"), document(12, 10, "".join(body)))
    out.append("ui/dialog_arrow.svg")


# --- the puppets: pivot at the feet, strings up to the top of the picture -------

def strings(xs, top, ends):
    return [line(x, top, ex, ey, "#d8cfb8", 0.5, 0.8) for x, (ex, ey) in zip(xs, ends)]


def puppet_monk():
    w, h = 40, 72
    robe, robe_s = "#4a3630", "#2e201c"
    b = [rect(4, 1, 32, 3, fill=PAL["passage"]["wood"], stroke=INK, sw=0.8)]  # the control bar
    b += strings((8, 20, 32), 3, [(9, 46), (20, 30), (31, 46)])
    b += [path("M12,70 L13,44 C13,38 16,34 20,34 C24,34 27,38 27,44 L28,70 Z", fill=robe, stroke=INK, sw=1),
          path("M13,70 L14,46 C14,41 16,37 18,36 L17,70 Z", fill=shade(robe, 0.2), opacity=0.7),
          path("M16,70 L16.6,60 L23.4,60 L24,70 Z", fill=robe_s),
          rect(15, 50, 10, 2, fill=H["gold_shade"]),
          # arms on their joints
          path("M13,44 L8,47 L9,50 L14,48 Z", fill=robe, stroke=INK, sw=0.8),
          path("M27,44 L32,47 L31,50 L26,48 Z", fill=robe, stroke=INK, sw=0.8),
          circle(20, 28, 6, fill="#1a1214", stroke=INK, sw=1),       # cowl
          ellipse(20, 29.4, 3.6, 4.4, fill=SK["bone"], stroke=INK, sw=0.7),
          circle(18.6, 28.6, 0.8, fill=SK["eye"]), circle(21.4, 28.6, 0.8, fill=SK["eye"]),
          circle(20, 35, 0.9, fill="#d8cfb8"), circle(14, 44, 0.8, fill="#d8cfb8"), circle(26, 44, 0.8, fill="#d8cfb8")]  # joints
    return document(w, h, "".join(b))


def puppet_evilcat():
    w, h = 48, 64
    fur, fur_l = "#2a2030", "#4a3a56"
    b = [rect(6, 1, 36, 3, fill=PAL["passage"]["wood"], stroke=INK, sw=0.8)]
    b += strings((10, 24, 38), 3, [(12, 40), (24, 26), (37, 40)])
    b += [path("M10,62 L12,44 C12,36 17,32 24,32 C31,32 36,36 36,44 L38,62 Z", fill=fur, stroke=INK, sw=1),
          path("M12,62 L13,46 C13,40 16,36 19,35 L17,62 Z", fill=fur_l, opacity=0.6),
          path("M36,50 C44,48 46,40 42,34", stroke=INK, sw=3), path("M36,50 C44,48 46,40 42,34", stroke=fur, sw=1.6),  # tail
          path("M15,30 L15,16 L21,22 L27,22 L33,16 L33,30 C33,36 29,38 24,38 C19,38 15,36 15,30 Z", fill=fur, stroke=INK, sw=1),
          path("M16.6,19.6 L16.6,23 L19,21.4 Z M31.4,19.6 L31.4,23 L29,21.4 Z", fill=PAL["arena"]["blood"]),
          ellipse(20.4, 28, 2.2, 1.8, fill=PAL["arena"]["ember"]), ellipse(27.6, 28, 2.2, 1.8, fill=PAL["arena"]["ember"]),
          rect(20, 26.6, 0.8, 2.8, fill=INK), rect(27.2, 26.6, 0.8, 2.8, fill=INK),
          path("M20,33 L22,35 L24,33 L26,35 L28,33", stroke="#f0e6d2", sw=0.8),
          path("M12,44 L6,40 L7,37 L13,41 Z", fill=fur, stroke=INK, sw=0.8),
          path("M36,44 L42,40 L41,37 L35,41 Z", fill=fur, stroke=INK, sw=0.8)]
    return document(w, h, "".join(b))


def booth():
    """The puppet booth: a painted wooden stage with a curtain, 200x140, feet at the bottom."""
    w, h = 200, 140
    wood, wood_d = PAL["passage"]["wood"], shade(PAL["passage"]["wood"], -0.35)
    cloth = GT["cloth"]
    b = [rect(14, 40, 172, 100, fill=wood_d, stroke=INK, sw=1.2),
         rect(26, 50, 148, 54, fill="#140c10"),                                  # the dark stage opening
         path("M26,50 C40,60 40,80 30,104 L26,104 Z", fill=cloth, stroke=INK, sw=0.8),
         path("M174,50 C160,60 160,80 170,104 L174,104 Z", fill=cloth, stroke=INK, sw=0.8),
         path("M8,40 L192,40 L186,22 L14,22 Z", fill=cloth, stroke=INK, sw=1.1),  # the valance
         path("M14,40 Q24,48 34,40 Q44,48 54,40 Q64,48 74,40 Q84,48 94,40 Q104,48 114,40 Q124,48 134,40 Q144,48 154,40 Q164,48 174,40 Q184,48 192,40",
              fill=cloth, stroke=INK, sw=0.8),
         path("M20,30 L180,30", stroke=GT["cloth_gold"], sw=1.6),
         poly(star(100, 14, 9, 3.6, 5, -0.314), fill=GT["cloth_gold"], stroke=INK, sw=0.8),
         rect(18, 104, 164, 8, fill=wood, stroke=INK, sw=1),                      # the ledge
         rect(22, 112, 156, 28, fill=shade(wood, -0.2), stroke=INK, sw=1),
         path("M30,120 L170,120 M30,130 L170,130", stroke=wood_d, sw=0.8)]
    for x in (44, 100, 156):   # painted moons on the front
        b += [circle(x, 125, 5, fill=GT["window"], opacity=0.8), circle(x + 2, 124, 4.4, fill=shade(wood, -0.2))]
    return document(w, h, "".join(b))


# --- the intro rooms' backdrops -------------------------------------------------

def intro_road():
    """The road to the catacombs: a cold moon over the old city, a road down to a dark arch."""
    W, Hh = 640, 360
    defs = (linear_gradient("ir_sky", 0, 0, 0, Hh, [(0, CAT["sky_top"], 1), (0.7, CAT["sky_bottom"], 1), (1, "#3a2434", 1)])
            + radial_gradient("ir_moon", 470, 150, 90, [(0, "#fff4d6", 0.35), (0.4, "#d8cfb8", 0.12), (1, "#d8cfb8", 0)])
            + radial_gradient("ir_lamp", 232, 266, 60, [(0, ST["candle"], 0.45), (1, ST["candle"], 0)]))
    b = [rect(0, 0, W, Hh, fill="url(#ir_sky)"), circle(470, 150, 90, fill="url(#ir_moon)"),
         circle(470, 150, 22, fill="#e8e0cc"), circle(478, 144, 19, fill=CAT["sky_top"], opacity=0.35)]
    for i, (x, y) in enumerate(((40, 40), (96, 22), (160, 64), (230, 30), (300, 52), (360, 18), (560, 40), (600, 96), (520, 140), (20, 120))):
        b.append(circle(x, y, 0.9 if i % 3 else 1.4, fill="#e8dcc0", opacity=0.7))
    # the old city, far and flat
    far = CAT["far"]
    city = "M0,250 L0,214 L30,214 L30,196 L44,186 L58,196 L58,214 L90,214 L90,170 L98,150 L106,170 L106,214 L150,214 L150,200 L190,200 L190,180 L204,164 L218,180 L218,214 L260,214 L260,130 L268,100 L276,130 L276,214 L330,214 L330,190 L370,190 L370,204 L420,204 L420,176 L436,160 L452,176 L452,214 L520,214 L520,196 L560,196 L560,186 L574,176 L588,186 L588,214 L640,214 L640,250 Z"
    b.append(path(city, fill=far))
    for x, y in ((98, 176), (266, 140), (268, 160), (436, 184), (200, 190), (574, 196)):
        b.append(rect(x, y, 3, 4, fill=GT["window"], opacity=0.55))
    # the hill and the road down to the catacombs
    b += [path("M0,360 L0,250 C120,236 260,240 380,254 C480,266 560,262 640,250 L640,360 Z", fill=CAT["mid"]),
          path("M350,360 C370,320 410,292 250,270 L218,270 C350,292 300,330 270,360 Z", fill=shade(ST["wall"], -0.25)),
          path("M196,272 L196,232 C196,214 208,204 222,204 C236,204 248,214 248,232 L248,272 Z", fill=CAT["stone_shade"], stroke=CAT["stone_dark"], sw=2),
          path("M206,272 L206,236 C206,224 212,216 222,216 C232,216 238,224 238,236 L238,272 Z", fill="#0c0810"),
          circle(232, 266, 60, fill="url(#ir_lamp)"),
          rect(250, 244, 3, 28, fill=CAT["stone_dark"]), circle(251.5, 242, 3.4, fill=CAT["torch"]), circle(251.5, 242, 1.6, fill=CAT["torch_hot"])]
    # dead trees on the near slope
    for x, s in ((40, 1.0), (560, 1.2), (610, 0.8)):
        b.append(g([path("M0,0 L0,-46 M0,-30 L-12,-42 M0,-22 L10,-36 M0,-40 L6,-50 M-12,-42 L-16,-40", stroke=CAT["near"], sw=3)],
                   f"translate({n(x)},{n(300 - 20 * s)}) scale({n(s)})"))
    b.append(path("M0,360 L0,320 C160,300 420,312 640,322 L640,360 Z", fill=CAT["near"]))
    return document(W, Hh, "".join(b), defs)


def intro_gate():
    """At the catacomb gate: a great arch in warm candle light, steps down into the dark."""
    W, Hh = 640, 360
    wall, wall_s = ST["wall"], ST["wall_shade"]
    defs = (radial_gradient("ig_glow", 320, 210, 260, [(0, ST["candle"], 0.32), (0.5, ST["candle"], 0.08), (1, ST["candle"], 0)])
            + linear_gradient("ig_dark", 0, 110, 0, 300, [(0, "#0c0810", 1), (1, "#1a1016", 1)]))
    b = [rect(0, 0, W, Hh, fill=shade(wall_s, -0.3))]
    # masonry courses
    for row in range(0, 12):
        y = row * 30
        off = 0 if row % 2 else 24
        b.append(line(0, y, W, y, shade(wall_s, -0.45), 1.2))
        for x in range(-off, W, 48):
            b.append(line(x, y, x, y + 30, shade(wall_s, -0.45), 1))
    b += [rect(0, 0, W, Hh, fill="url(#ig_glow)"),
          path("M180,300 L180,170 C180,90 240,56 320,56 C400,56 460,90 460,170 L460,300 Z", fill=wall, stroke="#140c18", sw=3),
          path("M212,300 L212,176 C212,112 260,86 320,86 C380,86 428,112 428,176 L428,300 Z", fill="url(#ig_dark)", stroke=wall_s, sw=2)]
    # voussoirs around the arch
    import math
    for i in range(13):
        a = math.pi * (i / 12)
        x1, y1 = 320 - 124 * math.cos(a), 170 - 100 * math.sin(a)
        x2, y2 = 320 - 140 * math.cos(a), 170 - 114 * math.sin(a)
        b.append(line(x1, y1, x2, y2, "#140c18", 1.6, 0.8))
    b += [poly([(312, 60), (320, 48), (328, 60), (320, 72)], fill=SK["bone"], stroke="#140c18", sw=1)]  # keystone skull-stone
    # steps down into the dark
    for k in range(5):
        y = 300 - k * 10
        b.append(rect(212 + k * 10, y - 10, 216 - k * 20, 10, fill=shade(wall, -0.1 - 0.12 * k), stroke="#140c18", sw=0.8))
    # floor and candles
    b += [rect(0, 300, W, 60, fill=shade(wall_s, -0.15)), line(0, 300, W, 300, ST["candle"], 1, 0.35)]
    for x, h in ((120, 22), (136, 16), (150, 26), (490, 24), (504, 14), (520, 20)):
        b += [rect(x - 3, 300 - h, 6, h, fill="#e8dcc0", stroke="#140c18", sw=0.8),
              circle(x, 300 - h - 5, 9, fill=ST["candle"], opacity=0.18),
              path(f"M{n(x)},{n(300 - h - 9)} C{n(x + 3)},{n(300 - h - 4)} {n(x + 2)},{n(300 - h)} {n(x)},{n(300 - h)} C{n(x - 2)},{n(300 - h)} {n(x - 3)},{n(300 - h - 4)} {n(x)},{n(300 - h - 9)} Z",
                   fill=FX["fire_mid"]),
              circle(x, 300 - h - 3, 1.4, fill=FX["fire_core"])]
    # bones by the threshold
    b += [path("M240,306 L268,312 M262,304 L270,316", stroke=SK["bone"], sw=2.4), circle(380, 308, 6, fill=SK["bone"], stroke="#140c18", sw=1),
          circle(378, 307, 1.4, fill="#140c18"), circle(383, 307, 1.4, fill="#140c18")]
    return document(W, Hh, "".join(b), defs)


def build(art_dir):
    out = []
    portraits(art_dir, out)
    arrow(art_dir, out)
    d = os.path.join(art_dir, "story")
    for name, svg in (("puppet_monk", puppet_monk()), ("puppet_evilcat", puppet_evilcat()), ("booth", booth()),
                      ("intro_road", intro_road()), ("intro_gate", intro_gate())):
        write(os.path.join(d, name + ".svg"), svg)
        out.append(f"story/{name}.svg")
    return out
