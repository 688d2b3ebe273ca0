#!/usr/bin/env python3
"""Writes the blast, blood, sparks and smoke templates, the explosive barrels of the city, the
launchers with their rockets, grenades and fire bombs, the fire area and the fire-eyes weapon.

    templates/weapons/*.json   the effect templates, the barrel and its blast, the weapons and shots
    scenes/Game.json           the root objects "WeaponEffects", "ExplosiveBarrels" and "WeaponRange"
                               (replaced, everything else kept)

Run from the repository root: python3 tools/weapons/gen_weapon_effects.py [--assets assets]
"""
import argparse
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "city"))
import gen_city  # noqa: E402  (the scene's own layout and writer)
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from scene_roots import place_roots  # noqa: E402  (one line per root object, replaced in place)

ADDITIVE = "materials/ParticleAdditive.json"
SOFT = "materials/Particle.json"

# Ahead of the start (6, -432), down the street where the camera first looks (towards -z), clear of the
# showcase humanoid at (9, -430) and of the underpass at (9, -442); the last barrel stands apart, out of
# the others' reach.
BARRELS = [("Barrel_A", (-1, -450)), ("Barrel_B", (0.5, -451)), ("Barrel_C", (4, -454)),
           ("Barrel_D", (2, -440))]
# A bin and a bench beside the first barrels, to be thrown by the blast.
PROPS = [("Bin", "Bin_Barrels", (-0.5, -447.5)), ("Bench", "Bench_Barrels", (1.5, -448.5))]
GROUND = 0.15


def particles(material, colour, end_colour, lifetime, speed, size, burst=0, rate=0.0, loop=False,
              duration=1.0, gravity=0.0, radius=0.3, end_size=1.0, play=True, max_particles=200):
    emission = {"rateOverTime": rate}
    if burst:
        emission["bursts"] = [{"time": 0, "count": burst}]
    return {
        "$type": "Engine.ParticleSystem",
        "sharedMaterials": [material],
        "main": {"duration": duration, "loop": loop, "startLifetimeRange": list(lifetime),
                 "startSpeedRange": list(speed), "startSizeRange": list(size), "startColor": colour,
                 "gravityModifier": gravity, "simulationSpace": "World", "playOnAwake": play,
                 "maxParticles": max_particles},
        "emission": emission,
        "shape": {"shapeType": "Sphere", "radius": radius},
        "colorOverLifetime": {"enabled": True, "start": [1, 1, 1, 1], "end": end_colour},
        "sizeOverLifetime": {"enabled": True, "start": 1, "end": end_size},
    }


def explosion_fx():
    fire = particles(ADDITIVE, [1, 0.62, 0.2, 1], [1, 0.2, 0, 0], (0.35, 0.8), (3, 8), (1.6, 3.2), burst=45,
                     radius=0.6, end_size=0.3)
    flash = particles(ADDITIVE, [1, 0.95, 0.7, 1], [1, 0.6, 0.2, 0], (0.12, 0.2), (0, 0.5), (5, 7), burst=3,
                      radius=0.1, end_size=1.6)
    smoke = particles(SOFT, [0.22, 0.21, 0.2, 0.85], [0.35, 0.34, 0.33, 0], (1.6, 2.8), (1, 3), (2.5, 4.5),
                      burst=24, gravity=-0.06, radius=0.8, end_size=2.2)
    return {"name": "ExplosionFx", "components": [fire],
            "children": [{"name": "Flash", "components": [flash]}, {"name": "Smoke", "components": [smoke]}]}


def blood_splash(index, colour):
    drops = particles(SOFT, colour, [0.3, 0, 0, 0], (0.3, 0.6), (1.5, 3.5), (0.08, 0.2), burst=14,
                      gravity=1.0, radius=0.05, end_size=0.6)
    return {"name": "BloodSplash%d" % index,
            "components": [drops, {"$type": "DunorGame.Particles.FadeOutParticles", "DelayBeforeFade": 0.2,
                                   "StartedFadeProgress": 0.3}]}


def sparks():
    return particles(ADDITIVE, [1, 0.85, 0.4, 1], [1, 0.4, 0.1, 0], (0.2, 0.4), (4, 9), (0.2, 0.35),
                     radius=0.05, end_size=0.2, play=False)


def smoke_puff():
    puff = particles(SOFT, [0.3, 0.3, 0.3, 0.7], [0.4, 0.4, 0.4, 0], (1.2, 2.0), (0.5, 1.5), (0.8, 1.6),
                     rate=6, loop=True, gravity=-0.05, radius=0.2, end_size=2.0)
    return {"name": "SmokePuff",
            "components": [puff, {"$type": "DunorGame.Particles.EmitOnEnable"},
                           {"$type": "DunorGame.Particles.FadeOutParticles", "DelayBeforeFade": 1.5,
                            "StartedFadeProgress": 1.0}]}


def barrel_explosion():
    return {"name": "BarrelExplosion",
            "components": [{"$type": "DunorGame.Effects.Explosion",
                            "AffectedLayerMask": ["Default", "Character", "BigDynamic", "SmallDynamic",
                                                  "SimpleStaticObject", "Player"],
                            "ExplosionBlockerLayerMask": ["ComplexStaticObject"],
                            "ExplosionFxPrefab": {"template": "templates/weapons/ExplosionFx.json"},
                            "ExplosionRange": 6, "MaxDamage": 150, "MaxForce": 600,
                            "ChangeHumanOnRagdoll": True}]}


def barrel():
    red = "materials/city/HydrantRed.json"
    return {"name": "ExplosiveBarrel", "layer": "BigDynamic",
            "components": [{"$type": "Engine.BoxCollider", "center": [0, 0.5, 0], "size": [0.6, 1.0, 0.6]},
                           {"$type": "DunorGame.Character.HitEntity", "HitEffect": "Sparks",
                            "Health": {"Name": "Health", "Max": 100, "Current": 100}},
                           {"$type": "DunorGame.Effects.ExplodeOnDeath",
                            "ExplosionPrefab": {"template": "templates/weapons/BarrelExplosion.json"},
                            "SmokePrefab": {"template": "templates/weapons/SmokePuff.json"}}],
            "children": [
                {"name": "Body", "layer": "BigDynamic", "transform": {"position": [0, 0.5, 0], "scale": [0.56, 1.0, 0.56]},
                 "components": [{"$type": "Engine.MeshFilter", "sharedMesh": "builtin/Cylinder"},
                                {"$type": "Engine.MeshRenderer", "sharedMaterials": [red]}]},
                {"name": "Band", "layer": "BigDynamic", "transform": {"position": [0, 0.72, 0], "scale": [0.6, 0.06, 0.6]},
                 "components": [{"$type": "Engine.MeshFilter", "sharedMesh": "builtin/Cylinder"},
                                {"$type": "Engine.MeshRenderer", "sharedMaterials": ["materials/city/Metal.json"]}]}]}


def weapon_effects():
    fallback = particles(ADDITIVE, [1, 0.62, 0.2, 1], [1, 0.2, 0, 0], (0.4, 0.8), (3, 7), (1.2, 2.4),
                         radius=0.5, end_size=0.3, play=False)
    return {"name": "WeaponEffects",
            "components": [{"$type": "DunorGame.Character.Extras.ExplosionSFX", "PrefabDestructTime": 3}],
            "children": [{"name": "FallbackBlast", "components": [fallback]}]}


# The range ahead of the start: the launchers stand by the road, aimed at a group of bystanders with a
# barrel among them further down the street, more than a blast's reach beyond the barrels.
# The fire bomb's launcher stands right before the start, so that its fire burns in the middle of the view.
LAUNCHERS = [("RocketLauncher", (-3, 1.2, -435)), ("GrenadeLauncher", (-4, 1.2, -435)),
             ("FireBombLauncher", (6.5, 1.2, -434.5)), ("FireEyes", (-5, 1.2, -435))]
LAUNCHER_YAW = 185
# Bystander_E stands aside, for the fire area.
BYSTANDERS = [("Bystander_A", (-5, -460)), ("Bystander_B", (-3.5, -460.5)), ("Bystander_C", (-4.3, -462)),
              ("Bystander_D", (-1, -463.5)), ("Bystander_E", (-4, -416))]
RANGE_BARREL = ("Barrel_E", (-4.3, -459.4))
RANGE_PROPS = [("Bin", "Bin_Range", (-6, -461.5))]
CHARACTER_LAYERS = ["Default", "Character", "BigDynamic", "SmallDynamic", "SimpleStaticObject", "Player"]


def explosion(name, damage, rng, force):
    """One blast template per caller: a pooled blast keeps the values its caller gave it."""
    return {"name": name,
            "components": [{"$type": "DunorGame.Effects.Explosion", "AffectedLayerMask": CHARACTER_LAYERS,
                            "ExplosionBlockerLayerMask": ["ComplexStaticObject"],
                            "ExplosionFxPrefab": {"template": "templates/weapons/ExplosionFx.json"},
                            "ExplosionRange": rng, "MaxDamage": damage, "MaxForce": force,
                            "ChangeHumanOnRagdoll": True,
                            "ForceMultipliers": {"none": 1, "car": 1, "motorcycle": 1, "human": 1,
                                                 "ragdoll": 1, "PDO": 0.3}}]}


def smoke_trail(name, size, rate):
    puff = particles(SOFT, [0.75, 0.74, 0.72, 0.7], [0.5, 0.5, 0.5, 0], (1.0, 1.8), (0.1, 0.4), size,
                     rate=rate, loop=True, gravity=-0.03, radius=0.05, end_size=3.0, play=False,
                     max_particles=300)
    return {"name": name, "components": [puff]}


def mesh(name, shape, material, position=(0, 0, 0), scale=(1, 1, 1), rotation=None, layer="SmallDynamic"):
    t = {"position": list(position), "scale": list(scale)}
    if rotation:
        t["rotation"] = {"euler": list(rotation)}
    return {"name": name, "layer": layer, "transform": t,
            "components": [{"$type": "Engine.MeshFilter", "sharedMesh": "builtin/" + shape},
                           {"$type": "Engine.MeshRenderer", "sharedMaterials": [material]}]}


def flame_child():
    fire = particles(ADDITIVE, [1, 0.7, 0.25, 1], [1, 0.2, 0, 0], (0.1, 0.2), (0.5, 1.5), (0.25, 0.45),
                     rate=60, loop=True, radius=0.05, end_size=0.2)
    return {"name": "Trail", "layer": "SmallDynamic", "active": False, "transform": {"position": [0, 0, -0.35]},
            "components": [fire]}


def shot(name, kind, body, extra, gravity, mass, radius, children, trail=None):
    component = {"$type": kind, "Trail": "Trail", "DamageType": "Explosion", **extra}
    if trail:
        component["DetachedTrail"] = {"template": "templates/weapons/%s.json" % trail}
        component["DetachedTrailLifeTime"] = 2.5
    return {"name": name, "layer": "SmallDynamic",
            "components": [{"$type": "Engine.Rigidbody", "mass": mass, "useGravity": gravity,
                            "collisionDetectionMode": "ContinuousDynamic"},
                           {"$type": "Engine.SphereCollider", "radius": radius}, component],
            "children": body + [flame_child()] + children}


def rocket():
    body = [mesh("Body", "Cylinder", "materials/city/Metal.json", scale=(0.12, 0.3, 0.12), rotation=(90, 0, 0)),
            mesh("Warhead", "Sphere", "materials/city/HydrantRed.json", position=(0, 0, 0.3),
                 scale=(0.13, 0.13, 0.2))]
    return shot("Rocket", "DunorGame.Weapon.BallisticProjectile", body,
                {"ExplosionPrefab": {"template": "templates/weapons/RocketExplosion.json"},
                 "ExplosionRange": 7, "ExplosionDamage": 120, "ExplosionForce": 900, "ProjectileDamage": 40,
                 "LifeTime": 6, "MaxFlightDistance": 250}, False, 2, 0.15, [], trail="RocketSmokeTrail")


def grenade():
    body = [mesh("Body", "Sphere", "materials/city/BinGreen.json", scale=(0.18, 0.18, 0.22))]
    return shot("Grenade", "DunorGame.Weapon.BallisticProjectile", body,
                {"ExplosionPrefab": {"template": "templates/weapons/GrenadeExplosion.json"},
                 "ExplosionRange": 5, "ExplosionDamage": 90, "ExplosionForce": 600, "ProjectileDamage": 10,
                 "LifeTime": 3, "MaxFlightDistance": 150}, True, 0.6, 0.12, [], trail="GrenadeSmokeTrail")


def fire_bomb():
    body = [mesh("Bottle", "Cylinder", "materials/Glass.json", scale=(0.12, 0.16, 0.12)),
            mesh("Rag", "Cube", "materials/city/Wood.json", position=(0, 0.18, 0), scale=(0.05, 0.08, 0.05))]
    return shot("FireBomb", "DunorGame.Weapon.EffectAreaProjectile", body,
                {"ExplosionPrefab": {"template": "templates/weapons/FireBombExplosion.json"},
                 "AreaEffectPrefab": {"template": "templates/weapons/FireArea.json"}, "ReturnToPoolDelay": 3,
                 "ExplosionRange": 3, "ExplosionDamage": 15, "ProjectileDamage": 5, "LifeTime": 5,
                 "MaxFlightDistance": 150}, True, 0.5, 0.1, [])


def fire_area():
    flames = particles(ADDITIVE, [1, 0.55, 0.12, 1], [1, 0.1, 0, 0], (0.6, 1.1), (0.3, 0.9), (0.9, 1.6),
                       rate=110, loop=True, gravity=-0.35, radius=1.0, end_size=0.3, max_particles=400)
    flames["shape"] = {"shapeType": "Circle", "radius": 1.0}
    embers = particles(ADDITIVE, [1, 0.85, 0.4, 1], [1, 0.3, 0, 0], (0.6, 1.2), (1, 3), (0.05, 0.12),
                       rate=25, loop=True, gravity=-0.4, radius=1.0, end_size=0.5)
    smoke = particles(SOFT, [0.2, 0.19, 0.18, 0.6], [0.3, 0.3, 0.3, 0], (1.5, 2.5), (0.8, 1.6), (1.0, 1.8),
                      rate=8, loop=True, gravity=-0.05, radius=0.8, end_size=2.5)
    vfx = {"$type": "DunorGame.Effects.AreaVFX", "ScaleMultiplier": [0.5, 0, 0.5], "SampleCollider": ".",
           "GameObjects": ["Vfx/Flames", "Vfx/Embers", "Vfx/Smoke"]}
    return {"name": "FireArea",
            "components": [{"$type": "Engine.SphereCollider", "radius": 1.5, "isTrigger": True},
                           {"$type": "DunorGame.Effects.DamageOverTimeArea", "EffectDuration": 8,
                            "AffectedLayers": CHARACTER_LAYERS, "VisualEffects": "Vfx", "MinRadius": 1.5,
                            "MaxRadius": 2.5, "GrowPerSecond": 0.25, "TicPeriod": 0.5, "DamagePerTic": 8,
                            "DamageType": "Energy"}],
            "children": [{"name": "Vfx", "components": [vfx],
                          "children": [{"name": "Flames", "transform": {"rotation": {"euler": [-90, 0, 0]}},
                                        "components": [flames]},
                                       {"name": "Embers", "components": [embers]},
                                       {"name": "Smoke", "transform": {"position": [0, 1, 0]},
                                        "components": [smoke]}]}]}


def launcher(name, kind, ranged_type, projectile, speed, curve, damage, delay, body, name_in_list="None",
             extra=None):
    component = {"$type": kind, "WeaponType": "Grenade" if ranged_type == "Launcher" else "Ranged",
                 "RangedWeaponType": ranged_type, "WeaponNameInList": name_in_list, "Damage": damage,
                 "AttackDelay": delay, "Muzzle": "Muzzle", "AmmoCartridgeCapacity": 4, "ammoInCartridgeCount": 4,
                 "AmmoOutOfCartridgeCount": 20, "RechargeDelay": 1.5}
    if projectile:
        component.update({"Projectile": {"template": "templates/weapons/%s.json" % projectile},
                          "ProjectileSpeedRate": speed, "CurveRate": curve})
    component.update(extra or {})
    return {"name": name, "components": [component],
            "children": body + [{"name": "Muzzle", "transform": {"position": [0, 0, 0.75]}}]}


def weapons():
    tube = [mesh("Tube", "Cylinder", "materials/city/Metal.json", scale=(0.16, 0.6, 0.16), rotation=(90, 0, 0),
                 layer="Default")]
    short = [mesh("Tube", "Cylinder", "materials/city/BinGreen.json", scale=(0.2, 0.35, 0.2), rotation=(90, 0, 0),
                  layer="Default")]
    eyes = [mesh("Visor", "Cube", "materials/city/HydrantRed.json", scale=(0.5, 0.12, 0.15), layer="Default")]
    fire_eyes = launcher("FireEyes", "DunorGame.Weapon.FireEyes", "Lasergun", None, 0, 0, 25, 0.3, eyes,
                         extra={"SecondMuzzle": "SecondMuzzle", "AmmoCartridgeCapacity": 30,
                                "ammoInCartridgeCount": 30, "AmmoOutOfCartridgeCount": 0})
    fire_eyes["components"].append({"$type": "DunorGame.Weapon.FireEyesTracer",
                                    "LaserPrefab": {"template": "templates/weapons/LaserLine.json"},
                                    "SegmentLength": 3, "LaserScatter": 0.15, "LifeTime": 0.3})
    fire_eyes["children"] = eyes + [{"name": "Muzzle", "transform": {"position": [-0.12, 0, 0.1]}},
                                    {"name": "SecondMuzzle", "transform": {"position": [0.12, 0, 0.1]}}]
    return {"RocketLauncher": launcher("RocketLauncher", "DunorGame.Weapon.RangeWeaponProjectile", "RocketLauncher",
                                       "Rocket", 40, 0, 40, 1.2, tube, "RPG"),
            "GrenadeLauncher": launcher("GrenadeLauncher", "DunorGame.Weapon.RangeWeaponProjectile", "Launcher",
                                        "Grenade", 18, 0.3, 10, 0.8, short, "Launcher"),
            "FireBombLauncher": launcher("FireBombLauncher", "DunorGame.Weapon.RangeWeaponProjectile", "Launcher",
                                         "FireBomb", 12, 0.35, 5, 1.0, short),
            "FireEyes": fire_eyes}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--assets", default="assets")
    args = ap.parse_args()
    out = os.path.join(args.assets, "templates", "weapons")
    os.makedirs(out, exist_ok=True)
    templates = {"ExplosionFx": explosion_fx(), "BarrelExplosion": barrel_explosion(),
                 "ExplosiveBarrel": barrel(), "BloodSplash1": blood_splash(1, [0.55, 0.02, 0.02, 1]),
                 "BloodSplash2": blood_splash(2, [0.4, 0.0, 0.03, 1]), "SmokePuff": smoke_puff(),
                 "WeaponEffects": weapon_effects(),
                 "Sparks": {"name": "Sparks", "components": [sparks()]},
                 "RocketExplosion": explosion("RocketExplosion", 120, 7, 900),
                 "GrenadeExplosion": explosion("GrenadeExplosion", 90, 5, 600),
                 "FireBombExplosion": explosion("FireBombExplosion", 15, 3, 150),
                 "RocketSmokeTrail": smoke_trail("RocketSmokeTrail", (0.35, 0.6), 70),
                 "GrenadeSmokeTrail": smoke_trail("GrenadeSmokeTrail", (0.15, 0.3), 40),
                 "Rocket": rocket(), "Grenade": grenade(), "FireBomb": fire_bomb(), "FireArea": fire_area()}
    templates.update(weapons())
    for name, t in templates.items():
        gen_city.write_objects(os.path.join(out, name + ".json"), t)

    scene_path = os.path.join(args.assets, "scenes", "Game.json")
    children = [{"template": "templates/weapons/ExplosiveBarrel.json", "name": name,
                 "transform": {"position": [x, GROUND, z]}} for name, (x, z) in BARRELS]
    children += [{"template": "templates/props/%s.json" % kind, "name": name,
                  "transform": {"position": [x, GROUND, z]}} for kind, name, (x, z) in PROPS]
    weapon_range = [{"template": "templates/weapons/%s.json" % name, "name": name,
                     "transform": {"position": list(at), "rotation": {"euler": [0, LAUNCHER_YAW, 0]}}}
                    for name, at in LAUNCHERS]
    # The lake shore's bystander (tools/characters/gen_human_ragdoll.py): one civilian template for the city.
    weapon_range += [{"template": "templates/characters/Bystander.json", "name": name,
                      "transform": {"position": [x, GROUND, z], "rotation": {"euler": [0, 20, 0]}}}
                     for name, (x, z) in BYSTANDERS]
    name, (x, z) = RANGE_BARREL
    weapon_range.append({"template": "templates/weapons/ExplosiveBarrel.json", "name": name,
                         "transform": {"position": [x, GROUND, z]}})
    weapon_range += [{"template": "templates/props/%s.json" % kind, "name": name,
                      "transform": {"position": [x, GROUND, z]}} for kind, name, (x, z) in RANGE_PROPS]
    ours = [{"template": "templates/weapons/WeaponEffects.json", "name": "WeaponEffects"},
            {"name": "ExplosiveBarrels", "children": children},
            {"name": "WeaponRange", "children": weapon_range}]
    place_roots(scene_path, ours)


PLAYER_LINE = '{"template": "templates/characters/Player.json"'


def edit_player_line(scene_path, edit):
    """Hands the player's line in the scene, parsed, to edit(obj), which changes it in place (its
    overrides, mostly), and writes it back where it stands; the rest of the scene is left alone."""
    with open(scene_path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    found = False
    for i, line in enumerate(lines):
        stripped = line.strip()
        if not stripped.startswith(PLAYER_LINE):
            continue
        found = True
        comma = stripped.endswith(",")
        obj = json.loads(stripped.rstrip(","))
        edit(obj)
        lines[i] = line[:len(line) - len(line.lstrip())] + gen_city.compact(obj) + ("," if comma else "")
    if not found:
        raise SystemExit("no player in " + scene_path)
    text = "\n".join(lines)
    json.loads(text)
    with open(scene_path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def override_player_component(scene_path, component):
    """Puts `component` into the overrides of the player's root object, in place of an earlier one of
    its type, after the others."""
    def edit(obj):
        root = obj.setdefault("overrides", {}).setdefault(".", {})
        root["components"] = [c for c in root.get("components", [])
                              if c.get("$type") != component["$type"]] + [component]
    edit_player_line(scene_path, edit)


if __name__ == "__main__":
    main()
