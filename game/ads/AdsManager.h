#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
class TypeRegistry;
}  // namespace engine

// The outcome handed to every ad callback.
enum class AdsResult { Failed = 0, Skipped = 1, Finished = 2 };

using AdsCallback = std::function<void(AdsResult)>;

// What the persistent ads controller offers the facade. The ads subsystem registers its controller
// with AdsManager::SetController; until then every ad request is a no-op.
class IAdsController {
public:
    virtual ~IAdsController() = default;
    virtual void ShowFullscreenAd(AdsCallback callback) = 0;
    virtual void ShowRewardAd(AdsCallback callback) = 0;
    virtual bool IsFullscreenReady() const = 0;
    virtual bool IsRewardReady() const = 0;
    // Shows the banner when `show` is set, hides it otherwise.
    virtual void UpdateBanner(bool show) = 0;
    virtual void ReloadBanner() = 0;
    virtual void PauseByAds(bool pause) = 0;
};

// The only way the game asks for ads: static requests forwarded to the registered controller (none:
// nothing is shown, readiness is false and an ad asked for with a callback is answered Failed at once,
// as is a rewarded ad that is not ready), and, per scene, the layout of the bottom banner strip of its
// canvas.
class AdsManager : public engine::Behaviour {
public:
    // Banners stay off unless a build switches them on.
    static inline bool BannerEnabled = false;

    engine::Ref<engine::RectTransform> BannerPanel;
    engine::Ref<engine::RectTransform> MainPanel;
    engine::Ref<engine::RectTransform> offlineAds;

    // The most recently created facade; null once it is gone.
    static AdsManager* CurrentInstance();

    // The controller lives as long as `owner` (when given) or until it is replaced or cleared.
    static void SetController(IAdsController* controller, const engine::Object* owner = nullptr);
    static IAdsController* Controller();

    static void ShowFullscreenAd();
    static void ShowFullscreenAd(AdsCallback callback);
    static void ShowRewardAd(AdsCallback callback);
    static bool IsFullscreenReady();
    static bool IsRewardReady();
    static void UpdateBanner();
    static void ReloadBanner();
    static void PauseByAds(bool pause);

    // Re-applies the banner state; the outcome follows BannerEnabled alone, not the argument.
    void ToggleBanner(bool showBanner);
    engine::RectTransform* OfflineAds() const;
    // The strip's height in canvas units (1080 high) for the current screen.
    float ComputeBannerSize() const;

    void Awake() override;

    static void Register(engine::TypeRegistry& registry);

private:
    void SetBannerSize(float size);

    float dpxRatio_ = 1.0f;
};
