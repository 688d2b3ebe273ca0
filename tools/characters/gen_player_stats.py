#!/usr/bin/env python3
"""Writes the player's template: the humanoid body with its capsule, rigid body, animator controller and
animation controller, the player's stats (the value of each upgradable stat at upgrade levels 0 to 5,
money and level bounds) and its start-up component. tools/weapons/gen_player_weapons.py then adds the
weapon controller, the store profile and the weapons, so run it after this one. Run from the repository
root; the output is committed.

    tools/characters/gen_player_stats.py [--assets assets]
"""
import argparse
import json
import os

from gen_human_ragdoll import human_fields  # the ragdoll, wake-up and sounds every human carries

# stat: (level 0, step per level); levels 1..5 add the step each time, rounded to 3 decimals.
UPGRADES = [
    ("Health", 100, 30),
    ("HealthRegeneration", 0, 0.5),
    ("Stamina", 100, 20),
    ("StaminaRegeneration", 1, 0.2),
    ("DrivingMaxSpeed", 1, 0.05),
    ("CarAcceleration", 1, 0.05),
    ("MeleeWeaponDamage", 1, 0.2),
    ("MeleeWeaponAttackSpeed", 1, 0.1),
    ("ScatterBullets", 1, -0.15),
    ("SpecialWeaponDamage", 1, 0.2),
    ("SpecialWeaponStaminaCost", 30, -3),
    ("SuperFlySpeedMult", 1, 0.1),
    ("SuperFlySprintStaminaCost", 10, -1),
    ("ExplosionDamageMult", 1, 0.1),
    ("ExplosionForceMult", 1, 0.1),
    ("BulletsDefence", 0, 0.05),
    ("EnergyDefence", 0, 0.05),
    ("ExplosionsDefence", 0, 0.05),
]


def table(name, start, step):
    values = [round(start + step * level, 3) for level in range(6)]
    return {"name": name, "stat": name, "values": [int(v) if v == int(v) else v for v in values]}


def player():
    stats = {
        "TimeForFullStaminaRegeneration": 60,
        "experience": {"Name": "Experience", "Max": 1000},
        "level": {"Name": "Level", "Max": 100},
        "stamina": {"Name": "Stamina", "Max": 100},
        "money": {"Name": "Money", "Max": 99999999},
        "upgradeValues": [table(*u) for u in UPGRADES],
    }
    # What the feet stand on and what the glide test looks through.
    ground = ["Default", "Terrain", "BigDynamic", "ComplexStaticObject", "SimpleStaticObject"]
    return {
        "template": "templates/characters/Humanoid.json",
        "name": "Player",
        "tag": "Player",
        "layer": "Player",
        "components": [
            # The controller moves the body from the root motion itself.
            {"$type": "Engine.Animator", "controller": "anim/controllers/HumanoidPlayer.json",
             "applyRootMotion": True},
            {"$type": "Engine.Rigidbody", "mass": 70, "drag": 0, "constraints": "FreezeRotation",
             "interpolation": "Interpolate", "collisionDetectionMode": "Continuous"},
            {"$type": "Engine.CapsuleCollider", "radius": 0.3, "height": 1.8,
             "material": "physics/ZeroFriction.json"},
            {"$type": "Engine.AudioSource", "spatialBlend": 1, "maxDistance": 40, "playOnAwake": False},
            {"$type": "DunorGame.Character.Player", "Faction": "Player",
             "Health": {"Name": "Health", "Max": 100, "Current": 100}, "SwimOffset": -1.6,
             "StartingWeaponName": "M4MB", "stats": stats,
             # The smash button's blast (tools/characters/gen_climb_spots.py writes it).
             "SmashPrefab": {"template": "templates/characters/SmashExplosion.json"}, **human_fields()},
            # A jump of 7 m/s lands below the fall-damage speed (9); 12 would hurt on every landing.
            {"$type": "DunorGame.Character.CharacterController.AnimationController", "jumpPower": 7,
             "EnableClimbWalls": True, "useRope": True, "UseSuperFly": True, "useSuperheroLandings": False,
             # What a jump vaults.
             "ObstaclesLayerMask": ["Default", "BigDynamic", "ComplexStaticObject", "SimpleStaticObject"],
             # The rope flies to buildings and pulls people, bodies and the street's props; water stops it.
             "WallsLayerMask": ["ComplexStaticObject"],
             "DragLayerMask": ["Character", "BigDynamic", "SmallDynamic", "SimpleStaticObject"],
             "DoNotShootThroughThisLayerMask": ["Water"], "StaminaCost": 10, "rope": "Rope",
             "advancedSettings": {
                 "zeroFrictionMaterial": "physics/ZeroFriction.json",
                 "highFrictionMaterial": "physics/HighFriction.json",
                 "GroundLayerMask": ground,
                 "IdlelookAtWeights": {"weight": 1, "bodyWeight": 0.2, "headWeight": 1, "clampWeight": 0.5},
                 "AimlookAtWeights": {"weight": 1, "bodyWeight": 0.6, "headWeight": 1, "clampWeight": 0.4},
                 "FlyAimlookAtWeights": {"weight": 1, "bodyWeight": 0.4, "headWeight": 1, "clampWeight": 0.5}}},
            # Walking itself to a vehicle door; off until then.
            {"$type": "Engine.NavMeshAgent", "enabled": False, "radius": 0.3, "height": 1.8},
            # Stops a fast fall or flight short of a thin wall it would pass through between two steps.
            {"$type": "DunorGame.Character.DontGoThroughThings"},
            # Starts the parts in their order, the weapon controller and store profile added below included.
            {"$type": "DunorGame.Character.PlayerInitializer"},
        ],
        "children": [
            # What the on-foot camera follows: a point at shoulder height.
            {"name": "CameraTarget", "transform": {"position": [0, 1.4, 0]}},
            {"template": "templates/characters/PlayerSensors.json", "name": "Sensors"},
            # The two rays that find a wall to climb, at knee and head height.
            {"template": "templates/characters/ClimbingSensors.json", "name": "ClimbingSensors"},
            {"template": "templates/characters/abilities/Rope.json", "name": "Rope"},
        ],
        # Where the rope leaves the body: the right hand (the rope looks the object up by this name).
        "overrides": {"metarig/hips/spine/chest/shoulder.R/upper_arm.R/forearm.R/hand.R": {
            "children": [{"name": "HookPlaceholder"}]}},
    }


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--assets", default="assets")
    args = ap.parse_args()
    path = os.path.join(args.assets, "templates", "characters", "Player.json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(player(), f, indent=2)
        f.write("\n")
    print("wrote", path)


if __name__ == "__main__":
    main()
