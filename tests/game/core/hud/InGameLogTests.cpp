// The HUD message log: texts and colours, spacing, lifetime, the line limit and pauses.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/core/hud/InGameLogManager.h"
#include "game/core/hud/LogLineMotion.h"
#include "game/core/pool/PoolManager.h"
#include "tests/game/core/flow/SceneFlowFixture.h"

namespace sceneflow_test {
namespace {

using namespace DunorGame::GlobalComponent;
using engine::Time;

// Builds a small HUD by hand, with round numbers for spacing, lifetime and limit that individual
// tests override.
class LogTest : public SceneFlowTest {
  protected:
    void SetUp() override {
        SceneFlowTest::SetUp();
        // The log draws its lines from this pool, so it has to exist before a message is
        // registered.
        engine::GameObject::Create("Pool")->AddComponent<PoolManager>();
        engine::GameObject* hud = UiObject("HUD");
        // The HUD stays inactive while the log's fields are filled in and is activated at the end,
        // so the log wakes with its sample, panel and start position already set.
        hud->SetActive(false);
        log_ = hud->AddComponent<InGameLogManager>();
        engine::GameObject* sample = UiObject("LogLine");
        // An inactive sample gives inactive copies, so a registered line stays invisible until its
        // turn.
        sample->SetActive(false);
        log_->TextSample = sample->AddComponent<engine::Text>();
        log_->InGameLogPanel = UiObject("Lines", hud);
        engine::GameObject* start = UiObject("Start", hud);
        static_cast<engine::RectTransform*>(start->GetTransform())->SetAnchoredPosition({40, -120});
        log_->StartTextPosition = static_cast<engine::RectTransform*>(start->GetTransform());
        // Seconds between two lines appearing. The lifetime below is in seconds too, and the count
        // is the one at which the oldest line is taken off.
        log_->StartedShowTime = 0.5f;
        log_->MessageLifeTime = 10.0f;
        log_->MaxMessageCount = 10;
        hud->SetActive(true);
        Tick(0.1);
    }
    static std::string TextOf(engine::GameObject* line) { return line->GetComponent<engine::Text>()->text; }
    // The texts on screen, oldest first.
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (const auto& l : log_->ShownLines()) out.push_back(TextOf(l.Get()));
        return out;
    }
    InGameLogManager* log_ = nullptr;
};

// A message kind with the text handed in, and the finished text and colour expected from it.
struct TemplateCase {
    MessageType type;
    const char* given;
    const char* text;
    engine::Color color;
};

class LogTemplates : public LogTest, public ::testing::WithParamInterface<TemplateCase> {};

TEST_P(LogTemplates, FillTheKindsTextAndColour) {
    const TemplateCase& c = GetParam();
    log_->RegisterNewMessage(c.type, c.given);
    // No frame has passed: text, colour and parent are set while registering, and the line then
    // waits, inactive, for its turn.
    ASSERT_EQ(log_->WaitingLines().size(), 1u);
    engine::GameObject* line = log_->WaitingLines()[0].Get();
    EXPECT_FALSE(line->ActiveSelf());
    EXPECT_EQ(TextOf(line), c.text);
    EXPECT_EQ(line->GetComponent<engine::Text>()->color, c.color);
    EXPECT_EQ(line->GetTransform()->Parent(), log_->InGameLogPanel->GetTransform());
}

// Most kinds wrap the given text, others show it unchanged. The last row hands in "{0}" itself and
// expects "+{0} EXP", so given text that looks like a placeholder has to come out as it went in.
INSTANTIATE_TEST_SUITE_P(
    Kinds, LogTemplates,
    ::testing::Values(TemplateCase{MessageType::Money, "250", "250$", {0.8f, 1, 0.8f, 1}},
                      TemplateCase{MessageType::HealthPack, "25", "+25HP", {1, 0.8f, 0.8f, 1}},
                      TemplateCase{MessageType::Gun, "Magnum", "Magnum", {0.7f, 0.4f, 0.7f, 1}},
                      TemplateCase{MessageType::Bullets, "30", "30 ammo", {0.8f, 0.8f, 0.8f, 1}},
                      TemplateCase{MessageType::QuestItem, "Key", "Key", {0.8f, 0.8f, 1, 1}},
                      TemplateCase{MessageType::QuestStart, "Chase", "'Chase' starting.", {1, 1, 0.8f, 1}},
                      TemplateCase{MessageType::QuestFinished, "Chase", "'Chase' complete!", {1, 1, 0.8f, 1}},
                      TemplateCase{MessageType::QuestFailed, "Chase", "'Chase' failed!", {1, 0, 0, 1}},
                      TemplateCase{MessageType::SitInCar, "Sedan", "Sedan", {1, 0.8f, 0.1f, 1}},
                      TemplateCase{MessageType::AddQuestTime, "15", "+15 seconds", {1, 0.5f, 0.5f, 1}},
                      TemplateCase{MessageType::RadioName, "Wave FM", "Wave FM", {0, 0.5f, 1, 1}},
                      TemplateCase{MessageType::Enegry, "10", "+10 enegry", {1, 0.5f, 1, 1}},
                      TemplateCase{MessageType::Experience, "{0}", "+{0} EXP", {0, 0.8f, 0, 1}}));

TEST_F(LogTest, LinesOfOneFrameAppearOneByOneAtLeastTheSpacingApart) {
    for (int i = 0; i < 5; ++i) log_->RegisterNewMessage(MessageType::Money, std::to_string(i));
    // The game time at which each text was first seen. Forty frames make 4 s, while five lines
    // need at least four gaps of 0.5 s, and the lifetime of 10 s keeps all of them up until the
    // end.
    std::map<std::string, float> shownAt;
    for (int frame = 0; frame < 40; ++frame) {
        const size_t before = log_->ShownLines().size();
        Tick(0.1);
        EXPECT_LE(log_->ShownLines().size(), before + 1) << "two lines in one frame";
        for (const std::string& t : Shown())
            if (!shownAt.count(t)) shownAt[t] = Time::GameTime();
    }
    ASSERT_EQ(shownAt.size(), 5u);
    // Gaps are measured between neighbours. The small tolerance absorbs rounding in the summed
    // frame times.
    for (int i = 1; i < 5; ++i)
        EXPECT_GE(shownAt[std::to_string(i) + "$"] - shownAt[std::to_string(i - 1) + "$"], 0.5f - 1e-4f) << i;
    // The sample has no LogLineMotion, so the line still stands exactly at the start position.
    engine::GameObject* first = log_->ShownLines()[0].Get();
    EXPECT_EQ(static_cast<engine::RectTransform*>(first->GetTransform())->AnchoredPosition(),
              engine::Vector2(40, -120));
}

TEST_F(LogTest, LinesGoAfterTheirLifetime) {
    log_->MessageLifeTime = 1.0f;
    log_->RegisterNewMessage(MessageType::Gun, "Bat");
    Ticks(5, 0.1);
    ASSERT_EQ(Shown(), std::vector<std::string>{"Bat"});
    engine::GameObject* line = log_->ShownLines()[0].Get();
    // 1.4 s after registering, the line is still up despite its lifetime of 1 s, because the
    // lifetime counts from when it is shown. Two more frames take it past the end.
    Ticks(9, 0.1);
    EXPECT_EQ(Shown().size(), 1u);
    Ticks(2, 0.1);
    EXPECT_TRUE(Shown().empty());
    // Leaving the list is not enough: the object also has to be hidden and given back to the pool,
    // or the pool would run out.
    EXPECT_FALSE(line->ActiveSelf());
    EXPECT_FALSE(PoolManager::Instance()->IsInUse(line));
}

TEST_F(LogTest, TheLineThatReachesTheLimitTakesTheOldestOffInTheSameFrame) {
    log_->MaxMessageCount = 4;
    // Shorter than a frame, so one waiting line appears per frame.
    log_->StartedShowTime = 0.05f;
    for (const char* t : {"a", "b", "c", "d", "e"}) log_->RegisterNewMessage(MessageType::Gun, t);
    Ticks(3, 0.1);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"a", "b", "c"}));
    engine::GameObject* oldest = log_->ShownLines()[0].Get();
    // The fourth line brings the count to the limit of 4, and "a" goes in that same frame. At most
    // three lines are therefore left at the end of a frame.
    Tick(0.1);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"b", "c", "d"}));
    EXPECT_FALSE(PoolManager::Instance()->IsInUse(oldest));
    Tick(0.1);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"c", "d", "e"}));
}

TEST_F(LogTest, ALineTakenOffEarlyDoesNotComeBackWhenItsLifetimeEnds) {
    // With a limit of 2, each new line pushes off the one before it, so "first" leaves long before
    // its second is over.
    log_->MaxMessageCount = 2;
    log_->StartedShowTime = 0.05f;
    log_->MessageLifeTime = 1.0f;
    log_->RegisterNewMessage(MessageType::Gun, "first");
    Tick(0.1);
    engine::GameObject* firstObject = log_->ShownLines()[0].Get();
    log_->RegisterNewMessage(MessageType::Gun, "second");
    Tick(0.1);
    ASSERT_EQ(Shown(), std::vector<std::string>{"second"});
    // The pool hands the first line's object out again.
    log_->RegisterNewMessage(MessageType::Gun, "third");
    // The reuse is what makes this test matter: an expiry still pending for "first" would now
    // point at the object showing "third".
    ASSERT_EQ(log_->WaitingLines()[0].Get(), firstObject);
    Tick(0.1);
    ASSERT_EQ(Shown(), std::vector<std::string>{"third"});
    // The first line's lifetime would have ended at about 1.1 s; the third's ends at about 1.3 s.
    while (Time::GameTime() < 1.25f) Tick(0.05);
    // Past the first line's end but before the third's, so a leftover expiry would have emptied
    // the list by now.
    EXPECT_EQ(Shown(), std::vector<std::string>{"third"});
    Ticks(3, 0.05);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(LogTest, NothingAppearsOrExpiresWhilePaused) {
    log_->MessageLifeTime = 1.0f;
    log_->RegisterNewMessage(MessageType::Money, "1");
    log_->RegisterNewMessage(MessageType::Money, "2");
    Ticks(5, 0.1);
    ASSERT_EQ(Shown(), std::vector<std::string>{"1$"});
    GameplayUtils::PauseGame();
    // The pause lasts 5 s, longer than both the spacing of 0.5 s and the lifetime of 1 s. None of
    // it may count, so "1$" stays and "2$" keeps waiting.
    Ticks(50, 0.1);
    EXPECT_EQ(Shown(), std::vector<std::string>{"1$"});
    EXPECT_EQ(log_->WaitingLines().size(), 1u);
    GameplayUtils::ResumeGame();
    // 0.6 s is enough for the rest of the spacing, and "1$" has not used up its lifetime yet, so
    // both are visible together.
    Ticks(6, 0.1);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"1$", "2$"}));
}

TEST_F(LogTest, LineRegisteredInAPauseAfterAnIdleSpellWaitsForTheResume) {
    log_->RegisterNewMessage(MessageType::Money, "1");
    Ticks(30, 0.1);  // long past the spacing: the log is free
    GameplayUtils::PauseGame();
    // After 3 s the spacing is long over and nothing else holds this line back, so the pause alone
    // has to.
    log_->RegisterNewMessage(MessageType::Money, "2");
    Ticks(20, 0.1);
    EXPECT_EQ(Shown(), std::vector<std::string>{"1$"});
    EXPECT_EQ(log_->WaitingLines().size(), 1u);
    GameplayUtils::ResumeGame();
    // One frame is enough, as the spacing does not start over on resuming.
    Tick(0.1);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"1$", "2$"}));
}

TEST_F(LogTest, MessagesBeyondThePoolsLimitAreDropped) {
    engine::LogCapture capture;
    // No frame runs, so no line returns to the pool. It hands out 100 objects, and the last three
    // messages get none and must be dropped without breaking the log.
    for (int i = 0; i < 103; ++i) log_->RegisterNewMessage(MessageType::Money, std::to_string(i));
    EXPECT_EQ(log_->WaitingLines().size(), 100u);
    EXPECT_TRUE(capture.Contains("PoolManager: pool, named LogLine exceed maximum object count 100"));
}

TEST_F(LogTest, InstanceIsTheLastLogCreated) {
    EXPECT_EQ(&InGameLogManager::Instance(), log_);
    // Creating a second log takes over Instance() while log_ still exists.
    auto* second = UiObject("HUD2")->AddComponent<InGameLogManager>();
    EXPECT_EQ(&InGameLogManager::Instance(), second);
    // Destroyed at once, with no frame in between. Instance() does not fall back to log_, although
    // that one is still alive, and throws instead.
    engine::DestroyImmediate(second->GetGameObject());
    try {
        InGameLogManager::Instance();
        FAIL() << "the last log is gone";
    } catch (const engine::Exception& e) {
        EXPECT_STREQ(e.what(), "InGameLogManager is not initialized");
    }
}

TEST_F(SceneFlowTest, LogLineRisesFadesAndStartsOverWhenShownAgain) {
    engine::GameObject* line = UiObject("Line");
    line->SetActive(false);
    auto* text = line->AddComponent<engine::Text>();
    auto* motion = line->AddComponent<LogLineMotion>();
    motion->RiseSpeed = 100;
    // Seconds at full opacity before the fade, which then takes FadeDuration seconds.
    motion->FadeDelay = 1.0f;
    motion->FadeDuration = 0.5f;
    auto* rect = static_cast<engine::RectTransform*>(line->GetTransform());
    rect->SetAnchoredPosition({10, -50});
    line->SetActive(true);
    // In 1 s at 100 units per second the line climbs from -50 to 50. The fade is only just due, so
    // alpha is still 1.
    Ticks(10, 0.1);
    EXPECT_NEAR(rect->AnchoredPosition().y, 50.0f, 1e-3f);
    EXPECT_FLOAT_EQ(text->GetAlpha(), 1.0f);
    GameplayUtils::PauseGame();
    // Another second passes while paused, and neither the height nor the line's age may move.
    Ticks(10, 0.1);
    EXPECT_NEAR(rect->AnchoredPosition().y, 50.0f, 1e-3f);
    GameplayUtils::ResumeGame();
    Ticks(3, 0.1);
    // The age is now 1.3 s, which is 0.3 s into a fade of 0.5 s: 1 - 0.3 / 0.5 = 0.4. Five more
    // frames bring it to 1.8 s, past the end at 1.5 s, where alpha stays at 0 and does not go
    // negative.
    EXPECT_NEAR(text->GetAlpha(), 0.4f, 1e-3f);
    Ticks(5, 0.1);
    EXPECT_FLOAT_EQ(text->GetAlpha(), 0.0f);
    line->SetActive(false);
    // The motion adds to the current position and does not restore a start, so whoever shows the
    // line again has to place it first.
    rect->SetAnchoredPosition({10, -50});
    line->SetActive(true);
    // Alpha is back as soon as the object is activated, before any frame, so a reused line is not
    // invisible when it reappears. The next 0.1 s raises it by 10, from -50 to -40.
    EXPECT_FLOAT_EQ(text->GetAlpha(), 1.0f);
    Tick(0.1);
    EXPECT_NEAR(rect->AnchoredPosition().y, -40.0f, 1e-3f);
}

}  // namespace
}  // namespace sceneflow_test
