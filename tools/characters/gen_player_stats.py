#!/usr/bin/env python3
"""Writes the player's stats template: the value of each upgradable stat at upgrade levels 0 to 5,
money and level bounds. Run from the repository root; the output is committed.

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
    return {
        "name": "Player",
        "tag": "Player",
        "components": [
            {"$type": "DunorGame.Character.Player", "Faction": "Player",
             "Health": {"Name": "Health", "Max": 100, "Current": 100}, "stats": stats, **human_fields()}
        ],
        "children": [{"template": "templates/characters/PlayerSensors.json", "name": "Sensors"}],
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
