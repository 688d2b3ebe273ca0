/*
 * Builds the settings screen in code and checks what it shows, what it stores and when a choice
 * takes effect. MakeScreen wires up the buttons, slider and panel, and the screen reads the stored
 * settings as it is created, so a test stores its starting level before that call. Without
 * applyNow, a choice goes to the profile and the widgets and no further. With it, the far clip
 * changes at once through the manager, and the level follows in the next frame while the waiting
 * panel is up. OnMask turns the button pictures into a short string for comparison.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/core/quality/QualityManager.h"
#include "game/core/quality/UIControllerForQM.h"
#include "tests/game/core/quality/QualityFixture.h"

using DunorGame::GlobalComponent::Quality::QualityImages;
using DunorGame::GlobalComponent::Quality::QualityManager;
using DunorGame::GlobalComponent::Quality::UIControllerForQM;
using engine::Image;
using engine::Sprite;

namespace {

// Runs a call inside a frame's updates, as a tap on a button does.
class FrameCall : public engine::Behaviour {
  public:
    std::function<void()> call;
    void Update() override {
        // The member is emptied before the call runs, so the action happens once however many
        // frames follow.
        if (call) std::exchange(call, nullptr)();
    }
};

// The settings screen: four buttons with images, the far-clip slider and the waiting panel, built
// before the screen's creation callback runs, as scene loading does.
class QualityScreenTest : public quality_test::QualityTest {
  protected:
    void SetUp() override {
        QualityTest::SetUp();
        texture_ = engine::Texture2D::Create(4, 4);
    }

    UIControllerForQM* MakeScreen(bool applyNow, bool withSlider = true) {
        // Creation callbacks are held back until EndCreationBatch. Without the batch the screen
        // would start up with its buttons, images and slider still null.
        Rt().BeginCreationBatch();
        engine::GameObject* root = engine::GameObject::Create("QualitySettings");
        auto* screen = root->AddComponent<UIControllerForQM>();
        screen->applyNow = applyNow;
        for (int i = 0; i < 4; ++i) {
            buttons_[i] = engine::GameObject::Create("Button" + std::to_string(i));
            buttons_[i]->AddComponent<Image>();
            // Each button gets two sprites of its own, so comparing pointers tells both the state
            // and whether a picture landed on the wrong button.
            on_[i] = NewSprite();
            off_[i] = NewSprite();
        }
        screen->lowQualityButton = buttons_[0];
        screen->midQualityButton = buttons_[1];
        screen->highQualityButton = buttons_[2];
        screen->ultraQualityButton = buttons_[3];
        screen->onImages = QualityImages{on_[0], on_[1], on_[2], on_[3]};
        screen->offImages = QualityImages{off_[0], off_[1], off_[2], off_[3]};
        panel_ = engine::GameObject::Create("PanelWaiting");
        panel_->SetActive(false);
        screen->panelWaiting = panel_;
        if (withSlider) {
            slider_ = engine::GameObject::Create("FarClip")->AddComponent<engine::Slider>();
            // The target method is given as a string, so the compiler does not check it: renaming
            // ChangeCameraCliping means changing this text too.
            slider_->onValueChanged.AddPersistentCall(screen, "ChangeCameraCliping", {}, true);
            screen->farClipPlaneSlider = slider_;
        }
        Rt().EndCreationBatch();
        return screen;
    }
    Sprite* NewSprite() { return Sprite::Create(texture_, engine::Rect{0, 0, 4, 4}); }
    Sprite* Shown(int button) const { return buttons_[button]->GetComponent<Image>()->sprite.Get(); }
    // Which buttons show their "on" picture, as a 4-character mask ("0010": high).
    std::string OnMask() const {
        // A picture that is neither of the button's own two becomes '?', so an image that was
        // never set cannot pass as "off".
        std::string mask;
        for (int i = 0; i < 4; ++i) {
            if (Shown(i) == on_[i])
                mask += '1';
            else if (Shown(i) == off_[i])
                mask += '0';
            else
                mask += '?';
        }
        return mask;
    }
    // The action runs in the Update of one frame and that frame then finishes, so the caller sees
    // the state at the end of the tap's own frame.
    void CallInFrame(std::function<void()> call) {
        engine::GameObject::Create("Tap")->AddComponent<FrameCall>()->call = std::move(call);
        Tick();
    }

    engine::Texture2D* texture_ = nullptr;
    engine::GameObject* buttons_[4] = {};
    Sprite* on_[4] = {};
    Sprite* off_[4] = {};
    engine::GameObject* panel_ = nullptr;
    engine::Slider* slider_ = nullptr;
};

// ---- opening the screen ----

TEST_F(QualityScreenTest, OpeningShowsTheStoredLevelAndFarClipWithoutStoringAnything) {
    QualityManager::ChangeQuality(8, false);
    MakeScreen(false);
    EXPECT_EQ(slider_->MinValue(), 100.0f);
    EXPECT_EQ(slider_->MaxValue(), 650.0f);
    EXPECT_EQ(OnMask(), "0010");
    EXPECT_EQ(slider_->Value(), 450.0f);
}

TEST_F(QualityScreenTest, AStoredFarClipBelowTheSliderShowsAsItsMinimumAndStaysStored) {
    MakeScreen(false);  // empty profile: level 6, far clip 50
    EXPECT_EQ(OnMask(), "1000");
    // The slider starts at 100 and cannot show 50. It is also wired to store its value, so the
    // next check guards against the display writing 100 back over the player's 50.
    EXPECT_EQ(slider_->Value(), 100.0f);
    EXPECT_EQ(QualityManager::FarClipPlane(), 50);
}

struct ButtonCase {
    int level;
    const char* mask;
};

class QualityScreenButtons : public QualityScreenTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(QualityScreenButtons, OnlyTheLevelsButtonIsOn) {
    UIControllerForQM* screen = MakeScreen(false);
    screen->SwitchButtons(GetParam().level);
    EXPECT_EQ(OnMask(), GetParam().mask);
}

// The screen opens as "1000", so "0000" for levels 5 and 10 means the pictures were actively
// switched off and not just left alone.
INSTANTIATE_TEST_SUITE_P(Levels, QualityScreenButtons,
                         ::testing::Values(ButtonCase{6, "1000"}, ButtonCase{7, "0100"},
                                           ButtonCase{8, "0010"}, ButtonCase{9, "0001"},
                                           ButtonCase{5, "0000"}, ButtonCase{10, "0000"}));

TEST_F(QualityScreenTest, AMissingButtonLeavesAllPicturesAlone) {
    UIControllerForQM* screen = MakeScreen(false);
    ASSERT_EQ(OnMask(), "1000");
    screen->ultraQualityButton = nullptr;
    screen->SwitchButtons(8);
    // The fourth button is no longer known to the screen, so three are compared. "100" is still
    // the opening state; a partial switch to level 8 would give "001".
    EXPECT_EQ(OnMask().substr(0, 3), "100");
}

TEST_F(QualityScreenTest, AMissingSliderIsAWarning) {
    engine::LogCapture log;
    UIControllerForQM* screen = MakeScreen(false, false);
    // Opening gives the first warning and setting the value adds the second. The count is
    // cumulative, and neither step may throw.
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 1);
    screen->SetFarClipPlaneSliderValue(300);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 2);
}

// ---- choosing without applyNow: stored only ----

TEST_F(QualityScreenTest, WithoutApplyNowALevelIsStoredAndNothingIsApplied) {
    engine::Camera* camera = MakeMainCamera();
    UIControllerForQM* screen = MakeScreen(false);
    screen->SetHighQuality();
    EXPECT_EQ(OnMask(), "0010");
    EXPECT_EQ(QualityManager::QualityLevel(), 8);
    EXPECT_EQ(QualityManager::FarClipPlane(), 450);
    EXPECT_EQ(slider_->Value(), 450.0f);
    EXPECT_FALSE(panel_->ActiveSelf());
    // Three frames are longer than the delay used with applyNow, so an apply that was merely
    // postponed would show up here.
    Ticks(3);
    EXPECT_EQ(camera->farClipPlane, 1000.0f);
    EXPECT_NE(engine::QualitySettings::GetQualityLevel(), 8);
}

TEST_F(QualityScreenTest, DraggingTheSliderStoresTheTruncatedFarClip) {
    MakeScreen(false);
    // SetValue goes through the slider's own event to the screen, which stores 333 without any
    // manager in the scene.
    slider_->SetValue(333.7f);
    EXPECT_EQ(QualityManager::FarClipPlane(), 333);
}

TEST_F(QualityScreenTest, WithApplyNowTheSliderNeedsAManager) {
    UIControllerForQM* screen = MakeScreen(true);
    // Applying at once goes through a manager instance and none exists yet. The same call works
    // below once one has been created, with 300.5 cut to 300.
    EXPECT_THROW(screen->ChangeCameraCliping(300), engine::InvalidOperationException);
    engine::Camera* camera = MakeMainCamera();
    engine::GameObject::Create("QualityManager")->AddComponent<QualityManager>();
    screen->ChangeCameraCliping(300.5f);
    EXPECT_EQ(camera->farClipPlane, 300.0f);
    EXPECT_EQ(QualityManager::FarClipPlane(), 300);
}

// ---- choosing with applyNow: the waiting panel and the apply two frames later ----

TEST_F(QualityScreenTest, UltraWithApplyNowTakesEffectTwoFramesLater) {
    engine::Camera* camera = MakeMainCamera();
    MakePlayerSkin();
    engine::GameObject::Create("QualityManager")->AddComponent<QualityManager>();
    UIControllerForQM* screen = MakeScreen(true);
    // This has to come before the count is stored: applying Low forces the stored limit to 3 and
    // would wipe out the 8.
    Tick();  // the manager applies the stored Low level
    ASSERT_EQ(engine::QualitySettings::GetQualityLevel(), 6);
    ASSERT_EQ(fakes_.trafficVehicles, 3);
    QualityManager::StoreCountVehicles(8);
    // Back to "not set", so any number seen later must have come from the delayed apply.
    fakes_.trafficVehicles = -1;

    CallInFrame([screen] { screen->SetUltraQuality(); });
    // The far clip of the chosen level is applied at once, the level itself not yet.
    EXPECT_EQ(camera->farClipPlane, 650.0f);
    EXPECT_TRUE(panel_->ActiveSelf());
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 6);
    EXPECT_EQ(fakes_.skinRenderer->GetSharedMaterial(), fakes_.lowMaterial);
    EXPECT_EQ(fakes_.trafficVehicles, -1);

    Tick();
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 9);
    EXPECT_EQ(camera->farClipPlane, 650.0f);
    EXPECT_TRUE(engine::RenderSettings::fog);
    EXPECT_EQ(engine::RenderSettings::fogStartDistance, 162.0f);
    EXPECT_EQ(engine::RenderSettings::fogEndDistance, 650.0f);
    EXPECT_EQ(fakes_.skinRenderer->GetSharedMaterial(), fakes_.highMaterial);
    EXPECT_EQ(fakes_.trafficVehicles, 8) << "the stored limit is applied again";
    EXPECT_EQ(QualityManager::QualityLevel(), 9);
}

TEST_F(QualityScreenTest, TheWaitingPanelStaysForTenFrames) {
    engine::GameObject::Create("QualityManager")->AddComponent<QualityManager>();
    UIControllerForQM* screen = MakeScreen(true);
    int shownAt = 0;
    CallInFrame([&] {
        screen->SetMidQuality();
        // The frame number is taken inside the call because it moves on with each Tick.
        shownAt = engine::Time::FrameCount();
    });
    // The timer holds the frame at which to hide the panel, not a countdown. Shown at frame 2 it
    // would be 12: visible through frame 11, hidden in frame 12 and then reset to 0.
    EXPECT_EQ(screen->timer, static_cast<float>(shownAt + 10));
    while (engine::Time::FrameCount() < shownAt + 9) {
        Tick();
        ASSERT_TRUE(panel_->ActiveSelf()) << "frame " << engine::Time::FrameCount();
    }
    Tick();
    EXPECT_FALSE(panel_->ActiveSelf());
    EXPECT_EQ(screen->timer, 0.0f);
}

}  // namespace
