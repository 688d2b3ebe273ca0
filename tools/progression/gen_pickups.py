#!/usr/bin/env python3
"""Writes the pick-ups of the Game scene:

    templates/pickups/Money.json              money, dropped by killed NPCs
    templates/pickups/Bullets<Weapon>.json    ammunition, one per player weapon that has a cartridge
    templates/pickups/HealthSmall.json ...    health packs, Small, Medium and Large
    templates/pickups/Energy.json             energy (stamina)
    templates/pickups/PickUpManager.json      the scene's manager with those templates and the clips
    templates/pickups/PickupSpawns.json       respawn points by the player's start
    materials/pickups/*.json                  their colours

and puts "PickUpManager" and "PickupSpawns" into assets/scenes/Game.json as one root line each
(replacing earlier lines of those names, keeping every other root object). The weapons are read from
the player's weapon store in templates/characters/Player.json, so run this after
tools/weapons/gen_player_weapons.py, and then `<build>/dunor_stash_update Game` so that the stash manager
switches the respawn points with their sectors. The clips are those of tools/sounds/gen_sounds.py.
Run from the repository root; the output is committed.

    tools/progression/gen_pickups.py [--assets assets]
"""
import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "weapons"))
sys.path.insert(0, os.path.join(HERE, "..", "common"))
from json_asset import write_json  # noqa: E402
from scene_roots import place_roots  # noqa: E402  (one line per root object, replaced in place)

LAYER = "Ignore Raycast"   # out of the way of aiming casts; meets the player's sensor trigger
FLOAT = 0.55               # the spinning model's height above the ground
# The player's sensor is a small sphere 1 m above the feet: the trigger reaches from the ground to above it.
TRIGGER_CENTER = [0, 0.8, 0]
TRIGGER_RADIUS = 0.7

# Weapon kinds that fire on the player's stamina: the energy pick-up is their ammunition.
STAMINA_WEAPONS = {"DunorGame.Weapon.EnergyAmmoRangedWeapon"}
RANGED = ("DunorGame.Weapon.RangedWeapon", "DunorGame.Weapon.MinigunRangedWeapon",
          "DunorGame.Weapon.EnergyAmmoRangedWeapon")
# The stripe on an ammunition box, so that boxes of different weapons tell apart.
STRIPES = {"M4A1": [0.95, 0.55, 0.1, 1], "Glock": [0.2, 0.45, 0.95, 1], "Shotgun": [0.9, 0.15, 0.12, 1],
           "Minigun": [0.6, 0.25, 0.85, 1]}
DEFAULT_STRIPE = [0.9, 0.9, 0.9, 1]
HEALTH_SIZES = {"Small": 0.3, "Medium": 0.4, "Large": 0.52}

SOUNDS = {"moneyPickupSound": "sounds/pickups/pickup_money.wav",
          "bulletsPickupSound": "sounds/pickups/pickup_ammo.wav",
          "healthPackPickupSound": "sounds/pickups/pickup_health.wav",
          "questItemPickupSound": "sounds/pickups/pickup_quest_item.wav"}

MATERIALS = {
    "Bills": {"shader": "Standard", "color": [0.25, 0.68, 0.3, 1]},
    "Gold": {"shader": "Standard", "color": [1.0, 0.8, 0.2, 1]},
    "AmmoBox": {"shader": "Standard", "color": [0.36, 0.4, 0.22, 1]},
    "Brass": {"shader": "Standard", "color": [0.85, 0.65, 0.3, 1]},
    "MedWhite": {"shader": "Standard", "color": [0.95, 0.95, 0.95, 1]},
    "MedRed": {"shader": "Unlit", "color": [0.9, 0.1, 0.1, 1]},
    "Energy": {"shader": "Unlit", "color": [0.2, 0.85, 1.0, 1]},
    "EnergyCap": {"shader": "Standard", "color": [0.3, 0.32, 0.36, 1]},
    "Bolt": {"shader": "Unlit", "color": [1.0, 0.95, 0.3, 1]},
}

# Respawn points in the road beside the centre line west of the start (6, 0, -432), in sight of the
# start's camera and off the lines the player's own runs take: (name, template, x, z).
SPAWN_Y = 0.0
SPAWNS = [("Money_01", "Money", -0.6, -436.0),
          ("Bullets_01", "BulletsGlock", -0.6, -438.0),
          ("Health_01", "HealthMedium", -0.6, -440.0),
          ("Energy_01", "Energy", -0.6, -442.0)]
RESPAWN_TIME = 60


def mat(name):
    return "materials/pickups/%s.json" % name


def part(name, mesh, position, scale, material, euler=None):
    transform = {"position": position, "scale": scale}
    if euler:
        transform["rotation"] = {"euler": euler}
    return {"name": name, "transform": transform,
            "components": [{"$type": "Engine.MeshFilter", "sharedMesh": "builtin/" + mesh},
                           {"$type": "Engine.MeshRenderer", "sharedMaterials": [mat(material)]}]}


def pickup(name, kind, fields, parts):
    component = {"$type": "DunorGame.PickUps." + kind, "RotateCenter": "RotateCenter"}
    component.update(fields)
    return {"name": name, "layer": LAYER,
            "components": [{"$type": "Engine.SphereCollider", "isTrigger": True, "center": TRIGGER_CENTER,
                            "radius": TRIGGER_RADIUS}, component],
            "children": [{"name": "RotateCenter", "layer": LAYER, "transform": {"position": [0, FLOAT, 0]},
                          "children": parts}]}


def money():
    return pickup("Money", "MoneyPickup", {}, [
        part("Bills", "Cube", [0, 0, 0], [0.44, 0.12, 0.22], "Bills"),
        part("Band", "Cube", [0, 0, 0], [0.1, 0.13, 0.23], "Gold"),
        part("Coin", "Cylinder", [0, 0.22, 0], [0.24, 0.015, 0.24], "Gold", [90, 0, 0]),
    ])


def bullets(weapon):
    stripe = "Stripe" + weapon
    shells = [part("Shell_%d" % i, "Cylinder", [x, 0.2, 0], [0.06, 0.07, 0.06], "Brass")
              for i, x in enumerate((-0.1, 0, 0.1), 1)]
    return pickup("Bullets" + weapon, "BulletsPickup", {"BulletType": weapon}, [
        part("Box", "Cube", [0, 0, 0], [0.4, 0.24, 0.26], "AmmoBox"),
        part("Stripe", "Cube", [0, 0, 0], [0.41, 0.07, 0.27], stripe),
    ] + shells)


def health(size, edge):
    return pickup("Health" + size, "HealthPickup", {"HealthPackType": size}, [
        part("Case", "Cube", [0, 0, 0], [edge, edge * 0.7, edge * 0.5], "MedWhite"),
        part("CrossA", "Cube", [0, 0, -edge * 0.26], [edge * 0.62, edge * 0.18, 0.02], "MedRed"),
        part("CrossB", "Cube", [0, 0, -edge * 0.26], [edge * 0.18, edge * 0.5, 0.02], "MedRed"),
        part("CrossC", "Cube", [0, 0, edge * 0.26], [edge * 0.62, edge * 0.18, 0.02], "MedRed"),
        part("CrossD", "Cube", [0, 0, edge * 0.26], [edge * 0.18, edge * 0.5, 0.02], "MedRed"),
    ])


def energy():
    return pickup("Energy", "EnergyPickup", {"enegryCountInPickUp": 35}, [
        part("Cell", "Cylinder", [0, 0, 0], [0.22, 0.18, 0.22], "Energy"),
        part("Cap", "Cylinder", [0, 0.21, 0], [0.1, 0.04, 0.1], "EnergyCap"),
        part("BoltA", "Cube", [0.03, 0.06, -0.115], [0.05, 0.16, 0.01], "Bolt", [0, 0, -25]),
        part("BoltB", "Cube", [-0.03, -0.07, -0.115], [0.05, 0.16, 0.01], "Bolt", [0, 0, -25]),
    ])


def store_weapons(player_path):
    """The player's weapons that have ammunition of their own, in the store's order."""
    with open(player_path, encoding="utf-8") as f:
        player = json.load(f)
    def find(node):
        for c in node.get("components", []):
            if c.get("$type") == "DunorGame.Shop.PlayerStoreProfile":
                return c
        for child in node.get("children", []):
            found = find(child)
            if found:
                return found
        return None
    store = find(player)
    if not store:
        raise SystemExit("no weapon store in " + player_path)
    names = []
    for entry in store["WeaponsManager"]:
        link = entry["PlayerWeaponLink"]
        kind = link.get("component", "") if isinstance(link, dict) else ""
        if kind in RANGED and kind not in STAMINA_WEAPONS and entry["WeaponName"] not in names:
            names.append(entry["WeaponName"])
    if not names:
        raise SystemExit("the player's weapon store lists no weapon with ammunition")
    return names


def manager(templates):
    component = {"$type": "DunorGame.PickUps.PickUpManager",
                 "Pickups": [{"template": "templates/pickups/%s.json" % name,
                              "component": "DunorGame.PickUps." + kind} for name, kind in templates]}
    component.update(SOUNDS)
    return {"name": "PickUpManager", "components": [component]}


def spawns():
    points = []
    for name, template, x, z in SPAWNS:
        # The first child is the preview the point removes when it sets itself up.
        points.append({"name": name, "transform": {"position": [x, SPAWN_Y, z]},
                       "components": [{"$type": "DunorGame.GlobalComponent.ObjectRespawner",
                                       "ObjectPrefab": {"template": "templates/pickups/%s.json" % template},
                                       "ObjectType": "Pickup", "RespawnTime": RESPAWN_TIME,
                                       "SpawnGuardNpc": False}],
                       "children": [{"name": "Preview"}]})
    return {"name": "PickupSpawns", "children": points}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--assets", default="assets")
    args = ap.parse_args()
    out = os.path.join(args.assets, "templates", "pickups")
    weapons = store_weapons(os.path.join(args.assets, "templates", "characters", "Player.json"))

    materials = dict(MATERIALS)
    for weapon in weapons:
        materials["Stripe" + weapon] = {"shader": "Standard", "color": STRIPES.get(weapon, DEFAULT_STRIPE)}
    for name, value in materials.items():
        write_json(os.path.join(args.assets, "materials", "pickups", name + ".json"), value)

    templates = [("Money", "MoneyPickup")]
    write_json(os.path.join(out, "Money.json"), money())
    for weapon in weapons:
        write_json(os.path.join(out, "Bullets%s.json" % weapon), bullets(weapon))
        templates.append(("Bullets" + weapon, "BulletsPickup"))
    for size, edge in HEALTH_SIZES.items():
        write_json(os.path.join(out, "Health%s.json" % size), health(size, edge))
        templates.append(("Health" + size, "HealthPickup"))
    write_json(os.path.join(out, "Energy.json"), energy())
    templates.append(("Energy", "EnergyPickup"))

    write_json(os.path.join(out, "PickUpManager.json"), manager(templates))
    write_json(os.path.join(out, "PickupSpawns.json"), spawns())
    scene = os.path.join(args.assets, "scenes", "Game.json")
    place_roots(scene, [{"template": "templates/pickups/PickUpManager.json", "name": "PickUpManager"},
                        {"template": "templates/pickups/PickupSpawns.json", "name": "PickupSpawns"}])


if __name__ == "__main__":
    main()
