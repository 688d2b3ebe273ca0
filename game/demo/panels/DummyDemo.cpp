/*
 * Draws a window of three buttons that give the input to the dummy and then switch the camera.
 * Each button goes through one helper, which fetches the DemoMain beside this component, hands
 * control over, checks that the handover took, and then calls the DemoMain method it was given.
 */
#include "game/demo/panels/DummyDemo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/data/Device.h"
#include "engine/ui/Gui.h"
#include "game/camera/manager/CameraManager.h"
#include "game/demo/panels/DemoMain.h"
#include "game/demo/panels/PanelLayout.h"

namespace DunorGame::Demo {

// The argument is a pointer to a DemoMain member function without parameters, so the three modes
// differ only in which method they pass.
template <class Switch>
bool DummyDemo::WithDummy(Switch camera) {
    DemoMain* demo = GetComponent<DemoMain>();
    if (!demo) {
        engine::Log::Warning("DummyDemo: no DemoMain on this object", this);
        return false;
    }
    demo->UseDummy();
    // UseDummy returns nothing, so the flag is read back; without this check the camera would
    // switch while the dummy had no input.
    if (!demo->DummyInControl()) return false;
    (demo->*camera)();
    return true;
}

bool DummyDemo::DummyThirdPerson() {
    return WithDummy(&DemoMain::ThirdPerson);
}
bool DummyDemo::DummyStrategy() {
    return WithDummy(&DemoMain::Strategy);
}
bool DummyDemo::DummyRolePlay() {
    return WithDummy(&DemoMain::RolePlay);
}

void DummyDemo::OnGUI() {
    if (!ShowPanel) return;
    using namespace PanelLayout;
    engine::GUI::Window(
        kGameModesWindow, engine::Rect{Column(0), kBelowPlayers, kWindowWidth, WindowHeight(3)},
        [this](int) {
            if (engine::GUI::Button(ButtonRect(0), engine::GUIContent("Third person"))) DummyThirdPerson();
            if (engine::GUI::Button(ButtonRect(1), engine::GUIContent("Strategy"))) DummyStrategy();
            if (engine::GUI::Button(ButtonRect(2), engine::GUIContent("Role-play"))) DummyRolePlay();
        },
        "Game modes");
}

void DummyDemo::Register(engine::TypeRegistry& r) {
    r.Type<DummyDemo>("DunorGame.Demo.DummyDemo")
        .Base<engine::Behaviour>()
        .Field("ShowPanel", &DummyDemo::ShowPanel)
        .Method("DummyThirdPerson", &DummyDemo::DummyThirdPerson)
        .Method("DummyStrategy", &DummyDemo::DummyStrategy)
        .Method("DummyRolePlay", &DummyDemo::DummyRolePlay);
}

}  // namespace DunorGame::Demo
