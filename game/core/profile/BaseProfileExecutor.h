#pragma once

#include "engine/core/Component.h"

namespace DunorGame::GlobalComponent {

// The scene component behind the profile: the first one loads the store and survives scene loads;
// every one advances the save timer on its physics steps (two alive at once save twice as often).
class BaseProfileExecutor : public engine::Behaviour {
  public:
    // Set once the store has been loaded.
    static bool awaken;

    void Awake() override;
    void FixedUpdate() override;

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::GlobalComponent
