#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace DunorGame::MiniMap {

// The corner map of the HUD; here what the characters call: the object it follows.
class MiniMap : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> Target;

    // Throws "MiniMap is not initialized" when none is registered.
    static MiniMap& Instance();
    static bool HasInstance();

    // Back to the first target the map had (the player).
    void ResetTarget() { Target = firstTarget_; }

    void Awake() override;
    void OnDestroy() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    engine::Ref<engine::GameObject> firstTarget_;
};

}  // namespace DunorGame::MiniMap
