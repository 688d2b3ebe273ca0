#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// What the weapons need of the services built on top of them. The store profile and the shot
// visuals depend on the weapons, so the weapons reach them through these bases, which those
// services complete.
namespace DunorGame::Weapon {

class Weapon;

// The player's weapon store: where a weapon's ammunition is written.
class WeaponAmmoStore : public engine::Behaviour {
  public:
    virtual void SaveWeaponsAmmo(const Weapon* savedWeapon, int ammoCount) const = 0;
};

// The scene's shot visuals: draws a shot's trace from the muzzle.
class ShotTraceVisuals {
  public:
    virtual ~ShotTraceVisuals() = default;
    virtual void StartTraceSfx(engine::Transform* muzzle, engine::GameObject* tracer,
                               const engine::Vector3& direction, float length) = 0;

    // The scene's visuals register themselves on creation and leave on destruction; null without.
    static ShotTraceVisuals* Instance() { return instance_; }
    static void SetInstance(ShotTraceVisuals* visuals) { instance_ = visuals; }

  private:
    static inline ShotTraceVisuals* instance_ = nullptr;
};

}  // namespace DunorGame::Weapon
