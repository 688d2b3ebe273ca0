/*
 * Offers help in return for a rewarded ad and reports the outcome through a callback.
 * OfferAssistance pauses the game, shows the panel and stores the callback; Accept asks for the
 * ad, Refuse declines, and either way Answer closes the panel, resumes the game and calls back.
 * The waiting_ flag marks an open offer and guards Accept, Refuse and OnDestroy.
 */
#include "game/ads/helpoffers/HelpfullAdsManager.h"

#include "engine/core/EnumNames.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/core/flow/GameplayUtils.h"

namespace DunorGame::GlobalComponent::HelpfulAds {

namespace {
engine::Ref<HelpfullAdsManager>& TheInstance() {
    static engine::Ref<HelpfullAdsManager> instance;
    return instance;
}
}  // namespace

HelpfullAdsManager* HelpfullAdsManager::Instance() {
    HelpfullAdsManager* m = TheInstance().Get();
    if (!m) engine::Log::Info("HelpfullAdsManager is not initialized");
    return m;
}

bool HelpfullAdsManager::HasInstance() {
    return TheInstance().Get() != nullptr;
}

void HelpfullAdsManager::Awake() {
    TheInstance() = this;
}

void HelpfullAdsManager::OnDestroy() {
    // Only the current instance clears the reference, so destroying an older one leaves its
    // successor in place.
    if (TheInstance().Get() == this) TheInstance().Reset();
    // The game it paused and the offer it holds must not outlive it.
    if (waiting_) Answer(false);
}

void HelpfullAdsManager::OfferAssistance(HelpfullAdsType helpType, HelpCallback callback) {
    // With HelpTimerLength 60 and the last offer at 100, a request at 159 is turned down and one
    // at 160 passes. A request turned down here leaves an open offer untouched.
    if (engine::Time::GameTime() - lastHelpTime < HelpTimerLength || !::AdsManager::IsRewardReady()) {
        if (callback) callback(false);
        return;
    }
    const HelpfullAds* offer = nullptr;
    // The loop runs to the end, so the last entry of a duplicated type wins.
    for (const HelpfullAds& h : Helps)
        if (h.Type == helpType) offer = &h;
    if (!offer) {
        // The caller is answered before the throw, and neither the timer nor the pause has been
        // touched yet.
        if (callback) callback(false);
        const std::string* name = engine::EnumNames::NameOf(helpType);
        throw engine::InvalidOperationException("HelpfullAds for " + (name ? *name : std::string("?")) +
                                                " type not found!");
    }
    // The wait counts from the offer, not from its acceptance, so a refused one starts it as well.
    lastHelpTime = engine::Time::GameTime();
    GameplayUtils::PauseGame();
    if (engine::Text* text = MessageText.Get()) text->text = offer->Message;
    if (engine::GameObject* panel = AcceptPanel.Get()) panel->SetActive(true);
    // The offer still open loses its answer to this one.
    HelpCallback replaced = std::move(callback_);
    // The new offer is fully stored before the old callback runs, so code called from it sees the
    // new state.
    callback_ = std::move(callback);
    waiting_ = true;
    if (replaced) replaced(false);
}

void HelpfullAdsManager::Accept() {
    if (!waiting_) return;
    ::AdsManager::ShowRewardAd([self = engine::Ref<HelpfullAdsManager>(this)](AdsResult result) {
        // The component may be gone by the time the ad ends, and then the result is dropped.
        // Skipped and Failed both count as not accepted.
        if (HelpfullAdsManager* m = self.Get()) m->Answer(result == AdsResult::Finished);
    });
}

void HelpfullAdsManager::Refuse() {
    if (waiting_) Answer(false);
}

void HelpfullAdsManager::Answer(bool accepted) {
    waiting_ = false;
    if (engine::GameObject* panel = AcceptPanel.Get()) panel->SetActive(false);
    GameplayUtils::ResumeGame();
    // The callback is moved out and the member cleared before the call, so an offer made from
    // inside the callback is not wiped here.
    HelpCallback callback = std::move(callback_);
    callback_ = nullptr;
    if (callback) callback(accepted);
}

void HelpfullAdsManager::Register(engine::TypeRegistry& r) {
    r.Enum<HelpfullAdsType>("DunorGame.GlobalComponent.HelpfulAds.HelpfullAdsType",
                            {{"None", HelpfullAdsType::None},
                             {"Heal", HelpfullAdsType::Heal},
                             {"Time", HelpfullAdsType::Time},
                             {"Stamina", HelpfullAdsType::Stamina},
                             {"VehicleRepair", HelpfullAdsType::VehicleRepair},
                             {"Money", HelpfullAdsType::Money},
                             {"Ammo", HelpfullAdsType::Ammo},
                             {"FreeMoney", HelpfullAdsType::FreeMoney}});
    r.Type<HelpfullAds>("DunorGame.GlobalComponent.HelpfulAds.HelpfullAds")
        .Field("Type", &HelpfullAds::Type)
        .Field("Message", &HelpfullAds::Message);
    r.Type<HelpfullAdsManager>("DunorGame.GlobalComponent.HelpfulAds.HelpfullAdsManager")
        .Base<engine::Behaviour>()
        .Field("HelpTimerLength", &HelpfullAdsManager::HelpTimerLength)
        .Field("Helps", &HelpfullAdsManager::Helps)
        .Field("AcceptPanel", &HelpfullAdsManager::AcceptPanel)
        .Field("MessageText", &HelpfullAdsManager::MessageText)
        .Method("Accept", &HelpfullAdsManager::Accept)
        .Method("Refuse", &HelpfullAdsManager::Refuse)
        .ExecutionOrder(-80);
}

}  // namespace DunorGame::GlobalComponent::HelpfulAds
