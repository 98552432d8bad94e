"""Small helpers for writing the game's SVG pictures.

The engine rasterises SVG with nanosvg, which ignores <use>, <text>, clipPath
and CSS classes, so everything written here is plain shapes with their fill and
stroke as attributes, grouped with transforms. Gradients, where used, are in
user space (gradientUnits="userSpaceOnUse").
"""
import json
import math
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(os.path.dirname(HERE), "assets")


def load_palette():
    with open(os.path.join(ASSETS, "palette.json")) as f:
        return json.load(f)


PAL = load_palette()
INK = PAL["ink"]


def n(v):
    """A number as short text (2 decimals at most)."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def _style(fill=None, stroke=None, sw=None, opacity=None, join="round", extra=""):
    a = []
    a.append(f'fill="{fill}"' if fill else 'fill="none"')
    if stroke:
        a.append(f'stroke="{stroke}"')
        a.append(f'stroke-width="{n(sw if sw is not None else 1)}"')
        a.append(f'stroke-linejoin="{join}"')
        a.append('stroke-linecap="round"')
    if opacity is not None and opacity < 1:
        a.append(f'opacity="{n(opacity)}"')
    if extra:
        a.append(extra)
    return " ".join(a)


def path(d, fill=None, stroke=None, sw=None, opacity=None, **kw):
    return f'<path d="{d}" {_style(fill, stroke, sw, opacity, **kw)}/>'


def rect(x, y, w, h, fill=None, stroke=None, sw=None, rx=None, opacity=None, **kw):
    r = f' rx="{n(rx)}"' if rx else ""
    return f'<rect x="{n(x)}" y="{n(y)}" width="{n(w)}" height="{n(h)}"{r} {_style(fill, stroke, sw, opacity, **kw)}/>'


def circle(cx, cy, r, fill=None, stroke=None, sw=None, opacity=None, **kw):
    return f'<circle cx="{n(cx)}" cy="{n(cy)}" r="{n(r)}" {_style(fill, stroke, sw, opacity, **kw)}/>'


def ellipse(cx, cy, rx, ry, fill=None, stroke=None, sw=None, opacity=None, **kw):
    return f'<ellipse cx="{n(cx)}" cy="{n(cy)}" rx="{n(rx)}" ry="{n(ry)}" {_style(fill, stroke, sw, opacity, **kw)}/>'


def poly(points, fill=None, stroke=None, sw=None, opacity=None, **kw):
    pts = " ".join(f"{n(x)},{n(y)}" for x, y in points)
    return f'<polygon points="{pts}" {_style(fill, stroke, sw, opacity, **kw)}/>'


def line(x1, y1, x2, y2, stroke, sw=1, opacity=None):
    return path(f"M{n(x1)},{n(y1)} L{n(x2)},{n(y2)}", stroke=stroke, sw=sw, opacity=opacity)


def polyline(points, stroke, sw=1, opacity=None, fill=None):
    d = "M" + " L".join(f"{n(x)},{n(y)}" for x, y in points)
    return path(d, fill=fill, stroke=stroke, sw=sw, opacity=opacity)


def g(children, transform=None, opacity=None):
    t = f' transform="{transform}"' if transform else ""
    o = f' opacity="{n(opacity)}"' if opacity is not None and opacity < 1 else ""
    body = "".join(children) if isinstance(children, (list, tuple)) else children
    return f"<g{t}{o}>{body}</g>"


def translate(x, y):
    return f"translate({n(x)},{n(y)})"


def matrix(m):
    a, b, c, d, e, f = m
    return f"matrix({n4(a)},{n4(b)},{n4(c)},{n4(d)},{n(e)},{n(f)})"


def n4(v):
    s = f"{v:.4f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def linear_gradient(gid, x1, y1, x2, y2, stops):
    """stops: list of (offset 0..1, colour, opacity)."""
    st = "".join(
        f'<stop offset="{n(o)}" stop-color="{c}" stop-opacity="{n(a)}"/>' for o, c, a in stops)
    return (f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="{n(x1)}" y1="{n(y1)}" '
            f'x2="{n(x2)}" y2="{n(y2)}">{st}</linearGradient>')


def radial_gradient(gid, cx, cy, r, stops):
    st = "".join(
        f'<stop offset="{n(o)}" stop-color="{c}" stop-opacity="{n(a)}"/>' for o, c, a in stops)
    return (f'<radialGradient id="{gid}" gradientUnits="userSpaceOnUse" cx="{n(cx)}" cy="{n(cy)}" '
            f'r="{n(r)}" fx="{n(cx)}" fy="{n(cy)}">{st}</radialGradient>')


def document(width, height, body, defs=""):
    d = f"<defs>{defs}</defs>" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="{n(width)}" height="{n(height)}" '
            f'viewBox="0 0 {n(width)} {n(height)}">{d}{body}</svg>\n')


def band(doc, top, height):
    """The rows [top, top + height) of a document, as a document of that
    height: a layer that stays level with the screen shows no more of itself
    than the camera's height, and the rest would be pixels kept for nothing."""
    start = doc.index("<svg")
    end = doc.index(">", start)
    tag = doc[start:end]
    width = float(tag.split('width="')[1].split('"')[0])
    tag = tag.split(' height="')[0] + tag[tag.index('"', tag.index(' height="') + 9) + 1:]
    tag = tag.split(' viewBox="')[0] + tag[tag.index('"', tag.index(' viewBox="') + 10) + 1:]
    return doc[:start] + tag + f' height="{n(height)}" viewBox="0 {n(top)} {n(width)} {n(height)}"' + doc[end:]


def stacked(back, front, width, height, front_opacity=None):
    """One picture of two documents, `front` laid over `back` (their defs
    joined): a parallax pair drawn as one opaque copy a frame."""
    def parts(doc):
        if "<defs>" in doc:
            return doc[doc.index("<defs>") + 6:doc.index("</defs>")], doc[doc.index("</defs>") + 7:doc.rindex("</svg>")]
        return "", doc[doc.index(">", doc.index("<svg")) + 1:doc.rindex("</svg>")]
    back_defs, back_body = parts(back)
    front_defs, front_body = parts(front)
    if front_opacity is not None:
        front_body = g([front_body], opacity=front_opacity)
    return document(width, height, back_body + front_body, back_defs + front_defs)


def write(path_, text):
    os.makedirs(os.path.dirname(path_) or ".", exist_ok=True)
    tmp = path_ + ".tmp"
    with open(tmp, "w") as f:
        f.write(text)
    os.replace(tmp, path_)


def write_json(path_, obj):
    write(path_, json.dumps(obj, indent=1) + "\n")


# --- colour arithmetic -------------------------------------------------------

def rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def hexc(t):
    return "#" + "".join(f"{max(0, min(255, int(round(v)))):02x}" for v in t)


def mix(a, b, t):
    ra, rb = rgb(a), rgb(b)
    return hexc(tuple(x + (y - x) * t for x, y in zip(ra, rb)))


def shade(c, k):
    """k < 0 darkens towards ink, k > 0 lightens towards warm white."""
    return mix(c, INK, -k) if k < 0 else mix(c, PAL["white_hot"], k)


# --- sheets and atlases ------------------------------------------------------

SHEET_SPACING = 8


def sheet(name, out_dir, frames, fw, fh, columns=None, pivot=(0.5, 0.0), defs="", spacing=SHEET_SPACING):
    """Lays frames (SVG snippets drawn in a fw x fh box, origin top-left) out as a
    grid, `spacing` apart (what a pose reaches out of its box lands there, not in
    the next frame), and writes <name>.svg and <name>.sheet.json. Returns the sheet dict."""
    columns = columns or min(len(frames), 8)
    rows = (len(frames) + columns - 1) // columns
    body = []
    for i, fr in enumerate(frames):
        x, y = (i % columns) * (fw + spacing), (i // columns) * (fh + spacing)
        body.append(g(fr, translate(x, y)))
    write(os.path.join(out_dir, name + ".svg"),
          document(columns * (fw + spacing) - spacing, rows * (fh + spacing) - spacing, "".join(body), defs))
    info = {"image": name + ".svg", "frameWidth": fw, "frameHeight": fh, "columns": columns,
            "count": len(frames), "pivot": list(pivot), "unitsPerPixel": 1, "spacing": spacing}
    write_json(os.path.join(out_dir, name + ".sheet.json"), info)
    return info


def anim(name, out_dir, clips, states, sheet_name=None):
    """clips: {clip: {"frames": [...], "fps": f, "loop": b, "next": n, "events": [...]}}"""
    data = {"sheet": (sheet_name or name) + ".sheet.json", "parameter": "AnimState",
            "states": {str(k): v for k, v in states.items()}, "clips": clips}
    for cname, c in clips.items():
        assert c["frames"], cname
        for e in c.get("events", []):
            assert 0 <= e["frame"] < len(c["frames"]), (name, cname, e)
        if "next" in c:
            assert c["next"] in clips, (name, cname)
    for v in data["states"].values():
        assert v in clips, (name, v)
    write_json(os.path.join(out_dir, name + ".anim.json"), data)


class Atlas:
    """Packs named pictures (each drawn in its own w x h box) into rows of one SVG
    and writes <name>.svg + <name>.atlas.json with the regions in pixels, y down."""

    def __init__(self, name, width, pad=1):
        self.name, self.width, self.pad = name, width, pad
        self.items = []

    def add(self, key, w, h, body):
        self.items.append((key, w, h, body))

    def write(self, out_dir, defs=""):
        x = y = row_h = 0
        regions, body = {}, []
        for key, w, h, b in self.items:
            if x + w > self.width:
                x, y, row_h = 0, y + row_h + self.pad, 0
            regions[key] = [x, y, w, h]
            body.append(g(b, translate(x, y)))
            x += w + self.pad
            row_h = max(row_h, h)
        height = y + row_h
        write(os.path.join(out_dir, self.name + ".svg"), document(self.width, height, "".join(body), defs))
        write_json(os.path.join(out_dir, self.name + ".atlas.json"),
                   {"image": self.name + ".svg", "regions": regions})
        return regions


def rng(seed):
    return random.Random(seed)


def star(cx, cy, r_out, r_in, points, rot=0.0):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = rot + math.pi * i / points - math.pi / 2
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def blob(cx, cy, r, k, seed, jitter=0.25):
    """A closed wobbly shape of k lobes, as a path with smooth quadratic joins."""
    rr = rng(seed)
    pts = []
    for i in range(k):
        a = 2 * math.pi * i / k
        rad = r * (1 + rr.uniform(-jitter, jitter))
        pts.append((cx + rad * math.cos(a), cy + rad * math.sin(a)))
    mids = [((pts[i][0] + pts[(i + 1) % k][0]) / 2, (pts[i][1] + pts[(i + 1) % k][1]) / 2) for i in range(k)]
    d = f"M{n(mids[-1][0])},{n(mids[-1][1])}"
    for i in range(k):
        d += f" Q{n(pts[i][0])},{n(pts[i][1])} {n(mids[i][0])},{n(mids[i][1])}"
    return d + " Z"
