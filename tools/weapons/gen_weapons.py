#!/usr/bin/env python3
"""Writes the weapon templates and the practice range by the player's start.

    templates/weapons/Fist.json, Bat.json          hand-to-hand weapons with their swing triggers
    templates/weapons/Pistol.json, Shotgun.json,   guns with their models and muzzles
        Minigun.json, Blaster.json
    templates/weapons/RangeTarget.json,            a target board, a sparring partner and a
        RangeSparring.json, RangeBystander.json    civilian for the range
    scenes/Game.json                               the root object "PracticeRange" (replaced, everything
                                                   else kept)

A weapon's root sits at its holder's feet, facing the holder's forward; the models, triggers and
muzzles are placed where a standing character's hands reach.

Run from the repository root: python3 tools/weapons/gen_weapons.py [--assets assets]
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "city"))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "common"))
import gen_city  # noqa: E402  (the scene's own writer)
from scene_roots import place_roots  # noqa: E402  (one line per root object, replaced in place)

METAL = "materials/city/Metal.json"
WOOD = "materials/city/Wood.json"
RED = "materials/city/HydrantRed.json"
GLOW = "materials/city/LampGlow.json"
SOUNDS = "sounds/weapons/"
# The HUD pictures (tools/weapons/gen_weapon_icons.py).
PICTURES = "textures/weapons/"
IMPACTS = "sounds/impacts/"
# Ahead of the player's start (6, -432), clear of the barrels and the showcase humanoid.
RANGE = (2.5, -429.0)
GROUND = 0.15


def part(name, mesh, material, position, scale, rotation=None):
    transform = {"position": list(position), "scale": list(scale)}
    if rotation:
        transform["rotation"] = {"euler": list(rotation)}
    return {"name": name, "transform": transform,
            "components": [{"$type": "Engine.MeshFilter", "sharedMesh": "builtin/" + mesh},
                           {"$type": "Engine.MeshRenderer", "sharedMaterials": [material]}]}


def swing_trigger(name, position, radius):
    return {"name": name, "transform": {"position": list(position)},
            "components": [{"$type": "Engine.SphereCollider", "isTrigger": True, "radius": radius},
                           {"$type": "DunorGame.Weapon.MeleeDamageTrigger"}]}


def melee(name, list_name, kind, damage, delay, swings, sound_hit, children):
    """swings: (animator value, trigger object, length in seconds)."""
    weapon = {"$type": "DunorGame.Weapon.MeleeWeapon", "WeaponType": "Melee", "WeaponNameInList": list_name,
              "Name": name, "Damage": damage, "AttackDelay": delay, "AttackDistance": 1.2, "MeleeType": kind,
              "WeaponDamageType": "MeleeHit", "SoundAttack": SOUNDS + "melee_swoosh_1.wav",
              "SoundHit": SOUNDS + sound_hit, "image": PICTURES + name + ".png",
              "MeleeAnimations": [{"AnimationState": state, "DamageTrigger": {"object": trigger,
                                                                               "component": "DunorGame.Weapon.MeleeDamageTrigger"},
                                   "AnimationLength": length} for state, trigger, length in swings]}
    if name == "Fist":
        weapon["Unique"] = True
    return {"name": name, "components": [weapon], "children": children}


def fist():
    # The bare hands: a swing with each fist, the trigger just ahead of the knuckles.
    return melee("Fist", "None", "Hand", 10, 0.6,
                 [("PunchLeft1", "LeftFist", 0.5), ("PunchRight1", "RightFist", 0.5)], "melee_hit_punch.wav",
                 [swing_trigger("LeftFist", (-0.2, 1.35, 0.65), 0.25),
                  swing_trigger("RightFist", (0.2, 1.35, 0.65), 0.25)])


def bat():
    model = {"name": "Model", "transform": {"position": [0.3, 1.05, 0.35], "rotation": {"euler": [-35, 0, 0]}},
             "children": [part("Handle", "Cylinder", WOOD, (0, 0.15, 0), (0.045, 0.15, 0.045)),
                          part("Barrel", "Cylinder", WOOD, (0, 0.55, 0), (0.08, 0.3, 0.08))]}
    return melee("Bat", "Bat", "DoubleHand", 25, 0.8,
                 [("DoubleArmHit1", "BatTrigger", 0.7), ("DoubleArmHit2", "BatTrigger", 0.7)], "melee_hit_bat.wav",
                 [model, swing_trigger("BatTrigger", (0, 1.2, 0.9), 0.5)])


def gun(name, list_name, kind, damage, delay, capacity, reserve, reload, scatter, kick, shot, model,
        muzzle, component="DunorGame.Weapon.RangedWeapon", damage_type="Bullet", extra=None):
    weapon = {"$type": component, "WeaponType": "Ranged", "WeaponNameInList": list_name, "Name": name,
              "RangedWeaponType": kind, "Damage": damage, "AttackDelay": delay, "WeaponDamageType": damage_type,
              "AmmoCartridgeCapacity": capacity, "ammoInCartridgeCount": capacity,
              "AmmoOutOfCartridgeCount": reserve, "RechargeDelay": reload, "ScatterLevel": scatter,
              "FireKickPower": kick, "ShootAlarmRange": 15, "SoundAttack": SOUNDS + shot,
              "SoundHit": IMPACTS + "impact_bullet_body.wav", "RechargeSound": SOUNDS + "reload.wav",
              "Muzzle": "Model/Muzzle", "Tracer": {"template": "templates/weapons/ShotTrace.json"},
              "image": PICTURES + name + ".png"}
    weapon.update(extra or {})
    model["children"].append({"name": "Muzzle", "transform": {"position": list(muzzle)}})
    return {"name": name, "components": [weapon], "children": [model]}


def held(children, z=0.45):
    """A model in the right hand, pointing forward at chest height."""
    return {"name": "Model", "transform": {"position": [0.28, 1.3, z]}, "children": children}


def pistol():
    model = held([part("Slide", "Cube", METAL, (0, 0.03, 0.06), (0.05, 0.06, 0.2)),
                  part("Grip", "Cube", METAL, (0, -0.06, -0.01), (0.045, 0.12, 0.06), (15, 0, 0))])
    return gun("Pistol", "Glock", "Pistol", 20, 0.3, 7, 21, 1.2, 0.2, 1, "shot_pistol.wav", model, (0, 0.03, 0.17))


def shotgun():
    model = held([part("Barrel", "Cylinder", METAL, (0, 0.03, 0.25), (0.05, 0.3, 0.05), (90, 0, 0)),
                  part("Stock", "Cube", WOOD, (0, -0.02, -0.15), (0.06, 0.1, 0.35))], z=0.35)
    return gun("Shotgun", "Shotgun", "Shotgun", 12, 0.9, 6, 18, 2, 1.2, 3, "shot_shotgun.wav", model,
               (0, 0.03, 0.56), extra={"ShotgunBulletsCount": 8})


def minigun():
    barrels = {"name": "Barrels", "transform": {"position": [0, 0, 0.3]},
               "children": [part("Barrel%d" % i, "Cylinder", METAL, (x, y, 0), (0.04, 0.3, 0.04), (90, 0, 0))
                            for i, (x, y) in enumerate([(0.05, 0), (-0.05, 0), (0, 0.05), (0, -0.05)])]}
    model = held([part("Housing", "Cube", METAL, (0, 0, -0.1), (0.16, 0.16, 0.35)), barrels], z=0.35)
    # Spins up in half a second of polls, not the ten that a crank of 1 would take.
    return gun("Minigun", "Minigun", "Minigun", 8, 0.08, 100, 300, 3, 0.6, 0.5, "shot_minigun.wav", model,
               (0, 0, 0.62), component="DunorGame.Weapon.MinigunRangedWeapon",
               extra={"BigGun": True, "WeaponObjects": ["Model"], "RotatedObject": "Model/Barrels",
                      "RotateToShooting": 10, "CrankingCounter": 20})


def blaster():
    model = held([part("Body", "Cube", RED, (0, 0.02, 0.05), (0.07, 0.08, 0.24)),
                  part("Coil", "Cylinder", GLOW, (0, 0.02, 0.2), (0.05, 0.06, 0.05), (90, 0, 0)),
                  part("Grip", "Cube", METAL, (0, -0.07, -0.02), (0.045, 0.12, 0.06), (15, 0, 0))])
    # Fed by the player's stamina: 5 a shot.
    return gun("Blaster", "Blaster", "Lasergun", 30, 0.4, 1, 0, 1, 0.1, 1, "shot_laser.wav", model,
               (0, 0.02, 0.27), component="DunorGame.Weapon.EnergyAmmoRangedWeapon", damage_type="Energy",
               extra={"EnergyPerShot": 5})


def body(kind, faction, health):
    return [{"$type": "Engine.Rigidbody", "isKinematic": True, "useGravity": False},
            {"$type": "Engine.BoxCollider", "center": [0, 0.9, 0], "size": [0.6, 1.8, 0.5]},
            {"$type": kind, "Faction": faction, "Health": {"Name": "Health", "Max": health, "Current": health}}]


def range_target():
    board = [part("Stand", "Cube", WOOD, (0, 0.45, 0), (0.1, 0.9, 0.1)),
             part("Board", "Cube", WOOD, (0, 1.3, 0), (0.8, 0.8, 0.06)),
             part("Bullseye", "Cylinder", RED, (0, 1.3, -0.04), (0.35, 0.01, 0.35), (90, 0, 0))]
    return {"name": "RangeTarget", "layer": "Character",
            "components": body("DunorGame.Character.HitEntity", "Gang", 200), "children": board}


def range_human(name, faction):
    return {"name": name, "layer": "Character",
            "components": body("DunorGame.Character.Human", faction, 100),
            "children": [{"template": "templates/characters/Humanoid.json", "name": "Body"}]}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--assets", default="assets")
    args = ap.parse_args()
    out = os.path.join(args.assets, "templates", "weapons")
    templates = {"Fist": fist(), "Bat": bat(), "Pistol": pistol(), "Shotgun": shotgun(), "Minigun": minigun(),
                 "Blaster": blaster(), "RangeTarget": range_target(),
                 "RangeSparring": range_human("RangeSparring", "Gang"),
                 "RangeBystander": range_human("RangeBystander", "Civilian")}
    for name, t in templates.items():
        gen_city.write_objects(os.path.join(out, name + ".json"), t)

    x, z = RANGE
    # The target and the bystander stand in a row facing the start; the sparring partner waits by it.
    children = [{"template": "templates/weapons/RangeTarget.json", "name": "Target",
                 "transform": {"position": [x, GROUND, z + 8], "rotation": {"euler": [0, 180, 0]}}},
                {"template": "templates/weapons/RangeBystander.json", "name": "Bystander",
                 "transform": {"position": [x + 2.5, GROUND, z + 8], "rotation": {"euler": [0, 180, 0]}}},
                {"template": "templates/weapons/RangeSparring.json", "name": "Sparring",
                 "transform": {"position": [x - 2, GROUND, z + 1], "rotation": {"euler": [0, 180, 0]}}}]
    place_roots(os.path.join(args.assets, "scenes", "Game.json"), [{"name": "PracticeRange", "children": children}])


if __name__ == "__main__":
    main()
