#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "game/weapons/kinds/Weapon.h"
#include "game/weapons/projectiles/Projectile.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace DunorGame::Weapon {

// A launcher: spends ammunition like any gun, and puts a pooled projectile at its muzzle with a launch
// velocity, or a homing course. The carrying vehicle's velocity, when it has one, goes with the launch.
class RangeWeaponProjectile : public RangedWeapon {
  public:
    engine::Ref<engine::GameObject> Projectile;
    float ProjectileSpeedRate = 50;
    // Share of world up added to the launch direction, for an arcing shot.
    float CurveRate = 0;
    engine::Ref<engine::Rigidbody> BaseRigidbody;
    // The homing push scales with the reach; the shot alarm reaches AlarmRadius from the muzzle.
    float AttackDistance = 100;
    float AlarmRadius = 20;

    // The player's shot: towards what the camera looks at.
    void Attack(Character::HitEntity* owner);
    void Attack(Character::HitEntity* owner, const engine::Vector3& direction);
    // Towards the victim's aim point.
    void Attack(Character::HitEntity* owner, Character::HitEntity* victim) override;
    void HomingAttack(Character::HitEntity* owner, const engine::Vector3& direction);
    void HomingAttack(Character::HitEntity* owner, engine::Transform* target);

    // The projectile of the last launch, while it flies.
    class Projectile* LastProjectile() const {
        return last_.Get();
    }

    static void Register(engine::TypeRegistry& registry);

  private:
    bool PrepareAttack();
    engine::Vector3 MuzzlePosition() const;
    engine::Transform* MuzzleTransform() const;
    class Projectile* Launch();
    engine::Vector3 CarriedVelocity() const;
    void OnShootAlarm(Character::HitEntity* owner);

    engine::Ref<class Projectile> last_;
};

void RegisterLauncherTypes(engine::TypeRegistry& registry);

}  // namespace DunorGame::Weapon
