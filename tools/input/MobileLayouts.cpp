// dunor_mobile_layouts: writes the touch-control layouts under
// assets/resources/Config/MobileLayouts/ (committed; rerun after changing a layout here). Each
// layout is built on a touch-control host and written with the game's serializer, so the files are
// exactly what LoadLayout reads. Run tools/input/gen_controls.py first for the textures they name.
// Exit status: 0 when all were written, 1 on any failure.

#include <cstdio>
#include <fstream>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Runtime.h"
#include "engine/data/DataTypes.h"
#include "engine/render/RenderTypes.h"
#include "game/core/profile/DunorSerializier.h"
#include "game/input/GameInputTypes.h"
#include "game/input/mobile/GestureControls.h"
#include "game/input/mobile/MobileControls.h"
#include "game/input/mobile/TouchControls.h"

namespace {

using namespace DunorGame::InputSystem;

engine::Texture2D* Texture(const std::string& name) {
    // Takes the bare name: "StickHit" loads resources/MobileResources/StickHit.png under the asset
    // root, which main must have set before a layout is built.
    return engine::Assets::Load<engine::Texture2D>("resources/MobileResources/" + name + ".png");
}

void Place(BaseControl* c, float x, float y, float w, float h) {
    c->Position = {x, y};
    c->Size = {w, h};
}

void Sticks(MobileControls& host, bool look) {
    // The cast is unchecked and relies on ControlType::Stick making a Stick. Change the type
    // passed here and the cast must change with it.
    auto* move = static_cast<Stick*>(
        host.CreateMasterControl("Horizontal", "Vertical", ControlSide::Left, ControlType::Stick));
    move->MoveControlsCircle = Texture("StickCircle");
    move->MoveControlsHit = Texture("StickHit");
    if (look)
        host.CreateMasterControl("Horizontal_R", "Vertical_R", ControlSide::Right, ControlType::CameraPanel);
}

void Buttons(MobileControls& host, std::initializer_list<const char*> names) {
    // Buttons form one column, each 0.2 below the last value of y: four names get 0.78, 0.58, 0.38
    // and 0.18. The step exceeds the height of 0.16, which leaves a gap of 0.04. A fifth name
    // would get -0.02, below zero.
    float y = 0.78f;
    for (const char* name : names) {
        Button* b = host.CreateButton(name);
        Place(b, 0.86f, y, 0.1f, 0.16f);
        b->TextureDefault = Texture("Button");
        b->TexturePressed = Texture("ButtonPressed");
        y -= 0.2f;
    }
}

// After the sticks: a stick replaces every control of its side, and these are on the left.
void Gestures(MobileControls& host, bool pan) {
    // Pan is optional because RPG leaves it out while keeping zoom and rotation. Each gesture
    // control gets the same full 0 to 1 area, so they overlap one another and the buttons.
    if (pan) Place(host.CreatePan("Pan"), 0, 0, 1, 1);
    Place(host.CreateZoom("Zoom"), 0, 0, 1, 1);
    Place(host.CreateRotation("Rotate"), 0, 0, 1, 1);
}

}  // namespace

int main() {
    engine::RegisterCoreTypes();
    engine::RegisterDataTypes();
    engine::RegisterRenderTypes();
    DunorGame::InputSystem::RegisterGameInputTypes();
    // The root is the source tree, not the working directory, so the textures load from the same
    // tree the layouts are written to. The macro must be a string literal for the joining to
    // compile.
    engine::Assets::SetRoot(DUNOR_SOURCE_DIR "/assets");
    engine::Runtime runtime;
    struct Entry {
        Layout layout;
        // A plain function pointer, so the lambdas in the table cannot capture anything; all they
        // need comes through the host.
        void (*build)(MobileControls&);
    };
    // One row gives one file. Empty adds no controls but still has a row, so its file is written
    // too.
    const Entry entries[] = {
        {Layout::Empty, [](MobileControls&) {}},
        {Layout::FPS,
         [](MobileControls& h) {
             Sticks(h, true), Buttons(h, {"Fire", "Aim", "Jump", "Crouch"});
         }},
        {Layout::Orbit,
         [](MobileControls& h) {
             // The camera panel can follow the gestures here because it is made for the right
             // side, while they are on the left.
             Gestures(h, true), h.CreateMasterControl("Horizontal_R", "Vertical_R", ControlSide::Right,
                                                      ControlType::CameraPanel);
         }},
        {Layout::RPG,
         [](MobileControls& h) {
             // The comma operator runs these from left to right, and the order is needed: with
             // Gestures first, the left stick would replace the zoom and rotation controls.
             Sticks(h, false), Gestures(h, false), Buttons(h, {"Jump", "Waypoint"});
         }},
        {Layout::RTS, [](MobileControls& h) { Gestures(h, true), Buttons(h, {"Jump"}); }},
        {Layout::ThirdPerson,
         [](MobileControls& h) {
             Sticks(h, true), Buttons(h, {"Fire", "Aim", "Jump", "Sprint"});
         }},
    };
    int failures = 0;
    for (const Entry& e : entries) {
        // Each layout gets a new object and host, so no controls carry over from the row before.
        engine::GameObject* go = engine::GameObject::Create("MobileControls");
        auto* host = go->AddComponent<MobileControls>();
        e.build(*host);
        const std::string text =
            DunorGame::GlobalComponent::DunorSerializier::JSONSerialize(host->Serialize());
        const std::string path = std::string(DUNOR_SOURCE_DIR "/assets/resources/") +
                                 MobileLayout::ResourceName(e.layout) + ".json";
        std::ofstream out(path, std::ios::binary);
        out << text << "\n";
        // A stream that failed to open also tests false here, so one check serves for opening and
        // writing. The loop continues after a failure and the remaining layouts are still written.
        if (!out) {
            std::fprintf(stderr, "dunor_mobile_layouts: cannot write %s\n", path.c_str());
            ++failures;
        } else {
            std::printf("wrote %s (%zu controls)\n", path.c_str(), host->GetControls().size());
        }
        // Comes last because the host is a component of this object and its control count is read
        // above.
        engine::DestroyImmediate(go);
    }
    runtime.Shutdown();
    // The count is reduced to 0 or 1 because many systems keep only the low eight bits of an exit
    // status.
    return failures ? 1 : 0;
}
