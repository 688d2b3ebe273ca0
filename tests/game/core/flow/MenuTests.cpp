// Panels, the menu's set-up, level records and the level list.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/flow/LevelButtonController.h"
#include "game/core/flow/LevelSelectManager.h"
#include "game/core/flow/LevelsProfile.h"
#include "game/core/flow/MenuPanelManager.h"
#include "game/core/flow/MenuPreSetter.h"
#include "game/core/flow/WinnerStarsController.h"
#include "tests/game/core/flow/SceneFlowFixture.h"

namespace sceneflow_test {
namespace {

using namespace DunorGame::GlobalComponent;
using engine::Animator;

// A screen of four panels under one manager, none shown yet.
class PanelTest : public SceneFlowTest {
  protected:
    // There is no tick here on purpose: the manager has not had its first frame, so a test can
    // still act before FirstOpen is shown.
    void SetUp() override {
        SceneFlowTest::SetUp();
        engine::GameObject* screen = UiObject("Screen");
        manager_ = screen->AddComponent<MenuPanelManager>();
        // The order matters, since tests pick panels by index: 0 Main, 1 Levels, 2 Settings, 3
        // Loading.
        for (const char* name : {"Main", "Levels", "Settings", "Loading"})
            panels_.push_back(Panel(name, screen));
        manager_->FirstOpen = panels_[0];
    }
    int ShownCount() const {
        return static_cast<int>(
            std::count_if(panels_.begin(), panels_.end(), [](Animator* p) { return Shown(p); }));
    }
    MenuPanelManager* manager_ = nullptr;
    std::vector<Animator*> panels_;
};

// Setting FirstOpen shows nothing by itself. The current panel stays null until the first tick,
// which opens Main.
TEST_F(PanelTest, FirstOpenIsShownBeforeTheFirstFrame) {
    EXPECT_EQ(manager_->GetCurrentPanel(), nullptr);
    Tick();
    EXPECT_EQ(manager_->GetCurrentPanel(), panels_[0]);
    EXPECT_TRUE(Shown(panels_[0]));
    EXPECT_EQ(ShownCount(), 1);
}

// The first tick must not put FirstOpen over a panel that is already open, or Main would replace
// Settings here. The menu's pre-setter depends on this rule.
TEST_F(PanelTest, APanelOpenedBeforeTheFirstFrameWins) {
    manager_->OpenPanel(panels_[2]);
    Tick();
    EXPECT_EQ(manager_->GetCurrentPanel(), panels_[2]);
    EXPECT_EQ(ShownCount(), 1);
}

// Each step opens (o) or switches (s) a panel by index; afterwards exactly the expected panel shows.
struct PanelStep {
    // Everything except 'o' is run as a switch.
    char op;
    int panel;
    int expected;
};

// The steps run in one sequence, each starting from the panel the last one left. Switching to 2
// from 0 shows 2; switching to 2 again returns to 0; switching to 0 there stays, as it is
// FirstOpen itself.
TEST_F(PanelTest, OnlyOnePanelIsEverShown) {
    Tick();
    const PanelStep steps[] = {
        {'o', 1, 1}, {'o', 1, 1},               // opening the current panel changes nothing
        {'o', 3, 3}, {'o', 0, 0}, {'s', 2, 2},  // another panel: shown
        {'s', 2, 0},                            // the current one: back to FirstOpen
        {'s', 0, 0},                            // FirstOpen itself stays
        {'o', 2, 2}, {'s', 1, 1},
    };
    for (const PanelStep& s : steps) {
        if (s.op == 'o')
            manager_->OpenPanel(panels_[s.panel]);
        else
            manager_->SwitchPanel(panels_[s.panel]);
        EXPECT_EQ(manager_->GetCurrentPanel(), panels_[s.expected]) << s.op << s.panel;
        EXPECT_TRUE(Shown(panels_[s.expected])) << s.op << s.panel;
        // No tick runs between the call and this check, so the old panel has to be hidden within
        // the same call that shows the new one.
        EXPECT_EQ(ShownCount(), 1) << s.op << s.panel;
    }
}

// Null must not count as a wish to close the current panel, in either call.
TEST_F(PanelTest, NoPanelChangesNothing) {
    Tick();
    manager_->OpenPanel(nullptr);
    manager_->SwitchPanel(nullptr);
    EXPECT_EQ(manager_->GetCurrentPanel(), panels_[0]);
    EXPECT_EQ(ShownCount(), 1);
}

TEST_F(PanelTest, ResetSavesKeepsTheSystemSettings) {
    BaseProfile::SetSoundVolume(0.25f);
    // StoreValue takes the value first and the key second, while ResolveValue takes the key first.
    BaseProfile::StoreValue(8, "QualityLevel");
    BaseProfile::SetSkipTraining(true);
    manager_->ResetSaves();
    EXPECT_FLOAT_EQ(BaseProfile::SoundVolume(), 0.25f);
    // The fallback 6 differs from the stored 8, so a wiped setting would be noticed. SkipTraining
    // is progress, not a system setting, and goes back to false.
    EXPECT_EQ(BaseProfile::ResolveValue<int>("QualityLevel", 6), 8);
    EXPECT_FALSE(BaseProfile::SkipTraining());
}

class PreSetterTest : public PanelTest {
  protected:
    // The object is left inactive so that each test can choose the menu state before the
    // pre-setter starts.
    void SetUp() override {
        PanelTest::SetUp();
        presetterObject_ = UiObject("PreSetter");
        presetterObject_->SetActive(false);
        auto* p = presetterObject_->AddComponent<MenuPreSetter>();
        p->MenuPanelManager = manager_;
        p->LevelsPanel = panels_[1];
    }
    engine::GameObject* presetterObject_ = nullptr;
};

TEST_F(PreSetterTest, ArrivingWithLevelsOpensTheLevelListFirstOnce) {
    MApplication::SetMenuState(Constants::MenuState::Levels);
    // Scale 0 is what a paused level leaves behind. The pre-setter must bring it back to 1 on
    // activation, before any tick.
    engine::Time::SetTimeScale(0);
    presetterObject_->SetActive(true);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    // The state is used up on activation; if it stayed at Levels, the next arrival in the menu
    // would open the level list again.
    EXPECT_EQ(MApplication::MenuState(), Constants::MenuState::None);
    Tick();
    EXPECT_EQ(manager_->GetCurrentPanel(), panels_[1]);
    EXPECT_EQ(ShownCount(), 1);
}

// With no state set the pre-setter leaves the choice to the manager, which opens FirstOpen on its
// first tick.
TEST_F(PreSetterTest, ArrivingWithoutAStateOpensTheNormalFirstPanel) {
    presetterObject_->SetActive(true);
    Tick();
    EXPECT_EQ(manager_->GetCurrentPanel(), panels_[0]);
}

// A key is LevelInfo_, the level number, an underscore and the field name. The spelling isAvaiable
// is part of the stored key, so correcting it would cut existing saves off from their records.
TEST_F(SceneFlowTest, LevelKeysNameTheLevelAndTheField) {
    EXPECT_EQ(LevelsProfile::GetLevelId(3, LevelsProfile::LevelInfo_StarsCount),
              "LevelInfo_3_LevelInfo.StarsCount");
    EXPECT_EQ(LevelsProfile::GetLevelId(12, LevelsProfile::LevelInfo_isAvaiable),
              "LevelInfo_12_LevelInfo.isAvaiable");
}

TEST_F(SceneFlowTest, LevelRecordsAreStoredAsAFlagAndAWholeNumber) {
    const LevelInfo fresh = LevelsProfile::GetLevelInfo(2);
    EXPECT_FALSE(fresh.IsAvailable);
    EXPECT_EQ(fresh.StarsCount, 0);
    LevelsProfile::SetLevelInfo(3, LevelInfo{3, true});
    // The records have to be written out before Stored can be compared with them.
    SaveCycle();
    // The first read stored the defaults too.
    EXPECT_EQ(Stored("LevelInfo_2_LevelInfo.isAvaiable"), R"({"$content":false,"$type":"System.Boolean"})");
    EXPECT_EQ(Stored("LevelInfo_2_LevelInfo.StarsCount"), R"({"$content":0,"$type":"System.Int32"})");
    // The type name is stored beside the content, so the flag has to stay a boolean and the count
    // an Int32; a changed type would alter the saved text.
    EXPECT_EQ(Stored("LevelInfo_3_LevelInfo.isAvaiable"), R"({"$content":true,"$type":"System.Boolean"})");
    EXPECT_EQ(Stored("LevelInfo_3_LevelInfo.StarsCount"), R"({"$content":3,"$type":"System.Int32"})");
    Restart();
    const LevelInfo back = LevelsProfile::GetLevelInfo(3);
    EXPECT_TRUE(back.IsAvailable);
    EXPECT_EQ(back.StarsCount, 3);
}

// A menu with a level list built from an inactive button template that has `starImages` stars.
class LevelListTest : public SceneFlowTest {
  protected:
    // Records that should affect the buttons must be set before this call, because its closing
    // tick builds the list from them.
    void Build(int levels, int starImages) {
        engine::GameObject* screen = UiObject("Menu");
        panels_ = screen->AddComponent<MenuPanelManager>();
        listPanel_ = Panel("Levels", screen);
        loading_ = Panel("Loading", screen);
        panels_->FirstOpen = listPanel_;

        // The template has no parent and stays inactive. The list makes copies under itself and
        // activates them, so Buttons() does not find the template.
        engine::GameObject* prefab = UiObject("LevelButton");
        prefab->SetActive(false);
        auto* controller = prefab->AddComponent<LevelButtonController>();
        controller->Button = prefab->AddComponent<engine::Button>();
        controller->LevelText = UiObject("Label", prefab)->AddComponent<engine::Text>();
        for (int i = 0; i < starImages; ++i) {
            engine::GameObject* star = UiObject("Star" + std::to_string(i), prefab);
            star->SetActive(false);
            controller->Stars.push_back(star);
        }

        engine::GameObject* list = UiObject("List", listPanel_->GetGameObject());
        // The object is already active, so the fields are filled in after the component is added.
        // This works because the list is built on the first tick, not on creation.
        select_ = list->AddComponent<LevelSelectManager>();
        select_->MenuPanelManager = panels_;
        select_->LoadingPanel = loading_;
        select_->LevelButtonPrefab = controller;
        select_->LevelsCount = levels;
        Tick();
    }
    std::vector<LevelButtonController*> Buttons() const {
        return select_->GetComponentsInChildren<LevelButtonController>();
    }
    static int StarsShown(const LevelButtonController* b) {
        return static_cast<int>(
            std::count_if(b->Stars.begin(), b->Stars.end(), [](const auto& s) { return s->ActiveSelf(); }));
    }
    MenuPanelManager* panels_ = nullptr;
    Animator* listPanel_ = nullptr;
    Animator* loading_ = nullptr;
    LevelSelectManager* select_ = nullptr;
};

// Buttons come in level order, index i holding level i + 1. All levels are locked in a fresh
// profile, so the list itself has to unlock level 1 and store that, or nothing could be chosen.
TEST_F(LevelListTest, FreshProfileOpensLevelOneOnly) {
    Build(4, 3);
    const auto buttons = Buttons();
    ASSERT_EQ(buttons.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(buttons[i]->Level(), i + 1);
        EXPECT_EQ(buttons[i]->LevelText->text, std::to_string(i + 1));
        EXPECT_EQ(buttons[i]->Button->Interactable(), i == 0) << i;
        EXPECT_EQ(StarsShown(buttons[i]), 0) << i;
        EXPECT_TRUE(buttons[i]->GetGameObject()->ActiveSelf());
        EXPECT_EQ(buttons[i]->GetTransform()->Parent(), select_->GetTransform());
    }
    EXPECT_TRUE(LevelsProfile::GetLevelInfo(1).IsAvailable);
    EXPECT_FALSE(LevelsProfile::GetLevelInfo(2).IsAvailable);
}

// With two images per button, 1 stored star shows 1 and 3 stored stars show 2.
TEST_F(LevelListTest, StarsShownAreTheStoredOnesUpToTheImages) {
    LevelsProfile::SetLevelInfo(1, LevelInfo{1, true});
    LevelsProfile::SetLevelInfo(2, LevelInfo{3, true});
    LevelsProfile::SetLevelInfo(3, LevelInfo{3, false});  // stars of a locked level stay hidden
    Build(3, 2);
    const auto buttons = Buttons();
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(StarsShown(buttons[0]), 1);
    EXPECT_EQ(StarsShown(buttons[1]), 2);
    EXPECT_EQ(StarsShown(buttons[2]), 0);
    EXPECT_FALSE(buttons[2]->Button->Interactable());
    EXPECT_EQ(LevelsProfile::GetLevelInfo(1).StarsCount, 1);  // unlocking level 1 kept its stars
}

// Unlocking level 1 does not depend on building buttons: five levels are asked for, no button
// appears, and the record is still written.
TEST_F(LevelListTest, WithoutATemplateTheListStaysEmptyButLevelOneOpens) {
    engine::GameObject* go = UiObject("List");
    go->AddComponent<LevelSelectManager>()->LevelsCount = 5;
    Tick();
    EXPECT_TRUE(go->GetComponentsInChildren<LevelButtonController>().empty());
    EXPECT_TRUE(LevelsProfile::GetLevelInfo(1).IsAvailable);
}

TEST_F(LevelListTest, ChoosingALevelShowsLoadingAndAnAdThenLoadsTheGameHalfASecondLater) {
    UseScenes();
    RecordingAds ads;
    AdsManager::SetController(&ads);
    Build(5, 3);
    LevelsProfile::SetLevelInfo(4, LevelInfo{0, true});
    engine::LogCapture log;
    // Calls the handler directly instead of clicking, as level 4 was unlocked after its button had
    // been built.
    Buttons()[3]->SelectLevel();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Selected level = 4"));
    EXPECT_EQ(MApplication::CurrentLevel(), 4);
    EXPECT_EQ(panels_->GetCurrentPanel(), loading_);
    EXPECT_FALSE(Shown(listPanel_));
    EXPECT_EQ(ads.fullscreen, 1);
    // Four ticks make 0.4 s, still short of the half second; two more make 0.6 s and pass it.
    // Testing on both sides avoids relying on the exact frame.
    Ticks(4, 0.1);
    EXPECT_EQ(SceneName(), "Start");
    Ticks(2, 0.1);
    EXPECT_EQ(SceneName(), "Game");
}

TEST_F(LevelListTest, ButtonClickReachesTheListThroughItsBinding) {
    Build(2, 1);
    LevelButtonController* first = Buttons()[0];
    // The handler is bound by its name as text, so renaming SelectLevel would break the binding
    // without a compile error here.
    first->Button->onClick.AddPersistentCall(first, "SelectLevel");
    first->Button->onClick.Invoke();
    EXPECT_EQ(panels_->GetCurrentPanel(), loading_);
    EXPECT_EQ(MApplication::CurrentLevel(), 1);
}

// The stars are created active and must be hidden when the panel starts. Asking for 5 with three
// images shows all three and must not run past the end of the list.
TEST_F(SceneFlowTest, WinnerStarsStartHiddenAndShowUpToTheirCount) {
    engine::GameObject* panel = UiObject("Win");
    panel->SetActive(false);
    auto* stars = panel->AddComponent<WinnerStarsController>();
    for (int i = 0; i < 3; ++i) stars->Stars.push_back(UiObject("Star", panel));
    panel->SetActive(true);
    for (const auto& s : stars->Stars) EXPECT_FALSE(s->ActiveSelf());
    stars->SetStarts(5);
    for (const auto& s : stars->Stars) EXPECT_TRUE(s->ActiveSelf());
}

}  // namespace
}  // namespace sceneflow_test
