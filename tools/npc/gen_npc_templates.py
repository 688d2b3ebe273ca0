#!/usr/bin/env python3
"""Writes the NPC templates under assets/templates/npc/.

    Pedestrian.json         a civilian that walks the sidewalks; knocked down into the human ragdoll, it
                            gets up again
    QuietNPC.json           a civilian that stands; knocked down alive it gets up again (without a
                            wake-up its body would lie for good and the NPC never return to its pool);
                            hit or alarmed, it runs from the trouble
    Robot.json              a heavy machine twice a person's size that stands (tag "Robot"); no ragdoll;
                            its head is a body part that takes shots harder; hit, it fights with its
                            fists and ground smash (its combat brain and blast from
                            tools/npc/gen_smart_npc.py, its fists from tools/npc/gen_npc_weapons.py)
    controllers/*.json      the pooled controllers the NPCs swap: SimpleController (stands or walks to a
                            point), PedestrianController (walks the sidewalk lanes)
    Pedestrians.json        the group of NPCs the Game scene holds by the player's start (one root object)
    NpcSpawns.json          the respawn points of the Game scene: pedestrians on the sidewalks of several
                            sectors, quiet NPCs and a robot standing in the park by the start
    Sidewalks.json          the traffic manager's lane queries over the city's sidewalk centre lines
and puts the roots "Sidewalks" and "NpcSpawns" into scenes/Game.json (an earlier line of each replaced
where it stands).

Run this, then `<build>/dunor_stash_update Game` so that the stash manager gathers the respawn points.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from json_asset import write_json  # noqa: E402
from scene_roots import place_roots  # noqa: E402  (one line per root object, replaced in place)

RAGDOLL = {"template": "templates/characters/HumanRagdoll.json"}
WAKE_UP = {"template": "templates/characters/HumanWakeUp.json"}
SIMPLE = "templates/npc/controllers/SimpleController.json"
PEDESTRIAN = "templates/npc/controllers/PedestrianController.json"
SMART = "templates/npc/controllers/SmartController.json"  # written by tools/npc/gen_smart_npc.py
ROBOT_BRAIN = "templates/npc/controllers/RobotController.json"  # written by tools/npc/gen_smart_npc.py
ROBOT_FISTS = "templates/npc/weapons/RobotFists.json"  # written by tools/npc/gen_npc_weapons.py
ROBOT_SCALE = 2.0  # its body reaches the height where a robot looks for another before it (3 m)
PHRASES = [("Greeting", "phrase_greeting", 0.7), ("Alarm", "phrase_alarm", 1.0), ("RunOut", "phrase_run_out", 0.8),
           ("Attack", "phrase_attack", 0.5)]
CURB = 0.15  # the sidewalk level of the city
# The model's hand bones, where a combat NPC's weapon case hangs its placeholders.
HANDS = "Model/metarig/hips/spine/chest/shoulder.{0}/upper_arm.{0}/forearm.{0}/hand.{0}"

# Near the player's start, clear of the practice range and the obstacle course.
PLACES = [
    ("Pedestrian_A", "Pedestrian", (10, 0.1, -426), 90),
    ("Pedestrian_B", "Pedestrian", (14, 0.1, -440), 180),
    ("Pedestrian_C", "Pedestrian", (16, 0.1, -436), 270),
    ("Quiet_A", "QuietNPC", (14, 0.1, -417), 0),
    ("Quiet_B", "QuietNPC", (15.5, 0.1, -416.5), 200),
]

# Corners of the sidewalk centre lines (tools/city: main streets 14 m wide with 4 m sidewalks, side
# streets 7 m with 3 m), where the walkway graph has its points: a pedestrian set there starts along a
# lane. Around the start, and a few sectors further north and west.
SIDEWALK_POINTS = [
    (9, -409, 0), (-9, -409, 270), (9, -391, 90), (-9, -391, 0), (95, -391, 270), (105, -409, 90),
    (-95, -391, 0), (-105, -409, 180), (95, -409, 180), (-95, -409, 90), (-9, -191, 0), (-209, -295, 0),
]
# The park of Block_5_1 (its lawn spans x 10.5..93, z -389.5..-307).
PARK_POINTS = [("Quiet", (44, -352), 30), ("Quiet", (47, -349), 210), ("Quiet", (58, -340), 120),
               ("Robot", (52, -330), 180)]


def controller(name, kind, fields):
    comps = [dict({"$type": "DunorGame.Enemy." + kind, "StoppingDistance": 1, "RotateSpeed": 2,
                   "ObstacleSensor": "Sensor"}, **fields)]
    # The blocking sensor, chest high in front: it sees characters and props, not the ground.
    sensor = {"name": "Sensor", "layer": "CollisionSensor", "transform": {"position": [0, 1.0, 0.75]},
              "components": [{"$type": "Engine.BoxCollider", "isTrigger": True, "size": [0.5, 1.0, 0.5]},
                             {"$type": "DunorGame.Enemy.DummyNPCSensor"}]}
    return {"name": name, "components": comps, "children": [sensor]}


def link(kind, path, cls):
    return {"ControllerType": kind, "Controller": {"template": path, "component": "DunorGame.Enemy." + cls}}


def npc(name, wakes_up, destroy_time, controllers, quiet, health=100, ragdoll=True, scale=None, mass=70,
        tag=None):
    status = {"$type": "DunorGame.Enemy.HumanoidStatusNPC", "Faction": "Civilian",
              "Health": {"Name": "Health", "Max": health, "Current": health},
              "Ragdollable": ragdoll, "RagdollDestroyTime": destroy_time}
    if ragdoll:
        status["Ragdoll"] = RAGDOLL
    if wakes_up:
        status["RagdollWakeUper"] = WAKE_UP
    phrases = [{"Type": t, "Clips": ["sounds/character/%s.wav" % clip], "ChanceToProc": chance}
               for t, clip, chance in PHRASES]
    model = {"template": "templates/characters/Humanoid.json", "name": "Model",
             "components": [{"$type": "Engine.Animator", "controller": "anim/controllers/HumanoidNPC.json"},
                            {"$type": "DunorGame.Enemy.NPCRootMotion",
                             "FootstepClips": ["sounds/character/footstep_%d.wav" % i for i in range(1, 5)]}]}
    if scale:
        model["transform"] = {"scale": [scale, scale, scale]}
    s = scale or 1
    tagged = {"tag": tag} if tag else {}
    return {"name": name, **tagged, "layer": "Character",
            "components": [{"$type": "Engine.Rigidbody", "mass": mass, "constraints": "FreezeRotation"},
                           {"$type": "Engine.CapsuleCollider", "center": [0, 0.9 * s, 0], "height": 1.8 * s,
                            "radius": 0.3 * s},
                           {"$type": "Engine.AudioSource", "playOnAwake": False, "spatialBlend": 1},
                           status,
                           {"$type": "DunorGame.Enemy.SpecificNPCLinks", "SmartActionType": "Neutral",
                            "SmartSprintTime": 2, "RightHand": HANDS.format("R"), "LeftHand": HANDS.format("L")},
                           {"$type": "DunorGame.Enemy.TalkingObject", "Phrases": phrases},
                           {"$type": "DunorGame.Enemy.HumanoidNPC", "Controllers": controllers,
                            "QuietControllerType": quiet, "NPCRigidbody": ".", "NPCAnimator": "Model",
                            "RootModel": "Model", "SpecificNpcLinks": ".", "StatusNpc": ".", "NPCPhrases": "."}],
            "children": [model]}


def with_combat_brain(template):
    """A hit or an alarm turns a civilian into a combat NPC: unarmed, it runs from the trouble."""
    for c in template["components"]:
        if c["$type"] == "DunorGame.Enemy.HumanoidNPC":
            c["Controllers"] = c["Controllers"] + [link("Smart", SMART, "SmartHumanoidController")]
        if c["$type"] == "DunorGame.Enemy.SpecificNPCLinks":
            c["SmartActionType"] = "Coward"
    return template


def with_robot_brain(template):
    """A hit or an alarm turns the robot on whoever started it: it walks up and smashes the ground at
    their feet, punching only another robot (or anything as tall) that stands right before it."""
    for c in template["components"]:
        if c["$type"] == "DunorGame.Enemy.HumanoidNPC":
            c["Controllers"] = c["Controllers"] + [link("Smart", ROBOT_BRAIN, "SmartHumanoidController")]
        if c["$type"] == "DunorGame.Enemy.SpecificNPCLinks":
            c.update({"SmartActionType": "Agressive",
                      "UsingWeapons": {"template": ROBOT_FISTS, "component": "DunorGame.Enemy.WeaponForSmartHumanoidNPC"}})
    return template


HEAD_BONE = "metarig/hips/spine/chest/neck/head"
NECK_HEIGHT = 1.55  # of the humanoid skeleton, unscaled


def with_water_sensor(template):
    """Every NPC carries a water sensor at hip height: deep water drowns it (its status finds the sensor)."""
    template["children"].append({"template": "templates/characters/CharacterWaterSensor.json", "name": "WaterSensor",
                                 "transform": {"position": [0, 1.0, 0]}})
    return template


def with_head_part(template, scale, damage_counter):
    """The head as a body part: a trigger on the head bone, so that it follows the animated head without
    rebuilding the body's shape, passing its hits to the NPC's status scaled by `damage_counter`. Shots
    hit triggers; the body's capsule ends at the neck so that a shot at the head meets the part first."""
    model = next(c for c in template["children"] if c.get("name") == "Model")
    part = {"name": "HeadPart", "layer": "Character",
            "components": [{"$type": "Engine.SphereCollider", "isTrigger": True, "center": [0, 0.1, 0], "radius": 0.15},
                           {"$type": "DunorGame.Enemy.BodyPartDamageReciever", "Faction": "Civilian",
                            "RerouteEntity": {"object": ".", "component": "DunorGame.Enemy.HumanoidStatusNPC"},
                            "DamageCounter": damage_counter}]}
    model.setdefault("overrides", {})[HEAD_BONE] = {"children": [part]}
    for c in template["components"]:
        if c["$type"] == "Engine.CapsuleCollider":
            height = round(NECK_HEIGHT * scale, 3)
            c["height"], c["center"] = height, [0, round(height / 2, 3), 0]
        if c["$type"] == "DunorGame.Enemy.SpecificNPCLinks":
            c["ModelColliders"] = [{"object": "Model/" + HEAD_BONE + "/HeadPart", "component": "Engine.SphereCollider"}]
    return template


def group():
    children = []
    for name, kind, (x, y, z), yaw in PLACES:
        children.append({"template": "templates/npc/%s.json" % kind, "name": name,
                         "transform": {"position": [x, y, z], "rotation": {"euler": [0, yaw, 0]}}})
    return {"name": "Pedestrians", "children": children}


def point(name, template, x, z, yaw, respawn_time):
    # The first child is the preview the point removes when it sets itself up.
    return {"name": name, "transform": {"position": [x, CURB, z], "rotation": {"euler": [0, yaw, 0]}},
            "components": [{"$type": "DunorGame.GlobalComponent.ObjectRespawner", "ObjectPrefab": template,
                            "ObjectType": "Entity", "RespawnTime": respawn_time, "SpawnGuardNpc": False}],
            "children": [{"name": "Preview"}]}


def spawns():
    walkers = [point("Pedestrian_%02d" % (i + 1), {"template": "templates/npc/Pedestrian.json"}, x, z, yaw, 20)
               for i, (x, z, yaw) in enumerate(SIDEWALK_POINTS)]
    park = []
    for i, (kind, (x, z), yaw) in enumerate(PARK_POINTS):
        template = {"template": "templates/npc/%s.json" % ("QuietNPC" if kind == "Quiet" else "Robot")}
        park.append(point("%s_%02d" % (kind, i + 1), template, x, z, yaw, 30))
    return {"name": "NpcSpawns", "children": [{"name": "Sidewalks", "children": walkers},
                                              {"name": "Park", "children": park}]}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--assets", default="assets")
    args = ap.parse_args()
    folder = os.path.join(args.assets, "templates", "npc")
    os.makedirs(os.path.join(folder, "controllers"), exist_ok=True)
    pedestrian_links = [link("Simple", PEDESTRIAN, "PedestrianHumanoidController"),
                        link("Pedestrian", PEDESTRIAN, "PedestrianHumanoidController")]
    quiet_links = [link("Simple", SIMPLE, "SimpleHumanoidController")]
    outputs = [
        ("controllers/SimpleController", controller("SimpleController", "SimpleHumanoidController", {})),
        ("controllers/PedestrianController",
         controller("PedestrianController", "PedestrianHumanoidController", {})),
        # A pedestrian a respawn point brings runs its simple slot, which walks the sidewalks too.
        ("Pedestrian", with_combat_brain(with_water_sensor(npc("Pedestrian", True, 10, pedestrian_links, "Pedestrian")))),
        ("QuietNPC", with_combat_brain(with_water_sensor(npc("QuietNPC", True, 10, quiet_links, "Simple")))),
        ("Robot", with_robot_brain(with_head_part(with_water_sensor(
            npc("Robot", False, 0, quiet_links, "Simple", health=300, ragdoll=False, scale=ROBOT_SCALE, mass=300,
                tag="Robot")), ROBOT_SCALE, 2))),
        ("Pedestrians", group()),
        ("NpcSpawns", spawns()),
        ("Sidewalks", {"name": "Sidewalks",
                       "components": [{"$type": "DunorGame.Traffic.TrafficManager", "SideWalkLineSize": 0.3},
                                      {"$type": "DunorGame.Enemy.CitySidewalks", "LineCount": 3}]}),
    ]
    for name, value in outputs:
        write_json(os.path.join(folder, name + ".json"), value)
    add_roots(os.path.join(args.assets, "scenes", "Game.json"), ["Sidewalks", "NpcSpawns"])


def add_roots(scene_path, names):
    """Our roots, each an instance of its template here, one line each as the other tools place theirs."""
    place_roots(scene_path, [{"template": "templates/npc/%s.json" % n, "name": n} for n in names])


if __name__ == "__main__":
    main()
