#!/usr/bin/env python3
"""Writes the combat NPCs under assets/templates/npc/ and their places in the Game scene.

    controllers/RobotController.json  the park robot's combat brain: the same, sized for its big body,
                                      whose body smashes the ground (RobotSmash.json) when nothing
                                      stands right before it
    RobotSmash.json                   the blast of the robot's ground smash, a pooled explosion of its
                                      own (a blast's pooled copy keeps what its last caller set)
    controllers/LookoutController.json the gangs' quiet stand on their corners
    controllers/PatrolController.json the police patrol's walk along the sidewalks
    controllers/SmartController.json  the pooled combat brain: the brain, its body and weapon drivers, a
                                      steering-only navigation agent, the sight trigger, the three
                                      obstacle triggers (front, right, left) and the auto-aim trigger
    GangMember.json                   a street gang member (Gang): pistol and knife, fights to the end
    GangBruiser.json                  a gang member with a bat
    MafiaMember.json                  a mafia soldier (Mafia): a rifle; flees when badly hurt
    PoliceOfficer.json                a police officer on foot (Police): pistol and knife; in quiet times
                                      it walks the sidewalks
    Gangs.json                        the respawn points of the Game scene: a gang and the mafia facing
                                      each other across a side street east of the player's start, and a
                                      police patrol on the sidewalks of the street north of them
and puts the root "Gangs" into scenes/Game.json (an earlier line of it replaced where it stands).

The NPC bodies come from tools/npc/gen_npc_templates.py, so that a gang member looks, falls and talks
like everyone else. Run this after that tool, then `<build>/dunor_stash_update Game` so that the stash
manager gathers the respawn points.
"""
import argparse
import importlib.util
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "common"))
from json_asset import write_json  # noqa: E402
_spec = importlib.util.spec_from_file_location("gen_npc_templates", os.path.join(HERE, "gen_npc_templates.py"))
base = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(base)

SMART = "templates/npc/controllers/SmartController.json"
# The patrol's walk: the pedestrians' controller, in a pool of its own.
PATROL_WALK = "templates/npc/controllers/PatrolController.json"
# The gangs' quiet stand on their corner: the quiet NPCs' controller, in a pool of its own.
LOOKOUT = "templates/npc/controllers/LookoutController.json"
# The weapon cases fitted to the hands when the brain starts (tools/npc/gen_npc_weapons.py).
CASES = {"pistol_knife": "templates/npc/weapons/PistolKnife.json", "rifle": "templates/npc/weapons/Rifle.json",
         "bat": "templates/npc/weapons/Bat.json"}
GROUND = ["Default", "Terrain", "ComplexStaticObject", "SimpleStaticObject"]
SIGHT_RADIUS = 30  # as far as a hit's alarm carries
CURB = 0.15

# (name, faction, temperament, case, quiet controller, health)
KINDS = [
    ("GangMember", "Gang", "Agressive", "pistol_knife", LOOKOUT, 100),
    ("GangBruiser", "Gang", "Agressive", "bat", LOOKOUT, 140),
    ("MafiaMember", "Mafia", "Neutral", "rifle", LOOKOUT, 120),
    ("PoliceOfficer", "Police", "Agressive", "pistol_knife", PATROL_WALK, 120),
]

# Across the side street x = 100, east of the player's start (x 6, z -432): the gang in the mouth of the
# alley between the last two buildings of Block_5_0 (x 11..93), the mafia in the one opposite in
# Block_6_0 (x 106..193), 14 m apart. The patrol starts from two sidewalk corners of the street z = -400
# (where the walkway graph has its points, free of the pedestrians' points), one of them by the gangs.
GANG = [("GangMember", 91.5, -445, 270), ("GangMember", 92.5, -447, 250), ("GangMember", 90.5, -443.5, 290),
        ("GangBruiser", 92.2, -443, 240)]
MAFIA = [("MafiaMember", 105, -449, 80), ("MafiaMember", 106.5, -447.5, 100), ("MafiaMember", 105.5, -451, 60)]
PATROL = [("PoliceOfficer", 105, -391, 180), ("PoliceOfficer", -105, -391, 180)]


ROBOT_SMASH = "templates/npc/RobotSmash.json"
# The park robot's body (tools/npc/gen_npc_templates.py): twice a person's size.
ROBOT_SCALE = 2.0


def robot_smash():
    # Lands a metre before the robot: a person standing at its feet loses about a fifth of a full
    # health bar, less further off. Strong enough to shove bodies and props, never to knock a person
    # down for good, and walls shield what is behind them.
    return {"name": "RobotSmash", "components": [{
        "$type": "DunorGame.Effects.Explosion",
        # The player's own smash leaves out the player's layer; this one is meant for the player.
        "AffectedLayerMask": ["Default", "Character", "BigDynamic", "SmallDynamic", "SimpleStaticObject", "Player"],
        "ExplosionBlockerLayerMask": ["ComplexStaticObject"],
        "ExplosionFxPrefab": {"template": "templates/weapons/ExplosionFx.json"},
        "ExplosionRange": 4.5, "MaxDamage": 25, "MaxForce": 600, "ChangeHumanOnRagdoll": False,
        "ForceMultipliers": {"none": 1, "car": 1, "motorcycle": 1, "human": 1, "ragdoll": 1, "PDO": 0.5}}]}


def smart_controller(name="SmartController", scale=1.0, smash=None):
    """scale: of the body it drives (its triggers stay clear of the body's own capsule); smash: the
    template of the body's ground smash, for a robot."""
    def at(*xyz):
        return [round(v * scale, 3) if v else 0 for v in xyz]

    trigger = {"$type": "Engine.BoxCollider", "isTrigger": True, "size": at(0.5, 1.2, 0.5)}

    def side(name, kind, pos):
        # Chest high, so that kerbs and the ground do not count; buildings, props and people do.
        return {"name": name, "layer": "CollisionSensor", "transform": {"position": pos},
                "components": [dict(trigger), {"$type": "DunorGame.Enemy.SmartHumanoidCollisionTrigger",
                                               "SensorType": kind, "HumanoidController": "."}]}

    comps = [
        {"$type": "Engine.AudioSource", "playOnAwake": False, "spatialBlend": 1},
        # Steering only: the body and its animator move the NPC, the agent only plans and steers.
        {"$type": "Engine.NavMeshAgent", "updatePosition": False, "updateRotation": False, "speed": 0,
         "radius": round(0.3 * scale, 3), "height": round(1.8 * scale, 3)},
        dict({"$type": "DunorGame.Enemy.SmartHumanoidAnimationController", "GroundLayerMask": GROUND},
             **({"SmashPrefab": {"template": smash}} if smash else {})),
        {"$type": "DunorGame.Enemy.SmartHumanoidWeaponController", "WeaponAudio": "."},
        {"$type": "DunorGame.Enemy.SmartHumanoidController", "WalkSpeed": 0.5, "RunSpeed": 1,
         "RangeAttackDistance": 15, "MeleeWeaponDistance": 2, "MeleeAttackDistance": 3.4,
         "AnimationController": ".", "WeaponController": ".", "AutoAimTrigger": "AutoAim", "NavMeshAgent": "."},
    ]
    children = [
        {"name": "Sight", "layer": "CollisionSensor", "transform": {"position": at(0, 1.2, 0)},
         "components": [{"$type": "Engine.SphereCollider", "isTrigger": True, "radius": SIGHT_RADIUS},
                        {"$type": "DunorGame.Character.NPCSensor", "SmartNpcController": "."}]},
        side("Front", "Front", at(0, 1.0, 0.6)),
        side("Right", "Right", at(0.55, 1.0, 0.1)),
        side("Left", "Left", at(-0.55, 1.0, 0.1)),
        # Switched on while the brain runs; out of every query's way.
        {"name": "AutoAim", "layer": "Ignore Raycast",
         "components": [{"$type": "Engine.CapsuleCollider", "isTrigger": True,
                         "center": at(0, 0.9, 0), "height": round(1.8 * scale, 3),
                         "radius": round(0.6 * scale, 3), "enabled": False}]},
    ]
    return {"name": name, "components": comps, "children": children}


def fighter(name, faction, temper, case, quiet, health):
    walker = quiet == PATROL_WALK
    links = [base.link("Simple", quiet, "PedestrianHumanoidController" if walker else "SimpleHumanoidController"),
             base.link("Smart", SMART, "SmartHumanoidController")]
    if walker:
        links.append(base.link("Pedestrian", quiet, "PedestrianHumanoidController"))
    t = base.npc(name, True, 10, links, "Simple", health=health)
    for c in t["components"]:
        if c["$type"] == "DunorGame.Enemy.HumanoidStatusNPC":
            c["Faction"] = faction
        if c["$type"] == "DunorGame.Enemy.SpecificNPCLinks":
            c.update({"SmartActionType": temper, "SmartSprintTime": 2,
                      "UsingWeapons": {"template": CASES[case], "component": "DunorGame.Enemy.WeaponForSmartHumanoidNPC"}})
    return t


def point(name, template, x, z, yaw):
    # Not guards: they stand quiet until a shot or a hit nearby, so that the street is calm until the
    # player starts something. The first child is the preview the point removes.
    return {"name": name, "transform": {"position": [x, CURB, z], "rotation": {"euler": [0, yaw, 0]}},
            "components": [{"$type": "DunorGame.GlobalComponent.ObjectRespawner",
                            "ObjectPrefab": {"template": "templates/npc/%s.json" % template},
                            "ObjectType": "Entity", "RespawnTime": 60, "SpawnGuardNpc": False}],
            "children": [{"name": "Preview"}]}


def gangs():
    def group(name, places):
        return {"name": name, "children": [point("%s_%02d" % (name, i + 1), kind, x, z, yaw)
                                           for i, (kind, x, z, yaw) in enumerate(places)]}
    return {"name": "Gangs", "children": [group("Gang", GANG), group("Mafia", MAFIA), group("Patrol", PATROL)]}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--assets", default="assets")
    args = ap.parse_args()
    folder = os.path.join(args.assets, "templates", "npc")
    outputs = [("controllers/SmartController", smart_controller()),
               ("controllers/RobotController", smart_controller("RobotController", ROBOT_SCALE, ROBOT_SMASH)),
               ("RobotSmash", robot_smash()),
               ("controllers/LookoutController",
                base.controller("LookoutController", "SimpleHumanoidController", {})),
               ("controllers/PatrolController",
                base.controller("PatrolController", "PedestrianHumanoidController", {}))]
    outputs += [(k[0], fighter(*k)) for k in KINDS]
    outputs.append(("Gangs", gangs()))
    for name, value in outputs:
        write_json(os.path.join(folder, name + ".json"), value)
    base.add_roots(os.path.join(args.assets, "scenes", "Game.json"), ["Gangs"])


if __name__ == "__main__":
    main()
