/*
 * Draws a vertical gauge from a stored health value, which callers reach through Instance and
 * change with SetHealth. OnGUI lays the full picture over the empty one, cropped to the share of
 * health that is left.
 */
#include "game/demo/hud/HealthBar.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/data/Device.h"
#include "engine/render/Texture.h"
#include "engine/ui/Gui.h"

namespace DunorGame::Demo {

void HealthBar::Awake() {
    instance_ = this;
}

void HealthBar::OnDestroy() {
    if (instance_.Get() == this) instance_ = nullptr;
}

void HealthBar::SetHealth(float value) {
    // The sliver applies below zero only; exactly 0 is stored as 0 and draws no filling. There is
    // no upper limit here, so 150 stays 150 and OnGUI shows it as full.
    health = value < 0 ? 0.1f : value;
}

void HealthBar::OnGUI() {
    const float x = PosX * static_cast<float>(engine::Screen::Width());
    const float y = PosY * static_cast<float>(engine::Screen::Height());
    engine::GUI::DrawTexture(engine::Rect{x, y, Width, Height}, HealthBarEmpty.Get());
    const float part = std::clamp(health / 100.0f, 0.0f, 1.0f);
    if (part <= 0) return;
    const float h = Height * part;
    // The rectangle and the texture coordinates are cut by the same share, so the picture is
    // cropped and not squashed. At health 50 the filling is 100 pixels high and starts 100 pixels
    // below the bar's top.
    engine::GUI::DrawTextureWithTexCoords(engine::Rect{x, y + Height - h, Width, h}, HealthBarFull.Get(),
                                          engine::Rect{0, 0, 1, part});
}

void HealthBar::Register(engine::TypeRegistry& r) {
    r.Type<HealthBar>("DunorGame.Demo.HealthBar")
        .Base<engine::Behaviour>()
        .Field("PosX", &HealthBar::PosX)
        .Field("PosY", &HealthBar::PosY)
        .Field("HealthBarFull", &HealthBar::HealthBarFull)
        .Field("HealthBarEmpty", &HealthBar::HealthBarEmpty);
}

}  // namespace DunorGame::Demo
