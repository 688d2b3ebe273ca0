/*
 * Enters the weapons subsystem's types in the same registry the vehicles use. The base hit effect
 * comes first, then the two attack-state enums, then weapons, explosions, particles, projectiles
 * and areas. Single classes register through their own static Register, while related types are
 * gathered behind one function for each group, so a new type in such a group belongs in that
 * function and not here.
 */
#include "game/weapons/WeaponsTypes.h"

#include "engine/core/Reflect.h"
#include "game/weapons/areas/EffectArea.h"
#include "game/weapons/areas/EffectAreaProjectile.h"
#include "game/weapons/controller/WeaponController.h"
#include "game/weapons/effects/HitEffects.h"
#include "game/weapons/effects/ParticleHelpers.h"
#include "game/weapons/explosions/ExplodeOnDeath.h"
#include "game/weapons/explosions/Explosion.h"
#include "game/weapons/explosions/ExplosionSFX.h"
#include "game/weapons/kinds/Weapon.h"
#include "game/weapons/projectiles/Projectile.h"
#include "game/weapons/projectiles/RangeWeaponProjectile.h"

namespace DunorGame {

void RegisterWeaponsTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    Character::Extras::BaseHitEffect::Register(r);
    using Character::CharacterController::MeleeAttackState;
    using Character::CharacterController::RangedAttackState;
    // The string is the name the registry knows and the enumerator supplies its value. Renaming an
    // enumerator in C++ therefore leaves the registered name unchanged as long as the string stays
    // the same.
    r.Enum<RangedAttackState>("DunorGame.Character.CharacterController.RangedAttackState",
                              {{"None", RangedAttackState::None},
                               {"Idle", RangedAttackState::Idle},
                               {"Shoot", RangedAttackState::Shoot},
                               {"Recharge", RangedAttackState::Recharge},
                               {"ShootInFriendly", RangedAttackState::ShootInFriendly}});
    // C++ offers no list of an enum's members here, so the pairs are kept by hand: a new melee
    // state needs its own entry before the registry can know it by name.
    r.Enum<MeleeAttackState>("DunorGame.Character.CharacterController.MeleeAttackState",
                             {{"None", MeleeAttackState::None},
                              {"Idle", MeleeAttackState::Idle},
                              {"PunchLeft1", MeleeAttackState::PunchLeft1},
                              {"PunchLeft2", MeleeAttackState::PunchLeft2},
                              {"PunchLeft3", MeleeAttackState::PunchLeft3},
                              {"PunchRight1", MeleeAttackState::PunchRight1},
                              {"PunchRight2", MeleeAttackState::PunchRight2},
                              {"PunchRight3", MeleeAttackState::PunchRight3},
                              {"PunchRight4", MeleeAttackState::PunchRight4},
                              {"StabRight1", MeleeAttackState::StabRight1},
                              {"StabRight2", MeleeAttackState::StabRight2},
                              {"StabRight3", MeleeAttackState::StabRight3},
                              {"DoubleArmHit1", MeleeAttackState::DoubleArmHit1},
                              {"DoubleArmHit2", MeleeAttackState::DoubleArmHit2},
                              {"DoubleArmHit3", MeleeAttackState::DoubleArmHit3},
                              {"BattleAxeHit1", MeleeAttackState::BattleAxeHit1},
                              {"BattleAxeHit2", MeleeAttackState::BattleAxeHit2},
                              {"LowKickLeft1", MeleeAttackState::LowKickLeft1},
                              {"LowKickRight1", MeleeAttackState::LowKickRight1},
                              {"HighKickLeft1", MeleeAttackState::HighKickLeft1},
                              {"HighKickRight1", MeleeAttackState::HighKickRight1},
                              {"HighKickRight2", MeleeAttackState::HighKickRight2},
                              {"HighKick360Right1", MeleeAttackState::HighKick360Right1},
                              {"GroundSmash", MeleeAttackState::GroundSmash}});
    // The first Weapon is the namespace and the second the class inside it; the calls below use
    // the same namespace for the controller, projectiles, launchers and area weapons.
    Weapon::Weapon::Register(r);
    Weapon::WeaponController::Register(r);
    Effects::Explosion::Register(r);
    Effects::ExplodeOnDeath::Register(r);
    Character::Extras::ExplosionSFX::Register(r);
    // From here on group functions take the registry and register several related types at once,
    // except that they are still called in a fixed order from this one place.
    Particles::RegisterParticleHelpers(r);
    Weapon::RegisterProjectileTypes(r);
    Weapon::RegisterLauncherTypes(r);
    Effects::RegisterAreaTypes(r);
    Weapon::RegisterEffectAreaWeaponTypes(r);
}

}  // namespace DunorGame
