// The committed menu, level button and HUD content: it loads cleanly and its bindings work.
#include <gtest/gtest.h>

#include "app/Boot.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/ContentLoader.h"
#include "engine/input/InputModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"
#include "game/core/flow/DangerIndicator.h"
#include "game/core/flow/LevelButtonController.h"
#include "game/core/flow/LevelsProfile.h"
#include "game/core/flow/MenuPanelManager.h"
#include "game/core/flow/UIGame.h"
#include "game/core/hud/InGameLogManager.h"
#include "game/core/pool/PoolManager.h"
#include "tests/game/core/flow/SceneFlowFixture.h"

namespace sceneflow_test {
namespace {

using namespace DunorGame::GlobalComponent;
using Game::UI::UIGame;

// Keeps entries above or below Info alike, one line each as level name, colon and text. Comparing
// the result with "" makes a failing test print the offending messages instead of a bare count.
std::string Problems(const engine::LogCapture& log) {
    std::string text;
    for (const engine::LogEntry& e : log.Entries())
        if (e.level != engine::LogLevel::Info)
            text += std::string(engine::Log::LevelName(e.level)) + ": " + e.text + "\n";
    return text;
}

// Runs against the real project settings and content, so UseScenes is not called and the asset
// root stays as it was.
class ContentTest : public SceneFlowTest {
  protected:
    // The base set-up comes before the modules are installed on Rt(), and the settings are loaded
    // before Apply puts them into effect. Content can only be loaded once all of this is done.
    void SetUp() override {
        app::RegisterAllTypes();
        SceneFlowTest::SetUp();
        ASSERT_TRUE(engine::ProjectSettings::Load());
        engine::ProjectSettings::Apply();
        // The first-run performance check has its own tests; here the menu stays the menu.
        BaseProfile::StoreValue(true, "PerformanceDetected");
        engine::SceneManager::Install(Rt());
        engine::InputModule::Install(Rt());
        engine::UiModule::Install(Rt());
    }
    // The base class clears the asset cache and the settings only after UseScenes, which these
    // tests never call. They are cleared here, together with the layer collisions, because this
    // state is static and would reach the next test.
    void TearDown() override {
        SceneFlowTest::TearDown();
        engine::Assets::ClearCache();
        engine::ProjectSettings::Reset();
        engine::Layers::ResetCollisions();
    }
    // The tests read nullptr as "not shown": a panel that exists but is inactive is not found by
    // its path.
    static engine::GameObject* Find(const std::string& path) { return engine::GameObject::Find(path); }
    // Invokes onClick directly, so no pointer position, hit test or Interactable check takes part.
    // The object at the path must carry a Button. A missing path ends only this helper, with a
    // failure recorded, and the calling test goes on.
    static void Click(const std::string& path) {
        engine::GameObject* go = Find(path);
        ASSERT_NE(go, nullptr) << path;
        go->GetComponent<engine::Button>()->onClick.Invoke();
    }
};

TEST_F(ContentTest, MenuLoadsCleanlyAndOpensItsMainPanel) {
    // Capturing starts before the load, so messages from parsing, binding and the first frame all
    // count.
    engine::LogCapture log;
    ASSERT_TRUE(engine::SceneManager::LoadImmediately("Menu"));
    Tick();
    EXPECT_EQ(Problems(log), "");
    ASSERT_NE(Find("MenuCanvas/MainPanel"), nullptr);
    for (const char* hidden : {"LevelsPanel", "SettingsPanel", "Credits", "LoadingPanel"})
        EXPECT_EQ(Find(std::string("MenuCanvas/") + hidden), nullptr) << hidden;
    // The containers other screens are put into.
    engine::GameObject* canvas = Find("MenuCanvas");
    const auto* settings = canvas->GetTransform()->Find("SettingsPanel/Card/SoundSettings");
    EXPECT_NE(settings, nullptr);
    EXPECT_NE(canvas->GetTransform()->Find("SettingsPanel/Card/QualitySettings"), nullptr);
}

TEST_F(ContentTest, MenuButtonsWalkToTheLevelListAndBack) {
    ASSERT_TRUE(engine::SceneManager::LoadImmediately("Menu"));
    Tick();
    Click("MenuCanvas/MainPanel/Buttons/Play");
    ASSERT_NE(Find("MenuCanvas/LevelsPanel"), nullptr);
    EXPECT_EQ(Find("MenuCanvas/MainPanel"), nullptr);
    const auto buttons =
        Find("MenuCanvas/LevelsPanel/Card/Grid")->GetComponentsInChildren<LevelButtonController>();
    // A fresh profile has only the first level open, so button 0 reacts and button 1 does not.
    // Labels count from one: index 4 shows "5".
    ASSERT_EQ(buttons.size(), 10u);
    EXPECT_TRUE(buttons[0]->Button->Interactable());
    EXPECT_FALSE(buttons[1]->Button->Interactable());
    EXPECT_EQ(buttons[4]->LevelText->text, "5");
    Click("MenuCanvas/LevelsPanel/Card/Back");
    EXPECT_NE(Find("MenuCanvas/MainPanel"), nullptr);
    Click("MenuCanvas/MainPanel/Buttons/Settings");
    EXPECT_NE(Find("MenuCanvas/SettingsPanel"), nullptr);
    Click("MenuCanvas/SettingsPanel/Card/Back");
    Click("MenuCanvas/MainPanel/Buttons/Credits");
    EXPECT_NE(Find("MenuCanvas/Credits"), nullptr);
}

TEST_F(ContentTest, ReturningWithLevelsOpensTheLevelList) {
    // The state has to be set before the load, since it decides which panel the menu opens with.
    MApplication::SetMenuState(Constants::MenuState::Levels);
    ASSERT_TRUE(engine::SceneManager::LoadImmediately("Menu"));
    Tick();
    EXPECT_NE(Find("MenuCanvas/LevelsPanel"), nullptr);
    EXPECT_EQ(Find("MenuCanvas/MainPanel"), nullptr);
}

TEST_F(ContentTest, LevelButtonTemplateLoadsCleanly) {
    // The template is inspected without being instantiated or ticked, so the messages and the
    // bound references come from loading alone.
    engine::LogCapture log;
    engine::GameObject* t = engine::ContentLoader::LoadTemplate("templates/ui/LevelButton.json");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Problems(log), "");
    const auto* c = t->GetComponent<LevelButtonController>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Stars.size(), 3u);
    EXPECT_NE(c->LevelText.Get(), nullptr);
    EXPECT_NE(c->Button.Get(), nullptr);
}

class HudContentTest : public ContentTest {
  protected:
    // The pool exists before the HUD is instantiated, because the HUD's message log takes its
    // lines from it.
    void SetUp() override {
        ContentTest::SetUp();
        engine::GameObject::Create("PoolManager")->AddComponent<PoolManager>();
        // Starts after the base set-up, so only the template load, the instantiation and the first
        // frame are judged. The capture ends with this method, which is why its text is kept in
        // problems_ for the test body.
        engine::LogCapture log;
        engine::GameObject* t = engine::ContentLoader::LoadTemplate("templates/ui/GameHUD.json");
        ASSERT_NE(t, nullptr);
        // The copy's name gets "(Clone)" appended, hence the "GameHUD(Clone)/" at the start of the
        // paths below.
        hud_ = engine::Instantiate(t);
        Tick();
        problems_ = Problems(log);
    }
    engine::GameObject* hud_ = nullptr;
    std::string problems_;
};

TEST_F(HudContentTest, LoadsCleanlyAndShowsTheHud) {
    EXPECT_EQ(problems_, "");
    EXPECT_EQ(UIGame::Instance(), hud_->GetComponent<UIGame>());
    EXPECT_NE(Find("GameHUD(Clone)/Main/HudPanel"), nullptr);
    EXPECT_EQ(Find("GameHUD(Clone)/Main/PausePanel"), nullptr);
    // Instance() reports a missing object by throwing, so a call that returns shows that the HUD
    // content created it.
    EXPECT_NO_THROW(Game::UI::DangerIndicator::Instance());
    EXPECT_NO_THROW(InGameLogManager::Instance());
}

TEST_F(HudContentTest, PauseAndResumeButtons) {
    Click("GameHUD(Clone)/Main/HudPanel/PauseButton");
    // The button has to change both sides: the pause state of the game and the panel that is
    // shown. Resume must undo both.
    EXPECT_TRUE(GameplayUtils::OnPause());
    ASSERT_NE(Find("GameHUD(Clone)/Main/PausePanel"), nullptr);
    EXPECT_EQ(Find("GameHUD(Clone)/Main/HudPanel"), nullptr);
    Click("GameHUD(Clone)/Main/PausePanel/Card/Resume");
    EXPECT_FALSE(GameplayUtils::OnPause());
    EXPECT_NE(Find("GameHUD(Clone)/Main/HudPanel"), nullptr);
}

TEST_F(HudContentTest, WinShowsTwoStarsAndStoresThem) {
    // Win stores its result under the current level, so that is set first. Level 1 then has two
    // stars, with Star2 visible and Star3 not, and level 2 becomes available.
    MApplication::SetCurrentLevel(1);
    hud_->GetComponent<UIGame>()->Win();
    ASSERT_NE(Find("GameHUD(Clone)/Main/WinPanel"), nullptr);
    EXPECT_NE(Find("GameHUD(Clone)/Main/WinPanel/Card/Stars/Star2"), nullptr);
    EXPECT_EQ(Find("GameHUD(Clone)/Main/WinPanel/Card/Stars/Star3"), nullptr);
    EXPECT_EQ(LevelsProfile::GetLevelInfo(1).StarsCount, 2);
    EXPECT_TRUE(LevelsProfile::GetLevelInfo(2).IsAvailable);
}

TEST_F(HudContentTest, LogLinesRiseUnderTheLogPanel) {
    InGameLogManager::Instance().RegisterNewMessage(MessageType::Money, "250");
    // 40 frames of 0.02 s make 0.8 s, enough for the line to appear and start rising. Another 200
    // frames add 4 s, so the spacing and lifetime set in the content must both run out within 4.8
    // s.
    Ticks(40, 0.02);
    const auto& shown = InGameLogManager::Instance().ShownLines();
    ASSERT_EQ(shown.size(), 1u);
    // The cast relies on log lines being UI objects, whose transform is a RectTransform.
    auto* rect = static_cast<engine::RectTransform*>(shown[0]->GetTransform());
    EXPECT_GT(rect->AnchoredPosition().y, -150.0f);
    EXPECT_EQ(shown[0]->GetComponent<engine::Text>()->text, "250$");
    Ticks(200, 0.02);
    EXPECT_TRUE(InGameLogManager::Instance().ShownLines().empty());
}

}  // namespace
}  // namespace sceneflow_test
