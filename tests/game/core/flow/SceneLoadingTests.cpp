// Application state, scene loading, the progress loader, screen ratios and the back key.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "game/core/flow/AsyncSceneLoader.h"
#include "game/core/flow/LoadSceneController.h"
#include "game/core/flow/ScreenUtils.h"
#include "tests/game/core/flow/SceneFlowFixture.h"

namespace sceneflow_test {
namespace {

using namespace DunorGame::GlobalComponent;
using engine::LogCapture;
using engine::Rect;

TEST_F(SceneFlowTest, ApplicationStartsAtLevelOneOnceAndKeepsTheScreenAwake) {
    // The capture starts after SetUp has reset the application state, so the message counted below
    // comes from the first access in this test. Later reads and writes must not initialize again,
    // or the values set here would be lost.
    LogCapture log;
    EXPECT_EQ(MApplication::CurrentLevel(), 1);
    EXPECT_EQ(MApplication::MenuState(), Constants::MenuState::None);
    MApplication::SetCurrentLevel(4);
    MApplication::SetMenuState(Constants::MenuState::Levels);
    EXPECT_EQ(MApplication::CurrentLevel(), 4);
    EXPECT_EQ(MApplication::MenuState(), Constants::MenuState::Levels);
    EXPECT_EQ(log.Count("MApplication initialization performed."), 1);
    EXPECT_EQ(engine::Screen::SleepTimeout(), engine::Screen::kNeverSleep);
}

// Scenes are loaded by name, so each enumerator has to yield exactly the name the scene list uses.
TEST(SceneNames, AreTheMemberNamesOfScenes) {
    EXPECT_EQ(Constants::SceneName(Constants::Scenes::Menu), "Menu");
    EXPECT_EQ(Constants::SceneName(Constants::Scenes::Game), "Game");
    EXPECT_EQ(Constants::SceneName(Constants::Scenes::PerformanceDetecting), "PerformanceDetecting");
    EXPECT_EQ(Constants::SceneName(Constants::Scenes::BonusGame), "BonusGame");
}

// A screen and the three ratios expected for it.
struct RatioCase {
    int width, height;
    float dpi;
    float scaleRatio, dpxRatio, scaleHeight;
};

class ScreenRatios : public ::testing::TestWithParam<RatioCase> {
  protected:
    // Size and dpi are static and would carry over to later tests.
    void TearDown() override { engine::Screen::Reset(); }
};

TEST_P(ScreenRatios, FollowTheScreen) {
    const RatioCase& c = GetParam();
    engine::Screen::SetSize(c.width, c.height);
    engine::Screen::SetDpi(c.dpi);
    EXPECT_FLOAT_EQ(ScreenUtils::ScaleRatio(), c.scaleRatio);
    EXPECT_FLOAT_EQ(ScreenUtils::DpxRatio(), c.dpxRatio);
    EXPECT_FLOAT_EQ(ScreenUtils::ScaleHeight(), c.scaleHeight);
}

// The expected values are (width + height) / 3000, dpi / 160 and height / 1080. For 1280 by 720 at
// 320 dpi that gives 2000 / 3000, 2 and 720 / 1080. A dpi of 0, as in the first row, must give a
// ratio of 1 and not 0.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenRatios,
    ::testing::Values(RatioCase{1920, 1080, 0, 1.0f, 1.0f, 1.0f},
                      RatioCase{1280, 720, 320, 2000.0f / 3000.0f, 2.0f, 720.0f / 1080.0f},
                      RatioCase{1080, 2340, 480, 3420.0f / 3000.0f, 3.0f, 2340.0f / 1080.0f},
                      RatioCase{800, 480, 160, 1280.0f / 3000.0f, 1.0f, 480.0f / 1080.0f}));

class LoadSceneTest : public SceneFlowTest {
  protected:
    // The blocking wait is replaced by one that only notes the requested milliseconds, so the
    // tests do not sleep and can check whether it was used.
    void SetUp() override {
        SceneFlowTest::SetUp();
        UseScenes();
        LoadSceneController::SetBlockingWait([this](int ms) { waits_.push_back(ms); });
    }
    void TearDown() override {
        // The hook captures this fixture, so it must be gone before the fixture is.
        LoadSceneController::SetBlockingWait(nullptr);
        SceneFlowTest::TearDown();
    }
    // Only fills in the fields. Nothing loads until Load() is called or a LoadSceneOnStart is
    // added to the object.
    LoadSceneController* Controller(Constants::Scenes scene, Constants::MenuState state, float delay) {
        auto* c = engine::GameObject::Create("Loader")->AddComponent<LoadSceneController>();
        c->SceneToLoad = scene;
        c->MenuState = state;
        c->Delay = delay;
        return c;
    }
    // Frames until the scene changes or the limit passes; the worker of an asynchronous load gets a
    // moment between frames.
    void TickUntilScene(const std::string& name, int frames) {
        // Gives up silently at the limit, so the caller has to check the scene name afterwards.
        // The real sleep is needed because simulated frame time gives the worker thread no time to
        // run.
        for (int i = 0; i < frames && SceneName() != name; ++i) {
            Tick(0.1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Milliseconds asked of the blocking wait, one entry per call.
    std::vector<int> waits_;
};

TEST_F(LoadSceneTest, BlockingLoadWaitsTheDelayThenHandsOnItsMenuState) {
    Controller(Constants::Scenes::Menu, Constants::MenuState::Levels, 0.5f)->Load();
    // Four frames reach 0.4 s, short of the 0.5 s delay, so neither the scene nor the wait has
    // happened. Two more reach 0.6 s, and by then there has been exactly one blocking wait, of 500
    // ms.
    Ticks(4, 0.1);
    EXPECT_EQ(SceneName(), "Start");
    EXPECT_TRUE(waits_.empty());
    Ticks(2, 0.1);
    EXPECT_EQ(SceneName(), "Menu");
    EXPECT_EQ(waits_, std::vector<int>{500});
    EXPECT_EQ(MApplication::MenuState(), Constants::MenuState::Levels);
}

// None means "leave it as it is": the Levels set beforehand survives a load whose controller
// carries None.
TEST_F(LoadSceneTest, MenuStateNoneNeverClearsAnEarlierState) {
    MApplication::SetMenuState(Constants::MenuState::Levels);
    Controller(Constants::Scenes::Game, Constants::MenuState::None, 0)->Load();
    Tick(0.1);
    EXPECT_EQ(SceneName(), "Game");
    EXPECT_EQ(MApplication::MenuState(), Constants::MenuState::Levels);
}

TEST_F(LoadSceneTest, ProgressLoaderLoadsWithoutHandingOnTheMenuState) {
    LoadSceneController* c = Controller(Constants::Scenes::Menu, Constants::MenuState::Levels, 0);
    auto* loader = c->GetGameObject()->AddComponent<AsyncSceneLoader>();
    c->Loader = loader;
    // The Ref turns false when its object is destroyed, whereas the raw pointer would dangle after
    // the scene change.
    engine::Ref<AsyncSceneLoader> kept = loader;
    c->Load();
    Tick(0.1);
    EXPECT_TRUE(kept->Loading());
    EXPECT_EQ(SceneName(), "Start");
    // The load finishes on a worker, so the number of frames it takes is not fixed; 200 is just
    // the upper limit.
    TickUntilScene("Menu", 200);
    EXPECT_EQ(SceneName(), "Menu");
    EXPECT_FALSE(kept);  // gone with the old scene
    // With a Loader set, the controller takes a different path: no blocking wait, and its Levels
    // is not passed on.
    EXPECT_TRUE(waits_.empty());
    EXPECT_EQ(MApplication::MenuState(), Constants::MenuState::None);
}

TEST_F(LoadSceneTest, ProgressLoaderOfAnUnknownSceneStopsShowingProgress) {
    auto* loader = engine::GameObject::Create("Loader")->AddComponent<AsyncSceneLoader>();
    LogCapture log;
    loader->LoadScene("Nowhere");
    // 0.7 s of frames is enough for the load to be tried and to fail. Loading() must drop to false
    // then, or the progress display would stay up for good.
    Ticks(7, 0.1);
    EXPECT_FALSE(loader->Loading());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, R"(scene "Nowhere" is not in the scene list)"));
}

TEST_F(LoadSceneTest, LoadStartsTheControllerOnTheFirstFrame) {
    engine::GameObject* go =
        Controller(Constants::Scenes::Game, Constants::MenuState::None, 0)->GetGameObject();
    // Sits on the same object as the controller and triggers it, as nothing here calls Load()
    // itself.
    go->AddComponent<LoadSceneOnStart>();
    Tick(0.1);
    EXPECT_EQ(SceneName(), "Game");
}

TEST_F(LoadSceneTest, SpinnerTurnsFiftyDegreesPerSecondAfterHalfASecond) {
    auto* loader = engine::GameObject::Create("Loader")->AddComponent<AsyncSceneLoader>();
    // An unknown scene keeps the loader alive, since no scene change destroys it, and the spinner
    // goes on turning after the failed load.
    loader->LoadScene("Nowhere");
    Ticks(4, 0.1);
    EXPECT_FLOAT_EQ(loader->Angle(), 0.0f);
    // Calls fall due at 0.5, 0.6, ... 1.5 s.
    Ticks(11, 0.1);
    // Eleven calls, each turning 50 * 0.1 = 5 degrees in the negative direction, make -55.
    EXPECT_NEAR(loader->Angle(), -55.0f, 1e-3f);
}

TEST_F(SceneFlowTest, ProgressLoaderCopiesItsSpritesOutOfAnAtlas) {
    auto* atlas = engine::Texture2D::Create(8, 4);
    // Red follows x and green follows y, so each pixel has its own colour and a copy taken from
    // the wrong offset cannot match.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) atlas->SetPixel(x, y, engine::Color(x / 8.0f, y / 4.0f, 0.5f, 1.0f));
    auto* loader = engine::GameObject::Create("Loader")->AddComponent<AsyncSceneLoader>();
    // The rectangle starts at (4, 1) and is 3 by 2, so pixel (2, 1) of the copy has to equal pixel
    // (6, 2) of the atlas.
    loader->Spinner = engine::Sprite::Create(atlas, Rect{4, 1, 3, 2});
    loader->Back = engine::Sprite::Create(atlas, Rect{0, 0, 8, 4});
    loader->Bar = engine::Sprite::Create(atlas, Rect{0, 3, 2, 1});
    loader->LoadScene("Nowhere");
    // No frame has run yet: the copies have to be ready when LoadScene returns.
    engine::Texture2D* spinner = loader->SpinnerTexture();
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(spinner->Width(), 3);
    EXPECT_EQ(spinner->Height(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(spinner->GetPixel(x, y), atlas->GetPixel(4 + x, 1 + y)) << x << "," << y;
    EXPECT_EQ(loader->BackTexture()->Width(), 8);
    EXPECT_EQ(loader->BarTexture()->GetPixel(1, 0), atlas->GetPixel(1, 3));
}

TEST(ProgressLayout, ClipsTheFillToTheProgress) {
    const auto empty = AsyncSceneLoader::ComputeLayout(1280, 720, 0.0f);
    EXPECT_EQ(empty.fillClip.width, 0.0f);
    // Progress narrows the clip group, here to half of 1024. The bar inside has its position
    // relative to that group.
    const auto half = AsyncSceneLoader::ComputeLayout(1280, 720, 0.5f);
    EXPECT_FLOAT_EQ(half.fillClip.width, 512.0f);
    const auto full = AsyncSceneLoader::ComputeLayout(1280, 720, 1.0f);
    // The fill covers its background exactly: the same place once the clip group is added.
    EXPECT_FLOAT_EQ(full.fillClip.x + full.bar.x, full.back.x);
    EXPECT_FLOAT_EQ(full.fillClip.y + full.bar.y, full.back.y);
    EXPECT_FLOAT_EQ(full.fillClip.width, full.back.width);
    // The bar keeps the full size of its background, so a partial fill is cut off and not
    // squeezed.
    EXPECT_FLOAT_EQ(full.bar.width, full.back.width);
    EXPECT_FLOAT_EQ(full.bar.height, full.back.height);
    // At 1280 by 720 the background begins at a tenth of the width and four fifths of the height,
    // and is a twentieth of the height tall.
    EXPECT_FLOAT_EQ(full.back.x, 128.0f);
    EXPECT_FLOAT_EQ(full.back.y, 576.0f);
    EXPECT_FLOAT_EQ(full.back.height, 36.0f);
}

// A size that does not divide evenly shows the rounding: 1366 / 10 drops its remainder to 136,
// half of that is 68, and 683 - 68 puts the left edge at 615. Float arithmetic would give 136.6.
// The pivot is the centre of the spinner.
TEST(ProgressLayout, PlacesTheSpinnerWithIntegerDivisions) {
    const auto l = AsyncSceneLoader::ComputeLayout(1366, 767, 0.0f);
    EXPECT_EQ(l.spinner.x, 683.0f - 68.0f);
    EXPECT_EQ(l.spinner.y, 127.0f);
    EXPECT_EQ(l.spinner.width, 136.0f);
    EXPECT_EQ(l.spinner.height, 136.0f);
    EXPECT_EQ(l.spinnerPivot.x, 615.0f + 68.0f);
    EXPECT_EQ(l.spinnerPivot.y, 127.0f + 68.0f);
}

class BackButtonTest : public SceneFlowTest {
  protected:
    // Button and BackButton share one object, and clicks are counted through an ordinary onClick
    // listener.
    void SetUp() override {
        SceneFlowTest::SetUp();
        engine::InputModule::Install(Rt());
        engine::GameObject* go = UiObject("Back");
        button_ = go->AddComponent<engine::Button>();
        go->AddComponent<BackButton>();
        button_->onClick.AddListener([this] { ++clicks_; });
    }
    // One frame sees the key go down and the next sees it released, so a following call is a new
    // press and not a held key.
    void PressBack() {
        engine::Input::SimulateKeyDown(engine::KeyCode::Escape);
        Tick();
        engine::Input::SimulateKeyUp(engine::KeyCode::Escape);
        Tick();
    }
    engine::Button* button_ = nullptr;
    int clicks_ = 0;
};

TEST_F(BackButtonTest, EscapeClicksTheButtonOnce) {
    // A frame without a key press must not click; this rules out a click on start-up.
    Tick();
    EXPECT_EQ(clicks_, 0);
    PressBack();
    EXPECT_EQ(clicks_, 1);
}

TEST_F(BackButtonTest, ClickIsHeldBackWhileTheFlagIsClearedOrTheButtonIsHidden) {
    BackButton::ChangeBackButtonsStatus(false);
    // A press that is held back is dropped, not saved up: after both blocked presses, the final
    // one brings the count to 1, not 3.
    PressBack();
    EXPECT_EQ(clicks_, 0);
    BackButton::ChangeBackButtonsStatus(true);
    button_->GetGameObject()->SetActive(false);
    PressBack();
    EXPECT_EQ(clicks_, 0);
    button_->GetGameObject()->SetActive(true);
    PressBack();
    EXPECT_EQ(clicks_, 1);
}

TEST_F(SceneFlowTest, BackButtonWithoutAButtonDoesNothing) {
    // The key is down during the frame, so the component really handles a press while it has no
    // Button to click.
    engine::InputModule::Install(Rt());
    UiObject("Back")->AddComponent<BackButton>();
    engine::Input::SimulateKeyDown(engine::KeyCode::Escape);
    LogCapture log;
    Tick();
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 0);
}

}  // namespace
}  // namespace sceneflow_test
