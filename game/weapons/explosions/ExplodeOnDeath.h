#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace DunorGame::Character {
class HitEntity;
}

namespace DunorGame::Effects {

// Blows its object up when the damageable entity on it dies (explosive barrels): a pooled blast at
// the object, credited to whoever dealt the last hit, and a pooled smoke puff left at the spot for a
// while; the object itself switches off.
class ExplodeOnDeath : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> ExplosionPrefab;
    // From the object's origin to the centre of the blast.
    engine::Vector3 Offset{0, 0.5f, 0};
    engine::Ref<engine::GameObject> SmokePrefab;
    float SmokeTime = 6;

    void Start() override;
    void OnDestroy() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    void Explode();

    engine::Ref<Character::HitEntity> entity_;
    uint64_t token_ = 0;
};

}  // namespace DunorGame::Effects
