"""Moving scenery and effects: the lit wall torch, the glint that sweeps over
things, and a star field that scrolls and wraps.

The torch is the catacombs' wall torch with its flame drawn in four shapes, so
it flickers; its pivot is the centre of its 16x32 frame, as the atlas picture
has it, so torches stand where rooms place them. The glint is a slanted band
of light, pivot in the centre. The star field wraps on all four sides (no star
crosses an edge), so its texture offset can scroll it forever.
"""
import os

from svg import PAL, INK, anim, circle, document, g, n, path, poly, rect, rng, sheet, star, write

CAT = PAL["catacombs"]
FX = PAL["fx"]
IRON = "#3a3038"


def tongue(cx, by, h, w, lean):
    """A flame standing on (cx, by), h tall and 2w wide at its foot, its tip leaning by lean."""
    tx = cx + lean

    def shape(k, fill, stroke=None):
        hw, hh = w * k, h * k
        return path(f"M{n(cx - hw)},{n(by)} C{n(cx - hw)},{n(by - hh * .5)} {n(tx - hw * .2)},{n(by - hh * .6)} {n(tx)},{n(by - hh)} "
                    f"C{n(tx + hw * .3)},{n(by - hh * .6)} {n(cx + hw)},{n(by - hh * .5)} {n(cx + hw)},{n(by)} Z",
                    fill=fill, stroke=stroke, sw=0.6 if stroke else None)

    return [shape(1, FX["fire_mid"], FX["fire_edge"]), shape(0.6, FX["fire_core"])]


def torch_frame(h, lean, glow, spark):
    body = [circle(8, 9, glow, fill=CAT["torch"], opacity=0.12), circle(8, 9, glow * 0.6, fill=CAT["torch"], opacity=0.2),
            poly([(5, 14), (11, 14), (9.4, 19), (6.6, 19)], fill=IRON, stroke=INK, sw=0.8),
            rect(7, 19, 2, 8, fill=PAL["hero"]["leather"], stroke=INK, sw=0.7),
            path("M4,27 L12,27 L12,29 L4,29 Z", fill=IRON, stroke=INK, sw=0.8)]
    body += tongue(8, 14, h, 3.2, lean)
    if spark:
        body.append(circle(*spark, 0.5, fill=CAT["torch_hot"], opacity=0.9))
    return "".join(body)


def torch(out_dir):
    # the glow stays inside the frame (radius 8 at most), or it would bleed into the next one
    frames = [torch_frame(9, 0, 7.4, None), torch_frame(10.2, 0.9, 8, (10.5, 2.5)),
              torch_frame(8.4, -0.7, 7, None), torch_frame(9.6, 0.3, 7.7, (5.5, 3.5))]
    sheet("torch", out_dir, frames, 16, 32, pivot=(0.5, 0.5))
    anim("torch", out_dir, {"burn": {"frames": [0, 1, 2, 3, 2, 1], "fps": 9, "loop": True}}, {"0": "burn"})


def shine(out_dir):
    """A band of light slanted like a pane's reflection, 12 x 40, brightest along its middle."""
    hot = PAL["white_hot"]
    body = [poly([(6, 0), (12, 0), (6, 40), (0, 40)], fill=hot, opacity=0.18),
            poly([(7.8, 0), (10.2, 0), (4.2, 40), (1.8, 40)], fill=hot, opacity=0.45),
            poly(star(6, 20, 3.2, 0.9, 4, 0.0), fill=FX["spark"], opacity=0.8)]
    write(os.path.join(out_dir, "shine.svg"), document(12, 40, "".join(body)))


def starfield(out_dir):
    """A night sky 128 x 96 of small stars, a few of them sparkling."""
    r = rng(71)
    body = [rect(0, 0, 128, 96, fill=CAT["sky_top"])]
    for _ in range(70):
        x, y = r.uniform(2, 126), r.uniform(2, 94)
        body.append(circle(x, y, r.choice((0.35, 0.45, 0.6)), fill="#e8e0ff", opacity=r.uniform(0.35, 0.95)))
    for _ in range(6):
        x, y = r.uniform(6, 122), r.uniform(6, 90)
        body.append(circle(x, y, 2.2, fill="#c8c0ff", opacity=0.12))
        body.append(poly(star(x, y, 2.4, 0.5, 4, 0.0), fill=FX["spark"], opacity=0.9))
    write(os.path.join(out_dir, "starfield.svg"), document(128, 96, "".join(body)))


def build(art_dir):
    torch(art_dir)
    shine(art_dir)
    starfield(art_dir)
    return ["torch.svg", "torch.sheet.json", "torch.anim.json", "shine.svg", "starfield.svg"]
