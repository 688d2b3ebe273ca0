/*
 * Draws the window that picks which character has the input, plus a visitor button when the scene
 * has a SpawnDespawn. Nothing is remembered here: control and visitor state are read again on each
 * OnGUI call, so the labels follow changes made elsewhere.
 */
#include "game/demo/panels/MultiplayerDemo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Gui.h"
#include "game/demo/panels/DemoMain.h"
#include "game/demo/panels/PanelLayout.h"
#include "game/demo/panels/SpawnDespawn.h"

namespace DunorGame::Demo {

void MultiplayerDemo::ToggleVisitor() {
    if (SpawnDespawn* s = SpawnDespawn::Instance()) s->Toggle();
}

void MultiplayerDemo::OnGUI() {
    if (!ShowPanel) return;
    using namespace PanelLayout;
    DemoMain* demo = GetComponent<DemoMain>();
    // Without a DemoMain this is false, so the avatar is marked and the first two buttons do
    // nothing.
    const bool dummy = demo && demo->DummyInControl();
    const SpawnDespawn* visitor = SpawnDespawn::Instance();
    // Has to match the buttons drawn below: three rows give a height of 22 + 3 * 26 + 6 = 106, two
    // give 80.
    const int rows = visitor ? 3 : 2;
    engine::GUI::Window(
        kPlayersWindow, engine::Rect{Column(0), kBelow, kWindowWidth, WindowHeight(rows)},
        [&](int) {
            // The one with the input is marked.
            if (engine::GUI::Button(ButtonRect(0), engine::GUIContent(dummy ? "Avatar" : "> Avatar")) && demo)
                demo->UseAvatar();
            if (engine::GUI::Button(ButtonRect(1), engine::GUIContent(dummy ? "> Dummy" : "Dummy")) && demo)
                demo->UseDummy();
            // The visitor test comes first here, so the third button is not drawn at all when
            // there is no row for it.
            if (visitor && engine::GUI::Button(ButtonRect(2),
                                               engine::GUIContent(visitor->Spawned() ? "Send the visitor away"
                                                                                     : "Spawn a visitor")))
                ToggleVisitor();
        },
        "Switch players");
}

void MultiplayerDemo::Register(engine::TypeRegistry& r) {
    r.Type<MultiplayerDemo>("DunorGame.Demo.MultiplayerDemo")
        .Base<engine::Behaviour>()
        .Field("ShowPanel", &MultiplayerDemo::ShowPanel)
        .Method("ToggleVisitor", &MultiplayerDemo::ToggleVisitor);
}

}  // namespace DunorGame::Demo
