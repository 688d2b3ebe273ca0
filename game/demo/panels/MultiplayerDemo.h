#pragma once

#include "engine/core/Component.h"

namespace DunorGame::Demo {

// The "Switch players" window: hands the input and the camera to the click-to-move avatar or to the
// plain dummy (through the scene's DemoMain on the same object), and brings a visitor in for the camera
// to follow or sends it away (through the scene's SpawnDespawn).
class MultiplayerDemo : public engine::Behaviour {
  public:
    bool ShowPanel = true;

    void OnGUI() override;
    // Spawns the visitor, or despawns the one that is out.
    void ToggleVisitor();

    static void Register(engine::TypeRegistry& r);
};

}  // namespace DunorGame::Demo
