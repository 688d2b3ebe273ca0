/*
 * Drives an Animator through small controller graphs written as inline JSON and checks the state,
 * times and parameters it reports after a counted number of frames. A test builds a graph with
 * Controller, hands it to MakeAnimator, then alternates parameter changes or Play and CrossFade
 * requests with Tick and Ticks, since those take effect on an update and not at the call. The
 * first update only enters the default state at time 0, and a newly entered state likewise starts
 * without advancing, so frame counts run one higher than the elapsed time suggests. Condition
 * modes and transition interruption are run from tables of cases whose fields are spliced into the
 * JSON.
 */
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace engine;
using anim_test::AnimTest;

namespace {

// Idle <-> Locomotion.Walk on Speed, Idle -> Jump on a trigger and back at the end, Dead from anywhere.
const char* kGraph = R"({
  "parameters": [
    {"name": "Speed", "type": "Float"},
    {"name": "Jump", "type": "Trigger"},
    {"name": "Die", "type": "Trigger"},
    {"name": "Revive", "type": "Trigger"}
  ],
  "layers": [{
    "name": "Base Layer",
    "defaultState": "Idle",
    "states": [
      {"name": "Idle", "transitions": [
        {"to": "Walk", "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.1}], "duration": 0},
        {"to": "Jump", "conditions": [{"parameter": "Jump"}], "duration": 0}
      ]},
      {"name": "Jump", "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 1, "duration": 0}]},
      {"name": "Dead", "transitions": [{"to": "Idle", "conditions": [{"parameter": "Revive"}], "duration": 0}]}
    ],
    "stateMachines": [{"name": "Locomotion", "defaultState": "Walk", "states": [
      {"name": "Walk", "tag": "Moving", "transitions": [
        {"to": "Idle", "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 0.1}], "duration": 0}
      ]}
    ]}],
    "anyState": [{"to": "Dead", "conditions": [{"parameter": "Die"}], "duration": 0, "canTransitionToSelf": false}]
  }]
})";

// A state without a motion lasts one second, so at speed 1 each of these frames adds 0.125 to its
// normalized time and eight of them finish it.
constexpr double kDt = 0.125;  // exact in binary, so exit times land on frames

class StateMachineTest : public AnimTest {
  protected:
    // IsName matches the short name as well as the longer paths, so callers can pass "Walk" or
    // "Locomotion.Walk" for the same state. Only layer 0 is examined.
    bool In(Animator* a, const char* state) { return a->GetCurrentAnimatorStateInfo(0).IsName(state); }
};

// Speed starts at 0, which is not above 0.1, so the first check finds Idle. Both transitions have
// duration 0, so the switch is complete within the frame that sees the new value, with no blend to
// wait for.
TEST_F(StateMachineTest, FloatConditionsMoveBetweenStatesAndSubMachines) {
    Animator* a = MakeAnimator(Controller(kGraph));
    Tick(kDt);
    EXPECT_TRUE(In(a, "Idle"));
    a->SetFloat("Speed", 0.5f);
    Tick(kDt);
    EXPECT_TRUE(In(a, "Locomotion.Walk"));
    a->SetFloat("Speed", 0);
    Tick(kDt);
    EXPECT_TRUE(In(a, "Idle"));
}

TEST_F(StateMachineTest, IsNameTakesShortLayerAndFullPaths) {
    Animator* a = MakeAnimator(Controller(kGraph));
    a->SetFloat("Speed", 1);
    // One frame to enter Idle and one to take the transition into Walk.
    Ticks(2, kDt);
    AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Walk"));
    EXPECT_TRUE(info.IsName("Locomotion.Walk"));
    EXPECT_TRUE(info.IsName("Base Layer.Locomotion.Walk"));
    EXPECT_FALSE(info.IsName("Idle"));
    // A path that starts with the layer must also name the sub-machine; leaving out Locomotion
    // gives no match, although "Walk" alone does match.
    EXPECT_FALSE(info.IsName("Base Layer.Walk"));
    EXPECT_TRUE(info.IsTag("Moving"));
    EXPECT_FALSE(info.IsTag("Idle"));
    // The full path hash covers layer, sub-machine and state joined by dots, while the short hash
    // covers the state name alone. Both must agree with StringToHash, so callers can compare
    // against hashes they computed themselves.
    EXPECT_EQ(info.fullPathHash, Animator::StringToHash("Base Layer.Locomotion.Walk"));
    EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Walk"));
    EXPECT_TRUE(a->HasState(0, Animator::StringToHash("Locomotion.Walk")));
    EXPECT_FALSE(a->HasState(0, Animator::StringToHash("Run")));
}

TEST_F(StateMachineTest, HashIsStableAndDistinguishesNames) {
    // The right side is assembled at run time, so equality has to come from the characters and not
    // from a shared literal. The next check shows that case matters.
    EXPECT_EQ(Animator::StringToHash("Forward"), Animator::StringToHash(std::string("For") + "ward"));
    EXPECT_NE(Animator::StringToHash("Forward"), Animator::StringToHash("forward"));
    EXPECT_NE(Animator::StringToHash("Turn"), Animator::StringToHash("Jump"));
}

TEST_F(StateMachineTest, TriggerIsConsumedByTheTransitionThatUsesIt) {
    Animator* a = MakeAnimator(Controller(kGraph));
    Tick(kDt);
    a->SetTrigger("Jump");
    // A trigger reads as a bool while it is pending; it drops back to false once a transition has
    // used it.
    EXPECT_TRUE(a->GetBool("Jump"));
    Tick(kDt);
    EXPECT_TRUE(In(a, "Jump"));
    EXPECT_FALSE(a->GetBool("Jump"));
    // The one-second empty state runs out and returns to Idle, which must not jump again.
    Ticks(9, kDt);
    // The eighth of the nine frames reaches normalized time 1 and leaves Jump, and the ninth is
    // spent in Idle. A trigger that was still set would have started Jump again on that ninth
    // frame.
    EXPECT_TRUE(In(a, "Idle"));
    Ticks(4, kDt);
    EXPECT_TRUE(In(a, "Idle"));
}

TEST_F(StateMachineTest, ResetTriggerCancelsAPendingTrigger) {
    Animator* a = MakeAnimator(Controller(kGraph));
    Tick(kDt);
    a->SetTrigger("Jump");
    a->ResetTrigger("Jump");
    Ticks(3, kDt);
    EXPECT_TRUE(In(a, "Idle"));
}

TEST_F(StateMachineTest, ExitTimeLeavesAtTheGivenNormalizedTime) {
    Animator* a = MakeAnimator(Controller(kGraph));
    Tick(kDt);
    a->SetTrigger("Jump");
    Tick(kDt);  // enters Jump at 0
    // Seven frames of 0.125 give 0.875, just short of the exit time of 1. The frame that entered
    // Jump added nothing.
    Ticks(7, kDt);
    EXPECT_TRUE(In(a, "Jump"));
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.875f);
    Tick(kDt);  // reaches 1
    EXPECT_TRUE(In(a, "Idle"));
}

// Walk has no transition to Dead and sits inside a sub-machine, so arriving in Dead shows that the
// any-state entry applies there too. With canTransitionToSelf off, a second Die has no transition
// to fire, which leaves time running and the trigger set.
TEST_F(StateMachineTest, AnyStateReachesEveryStateButNotItselfWhenSelfIsOff) {
    Animator* a = MakeAnimator(Controller(kGraph));
    a->SetFloat("Speed", 1);
    Ticks(2, kDt);
    ASSERT_TRUE(In(a, "Walk"));
    a->SetTrigger("Die");
    Tick(kDt);
    EXPECT_TRUE(In(a, "Dead"));
    EXPECT_FALSE(a->GetBool("Die"));
    Ticks(3, kDt);
    // Three frames after entry this is above 0, so a restart would show up as a smaller value
    // later.
    const float before = a->GetCurrentAnimatorStateInfo(0).normalizedTime;
    a->SetTrigger("Die");
    Tick(kDt);
    EXPECT_TRUE(In(a, "Dead"));
    EXPECT_GT(a->GetCurrentAnimatorStateInfo(0).normalizedTime, before);  // not restarted
    EXPECT_TRUE(a->GetBool("Die"));                                       // and not consumed
}

// Leaves out canTransitionToSelf, so self transitions are allowed by default. It also names no
// default state, and the listed state is entered anyway.
TEST_F(StateMachineTest, AnyStateToSelfRestartsTheState) {
    Animator* a = MakeAnimator(Controller(R"({
      "parameters": [{"name": "Hit", "type": "Trigger"}],
      "layers": [{"states": [{"name": "Pain"}],
                  "anyState": [{"to": "Pain", "conditions": [{"parameter": "Hit"}], "duration": 0}]}]
    })"));
    // One frame enters Pain and four advance it to 0.5, far enough from 0 for the restart to be
    // visible.
    Ticks(5, kDt);
    EXPECT_GT(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.4f);
    a->SetTrigger("Hit");
    Tick(kDt);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
}

// One row of the condition table: the parameter type and default, the comparison, and whether A
// should move to B. The strings go into the JSON unquoted or quoted as the template dictates, so
// value must be a bare JSON literal such as 0.6 or true.
struct ConditionCase {
    const char* type;
    const char* mode;
    float threshold;
    const char* value;  // JSON default of the parameter
    bool fires;
};

class ConditionTest : public AnimTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(ConditionTest, TransitionFiresOnlyWhenItsConditionHolds) {
    const ConditionCase& c = GetParam();
    // Builds a two-state graph around parameter P. A is listed first and so is the starting state;
    // B has no transitions, so once reached it is kept.
    std::string json = std::string(R"({"parameters": [{"name": "P", "type": ")") + c.type +
                       R"(", "default": )" + c.value + R"(}], "layers": [{"states": [
        {"name": "A", "transitions": [{"to": "B", "duration": 0, "conditions": [
          {"parameter": "P", "mode": ")" +
                       c.mode + R"(", "threshold": )" + std::to_string(c.threshold) + R"(}]}]},
        {"name": "B"}]}]})";
    Animator* a = MakeAnimator(Controller(json));
    // The trigger rows are armed through SetTrigger, the way a trigger is raised at run time,
    // instead of relying on the default in the JSON.
    if (std::string(c.type) == "Trigger" && std::string(c.value) == "true") a->SetTrigger("P");
    Ticks(2, kDt);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).IsName("B"), c.fires);
}

// Rows where the value equals the threshold, such as 0.5 against 0.5, pin Greater and Less as
// strict comparisons. Bool and Trigger rows pass 0 as a threshold because If and IfNot look only
// at the truth of the parameter.
INSTANTIATE_TEST_SUITE_P(
    Modes, ConditionTest,
    ::testing::Values(
        ConditionCase{"Float", "Greater", 0.5f, "0.6", true},
        ConditionCase{"Float", "Greater", 0.5f, "0.5", false},
        ConditionCase{"Float", "Less", 0.5f, "0.4", true}, ConditionCase{"Float", "Less", 0.5f, "0.5", false},
        ConditionCase{"Int", "Greater", 2, "3", true}, ConditionCase{"Int", "Less", 2, "2", false},
        ConditionCase{"Int", "Equals", 3, "3", true}, ConditionCase{"Int", "Equals", 3, "4", false},
        ConditionCase{"Int", "NotEqual", 3, "4", true}, ConditionCase{"Int", "NotEqual", 3, "3", false},
        ConditionCase{"Bool", "If", 0, "true", true}, ConditionCase{"Bool", "If", 0, "false", false},
        ConditionCase{"Bool", "IfNot", 0, "false", true}, ConditionCase{"Bool", "IfNot", 0, "true", false},
        ConditionCase{"Trigger", "If", 0, "true", true}, ConditionCase{"Trigger", "If", 0, "false", false}),
    [](const auto& info) {
        // Several rows share type and mode, and gtest needs unique test names, so the index is
        // appended: the first row becomes FloatGreater0.
        return std::string(info.param.type) + info.param.mode + std::to_string(info.index);
    });

// The clip lasts 0.5 s, so each frame adds 0.25 to the normalized time. That time is not wrapped
// at 1, and an exit time of 0.5 comes round once per pass, at 0.5, 1.5, 2.5 and so on.
TEST_F(StateMachineTest, LoopingStateKeepsCountingPastOneAndExitsOncePerPass) {
    RootClip("test/loop.json", 0, 0, 0.5f, true);
    Animator* a = MakeAnimator(Controller(R"({
      "parameters": [{"name": "Go", "type": "Bool"}],
      "layers": [{"states": [
        {"name": "Loop", "motion": "test/loop.json", "transitions": [
          {"to": "Done", "hasExitTime": true, "exitTime": 0.5, "duration": 0, "conditions": [{"parameter": "Go"}]}]},
        {"name": "Done"}]}]
    })"));
    Tick(kDt);
    Ticks(6, kDt);  // 0.75 s = 1.5 passes
    AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.loop);
    EXPECT_FLOAT_EQ(info.normalizedTime, 1.5f);
    EXPECT_FLOAT_EQ(info.length, 0.5f);
    a->SetBool("Go", true);  // just after the 1.5 mark: waits for 2.5
    // Three frames lead from 1.5 to 2.25, still before the next exit point. The following frame
    // reaches 2.5 and leaves, and one more is spent in Done.
    Ticks(3, kDt);
    EXPECT_TRUE(In(a, "Loop"));
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 2.25f);
    Ticks(2, kDt);
    EXPECT_TRUE(In(a, "Done"));
}

TEST_F(StateMachineTest, SpeedAndSpeedParameterScalePlayback) {
    Animator* a = MakeAnimator(Controller(R"({
      "parameters": [{"name": "ShootSpeed", "type": "Float", "default": 2}],
      "layers": [{"states": [{"name": "Shoot", "speed": 0.5, "speedParameter": "ShootSpeed"}]}]
    })"));
    // The state's speed of 0.5 times the parameter's 2 gives an effective rate of 1, so four
    // frames after entry make 0.5.
    Tick(kDt);
    Ticks(4, kDt);
    AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.5f);
    EXPECT_FLOAT_EQ(info.speed, 0.5f);
    EXPECT_FLOAT_EQ(info.speedMultiplier, 2);
    a->SetFloat("ShootSpeed", -1);  // plays backwards
    // The rate is now 0.5 times -1, so 0.25 s takes 0.125 off 0.5 and leaves 0.375. Setting the
    // animator's own speed to 0 afterwards freezes it there.
    Ticks(2, kDt);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.375f);
    a->speed = 0;
    Ticks(2, kDt);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.375f);
}

TEST_F(StateMachineTest, TimedTransitionBlendsThenCompletes) {
    Animator* a = MakeAnimator(Controller(R"({
      "parameters": [{"name": "Go", "type": "Bool"}],
      "layers": [{"states": [
        {"name": "A", "transitions": [{"to": "B", "duration": 0.5, "conditions": [{"parameter": "Go"}]}]},
        {"name": "B"}]}]
    })"));
    Tick(kDt);
    a->SetBool("Go", true);
    // This frame starts the blend at progress 0. Until it completes, A remains the current state
    // and B is reported as the next one.
    Tick(kDt);
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_TRUE(In(a, "A"));
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("B"));
    EXPECT_TRUE(a->GetAnimatorTransitionInfo(0).IsName("A -> B"));
    // Two frames are 0.25 s of the 0.5 s blend, hence 0.5; two more finish it, B becomes current,
    // and the next state's hash falls back to 0.
    Ticks(2, kDt);
    EXPECT_FLOAT_EQ(a->GetAnimatorTransitionInfo(0).normalizedTime, 0.5f);
    Ticks(2, kDt);
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_TRUE(In(a, "B"));
    EXPECT_EQ(a->GetNextAnimatorStateInfo(0).fullPathHash, 0);
}

// One row of the interruption table: the interruptionSource of the running A to B transition,
// whether the transition to C stands before it in A's list, and whether C should cut in.
struct InterruptCase {
    const char* source;
    bool cutListedFirst;  // ordered interruption: only transitions before the running one cut in
    bool interrupted;
};

class InterruptionTest : public AnimTest, public ::testing::WithParamInterface<InterruptCase> {};

TEST_P(InterruptionTest, SourceTransitionsCutInOnlyWhenAllowed) {
    const std::string cut = R"({"to": "C", "duration": 0, "conditions": [{"parameter": "Cut"}]})";
    const std::string go = std::string(R"({"to": "B", "duration": 1, "interruptionSource": ")") +
                           GetParam().source + R"(", "conditions": [{"parameter": "Go"}]})";
    std::string json = R"({
      "parameters": [{"name": "Go", "type": "Bool"}, {"name": "Cut", "type": "Bool"}],
      "layers": [{"states": [
        {"name": "A", "transitions": [)" +
                       (GetParam().cutListedFirst ? cut + ", " + go : go + ", " + cut) + R"(]},
        {"name": "B"}, {"name": "C"}]}]})";
    Animator* a = MakeAnimator(Controller(json));
    Tick(kDt);
    a->SetBool("Go", true);
    // The first frame starts the one-second blend and the second moves it on, so Cut is raised
    // well inside it.
    Ticks(2, kDt);
    ASSERT_TRUE(a->IsInTransition(0));
    a->SetBool("Cut", true);
    Tick(kDt);
    // The transition to C has duration 0, so an interruption lands in C and ends the blend within
    // one frame. Otherwise A is still blending towards B.
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).IsName("C"), GetParam().interrupted);
    EXPECT_EQ(a->IsInTransition(0), !GetParam().interrupted);
}

// Destination does not interrupt here because the cut belongs to A, the source, and B has no
// transitions of its own.
INSTANTIATE_TEST_SUITE_P(
    Sources, InterruptionTest,
    ::testing::Values(InterruptCase{"None", true, false}, InterruptCase{"Source", true, true},
                      InterruptCase{"Source", false, false}, InterruptCase{"Destination", true, false}),
    [](const auto& info) {
        return std::string(info.param.source) + (info.param.cutListedFirst ? "First" : "Later");
    });

TEST_F(StateMachineTest, PlayJumpsAtTheNextUpdate) {
    Animator* a = MakeAnimator(Controller(kGraph));
    Tick(kDt);
    a->Play("Dead", 0, 0.25f);
    EXPECT_TRUE(In(a, "Idle"));
    // The requested start time of 0.25 is reported unchanged on the frame of the jump; playback
    // adds to it from the next frame.
    Tick(kDt);
    EXPECT_TRUE(In(a, "Dead"));
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
    Tick(kDt);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.375f);
    a->Play("Dead");  // already playing: goes on
    Tick(kDt);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    a->Play("Locomotion.Walk");
    // Speed is still 0, so Walk's own transition back to Idle is already satisfied. The checks
    // must come right after this one frame, before another update can take it.
    Tick(kDt);
    EXPECT_TRUE(In(a, "Walk"));
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
}

TEST_F(StateMachineTest, PlayOfAnUnknownStateWarnsAndStays) {
    Animator* a = MakeAnimator(Controller(kGraph));
    Tick(kDt);
    // Capturing begins before Play, so the single warning is counted whether it is logged at the
    // call or during the update.
    LogCapture log;
    a->Play("Swim");
    Tick(kDt);
    EXPECT_TRUE(In(a, "Idle"));
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
}

TEST_F(StateMachineTest, CrossFadesTakeNormalizedOrFixedDurations) {
    Animator* a = MakeAnimator(Controller(kGraph));
    Tick(kDt);
    a->CrossFade("Dead", 0.5f);  // half of Idle's one second
    Tick(kDt);
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_FLOAT_EQ(a->GetAnimatorTransitionInfo(0).duration, 0.5f);
    Ticks(4, kDt);
    EXPECT_TRUE(In(a, "Dead"));
    // Here both the duration and the offset are in seconds. Idle lasts one second, so an offset of
    // 0.5 s shows as normalized time 0.5 on the first frame of the fade.
    a->CrossFadeInFixedTime("Idle", 0.25f, 0, 0.5f);
    Tick(kDt);
    EXPECT_FLOAT_EQ(a->GetAnimatorTransitionInfo(0).duration, 0.25f);
    EXPECT_FLOAT_EQ(a->GetNextAnimatorStateInfo(0).normalizedTime, 0.5f);
    Ticks(2, kDt);
    EXPECT_TRUE(In(a, "Idle"));
    EXPECT_FALSE(a->IsInTransition(0));
}

// A swap discards the old state and parameters. Asking for a parameter the new graph lacks yields
// 0 and one warning, and a null controller leaves the animator uninitialized, with a state hash of
// 0 even after an update.
TEST_F(StateMachineTest, ControllerSwapRestartsWithTheNewGraph) {
    Animator* a = MakeAnimator(Controller(kGraph));
    a->SetFloat("Speed", 1);
    Ticks(2, kDt);
    ASSERT_TRUE(In(a, "Walk"));
    AnimatorController* other = Controller(R"({
      "parameters": [{"name": "GetUpFromBack", "type": "Bool"}],
      "layers": [{"name": "Wake", "states": [{"name": "Lying", "transitions": [
        {"to": "StandUp", "duration": 0, "conditions": [{"parameter": "GetUpFromBack"}]}]}, {"name": "StandUp"}]}]
    })",
                                           "test/other.json");
    a->SetRuntimeAnimatorController(other);
    EXPECT_EQ(a->GetRuntimeAnimatorController(), other);
    Tick(kDt);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Wake.Lying"));
    a->SetBool("GetUpFromBack", true);
    Tick(kDt);
    EXPECT_TRUE(In(a, "StandUp"));
    LogCapture log;
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 0.0f);  // gone with the old graph
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
    a->SetRuntimeAnimatorController(nullptr);
    EXPECT_FALSE(a->IsInitialized());
    Tick(kDt);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).fullPathHash, 0);
}

// Rebind and re-enabling both show Idle before any further update. With keepStateOnDisable set,
// deactivating the whole object and activating it again keeps Walk.
TEST_F(StateMachineTest, RebindAndReenableStartOverFromTheDefaultState) {
    Animator* a = MakeAnimator(Controller(kGraph));
    a->SetFloat("Speed", 1);
    Ticks(2, kDt);
    ASSERT_TRUE(In(a, "Walk"));
    a->Rebind();
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 0.0f);
    EXPECT_TRUE(In(a, "Idle"));

    a->SetFloat("Speed", 1);
    Ticks(2, kDt);
    a->SetEnabled(false);
    Tick(kDt);
    a->SetEnabled(true);
    EXPECT_TRUE(In(a, "Idle"));

    a->keepStateOnDisable = true;
    a->SetFloat("Speed", 1);
    Ticks(2, kDt);
    a->GetGameObject()->SetActive(false);
    a->GetGameObject()->SetActive(true);
    EXPECT_TRUE(In(a, "Walk"));
}

TEST_F(StateMachineTest, DisabledAnimatorDoesNotAdvance) {
    Animator* a = MakeAnimator(Controller(kGraph));
    // Keeps disabling from resetting the state, so the comparison is about time standing still. By
    // then t is 0.25, which a reset to 0 would change.
    a->keepStateOnDisable = true;
    Ticks(3, kDt);
    const float t = a->GetCurrentAnimatorStateInfo(0).normalizedTime;
    a->SetEnabled(false);
    Ticks(3, kDt);
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, t);
}

TEST_F(StateMachineTest, UnscaledTimeAnimatesAtTimeScaleZero) {
    AnimatorController* c = Controller(kGraph);
    Animator* scaled = MakeAnimator(c, "Scaled");
    Animator* unscaled = MakeAnimator(c, "Unscaled");
    unscaled->updateMode = AnimatorUpdateMode::UnscaledTime;
    // Both animators enter Idle while time still runs normally; only the four frames after that
    // differ between them, giving 0 and 0.5.
    Tick(kDt);
    Time::SetTimeScale(0);
    Ticks(4, kDt);
    EXPECT_FLOAT_EQ(scaled->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    EXPECT_FLOAT_EQ(unscaled->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
}

TEST_F(StateMachineTest, AnimatePhysicsAdvancesInFixedSteps) {
    Animator* a = MakeAnimator(Controller(kGraph));
    a->updateMode = AnimatorUpdateMode::AnimatePhysics;
    Tick(0.02);  // one step: enters
    Ticks(5, 0.02);
    // 0.02 has no exact binary form, so the five summed steps are compared with a tolerance.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f, 1e-5f);
    Tick(0.01);  // half a step: no physics step this frame
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f, 1e-5f);
}

}  // namespace
