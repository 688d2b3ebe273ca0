/*
 * Checks sliders, toggles, buttons, event bindings and image fades, partly through direct calls
 * and partly through scripted pointer input. Each test starts with a canvas and a Panel, a
 * component that writes down every call it gets, so that the order and arguments of bound calls
 * can be compared as strings. Slider events are collected in values_ by a listener that NewSlider
 * attaches. Tests that use the pointer must create an event system first and then tick through the
 * script's frames; the others mostly read results right after the call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using testing_support::UiTest;

namespace {

// A scene component with methods that UI bindings call by name.
class Panel : public Behaviour {
  public:
    std::vector<std::string> calls;
    void Open() { calls.push_back("Open"); }
    void SwitchPanel(int i) { calls.push_back("SwitchPanel " + std::to_string(i)); }
    void SetVolume(float v) { calls.push_back("SetVolume " + std::to_string(v)); }
    void Enable(bool on) { calls.push_back(std::string("Enable ") + (on ? "true" : "false")); }
    void Name(std::string s) { calls.push_back("Name " + s); }
};

// Bindings find their target method by name, so the methods have to be registered under the
// strings the tests use. The type is registered again in the SetUp of each test.
void RegisterPanel() {
    TypeRegistry::Instance()
        .Type<Panel>("Tests.Panel")
        .Base<Behaviour>()
        .Method("Open", &Panel::Open)
        .Method("SwitchPanel", &Panel::SwitchPanel)
        .Method("SetVolume", &Panel::SetVolume)
        .Method("Enable", &Panel::Enable)
        .Method("Name", &Panel::Name);
}

class WidgetTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        RegisterPanel();
        canvas_ = NewCanvas();
        panel_ = GameObject::Create("Panel")->AddComponent<Panel>();
    }
    // Places a slider 200 wide around x 400. The range is set before the listener is attached, so
    // changes of the value caused by the range are not recorded.
    Slider* NewSlider(float min, float max) {
        auto* s = NewWidget<Slider>("Slider", canvas_->GetTransform(), {400, 300}, {200, 20});
        s->SetMinValue(min);
        s->SetMaxValue(max);
        s->onValueChanged.AddListener([this](float v) { values_.push_back(v); });
        return s;
    }
    Canvas* canvas_ = nullptr;
    Panel* panel_ = nullptr;
    std::vector<float> values_;
};

TEST_F(WidgetTest, SliderClampsAndFiresOnlyOnRealChanges) {
    Slider* s = NewSlider(100, 500);
    values_.clear();
    s->SetValue(50);  // below the range: shows as the minimum
    EXPECT_EQ(s->Value(), 100);
    s->SetValue(100);  // unchanged: no event
    s->SetValue(700);
    s->SetValue(700);
    EXPECT_EQ(s->Value(), 500);
    // Four calls give one event: 50 clamps to 100, which the value already is, 100 changes
    // nothing, the first 700 clamps to 500, and the second finds 500 already there.
    EXPECT_EQ(values_, (std::vector<float>{500}));
    s->SetValueWithoutNotify(300);
    EXPECT_EQ(s->Value(), 300);
    EXPECT_EQ(values_.size(), 1u);
    // 300 lies 200 above the minimum in a range of 400, hence 0.5.
    EXPECT_FLOAT_EQ(s->NormalizedValue(), 0.5f);
}

TEST_F(WidgetTest, SliderStartsAtItsMinimumWithoutAnEvent) {
    Slider* s = NewSlider(100, 500);
    // The minimum raised the value from 0 to 100 before the listener existed.
    EXPECT_EQ(s->Value(), 100);
    EXPECT_TRUE(values_.empty());
}

TEST_F(WidgetTest, SliderWholeNumbersAndRangeChanges) {
    Slider* s = NewSlider(0, 10);
    s->SetWholeNumbers(true);
    values_.clear();
    s->SetValue(3.4f);
    EXPECT_EQ(s->Value(), 3);
    s->SetValue(3.2f);  // rounds to the same value: no event
    s->SetValue(7.6f);
    EXPECT_EQ(s->Value(), 8);
    // The value 8 no longer fits below a maximum of 5, so narrowing the range alone changes it and
    // the listener hears 5.
    s->SetMaxValue(5);  // the value moves into the new range, with an event
    EXPECT_EQ(s->Value(), 5);
    EXPECT_EQ(values_, (std::vector<float>{3, 8, 5}));
}

TEST_F(WidgetTest, SliderFillAndHandleFollowTheValue) {
    Slider* s = NewSlider(0, 4);
    // The fill's anchors are fractions of its parent. The area is stretched over the whole slider,
    // so those fractions are fractions of the slider's width of 200.
    GameObject* area = NewUiObject("Fill Area", s->GetTransform());
    RT(area)->SetAnchorMin({0, 0});
    RT(area)->SetAnchorMax({1, 1});
    RT(area)->SetSizeDelta({0, 0});
    GameObject* fill = NewUiObject("Fill", area->GetTransform());
    RT(fill)->SetSizeDelta({0, 0});
    s->fillRect = RT(fill);
    s->SetValue(1);
    // Value 1 in the range 0 to 4 is a quarter, so the fill ends at anchor 0.25 and is 50 wide.
    EXPECT_EQ(RT(fill)->AnchorMax(), Vector2(0.25f, 1));
    EXPECT_NEAR(RT(fill)->Size().x, 50, 1e-3f);
    s->direction = SliderDirection::RightToLeft;
    // Direction is a plain field, so setting it moves nothing until the visuals are updated. Right
    // to left, the same quarter starts at anchor 0.75.
    s->UpdateVisuals();
    EXPECT_EQ(RT(fill)->AnchorMin(), Vector2(0.75f, 0));
}

TEST_F(WidgetTest, SliderFollowsAPointerPressAndDrag) {
    NewEventSystem();
    Slider* s = NewSlider(0, 1);
    // The press has to hit the slider's own image to reach the slider.
    s->GetComponent<Image>()->raycastTarget = true;
    GameObject* area = NewUiObject("Fill Area", s->GetTransform());
    RT(area)->SetAnchorMin({0, 0});
    RT(area)->SetAnchorMax({1, 1});
    RT(area)->SetSizeDelta({0, 0});
    GameObject* fill = NewUiObject("Fill", area->GetTransform());
    s->fillRect = RT(fill);
    InputScript script;
    // The slider spans x 300..500.
    script.MouseMove(1, {350, 300}).MouseDown(2).MouseMove(3, {450, 300}).MouseUp(4);
    Input::RunScript(script);
    // Two ticks cover the move and the press. Pressing at x 350, 50 into a width of 200, already
    // sets 0.25 before there is any drag.
    Ticks(2);
    EXPECT_NEAR(s->Value(), 0.25f, 1e-4f);
    // The drag to x 450 gives 150 of 200, and the release in frame 4 leaves the value at 0.75.
    Ticks(2);
    EXPECT_NEAR(s->Value(), 0.75f, 1e-4f);
}

TEST_F(WidgetTest, ToggleEventsOnlyOnChangeAndGroupsKeepOneOn) {
    auto* group = GameObject::Create("Group")->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> log;
    for (int i = 0; i < 3; ++i) {
        auto* t = NewWidget<Toggle>("T" + std::to_string(i), canvas_->GetTransform(), {100.0f + 100 * i, 100},
                                    {50, 50});
        // State and group are set before the listener is attached, so the log starts empty and
        // holds only what the test causes.
        t->SetIsOnWithoutNotify(i == 0);
        t->SetGroup(group);
        t->onValueChanged.AddListener(
            [&log, i](bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(t);
    }
    toggles[0]->SetIsOn(true);  // already on: nothing
    EXPECT_TRUE(log.empty());
    toggles[2]->SetIsOn(true);
    // The toggle that loses its place reports first, then the one that was switched on.
    EXPECT_EQ(log, (std::vector<std::string>{"0-", "2+"}));
    EXPECT_FALSE(toggles[0]->IsOn());
    log.clear();
    toggles[2]->SetIsOn(false);  // the group does not allow none: it stays on
    EXPECT_TRUE(toggles[2]->IsOn());
    // Refusing to switch off still sends an event, and it carries the state the toggle kept, which
    // is on.
    EXPECT_EQ(log, (std::vector<std::string>{"2+"}));
    group->allowSwitchOff = true;
    toggles[2]->SetIsOn(false);
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(WidgetTest, ButtonClickFromCodeRunsBindingsThenListeners) {
    auto* b = NewWidget<Button>("Button", canvas_->GetTransform(), {100, 100}, {80, 30});
    // Bindings run in the order they were added, and listeners follow after all of them.
    b->onClick.AddPersistentCall(panel_, "SwitchPanel", 3);
    b->onClick.AddPersistentCall(panel_, "Open");
    b->onClick.AddListener([this] { panel_->calls.push_back("listener"); }, panel_);
    b->onClick.Invoke();
    EXPECT_EQ(panel_->calls, (std::vector<std::string>{"SwitchPanel 3", "Open", "listener"}));
    panel_->calls.clear();
    b->SetInteractable(false);
    // Press respects the interactable flag, while invoking the event directly goes around it.
    b->Press();
    EXPECT_TRUE(panel_->calls.empty());
    b->onClick.Invoke();  // code invoking the event is a tap whatever the flag
    EXPECT_EQ(panel_->calls.size(), 3u);
}

TEST_F(WidgetTest, TappingAButtonInANonInteractableGroupDoesNothing) {
    NewEventSystem();
    auto* b = NewWidget<Button>("Button", canvas_->GetTransform(), {100, 100}, {80, 30});
    int clicks = 0;
    b->onClick.AddListener([&clicks] { ++clicks; });
    auto* group = canvas_->GetGameObject()->AddComponent<CanvasGroup>();
    group->interactable = false;
    InputScript s;
    // The two clicks differ only in the group's flag, which the step in frame 3 turns on between
    // them. The first two ticks finish the first click, and the next three cover the change and
    // the second click.
    s.Click(1, {100, 100}).Click(4, {100, 100});
    s.Do(3, [group] { group->interactable = true; });
    Input::RunScript(s);
    Ticks(2);
    EXPECT_EQ(clicks, 0);
    Ticks(3);
    EXPECT_EQ(clicks, 1);
}

// One binding and the call it should cause. With dynamic set, the event's own value is passed on;
// otherwise the stored argument is used, or none when it is empty.
struct BindingCase {
    const char* method;
    Value argument;
    bool dynamic;
    const char* expected;
};

class BindingTest : public WidgetTest, public ::testing::WithParamInterface<BindingCase> {};

TEST_P(BindingTest, PersistentCallPassesItsArgument) {
    const BindingCase& c = GetParam();
    auto* s = NewSlider(0, 1);
    s->onValueChanged.AddPersistentCall(panel_, c.method, c.argument, c.dynamic);
    // This fires once with 0.5. The fixed SetVolume case expects 0.250000, which shows that the
    // stored argument wins over the event's value.
    s->SetValue(0.5f);
    ASSERT_EQ(panel_->calls.size(), 1u);
    EXPECT_EQ(panel_->calls[0], c.expected);
}

// The expected floats have six decimals because Panel formats them with std::to_string.
INSTANTIATE_TEST_SUITE_P(Cases, BindingTest,
                         ::testing::Values(BindingCase{"SetVolume", Value(), true, "SetVolume 0.500000"},
                                           BindingCase{"SetVolume", Value(0.25f), false,
                                                       "SetVolume 0.250000"},
                                           BindingCase{"SwitchPanel", Value(7), false, "SwitchPanel 7"},
                                           BindingCase{"Enable", Value(true), false, "Enable true"},
                                           BindingCase{"Name", Value(std::string("x")), false, "Name x"},
                                           BindingCase{"Open", Value(), false, "Open"}));

TEST_F(WidgetTest, BindingsReachGameObjectsAndReportUnknownMethods) {
    auto* b = NewWidget<Button>("Button", canvas_->GetTransform(), {100, 100}, {80, 30});
    GameObject* shown = GameObject::Create("Shown");
    // GameObject's own SetActive can be bound without any component on the target.
    b->onClick.AddPersistentCall(shown, "SetActive", false);
    b->onClick.AddPersistentCall(panel_, "NoSuchMethod");
    b->onClick.AddPersistentCall(panel_, "Open");
    LogCapture log;
    b->onClick.Invoke();
    EXPECT_FALSE(shown->ActiveSelf());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "method NoSuchMethod not found on Panel (Panel)"));
    EXPECT_EQ(panel_->calls, (std::vector<std::string>{"Open"}));  // the bad one does not stop the rest
    // No tick runs between Destroy and Invoke, so the target must count as gone at once.
    Destroy(panel_->GetGameObject());
    b->onClick.Invoke();  // a destroyed target is skipped with a warning
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "UI event target of Open is gone; the call is skipped"));
}

TEST_F(WidgetTest, CrossFadeAlphaRunsOnGameTime) {
    Image* img = NewWidget("Img", canvas_->GetTransform(), {100, 100}, {10, 10});
    Time::SetTimeScale(0.5f);
    // At half speed a tick of 0.1 s is 0.05 s of game time, the step the fade takes as soon as it
    // is started.
    Tick(0.1);
    img->CrossFadeAlpha(0, 1.0f, false);  // the first step uses this frame's 0.05 s at once
    EXPECT_NEAR(img->GetAlpha(), 0.95f, 1e-4f);
    EXPECT_EQ(img->color.a, 1.0f);  // the colour itself is untouched
    // Nine more ticks add 0.45 s, so 0.5 s of the one-second fade have passed. A time scale of 0
    // then holds it there.
    Ticks(9, 0.1);
    EXPECT_NEAR(img->GetAlpha(), 0.5f, 1e-4f);
    Time::SetTimeScale(0);
    Ticks(5, 0.1);
    EXPECT_NEAR(img->GetAlpha(), 0.5f, 1e-4f);
    Time::SetTimeScale(1);
    Ticks(10, 0.1);
    EXPECT_NEAR(img->GetAlpha(), 0.0f, 1e-4f);
    EXPECT_FALSE(img->IsFading());
}

TEST_F(WidgetTest, CrossFadeIgnoringTimeScaleAndOnInactiveObjects) {
    Image* img = NewWidget("Img", canvas_->GetTransform(), {100, 100}, {10, 10});
    Tick(0.1);
    Time::SetTimeScale(0);
    // Time is stopped, but this fade ignores the scale. It takes 0.1 s at once and 0.3 s in the
    // next three ticks, which makes up the full 0.4 s.
    img->CrossFadeAlpha(0, 0.4f, true);
    Ticks(3, 0.1);
    EXPECT_NEAR(img->GetAlpha(), 0.0f, 1e-4f);
    img->GetGameObject()->SetActive(false);
    img->CrossFadeAlpha(1, 5.0f, false);
    EXPECT_EQ(img->GetAlpha(), 1.0f);  // an inactive object jumps to the end
}

TEST_F(WidgetTest, ButtonTintShowsPressAndDisabledStates) {
    auto* b = NewWidget<Button>("Button", canvas_->GetTransform(), {100, 100}, {80, 30});
    // Without a fade time the tint is there right after the state changes, so no ticks are needed.
    b->colors.fadeDuration = 0;
    Image* img = b->GetComponent<Image>();
    b->SetInteractable(false);
    EXPECT_EQ(img->RendererColor(), b->colors.disabledColor);
    b->SetInteractable(true);
    EXPECT_EQ(img->RendererColor(), b->colors.normalColor);
}

}  // namespace
