#pragma once

#include "engine/core/Component.h"

namespace DunorGame::Demo {

// Feeds the custom input source from the mouse while that source is the active one: the wheel zooms, a
// left drag pans and the left button's release sets a waypoint. The slots are cleared every frame
// first, as the custom source itself never clears them.
class TestCustomInput : public engine::Behaviour {
  public:
    void Update() override;

    static void Register(engine::TypeRegistry& r);
};

}  // namespace DunorGame::Demo
