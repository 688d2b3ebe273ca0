#!/usr/bin/env python3
"""Writes the grapple rope's line, the place in the city made for the rope and for flight, and the
player's links to its HUD buttons.

    templates/characters/abilities/Rope.json        the rope's line (a thin strip with the "_Progress" material),
                                                    a child of the player (tools/characters/gen_player_stats.py)
    templates/characters/abilities/RopeCourse.json  two roofs with a gap to rope across (a hut's wall on the far
                                                    roof to fly to, a crate to pull), standing on open lawn to
                                                    fly down to
    scenes/Game.json                                the root "RopeCourse" on the lawn north of the start (replaced,
                                                    everything else kept), and the player's rope and sprint
                                                    buttons (an override on its line)

Run from the repository root, after tools/weapons/gen_player_weapons.py (which rewrites the player's line):
python3 tools/characters/gen_rope_course.py [--assets assets]
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "city"))
sys.path.insert(0, os.path.join(HERE, "..", "weapons"))
sys.path.insert(0, os.path.join(HERE, "..", "common"))
import gen_city  # noqa: E402  (the scene's own layout and writer)
from gen_weapon_effects import override_player_component  # noqa: E402
from scene_roots import place_roots  # noqa: E402  (one line per root object, replaced in place)

# On the lawn of the park block north of the start; the roofs run south, the way the camera looks at the
# start, with open lawn east of them.
COURSE_AT = [50, 0.15, -320]
CONTROLS = "UI/Canvas/Game/Controls/Character/OnFoot"
CONCRETE = "materials/city/Building3.json"
ROOF = "materials/city/Roof.json"
WOOD = "materials/city/Wood.json"


def box(name, layer, at, size, material, components=()):
    return {"name": name, "layer": layer, "transform": {"position": at, "scale": size},
            "components": [{"$type": "Engine.BoxCollider"},
                           {"$type": "Engine.MeshFilter", "sharedMesh": "builtin/Cube"},
                           {"$type": "Engine.MeshRenderer", "sharedMaterials": [material]}] + list(components)}


def rope():
    return {"name": "Rope", "components": [
        {"$type": "Engine.LineRenderer", "enabled": False, "startWidth": 0.05, "endWidth": 0.03,
         "useWorldSpace": False, "sharedMaterials": ["materials/Rope.json"]},
        {"$type": "DunorGame.RopeNamespace.Rope"}]}


def course():
    # Roofs 10 m and 13 m up with a 12 m gap. The hut's wall faces the near roof 2.5 m in from the far
    # roof's edge: a shot 5 m up it (about where the shot's lift has taken the body when the pull starts)
    # flies the player level over the gap onto the wall, to climb onto the hut.
    return {"name": "RopeCourse", "children": [
        box("RoofA", "ComplexStaticObject", [0, 5, 0], [10, 10, 10], CONCRETE),
        box("RoofB", "ComplexStaticObject", [0, 6.5, -22], [10, 13, 10], CONCRETE),
        box("Hut", "ComplexStaticObject", [0, 14.75, -20.5], [6, 3.5, 2], ROOF),
        box("Crate", "SmallDynamic", [3.5, 13.4, -24], [0.8, 0.8, 0.8], WOOD,
            [{"$type": "Engine.Rigidbody", "mass": 20}]),
    ]}


def link_buttons(scene_path):
    """The player's controller shows and hides its HUD buttons (an override on the player's line)."""
    override_player_component(scene_path, {"$type": "DunorGame.Character.CharacterController.AnimationController",
                                           "ShootRopeButtons": [CONTROLS + "/Rope"],
                                           "SprintButton": CONTROLS + "/Sprint"})


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--assets", default="assets")
    args = ap.parse_args()
    out = os.path.join(args.assets, "templates", "characters", "abilities")
    gen_city.write_objects(os.path.join(out, "Rope.json"), rope())
    gen_city.write_objects(os.path.join(out, "RopeCourse.json"), course())
    scene = os.path.join(args.assets, "scenes", "Game.json")
    place_roots(scene, [{"template": "templates/characters/abilities/RopeCourse.json", "name": "RopeCourse",
                         "transform": {"position": COURSE_AT}}])
    link_buttons(scene)


if __name__ == "__main__":
    main()
