#!/usr/bin/env python3
"""Writes the on-screen controls of the game HUD: the sprites under assets/textures/input/ and the
template assets/templates/ui/hud/Controls.json, and the pictures of the self-drawn touch controls
under assets/resources/MobileResources/ (all committed; rerun after changing this).

The template is a root "UI" with the path UI/Canvas/Game/Controls: one panel per control set, the
on-foot set shown at load and every other set hidden until the game switches to it. Positions are
in the pixels of the 1920 x 1080 reference screen; sprites are white so that scene data tints them.

    python3 tools/input/gen_controls.py
"""

import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(HERE, "..", "common"))
from png import write_png  # noqa: E402

TEX = "textures/input/"


def clamp01(v):
    return max(0.0, min(1.0, v))


def disc(size, rim=0.0):
    """A filled disc, or with rim > 0 a ring of that width in pixels (anti-aliased edges)."""
    r = size / 2

    def pixel(x, y):
        d = math.hypot(x + 0.5 - r, y + 0.5 - r)
        outer = clamp01(r - 1 - d + 0.5)
        inner = 1.0 if rim <= 0 else clamp01(d - (r - 1 - rim) + 0.5)
        return (255, 255, 255, 255 * outer * inner)

    return pixel


def wheel(size):
    """A steering wheel: rim, hub and three spokes; the top spoke marks the centre position."""
    r = size / 2

    def pixel(x, y):
        px, py = x + 0.5 - r, r - (y + 0.5)
        d = math.hypot(px, py)
        a = clamp01(r - 1 - d + 0.5) * clamp01(d - (r - 22) + 0.5)
        hub = clamp01(30 - d + 0.5)
        ang = math.atan2(py, px)
        spoke = 0.0
        for s in (math.pi / 2, math.pi * 7 / 6, -math.pi / 6):
            diff = abs((ang - s + math.pi) % (2 * math.pi) - math.pi)
            if d < r - 10 and d * math.sin(min(diff, math.pi / 2)) < 9 and diff < math.pi / 2:
                spoke = 1.0
        return (255, 255, 255, 255 * max(a, hub, spoke))

    return pixel


def write_textures():
    out = os.path.join(ROOT, "assets", "textures", "input")
    os.makedirs(out, exist_ok=True)
    write_png(os.path.join(out, "disc.png"), 128, 128, disc(128))
    write_png(os.path.join(out, "ring.png"), 256, 256, disc(256, rim=10))
    write_png(os.path.join(out, "wheel.png"), 256, 256, wheel(256))
    # The self-drawn touch controls' pictures, loaded by name from the resources.
    mobile = os.path.join(ROOT, "assets", "resources", "MobileResources")
    os.makedirs(mobile, exist_ok=True)
    write_png(os.path.join(mobile, "StickCircle.png"), 160, 160, disc(160, rim=6))
    write_png(os.path.join(mobile, "StickHit.png"), 64, 64, disc(64))
    write_png(os.path.join(mobile, "Button.png"), 128, 128, disc(128, rim=8))
    write_png(os.path.join(mobile, "ButtonPressed.png"), 128, 128, disc(128))


def rect(anchor=(0, 0), pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5), stretch=False):
    if stretch:
        return {"$type": "Engine.RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
    return {"$type": "Engine.RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def obj(name, transform, components=(), children=(), active=True):
    o = {"name": name, "layer": "UI", "transform": transform, "components": list(components)}
    if children:
        o["children"] = list(children)
    if not active:
        o["active"] = False
    return o


def image(sprite, color, raycast=True, **extra):
    c = {"$type": "Engine.Image", "sprite": TEX + sprite, "color": color}
    if not raycast:
        c["raycastTarget"] = False
    c.update(extra)
    return c


def label(text, size=34):
    return obj("Label", rect(stretch=True), [{"$type": "Engine.Text", "text": text, "fontSize": size, "fontStyle": "Bold",
                                              "alignment": "MiddleCenter", "color": "#FFFFFF", "raycastTarget": False}])


BR = (1, 0)  # bottom-right anchor
BL = (0, 0)


def button(name, virtual, pos, size=130, anchor=BR, color=(0.2, 0.25, 0.35, 0.6), text=None, active=True):
    """A round button that holds a named virtual button down while pressed."""
    return obj(name, rect(anchor, pos, (size, size)),
               [image("disc.png", list(color)), {"$type": "Engine.ButtonHandler", "Name": virtual}],
               [label(text or virtual, 28 if len(text or virtual) > 6 else 34)], active)


def look_pad(name="LookPad"):
    # The right half of the screen turns the view: swipe movement in pixels, scaled to stick units.
    return obj(name, {"$type": "Engine.RectTransform", "anchorMin": [0.5, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
               [image("disc.png", [1, 1, 1, 0.0]),
                {"$type": "Engine.TouchPad", "controlStyle": "Swipe", "horizontalAxisName": "Horizontal_R",
                 "verticalAxisName": "Vertical_R", "Xsensitivity": 0.08, "Ysensitivity": 0.08}])


def move_stick(prefix="Move", pos=(260, 260), axes="Both", horizontal="Horizontal", vertical="Vertical", anchor=BL):
    """The base ring and the stick that moves inside it (written as two siblings)."""
    base = obj(prefix + "Base", rect(anchor, pos, (300, 300)), [image("ring.png", [1, 1, 1, 0.45], raycast=False)])
    stick = obj(prefix + "Stick", rect(anchor, pos, (150, 150)),
                [image("disc.png", [1, 1, 1, 0.55]),
                 {"$type": "Engine.VirtualJoystick", "MovementRange": 100, "axesToUse": axes,
                  "horizontalAxisName": horizontal, "verticalAxisName": vertical}])
    return [base, stick]


def fire_button(panel_path, pos=(-330, 300)):
    """Fire: holding it keeps Aim and Fire down and lets the same finger steer the view."""
    frame = obj("LookFrame", rect(BR, (0, 0), (0, 0), pivot=(1, 0)), [], [
        obj("FireBase", rect((0.5, 0.5), pos, (240, 240)), [image("ring.png", [1, 0.4, 0.3, 0.5], raycast=False)]),
        obj("FireThumb", rect((0.5, 0.5), pos, (110, 110)), [image("disc.png", [1, 0.4, 0.3, 0.7], raycast=False)]),
    ])
    fire = obj("Fire", rect(BR, pos, (190, 190)),
               [image("disc.png", [0.85, 0.22, 0.18, 0.7]),
                {"$type": "DunorGame.InputSystem.JoyPad", "enabled": False, "Thumb": panel_path + "/LookFrame/FireThumb",
                 "Base": panel_path + "/LookFrame/FireBase", "HorizontalAxisName": "Horizontal_R", "VerticalAxisName": "Vertical_R",
                 "PadControlStyle": "Look", "UseJoy": False, "Multipler": 40},
                {"$type": "Engine.ButtonHandler", "Name": "Fire"},
                {"$type": "DunorGame.InputSystem.LookControlsSwitcher", "InputButtons": ["Aim", "Fire"]}],
               [label("FIRE")])
    return frame, fire


def rel(*parts):
    return "/".join(parts)


def character_panel():
    base = "Canvas/Game/Controls/Character"
    on_foot_path = base + "/OnFoot"
    frame, fire = fire_button(base + "/OnFoot")
    on_foot = obj("OnFoot", rect(stretch=True), [
        {"$type": "DunorGame.InputSystem.SubCharacterPanel", "ControlsType": "Character",
         "AimJoystick": rel(on_foot_path, "Fire"), "RotatePad": rel(on_foot_path, "LookPad"),
         "MoveJoystick": rel(on_foot_path, "MoveStick")}],
        [look_pad()] + move_stick() + [frame, fire,
         button("Jump", "Jump", (-120, 520)),
         button("Sprint", "Sprint", (-560, 160)),
         button("Crouch", "Crouch", (-120, 300)),
         button("Jab", "Jab", (-560, 360), size=110),
         button("Cross", "Cross", (-400, 520), size=110),
         button("Rope", "ShootRope", (-120, 740), size=110, text="ROPE"),
         button("Fly", "Fly", (-300, 740), size=110),
         button("Smash", "Smash", (-500, 740), size=130, text="SMASH")])
    fly_path = base + "/SuperFly"
    fly = obj("SuperFly", rect(stretch=True), [
        {"$type": "DunorGame.InputSystem.SubCharacterPanel", "ControlsType": "Character",
         "RotatePad": rel(fly_path, "LookPad"), "MoveJoystick": rel(fly_path, "MoveStick")}],
        [look_pad()] + move_stick() + [button("Fly", "Fly", (-160, 300), size=170, text="LAND"),
                                       button("Sprint", "Sprint", (-400, 200))], active=False)
    return obj("Character", rect(stretch=True),
               [{"$type": "Engine.Animator"},
                {"$type": "DunorGame.InputSystem.SubPanelsController", "ControlsType": "Character",
                 "ControlPanels": [on_foot_path, fly_path]}],
               [on_foot, fly])


def pedals(panel_path):
    """Gas and brake set the pedal axis "Vertical" while held."""
    def pedal(name, value, pos):
        target = {"object": panel_path + "/Pedals", "component": "DunorGame.InputSystem.ControlButtonManager"}
        return obj(name, rect(BR, pos, (170, 240)),
                   [image("disc.png", [0.25, 0.3, 0.4, 0.6]),
                    {"$type": "DunorGame.InputSystem.ButtonOnDown",
                     "OnDownEvents": [{"target": target, "method": "SetAxis", "argument": value}]},
                    {"$type": "DunorGame.InputSystem.ButtonOnUp",
                     "OnUpEvents": [{"target": target, "method": "SetAxis", "argument": 0.0}]}],
                   [label(name.upper())])
    return obj("Pedals", rect(stretch=True), [{"$type": "DunorGame.InputSystem.ControlButtonManager", "AxisName": "Vertical"}],
               [pedal("Gas", 1.0, (-160, 220)), pedal("Brake", -1.0, (-380, 180))])


def get_out():
    # The get-out key ("GetOut") clicks it too; the vehicles bind what the click does.
    return obj("GetOut", rect((1, 1), (-240, -200), (180, 110)),
               [image("disc.png", [0.3, 0.3, 0.3, 0.7]), {"$type": "Engine.Button"},
                {"$type": "DunorGame.InputSystem.InputButton", "InputButtonName": "GetOut"}],
               [label("EXIT", 30)], active=False)


def reload_indicator():
    return obj("Reload", rect(BR, (-330, 300), (230, 230)),
               [image("ring.png", [1, 0.8, 0.2, 0.8], raycast=False, type="Filled", fillMethod="Radial360",
                      fillAmount=1.0)])


def car_panel():
    path = "Canvas/Game/Controls/Car"
    wheel_obj = obj("Wheel", rect(BL, (300, 300), (360, 360)),
                    [image("disc.png", [1, 1, 1, 0.02]),
                     {"$type": "DunorGame.InputSystem.Wheel", "WheelImage": rel(path, "Wheel/WheelImage"),
                      "WheelMoveSmoothness": 4}],
                    [obj("WheelImage", rect((0.5, 0.5), (0, 0), (360, 360)), [image("wheel.png", [1, 1, 1, 0.6], raycast=False)])])
    return obj("Car", rect(stretch=True),
               [{"$type": "Engine.Animator"}, {"$type": "DunorGame.InputSystem.CarControlPanel", "ControlsType": "Car"}],
               [look_pad(), wheel_obj, pedals(path)], active=False)


def bike_panel(name, kind, component="BikeControlPanel", extra=None):
    path = "Canvas/Game/Controls/" + name
    children = [look_pad()] + move_stick("Steer", axes="OnlyHorizontal") + [pedals(path), get_out()]
    fields = {"$type": "DunorGame.InputSystem." + component, "ControlsType": kind,
              "Joysticks": [rel(path, "SteerStick")], "ButtonManager": rel(path, "Pedals"),
              "GetOutButton": rel(path, "GetOut"), "GetInAnimationLength": 1.0}
    if extra:
        children += extra["children"]
        fields.update(extra["fields"])
    return obj(name, rect(stretch=True), [{"$type": "Engine.Animator"}, fields], children, active=False)


def armed_panel(name, kind, component, side_buttons=False):
    """Helicopter and mech: the character's move and look widgets, guns and a reload ring."""
    path = "Canvas/Game/Controls/" + name
    children = [look_pad()] + move_stick() + [reload_indicator(),
                                              button("Fire", "Fire", (-330, 300), size=190, color=(0.85, 0.22, 0.18, 0.7)),
                                              button("Fire2", "Fire2", (-120, 520), text="ROCKET"), get_out()]
    fields = {"$type": "DunorGame.InputSystem." + component, "ControlsType": kind,
              "RotatePad": rel(path, "LookPad"), "MoveJoystick": rel(path, "MoveStick"),
              "ReloadIndicator": rel(path, "Reload"), "GetOutButton": rel(path, "GetOut")}
    if side_buttons:
        children += [button("TurnLeft", "TurnLeft", (-620, 300), text="LEFT", active=False),
                     button("TurnRight", "TurnRight", (-620, 120), text="RIGHT", active=False)]
        fields.update({"RotateLeft": rel(path, "TurnLeft"), "RotateRight": rel(path, "TurnRight"),
                       "GetInAnimationLength": 1.5})
    return obj(name, rect(stretch=True), [{"$type": "Engine.Animator"}, fields], children, active=False)


def controls():
    tank_extra = {"children": [reload_indicator(), button("Fire", "Fire", (-330, 520), size=150, color=(0.85, 0.22, 0.18, 0.7))],
                  "fields": {"ReloadIndicator": "Canvas/Game/Controls/Tank/Reload"}}
    panels = [character_panel(), car_panel(), bike_panel("Moto", "Moto"), bike_panel("Bike", "Bike"),
              bike_panel("Tank", "Tank", "TankControlPanel", tank_extra),
              armed_panel("Copter", "Copter", "HelicopterControlPanel"),
              armed_panel("Mech", "Mech", "MechControlPanel", side_buttons=True)]
    ctl = obj("Controls", rect(stretch=True),
              [{"$type": "DunorGame.GlobalComponent.MenuPanelManager", "FirstOpen": "Canvas/Game/Controls/Character"},
               {"$type": "DunorGame.InputSystem.ControlsPanelManager"}], panels)
    game = obj("Game", rect(stretch=True), [], [ctl])
    canvas = obj("Canvas", rect(stretch=True),
                 [{"$type": "Engine.Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": 5},
                  {"$type": "Engine.CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1920, 1080],
                   "matchWidthOrHeight": 0.5},
                  {"$type": "Engine.GraphicRaycaster"}], [game])
    root = {"name": "UI", "layer": "UI", "transform": {"$type": "Engine.RectTransform"}, "children": [canvas]}
    path = os.path.join(ROOT, "assets", "templates", "ui", "hud", "Controls.json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(root, f, indent=1, separators=(",", ": "))
        f.write("\n")


if __name__ == "__main__":
    write_textures()
    controls()
