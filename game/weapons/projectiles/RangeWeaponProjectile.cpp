/*
 * Fires pooled projectiles at what the camera, a direction, a victim or a homing target gives.
 * Each attack must first pass PrepareAttack; Launch then places a projectile at the muzzle, its
 * body is given a push unless it homes on a target, and Init begins the flight. The alarm follows
 * any attack that passed PrepareAttack, even when the pool had no projectile to give.
 */
#include "game/weapons/projectiles/RangeWeaponProjectile.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/characters/damage/HitEntity.h"
#include "game/characters/registry/EntityManager.h"
#include "game/characters/targeting/TargetManager.h"
#include "game/core/pool/PoolManager.h"
#include "game/weapons/projectiles/Projectile.h"

namespace DunorGame::Weapon {

using Character::HitEntity;
using GlobalComponent::PoolManager;

namespace {
// Distance of the aim point when the aiming ray meets nothing.
constexpr float kFreeAimDistance = 100;
constexpr float kKeep = -1;

// A vector too short to have a direction gives zero instead of a division by almost nothing.
engine::Vector3 Unit(const engine::Vector3& v) {
    const float m = v.Magnitude();
    return m > 1e-5f ? v / m : engine::Vector3::Zero();
}

// What the player aims at: the targeting service's camera cast, else the main camera's centre ray past
// the shooter's own colliders. The shot direction is the cast's own.
bool CameraAim(HitEntity* owner, const engine::Vector3& scatter, engine::Vector3& aimPoint,
               engine::Vector3& direction) {
    // The result is false only with neither a targeting service nor a main camera, and then both
    // outputs are left as the caller set them.
    if (Character::TargetManager* targeting = Character::TargetManager::Instance()) {
        engine::Vector3 dir;
        const Character::CastResult& cast = targeting->ShootFromCamera(owner, scatter, dir);
        direction = dir;
        if (cast.TargetObject.Get())
            aimPoint = cast.HitPosition;
        else
            aimPoint = targeting->GetCameraScreenPointToRay().origin + dir * kFreeAimDistance;
        return true;
    }
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return false;
    const engine::Ray ray = camera->ViewportPointToRay(engine::Vector3(0.5f, 0.5f, 0));
    direction = ray.direction;
    aimPoint = ray.origin + ray.direction * kFreeAimDistance;
    // Hits within the shooter's own hierarchy are skipped, or a camera behind the character would
    // aim at its back.
    const engine::Transform* self = owner ? owner->GetTransform() : nullptr;
    float nearest = camera->farClipPlane;
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(ray, camera->farClipPlane)) {
        // The hits are not taken to be sorted, so the nearest is kept: distances of 40, 12 and 25
        // end at 12.
        if (!hit.transform || (self && hit.transform->IsChildOf(self)) || hit.distance >= nearest) continue;
        nearest = hit.distance;
        aimPoint = hit.point;
    }
    return true;
}
}  // namespace

bool RangeWeaponProjectile::PrepareAttack() {
    return RangedWeapon::PrepareAttack();
}

engine::Transform* RangeWeaponProjectile::MuzzleTransform() const {
    return Muzzle.Get() ? Muzzle.Get() : GetTransform();
}

engine::Vector3 RangeWeaponProjectile::MuzzlePosition() const {
    return MuzzleTransform()->Position();
}

engine::Vector3 RangeWeaponProjectile::CarriedVelocity() const {
    return BaseRigidbody.Get() ? BaseRigidbody->Velocity() : engine::Vector3::Zero();
}

// The word class is needed because the member named Projectile hides the type of the same name.
class Projectile* RangeWeaponProjectile::Launch() {
    if (!Projectile.Get() || !PoolManager::HasInstance()) {
        engine::Log::Warning(GetGameObject()->GetName() + " has nothing to launch");
        return nullptr;
    }
    engine::Transform* muzzle = MuzzleTransform();
    auto* shot = PoolManager::Instance()->GetFromPool<class Projectile>(Projectile.Get(), muzzle->Position(),
                                                                        muzzle->Rotation());
    if (!shot) engine::Log::Warning(GetGameObject()->GetName() + " misfires: no projectile left in the pool");
    // Null when the pool had nothing left, so an earlier shot is not mistaken for this one.
    last_ = shot;
    return shot;
}

void RangeWeaponProjectile::Attack(HitEntity* owner) {
    if (!PrepareAttack()) return;
    const engine::Vector3 carried = CarriedVelocity();
    engine::Vector3 aim;
    // Set beforehand as the fallback, since CameraAim leaves it alone when it fails.
    engine::Vector3 shotDirection = MuzzleTransform()->Forward();
    if (!CameraAim(owner, GetScatterVector(), aim, shotDirection))
        aim = MuzzlePosition() + shotDirection * kFreeAimDistance;
    if (class Projectile* shot = Launch()) {
        engine::Vector3 d = aim - MuzzlePosition();
        // The aim point can lie behind the muzzle when the camera's ray hits something nearer than
        // the weapon. With the muzzle at 2 m and the hit at 1 m the shot would fly backwards, so
        // the camera's direction is used.
        if (engine::Vector3::Dot(d, MuzzleTransform()->Forward()) < 0) d = shotDirection;
        d = Unit(d);
        // VelocityChange ignores mass, so the sum is a speed. Aiming along (0, 0, 1) with
        // CurveRate 0.1 and ProjectileSpeedRate 30 gives (0, 3, 30), plus the velocity of the body
        // that carries the weapon.
        if (auto* body = shot->GetComponent<engine::Rigidbody>())
            body->AddForce(carried + (d + engine::Vector3::Up() * CurveRate) * ProjectileSpeedRate,
                           engine::ForceMode::VelocityChange);
        // The projectile keeps its own blast damage; the weapon's Damage becomes its direct hit.
        shot->Init(owner, kKeep, Damage);
    }
    OnShootAlarm(owner);
}

void RangeWeaponProjectile::Attack(HitEntity* owner, const engine::Vector3& direction) {
    if (!PrepareAttack()) return;
    const engine::Vector3 carried = CarriedVelocity();
    if (class Projectile* shot = Launch()) {
        // A zero direction stays zero, leaving just the upward part and the carried velocity.
        const engine::Vector3 d = Unit(direction);
        if (auto* body = shot->GetComponent<engine::Rigidbody>())
            body->AddForce(carried + (d + engine::Vector3::Up() * CurveRate) * ProjectileSpeedRate,
                           engine::ForceMode::VelocityChange);
        shot->Init(owner, kKeep, Damage);
    }
    OnShootAlarm(owner);
}

void RangeWeaponProjectile::Attack(HitEntity* owner, HitEntity* victim) {
    if (!victim) return;
    // Only the direction of this difference counts, as the overload called next scales it to unit
    // length.
    const engine::Vector3 target = victim->GetTransform()->Position() + victim->NPCShootVectorOffset();
    Attack(owner, target - MuzzlePosition());
}

void RangeWeaponProjectile::HomingAttack(HitEntity* owner, const engine::Vector3& direction) {
    if (!PrepareAttack()) return;
    if (class Projectile* shot = Launch()) {
        const engine::Vector3 d = Unit(direction);
        // Unlike the plain attacks, this push grows with AttackDistance, leaves out the carried
        // velocity and does not ask for a velocity change.
        if (auto* body = shot->GetComponent<engine::Rigidbody>())
            body->AddForce((d + engine::Vector3::Up() * CurveRate) * AttackDistance * ProjectileSpeedRate);
        if (auto* homing = dynamic_cast<HomingProjectile*>(shot))
            homing->Init(owner, kKeep, Damage);
        else
            shot->Init(owner, kKeep, Damage);
    }
    OnShootAlarm(owner);
}

void RangeWeaponProjectile::HomingAttack(HitEntity* owner, engine::Transform* target) {
    if (!PrepareAttack()) return;
    if (class Projectile* shot = Launch()) {
        // No force is added, because a homing projectile with a target sets its own position at
        // each fixed step.
        if (auto* homing = dynamic_cast<HomingProjectile*>(shot))
            homing->Init(target, owner);
        else
            shot->Init(owner);
    }
    OnShootAlarm(owner);
}

void RangeWeaponProjectile::OnShootAlarm(HitEntity* owner) {
    // A radius of 0 makes the weapon silent to others, and so does a missing owner.
    if (owner && AlarmRadius > 0)
        Character::EntityManager::Instance().OverallAlarm(owner, MuzzlePosition(), AlarmRadius);
}

void RangeWeaponProjectile::Register(engine::TypeRegistry& r) {
    r.Type<RangeWeaponProjectile>("DunorGame.Weapon.RangeWeaponProjectile")
        .Base<RangedWeapon>()
        .Field("Projectile", &RangeWeaponProjectile::Projectile)
        .Field("ProjectileSpeedRate", &RangeWeaponProjectile::ProjectileSpeedRate)
        .Field("CurveRate", &RangeWeaponProjectile::CurveRate)
        .Field("BaseRigidbody", &RangeWeaponProjectile::BaseRigidbody)
        .Field("AttackDistance", &RangeWeaponProjectile::AttackDistance)
        .Field("AlarmRadius", &RangeWeaponProjectile::AlarmRadius);
}

void RegisterLauncherTypes(engine::TypeRegistry& r) {
    RangeWeaponProjectile::Register(r);
}

}  // namespace DunorGame::Weapon
