#!/usr/bin/env python3
"""Writes the kill combos: the combo manager, the HUD combo meter with its boost indicators, the boosts'
visuals on the player, their materials and sky, and the combo triggers of the player's weapons.

    templates/weapons/ComboManager.json       the scene's combo manager (the window from the pedestrian count)
    templates/ui/hud/ComboMeter.json          the meter: caption and countdown bar, hidden until a combo
    templates/ui/hud/ComboBoosts.json         one indicator a timed boost, shown while it runs
    templates/weapons/ComboVisuals.json       the boosts' particles around the player, each with its visual
    materials/weapons/combos/*.json           the enraged body and the enraged sky
    templates/ui/GameHUD.json                 the meter and the indicators as HUD children (added once)
    scenes/Game.json                          the root "ComboManager" (replaced), and on the player's line the
                                              visuals child and each special weapon's controller and boosts
                                              (the overrides of the player's weapons, replaced; others kept)

The weapons' combo parts live in the scene's overrides of the player because they point at things outside
the player's template: the HUD, the sun and the player's own body and visuals.

Run from the repository root, after tools/weapons/gen_player_weapons.py:
    python3 tools/weapons/gen_combos.py [--assets assets]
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
from gen_weapon_effects import edit_player_line, particles  # noqa: E402
from scene_roots import place_roots  # noqa: E402  (one line per root object, replaced in place)

ADDITIVE = "materials/ParticleAdditive.json"
HUD = "GameHUD/Main/HudPanel"
METER = HUD + "/ComboMeter"
BOOSTS = HUD + "/ComboBoosts"
VISUALS = "Player/ComboVisuals"
T = "DunorGame.Weapon."
ENRAGED_BODY = "materials/weapons/combos/Enraged.json"
ENRAGED_SKY = "materials/weapons/combos/SkyEnraged.json"
MATERIALS = {
    # Glowing red skin, bright enough to read from the follow camera.
    "Enraged": {"shader": "Standard", "color": [0.85, 0.12, 0.08, 1], "colors": {"_EmissionColor": [0.55, 0.06, 0.02, 1]}},
    # The sky shader draws tint x 2: a deep red dusk, a little darker than the day.
    "SkyEnraged": {"shader": "Sky", "colors": {"_Tint": [0.95, 0.22, 0.16, 0.5]}, "floats": {"_Rotation": 0, "_Exposure": 0.85}},
}

# Timed boosts with a visual: name, HUD label, indicator colour, particle colour.
VISUAL_SETS = [
    ("Damage", "DMG+", [0.98, 0.55, 0.16, 1], [1, 0.55, 0.15, 1]),
    ("Speed", "SPD+", [0.3, 0.75, 1, 1], [0.35, 0.8, 1, 1]),
    ("Defence", "DEF+", [0.45, 0.95, 0.85, 1], [0.4, 1, 0.85, 1]),
    ("Steady", "STEADY", [0.85, 0.85, 0.95, 1], [0.9, 0.9, 1, 1]),
]
VFX = {name: {"object": VISUALS + "/" + name, "component": T + "SpeedsterVFX"} for name, _, _, _ in VISUAL_SETS}
DEFENCE_LIMITS = {"MinLimit": 0, "MaxLimit": 0.6}


def defence(*pairs):
    return dict(DEFENCE_LIMITS, defencePrimitives=[{"DamageType": t, "DefenceMultiplier": v} for t, v in pairs])


def rage(duration):
    return {"$type": T + "EnrageCombo", "IsFinisher": True, "effectDuration": duration,
            "CharacterRenderers": [{"object": "Player", "component": "Engine.SkinnedMeshRenderer"}],
            "EnragedMaterial": ENRAGED_BODY, "EnrageParticalEffects": VISUALS + "/RageFire",
            "AffectedLight": {"object": "Sun", "component": "Engine.Light"},
            "EnragedLightCollor": [1, 0.42, 0.3, 1], "EnragedSkybox": ENRAGED_SKY}


# The special weapons (object names under Player/Weapons) and their triggers: the lowest weapon combo
# that fires a trigger, and its boosts in start order. The bare hands have no identifier, so no combos.
SPECIAL = {
    "M4MB": [
        (0, [{"$type": T + "DamageBurstCombo", "VFX": VFX["Damage"], "MultToStartVFX": 1}]),
        (3, [{"$type": T + "SpeedBurstCombo", "VFX": VFX["Speed"], "MultToStartVFX": 3}]),
        (5, [rage(8)]),
    ],
    "Bat": [
        (0, [{"$type": T + "DefenceBurstCombo", "AffectedHitEntity": {"object": "Player", "component": "DunorGame.Character.Player"},
              "DefencePerStack": defence(("MeleeHit", 0.05), ("Bullet", 0.04), ("Explosion", 0.03)), "StackLimit": 10,
              "VFX": VFX["Defence"]}]),
        (2, [{"$type": T + "ImuneToFallCombo", "CollisionInvul": True, "ExplosionInvul": True, "VFX": VFX["Steady"]}]),
    ],
    "Knife": [
        (0, [{"$type": T + "ExperienceBurstCombo"}]),
        (3, [{"$type": T + "HPRegenCombo"}]),
    ],
    "Glock": [
        (0, [{"$type": T + "HPRegenCombo", "PerKillHPRegen": 0.03, "MaxAdditionalHPRegen": 0.3}]),
    ],
    "Shotgun": [
        (0, [{"$type": T + "DamageBurstCombo", "PerKillDamageMult": 0.1, "VFX": VFX["Damage"]}]),
        (2, [{"$type": T + "ImuneToFallCombo", "ExplosionInvul": True, "VFX": VFX["Steady"]}]),
    ],
    "Minigun": [
        (0, [{"$type": T + "SpeedBurstCombo", "VFX": VFX["Speed"], "MultToStartVFX": 2}]),
        (4, [rage(6)]),
    ],
    "Lasergun": [
        (0, [{"$type": T + "DamageBurstCombo", "VFX": VFX["Damage"]}]),
        (3, [{"$type": T + "DefenceBurstCombo", "AffectedHitEntity": {"object": "Player", "component": "DunorGame.Character.Player"},
              "DefencePerStack": defence(("Energy", 0.05), ("Bullet", 0.03)), "VFX": VFX["Defence"]}]),
    ],
}


def rect(anchor, pivot, position, size):
    return {"$type": "Engine.RectTransform", "anchorMin": anchor, "anchorMax": anchor, "pivot": pivot,
            "anchoredPosition": position, "sizeDelta": size}


def fill(*size):
    return {"$type": "Engine.RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": list(size)}


def combo_meter():
    # The manager switches the caption and the bar on and off; the bar falls from full after each kill.
    caption = {"name": "Text", "layer": "UI", "active": False,
               "transform": rect([0.5, 1], [0.5, 1], [0, 0], [760, 70]),
               "components": [{"$type": "Engine.Text", "text": "X1 COMBO", "fontSize": 52, "fontStyle": "Bold",
                               "alignment": "MiddleCenter", "color": "#FFC83A", "raycastTarget": False}]}
    bar = {"name": "Slider", "layer": "UI", "active": False,
           "transform": rect([0.5, 1], [0.5, 1], [0, -78], [520, 26]),
           "components": [{"$type": "Engine.Slider", "interactable": False, "minValue": 0, "maxValue": 1, "value": 0,
                           "fillRect": "Slider/Fill Area/Fill"}],
           "children": [
               {"name": "Background", "layer": "UI", "transform": fill(0, 0),
                "components": [{"$type": "Engine.Image", "sprite": "textures/ui/panel.png", "type": "Sliced",
                                "border": [10, 10, 10, 10], "color": [0.08, 0.1, 0.14, 0.85], "raycastTarget": False}]},
               {"name": "Fill Area", "layer": "UI", "transform": fill(-8, -8),
                "children": [{"name": "Fill", "layer": "UI",
                              "transform": {"$type": "Engine.RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1],
                                            "sizeDelta": [0, 0]},
                              "components": [{"$type": "Engine.Image", "color": [1, 0.62, 0.12, 1],
                                              "raycastTarget": False}]}]}]}
    return {"name": "ComboMeter", "layer": "UI", "transform": rect([0.5, 1], [0.5, 1], [0, -170], [760, 110]),
            "children": [caption, bar]}


def combo_boosts():
    def indicator(i, name, label, colour):
        return {"name": name, "layer": "UI", "active": False,
                "transform": rect([0, 0.5], [0, 0.5], [i * 150, 0], [140, 56]),
                "components": [{"$type": "Engine.Image", "sprite": "textures/ui/panel.png", "type": "Sliced",
                                "border": [16, 16, 16, 16], "color": colour, "raycastTarget": False}],
                "children": [{"name": "Label", "layer": "UI", "transform": fill(0, 0),
                              "components": [{"$type": "Engine.Text", "text": label, "fontSize": 30, "fontStyle": "Bold",
                                              "alignment": "MiddleCenter", "color": "#10141C", "raycastTarget": False}]}]}
    width = 150 * len(VISUAL_SETS) - 10
    return {"name": "ComboBoosts", "layer": "UI", "transform": rect([0.5, 1], [0.5, 1], [0, -290], [width, 56]),
            "children": [indicator(i, n, label, c) for i, (n, label, c, _) in enumerate(VISUAL_SETS)]}


def combo_visuals():
    """Particles around the player's body, each set switched by its boost's visual."""
    def streamer(colour, rate, speed, size, radius, gravity=0.0):
        p = particles(ADDITIVE, colour, colour[:3] + [0], (0.35, 0.7), speed, size, rate=rate, loop=True,
                      gravity=gravity, radius=radius, end_size=0.2, max_particles=120)
        return p

    sets = []
    for name, _, _, colour in VISUAL_SETS:
        trail = {"name": "Particles", "active": False,
                 "components": [streamer(colour, 50, (0.3, 1.2), (0.12, 0.24), 0.45, gravity=-0.05)]}
        sets.append({"name": name, "children": [trail],
                     "components": [{"$type": T + "SpeedsterVFX", "ParticleSystems": [name + "/Particles"]}]})
    fire = particles(ADDITIVE, [1, 0.35, 0.12, 1], [0.8, 0.05, 0, 0], (0.4, 0.8), (0.8, 2.2), (0.25, 0.5),
                     rate=90, loop=True, gravity=-0.25, radius=0.5, end_size=0.3, max_particles=200)
    sets.append({"name": "RageFire", "active": False, "components": [fire]})
    return {"name": "ComboVisuals", "transform": {"position": [0, 1.0, 0]}, "children": sets}


def weapon_overrides():
    """The scene's overrides on the player: its visuals, the indicators they switch, the weapons' combos."""
    out = {}
    for name, _, _, _ in VISUAL_SETS:
        out["ComboVisuals/" + name] = {"components": [
            {"$type": T + "SpeedsterVFX", "ParticleSystems": [VISUALS + "/" + name + "/Particles", BOOSTS + "/" + name]}]}
    for weapon, triggers in SPECIAL.items():
        path = "Player/Weapons/" + weapon
        components, records = [], []
        for level, boosts in triggers:
            refs = []
            for boost in boosts:
                components.append(boost)
                refs.append({"object": path, "component": boost["$type"]})
            records.append({"TriggerComboMultiplier": level, "ComboEffects": refs})
        kinds = [c["$type"] for c in components]
        assert len(kinds) == len(set(kinds)), weapon + ": one boost of a kind per weapon, so that references name it"
        controller = {"$type": T + "SpecialWeaponComboController", "comboEffectTriggers": records}
        out["Weapons/" + weapon] = {"components": [controller] + components}
    return out


def link_player(scene_path):
    def edit(obj):
        overrides = obj.setdefault("overrides", {})
        for key in [k for k in overrides if k.startswith("Weapons/") or k.startswith("ComboVisuals/")]:
            del overrides[key]
        # The visuals child comes first, so that the overrides below find it.
        root = overrides.setdefault(".", {})
        root["children"] = [c for c in root.get("children", []) if c.get("name") != "ComboVisuals"] + [
            {"template": "templates/weapons/ComboVisuals.json", "name": "ComboVisuals"}]
        overrides.update(weapon_overrides())
    edit_player_line(scene_path, edit)


def add_to_hud(path):
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    ours = ['{"template": "templates/ui/hud/ComboMeter.json", "name": "ComboMeter"},',
            '{"template": "templates/ui/hud/ComboBoosts.json", "name": "ComboBoosts"},']
    if all(any(o[:-1] in line for line in lines) for o in ours):
        return
    for i, line in enumerate(lines):
        if '{"template": "templates/ui/hud/Crosshair.json"' in line:
            indent = line[:len(line) - len(line.lstrip())]
            for o in reversed(ours):
                if not any(o[:-1] in l for l in lines):
                    lines.insert(i + 1, indent + o)
            break
    else:
        raise SystemExit("no crosshair line in " + path)
    text = "\n".join(lines)
    json.loads(text)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--assets", default="assets")
    a = ap.parse_args().assets
    os.makedirs(os.path.join(a, "materials", "weapons", "combos"), exist_ok=True)
    for name, material in MATERIALS.items():
        with open(os.path.join(a, "materials", "weapons", "combos", name + ".json"), "w", encoding="utf-8") as f:
            f.write(json.dumps(material) + "\n")
    # The window is 90 div the stored pedestrian count; the key keeps its Cyrillic fifth letter.
    manager = {"name": "ComboManager",
               "components": [{"$type": T + "ComboManager", "Auto\u0421alculateMaxTime": True, "AutoCalculateMult": 1,
                               "ComboMeterUpdateCooldown": 0.01}]}
    gen_city.write_objects(os.path.join(a, "templates", "weapons", "ComboManager.json"), manager)
    gen_city.write_objects(os.path.join(a, "templates", "weapons", "ComboVisuals.json"), combo_visuals())
    gen_city.write_objects(os.path.join(a, "templates", "ui", "hud", "ComboMeter.json"), combo_meter())
    gen_city.write_objects(os.path.join(a, "templates", "ui", "hud", "ComboBoosts.json"), combo_boosts())
    add_to_hud(os.path.join(a, "templates", "ui", "GameHUD.json"))
    scene = os.path.join(a, "scenes", "Game.json")
    place_roots(scene, [{"template": "templates/weapons/ComboManager.json", "name": "ComboManager",
                         "overrides": {".": {"components": [{"$type": T + "ComboManager",
                                                             "ComboMeterText": METER + "/Text",
                                                             "ComboMeterSlider": METER + "/Slider"}]}}}])
    link_player(scene)


if __name__ == "__main__":
    main()
