#!/usr/bin/env python3
"""Writes the blast, blood, sparks and smoke templates and the explosive barrels of the city.

    templates/weapons/*.json   the effect templates, the barrel and its blast
    scenes/Game.json           the root objects "WeaponEffects" and "ExplosiveBarrels" (replaced,
                               everything else kept)

Run from the repository root: python3 tools/weapons/gen_weapon_effects.py [--assets assets]
"""
import argparse
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "city"))
import gen_city  # noqa: E402  (the scene's own layout and writer)

ADDITIVE = "materials/ParticleAdditive.json"
SOFT = "materials/Particle.json"

# Ahead of the player's start (6, -432), in the camera's view, clear of the showcase humanoid at (9, -430).
BARRELS = [("Barrel_A", (5, -423)), ("Barrel_B", (6.5, -422)), ("Barrel_C", (10, -419)),
           ("Barrel_D", (2, -440))]
# A bin and a bench beside the first barrels, to be thrown by the blast.
PROPS = [("Bin", "Bin_Barrels", (5.5, -425.5)), ("Bench", "Bench_Barrels", (7.5, -424.5))]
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


def write(path, obj):
    gen_city.write(path, gen_city.dump_objects(obj))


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
                 "Sparks": {"name": "Sparks", "components": [sparks()]}}
    for name, t in templates.items():
        write(os.path.join(out, name + ".json"), t)

    scene_path = os.path.join(args.assets, "scenes", "Game.json")
    children = [{"template": "templates/weapons/ExplosiveBarrel.json", "name": name,
                 "transform": {"position": [x, GROUND, z]}} for name, (x, z) in BARRELS]
    children += [{"template": "templates/props/%s.json" % kind, "name": name,
                  "transform": {"position": [x, GROUND, z]}} for kind, name, (x, z) in PROPS]
    ours = [{"template": "templates/weapons/WeaponEffects.json", "name": "WeaponEffects"},
            {"name": "ExplosiveBarrels", "children": children}]
    place_roots(scene_path, ours)


def place_roots(scene_path, ours):
    """Puts our root objects into the scene, one line each, replacing their earlier lines and leaving
    every other line as it is."""
    with open(scene_path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    names = {o["name"] for o in ours}
    end = max(i for i, line in enumerate(lines) if line.strip() == "]")
    kept = []
    for i, line in enumerate(lines[:end]):
        stripped = line.strip().rstrip(",")
        if stripped.startswith("{") and stripped.endswith("}"):
            try:
                if json.loads(stripped).get("name") in names:
                    continue
            except ValueError:
                pass
        kept.append(line)
    while kept and not kept[-1].strip():
        kept.pop()
    kept[-1] = kept[-1].rstrip(",") + ","
    body = ",\n".join("  " + gen_city.compact(o) for o in ours)
    text = "\n".join(kept + [body] + lines[end:])
    json.loads(text)
    with open(scene_path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)

if __name__ == "__main__":
    main()
