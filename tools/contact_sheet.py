#!/usr/bin/env python3
"""Renders the game's art into contact sheets for review.

    contact_sheet.py DATA_DIR OUT_DIR [--zoom Z] [--only NAME ...]

One PNG per set under OUT_DIR:
  - every animation (<name>.anim.json): each clip on its own row, all its frames,
    labelled with the clip name, the AnimState values that lead to it, fps,
    loop/once/next and its events; the pivot is marked with a small cross;
  - every atlas (<name>.atlas.json): every region with its name;
  - every folder of single pictures under art/ (and the loose ones in art/):
    each picture with its file name;
  - preview_catacombs.png: a made-up room with everything in place, at 2x.
The sheets are rasterised first and then cut, so a part that strays into the
neighbouring frame shows up there. Needs rsvg-convert (librsvg2-bin).
"""
import base64
import glob
import html
import json
import os
import subprocess
import sys
import tempfile

BG = "#6a6470"        # a mid grey-violet, so dark and light art both read
CELL_BG = "#8a8490"
LABEL = "#f4eedc"


def rasterise(svg_path, zoom, out_png):
    subprocess.run(["rsvg-convert", "-z", str(zoom), "-o", out_png, svg_path], check=True)
    with open(out_png, "rb") as f:
        return "data:image/png;base64," + base64.b64encode(f.read()).decode()


def svg_size(svg_path):
    import re
    with open(svg_path) as f:
        head = f.read(400)
    w = float(re.search(r'width="([\d.]+)"', head).group(1))
    h = float(re.search(r'height="([\d.]+)"', head).group(1))
    return w, h


def crop(uri, full_w, full_h, x, y, w, h, dx, dy, zoom):
    """Draws the region (x, y, w, h) of a rasterised image at (dx, dy)."""
    return (f'<svg x="{dx}" y="{dy}" width="{w * zoom}" height="{h * zoom}" '
            f'viewBox="{x * zoom} {y * zoom} {w * zoom} {h * zoom}">'
            f'<image href="{uri}" width="{full_w * zoom}" height="{full_h * zoom}" '
            f'style="image-rendering:pixelated"/></svg>')


def text(x, y, s, size=14, colour=LABEL):
    return (f'<text x="{x}" y="{y}" font-family="DejaVu Sans" font-size="{size}" '
            f'fill="{colour}">{html.escape(s)}</text>')


def finish(out_png, width, height, body):
    doc = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}">'
           f'<rect width="100%" height="100%" fill="{BG}"/>{body}</svg>')
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
        f.write(doc)
        tmp = f.name
    try:
        subprocess.run(["rsvg-convert", "-o", out_png, tmp], check=True)
    finally:
        os.unlink(tmp)
    print("wrote", out_png)


def anim_sheet(anim_path, out_dir, zoom, tmp):
    with open(anim_path) as f:
        an = json.load(f)
    art = os.path.dirname(anim_path)
    with open(os.path.join(art, an["sheet"])) as f:
        sh = json.load(f)
    img = os.path.join(art, sh["image"])
    W, H = svg_size(img)
    uri = rasterise(img, zoom, os.path.join(tmp, "sheet.png"))
    fw, fh, cols = sh["frameWidth"], sh["frameHeight"], sh["columns"]
    px, py = sh["pivot"]
    by_clip = {}
    for k, v in an.get("states", {}).items():
        by_clip.setdefault(v, []).append(k)
    body, y, width = [], 10, 0
    name = os.path.basename(anim_path).replace(".anim.json", "")
    body.append(text(10, y + 18, f"{name}  ({fw}x{fh} frames, pivot {px},{py}, zoom {zoom})", 18))
    y += 32
    for cname, clip in an["clips"].items():
        states = ",".join(by_clip.get(cname, [])) or "-"
        mode = "loop" if clip.get("loop") else ("once -> " + clip["next"] if clip.get("next") else "once, holds")
        ev = "; ".join(f'{e["frame"]}:{e["call"]}' for e in clip.get("events", []))
        label = f"{cname}  [AnimState {states}]  {clip['fps']} fps  {mode}" + (f"  events {ev}" if ev else "")
        body.append(text(10, y + 14, label, 14))
        y += 20
        x = 10
        for i, fr in enumerate(clip["frames"]):
            sp = sh.get("spacing", 0)
            sx, sy = (fr % cols) * (fw + sp), (fr // cols) * (fh + sp)
            body.append(f'<rect x="{x}" y="{y}" width="{fw * zoom}" height="{fh * zoom}" fill="{CELL_BG}"/>')
            body.append(crop(uri, W, H, sx, sy, fw, fh, x, y, zoom))
            cx, cy = x + px * fw * zoom, y + (1 - py) * fh * zoom
            body.append(f'<path d="M{cx - 5},{cy} L{cx + 5},{cy} M{cx},{cy - 5} L{cx},{cy + 5}" stroke="#40ff80" stroke-width="1"/>')
            body.append(text(x + 3, y + 12, f"{i}#{fr}", 10, "#202020"))
            x += fw * zoom + 4
        width = max(width, x + 6)
        y += fh * zoom + 8
    finish(os.path.join(out_dir, name + ".png"), max(width, 700), y + 6, "".join(body))


def atlas_sheet(atlas_path, out_dir, zoom, tmp):
    with open(atlas_path) as f:
        at = json.load(f)
    art = os.path.dirname(atlas_path)
    img = os.path.join(art, at["image"])
    W, H = svg_size(img)
    uri = rasterise(img, zoom, os.path.join(tmp, "atlas.png"))
    name = os.path.basename(atlas_path).replace(".atlas.json", "")
    body = [text(10, 28, f"{name}  (atlas, {len(at['regions'])} regions, zoom {zoom})", 18)]
    x, y, row_h, max_w = 10, 44, 0, 1500
    width = 0
    for key, (rx, ry, rw, rh) in at["regions"].items():
        cw = max(rw * zoom, 8 * len(key) + 8)
        if x + cw > max_w:
            x, y, row_h = 10, y + row_h + 24, 0
        body.append(f'<rect x="{x}" y="{y}" width="{rw * zoom}" height="{rh * zoom}" fill="{CELL_BG}"/>')
        body.append(crop(uri, W, H, rx, ry, rw, rh, x, y, zoom))
        body.append(text(x, y + rh * zoom + 14, key, 12))
        x += cw + 10
        row_h = max(row_h, rh * zoom)
        width = max(width, x)
    # the whole atlas too, as the engine loads it
    y += row_h + 34
    body.append(text(10, y - 6, "whole atlas", 12))
    body.append(crop(uri, W, H, 0, 0, W, H, 10, y, zoom))
    finish(os.path.join(out_dir, name + ".png"), max(width, W * zoom + 20), y + H * zoom + 10, "".join(body))


def picture_set(set_name, files, out_dir, zoom, tmp):
    body = [text(10, 28, f"{set_name}  ({len(files)} pictures, zoom {zoom})", 18)]
    x, y, row_h, max_w, width = 10, 44, 0, 1600, 0
    for i, p in enumerate(sorted(files)):
        W, H = svg_size(p)
        z = zoom if W * zoom <= max_w - 20 else (max_w - 20) / W
        uri = rasterise(p, z, os.path.join(tmp, f"p{i}.png"))
        key = os.path.basename(p)
        cw = max(W * z, 7 * len(key) + 8)
        if x + cw > max_w:
            x, y, row_h = 10, y + row_h + 24, 0
        body.append(f'<rect x="{x}" y="{y}" width="{W * z}" height="{H * z}" fill="{CELL_BG}"/>')
        body.append(f'<image x="{x}" y="{y}" width="{W * z}" height="{H * z}" href="{uri}"/>')
        body.append(text(x, y + H * z + 14, key, 12))
        x += cw + 12
        row_h = max(row_h, H * z)
        width = max(width, x)
    finish(os.path.join(out_dir, set_name + ".png"), max(width, 700), y + row_h + 24, "".join(body))


def preview(data, out_dir, tmp):
    """A made-up catacomb room at 2x: backgrounds, tiles, hero, enemies, props and
    the HUD together, to judge whether the sets read as one game."""
    art = os.path.join(data, "art")
    need = ["catacombs.atlas.json", "hero.anim.json", "skeleton.anim.json", "ghoul.anim.json", "backgrounds/catacombs_far.svg"]
    if not all(os.path.exists(os.path.join(art, f)) for f in need):
        return
    z = 2
    cache = {}

    def png(rel):
        if rel not in cache:
            p = os.path.join(art, rel)
            cache[rel] = (rasterise(p, z, os.path.join(tmp, f"pv{len(cache)}.png")), *svg_size(p))
        return cache[rel]

    body = []

    def picture(rel, x, y):           # top-left at world (x, y), y down
        uri, w, h = png(rel)
        body.append(f'<image x="{x * z}" y="{y * z}" width="{w * z}" height="{h * z}" href="{uri}"/>')

    with open(os.path.join(art, "catacombs.atlas.json")) as f:
        regions = json.load(f)["regions"]

    def tile(key, x, y):
        uri, w, h = png("catacombs.svg")
        rx, ry, rw, rh = regions[key]
        body.append(crop(uri, w, h, rx, ry, rw, rh, x * z, y * z, z))

    def sprite(name, clip, i, fx, fy, flip=False):   # feet at world (fx, fy)
        with open(os.path.join(art, name + ".anim.json")) as f:
            an = json.load(f)
        with open(os.path.join(art, an["sheet"])) as f:
            sh = json.load(f)
        fr = an["clips"][clip]["frames"][i]
        fw, fh, cols = sh["frameWidth"], sh["frameHeight"], sh["columns"]
        uri, w, h = png(sh["image"])
        x = fx - sh["pivot"][0] * fw
        y = fy - (1 - sh["pivot"][1]) * fh
        sp = sh.get("spacing", 0)
        c = crop(uri, w, h, (fr % cols) * (fw + sp), (fr // cols) * (fh + sp), fw, fh, 0, 0, z)
        t = f"translate({x * z},{y * z})" if not flip else f"translate({(x + fw) * z},{y * z}) scale(-1,1)"
        body.append(f'<g transform="{t}">{c}</g>')

    picture("backgrounds/catacombs_far.svg", -100, 0)
    picture("backgrounds/catacombs_far.svg", 540, 0)
    picture("backgrounds/catacombs_mid.svg", -40, 0)
    picture("backgrounds/catacombs_mid.svg", 600, 0)
    for ty in range(13, 19):
        for tx in range(22, 27):
            tile("brick_bg_dark" if (tx + ty) % 3 else "brick_bg_2", tx * 16, ty * 16)
    tile("bg_arch", 22 * 16 + 8, 12 * 16)
    floor_y = 304
    for tx in range(40):
        tile("floor" if tx % 5 else "floor_2", tx * 16, floor_y)
        for r in (1, 2, 3):
            tile("wall" if (tx + r) % 4 else "wall_3", tx * 16, floor_y + r * 16)
    for ty in range(0, 19):
        tile("wall_right", 16, ty * 16)
        tile("wall", 0, ty * 16)
    tile("platform_left", 160, 224); tile("platform", 176, 224); tile("platform", 192, 224); tile("platform_right", 208, 224)
    tile("corner_tl", 448, 240); tile("floor", 464, 240); tile("corner_tr", 480, 240)
    for ty in (256, 272, 288):
        tile("wall_left", 448, ty); tile("wall", 464, ty); tile("wall_right", 480, ty)
    tile("torch", 64, 240); tile("torch", 400, 240); tile("cobweb_tl", 32, 0); tile("banner", 272, 192)
    tile("skull_pile", 340, floor_y - 16); tile("candles", 120, floor_y - 16); tile("niche", 560, 200); tile("moss", 176, 230)
    picture("props/save_statue.svg", 80, floor_y - 48)
    picture("props/chest_closed.svg", 290, floor_y - 24)
    picture("props/chest_open.svg", 184, 224 - 24)
    picture("props/gate.svg", 600, floor_y - 48)
    sprite("hero", "run", 2, 236, floor_y)
    sprite("hero", "attack", 3, 128, floor_y, False)
    picture("whip.svg", 0, -100)  # keeps the cache warm; drawn next as its impact frame
    body.pop()
    sprite("whip", "strike", 3, 128 + 13, floor_y - 17.5)
    sprite("skeleton", "walk", 1, 420, floor_y, True)
    sprite("ghoul", "walk", 3, 530, floor_y, True)
    sprite("cat", "run", 0, 470, 240)
    sprite("fireball", "fly", 1, 300, 270)
    sprite("explosion", "burst", 3, 560, 150)
    picture("backgrounds/catacombs_near.svg", 0, 0)
    picture("ui/hearts_bg_6.svg", 10, 10)
    picture("ui/hearts_5.svg", 10, 10)
    picture("ui/awatar_cat.svg", 590, 8)
    picture("ui/joystick_base.svg", 24, 270)
    picture("ui/joystick_knob.svg", 43, 289)
    for i, b in enumerate(("jump", "attack", "shoot")):
        picture(f"ui/btn_{b}.svg", 470 + i * 52, 300 - (i % 2) * 16)
    picture("ui/dialog_box.svg", 80, 20)
    finish(os.path.join(out_dir, "preview_catacombs.png"), 640 * z, 360 * z, "".join(body))


def main():
    args = sys.argv[1:]
    if len(args) < 2:
        sys.exit(__doc__)
    data, out = args[0], args[1]
    zoom, only = 4, []
    rest = args[2:]
    while rest:
        a = rest.pop(0)
        if a == "--zoom":
            zoom = float(rest.pop(0))
        elif a == "--only":
            only += rest
            rest = []
    os.makedirs(out, exist_ok=True)
    art = os.path.join(data, "art")
    with tempfile.TemporaryDirectory() as tmp:
        sheets_used = set()
        for a in sorted(glob.glob(os.path.join(art, "**", "*.anim.json"), recursive=True)):
            name = os.path.basename(a).replace(".anim.json", "")
            with open(a) as f:
                sh = json.load(f)["sheet"]
            with open(os.path.join(os.path.dirname(a), sh)) as f:
                sheets_used.add(os.path.join(os.path.dirname(a), json.load(f)["image"]))
            if not only or name in only:
                anim_sheet(a, out, zoom, tmp)
        for a in sorted(glob.glob(os.path.join(art, "**", "*.atlas.json"), recursive=True)):
            name = os.path.basename(a).replace(".atlas.json", "")
            with open(a) as f:
                sheets_used.add(os.path.join(os.path.dirname(a), json.load(f)["image"]))
            if not only or name in only:
                atlas_sheet(a, out, 3 if zoom == 4 else zoom, tmp)
        groups = {}
        for p in sorted(glob.glob(os.path.join(art, "**", "*.svg"), recursive=True)):
            if p in sheets_used:
                continue
            rel = os.path.relpath(os.path.dirname(p), art)
            groups.setdefault("pictures" if rel == "." else "pictures_" + rel.replace(os.sep, "_"), []).append(p)
        for gname, files in groups.items():
            if not only or gname in only or gname.replace("pictures_", "") in only:
                big = any(svg_size(f)[0] > 300 for f in files)
                picture_set(gname, files, out, 1 if big else (2 if zoom == 4 else zoom), tmp)
        if not only or "preview" in only:
            preview(data, out, tmp)


if __name__ == "__main__":
    main()
