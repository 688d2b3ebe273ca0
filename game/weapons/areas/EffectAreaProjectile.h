#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/weapons/kinds/Weapon.h"
#include "game/weapons/projectiles/Projectile.h"
#include "game/weapons/visuals/ShotVisuals.h"

namespace engine {
class LineRenderer;
}

namespace DunorGame::Effects {
class EffectArea;
}

namespace DunorGame::Weapon {

// A ballistic shot that bursts on impact and leaves a pooled area there, credited to the shooter; the
// area goes back to its pool ReturnToPoolDelay seconds after its duration has run out.
class EffectAreaProjectile : public BallisticProjectile {
  public:
    engine::Ref<engine::GameObject> AreaEffectPrefab;
    float ReturnToPoolDelay = 5;
    engine::Ref<engine::GameObject> effectArea;
    engine::Ref<Effects::EffectArea> effectAreaScript;

    void onHit() override;
    void DeInit() override;
    void OnProjectileCollision(const engine::Collision& collision) override;

    static void Register(engine::TypeRegistry& registry);
};

// An energy gun with a second muzzle, for the second beam of its tracer.
class FireEyes : public EnergyAmmoRangedWeapon {
  public:
    engine::Ref<engine::Transform> SecondMuzzle;

    static void Register(engine::TypeRegistry& registry);
};

// The fire-eyes weapon's tracer: the laser's beam from the muzzle and a second one from SecondMuzzle.
class FireEyesTracer : public LaserTracer {
  public:
    void Update() override;
    void OnDisable() override;
    void ShootLaser() override;

    engine::LineRenderer* SecondLaser() const;

    static void Register(engine::TypeRegistry& registry);

  private:
    engine::Ref<engine::LineRenderer> secondLaser;
};

void RegisterEffectAreaWeaponTypes(engine::TypeRegistry& registry);

}  // namespace DunorGame::Weapon
