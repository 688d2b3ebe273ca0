#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/ads/helpoffers/HelpfullAdsType.h"

namespace engine {
class Text;
}

namespace DunorGame::GlobalComponent::HelpfulAds {

// One help the manager can offer: the message of its accept panel.
struct HelpfullAds {
    HelpfullAdsType Type = HelpfullAdsType::None;
    std::string Message;
};

// Offers a help in exchange for a rewarded ad. The game pauses while the accept panel waits; the
// answer is true once the player accepted and watched the ad to the end.
class HelpfullAdsManager : public engine::Behaviour {
  public:
    using HelpCallback = std::function<void(bool)>;

    // Game time of the last offer, and the least time between two offers. The cooldown is never 0 by
    // default: the stamina offer would otherwise come back on every step.
    float lastHelpTime = 0;
    float HelpTimerLength = 60;
    std::vector<HelpfullAds> Helps;
    engine::Ref<engine::GameObject> AcceptPanel;
    engine::Ref<engine::Text> MessageText;

    // Null when the scene has none; then it logs "HelpfullAdsManager is not initialized" and never
    // throws.
    static HelpfullAdsManager* Instance();
    // Asks without the log, for callers that ask every frame.
    static bool HasInstance();

    // `callback` may be empty. Answers false at once within the cooldown or when no rewarded ad is
    // ready; throws "HelpfullAds for <type> type not found!" when it has no offer of that type, after
    // answering false. An offer still waiting when another replaces it, or when the manager goes, is
    // answered false: every callback is answered once.
    virtual void OfferAssistance(HelpfullAdsType helpType, HelpCallback callback);
    // The accept panel's buttons.
    void Accept();
    void Refuse();
    bool IsWaiting() const { return waiting_; }

    void Awake() override;
    void OnDestroy() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    void Answer(bool accepted);

    HelpCallback callback_;
    bool waiting_ = false;
};

}  // namespace DunorGame::GlobalComponent::HelpfulAds
