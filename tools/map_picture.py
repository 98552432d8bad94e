#!/usr/bin/env python3
"""Draws the map of the whole game from rooms/world.map.json.

    map_picture.py WORLD_JSON OUT_DIR

writes OUT_DIR/world_map.svg and OUT_DIR/world_map.atlas.json. Every room to
explore is a box on the grid of its number (column = number mod 10, row =
number div 10, the bottom row first), coloured by its area; gates are lines
between the boxes, elevators curves, drops carry an arrow head, and a way's
colour tells what it needs. Small marks inside a box show its chest, save
statue, bonfire, lock, story and boss. A room that is built (rooms/NAME.json
beside the map) shows its real shape inside its box: the open space of its
tile grid, drawn from the room file. Nothing here is drawn by hand: change
the data and draw again.

The atlas names a region per room ("world_map.svg#scene_12") and per area
("world_map.svg#area_sewers"), so the pause map screen can show pieces of it.
Each area that has a map to find also gets a piece of its own,
OUT_DIR/map_area_AREA.svg: the whole map's canvas with only that area's rooms
on it, drawn as an unwalked plan (pale boxes, the marks, the ways between
them), so the pieces and the rooms visited lie over each other exactly.
Only shapes that the engine's SVG reader draws are used; the room numbers are
<text>, which the engine skips and a browser shows.
"""
import json
import os
import sys

from jsonc import load, strip_comments

CELL_W, CELL_H = 72, 44      # one grid cell
BOX_W, BOX_H = 54, 28        # the room's box inside it
MARGIN = 16
ROWS, COLS = 10, 10

NEED_COLOURS = {
    "ring": "#6fa8ff", "fire_gem": "#ff7a3a", "whip": "#e8e0d0", "cat": "#c08aff",
    "green_key": "#4fc36a", "blue_key": "#3f7bff", "gold_key": "#f0c040",
}
DOOR_COLOUR = "#ffcc66"
PLAIN = "#d8cfc0"
LIFT = "#8fd6d6"
LOCK_COLOURS = {"key_green": "#4fc36a", "key_blue": "#3f7bff", "key_red": "#d04040"}


def cell_origin(num):
    col, row = num % 10, num // 10
    return MARGIN + col * CELL_W, MARGIN + (ROWS - 1 - row) * CELL_H


def box_of(num):
    x, y = cell_origin(num)
    return x + (CELL_W - BOX_W) / 2, y + (CELL_H - BOX_H) / 2, BOX_W, BOX_H


def centre(num):
    x, y, w, h = box_of(num)
    return x + w / 2, y + h / 2


def f(v):
    s = f"{v:.1f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def need_colour(needs):
    for n in needs:
        if n.startswith("door_trig_"):
            return DOOR_COLOUR
        if n in NEED_COLOURS:
            return NEED_COLOURS[n]
    return PLAIN


def edge_point(num, towards):
    """Where a line from the centre of room `num` towards a point leaves its box."""
    cx, cy = centre(num)
    tx, ty = towards
    dx, dy = tx - cx, ty - cy
    if dx == 0 and dy == 0:
        return cx, cy
    sx = (BOX_W / 2) / abs(dx) if dx else float("inf")
    sy = (BOX_H / 2) / abs(dy) if dy else float("inf")
    s = min(sx, sy)
    return cx + dx * s, cy + dy * s


def arrow_head(x, y, fx, fy, colour):
    """A small triangle at (x, y) pointing away from (fx, fy)."""
    dx, dy = x - fx, y - fy
    length = (dx * dx + dy * dy) ** 0.5 or 1
    ux, uy = dx / length, dy / length
    px, py = -uy, ux
    a = (x, y)
    b = (x - ux * 7 + px * 4, y - uy * 7 + py * 4)
    c = (x - ux * 7 - px * 4, y - uy * 7 - py * 4)
    pts = " ".join(f"{f(p[0])},{f(p[1])}" for p in (a, b, c))
    return f'<polygon points="{pts}" fill="{colour}"/>'


def room_space(rooms_dir, name):
    """The open cells of a built room's tile grid as rectangles (col, row, cols, rows),
    with the grid's size; None when the room has no file or no grid."""
    try:
        tiles = load(os.path.join(rooms_dir, name + ".json")).get("tiles")
        legend = {}
        if isinstance(tiles, dict) and isinstance(tiles.get("tileset"), str):
            legend.update(load(os.path.join(rooms_dir, "tilesets", tiles["tileset"] + ".json")).get("legend", {}))
        if isinstance(tiles, dict):
            legend.update(tiles.get("legend", {}))
        rows = tiles.get("rows") if isinstance(tiles, dict) else None
    except (OSError, ValueError, AttributeError):
        return None
    if not isinstance(rows, list) or not rows or not all(isinstance(r, str) for r in rows):
        return None
    solid = {k for k, v in legend.items() if isinstance(v, dict) and v.get("solid") is True}
    cols = max(len(r) for r in rows)
    open_runs = []
    for y, row in enumerate(rows):
        runs, x = [], 0
        row = row.ljust(cols)
        while x < cols:
            if row[x] in solid:
                x += 1
                continue
            x0 = x
            while x < cols and row[x] not in solid:
                x += 1
            runs.append((x0, x))
        open_runs.append(runs)
    # Runs that repeat on the rows below become one taller rectangle.
    rects, used = [], set()
    for y, runs in enumerate(open_runs):
        for run in runs:
            if (y, run) in used:
                continue
            h = 1
            while y + h < len(open_runs) and run in open_runs[y + h]:
                used.add((y + h, run))
                h += 1
            rects.append((run[0], y, run[1] - run[0], h))
    return rects, cols, len(rows)


def silhouette(space, x, y, w, h):
    """The room's open space fitted into its box, keeping its proportions."""
    rects, cols, rows = space
    pad = 3
    scale = min((w - 2 * pad) / cols, (h - 2 * pad) / rows)
    ox = x + (w - cols * scale) / 2
    oy = y + (h - rows * scale) / 2
    parts = [f'<rect x="{f(ox + c * scale)}" y="{f(oy + r * scale)}" width="{f(n * scale)}" height="{f(m * scale)}"/>'
             for c, r, n, m in rects]
    return '<g fill="#140c18" fill-opacity="0.42">' + "".join(parts) + "</g>"


def draw(world, rooms_dir=None):
    rooms = world["rooms"]
    by_name = {r["name"]: r for r in rooms}
    areas = world.get("areas", {})
    placed = [r for r in rooms if r.get("kind", "room") == "room"]
    # Arenas and boss-fight copies share the grid cell of their number.
    badges = [r for r in rooms if r.get("kind") in ("variant", "arena")]

    width = MARGIN * 2 + COLS * CELL_W
    height = MARGIN * 2 + ROWS * CELL_H + 40
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
           f'viewBox="0 0 {width} {height}">',
           f'<rect x="0" y="0" width="{width}" height="{height}" fill="#140c18"/>']

    # Ways first, so the boxes sit on top of them.
    drawn = set()
    lines = []
    for r in placed:
        for e in r.get("exits", []):
            t = by_name.get(e["to"])
            if not t:
                continue
            if t.get("kind") == "variant":
                t = by_name.get(t.get("variantOf"), t)
            key = tuple(sorted((r["num"], t["num"]))) + (e.get("kind", "gate"),)
            colour = need_colour(e.get("needs", []))
            if e.get("kind") == "elevator":
                (x1, y1), (x2, y2) = centre(r["num"]), centre(t["num"])
                mx, my = (x1 + x2) / 2 + (y2 - y1) * 0.25, (y1 + y2) / 2 - (x2 - x1) * 0.25
                a = edge_point(r["num"], (mx, my))
                b = edge_point(t["num"], (mx, my))
                lines.append(f'<path d="M{f(a[0])},{f(a[1])} Q{f(mx)},{f(my)} {f(b[0])},{f(b[1])}" fill="none" '
                             f'stroke="{LIFT}" stroke-width="2.5" stroke-dasharray="5,3"/>')
                lines.append(arrow_head(b[0], b[1], mx, my, LIFT))
                continue
            if t["num"] == r["num"]:
                continue  # into an arena: shown by the badge
            back = any(x["to"] in (r["name"],) or by_name.get(x["to"], {}).get("variantOf") == r["name"]
                       for x in t.get("exits", []))
            a = edge_point(r["num"], centre(t["num"]))
            b = edge_point(t["num"], centre(r["num"]))
            if key in drawn and back:
                continue
            drawn.add(key)
            dash = ' stroke-dasharray="4,3"' if any(n.startswith("door_trig_") for n in e.get("needs", [])) else ""
            lines.append(f'<line x1="{f(a[0])}" y1="{f(a[1])}" x2="{f(b[0])}" y2="{f(b[1])}" stroke="{colour}" '
                         f'stroke-width="3"{dash}/>')
            if e.get("oneway") or not back:
                lines.append(arrow_head(b[0], b[1], a[0], a[1], colour))
    out.append('<g id="ways">' + "".join(lines) + "</g>")

    regions = {}
    area_boxes = {}
    boxes = []
    for r in placed:
        x, y, w, h = box_of(r["num"])
        colour = areas.get(r["area"], {}).get("color", "#777777")
        boxes.append(f'<g id="{r["name"]}">')
        boxes.append(f'<rect x="{f(x)}" y="{f(y)}" width="{w}" height="{h}" rx="4" fill="{colour}" '
                     f'stroke="#140c18" stroke-width="2"/>')
        space = room_space(rooms_dir, r["name"]) if rooms_dir else None
        if space:
            boxes.append(silhouette(space, x, y, w, h))
        marks = []
        if r.get("chest"):
            marks.append(f'<rect x="{f(x + 4)}" y="{f(y + h - 10)}" width="8" height="6" fill="#f0c040" stroke="#5a3a10" stroke-width="1"/>')
        if r.get("statue"):
            marks.append(f'<rect x="{f(x + 15)}" y="{f(y + h - 12)}" width="5" height="9" fill="#f4f0e8"/>')
        if r.get("bonfire"):
            marks.append(f'<circle cx="{f(x + 27)}" cy="{f(y + h - 7)}" r="4" fill="#ff7a3a"/>')
        for i, lock in enumerate(r.get("locks", [])):
            marks.append(f'<rect x="{f(x + 34 + i * 7)}" y="{f(y + h - 10)}" width="6" height="7" fill="{LOCK_COLOURS.get(lock, "#999")}"/>')
        if r.get("story"):
            marks.append(f'<circle cx="{f(x + w - 6)}" cy="{f(y + 6)}" r="3" fill="#c89ad8"/>')
        if r.get("warp"):
            marks.append(f'<circle cx="{f(x + w - 14)}" cy="{f(y + 6)}" r="3" fill="#ffffff" stroke="#9a3030" stroke-width="1.5"/>')
        for wall in r.get("walls", []):
            marks.append(f'<rect x="{f(x + w - 8)}" y="{f(y + h - 12)}" width="4" height="9" fill="{DOOR_COLOUR}"/>')
            break
        boxes.extend(marks)
        boxes.append(f'<text x="{f(x + 4)}" y="{f(y + 11)}" font-size="10" fill="#140c18">{r["num"]}</text>')
        boxes.append("</g>")
        regions[r["name"]] = [round(x), round(y), w, h]
        ab = area_boxes.setdefault(r["area"], [x, y, x + w, y + h])
        ab[0], ab[1], ab[2], ab[3] = min(ab[0], x), min(ab[1], y), max(ab[2], x + w), max(ab[3], y + h)
    for r in badges:
        x, y, w, h = box_of(r["num"])
        if r.get("kind") == "arena" and not any(p["num"] == r["num"] for p in placed):
            boxes.append(f'<rect x="{f(x)}" y="{f(y)}" width="{w}" height="{h}" rx="4" fill="#9a3030" '
                         f'stroke="#140c18" stroke-width="2"/>')
            boxes.append(f'<text x="{f(x + 4)}" y="{f(y + 11)}" font-size="10" fill="#f4f0e8">{r["num"]}</text>')
            regions[r["name"]] = [round(x), round(y), w, h]
        elif r.get("kind") == "arena":
            boxes.append(f'<rect x="{f(x + w - 10)}" y="{f(y - 4)}" width="12" height="10" fill="#9a3030" '
                         f'stroke="#140c18" stroke-width="1.5"/>')
    out.append('<g id="rooms">' + "".join(boxes) + "</g>")

    # A legend strip of the area colours.
    lx, ly = MARGIN, MARGIN + ROWS * CELL_H + 12
    legend = []
    for name in ("catacombs", "sewers", "passage", "gitanes", "temple", "boss"):
        if name not in areas:
            continue
        legend.append(f'<rect x="{lx}" y="{ly}" width="14" height="14" fill="{areas[name]["color"]}"/>')
        legend.append(f'<text x="{lx + 18}" y="{ly + 11}" font-size="11" fill="#f4f0e8">{areas[name].get("label", name)}</text>')
        lx += 110
    out.append('<g id="legend">' + "".join(legend) + "</g>")
    out.append("</svg>")

    for area, (x0, y0, x1, y1) in area_boxes.items():
        regions["area_" + area] = [round(x0), round(y0), round(x1 - x0), round(y1 - y0)]
    atlas = {"image": "world_map.svg", "regions": regions}
    return "\n".join(out) + "\n", atlas


def draw_area(world, area):
    """The plan of one area on the whole map's canvas: its rooms as pale boxes
    with their marks and the ways between them; everything else left clear."""
    rooms = world["rooms"]
    by_name = {r["name"]: r for r in rooms}
    colour = world.get("areas", {}).get(area, {}).get("color", "#777777")
    mine = [r for r in rooms if r.get("kind", "room") == "room" and r.get("area") == area]
    width = MARGIN * 2 + COLS * CELL_W
    height = MARGIN * 2 + ROWS * CELL_H + 40
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" viewBox="0 0 {width} {height}">']
    lines = []
    for r in mine:
        for e in r.get("exits", []):
            t = by_name.get(e["to"])
            if t and t.get("kind") == "variant":
                t = by_name.get(t.get("variantOf"), t)
            if not t or t.get("kind", "room") != "room" or t["num"] == r["num"]:
                continue
            a = edge_point(r["num"], centre(t["num"]))
            b = edge_point(t["num"], centre(r["num"]))
            stroke = colour if t.get("area") == area else "#8a7e70"
            lines.append(f'<line x1="{f(a[0])}" y1="{f(a[1])}" x2="{f(b[0])}" y2="{f(b[1])}" stroke="{stroke}" '
                         f'stroke-width="2" stroke-opacity="0.7"/>')
    out.append("".join(lines))
    for r in mine:
        x, y, w, h = box_of(r["num"])
        out.append(f'<rect x="{f(x)}" y="{f(y)}" width="{w}" height="{h}" rx="4" fill="{colour}" fill-opacity="0.28" '
                   f'stroke="{colour}" stroke-width="1.5"/>')
        if r.get("chest"):
            out.append(f'<rect x="{f(x + 4)}" y="{f(y + h - 10)}" width="8" height="6" fill="#f0c040" fill-opacity="0.8"/>')
        if r.get("statue"):
            out.append(f'<rect x="{f(x + 15)}" y="{f(y + h - 12)}" width="5" height="9" fill="#f4f0e8" fill-opacity="0.8"/>')
        if r.get("bonfire"):
            out.append(f'<circle cx="{f(x + 27)}" cy="{f(y + h - 7)}" r="4" fill="#ff7a3a" fill-opacity="0.8"/>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: map_picture.py WORLD_JSON OUT_DIR\n")
        return 2
    src, out_dir = argv[1], argv[2]
    try:
        with open(src, encoding="utf-8") as fh:
            world = json.loads(strip_comments(fh.read()))
    except (OSError, ValueError) as e:
        sys.stderr.write(f"{src}: {e}\n")
        return 1
    if not isinstance(world, dict) or not isinstance(world.get("rooms"), list):
        sys.stderr.write(f"{src}: expected an object with a list of rooms\n")
        return 1
    svg, atlas = draw(world, os.path.dirname(os.path.abspath(src)))
    os.makedirs(out_dir, exist_ok=True)
    with open(os.path.join(out_dir, "world_map.svg"), "w", encoding="utf-8") as fh:
        fh.write(svg)
    with open(os.path.join(out_dir, "world_map.atlas.json"), "w", encoding="utf-8") as fh:
        json.dump(atlas, fh, indent=1, sort_keys=True)
        fh.write("\n")
    pieces = [a for a, info in world.get("areas", {}).items() if isinstance(info, dict) and info.get("map")]
    for area in pieces:
        with open(os.path.join(out_dir, f"map_area_{area}.svg"), "w", encoding="utf-8") as fh:
            fh.write(draw_area(world, area))
    print(f"map: {len(atlas['regions'])} regions, {len(pieces)} area pieces -> {out_dir}/world_map.svg")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
