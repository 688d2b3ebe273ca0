#!/usr/bin/env python3
"""Writes the menu and HUD sprites under assets/textures/ui/ (committed; rerun after changing this).

Widgets are drawn white or grey so that scene data tints them with the Image colour; the menu
background is drawn in colour. Every picture is computed from formulas and a fixed seed, so a rerun
gives the same files byte for byte. PNG rows run from the top, as the format has them; the sprite
sheet rectangles count from the bottom, as textures do.

    python3 tools/ui/gen_ui_textures.py [--out DIR]
"""

import argparse
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from json_asset import write_json  # noqa: E402
from png import write_png  # noqa: E402
import random




def clamp01(v):
    return max(0.0, min(1.0, v))


def rounded_rect_distance(x, y, w, h, r):
    """Signed distance from pixel centre (x, y) to a w x h rectangle with corner radius r (negative inside)."""
    px, py = x + 0.5 - w / 2, y + 0.5 - h / 2
    qx, qy = abs(px) - (w / 2 - r), abs(py) - (h / 2 - r)
    outside = math.hypot(max(qx, 0), max(qy, 0))
    return outside + min(max(qx, qy), 0) - r


def panel(x, y, size=64, radius=18, rim=2.5):
    # Grey body with a brighter rim: a dark tint gives a translucent panel with a faint edge.
    d = rounded_rect_distance(x, y, size, size, radius)
    coverage = clamp01(0.5 - d)
    v = 255 if d > -rim else 170
    return (v, v, v, 255 * coverage)


def button(x, y, size=64, radius=16):
    # White at the top shading to light grey, a thin highlight below the top edge, a darker rim.
    d = rounded_rect_distance(x, y, size, size, radius)
    coverage = clamp01(0.5 - d)
    t = y / (size - 1)
    v = 255 - 45 * t
    if d > -2.0:
        v *= 0.72
    elif 3 <= y <= 5:
        v = 255
    return (v, v, v, 255 * coverage)


def star_distance(x, y, size, points=5, outer=0.46, inner=0.2):
    """Signed distance (in pixels, negative inside) to a star centred in a size x size square."""
    cx = cy = size / 2
    px, py = x + 0.5 - cx, y + 0.5 - cy
    verts = []
    for i in range(points * 2):
        ang = -math.pi / 2 + i * math.pi / points
        rad = (outer if i % 2 == 0 else inner) * size
        verts.append((rad * math.cos(ang), rad * math.sin(ang)))
    best = float("inf")
    inside = False
    n = len(verts)
    for i in range(n):
        ax, ay = verts[i]
        bx, by = verts[(i + 1) % n]
        ex, ey = bx - ax, by - ay
        t = clamp01(((px - ax) * ex + (py - ay) * ey) / (ex * ex + ey * ey))
        best = min(best, math.hypot(px - ax - ex * t, py - ay - ey * t))
        if (ay > py) != (by > py) and px < ax + (py - ay) * ex / ey:
            inside = not inside
    return -best if inside else best


def star(x, y, size=64):
    d = star_distance(x, y, size)
    return (255, 255, 255, 255 * clamp01(0.5 - d))


def star_empty(x, y, size=64, stroke=3.0):
    d = abs(star_distance(x, y, size)) - stroke / 2
    return (255, 255, 255, 255 * clamp01(0.5 - d))


def pause_icon(x, y, size=64):
    # Two rounded bars.
    a = 0.0
    for left in (16, 36):
        d = rounded_rect_distance(x - left, y - 12, 12, 40, 4)
        a = max(a, clamp01(0.5 - d))
    return (255, 255, 255, 255 * a)


def make_background(width=640, height=360, seed=7):
    """Dusk over the city: a sky gradient, a soft glow on the horizon and three rows of buildings."""
    rng = random.Random(seed)
    horizon = int(height * 0.62)
    rows = []
    for depth, (base, spread, shade) in enumerate(((0.5, 0.22, 0.32), (0.38, 0.2, 0.2), (0.26, 0.16, 0.1))):
        skyline = [height] * width  # gaps between buildings show what lies behind
        lit = {}
        x = 0
        while x < width:
            w = rng.randint(18, 46) - depth * 4
            top = int(height - height * (base + rng.random() * spread))
            for i in range(x, min(width, x + w)):
                skyline[i] = top
            if depth == 2:
                for wy in range(top + 6, height - 4, 9):
                    for wx in range(x + 4, x + w - 4, 7):
                        if rng.random() < 0.35:
                            lit[(wx, wy)] = 0.55 + 0.45 * rng.random()
            x += w + rng.randint(0, 6)
        rows.append((skyline, lit, shade))

    def pixel(px, py):
        t = py / (height - 1)
        sky = (12 + 30 * t, 16 + 18 * t, 38 + 40 * t)
        glow = math.exp(-((py - horizon) / (height * 0.18)) ** 2) * 0.9
        r, g, b = sky[0] + 150 * glow, sky[1] + 70 * glow, sky[2] + 40 * glow
        for skyline, lit, shade in rows:
            if py >= skyline[px]:
                r, g, b = 18 + 60 * shade, 20 + 50 * shade, 34 + 70 * shade
                for (wx, wy), bright in lit.items():
                    if wx <= px < wx + 3 and wy <= py < wy + 4:
                        r, g, b = 255 * bright, 200 * bright, 110 * bright
        return (r, g, b, 255)

    return width, height, pixel


def loader_atlas(x, y):
    """128 x 64: the spinner on the left, the bar's background and fill on the right."""
    if x < 64:
        cx = cy = 32
        dx, dy = x + 0.5 - cx, y + 0.5 - cy
        ring = abs(math.hypot(dx, dy) - 24) - 4.5
        ang = (math.atan2(dy, dx) + math.pi) / (2 * math.pi)
        a = clamp01(0.5 - ring) * (0.15 + 0.85 * ang) * (1.0 if ang > 0.08 else 0.0)
        return (255, 255, 255, 255 * a)
    lx = x - 64
    if y >= 48:  # bottom rows: the background
        d = rounded_rect_distance(lx, y - 48, 64, 16, 7)
        return (28, 32, 44, 230 * clamp01(0.5 - d))
    if 32 <= y < 48:  # the fill
        d = rounded_rect_distance(lx, y - 32, 64, 16, 7)
        t = (y - 32) / 15
        return (255, 190 - 50 * t, 60 - 30 * t, 255 * clamp01(0.5 - d))
    return (0, 0, 0, 0)


def main():
    parser = argparse.ArgumentParser()
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "assets", "textures", "ui"))
    out = parser.parse_args().out
    os.makedirs(out, exist_ok=True)
    write_png(os.path.join(out, "panel.png"), 64, 64, panel)
    write_png(os.path.join(out, "button.png"), 64, 64, button)
    write_png(os.path.join(out, "star.png"), 64, 64, star)
    write_png(os.path.join(out, "star_empty.png"), 64, 64, star_empty)
    write_png(os.path.join(out, "pause.png"), 64, 64, pause_icon)
    w, h, px = make_background()
    write_png(os.path.join(out, "background.png"), w, h, px)
    write_png(os.path.join(out, "loader.png"), 128, 64, loader_atlas)
    sheet = {
        "texture": "textures/ui/loader.png",
        "sprites": [
            {"name": "spinner", "rect": [0, 0, 64, 64]},
            {"name": "back", "rect": [64, 0, 64, 16]},
            {"name": "bar", "rect": [64, 16, 64, 16]},
        ],
    }
    write_json(os.path.join(out, "loader.json"), sheet)


if __name__ == "__main__":
    main()
