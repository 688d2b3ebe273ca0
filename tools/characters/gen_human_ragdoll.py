#!/usr/bin/env python3
"""Writes the humanoid ragdoll and the pieces that humans carry for the ground and the water.
Run from the repository root; the output is committed.

    tools/characters/gen_human_ragdoll.py [--assets assets]

Outputs, under assets/templates/characters/:
    HumanRagdoll.json   a pooled ragdoll with the humanoid skeleton's bone names (the pose copy matches
                        bones by name): eleven bodies joined by character joints, drawn as shaded limbs,
                        and an animator (off) that the get-up drives
    HumanWakeUp.json    the pooled wake-up and the ragdoll's status that stand a knocked-down human or NPC
                        up again; its water sensor drowns a body that lands in deep water
    BoneSource.json     the pooled marker the ragdoll's status puts on each of its receiving bones
    CharacterWaterSensor.json  the water sensor of NPCs and lying bodies, with ripples
    HumanSensors.json   the surface sensor (ground and water below, water volumes around) with ripples
    PlayerSensors.json  the same for the player, whose sensor also drives the underwater camera effect
    Bystander.json      a human standing on the lake shore: a body, the humanoid model, the sensors
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from json_asset import write_json  # noqa: E402

# The humanoid skeleton of templates/characters/Humanoid.json: bone -> (parent, local position).
SKELETON = [
    ("hips", None, (0.0, 0.95, 0.0)),
    ("spine", "hips", (0.0, 0.1, 0.0)),
    ("chest", "spine", (0.0, 0.25, 0.0)),
    ("neck", "chest", (0.0, 0.25, 0.0)),
    ("head", "neck", (0.0, 0.1, 0.0)),
    ("shoulder.L", "chest", (-0.05, 0.2, 0.0)),
    ("upper_arm.L", "shoulder.L", (-0.13, 0.0, 0.0)),
    ("forearm.L", "upper_arm.L", (-0.28, 0.0, -0.02)),
    ("hand.L", "forearm.L", (-0.26, 0.0, 0.0)),
    ("shoulder.R", "chest", (0.05, 0.2, 0.0)),
    ("upper_arm.R", "shoulder.R", (0.13, 0.0, 0.0)),
    ("forearm.R", "upper_arm.R", (0.28, 0.0, -0.02)),
    ("hand.R", "forearm.R", (0.26, 0.0, 0.0)),
    ("thigh.L", "hips", (-0.1, -0.05, 0.0)),
    ("shin.L", "thigh.L", (0.0, -0.43, 0.02)),
    ("foot.L", "shin.L", (0.0, -0.42, 0.0)),
    ("toe.L", "foot.L", (0.0, -0.05, 0.13)),
    ("thigh.R", "hips", (0.1, -0.05, 0.0)),
    ("shin.R", "thigh.R", (0.0, -0.43, 0.02)),
    ("foot.R", "shin.R", (0.0, -0.42, 0.0)),
    ("toe.R", "foot.R", (0.0, -0.05, 0.13)),
]

# bone -> (mass kg, collider); the bodies of the ragdoll. A capsule's direction: 0 x, 1 y, 2 z.
def capsule(center, height, radius, direction):
    return {"$type": "Engine.CapsuleCollider", "center": list(center), "height": height, "radius": radius,
            "direction": direction}


def limbs(side, s):
    # The upper arm's body sits on the shoulder bone, so that the arm swings about the shoulder and the
    # shoulder bone, which takes the ragdoll's hits, has a body.
    return {
        "shoulder." + side: (2.0, capsule((s * 0.27, 0, 0), 0.32, 0.055, 0)),
        "forearm." + side: (1.5, capsule((s * 0.2, 0, 0), 0.44, 0.05, 0)),
        "thigh." + side: (6.0, capsule((0, -0.21, 0), 0.46, 0.08, 1)),
        "shin." + side: (4.0, capsule((0, -0.24, 0.02), 0.54, 0.06, 1)),
    }


BODIES = {
    "hips": (10.0, {"$type": "Engine.BoxCollider", "center": [0, 0, 0], "size": [0.32, 0.2, 0.2]}),
    "chest": (12.0, capsule((0, 0.05, 0), 0.46, 0.15, 1)),
    "head": (4.0, {"$type": "Engine.SphereCollider", "center": [0, 0.1, 0], "radius": 0.11}),
}
BODIES.update(limbs("L", -1))
BODIES.update(limbs("R", 1))

# bone -> (twist low, twist high, swing 1, swing 2) in degrees, about the bone's own axes.
LIMITS = {"chest": (-20, 20, 25, 25), "head": (-30, 30, 35, 30), "shoulder": (-40, 40, 70, 50),
          "forearm": (-5, 120, 10, 10), "thigh": (-20, 80, 35, 25), "shin": (-120, 5, 8, 8)}

SURFACE_LAYERS = ["Default", "Water", "Terrain", "ComplexStaticObject", "SimpleStaticObject"]


def paths():
    out = {}
    for name, parent, _ in SKELETON:
        out[name] = (out[parent] + "/" if parent else "metarig/") + name
    return out


def body_parent(bone):
    """The nearest ancestor with a body: what the bone's joint holds on to."""
    parents = {n: p for n, p, _ in SKELETON}
    p = parents[bone]
    while p and p not in BODIES:
        p = parents[p]
    return p


def joint(bone, p):
    key = bone.split(".")[0]
    low, high, s1, s2 = LIMITS[key]
    return {"$type": "Engine.CharacterJoint", "connectedBody": {"object": p[body_parent(bone)], "component": "Engine.Rigidbody"},
            "axis": [1, 0, 0], "swingAxis": [0, 0, 1],
            "lowTwistLimit": {"limit": low}, "highTwistLimit": {"limit": high},
            "swing1Limit": {"limit": s1}, "swing2Limit": {"limit": s2}}


def bone_object(name, p):
    local = next(pos for n, _, pos in SKELETON if n == name)
    o = {"name": name, "transform": {"position": [round(v, 3) for v in local]}}
    if name in BODIES:
        mass, collider = BODIES[name]
        comps = [{"$type": "Engine.Rigidbody", "mass": mass, "drag": 0.05, "angularDrag": 0.5}, collider]
        if body_parent(name):
            comps.append(joint(name, p))
        o["components"] = comps
    kids = [bone_object(n, p) for n, parent, _ in SKELETON if parent == name]
    if kids:
        o["children"] = kids
    return o


def skin(p):
    return {"$type": "Engine.SkinnedMeshRenderer", "rootBone": "metarig/hips", "bones": [p[n] for n, _, _ in SKELETON]}


def ragdoll():
    p = paths()
    # The animator stays off while the body lies; the wake-up lends it the get-up controller.
    animator = {"$type": "Engine.Animator", "avatar": "anim/skeletons/Humanoid.json", "applyRootMotion": False,
                "enabled": False}
    return {"name": "HumanRagdoll", "layer": "SmallDynamic", "components": [animator, skin(p)],
            "children": [{"name": "metarig", "children": [bone_object("hips", p)]}]}


GROUND_LAYERS = ["Default", "Terrain", "SimpleStaticObject", "ComplexStaticObject"]


def wake_up():
    """The wake-up rides on a lying ragdoll with the ragdoll's status; its animator only lends the get-up
    controller (the clip lengths match tools/anim/controllers.py)."""
    wake = {"$type": "DunorGame.Enemy.RagdollWakeUper", "BlendTime": 0.5, "RayLayerMask": GROUND_LAYERS,
            "WakeUpAnimController": {"object": "GetUpAnimator", "component": "Engine.Animator"},
            "WakeUpFromBackAnimationLength": 2.0, "WakeUpFromChestAnimLength": 1.6}
    status = {"$type": "DunorGame.Enemy.RagdollStatus", "Faction": "Civilian", "HitEffect": "Blood",
              "BoneSource": {"template": "templates/characters/BoneSource.json"},
              "WaterSensor": {"object": "WaterSensor", "component": "DunorGame.Character.CharacterWaterSensor"}}
    getup = {"$type": "Engine.Animator", "controller": "anim/controllers/HumanoidGetUp.json", "enabled": False}
    # The wake-up rides on the hips, so the sensor measures the water over the hips.
    return {"name": "HumanWakeUp", "components": [wake, status],
            "children": [{"name": "GetUpAnimator", "components": [getup]},
                         {"template": "templates/characters/CharacterWaterSensor.json", "name": "WaterSensor"}]}


def bone_source():
    """A copy lies on each receiving bone for one knock-down and goes back to the pool after it. Nothing
    needs it to collide: it carries no collider, so shots, blasts and sensors meet the bone itself."""
    return {"name": "BoneSource", "layer": "Ignore Raycast"}


def sensors(name, sensor_type, extra=(), components=()):
    # The sensor rides on a kinematic body of its own so that its trigger pairs with the static water
    # volumes, and sits on "Ignore Raycast" so that no shot or camera ray stops at it.
    return {"name": name, "layer": "Ignore Raycast", "transform": {"position": [0, 1.0, 0]},
            "components": [{"$type": "Engine.Rigidbody", "isKinematic": True, "useGravity": False},
                           {"$type": "Engine.SphereCollider", "isTrigger": True, "radius": 0.25},
                           {"$type": sensor_type, "SurfaceLayerMask": SURFACE_LAYERS,
                            "CheckingRayLenght": 3}] + list(components),
            "children": [{"name": "WaterRipples", "components": [ripples()]}] + list(extra)}


def proximity():
    """The player's proximity trigger: quiet NPCs that come this near greet the player. On its own
    kinematic body, so that what it meets reaches it alone and not the surface sensor it rides on; on
    "CollisionSensor", which meets characters and props but no other sensor and no shot."""
    return {"name": "Proximity", "layer": "CollisionSensor",
            "components": [{"$type": "Engine.Rigidbody", "isKinematic": True, "useGravity": False},
                           {"$type": "Engine.SphereCollider", "isTrigger": True, "radius": 2.5},
                           {"$type": "DunorGame.Character.CharacterSensor"}]}


def ripples():
    return {"$type": "Engine.ParticleSystem", "sharedMaterials": ["materials/Particle.json"],
            "main": {"duration": 1.0, "loop": False, "startLifetimeRange": [0.8, 1.2], "startSpeedRange": [0.2, 0.5],
                     "startSizeRange": [0.6, 0.9], "startColor": [0.85, 0.93, 1, 0.6], "gravityModifier": 0.0,
                     "simulationSpace": "World", "playOnAwake": False, "maxParticles": 60},
            "emission": {"rateOverTime": 0.0}, "shape": {"shapeType": "Circle", "radius": 0.4},
            "sizeOverLifetime": {"enabled": True, "start": 0.6, "end": 1.6},
            "colorOverLifetime": {"enabled": True, "start": [1, 1, 1, 1], "end": [1, 1, 1, 0]}}


def character_water_sensor():
    """Drowns its entity once the surface lies 1.6 m above the entity. As the surface sensor, it rides on a
    kinematic body of its own (so that its trigger pairs with the static water volumes) on "Ignore
    Raycast"; its owner places it."""
    return {"name": "CharacterWaterSensor", "layer": "Ignore Raycast",
            "components": [{"$type": "Engine.Rigidbody", "isKinematic": True, "useGravity": False},
                           {"$type": "Engine.SphereCollider", "isTrigger": True, "radius": 0.25},
                           {"$type": "DunorGame.Character.CharacterWaterSensor", "DepthForDrowning": 1.6,
                            "DrowningDamage": 10}],
            "children": [{"name": "WaterRipples", "components": [ripples()]}]}


FOOTSTEPS = ["sounds/character/footstep_%d.wav" % i for i in range(1, 5)]
SPLASHES = ["sounds/character/swim_splash_%d.wav" % i for i in range(1, 3)]


def human_fields():
    """What every human's component carries: its sounds, its ragdoll and the ragdoll's wake-up."""
    return {"footsteps": FOOTSTEPS, "SwimSplashes": SPLASHES,
            "Ragdoll": {"template": "templates/characters/HumanRagdoll.json"},
            "RagdollWakeUper": {"template": "templates/characters/HumanWakeUp.json"}}


def bystander():
    human = dict({"$type": "DunorGame.Character.Human", "Faction": "Civilian",
                  "Health": {"Name": "Health", "Max": 100, "Current": 100}}, **human_fields())
    return {"name": "Bystander", "layer": "Character",
            "components": [{"$type": "Engine.Rigidbody", "mass": 70, "constraints": "FreezeRotation"},
                           {"$type": "Engine.CapsuleCollider", "center": [0, 0.9, 0], "height": 1.8, "radius": 0.3},
                           {"$type": "Engine.AudioSource", "spatialBlend": 1, "maxDistance": 30, "playOnAwake": False},
                           human],
            "children": [{"template": "templates/characters/Humanoid.json", "name": "Model"},
                         {"template": "templates/characters/HumanSensors.json", "name": "Sensors"}]}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--assets", default="assets")
    args = ap.parse_args()
    folder = os.path.join(args.assets, "templates", "characters")
    for name, value in [("HumanRagdoll", ragdoll()), ("HumanWakeUp", wake_up()), ("HumanSensors", sensors("HumanSensors", "DunorGame.Character.SurfaceSensor")),
                        # Pick-ups know the player by the small sensor at its chest: they are taken
                        # when walked into, not from the greeting distance of the proximity trigger.
                        ("PlayerSensors", sensors("PlayerSensors", "DunorGame.Character.PlayerSurfaceSensor", [proximity()],
                                                  [{"$type": "DunorGame.Character.CharacterSensor"}])),
                        ("Bystander", bystander()), ("BoneSource", bone_source()),
                        ("CharacterWaterSensor", character_water_sensor())]:
        write_json(os.path.join(folder, name + ".json"), value)


if __name__ == "__main__":
    main()
