#!/usr/bin/env python3
"""Writes the weapon cases that combat NPCs carry, under assets/templates/npc/weapons/.

    PistolKnife.json    a pistol, and a knife for when its ammunition is gone
    Rifle.json          an assault rifle
    Bat.json            a baseball bat
    RobotFists.json     the park robot's steel fists: heavy, slow punches

A case is a pooled object: its right-hand and left-hand placeholders move into the NPC's hand bones
while the combat brain runs, keeping their local poses, so that everything below them is placed in
the hand's frame (the humanoid skeleton's hands point along their bone's x axis, outwards from the
body at rest). The weapons are children of the placeholders, hidden until the brain takes one up.
Each gun has a "Muzzle" node; each melee weapon a swing trigger ahead of the hand.

Run from the repository root: python3 tools/npc/gen_npc_weapons.py [--assets assets]
Point an NPC's SpecificNPCLinks.UsingWeapons at a case's root component:
    {"template": "templates/npc/weapons/PistolKnife.json", "component": "DunorGame.Enemy.WeaponForSmartHumanoidNPC"}
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from json_asset import write_json  # noqa: E402

METAL = "materials/city/Metal.json"
GUN_METAL = "materials/weapons/GunMetal.json"
WOOD = "materials/city/Wood.json"
SOUNDS = "sounds/weapons/"
IMPACTS = "sounds/impacts/"
TRACE = {"template": "templates/weapons/ShotTrace.json"}


def part(name, mesh, material, position, scale, rotation=None):
    transform = {"position": list(position), "scale": list(scale)}
    if rotation:
        transform["rotation"] = {"euler": list(rotation)}
    return {"name": name, "transform": transform,
            "components": [{"$type": "Engine.MeshFilter", "sharedMesh": "builtin/" + mesh},
                           {"$type": "Engine.MeshRenderer", "sharedMaterials": [material]}]}


def gun(path, name, list_name, kind, damage, delay, cartridge, reserve, reload, sound, models, muzzle):
    """path: the gun's object path from the case root, which the component's links are relative to."""
    weapon = {"$type": "DunorGame.Weapon.RangedWeapon", "WeaponType": "Ranged", "WeaponNameInList": list_name,
              "Name": name, "RangedWeaponType": kind, "Damage": damage, "AttackDelay": delay,
              "WeaponDamageType": "Bullet", "AttackDistance": 60, "AmmoCartridgeCapacity": cartridge,
              "ammoInCartridgeCount": cartridge, "AmmoOutOfCartridgeCount": reserve, "RechargeDelay": reload,
              "ScatterLevel": 0.25, "ShootAlarmRange": 20, "SoundAttack": SOUNDS + sound,
              "SoundHit": IMPACTS + "impact_bullet_body.wav", "RechargeSound": SOUNDS + "reload.wav",
              "Muzzle": path + "/Muzzle", "Tracer": TRACE}
    return {"name": name, "components": [weapon],
            "children": models + [{"name": "Muzzle", "transform": {"position": list(muzzle)}}]}


def melee(path, name, list_name, kind, damage, delay, swings, sound_hit, models, reach, radius):
    """swings: (animator value, length in seconds); one trigger serves every swing."""
    trigger = path + "/" + name + "Trigger"
    weapon = {"$type": "DunorGame.Weapon.MeleeWeapon", "WeaponType": "Melee", "WeaponNameInList": list_name,
              "Name": name, "Damage": damage, "AttackDelay": delay, "AttackDistance": 1.2, "MeleeType": kind,
              "WeaponDamageType": "MeleeHit", "SoundAttack": SOUNDS + "melee_swoosh_1.wav",
              "SoundHit": SOUNDS + sound_hit,
              "MeleeAnimations": [{"AnimationState": state, "AnimationLength": length,
                                   "DamageTrigger": {"object": trigger,
                                                     "component": "DunorGame.Weapon.MeleeDamageTrigger"}}
                                  for state, length in swings]}
    swing = {"name": name + "Trigger", "transform": {"position": list(reach)},
             "components": [{"$type": "Engine.SphereCollider", "isTrigger": True, "radius": radius},
                            {"$type": "DunorGame.Weapon.MeleeDamageTrigger"}]}
    return {"name": name, "components": [weapon], "children": models + [swing]}


def pistol(path):
    return gun(path, "Pistol", "Glock", "Pistol", 8, 0.5, 7, 14, 1.5, "shot_pistol.wav", [
        part("Slide", "Cube", METAL, (0.06, 0.04, 0), (0.2, 0.05, 0.045)),
        part("Grip", "Cube", METAL, (0.0, -0.02, 0), (0.06, 0.11, 0.04), (0, 0, 15))], (0.17, 0.04, 0))


def knife(path):
    return melee(path, "Knife", "Knife", "Knife", 15, 0.9, [("StabRight1", 0.6), ("StabRight2", 0.6),
                                                              ("StabRight3", 0.7)],
                 "melee_hit_bat.wav", [part("Blade", "Cube", METAL, (0.12, 0, 0), (0.16, 0.02, 0.03)),
                                       part("Hilt", "Cube", WOOD, (0.0, 0, 0), (0.08, 0.03, 0.035))],
                 (0.3, 0, 0), 0.45)


def rifle(path):
    return gun(path, "Rifle", "M4A1", "AssaultRifle", 6, 0.15, 30, 60, 2, "shot_rifle.wav", [
        part("Body", "Cube", GUN_METAL, (0.2, 0.03, 0), (0.62, 0.09, 0.07)),
        part("Magazine", "Cube", GUN_METAL, (0.12, -0.08, 0), (0.07, 0.16, 0.05)),
        part("Stock", "Cube", WOOD, (-0.14, 0, 0), (0.2, 0.11, 0.06))], (0.52, 0.03, 0))


def bat(path):
    return melee(path, "Bat", "Bat", "DoubleHand", 20, 1.0, [("DoubleArmHit1", 0.7), ("DoubleArmHit2", 0.7)],
                 "melee_hit_bat.wav", [part("Handle", "Cylinder", WOOD, (0.15, 0, 0), (0.045, 0.15, 0.045), (0, 0, 90)),
                                       part("Barrel", "Cylinder", WOOD, (0.55, 0, 0), (0.08, 0.3, 0.08), (0, 0, 90))],
                 (0.7, 0, 0), 0.5)


def fists(path):
    # Bare metal hands: no model of their own, the swing trigger just past the knuckles. A robot
    # punches only what stands right before it; anything else it smashes (its controller's blast).
    return melee(path, "Fists", "None", "Hand", 25, 1.2, [("PunchRight1", 0.6), ("PunchRight2", 0.6),
                                                         ("PunchLeft1", 0.6)],
                 "melee_hit_punch.wav", [], (0.15, 0, 0), 0.35)


def case(name, right, left=()):
    """right, left: builders of the weapons below each placeholder, in the order the brain picks them."""
    def placeholder(hand, builders):
        return {"name": hand, "children": [b(hand + "/" + b.__name__.capitalize()) for b in builders]}
    return {"name": name,
            "components": [{"$type": "DunorGame.Enemy.WeaponForSmartHumanoidNPC",
                            "RightHandWeaponPlaceholder": "RightHand", "LeftHandWeaponPlaceholder": "LeftHand"}],
            "children": [placeholder("RightHand", right), placeholder("LeftHand", left)]}


CASES = [
    ("PistolKnife", case("PistolKnife", [pistol, knife])),
    ("Rifle", case("Rifle", [rifle])),
    ("Bat", case("Bat", [bat])),
    ("RobotFists", case("RobotFists", [fists])),
]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--assets", default="assets")
    args = ap.parse_args()
    folder = os.path.join(args.assets, "templates", "npc", "weapons")
    os.makedirs(folder, exist_ok=True)
    for name, value in CASES:
        write_json(os.path.join(folder, name + ".json"), value)


if __name__ == "__main__":
    main()
