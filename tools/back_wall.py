#!/usr/bin/env python3
"""Turns a room's full brick fill into a sparse back wall.

    back_wall.py [--again] rooms/scene_N.json [...]

The masonry behind the play (the tileset's `.`, `,` and `:` cells) is kept
where it holds something up or leans on something: rising two cells from every
floor and ledge, one cell beside every wall, behind the props hung on the wall
(niches, arches, grates, banners, torches...), and in a few irregular patches (value
noise, so patches differ from room to room). Everywhere else the cell
becomes a space, open to the area's parallax layers. A kept cell with open
space above, beside or below it takes the tileset's broken edge (`n`, `{`, `}`,
`u`). Columns (`p`) stay. The same room always comes out the same, and a room
already made sparse is left as it is, so the tool can be run again after a
room's geometry changed; `--again` first fills the open cells and broken edges
back with masonry and makes the wall sparse anew (a room built with a few
openings of its own, or one whose ledges moved). The file keeps the layout of
tools/room_format.py.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import jsonc  # noqa: E402

FILL = set(".,:")
EDGES = set("nu{}")
ROOMS = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "rooms")


def solid_chars(tileset):
    with open(os.path.join(ROOMS, "tilesets", tileset + ".json")) as f:
        legend = json.loads(jsonc.strip_comments(f.read()))["legend"]
    return {k for k, v in legend.items() if v.get("solid")}


def noise(x, y, seed):
    """Smooth value noise in 0..1, about five cells across a bump."""
    def h(i, j):
        v = math.sin(i * 127.1 + j * 311.7 + seed * 74.7) * 43758.5453
        return v - math.floor(v)
    fx, fy = x / 5.0, y / 4.0
    i, j = math.floor(fx), math.floor(fy)
    tx, ty = fx - i, fy - j
    tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
    a, b, c, d = h(i, j), h(i + 1, j), h(i, j + 1), h(i + 1, j + 1)
    return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty


# Props hung on the back wall, by prefab, and their size in cells: the masonry
# behind them stays (a cell of margin around), so none hangs on nothing.
ON_THE_WALL = {"Niche": (2, 2), "Arch": (2, 1), "Grate": (1, 1), "Banner": (1, 2), "Crack": (1, 1), "Torch": (1, 2), "Chain": (1, 2),
               "CobwebLeft": (1, 1), "CobwebRight": (1, 1)}


def held_cells(objects, origin, size, rows):
    """Cells (x, y from the top) behind the props of ON_THE_WALL, with a margin."""
    held = set()
    H = len(rows)
    for o in objects:
        cells = ON_THE_WALL.get(o.get("prefab"))
        if not cells or "position" not in o:
            continue
        px, py = o["position"][0], o["position"][1]
        cx, cy = (px - origin[0]) / size, (py - origin[1]) / size   # in cells, y up
        w, h = cells
        for x in range(int(cx - w / 2) - 1, int(cx + w / 2) + 2):
            for y in range(int(cy - h / 2) - 1, int(cy + h / 2) + 2):
                held.add((x, H - 1 - y))
    return held


def sparse(rows, solid, seed, held=frozenset()):
    if any(ch == " " or ch in EDGES for r in rows for ch in r):
        return rows   # made sparse already
    H = len(rows)
    W = max(len(r) for r in rows)
    grid = [list(r.ljust(W)) for r in rows]

    def is_solid(x, y):
        return 0 <= y < H and 0 <= x < W and grid[y][x] in solid

    keep = [[False] * W for _ in range(H)]
    for y in range(H):
        for x in range(W):
            if grid[y][x] not in FILL:
                continue
            on_floor = is_solid(x, y + 1) or is_solid(x, y + 2)
            by_wall = is_solid(x - 1, y) or is_solid(x + 1, y)
            under_vault = is_solid(x, y - 1)
            patch = noise(x, y, seed) > 0.62
            keep[y][x] = on_floor or by_wall or under_vault or patch or (x, y) in held
    out = [row[:] for row in grid]
    for y in range(H):
        for x in range(W):
            if grid[y][x] not in FILL:
                continue
            if not keep[y][x]:
                out[y][x] = " "
                continue

            def open_at(xx, yy):
                return 0 <= yy < H and 0 <= xx < W and grid[yy][xx] in FILL and not keep[yy][xx]
            if open_at(x, y - 1):
                out[y][x] = "n"
            elif open_at(x - 1, y):
                out[y][x] = "{"
            elif open_at(x + 1, y):
                out[y][x] = "}"
            elif open_at(x, y + 1):
                out[y][x] = "u"
    return ["".join(r).rstrip() if len(rows[i]) < W else "".join(r) for i, r in enumerate(out)]


def refilled(rows):
    """The rows with every open cell and broken edge masonry again."""
    return [r.translate(str.maketrans({ch: "." for ch in " " + "".join(EDGES)})) for r in rows]


def main():
    args = sys.argv[1:]
    again = "--again" in args
    paths = [a for a in args if a != "--again"]
    if not paths:
        sys.exit(__doc__)
    for path in paths:
        with open(path) as f:
            text = f.read()
        room = json.loads(jsonc.strip_comments(text))
        tiles = room.get("tiles", {})
        rows = tiles.get("rows")
        if not rows or "tileset" not in tiles:
            print(f"{path}: no tile grid with a tileset; left as it is")
            continue
        seed = sum(ord(ch) for ch in os.path.basename(path))
        held = held_cells(room.get("objects", []), tiles.get("origin", [0, 0]), tiles.get("size", 16), rows)
        new = sparse(refilled(rows) if again else rows, solid_chars(tiles["tileset"]), seed, held)
        # the rows are one per line in the room layout: replace them in place
        at = text.index('"rows"')
        for old, fresh in zip(rows, new):
            at = text.index(json.dumps(old), at)
            text = text[:at] + json.dumps(fresh) + text[at + len(json.dumps(old)):]
            at += len(json.dumps(fresh))
        with open(path, "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
