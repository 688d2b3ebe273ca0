#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "game/characters/damage/DamageType.h"

namespace engine {
class Collision;
class ParticleSystem;
class Rigidbody;
class SphereCollider;
class Transform;
}  // namespace engine

namespace DunorGame::Character {
class HitEntity;
}
namespace DunorGame::Effects {
class Explosion;
}

namespace DunorGame::Weapon {

// A pooled physical shot: it strikes once, sets off its blast where it lands and goes back to its pool.
// One that strikes nothing goes back quietly after LifeTime seconds or once MaxFlightDistance metres
// from where it was launched, so that a pool never fills up with shots lost in the sky.
class Projectile : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> ExplosionPrefab;
    engine::Ref<engine::GameObject> Trail;
    float ExplosionRange = 5;
    float ExplosionDamage = 100;
    float ExplosionForce = 1000;
    float ProjectileDamage = 0;
    Character::DamageType DamageType = Character::DamageType::Explosion;
    float LifeTime = 8;
    // 0: no distance limit.
    float MaxFlightDistance = 0;

    virtual void onHit() = 0;
    virtual void Init(Character::HitEntity* owner) = 0;
    // -1 keeps the projectile's own value.
    virtual void Init(Character::HitEntity* owner, float explosionMaxDamage, float projectileDamage) = 0;
    virtual void DeInit() = 0;

    bool InFlight() const { return inFlight_; }

    static void Register(engine::TypeRegistry& registry);

  protected:
    void BeginFlight();
    // True once the flight has outlived its limits; the projectile is then back in its pool.
    bool FlightExpired();
    void SetTrail(bool on);
    void ReturnSelf();
    // The blast of the impact, taken from the pool at the projectile; null when none can be had.
    Effects::Explosion* TakeExplosion();
    // Hits the struck collider's entity, when it has one.
    void DirectHit(const engine::Collision& collision, Character::DamageType type,
                   Character::HitEntity* owner);

    bool inFlight_ = false;
    float launchTime_ = 0;
    engine::Vector3 launchPosition_;
};

class BallisticProjectile : public Projectile {
  public:
    engine::Ref<engine::GameObject> DetachedTrail;
    float DetachedTrailLifeTime = 3;
    engine::Ref<engine::Rigidbody> rigidBody;
    engine::Ref<Character::HitEntity> currentOwner;
    float finalExplosionDamage = 0;
    float finalExplosionForce = 0;

    void onHit() override;
    void Init(Character::HitEntity* owner) override;
    void Init(Character::HitEntity* owner, float explosionMaxDamage, float projectileDamage) override;
    void DeInit() override;
    virtual void OnProjectileCollision(const engine::Collision& collision);

    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    static void Register(engine::TypeRegistry& registry);

  private:
    void AttachDetachedTrail();
};

class HomingProjectile : public Projectile {
  public:
    engine::Vector3 FirstPoint;
    float Damper = 1;
    float homingStep = 0;
    engine::Ref<engine::Rigidbody> rigidbody;
    engine::Ref<Character::HitEntity> currentOwner;
    engine::Vector3 currentTargetPos;
    engine::Vector3 endPosition;
    engine::Vector3 startPosition;
    engine::Ref<engine::Transform> currentTarget;
    bool homingToFirstPos = false;
    bool homingToTarget = false;
    bool haveTarget = false;
    bool havePosition = false;
    bool isSimple = false;
    engine::Ref<engine::SphereCollider> sphereCollider;

    void onHit() override;
    void Init(Character::HitEntity* owner) override;
    // The simple flight: physics alone.
    void Init(Character::HitEntity* owner, float explosionMaxDamage, float projectileDamage) override;
    void Init(const engine::Vector3& position, Character::HitEntity* owner);
    void Init(engine::Transform* target, Character::HitEntity* owner);
    void DeInit() override;

    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    static void Register(engine::TypeRegistry& registry);

  private:
    void Begin(Character::HitEntity* owner);
    void MoveAlong(const engine::Vector3& to);
};

void RegisterProjectileTypes(engine::TypeRegistry& registry);

}  // namespace DunorGame::Weapon
