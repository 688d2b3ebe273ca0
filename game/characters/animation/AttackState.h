#pragma once

#include "game/characters/animation/AttackStates.h"
#include "game/weapons/kinds/Weapon.h"
#include "game/weapons/kinds/WeaponKinds.h"

namespace DunorGame::Character::CharacterController {

// What the character's hands should be doing this step; the animator receives it unchanged.
struct AttackState {
    CharacterController::MeleeAttackState MeleeAttackState =
        static_cast<CharacterController::MeleeAttackState>(0);
    CharacterController::RangedAttackState RangedAttackState =
        static_cast<CharacterController::RangedAttackState>(0);
    Weapon::RangedWeaponType RangedWeaponType = static_cast<Weapon::RangedWeaponType>(0);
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
