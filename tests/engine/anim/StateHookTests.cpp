/*
 * Checks the life of StateHook objects that a controller asset attaches to animator states:
 * creation per animator, field loading, callback order, error reports, and hooks that destroy or
 * rebind their own animator. Controllers are written as JSON that names hook types, so
 * RegisterHooks() must run before a controller is loaded. The recording hook appends each callback
 * to one global list, which tests compare with the expected sequence after a known number of
 * ticks.
 */
#include <string>
#include <vector>

#include "engine/anim/StateHook.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace engine;
using anim_test::AnimTest;

namespace {

// Global because the animator creates the hooks itself, so a test cannot hand them a list to write
// to. SetUp clears it, or entries from an earlier test would leak into the comparison.
std::vector<std::string> g_calls;

// Records its callbacks; `label` and `limit` come from the controller asset.
class RecordingHook : public StateHook {
  public:
    // The defaults differ from the values in the assets, so a field that failed to load shows up
    // in the checks.
    std::string label = "unset";
    int limit = 0;
    int updates = 0;
    float lastTime = -1;
    std::string owner;
    void OnStateEnter(Animator* a, const AnimatorStateInfo&, int layer) override {
        g_calls.push_back(label + ":enter" + std::to_string(layer));
        owner = a->GetGameObject()->GetName();
    }
    void OnStateUpdate(Animator*, const AnimatorStateInfo& info, int) override {
        g_calls.push_back(label + ":update");
        ++updates;
        lastTime = info.normalizedTime;
    }
    void OnStateExit(Animator*, const AnimatorStateInfo&, int) override {
        g_calls.push_back(label + ":exit");
    }
};

// Misbehaves from inside its callback.
class DestroyingHook : public StateHook {
  public:
    // Set from the asset: true rebinds the animator on entering the state, false destroys its
    // whole game object.
    bool rebind = false;
    void OnStateEnter(Animator* a, const AnimatorStateInfo&, int) override {
        if (rebind)
            a->Rebind();
        else
            Destroy(a->GetGameObject());
    }
};

// Only fields listed here can be set from a controller's "fields" block; a key that is not listed
// is reported as an error.
void RegisterHooks() {
    TypeRegistry::Instance()
        .Type<RecordingHook>("Test.RecordingHook")
        .Base<StateHook>()
        .Field("label", &RecordingHook::label)
        .Field("limit", &RecordingHook::limit);
    TypeRegistry::Instance()
        .Type<DestroyingHook>("Test.DestroyingHook")
        .Base<StateHook>()
        .Field("rebind", &DestroyingHook::rebind);
}

class StateHookTest : public AnimTest {
  protected:
    void SetUp() override {
        AnimTest::SetUp();
        RegisterHooks();
        g_calls.clear();
    }
    // Builds states A and B with one recording hook each and a transition from A to B that waits
    // for the Bool "Go" and lasts `duration`. B names its hook type without the "Test." prefix, so
    // the tests using this also cover lookup by short name.
    AnimatorController* TwoStates(float duration) {
        return Controller(std::string(R"({
          "parameters": [{"name": "Go", "type": "Bool"}],
          "layers": [{"states": [
            {"name": "A", "hooks": [{"type": "Test.RecordingHook", "fields": {"label": "a", "limit": 3}}],
             "transitions": [{"to": "B", "duration": )") +
                          std::to_string(duration) + R"(, "conditions": [{"parameter": "Go"}]}]},
            {"name": "B", "hooks": [{"type": "RecordingHook", "fields": {"label": "b"}}]}]}]
        })");
    }
};

TEST_F(StateHookTest, EachAnimatorGetsItsOwnInstancesWithTheAssetsFields) {
    AnimatorController* c = TwoStates(0);
    Animator* first = MakeAnimator(c, "First");
    Animator* second = MakeAnimator(c, "Second");
    auto* h1 = first->GetBehaviour<RecordingHook>();
    auto* h2 = second->GetBehaviour<RecordingHook>();
    ASSERT_NE(h1, nullptr);
    ASSERT_NE(h2, nullptr);
    EXPECT_NE(h1, h2);
    EXPECT_EQ(h1->label, "a");
    EXPECT_EQ(h1->limit, 3);
    EXPECT_EQ(first->GetBehaviours<RecordingHook>().size(), 2u);
    EXPECT_EQ(first->GetBehaviours<RecordingHook>()[1]->label, "b");

    // Changing one animator's hook must leave the other's alone, which would fail if both shared
    // the instance held by the asset.
    h1->label = "changed";
    // The first tick enters the state and the next three update it, so both hooks have 3 updates
    // here.
    Ticks(4, 0.125);
    EXPECT_EQ(h2->label, "a");
    EXPECT_EQ(h1->owner, "First");
    EXPECT_EQ(h2->owner, "Second");
    second->SetEnabled(false);
    Ticks(2, 0.125);
    // Two more ticks reach only the enabled animator: 3 + 2 = 5 updates, and 5 * 0.125 = 0.625 for
    // its last normalized time.
    EXPECT_EQ(h1->updates, 5);
    EXPECT_EQ(h2->updates, 3);
    EXPECT_FLOAT_EQ(h1->lastTime, 0.625f);
}

TEST_F(StateHookTest, InstantTransitionExitsThenEnters) {
    Animator* a = MakeAnimator(TwoStates(0));
    Ticks(2, 0.125);
    a->SetBool("Go", true);
    Ticks(2, 0.125);
    // Tick by tick: enter A; update A; exit A and enter B; update B. The tick that switches gives
    // neither state an update.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:enter0", "a:update", "a:exit", "b:enter0", "b:update"}));
}

TEST_F(StateHookTest, TimedTransitionEntersFirstAndExitsTheSourceAtTheEnd) {
    Animator* a = MakeAnimator(TwoStates(0.25f));
    Tick(0.125);
    a->SetBool("Go", true);
    Ticks(4, 0.125);
    // Tick by tick: enter A; enter B and update A; update both; exit A and update B; update B. The
    // 0.25 duration spans two ticks of 0.125, so A gets its exit two ticks after B's enter.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:enter0", "b:enter0", "a:update", "a:update", "b:update",
                                                 "a:exit", "b:update", "b:update"}));
}

TEST_F(StateHookTest, UnknownHookTypesAndFieldsAreReportedAndSkipped) {
    LogCapture log;
    Animator* a = MakeAnimator(Controller(R"({
      "layers": [{"states": [{"name": "A", "hooks": [
        {"type": "Test.NoSuchHook"},
        {"type": "Engine.Animator"},
        {"type": "Test.RecordingHook", "fields": {"label": "x", "colour": 3}}]}]}]
    })"));
    // The unregistered type and the registered type that is not a hook are both rejected before
    // any hook is asked for.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("\"Test.NoSuchHook\" is not a registered state hook type"));
    ASSERT_EQ(a->Hooks().size(), 1u);
    // The third error appears only with the Hooks() call above, when the hook is created and its
    // fields are applied. The bad field costs nothing else: the hook stays and "label" is still
    // set.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains("colour: unknown field of Test.RecordingHook"));
    EXPECT_EQ(a->GetBehaviour<RecordingHook>()->label, "x");
}

TEST_F(StateHookTest, HookThatDestroysItsAnimatorEndsTheUpdateSafely) {
    Controller(R"({"layers": [{"states": [{"name": "A", "hooks": [{"type": "Test.DestroyingHook"}]}]}]})");
    auto* c = Assets::Load<AnimatorController>("test/controller.json");
    Animator* a = MakeAnimator(c);
    // Ref turns false once its object is destroyed, so it can be tested after the tick, while the
    // raw pointer must not be used.
    Ref<Animator> ref = a;
    Tick(0.125);
    EXPECT_FALSE(ref);
    // Further ticks show that the runtime no longer updates the destroyed animator.
    Ticks(2, 0.125);
}

TEST_F(StateHookTest, HookThatRebindsItsAnimatorDoesNotRunFreedHooks) {
    Animator* a = MakeAnimator(Controller(R"({"layers": [{"states": [
      {"name": "A", "hooks": [{"type": "Test.DestroyingHook", "fields": {"rebind": true}},
                              {"type": "Test.RecordingHook", "fields": {"label": "after"}}]}]}]})"));
    // In each tick the first hook rebinds during enter, so the second hook, from the same set,
    // must not get its own enter call.
    Ticks(3, 0.125);
    // Each update restarts the state: the rebind retires the hooks of that update.
    EXPECT_TRUE(g_calls.empty());
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("A"));
}

}  // namespace
