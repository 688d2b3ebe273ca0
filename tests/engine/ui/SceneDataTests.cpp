/*
 * Checks that components can be filled from JSON through their registered types, and that event
 * bindings find their targets and methods by name. A test loads a JSON text into a live component,
 * the context turns reference strings into objects and gathers errors, and then the event is
 * fired. A receiver component notes each call as text, so one comparison covers which methods ran,
 * in what order and with which arguments. The receiver's type must be registered before any JSON
 * names it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using testing_support::UiTest;

namespace {

class Receiver : public Behaviour {
  public:
    std::vector<std::string> calls;
    void SwitchPanel(int i) { calls.push_back("SwitchPanel " + std::to_string(i)); }
    // std::to_string writes a float with six decimals, so 4 is recorded as "4.000000".
    void SetVolume(float v) { calls.push_back("SetVolume " + std::to_string(v)); }
    void Show(Object* o) { calls.push_back("Show " + (o ? o->GetName() : std::string("null"))); }
};

// Resolves "Name" to an object and "Name#Type" to a component of it, as scene files would.
class TestReadContext final : public ReadContext {
  public:
    std::vector<std::string> errors;
    // Collects errors instead of stopping, with the place in the JSON in front, such as
    // "onClick[0].argument: ".
    void Error(const std::string& m) override { errors.push_back(Path() + ": " + m); }
    // "Menu#Tests.Receiver" is split at the '#' into an object name and a type name. Without a '#'
    // the whole string names the object, and the object itself is the answer. An object or type
    // that is not found gives null. A value that is not a string makes get throw.
    Object* ResolveReference(const Json& j, const std::type_info&) override {
        const std::string s = j.get<std::string>();
        const size_t hash = s.find('#');
        GameObject* go = GameObject::Find(s.substr(0, hash));
        if (!go) return nullptr;
        if (hash == std::string::npos) return go;
        const TypeInfo* t = TypeRegistry::FindByName(s.substr(hash + 1));
        return t ? go->GetComponent(*t) : nullptr;
    }
};

void Load(Object* target, const char* json, TestReadContext& ctx) {
    const Json j = Json::parse(json);
    // Taken from the object at run time, so a pointer to a base class still loads the fields of
    // the actual type.
    const TypeInfo* type = target->GetType();
    // Leaves only this function on failure; the calling test goes on.
    ASSERT_NE(type, nullptr);
    // Goes over the same JSON once per phase, values first and references second, with the context
    // telling the reader which phase is running.
    for (auto phase : {ReadContext::Phase::Values, ReadContext::Phase::References}) {
        ctx.phase = phase;
        detail::ReadRecordFields(*type, target, j, ctx, false, nullptr);
    }
}

class SceneDataTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // The names given here are the ones the JSON texts use, so they must change together.
        TypeRegistry::Instance()
            .Type<Receiver>("Tests.Receiver")
            .Base<Behaviour>()
            .Method("SwitchPanel", &Receiver::SwitchPanel)
            .Method("SetVolume", &Receiver::SetVolume)
            .Method("Show", &Receiver::Show);
        receiver_ = GameObject::Create("Menu")->AddComponent<Receiver>();
        GameObject::Create("Shown");
        canvas_ = NewCanvas();
    }
    Receiver* receiver_ = nullptr;
    Canvas* canvas_ = nullptr;
};

TEST_F(SceneDataTest, ButtonBindingsLoadFromJsonAndCallByName) {
    auto* b = NewWidget<Button>("Play", canvas_->GetTransform(), {100, 100}, {50, 20});
    TestReadContext ctx;
    // The arguments cover a number, an object reference and a flag. The last target has no '#', so
    // SetActive is called on the game object itself.
    Load(b, R"({"onClick": [
        {"target": "Menu#Tests.Receiver", "method": "SwitchPanel", "argument": 2},
        {"target": "Menu#Tests.Receiver", "method": "Show", "argument": {"ref": "Shown"}},
        {"target": "Shown", "method": "SetActive", "argument": false}
    ]})",
         ctx);
    // The message is evaluated only when the check fails, so front() is not reached on an empty
    // list.
    EXPECT_TRUE(ctx.errors.empty()) << ctx.errors.front();
    ASSERT_EQ(b->onClick.GetPersistentEventCount(), 3);
    EXPECT_EQ(b->onClick.GetPersistentMethodName(0), "SwitchPanel");
    b->onClick.Invoke();
    // Calls run in the order of the list, so "Shown" is passed on before the last binding
    // deactivates it.
    EXPECT_EQ(receiver_->calls, (std::vector<std::string>{"SwitchPanel 2", "Show Shown"}));
    EXPECT_FALSE(GameObject::Find("Shown"));  // deactivated: no longer found
}

TEST_F(SceneDataTest, BadArgumentsAreReportedWithTheirPath) {
    auto* b = NewWidget<Button>("Play", canvas_->GetTransform(), {100, 100}, {50, 20});
    TestReadContext ctx;
    Load(b,
         R"({"onClick": [{"target": "Menu#Tests.Receiver", "method": "SwitchPanel", "argument": [1, 2]}]})",
         ctx);
    // The JSON is read in two phases, so a single entry also shows that the error is not reported
    // twice.
    ASSERT_EQ(ctx.errors.size(), 1u);
    EXPECT_EQ(ctx.errors[0],
              "onClick[0].argument: expected a flag, a number, a text, null or {\"ref\": ...}");
}

TEST_F(SceneDataTest, SliderLoadsClampedWithoutEventsAndPassesItsValue) {
    auto* s = NewWidget<Slider>("Volume", canvas_->GetTransform(), {100, 100}, {200, 20});
    TestReadContext ctx;
    Load(s, R"({"minValue": 3, "maxValue": 10, "wholeNumbers": true, "value": 12.2,
               "onValueChanged": [{"target": "Menu#Tests.Receiver", "method": "SetVolume", "dynamic": true}]})",
         ctx);
    EXPECT_TRUE(ctx.errors.empty());
    // 12.2 is above the maximum and ends at 10. Loading must not fire the event, although its
    // binding is in the same JSON.
    EXPECT_EQ(s->Value(), 10);
    EXPECT_TRUE(receiver_->calls.empty());
    // Rounded to the whole number 4. The binding is dynamic, so it passes on the slider's value
    // and has no argument of its own.
    s->SetValue(4.4f);
    EXPECT_EQ(receiver_->calls, (std::vector<std::string>{"SetVolume 4.000000"}));
}

TEST_F(SceneDataTest, RectFieldsLoadIntoALayout) {
    GameObject* go = NewUiObject("Bar", canvas_->GetTransform());
    TestReadContext ctx;
    Load(go->GetTransform(), R"({"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                                 "sizeDelta": [-20, 50], "anchoredPosition": [0, -10]})",
         ctx);
    EXPECT_TRUE(ctx.errors.empty());
    RectTransform* rt = RT(go);
    // The stretched width is 800 - 20 = 780, and the pivot hangs 10 below the top edge, at 590.
    EXPECT_EQ(rt->Size(), Vector2(780, 50));
    EXPECT_EQ(Vector2(rt->Position()), Vector2(400, 590));
}

TEST_F(SceneDataTest, InstantiateRemapsBindingsInsideTheCopy) {
    GameObject* root = NewUiObject("Dialog");
    auto* inner = root->AddComponent<Receiver>();
    GameObject* buttonGo = NewUiObject("Ok", root->GetTransform());
    buttonGo->AddComponent<Image>();
    auto* b = buttonGo->AddComponent<Button>();
    // One target lies inside the copied tree and one outside it. In the copy the first must point
    // to the copied receiver, and the second must stay as it is.
    b->onClick.AddPersistentCall(inner, "SwitchPanel", 1);
    b->onClick.AddPersistentCall(receiver_, "SwitchPanel", 9);
    GameObject* copy = Instantiate(root, canvas_->GetTransform());
    auto* copyButton = copy->GetTransform()->Find("Ok")->GetGameObject()->GetComponent<Button>();
    auto* copyInner = copy->GetComponent<Receiver>();
    ASSERT_NE(copyButton, nullptr);
    copyButton->onClick.Invoke();
    EXPECT_EQ(copyInner->calls, (std::vector<std::string>{"SwitchPanel 1"}));
    EXPECT_TRUE(inner->calls.empty());
    EXPECT_EQ(receiver_->calls, (std::vector<std::string>{"SwitchPanel 9"}));  // outside the copy: kept
}

TEST_F(SceneDataTest, EveryUiComponentIsRegisteredByItsFullName) {
    // JSON refers to types by these strings, so changing a registered name breaks the data that
    // uses it.
    for (const char* name : {"Engine.RectTransform",
                             "Engine.Canvas",
                             "Engine.CanvasScaler",
                             "Engine.CanvasGroup",
                             "Engine.Image",
                             "Engine.RawImage",
                             "Engine.Text",
                             "Engine.Button",
                             "Engine.Toggle",
                             "Engine.ToggleGroup",
                             "Engine.Slider",
                             "Engine.VerticalLayoutGroup",
                             "Engine.HorizontalLayoutGroup",
                             "Engine.GridLayoutGroup",
                             "Engine.ContentSizeFitter",
                             "Engine.LayoutElement",
                             "Engine.Mask",
                             "Engine.RectMask2D",
                             "Engine.EventSystem",
                             "Engine.GraphicRaycaster",
                             "Engine.VirtualJoystick",
                             "Engine.TouchPad",
                             "Engine.ButtonHandler",
                             "Engine.GUISkin",
                             "Engine.PersistentCall"})
        EXPECT_NE(TypeRegistry::FindByName(name), nullptr) << name;
    const TypeInfo* es = TypeRegistry::FindByName("Engine.EventSystem");
    EXPECT_LT(es->ExecutionOrder(), 0);
}

}  // namespace
