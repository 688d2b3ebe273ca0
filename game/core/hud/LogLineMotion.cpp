/*
 * Moves and fades one log line by the game time since it was enabled. OnEnable takes the start
 * position and restores full opacity, which a reused line needs after its last fade. Update then
 * derives both position and alpha from shownFor_.
 */
#include "game/core/hud/LogLineMotion.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace DunorGame::GlobalComponent {

void LogLineMotion::OnEnable() {
    shownFor_ = 0;
    if (auto* rect = dynamic_cast<engine::RectTransform*>(GetTransform())) start_ = rect->AnchoredPosition();
    if (auto* g = GetComponent<engine::Graphic>()) g->SetAlpha(1.0f);
}

void LogLineMotion::Update() {
    shownFor_ += engine::Time::DeltaTime();
    if (auto* rect = dynamic_cast<engine::RectTransform*>(GetTransform()))
        rect->SetAnchoredPosition(start_ + engine::Vector2(0, RiseSpeed * shownFor_));
    if (auto* g = GetComponent<engine::Graphic>()) {
        // With delay 2.5 and duration 0.8, 2.9 seconds gives t = 0.5 and half opacity. A zero
        // duration avoids the division and hides the line as soon as the delay is reached.
        const float t = FadeDuration > 0 ? (shownFor_ - FadeDelay) / FadeDuration
                                         : (shownFor_ >= FadeDelay ? 1.0f : 0.0f);
        g->SetAlpha(1.0f - std::clamp(t, 0.0f, 1.0f));
    }
}

void LogLineMotion::Register(engine::TypeRegistry& r) {
    r.Type<LogLineMotion>("DunorGame.GlobalComponent.LogLineMotion")
        .Base<engine::Behaviour>()
        .Field("RiseSpeed", &LogLineMotion::RiseSpeed)
        .Field("FadeDelay", &LogLineMotion::FadeDelay)
        .Field("FadeDuration", &LogLineMotion::FadeDuration);
}

}  // namespace DunorGame::GlobalComponent
