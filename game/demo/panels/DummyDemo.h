#pragma once

#include "engine/core/Component.h"

namespace DunorGame::Demo {

// The "Game modes" window: the plain dummy takes the input in one of the camera modes it knows how to
// move in (third person, strategy, role-play). Works through the scene's DemoMain on the same object.
class DummyDemo : public engine::Behaviour {
  public:
    bool ShowPanel = true;

    void OnGUI() override;

    // Each false, changing nothing, when the object has no DemoMain or the arena no dummy.
    bool DummyThirdPerson();
    bool DummyStrategy();
    bool DummyRolePlay();

    static void Register(engine::TypeRegistry& r);

  private:
    template <class Switch>
    bool WithDummy(Switch camera);
};

}  // namespace DunorGame::Demo
