/*
 * Connects the settings screen to QualityManager. Awake shows the stored level and far clip; after
 * that, a level button goes through ChooseLevel and the slider through ChangeCameraCliping.
 * applyNow decides the path in both: with it the change reaches the running scene, the level by
 * way of a delayed routine, and without it the values go to the profile. LateUpdate takes the
 * waiting panel down by frame count, independently of the routine.
 */
#include "game/core/quality/UIControllerForQM.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/core/quality/QualityManager.h"

namespace DunorGame::GlobalComponent::Quality {

namespace {

// Longer than the two frames the routine waits, so the panel is still up when the preset changes.
constexpr int kWaitingPanelFrames = 10;

void ShowSprite(engine::GameObject* button, engine::Sprite* sprite) {
    // A button object without an Image is passed over.
    if (engine::Image* image = button->GetComponent<engine::Image>()) image->sprite = sprite;
}

}  // namespace

void UIControllerForQM::Awake() {
    // The range is set before the value, so the stored far clip is shown against the right limits.
    if (engine::Slider* slider = farClipPlaneSlider.Get())
        slider->SetRangeWithoutNotify(static_cast<float>(QualityManager::MinFarClipPlane),
                                      static_cast<float>(QualityManager::MaxFarClipPlane));
    SwitchButtons(QualityManager::QualityLevel());
    SetFarClipPlaneSliderValue(static_cast<float>(QualityManager::FarClipPlane()));
}

void UIControllerForQM::LateUpdate() {
    // Zero means no countdown is running, so the panel is left alone on ordinary frames. The test
    // is "at or past" the frame, so it does not depend on hitting the exact number.
    if (timer != 0 && static_cast<float>(engine::Time::FrameCount()) >= timer) {
        if (engine::GameObject* panel = panelWaiting.Get()) panel->SetActive(false);
        timer = 0;
    }
}

void UIControllerForQM::SwitchButtons(int level) {
    engine::GameObject* low = lowQualityButton.Get();
    engine::GameObject* mid = midQualityButton.Get();
    engine::GameObject* high = highQualityButton.Get();
    engine::GameObject* ultra = ultraQualityButton.Get();
    // All or nothing: if one button is missing, none of the pictures change.
    if (!low || !mid || !high || !ultra) return;
    // Every button is switched off first, so the previous level need not be remembered. A level
    // outside the four leaves all of them off.
    ShowSprite(low, offImages.lowButton.Get());
    ShowSprite(mid, offImages.midButton.Get());
    ShowSprite(high, offImages.highButton.Get());
    ShowSprite(ultra, offImages.ultraButton.Get());
    switch (level) {
        case QualityManager::LowQualityLevelIndex:
            ShowSprite(low, onImages.lowButton.Get());
            break;
        case QualityManager::MidQualityLevelIndex:
            ShowSprite(mid, onImages.midButton.Get());
            break;
        case QualityManager::HighQualityLevelIndex:
            ShowSprite(high, onImages.highButton.Get());
            break;
        case QualityManager::UltraQualityLevelIndex:
            ShowSprite(ultra, onImages.ultraButton.Get());
            break;
        default:
            break;
    }
}

void UIControllerForQM::SetLowQuality() {
    ChooseLevel(QualityManager::LowQualityLevelIndex);
}
void UIControllerForQM::SetMidQuality() {
    ChooseLevel(QualityManager::MidQualityLevelIndex);
}
void UIControllerForQM::SetHighQuality() {
    ChooseLevel(QualityManager::HighQualityLevelIndex);
}
void UIControllerForQM::SetUltraQuality() {
    ChooseLevel(QualityManager::UltraQualityLevelIndex);
}

void UIControllerForQM::ChooseLevel(int level) {
    SetQualityLevel(level);
    // Choosing Mid moves the slider to 250 as well. With applyNow the camera and the stored far
    // clip change right here, while the level is stored only when the routine runs; until then the
    // fog is still judged by the old level. The routine then sets the same far clip again and
    // corrects the fog.
    ChangeCameraCliping(static_cast<float>(QualityManager::ClipPlaneOf(level)));
}

void UIControllerForQM::SetQualityLevel(int level) {
    SwitchButtons(level);
    if (!applyNow) {
        // Stores the level with its far clip and updates the traffic limits, but leaves preset,
        // camera, material and fog as they are.
        QualityManager::ChangeQuality(level, false);
        return;
    }
    if (engine::GameObject* panel = panelWaiting.Get()) panel->SetActive(true);
    // Chosen at frame 200, the panel goes at frame 210. Another choice before then moves the end
    // on, counted from the later frame.
    timer = static_cast<float>(engine::Time::FrameCount() + kWaitingPanelFrames);
    StartRoutine(ApplyAfterTwoFrames(level));
}

// The waiting panel gets drawn before the (possibly slow) preset change.
engine::Routine UIControllerForQM::ApplyAfterTwoFrames(int level) {
    co_await engine::WaitForEndOfFrame{};
    co_await engine::WaitForEndOfFrame{};
    // The level is a parameter of the routine, so it stays the one this choice was made with,
    // whatever is chosen during the wait.
    QualityManager::ChangeQuality(level, true);
}

void UIControllerForQM::ChangeCameraCliping(float value) {
    SetFarClipPlaneSliderValue(value);
    // This path needs a live QualityManager, as Instance throws without one. The other path only
    // writes the profile, truncated in the same way, and so works in a scene that has none.
    if (applyNow)
        QualityManager::Instance()->ChangeCameraCliping(value);
    else
        QualityManager::StoreFarClipPlane(static_cast<int>(value));
}

// Without the change event: the slider's own handler is ChangeCameraCliping, and merely showing a
// stored 50 as the slider's 100 must not store 100.
void UIControllerForQM::SetFarClipPlaneSliderValue(float value) {
    if (engine::Slider* slider = farClipPlaneSlider.Get())
        slider->SetValueWithoutNotify(value);
    else
        engine::Log::Warning("UIControllerForQM: no far clip plane slider", this);
}

// Registered on its own because onImages and offImages below are fields of this type.
void QualityImages::Register(engine::TypeRegistry& r) {
    r.Type<QualityImages>("DunorGame.GlobalComponent.Quality.QualityImages")
        .Field("lowButton", &QualityImages::lowButton)
        .Field("midButton", &QualityImages::midButton)
        .Field("highButton", &QualityImages::highButton)
        .Field("ultraButton", &QualityImages::ultraButton);
}

// The methods are registered by name alongside the fields so that buttons and the slider in scene
// data can call them; ChooseLevel stays internal and is reached through the four Set methods.
void UIControllerForQM::Register(engine::TypeRegistry& r) {
    r.Type<UIControllerForQM>("DunorGame.GlobalComponent.Quality.UIControllerForQM")
        .Base<engine::Behaviour>()
        .Field("applyNow", &UIControllerForQM::applyNow)
        .Field("lowQualityButton", &UIControllerForQM::lowQualityButton)
        .Field("midQualityButton", &UIControllerForQM::midQualityButton)
        .Field("highQualityButton", &UIControllerForQM::highQualityButton)
        .Field("ultraQualityButton", &UIControllerForQM::ultraQualityButton)
        .Field("panelWaiting", &UIControllerForQM::panelWaiting)
        .Field("farClipPlaneSlider", &UIControllerForQM::farClipPlaneSlider)
        .Field("onImages", &UIControllerForQM::onImages)
        .Field("offImages", &UIControllerForQM::offImages)
        .Field("timer", &UIControllerForQM::timer)
        .Method("SetLowQuality", &UIControllerForQM::SetLowQuality)
        .Method("SetMidQuality", &UIControllerForQM::SetMidQuality)
        .Method("SetHighQuality", &UIControllerForQM::SetHighQuality)
        .Method("SetUltraQuality", &UIControllerForQM::SetUltraQuality)
        .Method("ChangeCameraCliping", &UIControllerForQM::ChangeCameraCliping)
        .Method("SetQualityLevel", &UIControllerForQM::SetQualityLevel)
        .Method("SetFarClipPlaneSliderValue", &UIControllerForQM::SetFarClipPlaneSliderValue)
        .Method("SwitchButtons", &UIControllerForQM::SwitchButtons);
}

}  // namespace DunorGame::GlobalComponent::Quality
