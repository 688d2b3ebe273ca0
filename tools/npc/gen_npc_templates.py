#!/usr/bin/env python3
"""Writes the NPC templates under assets/templates/npc/.

    Pedestrian.json   a civilian that is knocked down into the human ragdoll and gets up again
    QuietNPC.json     a civilian that stands; it never gets up once down
    Pedestrians.json  the group of NPCs the Game scene holds (one root object there)
"""
import argparse
import json
import os

RAGDOLL = {"template": "templates/characters/HumanRagdoll.json"}
WAKE_UP = {"template": "templates/characters/HumanWakeUp.json"}

# Near the player's start, clear of the practice range and the obstacle course.
PLACES = [
    ("Pedestrian_A", "Pedestrian", (10, 0.1, -426), 90),
    ("Pedestrian_B", "Pedestrian", (14, 0.1, -440), 180),
    ("Pedestrian_C", "Pedestrian", (16, 0.1, -436), 270),
    ("Quiet_A", "QuietNPC", (14, 0.1, -417), 0),
    ("Quiet_B", "QuietNPC", (15.5, 0.1, -416.5), 200),
]


def npc(name, wakes_up, destroy_time):
    status = {"$type": "DunorGame.Enemy.HumanoidStatusNPC", "Faction": "Civilian",
              "Health": {"Name": "Health", "Max": 100, "Current": 100},
              "Ragdollable": True, "Ragdoll": RAGDOLL, "RagdollDestroyTime": destroy_time}
    if wakes_up:
        status["RagdollWakeUper"] = WAKE_UP
    return {"name": name, "layer": "Character",
            "components": [{"$type": "Engine.Rigidbody", "mass": 70, "constraints": "FreezeRotation"},
                           {"$type": "Engine.CapsuleCollider", "center": [0, 0.9, 0], "height": 1.8, "radius": 0.3},
                           status,
                           {"$type": "DunorGame.Enemy.SpecificNPCLinks", "SmartActionType": "Neutral",
                            "SmartSprintTime": 2}],
            "children": [{"template": "templates/characters/Humanoid.json", "name": "Model"}]}


def group():
    children = []
    for name, kind, (x, y, z), yaw in PLACES:
        children.append({"template": "templates/npc/%s.json" % kind, "name": name,
                         "transform": {"position": [x, y, z], "rotation": {"euler": [0, yaw, 0]}}})
    return {"name": "Pedestrians", "children": children}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--assets", default="assets")
    args = ap.parse_args()
    folder = os.path.join(args.assets, "templates", "npc")
    os.makedirs(folder, exist_ok=True)
    for name, value in [("Pedestrian", npc("Pedestrian", True, 10)), ("QuietNPC", npc("QuietNPC", False, 10)),
                        ("Pedestrians", group())]:
        path = os.path.join(folder, name + ".json")
        with open(path, "w", encoding="utf-8") as f:
            json.dump(value, f, indent=1)
            f.write("\n")
        print("wrote", path)


if __name__ == "__main__":
    main()
