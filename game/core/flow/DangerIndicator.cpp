/*
 * Shows a warning panel on request and makes its image pulse. Awake registers the instance for
 * Instance() and looks up the image on the panel; Activate and Deactivate switch the panel and
 * keep IsActive in step with it. Update drives the pulse by watching the image's alpha and
 * starting the opposite fade at each end.
 */
#include "game/core/flow/DangerIndicator.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/singleton/Singleton.h"

namespace Game::UI {

namespace {

using Registered =
    DunorGame::GlobalComponent::Singleton<DangerIndicator,
                                          DunorGame::GlobalComponent::SingletonRule::FirstWins>;

}  // namespace

DangerIndicator& DangerIndicator::Instance() {
    return Registered::Require("Danger indicator not initialized");
}

void DangerIndicator::Awake() {
    // Registration comes before the panel check, so an indicator without a usable panel can still
    // be reached, and its text still works.
    Registered::Record(this);
    engine::GameObject* panel = Panel.Get();
    panelImage_ = panel ? panel->GetComponent<engine::Image>() : nullptr;
    if (!panelImage_)
        engine::Log::Error("Set panel for danger indicator and check that panel have component 'Image'",
                           this);
}

void DangerIndicator::Activate(const std::string& message) {
    if (IsActive) return;
    // The text is set before the panel is switched on, so the panel never appears with the message
    // of an earlier warning.
    if (engine::Text* t = Text.Get()) t->text = message;
    if (engine::GameObject* panel = Panel.Get()) panel->SetActive(true);
    IsActive = true;
}

void DangerIndicator::Deactivate() {
    if (!IsActive) return;
    if (engine::GameObject* panel = Panel.Get()) panel->SetActive(false);
    IsActive = false;
}

void DangerIndicator::Update() {
    engine::Image* image = panelImage_.Get();
    // Without its image the indicator is not usable; the error was logged at creation.
    if (!image) return;
    // increase_ tells which end is awaited, so each fade is started once rather than on every
    // frame. With the defaults, alpha 1 starts a fade to 0 and clears the flag; at 0.5 neither
    // branch runs; at 0 the flag is set and the fade to 1 begins. As the flag starts out true, the
    // first fade needs an alpha of at least MaxAlpha.
    const float a = image->GetAlpha();
    if (a >= MaxAlpha && increase_) {
        increase_ = false;
        image->CrossFadeAlpha(MinAlpha, Duration, false);
    } else if (a <= MinAlpha && !increase_) {
        increase_ = true;
        image->CrossFadeAlpha(MaxAlpha, Duration, false);
    }
}

void DangerIndicator::Register(engine::TypeRegistry& r) {
    r.Type<DangerIndicator>("Game.UI.DangerIndicator")
        .Base<engine::Behaviour>()
        .Field("Panel", &DangerIndicator::Panel)
        .Field("Text", &DangerIndicator::Text)
        .Field("Duration", &DangerIndicator::Duration)
        .Field("MaxAlpha", &DangerIndicator::MaxAlpha)
        .Field("MinAlpha", &DangerIndicator::MinAlpha)
        .Field("IsActive", &DangerIndicator::IsActive)
        .Method("Activate", &DangerIndicator::Activate)
        .Method("Deactivate", &DangerIndicator::Deactivate);
}

}  // namespace Game::UI
