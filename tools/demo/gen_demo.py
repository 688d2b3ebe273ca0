#!/usr/bin/env python3
"""Writes the click-to-move demo arena: its scene, templates, animation clips and controller,
materials and HUD pictures.

    python3 tools/demo/gen_demo.py [--assets DIR]

Output (committed, so a checkout runs without this tool):
    assets/scenes/Demo.json
    assets/templates/demo/*.json          avatar, zombie, cave worm, med kit, marker, camera, HUD, crosshair
    assets/anim/clips/zombie/*.json       the zombie's gaits and bite, made from the humanoid walk and run
    assets/anim/clips/worm/*.json         the worm's legacy clips
    assets/anim/controllers/Zombie.json   "Speed", "Injured" and "Die"
    assets/materials/demo/*.json
    assets/textures/demo/*.png

The navigation mesh of the arena (assets/nav/Demo.bin) is baked from the scene by dunor_demo_navmesh,
which has to run after this tool whenever the arena's walls change.
"""

import argparse
import copy
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "anim"))
sys.path.insert(0, os.path.join(HERE, ".."))

import controllers as C  # noqa: E402
from common.json_asset import write_json  # noqa: E402
from common.png import write_png  # noqa: E402

CUBE = "builtin/Cube"
SPHERE = "builtin/Sphere"
MAT = "materials/demo/"
TPL = "templates/demo/"
HUMAN_CLIPS = "anim/clips/humanoid/"
ZOMBIE_CLIPS = "anim/clips/zombie/"
WORM_CLIPS = "anim/clips/worm/"

# The arena: a 40 x 40 floor round the origin with a 2 m wall, and blocks that paths go round.
ARENA = 40
WALL_HEIGHT = 2.0
BLOCKS = [("BlockNorth", (0, 1, 8), (10, 2, 1.5)), ("BlockWest", (-9, 1, -3), (1.5, 2, 9)),
          ("BlockEast", (9, 1, -6), (6, 2, 1.5)), ("Pillar", (4, 1.5, 2), (1.5, 3, 1.5))]
AVATAR_START = (0, 0, -12)
AVATAR_RESERVE = 9999
DUMMY_START = (4, 0, -14)
VISITOR_AT = (-4, 0, -9)
# The enemies start in the far corners, so a visitor has a while to look round before they arrive.
ZOMBIES = [(-16, 0, 16), (16, 0, 17)]
WORMS = [(16, 0, 12)]
MED_KITS = [(-14, 0.3, -14), (6, 0.3, 12), (15, 0.3, -15), (-13, 0.3, 16)]
CROSSHAIR = "DemoCrosshair/Crosshair"

MATERIALS = {
    "Floor": [0.45, 0.42, 0.36, 1], "Wall": [0.55, 0.5, 0.45, 1], "Block": [0.35, 0.38, 0.45, 1],
    "Zombie": [0.38, 0.55, 0.3, 1], "Worm": [0.7, 0.45, 0.5, 1], "WormHead": [0.55, 0.25, 0.3, 1],
    "MedKit": [0.92, 0.92, 0.92, 1], "MedCross": [0.8, 0.1, 0.1, 1], "Dummy": [0.95, 0.7, 0.2, 1],
}


def vec(*v):
    return [round(float(x), 4) for x in v]


def box(name, center, size, material, trigger=False, collider=True, layer=None):
    comps = []
    if collider:
        c = {"$type": "Engine.BoxCollider"}
        if trigger:
            c["isTrigger"] = True
        comps.append(c)
    comps += [{"$type": "Engine.MeshFilter", "sharedMesh": CUBE},
              {"$type": "Engine.MeshRenderer", "sharedMaterials": [MAT + material + ".json"]}]
    o = {"name": name, "transform": {"position": vec(*center), "scale": vec(*size)}, "components": comps}
    if layer:
        o["layer"] = layer
    return o


def arena():
    h = ARENA / 2
    t = 1.0
    children = [box("Floor", (0, -0.5, 0), (ARENA + 2 * t, 1, ARENA + 2 * t), "Floor")]
    y = WALL_HEIGHT / 2
    children += [box("WallNorth", (0, y, h + t / 2), (ARENA + 2 * t, WALL_HEIGHT, t), "Wall"),
                 box("WallSouth", (0, y, -h - t / 2), (ARENA + 2 * t, WALL_HEIGHT, t), "Wall"),
                 box("WallEast", (h + t / 2, y, 0), (t, WALL_HEIGHT, ARENA), "Wall"),
                 box("WallWest", (-h - t / 2, y, 0), (t, WALL_HEIGHT, ARENA), "Wall")]
    children += [box(n, c, s, "Block") for n, c, s in BLOCKS]
    return {"name": "Arena", "children": children}


# ---- Animation ----

ARMS_FORWARD = {"upper_arm.L": (0, 85, 10), "upper_arm.R": (0, -85, -10),
                "forearm.L": (0, 10, 0), "forearm.R": (0, -10, 0)}


def arm_path(bone):
    side = bone[-1]
    p = "metarig/hips/spine/chest/shoulder.%s/upper_arm.%s" % (side, side)
    return p if bone.startswith("upper") else p + "/forearm." + side


def humanoid_clip(assets, name):
    with open(os.path.join(assets, HUMAN_CLIPS, name + ".json")) as f:
        return json.load(f)


def zombie_gait(assets, source, name, speed=1.0, limp=0.0):
    """The humanoid gait with the arms held out in front, slowed by `speed`; `limp` drags one leg."""
    c = humanoid_clip(assets, source)
    c = copy.deepcopy(c)
    c["name"] = name
    c.pop("rootMotion", None)
    c.pop("events", None)
    length = c["length"] / speed
    for track in c["tracks"]:
        for key in ("euler", "position"):
            for k in track.get(key, []):
                k[0] = round(k[0] / speed, 4)
    c["length"] = round(length, 4)
    arms = {arm_path(b): e for b, e in ARMS_FORWARD.items()}
    c["tracks"] = [t for t in c["tracks"] if t["path"] not in arms]
    for path, e in arms.items():
        c["tracks"].append({"path": path, "euler": [[0.0] + list(e), [round(length, 4)] + list(e)]})
    if limp:
        for track in c["tracks"]:
            if track["path"].endswith("thigh.R"):
                for k in track["euler"]:
                    k[1] = round(k[1] * (1 - limp), 4)
            if track["path"] == "metarig/hips":
                for i, k in enumerate(track["euler"]):
                    k[3] = round(k[3] + 8 * limp * math.sin(2 * math.pi * i / max(1, len(track["euler"]) - 1)), 4)
    return c


def zombie_bite():
    """Both arms come down on the victim and rise again."""
    up = {"upper_arm.L": (-40, 85, 10), "upper_arm.R": (-40, -85, -10)}
    down = {"upper_arm.L": (30, 85, 10), "upper_arm.R": (30, -85, -10)}
    tracks = []
    for bone in up:
        tracks.append({"path": arm_path(bone), "euler": [[0.0] + list(up[bone]), [0.5] + list(down[bone]),
                                                         [1.0] + list(up[bone])]})
    tracks.append({"path": "metarig/hips/spine", "euler": [[0.0, 5, 0, 0], [0.5, 25, 0, 0], [1.0, 5, 0, 0]]})
    return {"name": "ZombieAttack", "length": 1.0, "frameRate": 30, "loop": True, "interpolation": "Smooth",
            "tracks": tracks}


def zombie_controller():
    gaits = C.tree1d("Speed", [("Idle", 0)])
    gaits["children"] += [{"motion": ZOMBIE_CLIPS + "ZombieWalk.json", "threshold": 0.5},
                          {"motion": ZOMBIE_CLIPS + "ZombieRun.json", "threshold": 1.0}]
    limp = C.tree1d("Speed", [("Idle", 0)])
    limp["children"] += [{"motion": ZOMBIE_CLIPS + "ZombieLimp.json", "threshold": 0.5},
                         {"motion": ZOMBIE_CLIPS + "ZombieLimpFast.json", "threshold": 1.0}]
    die = [C.to("Dead", C.c("Die"), duration=0.15)]
    return {
        "name": "Zombie",
        "parameters": [C.p("Speed", "Float"), C.p("Injured", "Bool"), C.p("Die", "Bool")],
        "layers": [{"name": "Base Layer", "defaultState": "Walking", "states": [
            C.state("Walking", gaits, [C.to("Limping", C.c("Injured"), duration=0.2)] + die),
            C.state("Limping", limp, [C.to("Walking", C.c("Injured", "IfNot"), duration=0.2)] + die),
            C.state("Dead", HUMAN_CLIPS + "Death.json"),
        ]}],
    }


WORM_SEGMENTS = 6


def worm_clip(name, length, fn, samples=8, loop=True):
    """Keys of each segment's local position from fn(segment, phase 0..1)."""
    tracks = []
    for s in range(WORM_SEGMENTS):
        keys = []
        for i in range(samples + 1):
            phase = i / samples
            x, y, z = fn(s, phase % 1.0 if loop else phase)
            keys.append([round(phase * length, 4), round(x, 4), round(y, 4), round(z, 4)])
        tracks.append({"path": "Body/Seg%d" % s, "position": keys})
    return {"name": name, "length": length, "frameRate": 30, "loop": loop, "interpolation": "Smooth",
            "tracks": tracks}


def seg_rest(s):
    return 0.0, 0.35, 0.9 - 0.36 * s


def worm_clips():
    def idle(s, p):
        x, y, z = seg_rest(s)
        return x, y + 0.04 * math.sin(2 * math.pi * p + s * 0.6), z

    def move(s, p):
        x, y, z = seg_rest(s)
        return x + 0.18 * math.sin(2 * math.pi * p - s * 1.1), y, z

    def attack(s, p):
        x, y, z = seg_rest(s)
        lift = max(0.0, 1 - s / 3) * 0.6 * math.sin(math.pi * p)
        return x, y + lift, z + 0.3 * lift

    def dead(s, p):
        x, y, z = seg_rest(s)
        return x + 0.25 * s * p * (1 if s % 2 else -1), y - 0.22 * p, z

    return [worm_clip("WormIdle", 2.0, idle), worm_clip("WormMove", 0.8, move),
            worm_clip("WormAttack", 1.0, attack), worm_clip("WormDead", 1.0, dead, loop=False)]


# ---- Templates ----

def avatar():
    return {
        "template": "templates/characters/Humanoid.json", "name": "DemoAvatar", "tag": "Player", "layer": "Player",
        "components": [
            {"$type": "Engine.Animator", "controller": "anim/controllers/HumanoidPlayer.json", "applyRootMotion": True},
            {"$type": "Engine.Rigidbody", "mass": 70, "drag": 0, "constraints": "FreezeRotation",
             "interpolation": "Interpolate", "collisionDetectionMode": "Continuous"},
            {"$type": "Engine.CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.3, "height": 1.8,
             "material": "physics/ZeroFriction.json"},
            {"$type": "Engine.AudioSource", "spatialBlend": 1, "maxDistance": 40, "playOnAwake": False},
            {"$type": "DunorGame.Character.Human", "Faction": "Player",
             "Health": {"Name": "Health", "Max": 200, "Current": 200}},
            {"$type": "DunorGame.Character.CharacterController.AnimationController", "jumpPower": 7,
             "EnableClimbWalls": False, "useRope": False, "UseSuperFly": False, "useSuperheroLandings": False,
             "advancedSettings": {"zeroFrictionMaterial": "physics/ZeroFriction.json",
                                  "highFrictionMaterial": "physics/HighFriction.json",
                                  "GroundLayerMask": ["Default"]}},
            {"$type": "Engine.NavMeshAgent", "radius": 0.3, "height": 1.8, "speed": 4, "updatePosition": False,
             "updateRotation": False},
            {"$type": "DunorGame.Weapon.WeaponController", "AudioSource": "."},
            {"$type": "DunorGame.Demo.AIController"},
        ],
        # What the on-foot and death cameras follow, as on the game's player.
        "children": [{"name": "CameraTarget", "transform": {"position": [0, 1.4, 0]}},
                     # The gun a clicked enemy is shot with; the arena has no ammunition to pick up.
                     {"name": "Weapons", "children": [
                         {"template": "templates/weapons/Pistol.json", "name": "Pistol",
                          "components": [{"$type": "DunorGame.Weapon.RangedWeapon",
                                          "AmmoOutOfCartridgeCount": AVATAR_RESERVE}]}]}],
    }


def zombie():
    return {
        "template": "templates/characters/Humanoid.json", "name": "Zombie",
        "components": [
            {"$type": "Engine.Animator", "controller": "anim/controllers/Zombie.json", "applyRootMotion": False},
            {"$type": "Engine.SkinnedMeshRenderer", "sharedMaterials": [MAT + "Zombie.json"]},
            {"$type": "Engine.Rigidbody", "isKinematic": True, "useGravity": False},
            {"$type": "Engine.CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.3, "height": 1.8},
            {"$type": "Engine.NavMeshAgent", "radius": 0.3, "height": 1.8, "speed": 1, "updatePosition": False,
             "updateRotation": False},
            {"$type": "DunorGame.Demo.Zombie", "Faction": "Gang", "Health": {"Name": "Health", "Max": 40, "Current": 40},
             "AttackDistance": 1.5, "AttackTimeout": 1.2},
        ],
    }


def worm():
    segs = []
    for s in range(WORM_SEGMENTS):
        r = 0.5 - 0.05 * s
        segs.append({"name": "Seg%d" % s, "transform": {"position": vec(*seg_rest(s)), "scale": vec(r, r * 0.8, r)},
                     "components": [{"$type": "Engine.MeshFilter", "sharedMesh": SPHERE},
                                    {"$type": "Engine.MeshRenderer",
                                     "sharedMaterials": [MAT + ("WormHead" if s == 0 else "Worm") + ".json"]}]})
    return {
        "name": "CaveWorm",
        "components": [
            {"$type": "Engine.Rigidbody", "isKinematic": True, "useGravity": False},
            {"$type": "Engine.CapsuleCollider", "center": [0, 0.35, 0], "radius": 0.35, "height": 2.4, "direction": 2},
            {"$type": "Engine.NavMeshAgent", "radius": 0.4, "height": 0.8, "speed": 2, "updatePosition": False,
             "updateRotation": False},
            {"$type": "Engine.Animation", "clip": WORM_CLIPS + "WormIdle.json",
             "clips": [WORM_CLIPS + n + ".json" for n in ("WormIdle", "WormMove", "WormAttack", "WormDead")]},
            {"$type": "DunorGame.Demo.CaveWorm", "Faction": "Gang", "Health": {"Name": "Health", "Max": 30, "Current": 30},
             "AttackDistance": 1.8, "AttackTimeout": 2},
        ],
        "children": [{"name": "Body", "children": segs}],
    }


def dummy():
    """The plain avatar: a capsule that slides where the input says, with a nose to show its heading."""
    return {
        "name": "Dummy", "tag": "Player", "layer": "Player",
        "components": [{"$type": "Engine.Rigidbody", "isKinematic": True, "useGravity": False},
                       {"$type": "Engine.CapsuleCollider", "center": [0, 1, 0], "radius": 0.4, "height": 2},
                       {"$type": "DunorGame.Demo.DummyPlayer", "enabled": False}],
        "children": [
            {"name": "Body", "transform": {"position": [0, 1, 0], "scale": [0.8, 1, 0.8]},
             "components": [{"$type": "Engine.MeshFilter", "sharedMesh": "builtin/Capsule"},
                            {"$type": "Engine.MeshRenderer", "sharedMaterials": [MAT + "Dummy.json"]}]},
            box("Nose", (0, 1.5, 0.4), (0.2, 0.2, 0.3), "MedCross", collider=False),
            {"name": "CameraTarget", "transform": {"position": [0, 1.4, 0]}}],
    }


def med_kit():
    return {
        "name": "MedKit",
        # Wider than the case: a click-to-move walker stops within a metre of the point clicked.
        "components": [{"$type": "Engine.BoxCollider", "isTrigger": True, "size": [2, 1.2, 2]},
                       {"$type": "DunorGame.Demo.MedKit", "HP": 20}],
        "children": [box("Case", (0, 0, 0), (0.5, 0.35, 0.5), "MedKit", collider=False),
                     box("CrossA", (0, 0.18, 0), (0.32, 0.02, 0.1), "MedCross", collider=False),
                     box("CrossB", (0, 0.18, 0), (0.1, 0.02, 0.32), "MedCross", collider=False)],
    }


def marker():
    return {
        "name": "WaypointMarker",
        "transform": {"position": [0, 5, 0], "rotation": {"euler": [90, 0, 0]}},
        "components": [{"$type": "Engine.Projector", "enabled": False, "material": "materials/Decal.json",
                        "fieldOfView": 20, "nearClipPlane": 0.1, "farClipPlane": 10,
                        "ignoreLayers": ["Player"]},
                       {"$type": "DunorGame.Demo.RTSProjector", "AnimTimeout": 0.6, "Distance": 5, "FovMax": 20,
                        "FovMin": 10, "projector": "."}],
    }


def mode(name, config, kind):
    return {"name": name, "components": [{"$type": "DunorGame.CameraSystem." + config},
                                         {"$type": "DunorGame.CameraSystem." + kind}]}


def hud():
    return {
        "name": "DemoHUD",
        "components": [
            {"$type": "DunorGame.Demo.HealthBar", "PosX": 0.02, "PosY": 0.3,
             "HealthBarFull": "textures/demo/HealthBarFull.png", "HealthBarEmpty": "textures/demo/HealthBarEmpty.png"},
            {"$type": "DunorGame.Demo.ZombieHUD", "HUD": "textures/demo/ZombieHUD.png", "Position": [10, 10],
             "Size": [64, 64], "Pos2": [82, 30], "Size2": [240, 30]},
            {"$type": "DunorGame.Demo.DemoMain"},
            {"$type": "DunorGame.Demo.DummyDemo"},
            {"$type": "DunorGame.Demo.MultiplayerDemo"},
            {"$type": "DunorGame.Demo.HelpScreen"},
            {"$type": "DunorGame.Demo.TestCustomInput"},
        ],
    }


def crosshair():
    """The game's HUD crosshair on a canvas of its own: the targeting service shows it, tints it and
    casts the camera's rays through its home. No raycaster, so that clicks go on to the panels and the
    floor."""
    return {
        "name": "DemoCrosshair", "layer": "UI", "transform": {"$type": "Engine.RectTransform"},
        "components": [{"$type": "Engine.Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": 10},
                       {"$type": "Engine.CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
                        "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5}],
        "children": [{"template": "templates/ui/hud/Crosshair.json", "name": "Crosshair"}],
    }


def point_sounds(assets):
    """The game's point sound manager alone (without its radio), so that shots and hits are heard."""
    with open(os.path.join(assets, "templates/audio/GameAudio.json")) as f:
        audio = json.load(f)
    part = next(c for c in audio["children"] if c["name"] == "PointSoundManager")
    return {"name": "PointSounds", "components": copy.deepcopy(part["components"])}


def scene(assets):
    objects = [
        {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 12, -24]},
         "components": [{"$type": "Engine.Camera", "fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 300,
                         "clearFlags": "SolidColor", "backgroundColor": [0.16, 0.18, 0.22, 1]},
                        {"$type": "Engine.AudioListener"}]},
        {"name": "Sun", "transform": {"rotation": {"euler": [50, -35, 0]}},
         "components": [{"$type": "Engine.Light", "type": "Directional", "intensity": 1.1}]},
        {"template": "templates/characters/CharacterManagers.json", "name": "CharacterManagers"},
        # The shot rays and the muzzle flashes of the avatar's gun, and the crosshair.
        {"template": "templates/characters/TargetManager.json", "name": "TargetManager",
         "components": [{"$type": "DunorGame.Character.TargetManager",
                         "CrosshairImage": {"object": CROSSHAIR + "/Image", "component": "Engine.Image"},
                         "CrosshairStart": CROSSHAIR + "/Home"}]},
        {"template": TPL + "DemoCrosshair.json", "name": "DemoCrosshair"},
        {"template": "templates/weapons/WeaponManager.json", "name": "WeaponManager"},
        # The point sounds come out of the pool.
        {"name": "PoolManager", "components": [{"$type": "DunorGame.GlobalComponent.PoolManager"}]},
        point_sounds(assets),
        {"name": "Sounds", "components": [{"$type": "DunorGame.Character.CharacterController.SoundManager",
                                           "HealthPickUpClip": "sounds/pickups/pickup_health.wav"}]},
        {"template": "templates/camera/GameCamera.json", "name": "GameCamera",
         "overrides": {
             "CameraManager": {"components": [{"$type": "DunorGame.CameraSystem.CameraManager",
                                               "KandroCamera": "Main Camera", "CameraTarget": "Avatar",
                                               "ActivateModeOnStart": "GameCamera/RTSCamera"}]},
             "CameraInput": {"components": [{"$type": "DunorGame.InputSystem.InputManager", "InputPreset": "RTS"}]}},
         "children": [mode("RTSCamera", "RTSConfig", "RTSCameraMode"), mode("OrbitCamera", "OrbitConfig", "OrbitCameraMode"),
                      mode("RPGCamera", "RPGConfig", "RPGCameraMode"), mode("FPSCamera", "FPSConfig", "FPSCameraMode")]},
        arena(),
        {"template": TPL + "DemoAvatar.json", "name": "Avatar", "transform": {"position": vec(*AVATAR_START)}},
        {"template": TPL + "Dummy.json", "name": "Dummy", "transform": {"position": vec(*DUMMY_START)}},
        {"template": TPL + "WaypointMarker.json", "name": "WaypointMarker"},
        {"name": "Enemies", "children":
            [{"template": TPL + "Zombie.json", "name": "Zombie%d" % (i + 1), "transform": {"position": vec(*p)}}
             for i, p in enumerate(ZOMBIES)] +
            [{"template": TPL + "CaveWorm.json", "name": "Worm%d" % (i + 1), "transform": {"position": vec(*p)}}
             for i, p in enumerate(WORMS)]},
        {"name": "MedKits", "children": [{"template": TPL + "MedKit.json", "name": "MedKit%d" % (i + 1),
                                          "transform": {"position": vec(*p)}} for i, p in enumerate(MED_KITS)]},
        {"name": "Spawner", "transform": {"position": [-15, 0, 16]},
         "components": [{"$type": "DunorGame.Demo.ZombieSpawner", "ZombiePrefab": {"template": TPL + "Zombie.json"},
                         "WormPrefab": {"template": TPL + "CaveWorm.json"}}]},
        # A visitor the camera follows until its mode changes.
        {"name": "Visitor", "transform": {"position": vec(*VISITOR_AT), "rotation": {"euler": [0, 180, 0]}},
         "components": [{"$type": "DunorGame.Demo.SpawnDespawn", "Prefab": {"template": TPL + "Dummy.json"}}]},
        {"template": TPL + "DemoHUD.json", "name": "DemoHUD",
         "components": [{"$type": "DunorGame.Demo.DemoMain", "Avatar": "Avatar", "Dummy": "Dummy"}]},
    ]
    return {"name": "Demo", "objects": objects}


# ---- Pictures ----

def bar(fill):
    def pixel(x, y):
        edge = x < 3 or x > 28 or y < 3 or y > 124
        if edge:
            return (20, 20, 20, 230)
        return fill + (230,)
    return pixel


def zombie_icon(x, y):
    cx, cy = 31.5, 28
    d = math.hypot(x - cx, y - cy)
    if d < 22:
        eye = math.hypot(x - 23, y - 24) < 4 or math.hypot(x - 40, y - 24) < 4
        mouth = 40 < y < 44 and 20 < x < 44 and (x // 4) % 2 == 0
        return (200, 30, 30, 255) if eye else (30, 30, 30, 255) if mouth else (100, 150, 80, 255)
    return (0, 0, 0, 0)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--assets", default=os.path.join(HERE, "..", "..", "assets"))
    a = ap.parse_args()
    root = os.path.normpath(a.assets)
    for name, color in MATERIALS.items():
        write_json(os.path.join(root, MAT, name + ".json"), {"shader": "Standard", "color": color})
    clips = [zombie_gait(root, "Walk", "ZombieWalk", speed=0.6), zombie_gait(root, "Run", "ZombieRun", speed=0.8),
             zombie_gait(root, "Walk", "ZombieLimp", speed=0.45, limp=0.6),
             zombie_gait(root, "Run", "ZombieLimpFast", speed=0.6, limp=0.6), zombie_bite()]
    for c in clips:
        write_json(os.path.join(root, ZOMBIE_CLIPS, c["name"] + ".json"), c)
    for c in worm_clips():
        write_json(os.path.join(root, WORM_CLIPS, c["name"] + ".json"), c)
    write_json(os.path.join(root, "anim/controllers/Zombie.json"), zombie_controller())
    for name, data in (("DemoAvatar", avatar()), ("Zombie", zombie()), ("CaveWorm", worm()), ("MedKit", med_kit()),
                       ("WaypointMarker", marker()), ("DemoHUD", hud()), ("Dummy", dummy()),
                       ("DemoCrosshair", crosshair())):
        write_json(os.path.join(root, TPL, name + ".json"), data)
    write_json(os.path.join(root, "scenes/Demo.json"), scene(root))
    tex = os.path.join(root, "textures/demo")
    os.makedirs(tex, exist_ok=True)
    write_png(os.path.join(tex, "HealthBarFull.png"), 32, 128, bar((200, 40, 40)))
    write_png(os.path.join(tex, "HealthBarEmpty.png"), 32, 128, bar((60, 60, 60)))
    write_png(os.path.join(tex, "ZombieHUD.png"), 64, 64, zombie_icon)
    print("demo arena written under " + root)


if __name__ == "__main__":
    main()
