#!/usr/bin/env python3
"""Renders the game's art into contact sheets for review.

    contact_sheet.py DATA_DIR OUT_DIR [--zoom Z] [--only NAME ...]

One PNG per set under OUT_DIR:
  - every animation (<name>.anim.json): each clip on its own row, all its frames,
    labelled with the clip name, the AnimState values that lead to it, fps,
    loop/once/next and its events; the pivot is marked with a small cross;
  - every atlas (<name>.atlas.json): every region with its name;
  - every folder of single pictures under art/ (and the loose ones in art/):
    each picture with its file name.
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
            sx, sy = (fr % cols) * fw, (fr // cols) * fh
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


if __name__ == "__main__":
    main()
