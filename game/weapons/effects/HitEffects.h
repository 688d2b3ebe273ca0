#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace engine {
class ParticleSystem;
}

namespace DunorGame::Character::Extras {

// A scene effect shown where a hit lands.
class BaseHitEffect : public engine::Behaviour {
  public:
    // The particle systems on the object and below it, gathered when it is created.
    std::vector<engine::Ref<engine::ParticleSystem>> emmiters;

    void Awake() override;
    virtual void Emit(const engine::Vector3& pos) = 0;

    static void Register(engine::TypeRegistry& registry);

  protected:
    // Moves the effect to the point and fires one particle from each of its systems.
    void EmitHere(const engine::Vector3& pos);
};

// Blood: with splash templates, a random pooled splash at each hit for a few seconds; otherwise the
// effect's own particles.
class BloodHitEffect : public BaseHitEffect {
  public:
    static constexpr float DestructPrefabTime = 5;

    std::vector<engine::Ref<engine::GameObject>> BloodSFXPrefabs;

    // The last one created; null when the scene has none.
    static BloodHitEffect* Instance();

    void Awake() override;
    void OnDestroy() override;
    void Emit(const engine::Vector3& pos) override;
};

class SparksHitEffect : public BaseHitEffect {
  public:
    static SparksHitEffect* Instance();

    void Awake() override;
    void OnDestroy() override;
    void Emit(const engine::Vector3& pos) override;
};

}  // namespace DunorGame::Character::Extras
