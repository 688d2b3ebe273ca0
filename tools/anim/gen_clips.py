#!/usr/bin/env python3
"""Writes the humanoid skeleton, its clip set, the animator controllers and the humanoid template.

    python3 tools/anim/gen_clips.py [--assets DIR]

Output (committed, so a checkout runs without this tool):
    assets/anim/skeletons/Humanoid.json
    assets/anim/clips/humanoid/*.json
    assets/anim/controllers/HumanoidDemo.json
    assets/anim/controllers/HumanoidPlayer.json, HumanoidNPC.json, HumanoidGetUp.json (controllers.py)
    assets/templates/characters/Humanoid.json

Poses are Euler angles in degrees per bone, in the engine's frame (y up, +z forward, +x right;
roll about z first, then pitch about x, then yaw about y). The skeleton's rest pose is a T pose;
STAND lowers the arms. A positive pitch tips a bone's far end forwards for the upright chain and
backwards for a hanging limb.
"""

import argparse
import json
import math
import os

import controllers

# name, parent, role, rest position (metres, in the parent's frame)
SKELETON = [
    ("metarig", None, None, (0, 0, 0)),
    ("hips", "metarig", "Hips", (0, 0.95, 0)),
    ("spine", "hips", "Spine", (0, 0.1, 0)),
    ("chest", "spine", "Chest", (0, 0.25, 0)),
    ("neck", "chest", "Neck", (0, 0.25, 0)),
    ("head", "neck", "Head", (0, 0.1, 0)),
    ("shoulder.L", "chest", "LeftShoulder", (-0.05, 0.2, 0)),
    ("upper_arm.L", "shoulder.L", "LeftUpperArm", (-0.13, 0, 0)),
    ("forearm.L", "upper_arm.L", "LeftLowerArm", (-0.28, 0, -0.02)),
    ("hand.L", "forearm.L", "LeftHand", (-0.26, 0, 0)),
    ("shoulder.R", "chest", "RightShoulder", (0.05, 0.2, 0)),
    ("upper_arm.R", "shoulder.R", "RightUpperArm", (0.13, 0, 0)),
    ("forearm.R", "upper_arm.R", "RightLowerArm", (0.28, 0, -0.02)),
    ("hand.R", "forearm.R", "RightHand", (0.26, 0, 0)),
    ("thigh.L", "hips", "LeftUpperLeg", (-0.1, -0.05, 0)),
    ("shin.L", "thigh.L", "LeftLowerLeg", (0, -0.43, 0.02)),
    ("foot.L", "shin.L", "LeftFoot", (0, -0.42, 0)),
    ("toe.L", "foot.L", "LeftToes", (0, -0.05, 0.13)),
    ("thigh.R", "hips", "RightUpperLeg", (0.1, -0.05, 0)),
    ("shin.R", "thigh.R", "RightLowerLeg", (0, -0.43, 0.02)),
    ("foot.R", "shin.R", "RightFoot", (0, -0.42, 0)),
    ("toe.R", "foot.R", "RightToes", (0, -0.05, 0.13)),
]

PATHS = {}
for _name, _parent, _role, _pos in SKELETON:
    PATHS[_name] = _name if _parent is None else PATHS[_parent] + "/" + _name

ANIMATED = [b[0] for b in SKELETON if b[0] not in ("metarig",)]

STAND = {
    "upper_arm.L": (0, 0, 75),
    "upper_arm.R": (0, 0, -75),
    "forearm.L": (0, 10, 0),
    "forearm.R": (0, -10, 0),
}


def mirror(pose):
    """Swaps left and right; yaw and roll change sign."""
    out = {}
    for bone, value in pose.items():
        if bone == "hips_pos":
            out[bone] = (-value[0], value[1], value[2])
            continue
        if bone.endswith(".L"):
            other = bone[:-2] + ".R"
        elif bone.endswith(".R"):
            other = bone[:-2] + ".L"
        else:
            other = bone
        out[other] = (value[0], -value[1], -value[2])
    return out


def pose(**bones):
    """A pose from keyword arguments; `L_` and `R_` stand for the side suffixes."""
    out = {}
    for key, value in bones.items():
        if key == "hips_pos":
            out["hips_pos"] = value
            continue
        name = key
        if key.startswith("L_"):
            name = key[2:] + ".L"
        elif key.startswith("R_"):
            name = key[2:] + ".R"
        out[name] = value
    return out


def arms(l_upper=None, l_fore=None, r_upper=None, r_fore=None):
    out = {}
    if l_upper is not None:
        out["upper_arm.L"] = l_upper
    if l_fore is not None:
        out["forearm.L"] = l_fore
    if r_upper is not None:
        out["upper_arm.R"] = r_upper
    if r_fore is not None:
        out["forearm.R"] = r_fore
    return out


def merge(*poses):
    out = {}
    for p in poses:
        out.update(p)
    return out


def r4(v):
    v = round(float(v), 4)
    return 0.0 if v == 0 else v


class Clip:
    def __init__(self, name, length, loop=False):
        self.name = name
        self.length = length
        self.loop = loop
        self.keys = []  # (time, pose)
        self.events = []
        self.root = []  # (time, (x, y, z), yaw)
        self.interpolation = "Smooth"

    def key(self, t, p):
        self.keys.append((t * self.length, p))
        return self

    def event(self, t, function, **arg):
        e = {"time": r4(t * self.length), "function": function}
        e.update(arg)
        self.events.append(e)
        return self

    def move(self, velocity=(0, 0, 0), yaw_total=0.0):
        """Constant root velocity (m/s, character frame) and a total turn over the clip."""
        if any(velocity) or yaw_total:
            self.root = [(0.0, (0, 0, 0), 0.0),
                         (self.length, tuple(v * self.length for v in velocity), yaw_total)]
        return self

    def to_json(self):
        tracks = []
        for bone in ANIMATED:
            values = []
            for t, p in self.keys:
                v = p.get(bone, STAND.get(bone, (0, 0, 0)))
                values.append([r4(t)] + [r4(c) for c in v])
            moves_hips = bone == "hips" and any("hips_pos" in p for _, p in self.keys)
            if all(v[1:] == [0.0, 0.0, 0.0] for v in values) and bone not in STAND and not moves_hips:
                continue
            track = {"path": PATHS[bone], "euler": values}
            if bone == "hips":
                track["position"] = [[r4(t)] + [r4(a + b) for a, b in zip((0, 0.95, 0), p.get("hips_pos", (0, 0, 0)))]
                                     for t, p in self.keys]
            tracks.append(track)
        out = {"name": self.name, "length": r4(self.length), "frameRate": 30, "loop": self.loop,
               "interpolation": self.interpolation, "tracks": tracks}
        if self.root:
            out["rootMotion"] = {
                "position": [[r4(t)] + [r4(c) for c in pos] for t, pos, _ in self.root],
                "euler": [[r4(t), 0.0, r4(yaw), 0.0] for t, _, yaw in self.root],
            }
        if self.events:
            out["events"] = sorted(self.events, key=lambda e: e["time"])
        return out


CLIPS = []


def clip(name, length, loop=False):
    c = Clip(name, length, loop)
    CLIPS.append(c)
    return c


def cycle(c, fn, samples=8):
    """Keys of a looping clip from fn(phase 0..1); the last key repeats the first."""
    for i in range(samples + 1):
        phase = (i % samples) / samples
        c.key(i / samples, fn(phase))
    return c


# ---- Locomotion ----

def gait(stride, knee, arm, elbow, bob, lean, crouch=0.0, side=0.0):
    def at(p):
        s, co = math.sin(2 * math.pi * p), math.cos(2 * math.pi * p)
        bend = crouch * 70
        return merge(
            {
                "hips_pos": (0, -bob * (1 - math.cos(4 * math.pi * p)) / 2 - crouch * 0.35, 0),
                "hips": (0, -4 * s, side * 4 * s),
                "spine": (lean + crouch * 15, 0, 0),
                "chest": (crouch * 5, 6 * s, 0),
                "head": (-lean * 0.5, -3 * s, 0),
                "thigh.L": (-bend - stride * s, 0, -side * 25 * s),
                "thigh.R": (-bend + stride * s, 0, -side * 25 * s),
                "shin.L": (bend * 1.5 + 5 + knee * (1 - co) / 2, 0, 0),
                "shin.R": (bend * 1.5 + 5 + knee * (1 + co) / 2, 0, 0),
                "foot.L": (-bend * 0.5 - 0.3 * knee * (1 - co) / 2, 0, 0),
                "foot.R": (-bend * 0.5 - 0.3 * knee * (1 + co) / 2, 0, 0),
            },
            arms((arm * s, 10 + elbow, 75 - crouch * 30), None, (-arm * s, -10 - elbow, -75 + crouch * 30), None),
            {"forearm.L": (0, 10 + elbow, 0), "forearm.R": (0, -10 - elbow, 0)},
        )
    return at


def locomotion():
    idle = clip("Idle", 3.0, loop=True)
    cycle(idle, lambda p: merge({"hips_pos": (0, -0.01 * (1 - math.cos(2 * math.pi * p)) / 2, 0),
                                 "chest": (1.5 * math.sin(2 * math.pi * p), 0, 0),
                                 "head": (0, 4 * math.sin(2 * math.pi * p), 0)}), samples=4)

    for name, length, speed, args in [
        ("Walk", 1.0, 1.5, (25, 40, 20, 5, 0.03, 3)),
        ("Run", 0.7, 4.0, (40, 80, 45, 60, 0.06, 10)),
        ("Sprint", 0.6, 6.5, (50, 100, 60, 80, 0.08, 18)),
    ]:
        c = cycle(clip(name, length, loop=True), gait(*args)).move((0, 0, speed))
        c.event(0.0, "Footsteps").event(0.5, "Footsteps")

    back = cycle(clip("WalkBack", 1.1, loop=True), lambda p: gait(20, 35, 15, 5, 0.03, -2)(1 - p)).move((0, 0, -1.2))
    back.event(0.0, "Footsteps").event(0.5, "Footsteps")
    for name, sign in [("StrafeLeft", -1), ("StrafeRight", 1)]:
        c = cycle(clip(name, 0.9, loop=True), gait(8, 30, 10, 5, 0.02, 2, side=sign)).move((1.4 * sign, 0, 0))
        c.event(0.0, "Footsteps").event(0.5, "Footsteps")
    for name, sign in [("TurnLeft90", -1), ("TurnRight90", 1)]:
        c = clip(name, 0.8)
        step = gait(15, 30, 8, 5, 0.02, 0)
        for i in range(5):
            c.key(i / 4, merge(step(i / 4 * 0.5), {"hips": (0, 0, 0), "head": (0, 30 * sign, 0),
                                                   "chest": (0, 15 * sign, 0)}) if 0 < i < 4 else {})
        c.move(yaw_total=90 * sign)
    for name, sign in [("IdleTurnLeft", -1), ("IdleTurnRight", 1)]:
        step = gait(12, 35, 6, 5, 0.015, 0)
        c = cycle(clip(name, 0.8, loop=True),
                  lambda p, s=sign: merge(step(p), {"head": (0, 25 * s, 0), "chest": (0, 12 * s, 0),
                                                    "hips": (0, 6 * s, 0)}))
        c.move(yaw_total=90 * sign)
        c.event(0.0, "Footsteps").event(0.5, "Footsteps")

    crouched = {
        "hips_pos": (0, -0.35, 0), "spine": (25, 0, 0), "chest": (5, 0, 0), "head": (-20, 0, 0),
        "thigh.L": (-70, 0, 5), "thigh.R": (-70, 0, -5), "shin.L": (110, 0, 0), "shin.R": (110, 0, 0),
        "foot.L": (-40, 0, 0), "foot.R": (-40, 0, 0),
    }
    cidle = clip("CrouchIdle", 2.0, loop=True)
    cycle(cidle, lambda p: merge(crouched, arms((-20, 40, 60), None, (-20, -40, -60), None),
                                 {"forearm.L": (0, 60, 0), "forearm.R": (0, -60, 0),
                                  "chest": (5 + 2 * math.sin(2 * math.pi * p), 0, 0)}), samples=4)
    cwalk = cycle(clip("CrouchWalk", 1.2, loop=True), gait(20, 30, 10, 40, 0.02, 10, crouch=1.0)).move((0, 0, 0.9))
    cwalk.event(0.0, "Footsteps").event(0.5, "Footsteps")


# ---- Air, climbing, swimming, flight, rope ----

def air():
    tuck = merge({"thigh.L": (-45, 0, 0), "thigh.R": (-30, 0, 0), "shin.L": (70, 0, 0), "shin.R": (50, 0, 0),
                  "spine": (5, 0, 0)}, arms((-30, 0, 40), None, (-30, 0, -40), None))
    crouch = merge({"hips_pos": (0, -0.25, 0), "thigh.L": (-50, 0, 0), "thigh.R": (-50, 0, 0),
                    "shin.L": (80, 0, 0), "shin.R": (80, 0, 0), "foot.L": (-30, 0, 0), "foot.R": (-30, 0, 0),
                    "spine": (20, 0, 0)})
    # The left leg leads; its mirror is for a take-off from the other foot.
    clip("JumpUp", 0.5).key(0, crouch).key(0.3, {"hips_pos": (0, 0.05, 0)}).key(1, tuck)
    clip("JumpUpRightLeg", 0.5).key(0, mirror(crouch)).key(0.3, {"hips_pos": (0, 0.05, 0)}).key(1, mirror(tuck))
    fall = clip("Fall", 0.8, loop=True)
    cycle(fall, lambda p: merge({"thigh.L": (-20 - 10 * math.sin(2 * math.pi * p), 0, 0),
                                 "thigh.R": (-10 + 10 * math.sin(2 * math.pi * p), 0, 0),
                                 "shin.L": (30, 0, 0), "shin.R": (25, 0, 0)},
                                arms((0, 0, 20 + 10 * math.sin(2 * math.pi * p)), None,
                                     (0, 0, -20 + 10 * math.sin(2 * math.pi * p)), None)), samples=4)
    clip("Land", 0.45).key(0, tuck).key(0.25, crouch).key(1, {})
    knee = merge({"hips_pos": (0, -0.5, 0), "spine": (35, 0, 0), "head": (-25, 0, 0),
                  "thigh.L": (-95, 0, 0), "shin.L": (100, 0, 0), "foot.L": (-5, 0, 0),
                  "thigh.R": (10, 0, 0), "shin.R": (80, 0, 0), "foot.R": (40, 0, 0)},
                 arms((0, -20, 80), None, (30, 0, -70), None), {"forearm.R": (0, -30, 0)})
    clip("LandHeavy", 1.2).key(0, tuck).key(0.15, knee).key(0.6, knee).key(1, {})

    vault = merge(arms((0, 80, 20), None, (0, -80, -20), None),
                  {"forearm.L": (0, 0, 0), "forearm.R": (0, 0, 0), "spine": (35, 0, 0),
                   "thigh.L": (-90, 0, 0), "thigh.R": (-80, 0, 0), "shin.L": (120, 0, 0), "shin.R": (110, 0, 0)})
    push = merge(arms((40, 20, 80), None, (40, -20, -80), None),
                 {"spine": (20, 0, 0), "thigh.L": (-60, 0, 0), "thigh.R": (-20, 0, 0),
                  "shin.L": (80, 0, 0), "shin.R": (40, 0, 0)})
    clip("ClimbLow", 1.0).key(0, {}).key(0.2, vault).key(0.6, push).key(1, {}) \
        .event(0.2, "ClimbStart").event(0.9, "ClimbEnd")
    clip("ClimbMedium", 1.4).key(0, {}).key(0.15, arms((0, 0, -60), None, (0, 0, 60), None)) \
        .key(0.4, vault).key(0.75, push).key(1, {}).event(0.15, "ClimbStart").event(0.9, "ClimbEnd")

    reach = merge(arms((0, 0, -80), (0, 20, 0), (0, 0, 80), (0, -20, 0)),
                  {"spine": (-5, 0, 0), "head": (-25, 0, 0), "hips_pos": (0, 0.35, 0),
                   "thigh.L": (-15, 0, 0), "thigh.R": (-5, 0, 0), "shin.L": (30, 0, 0), "shin.R": (20, 0, 0),
                   "foot.L": (30, 0, 0), "foot.R": (30, 0, 0)})
    pull = merge(arms((0, 60, -20), (0, 110, 0), (0, -60, 20), (0, -110, 0)),
                 {"spine": (40, 0, 0), "head": (-30, 0, 0), "hips_pos": (0, 0.2, 0),
                  "thigh.L": (-110, 0, 0), "shin.L": (130, 0, 0), "thigh.R": (-30, 0, 0), "shin.R": (60, 0, 0)})
    clip("ClimbHigh", 1.8).key(0, {}).key(0.12, crouch).key(0.3, reach).key(0.55, pull).key(0.8, push).key(1, {}) \
        .event(0.25, "ClimbStart").event(0.92, "ClimbEnd")

    wall = clip("WallClimb", 1.0, loop=True)
    cycle(wall, lambda p: merge({"spine": (-5, 0, 0),
                                 "thigh.L": (-50 - 30 * math.sin(2 * math.pi * p), 0, 10),
                                 "thigh.R": (-50 + 30 * math.sin(2 * math.pi * p), 0, -10),
                                 "shin.L": (70, 0, 0), "shin.R": (70, 0, 0)},
                                arms((0, 0, -60 - 40 * math.sin(2 * math.pi * p)), None,
                                     (0, 0, 60 - 40 * math.sin(2 * math.pi * p)), None),
                                {"forearm.L": (0, 40, 0), "forearm.R": (0, -40, 0)}))
    wall.move((0, 1.0, 0))
    down = clip("WallClimbDown", 1.2, loop=True)
    cycle(down, lambda p: merge({"spine": (-5, 0, 0), "head": (35, 0, 0),
                                 "thigh.L": (-40 + 25 * math.sin(2 * math.pi * p), 0, 12),
                                 "thigh.R": (-40 - 25 * math.sin(2 * math.pi * p), 0, -12),
                                 "shin.L": (85, 0, 0), "shin.R": (85, 0, 0)},
                                arms((0, 0, -40 + 30 * math.sin(2 * math.pi * p)), None,
                                     (0, 0, 40 + 30 * math.sin(2 * math.pi * p)), None),
                                {"forearm.L": (0, 70, 0), "forearm.R": (0, -70, 0)}))
    down.move((0, -0.8, 0))
    for name, sign in (("WallClimbLeft", -1), ("WallClimbRight", 1)):
        side = clip(name, 1.0, loop=True)
        cycle(side, lambda p, s=sign: merge(
            {"spine": (-5, 0, 6 * s), "head": (0, 40 * s, 0), "hips": (0, 0, -8 * s * math.sin(2 * math.pi * p)),
             "thigh.L": (-35, 0, 25 + 15 * s * math.sin(2 * math.pi * p)),
             "thigh.R": (-35, 0, -25 + 15 * s * math.sin(2 * math.pi * p)),
             "shin.L": (60, 0, 0), "shin.R": (60, 0, 0)},
            arms((0, 0, -30 + 30 * s * math.sin(2 * math.pi * p)), None,
                 (0, 0, 30 + 30 * s * math.sin(2 * math.pi * p)), None),
            {"forearm.L": (0, 30, 0), "forearm.R": (0, -30, 0)}))
        side.move((0.7 * sign, 0, 0))
    clip("WallHang", 2.0, loop=True).key(0, merge(arms((0, 0, -70), None, (0, 0, 70), None),
                                                   {"thigh.L": (-30, 0, 0), "shin.L": (40, 0, 0)})) \
        .key(0.5, merge(arms((0, 0, -75), None, (0, 0, 75), None), {"thigh.L": (-35, 0, 0), "shin.L": (45, 0, 0)})) \
        .key(1, merge(arms((0, 0, -70), None, (0, 0, 70), None), {"thigh.L": (-30, 0, 0), "shin.L": (40, 0, 0)}))

    swim_idle = clip("SwimIdle", 2.0, loop=True)
    cycle(swim_idle, lambda p: merge(
        {"hips_pos": (0, 0.03 * math.sin(2 * math.pi * p), 0),
         "thigh.L": (-30 * math.sin(2 * math.pi * p), 0, 0), "thigh.R": (30 * math.sin(2 * math.pi * p), 0, 0),
         "shin.L": (40, 0, 0), "shin.R": (40, 0, 0)},
        arms((0, 30 * math.sin(2 * math.pi * p), 20), None, (0, -30 * math.sin(2 * math.pi * p), -20), None)))
    swim = clip("Swim", 1.4, loop=True)
    cycle(swim, lambda p: merge(
        {"hips": (75, 0, 0), "head": (-60, 0, 0),
         "thigh.L": (15 * math.sin(4 * math.pi * p), 0, 0), "thigh.R": (-15 * math.sin(4 * math.pi * p), 0, 0),
         "shin.L": (15, 0, 0), "shin.R": (15, 0, 0)},
        arms((0, 90 - 160 * p, 10), None, (0, -90 + 160 * ((p + 0.5) % 1), -10), None)))
    swim.move((0, 0, 1.5))

    hover = clip("FlyIdle", 2.0, loop=True)
    cycle(hover, lambda p: merge({"hips_pos": (0, 0.05 * math.sin(2 * math.pi * p), 0),
                                  "thigh.L": (-10, 0, 0), "shin.L": (25, 0, 0), "thigh.R": (-5, 0, 0),
                                  "shin.R": (15, 0, 0), "foot.L": (30, 0, 0), "foot.R": (30, 0, 0)},
                                 arms((0, 10, 40 + 5 * math.sin(2 * math.pi * p)), None,
                                      (0, -10, -40 + 5 * math.sin(2 * math.pi * p)), None)), samples=4)
    superman = merge({"hips": (80, 0, 0), "head": (-70, 0, 0), "spine": (-5, 0, 0)},
                     arms((0, 90, -75), None, (0, 0, -70), None),
                     {"forearm.L": (0, 0, 0), "foot.L": (40, 0, 0), "foot.R": (40, 0, 0), "thigh.R": (0, 0, 0)})
    fly = clip("Fly", 1.5, loop=True)
    cycle(fly, lambda p: merge(superman, {"thigh.L": (5 * math.sin(2 * math.pi * p), 0, 0),
                                          "shin.L": (20 + 10 * math.sin(2 * math.pi * p), 0, 0)}), samples=4)
    lean = lambda pitch, legs: merge({"hips": (pitch, 0, 0), "head": (-pitch * 0.8, 0, 0), "spine": (pitch * 0.2, 0, 0),
                                      "thigh.L": (legs, 0, 6), "thigh.R": (legs + 10, 0, -6),
                                      "shin.L": (35, 0, 0), "shin.R": (25, 0, 0), "foot.L": (35, 0, 0),
                                      "foot.R": (35, 0, 0)},
                                     arms((0, 15, 60), (0, 20, 0), (0, -15, -60), (0, -20, 0)))
    forward = clip("FlyForward", 1.5, loop=True)
    cycle(forward, lambda p: merge(lean(35, 10), {"thigh.L": (10 + 6 * math.sin(2 * math.pi * p), 0, 6)}), samples=4)
    backward = clip("FlyBackward", 1.5, loop=True)
    cycle(backward, lambda p: merge(lean(-25, -35), {"thigh.R": (-25 + 6 * math.sin(2 * math.pi * p), 0, -6)},
                                    arms((0, -10, 35), None, (0, 10, -35), None)), samples=4)
    glide = clip("Glide", 1.5, loop=True)
    cycle(glide, lambda p: merge({"hips": (60, 0, 0), "head": (-50, 0, 0),
                                  "thigh.L": (5, 0, 8), "thigh.R": (5, 0, -8)},
                                 arms((0, 0, 5 * math.sin(2 * math.pi * p)), None,
                                      (0, 0, -5 * math.sin(2 * math.pi * p)), None),
                                 {"forearm.L": (0, 0, 0), "forearm.R": (0, 0, 0)}), samples=4)

    aim_rope = merge(arms(None, None, (0, -90, -5), (0, 0, 0)), {"chest": (0, -10, 0)})
    clip("RopeShoot", 0.4).key(0, {}).key(0.4, aim_rope).key(1, aim_rope)
    # One pass per shot: the throw, then hanging on the line with the legs swinging. The re-shot comes
    # after the rope's 1 s cooldown, so that a flight that has not arrived by then takes a fresh aim;
    # any earlier and the refused shot would leave the rope active with nothing pulling.
    hang = lambda swing: merge(arms((0, 0, 60), (0, 30, 0), (-30, -80, -5), (0, 0, 0)),
                               {"chest": (0, -10, 0), "head": (-10, 0, 0),
                                "thigh.L": (-40 - swing, 0, 0), "shin.L": (60, 0, 0),
                                "thigh.R": (-20 + swing, 0, 0), "shin.R": (40 + swing, 0, 0)})
    clip("RopeFly", 2.0).key(0, {}).key(0.1, aim_rope).key(0.25, hang(0)).key(0.45, hang(12)) \
        .key(0.65, hang(-8)).key(0.85, hang(10)).key(1, hang(0)).event(0.95, "RopeFlyReshoot")
    clip("RopeDrag", 0.9).key(0, aim_rope).key(0.4, merge({"spine": (-25, 0, 0), "hips_pos": (0, -0.1, 0)},
                                                           arms((0, 60, 20), (0, 90, 0), (0, -30, -60), (0, -90, 0)))) \
        .key(1, {})
    clip("RopeFail", 0.8).key(0, aim_rope).key(0.5, merge(arms((0, 0, 50), (0, 60, 0), (0, 0, -50), (0, -60, 0)),
                                                           {"head": (10, 0, 0)})).key(1, {})


# ---- Melee ----

GUARD = merge(arms((0, 40, 60), (0, 120, 0), (0, -40, -60), (0, -120, 0)), {"chest": (5, 0, 0)})


def strike(name, length, hit, at=0.35, events=()):
    c = clip(name, length).key(0, GUARD).key(at * 0.5, merge(GUARD, hit.get("wind", {}))) \
        .key(at, merge(GUARD, hit["hit"])).key(min(0.95, at + 0.35), merge(GUARD, hit.get("follow", hit["hit"]))) \
        .key(1, GUARD)
    for t, fn in events:
        c.event(t, fn)
    return c


def melee():
    clip("FightIdle", 1.6, loop=True).key(0, GUARD).key(0.5, merge(GUARD, {"hips_pos": (0, -0.02, 0)})).key(1, GUARD)
    jab = {"wind": {"chest": (5, 10, 0)}, "hit": merge(arms((0, 90, 8), (0, 0, 0)), {"chest": (5, -15, 0)})}
    cross = mirror(jab["hit"])
    hook = merge(arms((0, 70, 0), (0, 95, 0)), {"chest": (5, -35, 0)})
    upper = merge(arms((-50, 60, 50), (0, 140, 0)), {"chest": (-5, -20, 0), "spine": (-5, 0, 0)})
    strike("PunchLeft1", 0.5, jab)                                    # jab
    strike("PunchLeft2", 0.6, {"wind": {"chest": (5, 20, 0)}, "hit": hook})  # left hook
    strike("PunchLeft3", 0.7, {"wind": {"hips_pos": (0, -0.08, 0)}, "hit": upper})  # left uppercut
    strike("PunchRight1", 0.55, {"wind": {"chest": (5, -10, 0)}, "hit": cross})  # cross
    strike("PunchRight2", 0.6, {"wind": {"chest": (5, -20, 0)}, "hit": mirror(hook)})  # right hook
    strike("PunchRight3", 0.7, {"wind": {"hips_pos": (0, -0.08, 0)}, "hit": mirror(upper)})  # right uppercut
    strike("PunchRight4", 0.8, {"wind": merge(arms(None, None, (40, -40, -100), (0, -90, 0))),
                                "hit": merge(arms(None, None, (0, -80, -60), (0, -20, 0)), {"chest": (20, 30, 0)})})

    stab = merge(arms(None, None, (25, -80, -20), (0, -5, 0)),
                 {"chest": (10, 20, 0), "spine": (25, 0, 0), "hips_pos": (0, -0.08, 0.05),
                  "thigh.L": (-40, 0, 0), "shin.L": (45, 0, 0), "thigh.R": (15, 0, 0), "shin.R": (20, 0, 0)})
    strike("StabRight1", 0.5, {"hit": stab})
    strike("StabRight2", 0.55, {"wind": arms(None, None, (0, -60, -120), (0, -60, 0)),
                                "hit": merge(arms(None, None, (0, -90, -40), (0, 0, 0)), {"chest": (10, 30, 0)})})
    strike("StabRight3", 0.7, {"wind": arms(None, None, (-60, -40, -140), (0, -30, 0)),
                               "hit": merge(arms(None, None, (20, -70, -60), (0, 0, 0)), {"spine": (25, 0, 0)})})

    overhead = merge(arms((0, 0, -80), (0, 30, 0), (0, 0, 80), (0, -30, 0)), {"spine": (-15, 0, 0)})
    smash_down = merge(arms((0, 80, 40), (0, 0, 0), (0, -80, -40), (0, 0, 0)), {"spine": (35, 0, 0),
                                                                                 "hips_pos": (0, -0.15, 0)})
    strike("DoubleArmHit1", 0.8, {"wind": overhead, "hit": smash_down})
    strike("DoubleArmHit2", 0.8, {"wind": merge(overhead, {"chest": (0, 40, 0)}),
                                  "hit": merge(smash_down, {"chest": (0, -40, 0)})})
    strike("DoubleArmHit3", 0.9, {"wind": merge(overhead, {"chest": (0, -40, 0)}),
                                  "hit": merge(smash_down, {"chest": (0, 40, 0)})})
    axe_up = merge(arms((0, 30, -60), (0, 60, 0), (-20, -20, 100), (0, -40, 0)), {"chest": (-10, 30, 0)})
    axe_down = merge(arms((0, 70, 40), (0, 10, 0), (0, -80, -30), (0, -5, 0)), {"chest": (30, -30, 0),
                                                                                 "spine": (15, 0, 0)})
    strike("BattleAxeHit1", 1.0, {"wind": axe_up, "hit": axe_down}, at=0.45)
    strike("BattleAxeHit2", 1.0, {"wind": merge(axe_up, {"chest": (-10, 70, 0)}),
                                  "hit": merge(axe_down, {"chest": (10, -60, 0)})}, at=0.45)

    def kick(leg, thigh, shin, spin=False):
        other = "R" if leg == "L" else "L"
        hit = {f"thigh.{leg}": (-thigh, 0, 0), f"shin.{leg}": (shin, 0, 0), f"foot.{leg}": (-20, 0, 0),
               f"thigh.{other}": (0, 0, 0), f"shin.{other}": (10, 0, 0), "spine": (-10, 0, 0)}
        wind = {f"thigh.{leg}": (-thigh * 0.6, 0, 0), f"shin.{leg}": (100, 0, 0)}
        return {"wind": wind, "hit": hit}

    strike("LowKickLeft1", 0.6, kick("L", 40, 15))
    strike("LowKickRight1", 0.6, kick("R", 40, 15))
    strike("HighKickLeft1", 0.8, kick("L", 100, 5))
    strike("HighKickRight1", 0.8, kick("R", 100, 5))
    side = kick("R", 85, 5)
    side["hit"]["hips"] = (0, -60, 0)
    strike("HighKickRight2", 0.85, side)
    spin = clip("HighKick360Right1", 1.0).key(0, GUARD)
    for i, yaw in enumerate((0, -90, -180, -270, -360)):
        t = 0.15 + i * 0.15
        extra = kick("R", 90, 5)["hit"] if i >= 3 else {}
        spin.key(t, merge(GUARD, {"hips": (0, yaw, 0)}, extra))
    spin.key(1, GUARD)

    smash = clip("GroundSmash", 1.4).key(0, GUARD).key(0.3, merge(overhead, {"hips_pos": (0, 0.15, 0),
                                                                              "thigh.L": (-60, 0, 0),
                                                                              "shin.L": (80, 0, 0)}))
    smash.key(0.5, merge(smash_down, {"hips_pos": (0, -0.45, 0), "thigh.L": (-90, 0, 0), "shin.L": (100, 0, 0),
                                      "thigh.R": (10, 0, 0), "shin.R": (85, 0, 0)}))
    smash.key(0.8, merge(smash_down, {"hips_pos": (0, -0.45, 0), "thigh.L": (-90, 0, 0), "shin.L": (100, 0, 0),
                                      "thigh.R": (10, 0, 0), "shin.R": (85, 0, 0)})).key(1, {})
    smash.event(0.5, "Smash")
    strike("SuperKick", 1.1, {"wind": merge(kick("R", 60, 110)["wind"], {"spine": (-15, 0, 0)}),
                              "hit": merge(kick("R", 95, 0)["hit"], {"spine": (-25, 0, 0)})}, at=0.45)


# ---- Weapons ----

def weapons():
    kinds = {
        # right hand on the grip, left hand supporting
        "Pistol": merge(arms((0, 80, 15), (0, 10, 0), (0, -90, -10), (0, 0, 0)), {"chest": (0, -5, 0)}),
        "Rifle": merge(arms((0, 75, 10), (0, 30, 0), (0, -45, -40), (0, -110, 0)),
                       {"chest": (0, -25, 0), "head": (5, 20, 0)}),
        "Shotgun": merge(arms((20, 60, 35), (0, 55, 0), (25, -35, -60), (0, -100, 0)),
                         {"chest": (0, -35, 0), "head": (10, 30, 0), "hips_pos": (0, -0.027, 0),
                          "thigh.L": (-20, 0, 6), "thigh.R": (5, 0, -6), "shin.L": (25, 0, 0), "shin.R": (15, 0, 0)}),
        "Heavy": merge(arms((0, 60, -20), (0, 110, 0), (0, -40, -110), (0, -130, 0)),
                       {"chest": (0, -20, 0), "head": (10, 15, 0)}),
        "Minigun": merge(arms((0, 60, 45), (0, 70, 0), (0, -30, -50), (0, -80, 0)),
                         {"spine": (-8, 0, 0), "hips_pos": (0, -0.05, 0)}),
    }
    recoil = {"Pistol": 20, "Rifle": 16, "Shotgun": 28, "Heavy": 22, "Minigun": 16}
    for kind, aim in kinds.items():
        idle = clip("Aim" + kind, 1.5, loop=True)
        cycle(idle, lambda p, a=aim: merge(a, {"hips_pos": (0, -0.01 * math.sin(2 * math.pi * p), 0)}), samples=4)
        kicked = merge(aim, {"chest": (aim.get("chest", (0, 0, 0))[0] - recoil[kind] * 0.5,) +
                                      tuple(aim.get("chest", (0, 0, 0))[1:]),
                             "head": (aim.get("head", (0, 0, 0))[0] - recoil[kind] * 0.5,) +
                                     tuple(aim.get("head", (0, 0, 0))[1:])})
        ra = aim["upper_arm.R"]
        kicked["upper_arm.R"] = (ra[0] - recoil[kind], ra[1], ra[2])
        shoot = clip("Shoot" + kind, 0.3 if kind != "Minigun" else 0.1, loop=True)
        shoot.key(0, aim).key(0.25, kicked).key(1, aim)
        shoot.interpolation = "Linear"
    for kind, length in (("Pistol", 1.2), ("Rifle", 1.8), ("Shotgun", 2.2), ("Heavy", 2.5)):
        aim = kinds[kind]
        low = merge(aim, arms((40, 40, 70), (0, 110, 0), (20, -40, -60), (0, -110, 0)), {"head": (25, 0, 0)})
        clip("Reload" + kind, length).key(0, aim).key(0.2, low).key(0.5, merge(low, arms((60, 20, 60), (0, 130, 0)))) \
            .key(0.8, low).key(1, aim)


# ---- Vehicles, ragdoll, death, reactions ----

SEATED = {"hips_pos": (0, -0.45, 0), "thigh.L": (-85, 0, 5), "thigh.R": (-85, 0, -5),
          "shin.L": (80, 0, 0), "shin.R": (80, 0, 0), "foot.L": (-5, 0, 0), "foot.R": (-5, 0, 0)}
WHEEL = arms((0, 65, 30), (0, 40, 0), (0, -65, -30), (0, -40, 0))
BARS = merge(arms((0, 70, 45), (0, 20, 0), (0, -70, -45), (0, -20, 0)), {"spine": (25, 0, 0), "head": (-20, 0, 0)})


def vehicles():
    for side, sign in (("Left", 1), ("Right", -1)):
        turn = {"hips": (0, 90 * sign, 0)}
        duck = merge(turn, {"spine": (30, 0, 0), "head": (-10, 0, 0), "hips_pos": (0, -0.2, 0),
                            "thigh.L": (-35, 0, 0), "thigh.R": (-35, 0, 0), "shin.L": (70, 0, 0),
                            "shin.R": (70, 0, 0), "foot.L": (-35, 0, 0), "foot.R": (-35, 0, 0)},
                     arms((0, 60, 40), (0, 40, 0), (0, -20, -60), (0, -20, 0)))
        clip("GetInCar" + side, 1.6).key(0, {}).key(0.25, turn).key(0.55, duck) \
            .key(0.8, merge(SEATED, turn, {"spine": (15, 0, 0)})).key(1, merge(SEATED, WHEEL)) \
            .event(0.8, "StartTweak")
        clip("GetOutCar" + side, 1.5).key(0, merge(SEATED, WHEEL)).key(0.3, merge(SEATED, turn)) \
            .key(0.6, duck).key(1, {}).event(0.0, "ExitAnimStart").event(0.95, "ExitAnimEnd")
    clip("JumpOutCar", 1.05).key(0, merge(SEATED, WHEEL)).key(0.3, merge({"spine": (60, 0, 0), "hips": (0, 90, 0)},
                                                                        arms((0, 80, 10), None, (0, -80, -10), None))) \
        .key(0.6, merge({"hips": (0, 90, 40), "spine": (70, 0, 0), "hips_pos": (0, -0.6, 0),
                         "thigh.L": (-100, 0, 0), "thigh.R": (-100, 0, 0), "shin.L": (130, 0, 0),
                         "shin.R": (130, 0, 0)})).key(1, {}).event(0.0, "ExitAnimStart").event(0.95, "ExitAnimEnd")
    clip("SitDrive", 2.0, loop=True).key(0, merge(SEATED, WHEEL)).key(0.5, merge(SEATED, WHEEL, {"head": (0, 8, 0)})) \
        .key(1, merge(SEATED, WHEEL))
    clip("DeadInCar", 1.0, loop=True).key(0, merge(SEATED, {"spine": (30, 0, 20), "chest": (20, 0, 10),
                                                            "head": (40, 0, 25)},
                                                   arms((0, 20, 85), (0, 0, 0), (0, -10, -80), (0, 0, 0)))) \
        .key(1, merge(SEATED, {"spine": (30, 0, 20), "chest": (20, 0, 10), "head": (40, 0, 25)},
                      arms((0, 20, 85), (0, 0, 0), (0, -10, -80), (0, 0, 0))))

    for kind, length, lean, swing in (("Bike", 1.2, 0, 40), ("Moto", 2.0, 25, 70)):
        seat = merge(SEATED, BARS, {"hips_pos": (0, -0.3, 0), "thigh.L": (-70, 0, 8), "thigh.R": (-70, 0, -8),
                                    "spine": (25 + lean, 0, 0), "head": (-20 - lean, 0, 0)})
        if lean:
            seat.update(arms((0, 80, 30), (0, 10, 0), (0, -80, -30), (0, -10, 0)))
            seat.update({"thigh.L": (-60, 0, 20), "thigh.R": (-60, 0, -20), "shin.L": (100, 0, 0),
                         "shin.R": (100, 0, 0)})
        clip("GetIn" + kind, length).key(0, {}).key(0.4, {"thigh.R": (-80, 0, -swing), "shin.R": (60, 0, 0),
                                                          "hips": (0, -20, 0), "spine": (lean, 0, 0)}) \
            .key(1, seat).event(0.9, "StartTweak")
        clip("GetOut" + kind, length * 0.8).key(0, seat).key(0.5, {"thigh.L": (-80, 0, swing), "shin.L": (60, 0, 0),
                                                                   "hips": (0, 20, 0), "spine": (lean, 0, 0)}) \
            .key(1, {}) \
            .event(0.0, "ExitAnimStart").event(0.95, "ExitAnimEnd")
        clip("Sit" + kind, 2.0, loop=True).key(0, seat).key(0.5, merge(seat, {"head": (-20, 5, 0)})).key(1, seat)
    pedal = clip("BikePedal", 0.8, loop=True)
    cycle(pedal, lambda p: merge(SEATED, BARS, {
        "hips_pos": (0, -0.3, 0),
        "thigh.L": (-70 - 25 * math.sin(2 * math.pi * p), 0, 8), "thigh.R": (-70 + 25 * math.sin(2 * math.pi * p), 0, -8),
        "shin.L": (70 + 30 * math.cos(2 * math.pi * p), 0, 0), "shin.R": (70 - 30 * math.cos(2 * math.pi * p), 0, 0)}))
    clip("JumpOutMoto", 0.2).key(0, merge(SEATED, BARS)).key(1, {"spine": (-20, 0, 0)}) \
        .event(0.0, "ExitAnimStart").event(0.95, "ExitAnimEnd")

    climb_in = merge({"thigh.L": (-90, 0, 0), "shin.L": (90, 0, 0), "spine": (20, 0, 0)},
                     arms((0, 0, -60), (0, 30, 0), (0, 0, 60), (0, -30, 0)))
    # A helicopter is a step up and a duck under the rotor, a tank a climb onto the hull and a drop
    # through the hatch, a mech a ladder with the arms overhead.
    ladder = merge(climb_in, arms((0, 0, -85), (0, 10, 0), (0, 0, 85), (0, -10, 0)), {"head": (-30, 0, 0)})
    hatch = merge(SEATED, {"spine": (10, 0, 0), "hips_pos": (0, 0.5, 0)},
                  arms((0, 0, 20), None, (0, 0, -20), None))
    duck = merge(climb_in, {"spine": (45, 0, 0), "head": (-35, 0, 0)})
    step = merge(climb_in, {"thigh.R": (-40, 0, 0), "shin.R": (60, 0, 0)})
    for kind, length, top, mid in (("Heli", 5.0, (0, 0.4, 0), duck), ("Tank", 2.0, (0, 1.1, 0), step),
                                   ("Mech", 2.0, (0, 1.8, 0), ladder)):
        get_in = clip("GetIn" + kind, length).key(0, {}).key(0.3, mid).key(0.7, merge(mid, {"hips_pos": top})) \
            .key(0.85, hatch if kind == "Tank" else merge(SEATED, {"hips_pos": top})) \
            .key(1, merge(SEATED, WHEEL)).event(0.9, "StartTweak")
        get_out = clip("GetOut" + kind, length * 0.6).key(0, merge(SEATED, WHEEL)) \
            .key(0.3, merge(mid, {"hips_pos": top})).key(0.7, mid).key(1, {}) \
            .event(0.0, "ExitAnimStart").event(0.95, "ExitAnimEnd")
        if kind == "Tank":
            # Down the hatch the body is out of sight until it climbs out again.
            get_in.event(0.95, "NotAnimatedGetInOutVehicle", args=[{"bool": True}, {"object": "metarig"}])
            get_out.event(0.05, "NotAnimatedGetInOutVehicle", args=[{"bool": False}, {"object": "metarig"}])
    clip("JumpOutHeli", 2.7).key(0, merge(SEATED, WHEEL)).key(0.15, merge({"spine": (40, 0, 0)},
                                                                           arms((0, 0, 20), None, (0, 0, -20), None))) \
        .key(0.5, {"thigh.L": (-20, 0, 0), "shin.L": (40, 0, 0)}).key(1, {}) \
        .event(0.0, "ExitAnimStart").event(0.95, "ExitAnimEnd")


def reactions():
    # Lying down: the hips tip the whole body over; the legs stay in line with it.
    on_back = {"hips_pos": (0, -0.82, -0.1), "hips": (-88, 0, 0), "thigh.L": (-3, 0, 8), "thigh.R": (-3, 0, -8),
               "shin.L": (5, 0, 0), "shin.R": (5, 0, 0), "foot.L": (-30, 0, 0), "foot.R": (-30, 0, 0)}
    on_back.update(arms((0, 0, 60), (0, 0, 0), (0, 0, -60), (0, 0, 0)))
    on_chest = {"hips_pos": (0, -0.82, 0.1), "hips": (88, 0, 0), "thigh.L": (3, 0, 8), "thigh.R": (3, 0, -8),
                "shin.L": (5, 0, 0), "shin.R": (5, 0, 0), "foot.L": (30, 0, 0), "foot.R": (30, 0, 0),
                "head": (-40, 30, 0)}
    on_chest.update(arms((0, 0, 80), (0, 0, 0), (0, 0, -80), (0, 0, 0)))
    # Sitting on the ground: the left knee up with its foot planted, the right leg out in front.
    sit_up = merge({"hips_pos": (0, -0.75, 0), "hips": (-20, 0, 0), "spine": (40, 0, 0),
                    "thigh.L": (-100, 0, 0), "thigh.R": (-70, 0, 0), "shin.L": (79, 0, 0), "shin.R": (5, 0, 0)},
                   arms((60, 0, 70), (0, 20, 0), (60, 0, -70), (0, -20, 0)))
    kneel = merge({"hips_pos": (0, -0.5, 0), "spine": (30, 0, 0), "thigh.L": (-90, 0, 0), "shin.L": (100, 0, 0),
                   "thigh.R": (10, 0, 0), "shin.R": (80, 0, 0), "foot.R": (40, 0, 0)},
                  arms((0, 40, 70), None, (0, -40, -70), None))
    clip("GetUpFromBack", 2.0).key(0, on_back).key(0.35, sit_up).key(0.65, kneel).key(1, {})
    clip("GetUpFromChest", 1.6).key(0, on_chest).key(0.3, merge(on_chest, {"hips_pos": (0, -0.5, 0.1),
                                                                          "hips": (60, 0, 0),
                                                                          "thigh.L": (-60, 0, 5), "thigh.R": (-60, 0, -5),
                                                                          "shin.L": (90, 0, 0), "shin.R": (90, 0, 0)},
                                                               arms((0, 80, 80), (0, 0, 0), (0, -80, -80), (0, 0, 0)))) \
        .key(0.6, kneel).key(1, {})
    clip("LyingOnBack", 1.0, loop=True).key(0, on_back).key(1, on_back)
    clip("LyingOnChest", 1.0, loop=True).key(0, on_chest).key(1, on_chest)
    clip("Death", 1.3).key(0, {}).key(0.2, {"spine": (-10, 0, 0), "head": (-20, 0, 0)}) \
        .key(0.55, merge(sit_up, {"spine": (-10, 0, 0)})).key(1, on_back)
    clip("DeathForward", 1.2).key(0, {}).key(0.45, kneel).key(1, on_chest)
    flinch = arms((0, 30, 55), (0, 60, 0), (0, -30, -55), (0, -60, 0))
    clip("HitFront", 0.4).key(0, {}).key(0.3, merge(flinch, {"spine": (-20, 0, 0), "chest": (-10, 0, 0),
                                                             "head": (-30, 0, 0), "hips_pos": (0, 0, -0.05),
                                                             "thigh.R": (15, 0, 0), "shin.R": (15, 0, 0)})).key(1, {})
    clip("HitBack", 0.4).key(0, {}).key(0.3, merge(arms((0, -30, 60), None, (0, 30, -60), None),
                                                   {"spine": (25, 0, 0), "chest": (10, 0, 0), "head": (30, 0, 0),
                                                    "hips_pos": (0, 0, 0.05), "thigh.L": (-25, 0, 0),
                                                    "shin.L": (30, 0, 0)})).key(1, {})
    clip("HitLeft", 0.4).key(0, {}).key(0.3, {"spine": (0, 20, -25), "head": (0, 30, -20), "upper_arm.L": (0, 0, 40),
                                             "hips_pos": (0.04, 0, 0)}).key(1, {})
    clip("HitRight", 0.4).key(0, {}).key(0.3, {"spine": (0, -20, 25), "head": (0, -30, 20), "upper_arm.R": (0, 0, -40),
                                              "hips_pos": (-0.04, 0, 0)}).key(1, {})


# ---- Output ----

def skeleton_json():
    bones = []
    for name, parent, role, pos in SKELETON:
        b = {"name": name}
        if parent:
            b["parent"] = parent
        if role:
            b["role"] = role
        b["position"] = [r4(c) for c in pos]
        bones.append(b)
    return {"name": "Humanoid", "bones": bones}


def demo_controller():
    def to(state, cond, duration=0.2, **extra):
        t = {"to": state, "duration": duration, "conditions": cond}
        t.update(extra)
        return t
    speed = lambda mode, v: [{"parameter": "Speed", "mode": mode, "threshold": v}]
    clips = "anim/clips/humanoid/"
    return {
        "name": "HumanoidDemo",
        "parameters": [{"name": "Speed", "type": "Float", "default": 0}, {"name": "Jump", "type": "Trigger"}],
        "layers": [{
            "name": "Base Layer",
            "defaultState": "Idle",
            "states": [
                {"name": "Idle", "motion": clips + "Idle.json", "transitions": [to("Walk", speed("Greater", 0.1))]},
                {"name": "Walk", "motion": clips + "Walk.json", "transitions": [
                    to("Idle", speed("Less", 0.1)), to("Run", speed("Greater", 2.5))]},
                {"name": "Run", "motion": clips + "Run.json", "transitions": [to("Walk", speed("Less", 2.5))]},
                {"name": "Jump", "motion": clips + "JumpUp.json", "tag": "Airborne", "transitions": [
                    {"to": "Idle", "hasExitTime": True, "exitTime": 0.9, "duration": 0.15}]},
            ],
            "anyState": [{"to": "Jump", "duration": 0.1, "canTransitionToSelf": False,
                          "conditions": [{"parameter": "Jump"}]}],
        }],
    }


def template_json():
    def node(name):
        entry = next(b for b in SKELETON if b[0] == name)
        out = {"name": name}
        if any(entry[3]):
            out["transform"] = {"position": [r4(c) for c in entry[3]]}
        kids = [node(b[0]) for b in SKELETON if b[1] == name]
        if kids:
            out["children"] = kids
        return out
    bones = [PATHS[b[0]] for b in SKELETON if b[0] != "metarig"]
    return {
        "name": "Humanoid",
        "components": [
            {"$type": "Engine.Animator", "controller": "anim/controllers/HumanoidDemo.json",
             "avatar": "anim/skeletons/Humanoid.json", "applyRootMotion": True},
            {"$type": "Engine.SkinnedMeshRenderer", "rootBone": PATHS["hips"], "bones": bones},
        ],
        "children": [node("metarig")],
    }


def dumps(value, indent=0):
    """JSON with key arrays and short objects kept on one line."""
    pad = "  " * indent
    def flat(v):
        return json.dumps(v, ensure_ascii=False, separators=(", ", ": "))
    if isinstance(value, dict):
        if len(flat(value)) <= 100:
            return flat(value)
        items = [f'{pad}  {json.dumps(k)}: {dumps(v, indent + 1)}' for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        if all(not isinstance(v, (dict, list)) for v in value) or len(flat(value)) <= 100:
            return flat(value)
        items = [pad + "  " + dumps(v, indent + 1) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return flat(value)


def write(path, value):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(dumps(value) + "\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", default=os.path.normpath(os.path.join(here, "..", "..", "assets")))
    args = parser.parse_args()

    locomotion()
    air()
    melee()
    weapons()
    vehicles()
    reactions()
    names = [c.name for c in CLIPS]
    assert len(names) == len(set(names)), "clip names must be unique"

    clip_dir = os.path.join(args.assets, "anim", "clips", "humanoid")
    os.makedirs(clip_dir, exist_ok=True)
    for stale in os.listdir(clip_dir):
        if stale.endswith(".json") and stale[:-5] not in names:
            os.remove(os.path.join(clip_dir, stale))
    for c in CLIPS:
        write(os.path.join(clip_dir, c.name + ".json"), c.to_json())
    write(os.path.join(args.assets, "anim", "skeletons", "Humanoid.json"), skeleton_json())
    write(os.path.join(args.assets, "anim", "controllers", "HumanoidDemo.json"), demo_controller())
    for name, build in (("HumanoidPlayer", controllers.player_controller), ("HumanoidNPC", controllers.npc_controller),
                        ("HumanoidGetUp", controllers.getup_controller)):
        controller = build()
        missing = sorted(set(controllers.clips_of(controller)) - set(names))
        assert not missing, f"{name} plays clips that are not generated: {missing}"
        write(os.path.join(args.assets, "anim", "controllers", name + ".json"), controller)
    write(os.path.join(args.assets, "templates", "characters", "Humanoid.json"), template_json())
    print(f"wrote {len(CLIPS)} clips, the skeleton, the controllers and the humanoid template")


if __name__ == "__main__":
    main()
