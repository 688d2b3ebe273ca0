// The game pause, screenshots, the level HUD's end of level, the danger indicator, the sky and
// the ads facade.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"
#include "game/core/flow/DangerIndicator.h"
#include "game/core/flow/LevelsProfile.h"
#include "game/core/flow/MenuPanelManager.h"
#include "game/core/flow/SkyboxRotate.h"
#include "game/core/flow/UIGame.h"
#include "game/core/flow/WinnerStarsController.h"
#include "tests/game/core/flow/SceneFlowFixture.h"

namespace sceneflow_test {
namespace {

using namespace DunorGame::GlobalComponent;
using engine::Time;
using Game::UI::DangerIndicator;
using Game::UI::UIGame;

// Volumes as the listeners of the two sound channels last heard them.
class PauseTest : public SceneFlowTest {
  protected:
    // The volume is neither silence nor full, so a muted channel can be told from one that kept
    // its level.
    void SetUp() override {
        SceneFlowTest::SetUp();
        SoundManager::instance().SetSoundValue(0.7f);
        SoundManager::instance().SoundChanged.Add([this](float v) { sound_ = v; });
        SoundManager::instance().GameSoundChanged.Add([this](float v) { gameSound_ = v; });
    }
    // -1 lies outside the volume range, so a listener that was never called cannot pass for one
    // that heard 0.
    float sound_ = -1;
    float gameSound_ = -1;
};

// Starting from 0.8 instead of the usual 1 makes the return to 0.8 prove that the scale was
// remembered and not just reset.
TEST_F(PauseTest, PauseStopsTimeAndMutesOnlyTheGameSound) {
    Time::SetTimeScale(0.8f);
    EXPECT_FALSE(GameplayUtils::OnPause());
    GameplayUtils::PauseGame();
    EXPECT_TRUE(GameplayUtils::OnPause());
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_EQ(gameSound_, 0.0f);
    EXPECT_FLOAT_EQ(sound_, 0.7f);
    EXPECT_TRUE(SoundManager::instance().GameSoundMuted());
    // The mute must not reach the stored volume: if pausing wrote 0 here, there would be no 0.7
    // left to go back to.
    EXPECT_FLOAT_EQ(BaseProfile::SoundVolume(), 0.7f);

    GameplayUtils::ResumeGame();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.8f);
    EXPECT_FLOAT_EQ(gameSound_, 0.7f);
    EXPECT_FALSE(SoundManager::instance().GameSoundMuted());
}

// The scale is already 0 at the second pause. If that call remembered it as well, resuming would
// go back to 0 and leave the game frozen.
TEST_F(PauseTest, SecondPauseKeepsTheScaleOfTheFirst) {
    Time::SetTimeScale(0.5f);
    GameplayUtils::PauseGame();
    GameplayUtils::PauseGame();
    GameplayUtils::ResumeGame();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.5f);
}

// Resuming sets the remembered scale and ignores the current one. Before any pause that is 1, so
// 0.5 becomes 1. A pause at 2 stores 2, and the 0.5 set during the pause is dropped.
TEST_F(PauseTest, ResumeWithoutPauseGoesToTheRememberedScale) {
    Time::SetTimeScale(0.5f);
    GameplayUtils::ResumeGame();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    Time::SetTimeScale(2.0f);
    GameplayUtils::PauseGame();
    Time::SetTimeScale(0.5f);
    GameplayUtils::ResumeGame();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 2.0f);
}

// Ten ticks of 0.05 s would be half a second of game time, yet the step counter must not move at
// scale 0. The same ticks after resuming must raise it, which shows that they are long enough for
// a step.
TEST_F(PauseTest, NoPhysicsStepRunsDuringThePause) {
    GameplayUtils::PauseGame();
    const int64_t steps = Rt().FixedStepsRun();
    Ticks(10, 0.05);
    EXPECT_EQ(Rt().FixedStepsRun(), steps);
    GameplayUtils::ResumeGame();
    Ticks(10, 0.05);
    EXPECT_GT(Rt().FixedStepsRun(), steps);
}

struct ShotCase {
    int superSize, width, height;
    engine::DateTime now;
    const char* suffix;
};

class ScreenshotNames : public SceneFlowTest, public ::testing::WithParamInterface<ShotCase> {};

// The factor 2 turns 1280x720 into 2560x1440, while 0 and -3 count as 1. Date and time are written
// with two digits per part, from year to second: 7 March 2024, 14:05:09 gives 240307-140509.
TEST_P(ScreenshotNames, UseTheScaledSizeAndTheTwentyFourHourClock) {
    const ShotCase& c = GetParam();
    engine::Screen::SetSize(c.width, c.height);
    const std::string path = GameplayUtils::ScreenshotPath(c.superSize, c.now);
    EXPECT_EQ(path, engine::Application::PersistentDataPath() + c.suffix);
}

// 14:05:09 and 02:05:09 on the same day must give different names, which a twelve-hour clock would
// not do. Midnight must come out as 000000.
INSTANTIATE_TEST_SUITE_P(
    Shots, ScreenshotNames,
    ::testing::Values(
        ShotCase{2, 1280, 720, {2024, 3, 7, 14, 5, 9, 0}, "/screen-2560x1440-240307-140509.png"},
        ShotCase{1, 1280, 720, {2024, 3, 7, 2, 5, 9, 0}, "/screen-1280x720-240307-020509.png"},
        ShotCase{0, 1920, 1080, {2031, 12, 24, 0, 0, 0, 0}, "/screen-1920x1080-311224-000000.png"},
        ShotCase{-3, 800, 600, {2009, 1, 2, 23, 59, 58, 0}, "/screen-800x600-090102-235958.png"}));

TEST_F(SceneFlowTest, HeadlessScreenshotIsNotReportedAsSaved) {
    engine::LogCapture log;
    GameplayUtils::PerformScreenshot(-3);
    Ticks(2);
    bool refused = false;
    // rfind with position 0 matches at the start of the text alone. The compared name stops before
    // the date, because that part depends on when the test runs.
    for (const engine::LogEntry& e : log.Entries())
        if (e.level == engine::LogLevel::Warning &&
            e.text.rfind("Screenshot \"" + engine::Application::PersistentDataPath() + "/screen-1280x720-",
                         0) == 0 &&
            e.text.find("not taken: there is no window") != std::string::npos)
            refused = true;
    EXPECT_TRUE(refused);
    EXPECT_EQ(log.Count("Screenshot saved to location"), 0);
}

// A HUD with its panel manager and the three end panels; the win panel has two star images.
class HudTest : public SceneFlowTest {
  protected:
    // The root stays inactive while its parts are wired, so the components start with their panels
    // and stars already set. The closing tick gives the panel manager its first frame, in which it
    // shows FirstOpen.
    void SetUp() override {
        SceneFlowTest::SetUp();
        engine::GameObject* hud = UiObject("HUD");
        hud->SetActive(false);
        auto* panels = hud->AddComponent<MenuPanelManager>();
        engine::Animator* main = Panel("Hud", hud);
        panels->FirstOpen = main;
        ui_ = hud->AddComponent<UIGame>();
        ui_->PanelManager = panels;
        ui_->WinPanel = Panel("Win", hud);
        ui_->LoosePanel = Panel("Loose", hud);
        stars_ = ui_->WinPanel->GetGameObject()->AddComponent<WinnerStarsController>();
        // Two images are fewer than the three stars a win can bring, so the tests can see the
        // count being capped.
        for (int i = 0; i < 2; ++i) stars_->Stars.push_back(UiObject("Star", ui_->WinPanel->GetGameObject()));
        hud->SetActive(true);
        Tick();
    }
    // Adds up the stars' own active flags, so the result does not depend on whether the win panel
    // is shown.
    int StarsShown() const {
        int n = 0;
        for (const auto& s : stars_->Stars) n += s->ActiveSelf();
        return n;
    }
    UIGame* ui_ = nullptr;
    WinnerStarsController* stars_ = nullptr;
};

// Scale 0 and the mute imitate a pause left over from before. Adding a second HUD must undo both
// at once, with no tick between, and take the instance over from the first.
TEST_F(HudTest, CreationResumesTheGameAndBecomesTheInstance) {
    EXPECT_EQ(UIGame::Instance(), ui_);
    EXPECT_FALSE(UIGame::IsCompleted());
    Time::SetTimeScale(0);
    SoundManager::instance().SetGameSoundMuted(true);
    engine::GameObject* second = UiObject("HUD2");
    auto* other = second->AddComponent<UIGame>();
    EXPECT_EQ(UIGame::Instance(), other);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(SoundManager::instance().GameSoundMuted());
}

// Stored stars of the current level before the win, the stars won, and what is stored afterwards.
struct WinCase {
    int storedStars;
    bool nextAvailable;
    int nextStars;
    int wonStars;
    // The larger of storedStars and wonStars, since a weaker win must not lower the record.
    int expectedStars;
};

class WinRecords : public HudTest, public ::testing::WithParamInterface<WinCase> {};

// Level 3 is won, and level 4 must end up unlocked even when the win is below the record, as with
// 2 stars stored and 1 won.
TEST_P(WinRecords, RaiseTheStarsAndUnlockTheNextLevel) {
    const WinCase& c = GetParam();
    MApplication::SetCurrentLevel(3);
    LevelsProfile::SetLevelInfo(3, LevelInfo{c.storedStars, true});
    LevelsProfile::SetLevelInfo(4, LevelInfo{c.nextStars, c.nextAvailable});
    ui_->Complete(true, c.wonStars);
    EXPECT_EQ(LevelsProfile::GetLevelInfo(3).StarsCount, c.expectedStars);
    EXPECT_TRUE(LevelsProfile::GetLevelInfo(3).IsAvailable);
    const LevelInfo next = LevelsProfile::GetLevelInfo(4);
    EXPECT_TRUE(next.IsAvailable);
    EXPECT_EQ(next.StarsCount, c.nextStars);  // an unlocked level keeps what it had; a new one has none
    EXPECT_TRUE(Shown(ui_->WinPanel.Get()));
    // The panel shows the stars of this win, not those of the record: 3 won shows 2 because of the
    // images, and 1 won shows 1 although 2 are stored.
    EXPECT_EQ(StarsShown(), std::min(c.wonStars, 2));
    EXPECT_TRUE(GameplayUtils::OnPause());
}

INSTANTIATE_TEST_SUITE_P(Wins, WinRecords,
                         ::testing::Values(WinCase{3, true, 1, 2, 3}, WinCase{0, false, 0, 2, 2},
                                           WinCase{1, true, 2, 3, 3}, WinCase{2, false, 0, 1, 2}));

// Level 3 has no record here, so reading it gives the locked default. A loss that unlocked the
// next level would show up there.
TEST_F(HudTest, LossShowsItsPanelAndChangesNoRecord) {
    MApplication::SetCurrentLevel(2);
    LevelsProfile::SetLevelInfo(2, LevelInfo{1, true});
    ui_->Loose();
    EXPECT_TRUE(Shown(ui_->LoosePanel.Get()));
    EXPECT_FALSE(Shown(ui_->WinPanel.Get()));
    EXPECT_TRUE(GameplayUtils::OnPause());
    EXPECT_EQ(LevelsProfile::GetLevelInfo(2).StarsCount, 1);
    EXPECT_FALSE(LevelsProfile::GetLevelInfo(3).IsAvailable);
}

// Win() takes no star count and records 2, which leaves room for a later call to raise the record
// if it were not ignored.
TEST_F(HudTest, OnlyTheFirstEndCounts) {
    MApplication::SetCurrentLevel(1);
    ui_->Win();
    EXPECT_EQ(LevelsProfile::GetLevelInfo(1).StarsCount, 2);
    // Going back to the first panel hides the win panel. A later end that still counted would then
    // be seen opening a panel, and Complete with 3 stars would raise the stored 2.
    ui_->PanelManager->OpenPanel(ui_->PanelManager->FirstOpen.Get());
    ui_->Win();
    ui_->Complete(true, 3);
    ui_->Loose();
    EXPECT_FALSE(Shown(ui_->WinPanel.Get()));
    EXPECT_FALSE(Shown(ui_->LoosePanel.Get()));
    EXPECT_EQ(LevelsProfile::GetLevelInfo(1).StarsCount, 2);
}

// The first three calls run with no widgets assigned and pass by not crashing. Tenths are cut, not
// rounded: 456 ms gives .4, where rounding would give .5.
TEST_F(HudTest, SettersWithoutTheirWidgetsDoNothingAndTimeIsMinutesSecondsTenths) {
    ui_->SetProgress(0.5f);
    ui_->SetHP(10);
    ui_->SetScore(7);
    ui_->Timer = UiObject("Timer")->AddComponent<engine::Text>();
    ui_->Score = UiObject("Score")->AddComponent<engine::Text>();
    ui_->SetTime(engine::DateTime{0, 0, 0, 0, 3, 7, 456});
    ui_->SetScore(1250);
    EXPECT_EQ(ui_->Timer->text, "03:07.4");
    EXPECT_EQ(ui_->Score->text, "1250");
}

// Getting back 0.5 and not 1 shows that the HUD's pause stored the running scale, as the common
// pause does.
TEST_F(HudTest, PauseAndResumeGoThroughTheCommonPause) {
    Time::SetTimeScale(0.5f);
    ui_->Pause();
    EXPECT_TRUE(GameplayUtils::OnPause());
    ui_->Resume();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.5f);
}

TEST_F(SceneFlowTest, BannerFollowsTheSwitchAloneWhenTheHudStarts) {
    RecordingAds ads;
    // The controller is registered before the canvas is activated, so a banner request made while
    // the facade starts is recorded too.
    AdsManager::SetController(&ads);
    engine::GameObject* canvas = UiObject("Ads");
    canvas->SetActive(false);
    auto* facade = canvas->AddComponent<AdsManager>();
    // The cast is unchecked and relies on UiObject giving its objects a RectTransform.
    facade->MainPanel = static_cast<engine::RectTransform*>(UiObject("Main", canvas)->GetTransform());
    facade->BannerPanel = static_cast<engine::RectTransform*>(UiObject("Banner", canvas)->GetTransform());
    canvas->SetActive(true);
    EXPECT_EQ(facade->MainPanel->SizeDelta(), engine::Vector2(0, 0));
    EXPECT_EQ(facade->BannerPanel->SizeDelta(), engine::Vector2(0, 0));
    EXPECT_EQ(ads.banner, std::vector<bool>{false});
    // Adding the HUD to an active object starts it at once. That repeats the banner request with
    // the switch still off, so a second false joins the first.
    UiObject("HUD")->AddComponent<UIGame>();
    EXPECT_EQ(ads.banner, (std::vector<bool>{false, false}));
}

struct BannerCase {
    int height;
    float dpi;
    float size;
};

class BannerSizes : public SceneFlowTest, public ::testing::WithParamInterface<BannerCase> {};

// The pixel height divided by dpi / 160 picks a banner height of 33 (up to 400), 50 (up to 720) or
// 90. That is multiplied by dpi / 160 again and scaled to a canvas 1080 units high. With 1200
// pixels at 480 dpi: 1200 / 3 = 400, so 33 * 3 * 1080 / 1200 = 89.1.
TEST_P(BannerSizes, AreThePhysicalHeightInCanvasUnits) {
    const BannerCase& c = GetParam();
    engine::Screen::SetSize(1920, c.height);
    engine::Screen::SetDpi(c.dpi);
    // Screen size, density and switch have to be set before the canvas is activated, because the
    // panels get their sizes at that point.
    AdsManager::BannerEnabled = true;
    engine::GameObject* canvas = UiObject("Ads");
    canvas->SetActive(false);
    auto* facade = canvas->AddComponent<AdsManager>();
    facade->MainPanel = static_cast<engine::RectTransform*>(UiObject("Main", canvas)->GetTransform());
    facade->BannerPanel = static_cast<engine::RectTransform*>(UiObject("Banner", canvas)->GetTransform());
    canvas->SetActive(true);
    EXPECT_NEAR(facade->ComputeBannerSize(), c.size, 1e-3f);
    EXPECT_NEAR(facade->BannerPanel->SizeDelta().y, c.size, 1e-3f);
    // The main panel gets the same amount with a minus sign, giving up the height that the banner
    // takes.
    EXPECT_NEAR(facade->MainPanel->SizeDelta().y, -c.size, 1e-3f);
}

// A dpi of 0 counts as density 1, so the second row stays at 1080 and gets 90. The last row has
// 1600 / 2 = 800, above the 720 limit, and gives 90 * 2 * 1080 / 1600 = 121.5.
INSTANTIATE_TEST_SUITE_P(
    Banners, BannerSizes,
    ::testing::Values(BannerCase{1080, 480, 99.0f},                       // 360 units high: 33
                      BannerCase{1080, 0, 90.0f},                         // 1080: 90
                      BannerCase{1080, 240, 50.0f * 1.5f},                // 720 exactly: 50
                      BannerCase{1200, 480, 33.0f * 3 * 1080 / 1200.0f},  // 400 exactly: 33
                      BannerCase{1440, 320, 50.0f * 2 * 1080 / 1440.0f},  // 720 exactly: 50
                      BannerCase{1600, 320, 90.0f * 2 * 1080 / 1600.0f}));

// Three ads are requested but two callbacks are passed, so exactly two answers must arrive,
// without a tick. A caller that waits for its callback would otherwise hang.
TEST_F(SceneFlowTest, AdRequestsWithoutAControllerShowNothingAndAnswerFailed) {
    std::vector<AdsResult> answers;
    AdsManager::ShowFullscreenAd();
    AdsManager::ShowRewardAd([&](AdsResult r) { answers.push_back(r); });
    AdsManager::ShowFullscreenAd([&](AdsResult r) { answers.push_back(r); });
    AdsManager::PauseByAds(true);
    EXPECT_FALSE(AdsManager::IsRewardReady());
    EXPECT_FALSE(AdsManager::IsFullscreenReady());
    // Nobody waits for an ad that cannot come.
    EXPECT_EQ(answers, (std::vector<AdsResult>{AdsResult::Failed, AdsResult::Failed}));
}

TEST_F(SceneFlowTest, AdRequestsReachTheControllerWhileItsOwnerLives) {
    RecordingAds ads;
    ads.ready = true;
    engine::GameObject* owner = engine::GameObject::Create("AdsController");
    AdsManager::SetController(&ads, owner);
    // Starts as Failed, so the Finished checked below can only have come through the controller.
    AdsResult result = AdsResult::Failed;
    AdsManager::ShowRewardAd([&](AdsResult r) { result = r; });
    AdsManager::ShowFullscreenAd();
    AdsManager::PauseByAds(true);
    EXPECT_EQ(result, AdsResult::Finished);
    EXPECT_EQ(ads.fullscreen, 1);
    EXPECT_TRUE(AdsManager::IsRewardReady());
    EXPECT_EQ(ads.pauses, std::vector<bool>{true});
    // Destroying the owner must detach the controller at once. The count then stays at 1, and
    // IsRewardReady turns false although ads.ready is still true.
    engine::DestroyImmediate(owner);
    AdsManager::ShowFullscreenAd();
    EXPECT_EQ(ads.fullscreen, 1);
    EXPECT_FALSE(AdsManager::IsRewardReady());
}

class DangerTest : public SceneFlowTest {
  protected:
    void SetUp() override {
        SceneFlowTest::SetUp();
        engine::UiModule::Install(Rt());
    }
    // The panel starts inactive, so a test can see Activate show it. The root is activated last,
    // once Panel and Text are set, because the indicator starts at that moment.
    DangerIndicator* Make(bool withImage) {
        engine::GameObject* root = UiObject("Danger");
        root->SetActive(false);
        auto* d = root->AddComponent<DangerIndicator>();
        engine::GameObject* panel = UiObject("Panel", root);
        panel->SetActive(false);
        if (withImage) panel->AddComponent<engine::Image>();
        d->Panel = panel;
        d->Text = UiObject("Text", panel)->AddComponent<engine::Text>();
        root->SetActive(true);
        return d;
    }
};

TEST_F(DangerTest, InstanceIsTheFirstIndicatorAndThrowsWithoutOne) {
    try {
        DangerIndicator::Instance();
        // FAIL also leaves the test function, so nothing below runs if the call returns without
        // throwing.
        FAIL() << "no indicator yet";
    } catch (const engine::Exception& e) {
        EXPECT_STREQ(e.what(), "Danger indicator not initialized");
    }
    DangerIndicator* first = Make(true);
    // A second indicator does not take over, unlike UIGame, where the newest one becomes the
    // instance.
    Make(true);
    EXPECT_EQ(&DangerIndicator::Instance(), first);
}

// While a warning is active, another Activate is ignored, text included. Deactivate hides the
// panel and lets the next message in.
TEST_F(DangerTest, KeepsItsFirstMessageUntilDeactivated) {
    DangerIndicator* d = Make(true);
    d->Activate("Too high to fly");
    d->Activate("Something else");
    EXPECT_TRUE(d->IsActive);
    EXPECT_TRUE(d->Panel->ActiveSelf());
    EXPECT_EQ(d->Text->text, "Too high to fly");
    d->Deactivate();
    EXPECT_FALSE(d->Panel->ActiveSelf());
    d->Activate("Something else");
    EXPECT_EQ(d->Text->text, "Something else");
}

TEST_F(DangerTest, PulsesOnGameTimeAndStandsStillWhilePaused) {
    DangerIndicator* d = Make(true);
    d->Activate("Warning");
    auto* image = d->Panel->GetComponent<engine::Image>();
    Tick(0.1);  // at full alpha: the fade down starts
    // Alpha falls by about 1 per second. Whether or not the first tick already fades, 0.4 or 0.5 s
    // have passed, leaving 0.6 or 0.5; the tolerance of 0.11 is just over one tick's step.
    Ticks(4, 0.1);
    EXPECT_NEAR(image->GetAlpha(), 0.5f, 0.11f);
    GameplayUtils::PauseGame();
    const float held = image->GetAlpha();
    Ticks(20, 0.1);
    EXPECT_FLOAT_EQ(image->GetAlpha(), held);
    // The fade must go on from the held value: five more ticks take about 0.5 down to 0, and the
    // next five bring it up to 0.5 again.
    GameplayUtils::ResumeGame();
    Ticks(5, 0.1);
    EXPECT_NEAR(image->GetAlpha(), 0.0f, 0.11f);  // the bottom: the fade up starts
    Ticks(5, 0.1);
    EXPECT_NEAR(image->GetAlpha(), 0.5f, 0.11f);
}

TEST_F(DangerTest, PanelWithoutAnImageIsReportedOnceAndIgnored) {
    // The capture starts before the indicator is made, so an error logged during its start-up
    // would be counted too. Five ticks must not repeat the message.
    engine::LogCapture log;
    DangerIndicator* d = Make(false);
    d->Activate("Warning");
    Ticks(5);
    EXPECT_EQ(log.Count("Set panel for danger indicator and check that panel have component 'Image'"), 1);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 1);
}

TEST_F(SceneFlowTest, SkyTurnsWithGameTime) {
    engine::Material* sky = engine::Material::Create("Skybox");
    engine::RenderSettings::SetSkybox(sky);
    engine::GameObject::Create("Sky")->AddComponent<SkyboxRotate>();
    Ticks(50, 0.02);
    // The expected angle is 0.35 per second of game time. The tolerance is one tick's turn, 0.02 *
    // 0.35 = 0.007, as the sky may lag the clock by a frame.
    EXPECT_NEAR(sky->GetFloat("_Rotation"), Time::GameTime() * 0.35f, 0.02f * 0.35f);
    // Fifty ticks make about one second, so the angle is near 0.35. Without this check, a clock
    // and a sky that both stood at 0 would pass.
    EXPECT_GT(sky->GetFloat("_Rotation"), 0.3f);
    // The skybox is a global setting, so it is reset here to keep this material out of later
    // tests.
    engine::RenderSettings::Reset();
}

}  // namespace
}  // namespace sceneflow_test
