/*
 * Forwards static ad requests to one registered controller and sizes the banner strip of a scene.
 * The controller and the current facade sit in function-local statics, shared by all instances.
 * Requests fetch the controller through Controller(), which first drops one whose owner is gone.
 * On Awake an instance becomes the current one, reads the pixel ratio and lays out its panels.
 */
#include "game/ads/AdsManager.h"

#include "engine/core/Reflect.h"
#include "engine/data/Device.h"
#include "engine/ui/RectTransform.h"
#include "game/core/flow/ScreenUtils.h"

namespace {

// The owned flag tells a controller registered without an owner from one whose owner has gone,
// since the reference is null in both cases.
struct ControllerSlot {
    IAdsController* controller = nullptr;
    engine::Ref<engine::Object> owner;
    bool owned = false;
};

ControllerSlot& Slot() {
    static ControllerSlot slot;
    return slot;
}

engine::Ref<AdsManager>& Current() {
    static engine::Ref<AdsManager> current;
    return current;
}

}  // namespace

AdsManager* AdsManager::CurrentInstance() {
    return Current().Get();
}

void AdsManager::SetController(IAdsController* controller, const engine::Object* owner) {
    ControllerSlot& s = Slot();
    s.controller = controller;
    s.owned = owner != nullptr;
    s.owner = const_cast<engine::Object*>(owner);
}

IAdsController* AdsManager::Controller() {
    ControllerSlot& s = Slot();
    // A controller tied to an object that is gone must not be reached through a dangling pointer.
    if (s.owned && !s.owner) s.controller = nullptr;
    return s.controller;
}

void AdsManager::ShowFullscreenAd() {
    ShowFullscreenAd(nullptr);
}

// An ad that cannot be shown is answered as failed, so that no one waits for an answer that never comes.
void AdsManager::ShowFullscreenAd(AdsCallback callback) {
    if (IAdsController* c = Controller())
        c->ShowFullscreenAd(std::move(callback));
    else if (callback)
        callback(AdsResult::Failed);
}

// Unlike the fullscreen request, this one checks readiness before forwarding. When it is not met,
// the callback runs before the call returns.
void AdsManager::ShowRewardAd(AdsCallback callback) {
    IAdsController* c = Controller();
    if (c && c->IsRewardReady())
        c->ShowRewardAd(std::move(callback));
    else if (callback)
        callback(AdsResult::Failed);
}

bool AdsManager::IsFullscreenReady() {
    IAdsController* c = Controller();
    return c && c->IsFullscreenReady();
}

bool AdsManager::IsRewardReady() {
    IAdsController* c = Controller();
    return c && c->IsRewardReady();
}

void AdsManager::UpdateBanner() {
    if (IAdsController* c = Controller()) c->UpdateBanner(BannerEnabled);
}

void AdsManager::ReloadBanner() {
    if (IAdsController* c = Controller()) c->ReloadBanner();
}

void AdsManager::PauseByAds(bool pause) {
    if (IAdsController* c = Controller()) c->PauseByAds(pause);
}

engine::RectTransform* AdsManager::OfflineAds() const {
    return offlineAds.Get();
}

void AdsManager::Awake() {
    Current() = this;
    // The ratio has to be read before the layout, which divides the screen height by it when
    // banners are on.
    dpxRatio_ = DunorGame::GlobalComponent::ScreenUtils::DpxRatio();
    ToggleBanner(false);
}

void AdsManager::ToggleBanner(bool) {
    SetBannerSize(BannerEnabled ? ComputeBannerSize() : 0.0f);
    UpdateBanner();
}

float AdsManager::ComputeBannerSize() const {
    using DunorGame::GlobalComponent::ScreenUtils;
    // A height of 1600 pixels at ratio 2 gives 800, so base 90 and 180 pixels; with a ScaleHeight
    // of 1.5 the strip is 120 units. The limits are exclusive: exactly 720 gives 50 and exactly
    // 400 gives 33.
    const float d = static_cast<float>(engine::Screen::Height()) / dpxRatio_;
    const float base = d > 720 ? 90.0f : d > 400 ? 50.0f : 33.0f;
    return base * ScreenUtils::DpxRatio() / ScreenUtils::ScaleHeight();
}

void AdsManager::SetBannerSize(float size) {
    // The main panel's height delta drops by as much as the strip's grows; size 0 clears both.
    if (engine::RectTransform* main = MainPanel.Get()) main->SetSizeDelta({0, -size});
    if (engine::RectTransform* banner = BannerPanel.Get()) banner->SetSizeDelta({0, size});
}

void AdsManager::Register(engine::TypeRegistry& r) {
    r.Enum<AdsResult>(
        "AdsResult",
        {{"Failed", AdsResult::Failed}, {"Skipped", AdsResult::Skipped}, {"Finished", AdsResult::Finished}});
    // The cast on ShowFullscreenAd picks the overload without arguments, since the bare name is
    // ambiguous.
    r.Type<AdsManager>("AdsManager")
        .Base<engine::Behaviour>()
        .Field("BannerPanel", &AdsManager::BannerPanel)
        .Field("MainPanel", &AdsManager::MainPanel)
        .Field("offlineAds", &AdsManager::offlineAds)
        .Method("ToggleBanner", &AdsManager::ToggleBanner)
        .StaticMethod("ShowFullscreenAd", static_cast<void (*)()>(&AdsManager::ShowFullscreenAd));
}
