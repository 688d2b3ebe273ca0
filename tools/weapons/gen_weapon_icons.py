#!/usr/bin/env python3
"""Writes the HUD pictures of the weapons, assets/textures/weapons/<Name>.png (committed; rerun after
changing this). The weapon counter shows the selected weapon's picture beside its ammunition.

Each picture is a side view pointing right, built from a few shapes (rounded boxes, circles, rings,
polygons, tapered rods), filled in the weapon's own colours with a dark rim so that it reads on the
HUD panel, anti-aliased by supersampling.

    python3 tools/weapons/gen_weapon_icons.py [--assets assets]
"""

import argparse
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from png import write_png  # noqa: E402

SIZE = 128
SUB = 3  # samples per pixel along each axis
RIM = 2.2  # width of the dark rim, in pixels
RIM_COLOUR = (16, 18, 24)

METAL = (140, 148, 160)
DARK = (84, 90, 100)
WOOD = (165, 104, 52)
BLADE = (214, 220, 228)
SKIN = (236, 190, 152)
RED = (206, 54, 42)
GLOW = (255, 140, 96)
LASER = (255, 70, 60)


# ---- Shapes: signed distances in pixels (negative inside) with a bounding box ----

class Shape:
    def __init__(self, colour, sdf, box):
        self.colour, self.sdf, self.box = colour, sdf, box


def rbox(colour, cx, cy, w, h, r=2.0, angle=0.0):
    """A box of w x h centred on (cx, cy), corners rounded by r, turned by angle degrees."""
    hw, hh = w / 2.0, h / 2.0
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def sdf(x, y):
        dx, dy = x - cx, y - cy
        px, py = abs(dx * c + dy * s), abs(-dx * s + dy * c)
        qx, qy = px - (hw - r), py - (hh - r)
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    reach = math.hypot(hw, hh) + RIM + 1
    return Shape(colour, sdf, (cx - reach, cy - reach, cx + reach, cy + reach))


def circle(colour, cx, cy, radius):
    def sdf(x, y):
        return math.hypot(x - cx, y - cy) - radius
    reach = radius + RIM + 1
    return Shape(colour, sdf, (cx - reach, cy - reach, cx + reach, cy + reach))


def ring(colour, cx, cy, radius, thickness):
    def sdf(x, y):
        return abs(math.hypot(x - cx, y - cy) - radius) - thickness / 2.0
    reach = radius + thickness + RIM + 1
    return Shape(colour, sdf, (cx - reach, cy - reach, cx + reach, cy + reach))


def rod(colour, ax, ay, bx, by, ra, rb):
    """A rod from a to b whose radius goes from ra to rb."""
    ex, ey = bx - ax, by - ay
    length2 = ex * ex + ey * ey

    def sdf(x, y):
        t = max(0.0, min(1.0, ((x - ax) * ex + (y - ay) * ey) / length2))
        return math.hypot(x - ax - ex * t, y - ay - ey * t) - (ra + (rb - ra) * t)
    reach = max(ra, rb) + RIM + 1
    return Shape(colour, sdf, (min(ax, bx) - reach, min(ay, by) - reach, max(ax, bx) + reach, max(ay, by) + reach))


def poly(colour, points):
    edges = list(zip(points, points[1:] + points[:1]))

    def sdf(x, y):
        inside, best = False, float("inf")
        for (x0, y0), (x1, y1) in edges:
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                inside = not inside
            ex, ey = x1 - x0, y1 - y0
            t = max(0.0, min(1.0, ((x - x0) * ex + (y - y0) * ey) / (ex * ex + ey * ey)))
            best = min(best, math.hypot(x - x0 - ex * t, y - y0 - ey * t))
        return -best if inside else best
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return Shape(colour, sdf, (min(xs) - RIM - 1, min(ys) - RIM - 1, max(xs) + RIM + 1, max(ys) + RIM + 1))


# ---- The weapons, drawn in back-to-front order ----

def fist():
    return [rbox(SKIN, 62, 70, 50, 40, 12),
            circle(SKIN, 44, 50, 10), circle(SKIN, 58, 47, 10.5), circle(SKIN, 72, 47, 10.5), circle(SKIN, 85, 51, 9.5),
            rbox(SKIN, 60, 82, 40, 14, 7, -8),
            rbox(SKIN, 34, 84, 14, 26, 6)]


def m4mb():
    return [poly(DARK, [(8, 56), (30, 52), (30, 70), (12, 78), (8, 76)]),
            rbox(METAL, 52, 60, 46, 20, 3),
            rbox(DARK, 50, 46, 26, 8, 2),
            rbox(DARK, 86, 59, 28, 12, 3),
            rod(METAL, 98, 58, 122, 58, 2.6, 2.2),
            rbox(METAL, 104, 51, 4, 10, 1),
            rbox(DARK, 58, 82, 11, 26, 3, -12),
            rbox(DARK, 36, 78, 10, 20, 3, 14)]


def bat():
    return [rod(WOOD, 20, 104, 106, 22, 4, 11), circle(WOOD, 17, 107, 7)]


def knife():
    return [poly(BLADE, [(52, 56), (104, 56), (122, 64), (104, 72), (52, 72)]),
            rbox(DARK, 50, 64, 6, 30, 2),
            rbox(WOOD, 28, 64, 40, 15, 6)]


def pistol():
    return [rbox(DARK, 44, 78, 18, 38, 4, -14),
            ring(DARK, 60, 70, 8, 4),
            rbox(METAL, 62, 52, 64, 20, 3),
            rbox(DARK, 66, 46, 54, 4, 1),
            rod(DARK, 94, 56, 102, 56, 3, 3)]


def shotgun():
    return [poly(WOOD, [(6, 58), (34, 56), (38, 66), (12, 82), (6, 80)]),
            rbox(METAL, 50, 62, 28, 18, 3),
            rod(METAL, 62, 56, 124, 56, 3.4, 3.2),
            rbox(WOOD, 92, 66, 30, 9, 4),
            rod(DARK, 64, 66, 118, 66, 2.2, 2.2),
            rbox(WOOD, 44, 78, 10, 18, 3, 14)]


def minigun():
    return [rbox(DARK, 34, 64, 40, 34, 5),
            rbox(METAL, 40, 40, 30, 8, 4),
            rbox(METAL, 30, 46, 6, 12, 2),
            rod(METAL, 54, 55, 122, 55, 3, 3),
            rod(METAL, 54, 64, 122, 64, 3, 3),
            rod(METAL, 54, 73, 122, 73, 3, 3),
            rbox(DARK, 70, 64, 8, 30, 2),
            rbox(DARK, 108, 64, 6, 28, 2),
            rbox(DARK, 26, 88, 12, 16, 4, 10)]


def lasergun():
    return [rbox(DARK, 44, 78, 16, 30, 5, -14),
            rbox(BLADE, 62, 58, 70, 20, 8),
            ring(RED, 78, 58, 11, 3),
            ring(RED, 90, 58, 11, 3),
            circle(LASER, 104, 58, 9),
            circle(GLOW, 106, 55, 3.5)]


def blaster():
    return [rbox(DARK, 42, 80, 16, 30, 4, -14),
            rbox(RED, 58, 60, 54, 22, 5),
            rod(GLOW, 86, 60, 108, 60, 7, 5),
            rbox(DARK, 94, 60, 3, 20, 1),
            rbox(DARK, 102, 60, 3, 16, 1),
            rbox(DARK, 52, 50, 30, 5, 2)]


ICONS = {"Fist": fist, "M4MB": m4mb, "Bat": bat, "Knife": knife, "Pistol": pistol, "Shotgun": shotgun,
         "Minigun": minigun, "Lasergun": lasergun, "Blaster": blaster}


def render(shapes):
    """RGBA rows: the top-most filled shape wins a sample; outside them all, the rim or nothing."""
    offsets = [(i + 0.5) / SUB for i in range(SUB)]
    pixels = {}
    for py in range(SIZE):
        for px in range(SIZE):
            near = [s for s in shapes if s.box[0] <= px + 1 and px <= s.box[2] and s.box[1] <= py + 1 and py <= s.box[3]]
            if not near:
                continue
            r = g = b = a = 0.0
            for oy in offsets:
                for ox in offsets:
                    x, y = px + ox, py + oy
                    colour, rim = None, False
                    for s in reversed(near):
                        d = s.sdf(x, y)
                        if d <= 0:
                            # A little light from above.
                            shade = 1.12 - 0.3 * (y - s.box[1]) / max(1.0, s.box[3] - s.box[1])
                            colour = tuple(min(255.0, c * shade) for c in s.colour)
                            break
                        rim = rim or d <= RIM
                    if colour is None and rim:
                        colour = RIM_COLOUR
                    if colour is not None:
                        r, g, b, a = r + colour[0], g + colour[1], b + colour[2], a + 1
            if a:
                pixels[px, py] = (r / a, g / a, b / a, 255.0 * a / (SUB * SUB))
    return lambda x, y: pixels.get((x, y), (0, 0, 0, 0))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--assets", default="assets")
    args = ap.parse_args()
    out = os.path.join(args.assets, "textures", "weapons")
    os.makedirs(out, exist_ok=True)
    for name, draw in ICONS.items():
        write_png(os.path.join(out, name + ".png"), SIZE, SIZE, render(draw()))
    print("wrote %d weapon pictures to %s" % (len(ICONS), out))


if __name__ == "__main__":
    main()
