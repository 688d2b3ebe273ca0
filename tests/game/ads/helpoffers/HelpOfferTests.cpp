// Rewarded help offers: absent without a manager, refused at once within the cooldown or without a
// ready ad, the paused accept panel and its answers, and a stand-in that answers now, later or never.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AdsTypes.h"
#include "game/ads/helpoffers/HelpfullAdsManager.h"
#include "game/core/GameCoreTypes.h"
#include "game/core/flow/GameplayUtils.h"
#include "tests/game/fakes/HelpOffersFake.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using DunorGame::GlobalComponent::HelpfulAds::HelpfullAdsManager;
using DunorGame::GlobalComponent::HelpfulAds::HelpfullAdsType;

// A rewarded ad that is ready and ends as told.
class RewardController : public IAdsController {
  public:
    AdsResult result = AdsResult::Finished;
    int shown = 0;
    void ShowFullscreenAd(AdsCallback) override {}
    // Answers inside the call, so an accepted offer has its result by the time Accept returns.
    void ShowRewardAd(AdsCallback callback) override {
        ++shown;
        callback(result);
    }
    bool IsFullscreenReady() const override { return false; }
    bool IsRewardReady() const override { return true; }
    void UpdateBanner(bool) override {}
    void ReloadBanner() override {}
    void PauseByAds(bool) override {}
};

class HelpOfferTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        DunorGame::RegisterGameCoreTypes();
        DunorGame::RegisterAdsTypes();
        DunorGame::GlobalComponent::GameplayUtils::Reset();
    }
    void TearDown() override {
        // The controller is a member of the fixture and is about to die with it, so AdsManager
        // must not keep its address for the next test.
        AdsManager::SetController(nullptr);
        RuntimeTest::TearDown();
    }
    // Builds a manager that offers only Heal and Stamina. Money is left out on purpose, since two
    // tests need a type without an entry. The panel starts inactive, so that an offer opening it
    // can be seen.
    HelpfullAdsManager* Manager() {
        auto* m = engine::GameObject::Create("Help")->AddComponent<HelpfullAdsManager>();
        m->Helps = {{HelpfullAdsType::Heal, "Revive?"}, {HelpfullAdsType::Stamina, "Stamina?"}};
        panel = engine::GameObject::Create("Panel");
        panel->SetActive(false);
        m->AcceptPanel = panel;
        return m;
    }
    // The callback writes into the fixture's list, so the length of answers also shows whether a
    // callback ran twice or not at all.
    std::function<void(bool)> Record() {
        return [this](bool b) { answers.push_back(b); };
    }
    engine::GameObject* panel = nullptr;
    std::vector<bool> answers;
    RewardController ads;
};

TEST_F(HelpOfferTest, WithoutAManagerTheAccessorLogsAndGivesNothing) {
    engine::LogCapture log;
    EXPECT_EQ(HelpfullAdsManager::Instance(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "HelpfullAdsManager is not initialized"));
}

TEST_F(HelpOfferTest, WithoutAReadyAdTheAnswerIsNoAtOnce) {
    HelpfullAdsManager* m = Manager();
    m->OfferAssistance(HelpfullAdsType::Heal, Record());
    // An offer without a callback must be refused just as quietly. The single answer below belongs
    // to the call before it.
    m->OfferAssistance(HelpfullAdsType::Heal, nullptr);
    EXPECT_EQ(answers, std::vector<bool>{false});
    // A refusal at once must not leave the game paused.
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(HelpOfferTest, AnOfferPausesUntilTheAnswerAndRespectsTheCooldown) {
    AdsManager::SetController(&ads);
    HelpfullAdsManager* m = Manager();
    m->HelpTimerLength = 30;
    // Puts the last help 100 seconds back, well past the cooldown of 30, so the first offer is
    // free to open.
    m->lastHelpTime = -100;
    struct Case {
        AdsResult ad;
        bool accept;
        bool answer;
    };
    // Only an accepted offer with a finished ad gives yes. The last case has an ad that would
    // finish, so its no can only come from the refusal.
    for (const Case c : {Case{AdsResult::Finished, true, true}, Case{AdsResult::Skipped, true, false},
                         Case{AdsResult::Finished, false, false}}) {
        answers.clear();
        ads.result = c.ad;
        // The previous round has started the cooldown, so it is wound back before each offer.
        m->lastHelpTime = -100;
        m->OfferAssistance(HelpfullAdsType::Heal, Record());
        // Nothing is answered yet: the offer waits with time stopped and the panel open.
        EXPECT_TRUE(answers.empty());
        EXPECT_EQ(engine::Time::TimeScale(), 0);
        EXPECT_TRUE(panel->ActiveSelf());
        c.accept ? m->Accept() : m->Refuse();
        EXPECT_EQ(answers, std::vector<bool>{c.answer});
        EXPECT_EQ(engine::Time::TimeScale(), 1);
        EXPECT_FALSE(panel->ActiveSelf());
    }
    answers.clear();
    // The loop ended with a refusal, and the next offer is still turned down at once, so saying no
    // starts the cooldown as well.
    m->OfferAssistance(HelpfullAdsType::Stamina, Record());
    EXPECT_EQ(answers, std::vector<bool>{false}) << "within the cooldown";
    // Without winding the cooldown back, the offer would be turned down before the missing type
    // came up.
    m->lastHelpTime = -100;
    try {
        m->OfferAssistance(HelpfullAdsType::Money, Record());
        // Fails the test when no exception comes; otherwise the catch block would simply be
        // skipped.
        FAIL();
    } catch (const engine::Exception& e) {
        EXPECT_STREQ(e.what(), "HelpfullAds for Money type not found!");
    }
}

TEST_F(HelpOfferTest, AStandInAnswersNowLaterOrNeverThroughTheAccessor) {
    auto* fake = engine::GameObject::Create("Help")->AddComponent<fakes::AnsweringHelpOffers>();
    ASSERT_EQ(HelpfullAdsManager::Instance(), fake);
    fake->mode = fakes::AnsweringHelpOffers::Mode::Now;
    fake->answerNow = true;
    HelpfullAdsManager::Instance()->OfferAssistance(HelpfullAdsType::Heal, Record());
    EXPECT_EQ(answers, std::vector<bool>{true});

    fake->mode = fakes::AnsweringHelpOffers::Mode::Later;
    HelpfullAdsManager::Instance()->OfferAssistance(HelpfullAdsType::VehicleRepair, Record());
    // Still one answer: the callback is held until Release passes its value on.
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_TRUE(fake->Holding());
    fake->Release(false);
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));

    fake->mode = fakes::AnsweringHelpOffers::Mode::Never;
    HelpfullAdsManager::Instance()->OfferAssistance(HelpfullAdsType::Stamina, Record());
    // The third offer is counted and its type noted, but its callback stays unanswered.
    EXPECT_EQ(answers.size(), 2u);
    EXPECT_EQ(fake->offers, 3);
    EXPECT_EQ(fake->lastType, HelpfullAdsType::Stamina);
}

}  // namespace

TEST_F(HelpOfferTest, EveryCallbackIsAnsweredOnceEvenWhenTheOfferCannotBeServed) {
    AdsManager::SetController(&ads);
    HelpfullAdsManager* m = Manager();
    EXPECT_GT(HelpfullAdsManager().HelpTimerLength, 0) << "a cooldown unless the scene says otherwise";
    // Without a cooldown, the offers that follow are not turned down for coming too soon after
    // each other.
    m->HelpTimerLength = 0;
    m->lastHelpTime = -100;
    // An offer of a type it has none of: no, then the error.
    EXPECT_THROW(m->OfferAssistance(HelpfullAdsType::Money, Record()), engine::Exception);
    EXPECT_EQ(answers, std::vector<bool>{false});
    // An open offer replaced by the next one: the first hears no, the second waits.
    answers.clear();
    m->OfferAssistance(HelpfullAdsType::Heal, Record());
    m->OfferAssistance(HelpfullAdsType::Stamina, Record());
    // Exactly one no, for Heal. The Stamina callback must not have been called, as its offer is
    // the one now open.
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(m->IsWaiting());
    // The manager going while an offer waits: no, and the game runs again.
    engine::Destroy(m->GetGameObject());
    // The second no belongs to Stamina and arrives during Destroy, without a tick. The time scale
    // must return to 1 as well, since no panel is left to end the pause.
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    EXPECT_EQ(engine::Time::TimeScale(), 1);
}
