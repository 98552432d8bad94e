#!/usr/bin/env python3
"""Bakes a character rig into a sprite sheet and its animation.

    bake_rig.py RIG.json OUT_DIR

A rig is a few parts (SVG snippets drawn in the character's rest pose) joined at
pivots, plus keyframed clips. Each part is drawn in rig space: origin at the
feet, x forward (the character faces right), y down, one unit per pixel.

    {
      "name": "hero", "frame": [48, 48], "origin": [24, 47], "columns": 8,
      "pivot": [0.5, 0.0],
      "parts": [ {"name": "torso", "parent": "root", "joint": [0, -13], "z": 10,
                  "svg": "<path d='...' fill='{hero.coat}'/>", "hidden": false}, ... ],
      "poses": { "stand": { "torso": {"a": 0} } },
      "clips": {
        "idle": {"frames": 6, "fps": 6, "loop": true,
                 "keys": [ {"at": 0, "use": "stand", "pose": {"root": {"o": [0, 0]}}}, ... ],
                 "events": [ {"frame": 5, "call": "Name"} ], "next": "idle"}
      },
      "states": { "0": "idle" }
    }

A part's transform is parent * T(joint + o) * R(a degrees, clockwise on screen) *
S(s) * T(-joint). Channels a, o and s are eased between the keys that set them
(smoothstep, or "ease": "linear" on the later key); loops wrap around. Step
channels "hide" and "z" hold the value of the last key that set them. A clip may
list its sample times instead of a frame count ("times": [0, 1, 2, 2, 3]) to
hold a pose; equal times share one sheet frame. Colours may be written as
{group.name} and are taken from assets/palette.json.
"""
import json
import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import svg  # noqa: E402


class RigError(Exception):
    pass


def colour_lookup(match, rig_file):
    key = match.group(1)
    node = svg.PAL
    for k in key.split("."):
        if not isinstance(node, dict) or k not in node:
            raise RigError(f"{rig_file}: unknown colour {{{key}}}")
        node = node[k]
    return node


def mat_mul(m, k):
    a, b, c, d, e, f = m
    a2, b2, c2, d2, e2, f2 = k
    return (a * a2 + c * b2, b * a2 + d * b2,
            a * c2 + c * d2, b * c2 + d * d2,
            a * e2 + c * f2 + e, b * e2 + d * f2 + f)


def T(x, y):
    return (1, 0, 0, 1, x, y)


def R(deg):
    r = math.radians(deg)
    return (math.cos(r), math.sin(r), -math.sin(r), math.cos(r), 0, 0)


def S(sx, sy):
    return (sx, 0, 0, sy, 0, 0)


def ease(u, kind):
    if kind == "linear":
        return u
    if kind == "in":
        return u * u
    if kind == "out":
        return 1 - (1 - u) * (1 - u)
    return u * u * (3 - 2 * u)


def lerp(a, b, u):
    if isinstance(a, list):
        return [x + (y - x) * u for x, y in zip(a, b)]
    return a + (b - a) * u


REST = {"a": 0.0, "o": [0.0, 0.0], "s": [1.0, 1.0]}


class Clip:
    def __init__(self, rig, name, clip_data, rig_file):
        self.name = name
        self.clip_data = clip_data
        where = f"{rig_file}: clip {name}"
        if "times" in clip_data:
            self.times = [float(t) for t in clip_data["times"]]
            self.length = float(clip_data.get("length", max(self.times) + 1))
        else:
            count = int(clip_data["frames"])
            self.times = [float(i) for i in range(count)]
            self.length = float(count)
        self.loop = bool(clip_data.get("loop", False))
        # Expand keys: "use" names a pose of the rig, "pose" adds or overrides.
        self.keys = []
        for k in clip_data.get("keys", []):
            pose = {}
            uses = k.get("use", [])
            for u in ([uses] if isinstance(uses, str) else uses):
                if u not in rig["poses"]:
                    raise RigError(f"{where}: unknown pose {u}")
                for part, ch in rig["poses"][u].items():
                    pose.setdefault(part, {}).update(ch)
            for part, ch in k.get("pose", {}).items():
                pose.setdefault(part, {}).update(ch)
            for part in pose:
                if part != "root" and part not in rig["_parts"]:
                    raise RigError(f"{where}: key at {k.get('at')}: unknown part {part}")
            self.keys.append((float(k["at"]), pose, k.get("ease", "smooth")))
        self.keys.sort(key=lambda x: x[0])

    def channel(self, part, ch, t, default):
        ks = [(at, pose[part][ch], e) for at, pose, e in self.keys if part in pose and ch in pose[part]]
        if not ks:
            return default
        if ch in ("hide", "z"):
            before = [v for at, v, _ in ks if at <= t + 1e-9]
            if before:
                return before[-1]
            return ks[-1][1] if self.loop else ks[0][1]
        if len(ks) == 1:
            return ks[0][1]
        if self.loop:
            ext = [(at - self.length, v, e) for at, v, e in ks] + ks + [(at + self.length, v, e) for at, v, e in ks]
        else:
            ext = ks
        if t <= ext[0][0]:
            return ext[0][1]
        if t >= ext[-1][0]:
            return ext[-1][1]
        for (a0, v0, _), (a1, v1, e1) in zip(ext, ext[1:]):
            if a0 <= t <= a1:
                u = 0.0 if a1 == a0 else (t - a0) / (a1 - a0)
                return lerp(v0, v1, ease(u, e1))
        return ks[-1][1]


def bake(rig_file, out_dir):
    with open(rig_file) as f:
        rig = json.load(f)
    name = rig["name"]
    fw, fh = rig["frame"]
    ox, oy = rig["origin"]
    rig.setdefault("poses", {})
    parts = rig["parts"]
    rig["_parts"] = {p["name"]: p for p in parts}
    for p in parts:
        if p.get("parent", "root") != "root" and p["parent"] not in rig["_parts"]:
            raise RigError(f"{rig_file}: part {p['name']}: unknown parent {p['parent']}")
        p["_svg"] = re.sub(r"\{([a-z_]+(?:\.[a-z_]+)*)\}", lambda m: colour_lookup(m, rig_file), p["svg"])

    frames, clips_out, seen = [], {}, {}
    for cname, clip_data in rig["clips"].items():
        clip = Clip(rig, cname, clip_data, rig_file)
        idx = []
        for t in clip.times:
            key = (cname, t)
            if key not in seen:
                seen[key] = len(frames)
                frames.append(render_frame(rig, clip, t, ox, oy))
            idx.append(seen[key])
        out = {"frames": idx, "fps": clip_data["fps"], "loop": clip.loop}
        if "next" in clip_data:
            out["next"] = clip_data["next"]
        if clip_data.get("events"):
            out["events"] = clip_data["events"]
        for lead in ("from", "turn"):  # lead-in clips the animator plays first
            if lead in clip_data:
                out[lead] = clip_data[lead]
        clips_out[cname] = out

    svg.sheet(name, out_dir, frames, fw, fh, rig.get("columns", 8), tuple(rig.get("pivot", [0.5, 0.0])))
    svg.anim(name, out_dir, clips_out, rig["states"])


def render_frame(rig, clip, t, ox, oy):
    parts = rig["parts"]
    mats = {"root": None}

    def chan(part, ch, default):
        return clip.channel(part, ch, t, default)

    r_o = chan("root", "o", [0, 0])
    r_a = chan("root", "a", 0)
    r_s = chan("root", "s", [1, 1])
    root = mat_mul(T(ox + r_o[0], oy + r_o[1]), mat_mul(R(r_a), S(*r_s)))
    mats["root"] = root
    drawn = []
    for p in parts:  # parents come before children in the rig file
        parent = mats[p.get("parent", "root")]
        jx, jy = p.get("joint", [0, 0])
        a = chan(p["name"], "a", 0.0)
        o = chan(p["name"], "o", [0.0, 0.0])
        s = chan(p["name"], "s", [1.0, 1.0])
        m = mat_mul(parent, T(jx + o[0], jy + o[1]))
        m = mat_mul(m, R(a))
        m = mat_mul(m, S(*s))
        m = mat_mul(m, T(-jx, -jy))
        mats[p["name"]] = m
        hide = chan(p["name"], "hide", p.get("hidden", False))
        if not hide:
            drawn.append((chan(p["name"], "z", p.get("z", 0)), len(drawn), p["_svg"], m))
    drawn.sort(key=lambda d: (d[0], d[1]))
    return "".join(svg.g(s, svg.matrix(m)) for _, _, s, m in drawn)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: bake_rig.py RIG.json OUT_DIR")
    try:
        bake(sys.argv[1], sys.argv[2])
    except RigError as e:
        sys.exit(str(e))
    except (KeyError, ValueError, TypeError) as e:
        sys.exit(f"{sys.argv[1]}: bad rig: {e!r}")


if __name__ == "__main__":
    main()
