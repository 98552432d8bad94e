#!/usr/bin/env python3
"""Writes room files in the layout we edit them in.

    tools/room_format.py rooms/scene_10.json [...]     rewrite in place
    tools/room_format.py --check rooms/*.json           list files not in the layout
    tools/room_format.py --check rooms                  the same for every exploration room

The layout: top-level keys one per line, the tile rows one per line (so the
grid reads as a picture), and one object per line; an object too long for a
line puts each key on a line of its own and its behaviours and children one
per line. A tile legend that only repeats a shared tileset
(rooms/tilesets/NAME.json) is replaced by "tileset": NAME, keeping the
entries that differ. Leading // comment lines are kept. Python 3, standard
library only.
"""
import json
import os
import re
import sys

from jsonc import strip_comments

WIDTH = 150  # characters an object may take on one line


def load(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    header = []
    for line in text.splitlines():
        if line.strip().startswith("//"):
            header.append(line.strip())
        else:
            break
    return header, json.loads(strip_comments(text))


def whole(value):
    """744.0 -> 744: positions read the same and the files stay short."""
    if isinstance(value, float) and value.is_integer() and abs(value) < 1e15:
        return int(value)
    if isinstance(value, list):
        return [whole(v) for v in value]
    if isinstance(value, dict):
        return {k: whole(v) for k, v in value.items()}
    return value


def one_line(value):
    return json.dumps(whole(value), ensure_ascii=False, separators=(", ", ": "))


def fmt_object(obj, indent):
    line = one_line(obj)
    if len(line) + indent <= WIDTH or not isinstance(obj, dict):
        return line
    pad = " " * (indent + 1)
    parts = []
    for key, value in obj.items():
        if key in ("behaviours", "children") and isinstance(value, list) and value:
            inner = (",\n" + pad + "  ").join(fmt_object(v, indent + 3) for v in value)
            parts.append(f'{json.dumps(key)}: [\n{pad}  {inner}]')
        else:
            parts.append(f"{json.dumps(key)}: {one_line(value)}")
    return "{" + (",\n" + pad).join(parts) + "}"


def tileset_legend(rooms_dir, name):
    try:
        return load(os.path.join(rooms_dir, "tilesets", name + ".json"))[1].get("legend", {})
    except (OSError, ValueError):
        return None


def use_tileset(tiles, rooms_dir):
    """Replaces a legend that repeats a tileset with the tileset's name."""
    legend = tiles.get("legend")
    if not isinstance(legend, dict) or "tileset" in tiles:
        return tiles
    folder = os.path.join(rooms_dir, "tilesets")
    for file in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        name = file[:-5]
        shared = tileset_legend(rooms_dir, name)
        if not shared or not file.endswith(".json"):
            continue
        used = set("".join(tiles.get("rows", [])))
        same = [k for k, v in legend.items() if shared.get(k) == v]
        if len(same) * 2 < len(legend) or any(k in shared and k not in legend and k in used for k in shared):
            continue
        out = {"tileset": name}
        out.update({k: v for k, v in tiles.items() if k != "legend"})
        extra = {k: v for k, v in legend.items() if shared.get(k) != v}
        if extra:
            out["legend"] = extra
        return out
    return tiles


def fmt_tiles(tiles):
    head = {k: v for k, v in tiles.items() if k not in ("rows", "legend")}
    text = one_line(head)[:-1]
    if "legend" in tiles:
        entries = ",\n    ".join(f"{json.dumps(k)}: {one_line(v)}" for k, v in tiles["legend"].items())
        text += ', "legend": {\n    ' + entries + "\n  }"
    rows = ",\n    ".join(json.dumps(r) for r in tiles.get("rows", []))
    return text + ', "rows": [\n    ' + rows + "\n  ]}"


def format_room(header, room, rooms_dir):
    lines = list(header) + ["{"]
    keys = list(room.keys())
    for i, key in enumerate(keys):
        value = room[key]
        comma = "," if i < len(keys) - 1 else ""
        if key == "tiles" and isinstance(value, dict):
            lines.append(f'  "tiles": {fmt_tiles(use_tileset(value, rooms_dir))}{comma}')
        elif key == "objects" and isinstance(value, list):
            objs = ",\n    ".join(fmt_object(o, 4) for o in value)
            lines.append('  "objects": [\n    ' + objs + "\n  ]" + comma)
        else:
            lines.append(f"  {json.dumps(key)}: {one_line(value)}{comma}")
    lines.append("}")
    return "\n".join(lines) + "\n"


def main(argv):
    check = "--check" in argv
    paths = []
    for a in argv:
        if a == "--check":
            continue
        if os.path.isdir(a):  # the exploration rooms: scene_<number>...json
            paths += sorted(os.path.join(a, f) for f in os.listdir(a)
                            if re.fullmatch(r"scene_(0|[1-9][0-9]*)(_[A-Za-z0-9_-]+)?\.json", f))
        else:
            paths.append(a)
    if not paths:
        print(__doc__.strip())
        return 2
    bad = 0
    for path in paths:
        rooms_dir = os.path.dirname(os.path.abspath(path))
        try:
            header, room = load(path)
        except (OSError, ValueError) as e:
            print(f"{path}: {e}", file=sys.stderr)
            bad += 1
            continue
        text = format_room(header, room, rooms_dir)
        if json.loads(strip_comments(text)) != use_tileset_room(room, rooms_dir):
            print(f"{path}: the layout would change the data; left alone", file=sys.stderr)
            bad += 1
            continue
        with open(path, encoding="utf-8") as f:
            current = f.read()
        if current == text:
            continue
        if check:
            print(f"{path}: not in the room layout (tools/room_format.py {path})")
            bad += 1
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    return 1 if bad else 0


def use_tileset_room(room, rooms_dir):
    if isinstance(room.get("tiles"), dict):
        room = dict(room, tiles=use_tileset(room["tiles"], rooms_dir))
    return room


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
