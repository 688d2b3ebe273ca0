/*
 * Turns the impact of a ballistic shot into a direct hit, an explosion and a pooled damage area,
 * then resets the projectile and sends it back for reuse. The collision leads to onHit, which ends
 * in DeInit; the owner must survive until then because hit, blast and area are all credited to it.
 * The projectile holds the area only between taking it and scheduling its return. The rest gives a
 * laser tracer a second beam, drawn from an extra muzzle and cleared on the same timing as the
 * first.
 */
#include "game/weapons/areas/EffectAreaProjectile.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "game/characters/damage/HitEntity.h"
#include "game/core/pool/PoolManager.h"
#include "game/weapons/areas/EffectArea.h"
#include "game/weapons/explosions/Explosion.h"

namespace DunorGame::Weapon {

using GlobalComponent::PoolManager;

void EffectAreaProjectile::OnProjectileCollision(const engine::Collision& collision) {
    // Has to precede onHit, whose DeInit clears currentOwner; afterwards the damage would have no
    // shooter.
    DirectHit(collision, DamageType, currentOwner.Get());
    onHit();
}

void EffectAreaProjectile::onHit() {
    if (!inFlight_) return;
    // The blast keeps the pooled explosion's own force.
    if (Effects::Explosion* blast = TakeExplosion())
        blast->Init(currentOwner.Get(), ExplosionDamage, ExplosionRange, {});
    // Without a prefab or a pool the shot leaves no area but is still put away by DeInit below.
    if (AreaEffectPrefab.Get() && PoolManager::HasInstance()) {
        // Identity rotation keeps the area upright whatever the angle of the shot.
        engine::GameObject* area = PoolManager::Instance()->GetFromPool(
            AreaEffectPrefab.Get(), GetTransform()->Position(), engine::Quaternion::Identity());
        // Stored even if the object carries no EffectArea, so that DeInit still returns it to the
        // pool.
        effectArea = area;
        effectAreaScript = area ? area->GetComponent<Effects::EffectArea>() : nullptr;
        if (Effects::EffectArea* script = effectAreaScript.Get())
            script->Activate(currentOwner.Get());
        else
            engine::Log::Warning(GetGameObject()->GetName() + " leaves no area: none to take");
    }
    DeInit();
}

void EffectAreaProjectile::DeInit() {
    SetTrail(false);
    if (engine::Rigidbody* body = rigidBody.Get()) {
        // A pooled body would otherwise carry its old motion into the next launch.
        body->SetVelocity(engine::Vector3::Zero());
        body->SetAngularVelocity(engine::Vector3::Zero());
    }
    currentOwner.Reset();
    if (engine::GameObject* area = effectArea.Get(); area && PoolManager::HasInstance()) {
        const Effects::EffectArea* script = effectAreaScript.Get();
        const float duration = script ? script->EffectDuration : 0;
        // The area outlives the projectile, so its return is scheduled now. An EffectDuration of 8
        // and a delay of 5 bring it back after 13 seconds; with a duration of 0 or no script, the
        // delay alone counts.
        PoolManager::Instance()->ReturnToPoolWithDelay(area, duration + ReturnToPoolDelay);
    }
    // Forgotten once scheduled; a later DeInit of the reused projectile would otherwise schedule
    // the same area again.
    effectArea.Reset();
    effectAreaScript.Reset();
    ReturnSelf();
}

void EffectAreaProjectile::Register(engine::TypeRegistry& r) {
    r.Type<EffectAreaProjectile>("DunorGame.Weapon.EffectAreaProjectile")
        .Base<BallisticProjectile>()
        .Field("AreaEffectPrefab", &EffectAreaProjectile::AreaEffectPrefab)
        .Field("ReturnToPoolDelay", &EffectAreaProjectile::ReturnToPoolDelay);
}

void FireEyes::Register(engine::TypeRegistry& r) {
    r.Type<FireEyes>("DunorGame.Weapon.FireEyes")
        .Base<EnergyAmmoRangedWeapon>()
        .Field("SecondMuzzle", &FireEyes::SecondMuzzle);
}

void FireEyesTracer::ShootLaser() {
    LaserTracer::ShootLaser();
    auto* eyes = dynamic_cast<FireEyes*>(currentRangedWeapon.Get());
    // Any other weapon gets only the laser's own beam, and so does a tracer that is inactive by
    // now. LineFromMuzzle is the one place where secondLaser can receive its line.
    if (IsActiveAndEnabled() && eyes) LineFromMuzzle(eyes->SecondMuzzle.Get(), secondLaser);
}

engine::LineRenderer* FireEyesTracer::SecondLaser() const {
    return secondLaser.Get();
}

void FireEyesTracer::Update() {
    LaserTracer::Update();
    // A shot at 20 with LifeTime 0.1 is blanked in the first frame after 20.1. Zero points hide
    // the line but keep its renderer for the next shot.
    if (secondLaser.Get() && engine::Time::GameTime() > lastLaserTime + LifeTime)
        secondLaser->SetPositionCount(0);
}

void FireEyesTracer::OnDisable() {
    LaserTracer::OnDisable();
    engine::LineRenderer* line = secondLaser.Get();
    if (!line) return;
    // Emptied before it is handed back, so that whoever takes the line next does not show this
    // beam.
    line->SetPositionCount(0);
    if (PoolManager::HasInstance()) PoolManager::Instance()->ReturnToPool(line->GetGameObject());
    // The line may belong to someone else from here on, so the tracer must not draw into it again.
    secondLaser.Reset();
}

void FireEyesTracer::Register(engine::TypeRegistry& r) {
    r.Type<FireEyesTracer>("DunorGame.Weapon.FireEyesTracer").Base<LaserTracer>();
}

void RegisterEffectAreaWeaponTypes(engine::TypeRegistry& r) {
    EffectAreaProjectile::Register(r);
    FireEyes::Register(r);
    FireEyesTracer::Register(r);
}

}  // namespace DunorGame::Weapon
