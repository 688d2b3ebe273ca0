#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Game::UI {

// A warning panel with a text that pulses between two alphas while shown. The first indicator
// created is the one the game reaches.
class DangerIndicator : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> Panel;
    engine::Ref<engine::Text> Text;
    float Duration = 1.0f;  // seconds of game time per fade
    float MaxAlpha = 1.0f;
    float MinAlpha = 0.0f;
    bool IsActive = false;

    // Throws "Danger indicator not initialized" when none is registered.
    static DangerIndicator& Instance();

    // A second call while shown keeps the first message.
    void Activate(const std::string& message);
    void Deactivate();

    void Awake() override;
    void Update() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    engine::Ref<engine::Image> panelImage_;
    bool increase_ = true;
};

}  // namespace Game::UI
