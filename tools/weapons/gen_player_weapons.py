#!/usr/bin/env python3
"""Writes the player's weapons, the shot visuals and the HUD weapon counter.

    templates/weapons/PlayerWeapons.json   the weapon objects under the player, simple models of primitives
    templates/weapons/GunFlash.json        the muzzle flash (a particle burst)
    templates/weapons/ShotTrace.json       a shot's trace (a pooled streak along the shot)
    templates/weapons/LaserLine.json       the laser gun's jagged line (pooled)
    templates/weapons/WeaponManager.json   the scene's shot visuals: the flash light and the default flash
    templates/ui/hud/WeaponCounter.json    the HUD ammunition counter and the switch buttons
    templates/characters/Player.json       the weapon controller, the store profile and the weapons child
                                           (added; everything else kept)
    scenes/Game.json                       the root "WeaponManager" (replaced, everything else kept), and the
                                           player's link to the HUD counter

Run from the repository root: python3 tools/weapons/gen_player_weapons.py [--assets assets]
"""
import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "city"))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "common"))
import gen_city  # noqa: E402  (the scene's own layout and writer)
from gen_weapon_effects import override_player_component, particles  # noqa: E402
from scene_roots import place_roots  # noqa: E402  (one line per root object, replaced in place)

ADDITIVE = "materials/ParticleAdditive.json"
METAL = "materials/weapons/GunMetal.json"
WOOD = "materials/weapons/Wood.json"
BLADE = "materials/weapons/Blade.json"
LASER = "materials/weapons/Laser.json"
MATERIALS = {
    "GunMetal": {"shader": "Standard", "color": [0.16, 0.17, 0.19, 1]},
    "Wood": {"shader": "Standard", "color": [0.55, 0.36, 0.18, 1]},
    "Blade": {"shader": "Standard", "color": [0.78, 0.8, 0.84, 1]},
    "Laser": {"shader": "Additive", "mainTexture": "textures/particle.png", "color": [1, 0.15, 0.1, 1]},
}
# Where a weapon sits in the right hand until the skeleton carries it.
HAND = [0.32, 1.05, 0.35]
SOUNDS = "sounds/weapons/"
# The HUD pictures (tools/weapons/gen_weapon_icons.py); the weapons with templates bring their own.
PICTURES = "textures/weapons/"

# The guns' ammunition fields as the weapon kinds name them.
CAPACITY, CARTRIDGE, RESERVE, RELOAD_TIME, RELOAD_CLIP = (
    "AmmoCartridgeCapacity", "ammoInCartridgeCount", "AmmoOutOfCartridgeCount", "RechargeDelay", "RechargeSound")


def gun(kind, damage, delay, capacity, cartridge, reserve, reload_time=None):
    fields = {"RangedWeaponType": kind, "Damage": damage, "AttackDelay": delay, CAPACITY: capacity,
              CARTRIDGE: cartridge, RESERVE: reserve}
    if reload_time is not None:
        fields[RELOAD_TIME] = reload_time
    return fields


# name, WeaponNameList member (None for the bare hands), kind, fields, model parts (mesh, material,
# position, scale), active in the template (only what every player has)
WEAPONS = [
    ("Fist", "None", "Melee", {"Unique": True, "Damage": 10, "AttackDelay": 0.5},
     [("Sphere", METAL, [0, 0, 0], [0.12, 0.12, 0.12])], True),
    ("M4MB", "M4A1", "Ranged", dict(gun("AssaultRifle", 20, 0.12, 30, 30, 90, 1.5), Unique=True),
     [("Cube", METAL, [0, 0, 0.2], [0.07, 0.09, 0.62]), ("Cube", METAL, [0, -0.1, 0.05], [0.05, 0.16, 0.07]),
      ("Cube", WOOD, [0, -0.02, -0.16], [0.06, 0.11, 0.2])], True),
    ("Bat", "Bat", "Melee", {"Damage": 25, "AttackDelay": 0.8},
     [("Cylinder", WOOD, [0, 0, 0.35], [0.06, 0.4, 0.06], [90, 0, 0])], False),
    ("Knife", "Knife", "Melee", {"Damage": 30, "AttackDelay": 0.5, "MeleeType": "Knife"},
     [("Cube", BLADE, [0, 0, 0.14], [0.02, 0.04, 0.22]), ("Cube", WOOD, [0, 0, -0.02], [0.03, 0.05, 0.1])], False),
    ("Glock", "Glock", "Ranged", gun("Pistol", 15, 0.35, 7, 0, 0, 1),
     [("Cube", METAL, [0, 0, 0.08], [0.04, 0.06, 0.2]), ("Cube", METAL, [0, -0.07, 0], [0.035, 0.12, 0.05])], False),
    ("Shotgun", "Shotgun", "Ranged", gun("Shotgun", 12, 0.9, 6, 0, 0, 2),
     [("Cylinder", METAL, [0, 0.02, 0.3], [0.05, 0.32, 0.05], [90, 0, 0]),
      ("Cube", WOOD, [0, -0.03, -0.12], [0.06, 0.12, 0.3])], False),
    ("Minigun", "Minigun", "Ranged", gun("Minigun", 10, 0.06, 100, 0, 0, 3),
     [("Cylinder", METAL, [0, 0, 0.3], [0.16, 0.3, 0.16], [90, 0, 0]),
      ("Cube", METAL, [0, -0.12, 0], [0.1, 0.12, 0.25])], False),
    # Fed by the player's stamina: 10 a shot.
    ("Lasergun", "Lasergun", "Energy", dict(gun("Lasergun", 30, 0.4, 20, 0, 0), EnergyPerShot=10),
     [("Cube", BLADE, [0, 0, 0.15], [0.06, 0.08, 0.34]), ("Sphere", LASER, [0, 0, 0.33], [0.06, 0.06, 0.06])],
     False),
]
TYPES = {"Melee": "DunorGame.Weapon.MeleeWeapon", "Ranged": "DunorGame.Weapon.RangedWeapon",
         "Energy": "DunorGame.Weapon.EnergyAmmoRangedWeapon"}
# The weapons that have templates of their own (tools/weapons/gen_weapons.py): the player holds copies.
TEMPLATES = {"Fist": ("templates/weapons/Fist.json", "DunorGame.Weapon.MeleeWeapon"),
             "Bat": ("templates/weapons/Bat.json", "DunorGame.Weapon.MeleeWeapon"),
             "Glock": ("templates/weapons/Pistol.json", "DunorGame.Weapon.RangedWeapon"),
             "Shotgun": ("templates/weapons/Shotgun.json", "DunorGame.Weapon.RangedWeapon"),
             "Minigun": ("templates/weapons/Minigun.json", "DunorGame.Weapon.MinigunRangedWeapon")}
TRACE = {"template": "templates/weapons/ShotTrace.json"}
CLIPS = {"Fist": "melee_swoosh_1", "Bat": "melee_swoosh_2", "Knife": "melee_swoosh_1", "M4MB": "shot_rifle", "Glock": "shot_pistol",
         "Shotgun": "shot_shotgun", "Minigun": "shot_minigun", "Lasergun": "shot_laser"}


def part(i, mesh, material, position, scale, euler=None):
    transform = {"position": position, "scale": scale}
    if euler:
        transform["rotation"] = {"euler": euler}
    return {"name": "Model%d" % i, "transform": transform,
            "components": [{"$type": "Engine.MeshFilter", "sharedMesh": "builtin/" + mesh},
                           {"$type": "Engine.MeshRenderer", "sharedMaterials": [material]}]}


def weapon(name, member, kind, fields, parts, active, sounds):
    if name in TEMPLATES:
        copy = {"template": TEMPLATES[name][0], "name": name}
        # A weapon from the store comes with the ammunition it was bought with, not the template's.
        ammo = {k: fields[k] for k in (CARTRIDGE, RESERVE) if k in fields}
        if ammo:
            copy["overrides"] = {".": {"components": [dict({"$type": TEMPLATES[name][1]}, **ammo)]}}
        if not active:
            copy["active"] = False
        return copy
    component = {"$type": TYPES[kind], "WeaponNameInList": member}
    component["WeaponType"] = "Melee" if kind == "Melee" else "Ranged"
    component.update(fields)
    component["image"] = PICTURES + name + ".png"
    clip = SOUNDS + CLIPS[name] + ".wav"
    if clip in sounds:
        component["SoundAttack"] = clip
    children = [part(i, *p) for i, p in enumerate(parts)]
    if kind != "Melee":
        length = max(p[2][2] + p[3][2] / 2 if p[0] == "Cube" else p[2][2] + p[3][1] for p in parts)
        children.append({"name": "Muzzle", "transform": {"position": [0, 0, round(length, 3)]}})
        component["Muzzle"] = name + "/Muzzle"
        if kind == "Ranged":
            component["Tracer"] = TRACE
        if SOUNDS + "reload.wav" in sounds:
            component[RELOAD_CLIP] = SOUNDS + "reload.wav"
    obj = {"name": name, "transform": {"position": HAND}, "components": [component], "children": children}
    if kind == "Energy":
        obj["components"].append({"$type": "DunorGame.Weapon.LaserTracer",
                                  "LaserPrefab": {"template": "templates/weapons/LaserLine.json"}})
    if not active:
        obj["active"] = False
    return obj


def player_weapons(sounds):
    return {"name": "Weapons", "children": [weapon(*w, sounds) for w in WEAPONS]}


def gun_flash():
    burst = particles(ADDITIVE, [1, 0.85, 0.45, 1], [1, 0.45, 0.1, 0], (0.06, 0.09), (0.5, 1.5), (0.45, 0.6),
                      radius=0.03, end_size=1.4, play=False, max_particles=20)
    burst["main"]["simulationSpace"] = "Local"
    return {"name": "GunFlash", "components": [burst, {"$type": "DunorGame.Character.CharacterController.GunSFX"}]}


def shot_trace():
    # One emitter every few metres along the trace's forward axis: each fires a short-lived spark that
    # runs on along the shot, so a trace reads as a dotted streak that fades within a tenth of a second.
    def spark(i, z):
        p = particles(ADDITIVE, [1, 0.92, 0.6, 1], [1, 0.7, 0.3, 0], (0.16, 0.22), (25, 25), (0.3, 0.38),
                      radius=0.0, end_size=0.4, play=False, max_particles=10)
        p["shape"] = {"shapeType": "Cone", "angle": 0.0, "radius": 0.01}
        return {"name": "Spark%d" % i, "transform": {"position": [0, 0, z]}, "components": [p]}
    zs = [0.6, 1.5, 2.5, 3.5, 4.5, 5.5, 7, 8.5, 10, 12, 14, 16, 19, 22]
    sparks = [spark(i, z) for i, z in enumerate(zs)]
    return {"name": "ShotTrace", "components": [{"$type": "DunorGame.Weapon.TraceSFX"}], "children": sparks}


def laser_line():
    return {"name": "LaserLine",
            "components": [{"$type": "Engine.LineRenderer", "sharedMaterials": [LASER], "startWidth": 0.06,
                            "endWidth": 0.04, "startColor": [1, 0.3, 0.2, 1], "endColor": [1, 0.1, 0.1, 0.8],
                            "positions": []}]}


def weapon_manager():
    return {"name": "WeaponManager",
            "components": [{"$type": "DunorGame.Weapon.WeaponManager", "FlashLight": "FlashLight",
                            "GunSfx": "DefaultFlash", "FlashDuration": 0.1}],
            "children": [{"name": "FlashLight",
                          "components": [{"$type": "Engine.Light", "type": "Point", "color": [1, 0.8, 0.45, 1],
                                         "intensity": 0, "range": 6}]},
                         {"template": "templates/weapons/GunFlash.json", "name": "DefaultFlash"}]}


def rect(anchor, pivot, position, size):
    return {"$type": "Engine.RectTransform", "anchorMin": anchor, "anchorMax": anchor, "pivot": pivot,
            "anchoredPosition": position, "sizeDelta": size}


def switch_button(name, x, label, value):
    def call(v):
        return [{"target": {"object": ".", "component": "DunorGame.InputSystem.ControlButtonManager"},
                 "method": "SetAxis", "argument": v}]
    return {"name": name, "layer": "UI", "transform": rect([0.5, 0.5], [0.5, 0.5], [x, 0], [84, 84]),
            "components": [{"$type": "Engine.Image", "sprite": "textures/input/disc.png",
                            "color": [0.85, 0.88, 0.95, 0.55]},
                           {"$type": "DunorGame.InputSystem.ButtonOnDown", "OnDownEvents": call(value)},
                           {"$type": "DunorGame.InputSystem.ButtonOnUp", "OnUpEvents": call(0.0)}],
            "children": [{"name": "Label", "layer": "UI",
                          "transform": {"$type": "Engine.RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                        "sizeDelta": [0, 0]},
                          "components": [{"$type": "Engine.Text", "text": label, "fontSize": 46,
                                         "fontStyle": "Bold", "alignment": "MiddleCenter", "color": "#1A1E26",
                                         "raycastTarget": False}]}]}


def weapon_counter():
    # The buttons press the "SwitchWeapon" axis as the keys 1 and 2 do; the player switches on release.
    return {"name": "WeaponCounter", "layer": "UI",
            "transform": rect([1, 1], [1, 1], [-200, -170], [440, 120]),
            "components": [{"$type": "Engine.Image", "sprite": "textures/ui/panel.png", "type": "Sliced",
                            "border": [20, 20, 20, 20], "color": [0.08, 0.1, 0.14, 0.8], "raycastTarget": False},
                           {"$type": "DunorGame.InputSystem.ControlButtonManager", "AxisName": "SwitchWeapon"}],
            "children": [
                {"name": "WeaponImage", "layer": "UI", "transform": rect([0, 0.5], [0, 0.5], [100, 0], [96, 96]),
                 "components": [{"$type": "Engine.Image", "color": [1, 1, 1, 0.9], "raycastTarget": False,
                                 "preserveAspect": True}]},
                {"name": "Ammo", "layer": "UI", "active": False,
                 "transform": rect([0, 0.5], [0, 0.5], [196, 0], [150, 90]),
                 "components": [{"$type": "Engine.Text", "text": "0 / 0", "fontSize": 40, "fontStyle": "Bold",
                                 "alignment": "MiddleCenter", "color": "#FFFFFF", "raycastTarget": False}]},
                dict(switch_button("Previous", -170, "<", -1.0), transform=rect([0, 0.5], [0.5, 0.5], [50, 0], [84, 84])),
                dict(switch_button("Next", 170, ">", 1.0), transform=rect([1, 0.5], [0.5, 0.5], [-50, 0], [84, 84])),
            ]}


def add_to_player(path):
    """Gives the player template its weapon controller, store profile and weapons, keeping the rest."""
    with open(path, encoding="utf-8") as f:
        player = json.load(f)
    entries = [{"WeaponName": member,
                "PlayerWeaponLink": {"object": "Weapons/" + name,
                                     "component": TEMPLATES[name][1] if name in TEMPLATES else TYPES[kind]}}
               for name, member, kind, _, _, _ in WEAPONS if member != "None"]
    ours = {"DunorGame.Weapon.WeaponController": {"$type": "DunorGame.Weapon.WeaponController", "AudioSource": "."},
            "DunorGame.Shop.PlayerStoreProfile": {"$type": "DunorGame.Shop.PlayerStoreProfile",
                                                  "WeaponsManager": entries}}
    components = [c for c in player.get("components", []) if c.get("$type") not in ours]
    if not any(c.get("$type") == "Engine.AudioSource" for c in components):
        components.append({"$type": "Engine.AudioSource", "playOnAwake": False, "spatialBlend": 1})
    # The weapon controller marks it as in-game sound, so that the game-sound volume reaches the shots.
    if not any(c.get("$type") == "DunorGame.GlobalComponent.BaseSoundController" for c in components):
        components.append({"$type": "DunorGame.GlobalComponent.BaseSoundController"})
    player["components"] = components + list(ours.values())
    children = [c for c in player.get("children", []) if c.get("name") != "Weapons"]
    children.append({"template": "templates/weapons/PlayerWeapons.json", "name": "Weapons"})
    player["children"] = children
    with open(path, "w", encoding="utf-8") as f:
        json.dump(player, f, indent=2)
        f.write("\n")


def link_counter(scene_path, counter):
    """The player's weapon controller shows its ammunition on the HUD counter (an override on its line)."""
    override_player_component(scene_path, {"$type": "DunorGame.Weapon.WeaponController",
                                           "AmmoText": counter + "/Ammo", "WeaponImage": counter + "/WeaponImage"})


def add_to_hud(path):
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    if any("templates/ui/hud/WeaponCounter.json" in line for line in lines):
        return
    for i, line in enumerate(lines):
        if '{"template": "templates/ui/hud/WantedLevel.json"' in line:
            indent = line[:len(line) - len(line.lstrip())]
            lines.insert(i + 1, indent + '{"template": "templates/ui/hud/WeaponCounter.json", "name": "WeaponCounter"},')
            break
    text = "\n".join(lines)
    json.loads(text)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--assets", default="assets")
    args = ap.parse_args()
    a = args.assets
    sounds = set()
    for root, _, files in os.walk(os.path.join(a, "sounds")):
        for name in files:
            sounds.add(os.path.relpath(os.path.join(root, name), a).replace(os.sep, "/"))
    os.makedirs(os.path.join(a, "materials", "weapons"), exist_ok=True)
    for name, material in MATERIALS.items():
        with open(os.path.join(a, "materials", "weapons", name + ".json"), "w", encoding="utf-8") as f:
            f.write(json.dumps(material) + "\n")
    out = os.path.join(a, "templates", "weapons")
    os.makedirs(out, exist_ok=True)
    for name, t in {"PlayerWeapons": player_weapons(sounds), "GunFlash": gun_flash(), "ShotTrace": shot_trace(),
                    "LaserLine": laser_line(), "WeaponManager": weapon_manager()}.items():
        gen_city.write_objects(os.path.join(out, name + ".json"), t)
    gen_city.write_objects(os.path.join(a, "templates", "ui", "hud", "WeaponCounter.json"), weapon_counter())
    add_to_hud(os.path.join(a, "templates", "ui", "GameHUD.json"))
    add_to_player(os.path.join(a, "templates", "characters", "Player.json"))
    scene = os.path.join(a, "scenes", "Game.json")
    place_roots(scene, [{"template": "templates/weapons/WeaponManager.json", "name": "WeaponManager"}])
    link_counter(scene, "GameHUD/Main/HudPanel/WeaponCounter")


if __name__ == "__main__":
    main()
