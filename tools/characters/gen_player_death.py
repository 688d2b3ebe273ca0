#!/usr/bin/env python3
"""Writes what the player's death and return need in the Game scene, and puts it there. Run from the
repository root after tools/characters/gen_player_stats.py and tools/weapons/gen_player_weapons.py (it
links the player's line in the scene that those leave); the output is committed.

    tools/characters/gen_player_death.py [--assets assets]

Outputs:
    templates/ui/hud/DeadPanel.json          the death panel: a red veil, a title, the black screen and
                                             the message typed on it
    templates/ui/hud/StaminaBar.json         the player's stamina bar
    templates/ui/hud/MoneyCounter.json       the player's money
    templates/characters/PlayerDieManager.json
                                             the death manager with the hospital, the police station and
                                             the lake ports, each with a sign
    templates/characters/HumanRagdollBurnt.json, HumanRagdollDrowned.json
                                             the death ragdolls for blasts and energy, and for water
    materials/characters/*.json              their colours and the signs'
The HUD gets the three panels as child templates; the scene gets the manager as one root line, linked to
the HUD, and the player's line gets its stamina and money displays.
"""
import argparse
import copy
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "city"))
sys.path.insert(0, os.path.join(HERE, "..", "weapons"))
sys.path.insert(0, os.path.join(HERE, "..", "common"))
import gen_city  # noqa: E402  (the scene's own writer)
from gen_weapon_effects import override_player_component  # noqa: E402
from scene_roots import place_roots  # noqa: E402  (one line per root object, replaced in place)

HUD = "GameHUD"
DEAD_PANEL = "Main/DeadPanel"
MESSAGE = "Back on your feet"

# World positions, in the city of tools/city/gen_city.py: the hospital on the west sidewalk of the main
# street by the start, the police station on the cross street to the north, two ports on the lake shore.
HOSPITAL = ((-9.0, 0.15, -425.0), 180)
POLICE = ((20.0, 0.0, -402.0), 180)
PORTS = [("LakeWest", (305.0, 0.15, 340.0), 90), ("LakeSouth", (340.0, 0.15, 305.0), 0)]

MATERIALS = {
    "Burnt": {"shader": "Standard", "color": [0.12, 0.1, 0.09, 1]},
    "Drowned": {"shader": "Standard", "color": [0.45, 0.62, 0.72, 1]},
    "SignWhite": {"shader": "Standard", "color": [0.95, 0.95, 0.93, 1]},
    "SignRed": {"shader": "Unlit", "color": [0.85, 0.1, 0.1, 1]},
    "SignBlue": {"shader": "Unlit", "color": [0.15, 0.3, 0.85, 1]},
    "SignTeal": {"shader": "Unlit", "color": [0.1, 0.65, 0.6, 1]},
}


def rect(anchor_min, anchor_max, position, size, pivot=None):
    r = {"$type": "Engine.RectTransform", "anchorMin": anchor_min, "anchorMax": anchor_max,
         "anchoredPosition": position, "sizeDelta": size}
    if pivot:
        r["pivot"] = pivot
    return r


def full():
    return rect([0, 0], [1, 1], [0, 0], [0, 0])


def text(value, size, color="#FFFFFF", style="Bold"):
    return {"$type": "Engine.Text", "text": value, "fontSize": size, "fontStyle": style, "alignment": "MiddleCenter",
            "color": color, "raycastTarget": False}


def dead_panel():
    # Drawn in order: the veil, the title, then the black screen over both, and the message over it.
    return {"name": "DeadPanel", "layer": "UI", "active": False, "transform": full(),
            "components": [{"$type": "Engine.Animator"},
                           {"$type": "Engine.Image", "color": [0.45, 0.03, 0.03, 0.45], "raycastTarget": True}],
            "children": [
                {"name": "Title", "layer": "UI", "transform": rect([0, 0.5], [1, 0.5], [0, 60], [0, 200]),
                 "components": [text("DOWN AND OUT", 120, "#F4EFE4")]},
                {"name": "BlackScreen", "layer": "UI", "transform": full(),
                 "components": [{"$type": "Engine.Image", "color": [0, 0, 0, 0], "raycastTarget": False}]},
                {"name": "Message", "layer": "UI", "transform": rect([0, 0.5], [1, 0.5], [0, 0], [0, 160]),
                 "components": [text("", 72, "#E8E2D4")]},
            ]}


def stamina_bar():
    fill = "Bar/Fill Area/Fill"
    return {"name": "StaminaBar", "layer": "UI",
            "transform": rect([0, 1], [0, 1], [40, -40], [440, 56], [0, 1]),
            "components": [{"$type": "Engine.Image", "sprite": "textures/ui/panel.png", "type": "Sliced",
                            "border": [20, 20, 20, 20], "color": [0.08, 0.1, 0.14, 0.8], "raycastTarget": False},
                           # No blink animation: the bar has no animator to play one.
                           {"$type": "DunorGame.Character.Stats.StatBar", "Bar": "Bar", "BlinkImage": fill,
                            "BarColor": [0.35, 0.85, 0.45, 1], "DoBlink": False, "DoSetColor": False}],
            "children": [
                {"name": "Label", "layer": "UI", "transform": rect([0, 0], [0, 1], [16, 0], [120, 0], [0, 0.5]),
                 "components": [dict(text("STAMINA", 26, "#CFE8D4"), alignment="MiddleLeft")]},
                {"name": "Bar", "layer": "UI", "transform": rect([0, 0], [1, 1], [70, 0], [-172, -24]),
                 "components": [{"$type": "Engine.Slider", "interactable": False, "minValue": 0, "maxValue": 100,
                                 "value": 100, "fillRect": fill}],
                 "children": [
                     {"name": "Background", "layer": "UI", "transform": full(),
                      "components": [{"$type": "Engine.Image", "color": [0.2, 0.22, 0.27, 1], "raycastTarget": False}]},
                     {"name": "Fill Area", "layer": "UI", "transform": rect([0, 0], [1, 1], [0, 0], [-6, -6]),
                      "children": [{"name": "Fill", "layer": "UI", "transform": rect([0, 0], [0, 1], [0, 0], [0, 0]),
                                    "components": [{"$type": "Engine.Image", "color": [0.35, 0.85, 0.45, 1],
                                                    "raycastTarget": False}]}]},
                 ]},
            ]}


def money_counter():
    return {"name": "MoneyCounter", "layer": "UI",
            "transform": rect([0, 1], [0, 1], [40, -106], [300, 64], [0, 1]),
            "components": [{"$type": "Engine.Image", "sprite": "textures/ui/panel.png", "type": "Sliced",
                            "border": [20, 20, 20, 20], "color": [0.08, 0.1, 0.14, 0.8], "raycastTarget": False},
                           {"$type": "DunorGame.Character.Stats.StatText", "Text": "Value", "Prefix": "$ "}],
            "children": [{"name": "Value", "layer": "UI", "transform": rect([0, 0], [1, 1], [0, 0], [-32, 0]),
                          "components": [dict(text("$ 0", 40, "#F6D66B"), alignment="MiddleLeft")]}]}


def box(name, position, scale, material):
    return {"name": name, "transform": {"position": position, "scale": scale},
            "components": [{"$type": "Engine.MeshFilter", "sharedMesh": "builtin/Cube"},
                           {"$type": "Engine.MeshRenderer",
                            "sharedMaterials": ["materials/characters/%s.json" % material]}]}


def sign(mark, cross):
    """A post with a board beside the point; the hospital's board carries a red cross."""
    parts = [box("Post", [1.2, 1.25, 0], [0.12, 2.5, 0.12], "SignWhite"),
             box("Board", [1.2, 2.8, 0], [0.9, 0.9, 0.08], "SignWhite")]
    if cross:
        parts += [box("CrossBar", [1.2, 2.8, -0.06], [0.6, 0.18, 0.04], mark),
                  box("CrossPost", [1.2, 2.8, -0.06], [0.18, 0.6, 0.04], mark)]
    else:
        parts.append(box("Mark", [1.2, 2.8, -0.06], [0.6, 0.6, 0.04], mark))
    return {"name": "Sign", "children": parts}


def point(name, where, yaw, mark, cross=False):
    return {"name": name, "transform": {"position": list(where), "rotation": {"euler": [0, yaw, 0]}},
            "children": [sign(mark, cross)]}


def die_manager():
    ports = [point(n, p, yaw, "SignTeal") for n, p, yaw in PORTS]
    return {"name": "PlayerDieManager",
            "components": [{"$type": "DunorGame.Character.PlayerDieManager",
                            "BlackScreenLevel": 1, "FadeSpeed": 0.1, "DeadMessage": MESSAGE,
                            "TextTypingDelay": 0.2, "WaitingTime": 1, "LostWeaponAfterDead": True,
                            "HospitalRessurectCost": 500, "HospitalRessurectPoint": "Hospital",
                            "PoliceRessurectCost": 1000, "PoliceRessurectPoint": "PoliceStation",
                            "Ports": ["Ports/" + n for n, _, _ in PORTS],
                            "RagdolChangers": [
                                {"LastHitDamageType": t,
                                 "ChangedRagdoll": {"template": "templates/characters/HumanRagdoll%s.json" % v}}
                                for t, v in [("Explosion", "Burnt"), ("Energy", "Burnt"), ("Water", "Drowned")]]}],
            "children": [point("Hospital", *HOSPITAL, "SignRed", True), point("PoliceStation", *POLICE, "SignBlue"),
                         {"name": "Ports", "children": ports}]}


def ragdoll_variant(assets, suffix, material):
    with open(os.path.join(assets, "templates", "characters", "HumanRagdoll.json"), encoding="utf-8") as f:
        ragdoll = json.load(f)
    variant = copy.deepcopy(ragdoll)
    variant["name"] = "HumanRagdoll" + suffix
    for c in variant.get("components", []):
        if c.get("$type") == "Engine.SkinnedMeshRenderer":
            c["sharedMaterials"] = ["materials/characters/%s.json" % material]
    return variant


def add_to_hud(path):
    """The three panels as child template lines of the HUD, leaving every other line as it is: the death
    panel last among the full-screen panels of "Main", the stamina bar and the money after the weapon
    counter on the playing panel."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    if not any("templates/ui/hud/DeadPanel.json" in line for line in lines):
        banner = next(i for i, line in enumerate(lines) if line.strip().startswith('{"name": "Banner"'))
        close = banner - 1  # the end of Main's children
        last = close - 1    # the end of the last panel
        lines[last] = lines[last].rstrip() + ","
        indent = lines[close][:len(lines[close]) - len(lines[close].lstrip())] + "  "
        lines.insert(close, indent + '{"template": "templates/ui/hud/DeadPanel.json", "name": "DeadPanel"}')
    if not any("templates/ui/hud/StaminaBar.json" in line for line in lines):
        i = next(i for i, line in enumerate(lines) if '{"template": "templates/ui/hud/WeaponCounter.json"' in line)
        indent = lines[i][:len(lines[i]) - len(lines[i].lstrip())]
        lines[i + 1:i + 1] = [indent + '{"template": "templates/ui/hud/StaminaBar.json", "name": "StaminaBar"},',
                              indent + '{"template": "templates/ui/hud/MoneyCounter.json", "name": "MoneyCounter"},']
    text = "\n".join(lines)
    json.loads(text)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def link_player(scene_path):
    """The player's stamina and money show on the HUD: an override on its line in the scene."""
    override_player_component(scene_path, {"$type": "DunorGame.Character.Player",
                                           "stats": {"stamina": {"StatDisplay": HUD + "/Main/HudPanel/StaminaBar"},
                                                     "money": {"StatDisplay": HUD + "/Main/HudPanel/MoneyCounter"}}})


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--assets", default="assets")
    a = ap.parse_args().assets
    os.makedirs(os.path.join(a, "materials", "characters"), exist_ok=True)
    for name, material in MATERIALS.items():
        with open(os.path.join(a, "materials", "characters", name + ".json"), "w", encoding="utf-8") as f:
            f.write(json.dumps(material) + "\n")
    hud = os.path.join(a, "templates", "ui", "hud")
    for name, t in {"DeadPanel": dead_panel(), "StaminaBar": stamina_bar(), "MoneyCounter": money_counter()}.items():
        gen_city.write_objects(os.path.join(hud, name + ".json"), t)
    characters = os.path.join(a, "templates", "characters")
    for suffix, material in [("Burnt", "Burnt"), ("Drowned", "Drowned")]:
        gen_city.write_objects(os.path.join(characters, "HumanRagdoll%s.json" % suffix),
                               ragdoll_variant(a, suffix, material))
    gen_city.write_objects(os.path.join(characters, "PlayerDieManager.json"), die_manager())
    add_to_hud(os.path.join(a, "templates", "ui", "GameHUD.json"))
    scene = os.path.join(a, "scenes", "Game.json")
    links = {"MenuManager": HUD, "DeadPanel": HUD + "/" + DEAD_PANEL,
             "BlackScreen": HUD + "/" + DEAD_PANEL + "/BlackScreen",
             "DeadMessageText": HUD + "/" + DEAD_PANEL + "/Message"}
    place_roots(scene, [{"template": "templates/characters/PlayerDieManager.json", "name": "PlayerDieManager",
                         "overrides": {".": {"components": [{"$type": "DunorGame.Character.PlayerDieManager",
                                                             "Links": links}]}}}])
    link_player(scene)
    print("wrote the death panel, the HUD stat displays, the death manager and its ragdolls")


if __name__ == "__main__":
    main()
