/*
 * Value types that say what kind of weapon is in hand and describe an attack waiting to be carried
 * out; HitEntity is only declared, since a pointer to it is enough here.
 */
#pragma once

#include "engine/core/Vector3.h"

namespace DunorGame::Character {
class HitEntity;
}

namespace DunorGame::Weapon {

enum class WeaponType {
    Ranged = 0,
    Grenade = 1,
    Melee = 2,
};

enum class RangedWeaponType {
    None = -1,
    Pistol = 0,
    Revolver = 1,
    Shotgun = 2,
    SemiRiffle = 3,
    AssaultRifle = 4,
    Launcher = 5,
    Lasergun = 6,
    RocketLauncher = 7,
    Minigun = 8,
};

enum class AttackMethod {
    None = -1,
    Attack = 0,
    AttackByDirection = 1,
    AttackEntity = 2,
};

// A pending attack, carried out by the shooting animation state.
struct AttackTargetParameters {
    ::DunorGame::Weapon::AttackMethod AttackMethod = ::DunorGame::Weapon::AttackMethod::None;
    // Not an owning pointer, and it does not turn null if the entity is destroyed.
    Character::HitEntity* Victim = nullptr;
    engine::Vector3 Direction;
};

}  // namespace DunorGame::Weapon
