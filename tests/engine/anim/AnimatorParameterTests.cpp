/*
 * Tests an animator's parameters through its get and set calls: defaults from the controller,
 * access by name or by hash, warnings for names and types that do not fit, and the damped form of
 * SetFloat. Values are read back straight after they are set, without a frame in between, and
 * damping receives its time step as an argument. The one tick here belongs to the animator without
 * a controller.
 */
#include <cmath>

#include "engine/core/Log.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace engine;
using anim_test::AnimTest;

namespace {

// The defaults differ from 0 and false, so a getter that ignored them would be noticed. The order
// counts too, as a test reads "Melee" at index 1.
const char* kParams = R"({
  "parameters": [
    {"name": "Forward", "type": "Float", "default": 0.5},
    {"name": "Melee", "type": "Int", "default": -2},
    {"name": "OnGround", "type": "Bool", "default": true},
    {"name": "GetIn", "type": "Trigger"}
  ],
  "layers": [{"states": [{"name": "Grounded"}]}]
})";

class ParameterTest : public AnimTest {};

TEST_F(ParameterTest, DefaultsComeFromTheControllerAndValuesRoundTrip) {
    Animator* a = MakeAnimator(Controller(kParams));
    EXPECT_FLOAT_EQ(a->GetFloat("Forward"), 0.5f);
    EXPECT_EQ(a->GetInteger("Melee"), -2);
    EXPECT_TRUE(a->GetBool("OnGround"));
    EXPECT_FALSE(a->GetBool("GetIn"));

    // Values go in by hash and come out by name, or the other way round, so both ways have to
    // reach the same parameter.
    const int melee = Animator::StringToHash("Melee");
    a->SetInteger(melee, 103);
    EXPECT_EQ(a->GetInteger("Melee"), 103);
    a->SetBool("OnGround", false);
    EXPECT_FALSE(a->GetBool(Animator::StringToHash("OnGround")));
    // GetBool also reads a trigger. No update runs in between that could use it up.
    a->SetTrigger(Animator::StringToHash("GetIn"));
    EXPECT_TRUE(a->GetBool("GetIn"));
    a->SetFloat("Forward", -1);
    EXPECT_FLOAT_EQ(a->GetFloat(Animator::StringToHash("Forward")), -1.0f);
    ASSERT_EQ(a->Parameters().size(), 4u);
    EXPECT_EQ(a->Parameters()[1].name, "Melee");
}

TEST_F(ParameterTest, UnknownOrMismatchedParametersWarnOnceAndChangeNothing) {
    Animator* a = MakeAnimator(Controller(kParams));
    LogCapture log;
    a->SetFloat("Turn", 1);
    a->SetFloat("Turn", 2);
    // Reading the missing parameter gives 0 and adds no warning of its own: "Turn" is used three
    // times and the count stays at one.
    EXPECT_FLOAT_EQ(a->GetFloat("Turn"), 0.0f);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("\"Turn\" does not exist"));
    a->SetBool("Forward", true);  // a float
    a->SetInteger("OnGround", 3);
    EXPECT_FLOAT_EQ(a->GetFloat("Forward"), 0.5f);
    EXPECT_TRUE(a->GetBool("OnGround"));
    // One for "Turn" and one each for "Forward" and "OnGround": the limit applies per parameter,
    // not per animator.
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 3);
    EXPECT_TRUE(log.Contains("\"Forward\" is of another type"));
}

TEST_F(ParameterTest, AnimatorWithoutControllerWarnsOnce) {
    Animator* a = MakeAnimator(nullptr);
    LogCapture log;
    a->SetFloat("Speed", 1);
    a->SetTrigger("Blink");
    // Two different names, yet one warning: without a controller it is given once for the
    // animator.
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
    EXPECT_FALSE(a->IsInitialized());
    Tick(0.02);  // and updating does nothing
}

struct DampCase {
    float dampTime;
    float deltaTime;
    float elapsed;
};

class DampTest : public AnimTest, public ::testing::WithParamInterface<DampCase> {};

// A critically damped spring from 0 towards 1 with time constant dampTime / 2 stands at
// 1 - (1 + w t) e^(-w t), w = 2 / dampTime, whatever the step.
TEST_P(DampTest, DampedFloatFollowsTheSpringAtAnyStep) {
    const DampCase& c = GetParam();
    Animator* a = MakeAnimator(Controller(kParams));
    a->SetFloat("Forward", 0);
    // Rounded and not cut off, because 0.1 / 0.02 in floats may land just under 5 and a plain cast
    // would then lose a step.
    const int steps = static_cast<int>(std::lround(c.elapsed / c.deltaTime));
    float previous = 0;
    for (int i = 0; i < steps; ++i) {
        a->SetFloat("Forward", 1, c.dampTime, c.deltaTime);
        const float v = a->GetFloat("Forward");
        EXPECT_GE(v, previous);  // never overshoots back
        EXPECT_LE(v, 1.0f);
        previous = v;
    }
    // With dampTime and elapsed both 0.1, wt is 2 and the curve stands at 1 - 3 e^-2, about 0.594.
    // Five steps of 0.02 and twenty of 0.005 must both arrive there within the tolerance.
    const float wt = 2 * c.elapsed / c.dampTime;
    EXPECT_NEAR(a->GetFloat("Forward"), 1 - (1 + wt) * std::exp(-wt), 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Steps, DampTest,
                         ::testing::Values(DampCase{0.1f, 0.02f, 0.1f}, DampCase{0.1f, 0.005f, 0.1f},
                                           DampCase{0.1f, 0.02f, 0.3f}, DampCase{0.5f, 0.02f, 0.5f},
                                           DampCase{0.5f, 0.1f, 1.0f}, DampCase{0.25f, 1.0f / 60, 0.25f}),
                         [](const auto& info) {
                             // Test names cannot hold a decimal point, so seconds are written as
                             // whole milliseconds; a step of 1/60 s is cut to 16.
                             return "damp" + std::to_string(static_cast<int>(info.param.dampTime * 1000)) +
                                    "ms_step" +
                                    std::to_string(static_cast<int>(info.param.deltaTime * 1000)) +
                                    "ms_after" + std::to_string(static_cast<int>(info.param.elapsed * 1000)) +
                                    "ms";
                         });

// With no damp time the value jumps to its target. With a time step of 0 no time has passed, so
// 0.8 stays although the target is 0.
TEST_F(ParameterTest, ZeroDampTimeSetsAtOnceAndZeroStepHolds) {
    Animator* a = MakeAnimator(Controller(kParams));
    a->SetFloat("Forward", 0.8f, 0, 0.02f);
    EXPECT_FLOAT_EQ(a->GetFloat("Forward"), 0.8f);
    a->SetFloat("Forward", 0.0f, 0.1f, 0);
    EXPECT_FLOAT_EQ(a->GetFloat("Forward"), 0.8f);
}

}  // namespace
