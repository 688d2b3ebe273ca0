#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Texture;
}

namespace DunorGame::Demo {

// The demo avatar's health as an upright bar: the empty picture, with the full one over its lower part.
class HealthBar : public engine::Behaviour {
  public:
    static constexpr float Width = 50;
    static constexpr float Height = 200;

    // Top left corner as fractions of the screen.
    float PosX = 0.02f;
    float PosY = 0.3f;
    engine::Ref<engine::Texture> HealthBarFull;
    engine::Ref<engine::Texture> HealthBarEmpty;
    float health = 100;

    static HealthBar* Instance() { return instance_.Get(); }

    void Awake() override;
    void OnDestroy() override;
    void OnGUI() override;
    // A negative value is kept as a sliver (0.1), so the bar never reads below empty.
    void SetHealth(float value);
    float Health() const { return health; }

    static void Register(engine::TypeRegistry& r);

  private:
    static inline engine::Ref<HealthBar> instance_;
};

}  // namespace DunorGame::Demo
