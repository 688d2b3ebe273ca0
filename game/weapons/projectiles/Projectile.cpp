/*
 * Carries pooled projectiles from launch to impact and back. An Init call begins the flight, each
 * fixed step checks its age and distance, and an accepted collision deals the direct hit, sets off
 * a pooled blast and ends in DeInit, which clears the state for the next launch. The shared
 * inFlight_ flag guards this path, so contacts that arrive after the first strike do nothing. The
 * ballistic kind leaves its motion to physics, while the homing kind can move itself to a first
 * point and then follow a target or be pushed at a position.
 */
#include "game/weapons/projectiles/Projectile.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/characters/damage/HitEntity.h"
#include "game/characters/player/Player.h"
#include "game/core/pool/PoolManager.h"
#include "game/weapons/explosions/Explosion.h"

namespace DunorGame::Weapon {

using Character::HitEntity;
using GlobalComponent::PoolManager;

namespace {
// Compared with ==, which works because -1 is exact in a float. 0 is not a "keep" value: it really
// sets the damage to 0.
constexpr float kKeep = -1;
// How far a simple homing shot must get from its start before its sphere collider is switched on.
constexpr float kSimpleArmingDistance = 1.2f;
constexpr float kArrivedDistance = 0.1f;
constexpr float kPositionPush = 2000;

// The player's upgrade of an explosion value; a stat that no table lists leaves the value alone.
float PlayerMultiplier(const HitEntity* owner, Character::Stats::StatsList stat) {
    // The cast also fails for a null owner, so shots without an owner and shots of other
    // characters get a factor of 1. For a player, a stat of 1.5 turns 100 into 150, and a stat of
    // 0 leaves 100.
    const auto* player = dynamic_cast<const Character::Player*>(owner);
    if (!player) return 1;
    const float m = player->stats.GetStat(stat);
    return m > 0 ? m : 1;
}

// Switching off stops new particles only; those already out live on until they fade. Each system
// in the hierarchy is visited by the loop, so Play and Stop are told not to pass the call on to
// children.
void Emit(engine::GameObject* go, bool on) {
    for (engine::ParticleSystem* ps : go->GetComponentsInChildren<engine::ParticleSystem>()) {
        if (on) {
            ps->emission.enabled = true;
            ps->Play(false);
        } else {
            ps->Stop(false, engine::ParticleSystemStopBehavior::StopEmitting);
        }
    }
}
}  // namespace

// ---- shared ----

void Projectile::BeginFlight() {
    // The object must already stand at its launch position, because the distance limit is measured
    // from the point stored here.
    inFlight_ = true;
    launchTime_ = engine::Time::GameTime();
    launchPosition_ = GetTransform()->Position();
}

// Expiry calls the virtual DeInit, so after a true result the caller must not go on steering the
// projectile.
bool Projectile::FlightExpired() {
    if (!inFlight_) return false;
    const bool old = LifeTime > 0 && engine::Time::GameTime() - launchTime_ >= LifeTime;
    // Squares are compared to spare a root: a limit of 50 is reached at a squared distance of
    // 2500. This is the straight line from the launch point, not the length of the path flown.
    const bool far = MaxFlightDistance > 0 && (GetTransform()->Position() - launchPosition_).SqrMagnitude() >=
                                                  MaxFlightDistance * MaxFlightDistance;
    if (!old && !far) return false;
    engine::Log::Info(GetGameObject()->GetName() + " struck nothing and goes back to its pool");
    DeInit();
    return true;
}

void Projectile::SetTrail(bool on) {
    if (engine::GameObject* t = Trail.Get()) t->SetActive(on);
}

void Projectile::ReturnSelf() {
    inFlight_ = false;
    // Without a pool, or when the pool does not accept the object, it is switched off instead, so
    // it leaves play either way.
    if (PoolManager::HasInstance() && PoolManager::Instance()->ReturnToPool(GetGameObject())) return;
    GetGameObject()->SetActive(false);
}

// The caller still has to Init the blast. A projectile with no explosion prefab gets null without
// a warning, as that is a valid set-up; an exhausted pool is logged.
Effects::Explosion* Projectile::TakeExplosion() {
    if (!ExplosionPrefab.Get() || !PoolManager::HasInstance()) return nullptr;
    auto* blast = PoolManager::Instance()->GetFromPool<Effects::Explosion>(
        ExplosionPrefab.Get(), GetTransform()->Position(), engine::Quaternion::Identity());
    if (!blast)
        engine::Log::Warning(GetGameObject()->GetName() + " lands without a blast: none left in the pool");
    return blast;
}

void Projectile::DirectHit(const engine::Collision& collision, Character::DamageType type, HitEntity* owner) {
    if (!collision.collider) return;
    const engine::Vector3 at = GetTransform()->Position();
    engine::Log::Info(engine::Format("{0} strikes {1} at ({2:F1}, {3:F1}, {4:F1})",
                                     GetGameObject()->GetName(),
                                     collision.collider->GetGameObject()->GetName(), at.x, at.y, at.z));
    // The entity is looked up on the struck collider's own object. Walls and other things without
    // one take no direct hit, yet the callers still go on to the blast.
    HitEntity* victim = collision.collider->GetGameObject()->GetComponent<HitEntity>();
    if (!victim) return;
    // Fallback for a collision that reports no contacts; otherwise the first contact gives the
    // point and the normal.
    engine::Vector3 point = GetTransform()->Position();
    engine::Vector3 normal;
    if (!collision.contacts.empty()) {
        point = collision.contacts.front().point;
        normal = collision.contacts.front().normal;
    }
    victim->OnHit(type, owner, ProjectileDamage, point, normal);
}

void Projectile::Register(engine::TypeRegistry& r) {
    r.Type<Projectile>("DunorGame.Weapon.Projectile")
        .Base<engine::Behaviour>()
        .Field("ExplosionPrefab", &Projectile::ExplosionPrefab)
        .Field("Trail", &Projectile::Trail)
        .Field("ExplosionRange", &Projectile::ExplosionRange)
        .Field("ExplosionDamage", &Projectile::ExplosionDamage)
        .Field("ExplosionForce", &Projectile::ExplosionForce)
        .Field("ProjectileDamage", &Projectile::ProjectileDamage)
        .Field("DamageType", &Projectile::DamageType)
        .Field("LifeTime", &Projectile::LifeTime)
        .Field("MaxFlightDistance", &Projectile::MaxFlightDistance);
}

// ---- ballistic ----

void BallisticProjectile::Init(HitEntity* owner) {
    Init(owner, kKeep, kKeep);
}

void BallisticProjectile::Init(HitEntity* owner, float explosionMaxDamage, float projectileDamage) {
    currentOwner = owner;
    if (explosionMaxDamage != kKeep) ExplosionDamage = explosionMaxDamage;
    if (projectileDamage != kKeep) ProjectileDamage = projectileDamage;
    // The upgraded values go into fields of their own, so relaunching a pooled shot does not
    // multiply twice: 100 at 1.5 gives 150 on each launch while ExplosionDamage stays 100.
    finalExplosionDamage =
        ExplosionDamage * PlayerMultiplier(owner, Character::Stats::StatsList::ExplosionDamageMult);
    finalExplosionForce =
        ExplosionForce * PlayerMultiplier(owner, Character::Stats::StatsList::ExplosionForceMult);
    if (!rigidBody.Get()) rigidBody = GetComponent<engine::Rigidbody>();
    SetTrail(true);
    if (DetachedTrail.Get()) AttachDetachedTrail();
    BeginFlight();
}

// The detached trail is a pooled object of its own that rides on the shot and outlives it. Just
// before the shot returns to its pool, the callback frees the trail, stops its emission and sends
// it back after the linger time.
void BallisticProjectile::AttachDetachedTrail() {
    if (!PoolManager::HasInstance()) return;
    PoolManager* pool = PoolManager::Instance();
    engine::GameObject* trail = pool->GetFromPool(DetachedTrail.Get());
    if (!trail) return;
    // The callback holds a Ref and a copy of the linger time instead of reading this object, and
    // checks the Ref again because the trail may be gone by then.
    engine::Ref<engine::GameObject> kept = trail;
    trail->GetTransform()->SetParent(GetTransform(), false);
    trail->GetTransform()->SetLocalPosition(engine::Vector3::Zero());
    trail->GetTransform()->SetLocalRotation(engine::Quaternion::Identity());
    Emit(trail, true);
    const float linger = DetachedTrailLifeTime;
    pool->AddBeforeReturnEvent(GetGameObject(), PoolManager::PoolEvent(
                                                    [kept, linger](engine::GameObject*) {
                                                        engine::GameObject* t = kept.Get();
                                                        if (!t || !PoolManager::HasInstance()) return;
                                                        // Unparented first, keeping its world position; left
                                                        // as a child it would be switched off together with
                                                        // the shot.
                                                        t->GetTransform()->SetParent(nullptr, true);
                                                        Emit(t, false);
                                                        PoolManager::Instance()->ReturnToPoolWithDelay(
                                                            t, linger);
                                                    },
                                                    this));
}

void BallisticProjectile::FixedUpdate() {
    FlightExpired();
}

void BallisticProjectile::OnCollisionEnter(const engine::Collision& collision) {
    if (inFlight_) OnProjectileCollision(collision);
}

void BallisticProjectile::OnProjectileCollision(const engine::Collision& collision) {
    // The direct hit comes first because onHit ends in DeInit, which forgets the owner who must be
    // credited.
    DirectHit(collision, DamageType, currentOwner.Get());
    onHit();
}

void BallisticProjectile::onHit() {
    if (!inFlight_) return;
    if (Effects::Explosion* blast = TakeExplosion()) {
        blast->MaxForce = finalExplosionForce;
        blast->Init(currentOwner.Get(), finalExplosionDamage, ExplosionRange, {});
    }
    DeInit();
}

void BallisticProjectile::DeInit() {
    SetTrail(false);
    if (engine::Rigidbody* body = rigidBody.Get()) {
        // Speed is cleared on return and not in Init, because the launcher adds its force before
        // it calls Init. Left in place, the old speed would add to the next launch.
        body->SetVelocity(engine::Vector3::Zero());
        body->SetAngularVelocity(engine::Vector3::Zero());
    }
    currentOwner.Reset();
    ReturnSelf();
}

void BallisticProjectile::Register(engine::TypeRegistry& r) {
    r.Type<BallisticProjectile>("DunorGame.Weapon.BallisticProjectile")
        .Base<Projectile>()
        .Field("DetachedTrail", &BallisticProjectile::DetachedTrail)
        .Field("DetachedTrailLifeTime", &BallisticProjectile::DetachedTrailLifeTime);
}

// ---- homing ----

void HomingProjectile::Begin(HitEntity* owner) {
    if (!rigidbody.Get()) rigidbody = GetComponent<engine::Rigidbody>();
    if (!sphereCollider.Get()) sphereCollider = GetComponent<engine::SphereCollider>();
    SetTrail(true);
    startPosition = GetTransform()->Position();
    currentOwner = owner;
    // FirstPoint is an offset along the world axes, whatever way the muzzle points: from (0, 1, 0)
    // an offset of (0, 5, 0) leads to (0, 6, 0).
    currentTargetPos = startPosition + FirstPoint;
    homingStep = 0;
    homingToFirstPos = true;
    BeginFlight();
}

void HomingProjectile::Init(HitEntity* owner) {
    Init(owner, kKeep, kKeep);
}

void HomingProjectile::Init(HitEntity* owner, float, float projectileDamage) {
    Begin(owner);
    if (projectileDamage != kKeep) ProjectileDamage = projectileDamage;
    havePosition = true;
    // Makes FixedUpdate return before any steering.
    isSimple = true;
}

void HomingProjectile::Init(const engine::Vector3& position, HitEntity* owner) {
    Begin(owner);
    endPosition = position;
    havePosition = true;
}

void HomingProjectile::Init(engine::Transform* target, HitEntity* owner) {
    Begin(owner);
    currentTarget = target;
    // With a null target nothing steers the shot after the first point; a collision or the flight
    // limits end it.
    haveTarget = target != nullptr;
}

// Places the shot at the fraction homingStep of the line from startPosition to the goal. The goal
// may move between calls, since the point is worked out afresh each time; at 1 the shot sits
// exactly on it.
void HomingProjectile::MoveAlong(const engine::Vector3& to) {
    const float f = std::clamp(homingStep, 0.0f, 1.0f);
    const engine::Vector3 p = startPosition + (to - startPosition) * f;
    GetTransform()->SetPosition(p);
    // The body is moved along with the transform so that the two agree on the position.
    if (engine::Rigidbody* body = rigidbody.Get()) body->SetPosition(p);
    // Within a hair of the goal there is no usable direction to look in, so the last rotation
    // stays.
    if ((to - p).SqrMagnitude() > 1e-10f) GetTransform()->LookAt(to);
}

void HomingProjectile::FixedUpdate() {
    if (!inFlight_ || FlightExpired()) return;
    const float dt = engine::Time::FixedDeltaTime();
    engine::SphereCollider* sphere = sphereCollider.Get();
    if (isSimple) {
        if (sphere && !sphere->Enabled() &&
            (GetTransform()->Position() - startPosition).Magnitude() >= kSimpleArmingDistance)
            sphere->SetEnabled(true);
        return;
    }
    if (homingToFirstPos) {
        // Damper sets the time of a leg, not its speed: with a step of 0.02 s and a Damper of 2
        // the fraction grows by 0.04, so any distance takes about 25 steps, or half a second.
        homingStep += dt * Damper;
        MoveAlong(currentTargetPos);
        // This is sure to be met, because the fraction ends at 1, exactly on the point. On a 5 m
        // leg it is met at 0.98.
        if ((GetTransform()->Position() - currentTargetPos).Magnitude() <= kArrivedDistance) {
            homingToFirstPos = false;
            homingToTarget = true;
            // The second leg is measured from where the shot is now, with the fraction back at 0,
            // so it does not jump. The collider goes on only here, and the next stage starts
            // within this same step.
            startPosition = GetTransform()->Position();
            homingStep = 0;
            if (sphere) sphere->SetEnabled(true);
        }
    }
    if (homingToTarget && haveTarget) {
        engine::Transform* target = currentTarget.Get();
        // The target was destroyed in flight: steering stops, and haveTarget stays set so that the
        // position branch is not taken.
        if (!target) return;
        homingStep += dt * Damper;
        MoveAlong(target->Position());
    } else if (homingToTarget && havePosition) {
        // Cleared so that the push is given once; physics carries the shot from there.
        havePosition = false;
        GetTransform()->LookAt(endPosition);
        if (engine::Rigidbody* body = rigidbody.Get())
            body->AddForce(GetTransform()->Forward() * kPositionPush);
    }
}

void HomingProjectile::OnCollisionEnter(const engine::Collision& collision) {
    // Contacts are ignored while the shot is still on its way to the first point.
    if (!inFlight_ || homingToFirstPos) return;
    DirectHit(collision, Character::DamageType::Explosion, currentOwner.Get());
    onHit();
}

void HomingProjectile::onHit() {
    if (!inFlight_) return;
    if (Effects::Explosion* blast = TakeExplosion())
        blast->Init(currentOwner.Get(), ExplosionDamage, ExplosionRange, {});
    DeInit();
}

void HomingProjectile::DeInit() {
    SetTrail(false);
    if (engine::Rigidbody* body = rigidbody.Get()) {
        body->SetVelocity(engine::Vector3::Zero());
        body->SetAngularVelocity(engine::Vector3::Zero());
    }
    // The next launch has to begin with the collider off, as FixedUpdate is what turns it on.
    if (engine::SphereCollider* sphere = sphereCollider.Get()) sphere->SetEnabled(false);
    ReturnSelf();
    currentOwner.Reset();
    // Begin does not reset the target, position and simple flags, so they must be cleared here. A
    // leftover haveTarget would win over a position given to the next launch, because FixedUpdate
    // tests it first.
    homingToFirstPos = homingToTarget = haveTarget = havePosition = isSimple = false;
}

void HomingProjectile::Register(engine::TypeRegistry& r) {
    r.Type<HomingProjectile>("DunorGame.Weapon.HomingProjectile")
        .Base<Projectile>()
        .Field("FirstPoint", &HomingProjectile::FirstPoint)
        .Field("Damper", &HomingProjectile::Damper);
}

void RegisterProjectileTypes(engine::TypeRegistry& r) {
    Projectile::Register(r);
    BallisticProjectile::Register(r);
    HomingProjectile::Register(r);
}

}  // namespace DunorGame::Weapon
