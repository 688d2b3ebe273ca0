#pragma once

#include "game/characters/animation/AttackStates.h"
#include "game/weapons/kinds/Weapon.h"
#include "game/weapons/kinds/WeaponKinds.h"

namespace DunorGame::Character::CharacterController {

// What the character's hands should be doing this step; the animator receives it unchanged. A new
// record is neutral: no swing, no shot, no ranged weapon, no aim.
struct AttackState {
    CharacterController::MeleeAttackState MeleeAttackState = CharacterController::MeleeAttackState::None;
    CharacterController::RangedAttackState RangedAttackState = CharacterController::RangedAttackState::None;
    Weapon::RangedWeaponType RangedWeaponType = Weapon::RangedWeaponType::None;
    Weapon::MeleeWeapon::MeleeWeaponType MeleeWeaponType = Weapon::MeleeWeapon::MeleeWeaponType::Hand;
    bool Aim = false;
    bool CanAttack = false;

    // No swing, no shot, no aim: the hands are still.
    void Clear() {
        Aim = false;
        CanAttack = false;
        MeleeAttackState = CharacterController::MeleeAttackState::None;
        RangedAttackState = CharacterController::RangedAttackState::None;
    }
};

}  // namespace DunorGame::Character::CharacterController
