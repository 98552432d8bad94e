#!/usr/bin/env python3
"""Runs one art recipe of assets/art/ and records what it wrote.

    make_art.py RECIPE.py ART_DIR STAMP

A recipe is a Python file with build(art_dir) that draws its pictures with
tools/svg.py and returns the list of files it wrote (relative to art_dir). The
stamp lists them, so the build knows the set is up to date.
"""
import importlib.util
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: make_art.py RECIPE.py ART_DIR STAMP")
    recipe, art_dir, stamp = sys.argv[1:]
    module_def = importlib.util.spec_from_file_location(os.path.basename(recipe)[:-3], recipe)
    mod = importlib.util.module_from_spec(module_def)
    module_def.loader.exec_module(mod)
    os.makedirs(art_dir, exist_ok=True)
    written = mod.build(art_dir) or []
    for w in written:
        if not os.path.exists(os.path.join(art_dir, w)):
            sys.exit(f"{recipe}: said it wrote {w}, but it is not there")
    os.makedirs(os.path.dirname(stamp) or ".", exist_ok=True)
    with open(stamp, "w") as f:
        f.write("\n".join(sorted(written)) + "\n")


if __name__ == "__main__":
    main()
