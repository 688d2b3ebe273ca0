#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "game/weapons/kinds/WeaponServices.h"

namespace engine {
class Light;
class LineRenderer;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace DunorGame::Weapon {
class RangedWeapon;
}

namespace DunorGame::Character::CharacterController {

// A muzzle flash: one particle from each of its active systems per shot.
class GunSFX : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::ParticleSystem>> emmiters;

    void Awake() override;
    void Emit();

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::Character::CharacterController

namespace DunorGame::Weapon {

// A shot's trace: a pooled burst of particles along the shot.
class TraceSFX : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::ParticleSystem>> emmiters;

    void Awake() override;
    // Collects the emitters again when it has none, as a pooled copy may.
    void Emit();

    static void Register(engine::TypeRegistry& registry);

  private:
    void Collect();
};

// The scene's shot visuals: one flash light shared by every shot, the default flash and pooled traces.
class WeaponManager : public engine::Behaviour, public ShotTraceVisuals {
  public:
    static constexpr float TracerDestroyTime = 1.0f;

    engine::Ref<engine::Light> FlashLight;
    engine::Ref<Character::CharacterController::GunSFX> GunSfx;
    // The light times out by itself.
    bool DoFlash = true;
    float FlashDuration = 0.1f;

    // None when the scene has no manager.
    static WeaponManager* Instance();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // The light and the flash (the shot's own, else the default) go to the muzzle and fire.
    void StartShootSFX(engine::Transform* parent, Character::CharacterController::GunSFX* gSfx);
    // A pooled copy of the flash template, returned after destroyTime.
    void StartNonScenedShootSFX(engine::Transform* parent, Character::CharacterController::GunSFX* gunSfx,
                                float destroyTime);
    // The trace's particles decide how far it reaches; traceLength changes nothing.
    void StartTraceSfx(engine::Transform* parent, engine::GameObject* traceSfx,
                       const engine::Vector3& shootDirection, float traceLength) override;
    void StopShootSFX();

    bool IsFlashing() const { return isFlashing; }
    float FlashTimeout() const { return flashTimeout; }

    static void Register(engine::TypeRegistry& registry);

  private:
    float flashTimeout = 0;
    bool isFlashing = false;
};

// A laser gun's jagged line from the muzzle to the last hit, hidden a while after each shot.
class LaserTracer : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> LaserPrefab;
    float SegmentLength = 5;
    float LaserScatter = 0.2f;
    float LifeTime = 0.5f;

    // The points from the muzzle along dir to the hit (100 m with no hit), every SegmentLength jittered
    // sideways by up to LaserScatter; the end point exact.
    static std::vector<engine::Vector3> LinePoints(const engine::Vector3& muzzle,
                                                   const engine::Vector3& right, const engine::Vector3& up,
                                                   const engine::Vector3& dir, const engine::Vector3& lastHit,
                                                   float segmentLength, float scatter);

    void Awake() override;
    void OnDisable() override;
    void Update() override;

    void AttackEvent();
    virtual void ShootLaser();
    void LineFromMuzzle(engine::Transform* currMuzzle, engine::Ref<engine::LineRenderer>& laserRanderer);

    engine::LineRenderer* CurrentLaser() const;

    static void Register(engine::TypeRegistry& registry);

  protected:
    engine::Ref<RangedWeapon> currentRangedWeapon;
    float lastLaserTime = 0;
    engine::Ref<engine::LineRenderer> currentLaser;
};

void RegisterWeaponsVisualsTypes();

}  // namespace DunorGame::Weapon
