#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

namespace engine {
class Texture;
}

namespace DunorGame::Demo {

// The kill counter of the demo arena: its picture, and the zombies and worms killed so far.
class ZombieHUD : public engine::Behaviour {
  public:
    engine::Ref<engine::Texture> HUD;
    // The picture's and the counts' rectangles, in pixels from the top left.
    engine::Vector2 Position{10, 10};
    engine::Vector2 Size{64, 64};
    engine::Vector2 Pos2{80, 20};
    engine::Vector2 Size2{220, 50};
    int zombies = 0;
    int worms = 0;

    static ZombieHUD* Instance() { return instance_.Get(); }

    void Awake() override;
    void OnDestroy() override;
    void OnGUI() override;
    void ZombieKilled() { ++zombies; }
    void WormKilled() { ++worms; }

    static void Register(engine::TypeRegistry& r);

  private:
    static inline engine::Ref<ZombieHUD> instance_;
};

}  // namespace DunorGame::Demo
