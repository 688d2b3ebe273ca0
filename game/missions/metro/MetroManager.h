#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace DunorGame::GlobalComponent {

// A metro station; the player's proximity sensor recognises it by kind.
class Metro : public engine::Behaviour {
  public:
    static void Register(engine::TypeRegistry& registry);
};

// Metro travel; here what the characters use: the station whose get-in button is shown.
class MetroManager : public engine::Behaviour {
  public:
    engine::Ref<Metro> CurrentMetro;

    // Throws "Metro Manager not find" when none is registered.
    static MetroManager& Instance();
    static bool HasInstance();

    void Awake() override;
    void OnDestroy() override;

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::GlobalComponent
