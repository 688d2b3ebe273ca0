/*
 * Shows the running kill counts on screen. The enemies' OnKilled handlers reach the current
 * instance and raise the counts, and OnGUI writes them out anew whenever it runs. The counts
 * belong to the instance, so a new one starts again from its initial values.
 */
#include "game/demo/hud/ZombieHUD.h"

#include <string>

#include "engine/core/Reflect.h"
#include "engine/render/Texture.h"
#include "engine/ui/Gui.h"

namespace DunorGame::Demo {

void ZombieHUD::Awake() {
    instance_ = this;
}

void ZombieHUD::OnDestroy() {
    if (instance_.Get() == this) instance_ = nullptr;
}

void ZombieHUD::OnGUI() {
    // The picture is optional; the counts below are drawn without it too.
    if (HUD) engine::GUI::DrawTexture(engine::Rect{Position.x, Position.y, Size.x, Size.y}, HUD.Get());
    engine::GUI::Label(
        engine::Rect{Pos2.x, Pos2.y, Size2.x, Size2.y},
        engine::GUIContent("Zombies: " + std::to_string(zombies) + "   Worms: " + std::to_string(worms)));
}

void ZombieHUD::Register(engine::TypeRegistry& r) {
    r.Type<ZombieHUD>("DunorGame.Demo.ZombieHUD")
        .Base<engine::Behaviour>()
        .Field("HUD", &ZombieHUD::HUD)
        .Field("Position", &ZombieHUD::Position)
        .Field("Size", &ZombieHUD::Size)
        .Field("Pos2", &ZombieHUD::Pos2)
        .Field("Size2", &ZombieHUD::Size2);
}

}  // namespace DunorGame::Demo
