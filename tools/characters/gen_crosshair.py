#!/usr/bin/env python3
"""Writes the crosshair sprite, assets/textures/ui/crosshair.png (committed; rerun after changing this).

Drawn white on transparent so that the targeting service tints it (white normally, red on a target):
a thin ring, four ticks pointing inwards and a centre dot, anti-aliased by coverage.

    python3 tools/characters/gen_crosshair.py [--out DIR]
"""

import argparse
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from png import write_png  # noqa: E402

SIZE = 64


def clamp01(v):
    return max(0.0, min(1.0, v))


def segment_distance(px, py, ax, ay, bx, by):
    ex, ey = bx - ax, by - ay
    t = clamp01(((px - ax) * ex + (py - ay) * ey) / (ex * ex + ey * ey))
    return math.hypot(px - ax - ex * t, py - ay - ey * t)


def crosshair(x, y):
    c = SIZE / 2
    px, py = x + 0.5 - c, y + 0.5 - c
    r = math.hypot(px, py)
    ring = abs(r - 22) - 1.6
    ticks = min(segment_distance(px, py, *seg) for seg in
                [(0, -30, 0, -14), (0, 14, 0, 30), (-30, 0, -14, 0), (14, 0, 30, 0)]) - 1.6
    dot = r - 2.6
    d = min(ring, ticks, dot)
    # A dark outline keeps the white readable over a bright sky.
    coverage = clamp01(0.5 - d)
    outline = clamp01(0.5 - (d - 1.5)) * 0.55
    v = 255 * coverage
    return (v, v, v, 255 * max(coverage, outline))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(here, "..", "..", "assets", "textures", "ui"))
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    write_png(os.path.join(args.out, "crosshair.png"), SIZE, SIZE, crosshair)


if __name__ == "__main__":
    main()
