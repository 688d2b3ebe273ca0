#!/usr/bin/env python3
"""Writes what the vault, the wall climb, the ground smash and the speed lines need in the city:

    templates/characters/ClimbSpot.json       a crate to vault and a block to climb onto, by the start
    templates/characters/SmashExplosion.json  the blast of the player's ground smash
    templates/characters/SpeedLines.json      the speed lines the main camera carries
    materials/characters/SpeedLine.json       their faint white

and puts the climbing spot into assets/scenes/Game.json as one root line (replacing an earlier one of
the same name, keeping every other root object). Run from the repository root; the output is committed.

    tools/characters/gen_climb_spots.py [--assets assets]
"""
import argparse
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "weapons"))
sys.path.insert(0, os.path.join(HERE, "..", "common"))
from json_asset import write_json  # noqa: E402
from scene_roots import place_roots  # noqa: E402  (one line per root object, replaced in place)

# On the sidewalk east of the start (6, 0, -432), in the gap between the two buildings of the block.
SPOT = {"name": "ClimbSpot", "position": [8.5, 0.15, -438]}
CRATE_HEIGHT = 1.2   # a medium vault: between 1 and 1.5 m above the feet
BLOCK_HEIGHT = 5.0   # climbed on the wall, then lifted over the top onto the roof
LINES = 20
LINE_RING = 3.3      # metres off the view axis: out of sight at rest, at the edges at full speed
LINE_LENGTH = 1.5


def box(name, layer, centre, size, material):
    return {"name": name, "layer": layer, "transform": {"position": centre, "scale": size},
            "components": [{"$type": "Engine.BoxCollider"},
                           {"$type": "Engine.MeshFilter", "sharedMesh": "builtin/Cube"},
                           {"$type": "Engine.MeshRenderer", "sharedMaterials": [material]}]}


def climb_spot():
    # Local frame: x runs from the street towards the block; the player comes along +x.
    crate = box("Crate", "SimpleStaticObject", [1.5, CRATE_HEIGHT / 2, 0], [1.0, CRATE_HEIGHT, 1.6],
                "materials/city/Wood.json")
    block = box("Block", "ComplexStaticObject", [8.5, BLOCK_HEIGHT / 2, -0.5], [6, BLOCK_HEIGHT, 5],
                "materials/city/Building4.json")
    roof = box("Roof", "ComplexStaticObject", [8.5, BLOCK_HEIGHT + 0.05, -0.5], [6, 0.1, 5],
               "materials/city/Roof.json")
    return {"name": "ClimbSpot", "children": [crate, block, roof]}


def smash_explosion():
    # Shorter and weaker than a grenade: it lands a metre ahead of the smasher and is meant for the
    # people around, not for blowing up the street.
    return {"name": "SmashExplosion", "components": [{
        "$type": "DunorGame.Effects.Explosion",
        "AffectedLayerMask": ["Default", "Character", "BigDynamic", "SmallDynamic", "SimpleStaticObject"],
        "ExplosionBlockerLayerMask": ["ComplexStaticObject"],
        "ExplosionFxPrefab": {"template": "templates/weapons/ExplosionFx.json"},
        "ExplosionRange": 4, "MaxDamage": 60, "MaxForce": 500, "ChangeHumanOnRagdoll": False,
        "ForceMultipliers": {"none": 1, "car": 1, "motorcycle": 1, "human": 1, "ragdoll": 1, "PDO": 0.5}}]}


def speed_lines():
    lines = []
    for i in range(LINES):
        a = 2 * math.pi * (i + 0.5) / LINES
        lines.append({"name": "Line%d" % i,
                      "transform": {"position": [round(LINE_RING * math.cos(a), 3), round(LINE_RING * math.sin(a), 3), 10],
                                    "scale": [0.04, 0.04, LINE_LENGTH]},
                      "components": [{"$type": "Engine.MeshFilter", "sharedMesh": "builtin/Cube"},
                                     {"$type": "Engine.MeshRenderer", "shadowCastingMode": "Off",
                                      "sharedMaterials": ["materials/characters/SpeedLine.json"]}]})
    return {"name": "SpeedLines", "transform": {"position": [0, 0, -8]},
            "components": [{"$type": "DunorGame.Character.CharacterController.SpeedEffect",
                            "lines": ["Line%d" % i for i in range(LINES)]}],
            "children": lines}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--assets", default="assets")
    args = ap.parse_args()
    chars = os.path.join(args.assets, "templates", "characters")
    write_json(os.path.join(chars, "ClimbSpot.json"), climb_spot())
    write_json(os.path.join(chars, "SmashExplosion.json"), smash_explosion())
    write_json(os.path.join(chars, "SpeedLines.json"), speed_lines())
    write_json(os.path.join(args.assets, "materials", "characters", "SpeedLine.json"),
               {"shader": "Transparent", "color": [1, 1, 1, 0.6]})
    place_roots(os.path.join(args.assets, "scenes", "Game.json"),
                [{"template": "templates/characters/ClimbSpot.json", "name": SPOT["name"],
                  "transform": {"position": SPOT["position"]}}])


if __name__ == "__main__":
    main()
