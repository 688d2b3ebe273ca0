/*
 * Adds two guns to the ranged base: one held back by its barrel speed, one whose rounds are worked
 * out from the player's stamina. Both rely on PrepareAttack asking the virtual fire state and
 * going on only when it is Shoot, so overriding that query is enough to block a shot. For the
 * spinning gun, the query speeds the barrel up while FixedUpdate turns it and slows it down;
 * currentRotateSpeed and lastAttackTime link the two.
 */
#include "game/weapons/kinds/RangedVariants.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "game/characters/player/Player.h"

namespace DunorGame::Weapon {

using RangedAttackState = RangedWeapon::RangedAttackState;

RangedAttackState MinigunRangedWeapon::GetRangedAttackState() {
    LastGetStateTime = engine::Time::GameTime();
    // Each poll cranks the barrel by the frame time; no shot until it turns fast enough.
    if (currentRotateSpeed <= RotateToShooting) {
        // With the default values of 10 and 1 the speed grows by 1 per second when polled once a
        // frame, so the spin-up takes about ten seconds.
        currentRotateSpeed += engine::Time::DeltaTime() * CrankingCounter;
        // No shot was fired, but the stamp stops FixedUpdate from slowing the barrel during the
        // spin-up. It also starts the cooldown, so the first shot waits AttackDelay after the last
        // cranking poll.
        lastAttackTime = engine::Time::GameTime();
        return RangedAttackState::Idle;
    }
    return RangedWeapon::GetRangedAttackState();
}

void MinigunRangedWeapon::FixedUpdate() {
    if (currentRotateSpeed <= 0) return;
    if (engine::Transform* barrel = RotatedObject.Get()) {
        if (const engine::Transform* axis = RotationAxisY.Get())
            barrel->Rotate(axis->Up(), currentRotateSpeed, engine::Space::World);
        else
            barrel->Rotate(engine::Vector3::Right(), currentRotateSpeed, engine::Space::Self);
    }
    // With an AttackDelay of 0.1 the slowing starts 1.1 seconds after the last stamp. The last
    // step may take the speed a little below zero, where the test at the top ends the turning.
    if (engine::Time::GameTime() > lastAttackTime + AttackDelay + 1)
        currentRotateSpeed -= engine::Time::DeltaTime() * CrankingCounter;
}

void MinigunRangedWeapon::DeInit() {
    Discharge();
    currentRotateSpeed = 0;
}

int EnergyAmmoRangedWeapon::AmmoInCartridgeCount() const {
    const Character::Player* p = player.Get();
    if (!p) return ammoInCartridgeCount;
    // A shot that costs nothing is counted as costing one unit, so the count stays finite.
    const float perShot = EnergyPerShot > 0 ? EnergyPerShot : 1.0f;
    // Rounded down to whole shots: 7.5 stamina at 2 per shot counts as 3.
    return static_cast<int>(p->stats.stamina.Current / perShot);
}

std::string EnergyAmmoRangedWeapon::AmmoCountText() const {
    return std::to_string(AmmoInCartridgeCount());
}

// Any negative amount costs the player exactly one EnergyPerShot, so -1 and -3 cost the same. Zero
// and positive amounts go to the cartridge field, not to a reserve as in the base.
void EnergyAmmoRangedWeapon::ChangeAmmo(int amount) {
    if (amount < 0) {
        if (Character::Player* p = player.Get()) p->stats.stamina.Change(-EnergyPerShot);
    } else {
        ammoInCartridgeCount += amount;
    }
    if (AmmoChangedEvent) AmmoChangedEvent(this);
}

// Tests in the same order as BaseAttackState, but only human friends hold the fire, and an empty
// gun answers Idle without calling CheckRecharge.
RangedAttackState EnergyAmmoRangedWeapon::GetRangedAttackState() {
    LastGetStateTime = engine::Time::GameTime();
    if (BaseEntity && FriendInLineOfFire(true)) return RangedAttackState::ShootInFriendly;
    if (IsOnCooldown()) return RangedAttackState::Idle;
    if (IsRecharging) return RangedAttackState::Recharge;
    return IsCartridgeEmpty() ? RangedAttackState::Idle : RangedAttackState::Shoot;
}

void MinigunRangedWeapon::Register(engine::TypeRegistry& r) {
    r.Type<MinigunRangedWeapon>("DunorGame.Weapon.MinigunRangedWeapon")
        .Base<RangedWeapon>()
        .Field("RotatedObject", &MinigunRangedWeapon::RotatedObject)
        .Field("RotationAxisY", &MinigunRangedWeapon::RotationAxisY)
        .Field("RotateToShooting", &MinigunRangedWeapon::RotateToShooting)
        .Field("CrankingCounter", &MinigunRangedWeapon::CrankingCounter);
}

void EnergyAmmoRangedWeapon::Register(engine::TypeRegistry& r) {
    r.Type<EnergyAmmoRangedWeapon>("DunorGame.Weapon.EnergyAmmoRangedWeapon")
        .Base<RangedWeapon>()
        .Field("EnergyPerShot", &EnergyAmmoRangedWeapon::EnergyPerShot);
}

}  // namespace DunorGame::Weapon
