#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace DunorGame::Character::Extras {

// A scene effect shown where a hit lands: moved to the point, one particle from each particle system
// below it.
class BaseHitEffect : public engine::Behaviour {
  public:
    virtual void Emit(const engine::Vector3& position);

    static void Register(engine::TypeRegistry& registry);

  protected:
    void EmitParticles(const engine::Vector3& position);
};

// Blood: with splash templates, a random pooled splash at the point for 5 s; otherwise particles.
class BloodHitEffect : public BaseHitEffect {
  public:
    static constexpr float kSplashLifetime = 5;

    std::vector<engine::Ref<engine::GameObject>> BloodSplashes;

    // The scene's blood effect, recorded when created; null until then.
    static BloodHitEffect* Instance();

    void Emit(const engine::Vector3& position) override;
    void Awake() override;
    void OnDestroy() override;
};

class SparksHitEffect : public BaseHitEffect {
  public:
    static SparksHitEffect* Instance();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace DunorGame::Character::Extras
