#!/usr/bin/env python3
"""Writes the quality settings' button faces into assets/textures/quality (committed; rerun after a change).

One face per level (low, mid, high, ultra) in two states: "on" for the chosen level, "off" for the
others. A face is a rounded plate with one to four rising bars, so that the level reads without its
label. Everything is computed from formulas: a rerun gives the same files byte for byte.

    python3 tools/quality/gen_quality_textures.py
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from png import write_png  # noqa: E402

WIDTH, HEIGHT = 288, 112
RADIUS = 18
LEVELS = ["low", "mid", "high", "ultra"]

# (plate, plate edge, lit bar, unlit bar) as RGBA.
STYLES = {
    "on": ((232, 148, 40, 255), (255, 196, 96, 255), (255, 255, 255, 255), (150, 92, 24, 255)),
    "off": ((38, 44, 54, 235), (78, 88, 104, 255), (196, 204, 216, 255), (62, 70, 84, 255)),
}


def write_face(path, pixel):
    write_png(path, WIDTH, HEIGHT, pixel)


def rounded_distance(x, y):
    """Signed distance to the plate's rounded outline, negative inside."""
    cx = min(max(x + 0.5, RADIUS), WIDTH - RADIUS)
    cy = min(max(y + 0.5, RADIUS), HEIGHT - RADIUS)
    dx, dy = x + 0.5 - cx, y + 0.5 - cy
    return (dx * dx + dy * dy) ** 0.5 - RADIUS


def bar_at(x, y):
    """Index 0..3 of the bar covering the pixel (bottom right, rising left to right), or None."""
    base, width, gap = HEIGHT - 14, 12, 6
    left0 = WIDTH - 28 - 4 * width - 3 * gap
    for i in range(4):
        left = left0 + i * (width + gap)
        top = base - 22 - i * 14
        if left <= x < left + width and top <= y < base - 4:
            return i
    return None


def face(level, style):
    plate, edge, lit, unlit = STYLES[style]

    def pixel(x, y):
        d = rounded_distance(x, y)
        if d > 0.5:
            return (0, 0, 0, 0)
        coverage = min(1.0, 0.5 - d)
        colour = edge if d > -3 else plate
        bar = bar_at(x, y)
        if bar is not None:
            colour = lit if bar <= level else unlit
        # A soft darkening towards the bottom gives the plate some depth.
        shade = 1.0 - 0.18 * (y / HEIGHT)
        r, g, b, a = colour
        return (r * shade, g * shade, b * shade, a * coverage)

    return pixel


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "textures", "quality")
    for level, name in enumerate(LEVELS):
        for style in STYLES:
            write_face(os.path.join(out, "%s_%s.png" % (name, style)), face(level, style))


if __name__ == "__main__":
    main()
