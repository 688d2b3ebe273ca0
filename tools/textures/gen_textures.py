#!/usr/bin/env python3
"""Writes the renderer's stock textures under assets/textures/ (committed; rerun after changing this).

Every picture is computed from a formula, so a rerun gives the same files byte for byte. PNG rows
run from the top, as the format has them.

    python3 tools/textures/gen_textures.py [--out DIR]
"""

import argparse
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from png import write_png  # noqa: E402




def smoothstep(a, b, x):
    t = max(0.0, min(1.0, (x - a) / (b - a)))
    return t * t * (3 - 2 * t)


def grid(x, y):
    # Light tiles with thin darker lines every 32 pixels and a faint finer grid.
    major = x % 32 in (0, 31) or y % 32 in (0, 31)
    minor = x % 8 == 0 or y % 8 == 0
    v = 150 if major else 205 if minor else 220
    return (v, v, v + 4, 255)


def particle(x, y, size=64):
    # White with a soft round alpha falloff.
    dx = (x + 0.5) / (size / 2) - 1
    dy = (y + 0.5) / (size / 2) - 1
    a = max(0.0, 1.0 - math.sqrt(dx * dx + dy * dy))
    return (255, 255, 255, 255 * a * a)


def ring(x, y, size=128):
    # A soft ring for ground markers and decals.
    dx = (x + 0.5) / (size / 2) - 1
    dy = (y + 0.5) / (size / 2) - 1
    r = math.sqrt(dx * dx + dy * dy)
    a = smoothstep(0.55, 0.7, r) * (1 - smoothstep(0.8, 0.95, r)) + 0.25 * (1 - smoothstep(0.0, 0.55, r))
    return (255, 255, 255, 255 * a)


def sky(x, y, width=512, height=256):
    # An equirectangular sky: blue above a pale horizon, with soft cloud bands that show the turn.
    elevation = 0.5 - (y + 0.5) / height  # +0.5 straight up
    azimuth = (x + 0.5) / width * 2 * math.pi
    if elevation >= 0:
        t = math.pow(elevation * 2, 0.6)
        base = [200 + (90 - 200) * t, 220 + (150 - 220) * t, 240 + (225 - 240) * t]
        cloud = 0.5 + 0.25 * math.sin(azimuth * 3 + 1.3) + 0.25 * math.sin(azimuth * 7 + elevation * 9)
        cloud *= smoothstep(0.35, 0.0, elevation) * smoothstep(0.0, 0.04, elevation)
        base = [c + (250 - c) * cloud * 0.8 for c in base]
    else:
        t = min(1.0, -elevation * 4)
        base = [180 + (90 - 180) * t, 180 + (85 - 180) * t, 175 + (80 - 175) * t]
    return (base[0], base[1], base[2], 255)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "assets", "textures"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    write_png(os.path.join(args.out, "grid.png"), 256, 256, grid)
    write_png(os.path.join(args.out, "particle.png"), 64, 64, particle)
    write_png(os.path.join(args.out, "ring.png"), 128, 128, ring)
    write_png(os.path.join(args.out, "sky.png"), 512, 256, sky)


if __name__ == "__main__":
    main()
