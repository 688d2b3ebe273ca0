/*
 * Runs animators frame by frame and checks what comes out: bone poses, layer and blend tree
 * weights, clip events, root motion, look-at and limb IK. The tests build clips and controllers in
 * code, tick in fixed steps, then read transforms or recorded calls. The first tick enters a state
 * at time 0 without advancing it, so after n ticks the clip stands at n - 1 steps, and the tick
 * counts are chosen for that. Event handlers write to one global list, which the event fixture
 * empties before each test.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace engine;
using anim_test::AnimTest;

namespace {

// Angle of a rotation about the X axis, in degrees.
float PitchOf(const Quaternion& q) {
    // A turn by a about X has x = sin(a/2) and w = cos(a/2), so twice the atan2 gives a back with
    // its sign. For 90 degrees x and w are equal, atan2 gives 45, and the result is 90.
    return 2 * std::atan2(q.x, q.w) * 180 / 3.14159265f;
}

class PoseTest : public AnimTest {
  protected:
    // Character/metarig/hips/spine
    Animator* Rigged(AnimatorController* c) {
        Animator* a = MakeAnimator(c);
        Transform* metarig = AddBone(a->GetTransform(), "metarig", Vector3::Zero());
        hips_ = AddBone(metarig, "hips", {0, 1, 0});
        spine_ = AddBone(hips_, "spine", {0, 0.2f, 0});
        return a;
    }
    // Null until Rigged has run. A second call to Rigged points both at the new rig.
    Transform* hips_ = nullptr;
    Transform* spine_ = nullptr;
};

TEST_F(PoseTest, ClipTurnsItsBoneAlongTheKeys) {
    TurnClip("test/nod.json", "metarig/hips/spine", 90);
    Animator* a =
        Rigged(Controller(R"({"layers": [{"states": [{"name": "Nod", "motion": "test/nod.json"}]}]})"));
    Tick(0.125);
    EXPECT_NEAR(PitchOf(spine_->LocalRotation()), 0, 1e-3f);
    // Four steps of 0.125 s bring the 1 s clip to its middle, so half of the 90 degrees. The step
    // is a power of two, which keeps the summed times exact.
    Ticks(4, 0.125);
    EXPECT_NEAR(PitchOf(spine_->LocalRotation()), 45, 1e-3f);
    EXPECT_TRUE(hips_->LocalRotation().Equals(Quaternion::Identity()));  // not animated
    Ticks(8, 0.125);                                                     // a one-shot holds its last pose
    EXPECT_NEAR(PitchOf(spine_->LocalRotation()), 90, 1e-3f);
    (void)a;
}

TEST_F(PoseTest, PathsBindThroughADeeperModelAndRebindFindsLateBones) {
    TurnClip("test/nod.json", "metarig/hips", 90);
    Animator* a =
        MakeAnimator(Controller(R"({"layers": [{"states": [{"name": "Nod", "motion": "test/nod.json"}]}]})"));
    // The first tick binds the tracks while the object still has no children, so the hips made
    // below are not found.
    Tick(0.125);
    Transform* model = AddBone(a->GetTransform(), "Model", Vector3::Zero());
    // Here metarig lies one level deeper than the track path "metarig/hips" says, under "Model",
    // so the binding has to search below the animator's direct children.
    Transform* hips = AddBone(AddBone(model, "metarig", Vector3::Zero()), "hips", {0, 1, 0});
    Ticks(4, 0.125);
    EXPECT_TRUE(hips->LocalRotation().Equals(Quaternion::Identity()));  // bound before the bone existed
    // Rebind also starts the state over: the next tick enters at 0 and four more reach 0.5 s. Had
    // the old time run on, the one-shot would already stand at 90.
    a->Rebind();
    Tick(0.125);
    Ticks(4, 0.125);
    EXPECT_NEAR(PitchOf(hips->LocalRotation()), 45, 1e-3f);
}

TEST_F(PoseTest, DisabledAnimatorLeavesBonesToOthers) {
    TurnClip("test/nod.json", "metarig/hips", 90, 1, true);
    Animator* a =
        Rigged(Controller(R"({"layers": [{"states": [{"name": "Nod", "motion": "test/nod.json"}]}]})"));
    Ticks(3, 0.125);
    a->SetEnabled(false);
    // The clip loops, so an animator that still ran would turn the hips away from this value in
    // the three ticks that follow.
    hips_->SetLocalRotation(Quaternion::AngleAxis(-30, Vector3::Right()));
    Ticks(3, 0.125);
    EXPECT_NEAR(PitchOf(hips_->LocalRotation()), -30, 1e-3f);
}

struct LayerCase {
    const char* blending;
    // Pasted into the controller as raw JSON, so it must be a valid array. An empty one leaves the
    // layer acting on both bones.
    const char* mask;
    float weight;
    float hips, spine;  // expected pitch in degrees
};

class LayerTest : public PoseTest, public ::testing::WithParamInterface<LayerCase> {};

// Base layer: hips and spine at 30; layer 1 (kept at its last key): both at 90, or +20 when additive.
TEST_P(LayerTest, LayersBlendByWeightMaskAndMode) {
    const LayerCase& c = GetParam();
    auto* base = new AnimationClip();
    base->length = 1;
    base->wrapMode = WrapMode::Loop;
    // One key holds its rotation for the whole clip, so the base pose does not depend on the time
    // at which it is read.
    for (const char* bone : {"metarig/hips", "metarig/hips/spine"})
        base->tracks.push_back(
            {bone, {{0, Quaternion::AngleAxis(30, Vector3::Right())}}, {}, KeyInterpolation::Linear});
    Assets::Put("test/base.json", typeid(AnimationClip), base);
    const bool additive = std::string(c.blending) == "Additive";
    // Short on purpose: six ticks put the layer at 0.625 s, well past the end at 0.25 s, so the
    // last key is what gets measured.
    auto* over = new AnimationClip();
    over->length = 0.25f;
    for (const char* bone : {"metarig/hips", "metarig/hips/spine"})
        over->tracks.push_back({bone,
                                {{0, Quaternion::Identity()},
                                 {0.25f, Quaternion::AngleAxis(additive ? 20.0f : 90.0f, Vector3::Right())}},
                                {},
                                KeyInterpolation::Linear});
    Assets::Put("test/over.json", typeid(AnimationClip), over);
    Animator* a = Rigged(Controller(std::string(R"({"layers": [
      {"name": "Base", "states": [{"name": "Stand", "motion": "test/base.json"}]},
      {"name": "Upper", "weight": 1, "blending": ")") +
                                    c.blending + R"(", "mask": )" + c.mask + R"(,
       "states": [{"name": "Aim", "motion": "test/over.json"}]}]})"));
    // Replaces the weight of 1 written in the JSON, so the result shows whether the setter takes
    // effect.
    a->SetLayerWeight(1, c.weight);
    Ticks(6, 0.125);
    EXPECT_EQ(a->GetLayerIndex("Upper"), 1);
    EXPECT_FLOAT_EQ(a->GetLayerWeight(1), c.weight);
    // Both are local rotations, so the pitch of the hips does not count into that of the spine.
    EXPECT_NEAR(PitchOf(hips_->LocalRotation()), c.hips, 1e-2f);
    EXPECT_NEAR(PitchOf(spine_->LocalRotation()), c.spine, 1e-2f);
}

// Override at weight 0.5 lies halfway between 30 and 90, so 60. Additive at weight 1 adds 20 to
// 30. At 0.5 it adds 10, which gives the spine 40, while the hips lie outside the mask and keep
// 30.
INSTANTIATE_TEST_SUITE_P(Layers, LayerTest,
                         ::testing::Values(LayerCase{"Override", "[]", 1, 90, 90},
                                           LayerCase{"Override", "[]", 0.5f, 60, 60},
                                           LayerCase{"Override", "[]", 0, 30, 30},
                                           LayerCase{"Override", R"(["spine"])", 1, 30, 90},
                                           LayerCase{"Additive", "[]", 1, 50, 50},
                                           LayerCase{"Additive", R"(["spine"])", 0.5f, 30, 40}),
                         [](const auto& info) {
                             return std::string(info.param.blending) + std::to_string(info.index);
                         });

struct BlendCase {
    const char* type;
    float x, y;
    std::vector<float> weights;  // per child, in the order listed
};

class BlendTreeTest : public AnimTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(BlendTreeTest, ChildWeightsFollowTheParameters) {
    const BlendCase& c = GetParam();
    const char* names[] = {"test/c0.json", "test/c1.json", "test/c2.json", "test/c3.json", "test/c4.json"};
    // The clips last 1 to 5 s. Unequal lengths let the state's length show the weights: Simple1D
    // at 0.25 gives 0.75 * 1 + 0.25 * 2 = 1.25 s.
    for (int i = 0; i < 5; ++i) RootClip(names[i], 0, 0, 1.0f + static_cast<float>(i));
    const bool oneD = std::string(c.type) == "Simple1D";
    // The 1D tree has three children at 0, 1 and 2. The 2D trees have five: the centre, then the
    // points up, right, down and left of it, in the order in which the expected weights are
    // listed.
    std::string children =
        oneD
            ? R"([{"motion": "test/c0.json", "threshold": 0}, {"motion": "test/c1.json", "threshold": 1},
                                      {"motion": "test/c2.json", "threshold": 2}])"
            : R"([{"motion": "test/c0.json", "position": [0, 0]}, {"motion": "test/c1.json", "position": [0, 1]},
                                      {"motion": "test/c2.json", "position": [1, 0]}, {"motion": "test/c3.json", "position": [0, -1]},
                                      {"motion": "test/c4.json", "position": [-1, 0]}])";
    Animator* a = MakeAnimator(Controller(std::string(R"({
      "parameters": [{"name": "X", "type": "Float"}, {"name": "Y", "type": "Float"}],
      "layers": [{"states": [{"name": "Move", "motion": {"type": ")") +
                                          c.type + R"(", "parameter": "X", "parameterY": "Y", "children": )" +
                                          children + "}}]}]}"));
    a->SetFloat("X", c.x);
    a->SetFloat("Y", c.y);
    // Read without a tick, so the weights have to follow from the parameters as they stand.
    std::vector<AnimatorClipInfo> info = a->GetCurrentAnimatorClipInfo(0);
    // Starts at 0, so a child that the clip info leaves out counts as having no weight.
    std::vector<float> got(c.weights.size(), 0.0f);
    float length = 0;
    for (const AnimatorClipInfo& ci : info)
        for (size_t i = 0; i < got.size(); ++i)
            if (ci.clip->GetName() == names[i]) {
                got[i] = ci.weight;
                length += ci.weight * ci.clip->length;
            }
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.weights[i], 1e-4f) << "child " << i;
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).length, length, 1e-4f);
}

// Values beyond the children are clamped: X at -1 gives all weight to the first child, X at 9 to
// the last, and (0, -2) to the one at (0, -1). Between children the weights add up to 1, so (0.25,
// 0.25) leaves 0.5 for the centre.
INSTANTIATE_TEST_SUITE_P(
    Trees, BlendTreeTest,
    ::testing::Values(BlendCase{"Simple1D", -1, 0, {1, 0, 0}},
                      BlendCase{"Simple1D", 0.25f, 0, {0.75f, 0.25f, 0}},
                      BlendCase{"Simple1D", 1.5f, 0, {0, 0.5f, 0.5f}}, BlendCase{"Simple1D", 9, 0, {0, 0, 1}},
                      BlendCase{"SimpleDirectional2D", 0, 0, {1, 0, 0, 0, 0}},
                      BlendCase{"SimpleDirectional2D", 0, 1, {0, 1, 0, 0, 0}},
                      BlendCase{"SimpleDirectional2D", 0.5f, 0.5f, {0, 0.5f, 0.5f, 0, 0}},
                      BlendCase{"SimpleDirectional2D", 0.25f, 0.25f, {0.5f, 0.25f, 0.25f, 0, 0}},
                      BlendCase{"SimpleDirectional2D", 0, -2, {0, 0, 0, 1, 0}},
                      BlendCase{"FreeformCartesian2D", 0, 0.5f, {0.5f, 0.5f, 0, 0, 0}},
                      BlendCase{"FreeformCartesian2D", -1, 0, {0, 0, 0, 0, 1}}),
    [](const auto& info) { return std::string(info.param.type) + std::to_string(info.index); });

// ---- Clip events ----

struct Received {
    std::vector<std::string> calls;
};
// Outlives the single test, so EventTest::SetUp resets it. The order of its entries is the order
// in which the handlers ran.
Received g_received;

// One handler for each form of argument: none, int, float, string, bool, object, and a bool with
// an object. They write what they got as text, so that a whole run can be compared with one list
// of strings.
class EventReceiver : public Behaviour {
  public:
    void Footsteps() { g_received.calls.push_back("Footsteps"); }
    void OnInt(int v) { g_received.calls.push_back("int " + std::to_string(v)); }
    // std::to_string prints six decimals, so 1.5 is recorded as "1.500000".
    void OnFloat(float v) { g_received.calls.push_back("float " + std::to_string(v)); }
    void OnText(std::string v) { g_received.calls.push_back("text " + v); }
    void OnFlag(bool v) { g_received.calls.push_back(v ? "flag on" : "flag off"); }
    void OnObject(GameObject* go) {
        g_received.calls.push_back("object " + (go ? go->GetName() : std::string("none")));
    }
    void OnHide(bool on, GameObject* go) {
        g_received.calls.push_back(std::string(on ? "hide " : "show ") +
                                   (go ? go->GetName() : std::string("none")));
    }
};

class EventTest : public PoseTest {
  protected:
    void SetUp() override {
        PoseTest::SetUp();
        g_received = {};
        // Clip events name their method as text, and this registration ties that text to the
        // members. A new handler has to be added here as well as to the class.
        TypeRegistry::Instance()
            .Type<EventReceiver>("Test.EventReceiver")
            .Base<Behaviour>()
            .Method("Footsteps", &EventReceiver::Footsteps)
            .Method("OnInt", &EventReceiver::OnInt)
            .Method("OnFloat", &EventReceiver::OnFloat)
            .Method("OnText", &EventReceiver::OnText)
            .Method("OnFlag", &EventReceiver::OnFlag)
            .Method("OnObject", &EventReceiver::OnObject)
            .Method("OnHide", &EventReceiver::OnHide);
        std::string error;
        // The events are spread over a looping clip of 1 s. The object argument is a path below
        // the animator, and the last event names a method that the receiver does not have, to
        // bring out the error.
        AnimationClip* clip = AnimationClip::Parse(R"({"name": "Walk", "length": 1, "loop": true, "events": [
            {"time": 0, "function": "Footsteps"},
            {"time": 0.2, "function": "OnInt", "int": 7},
            {"time": 0.4, "function": "OnFloat", "float": 1.5},
            {"time": 0.5, "function": "OnText", "string": "step"},
            {"time": 0.6, "function": "OnFlag", "bool": true},
            {"time": 0.7, "function": "OnObject", "object": "metarig/hips"},
            {"time": 0.8, "function": "NotImplemented"}]})",
                                                   "test/walk.json", error);
        // A failed ASSERT leaves SetUp with animator_ still null, and gtest then skips the test
        // body.
        ASSERT_NE(clip, nullptr) << error;
        Assets::Put("test/walk.json", typeid(AnimationClip), clip);
        animator_ =
            Rigged(Controller(R"({"layers": [{"states": [{"name": "Walk", "motion": "test/walk.json"}]}]})"));
        animator_->GetGameObject()->AddComponent<EventReceiver>();
    }
    Animator* animator_ = nullptr;
};

TEST_F(EventTest, EventsCallNamedMethodsWithTheirArgumentOncePerPass) {
    LogCapture log;
    Tick(0.125);  // enters at 0: the event at 0 fires
    // Eight steps of 0.125 s end exactly at 1 s, where the clip wraps and the event at 0 fires
    // again. That is why "Footsteps" both opens and closes the list.
    Ticks(8, 0.125);
    EXPECT_EQ(g_received.calls, (std::vector<std::string>{"Footsteps", "int 7", "float 1.500000", "text step",
                                                          "flag on", "object hips", "Footsteps"}));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("animation event NotImplemented of clip Walk has no receiver on Character"));
    Ticks(8, 0.125);
    // Seven calls from before plus six from the second pass: int, float, text, flag, object and
    // the next "Footsteps". The event without a receiver records nothing.
    EXPECT_EQ(g_received.calls.size(), 13u);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);  // reported once
}

TEST_F(EventTest, AnEventCarriesTwoArguments) {
    std::string error;
    AnimationClip* clip = AnimationClip::Parse(R"({"name": "GetIn", "length": 1, "events": [
        {"time": 0.3, "function": "OnHide", "args": [{"bool": true}, {"object": "metarig/hips/spine"}]},
        {"time": 0.6, "function": "OnHide", "args": [{"bool": false}]}]})",
                                               "test/getin.json", error);
    ASSERT_NE(clip, nullptr) << error;
    ASSERT_EQ(clip->events.size(), 2u);
    EXPECT_EQ(clip->events[0].args.size(), 2u);
    Assets::Put("test/getin.json", typeid(AnimationClip), clip);
    // Switches off the animator from SetUp, whose Walk events would otherwise land in the same
    // global list.
    animator_->GetGameObject()->SetActive(false);
    Animator* seated =
        Rigged(Controller(R"({"layers": [{"states": [{"name": "GetIn", "motion": "test/getin.json"}]}]})",
                          "test/getin-c.json"));
    seated->GetGameObject()->AddComponent<EventReceiver>();
    // The clip then stands at 0.875 s, past both events.
    Ticks(8, 0.125);
    EXPECT_EQ(g_received.calls, (std::vector<std::string>{"hide spine", "show none"}))
        << "a missing second argument arrives as none";
}

TEST_F(EventTest, ALongFrameFiresEveryEventItPasses) {
    Tick(0.125);
    Tick(0.25);  // 0 .. 0.25 after the start frame: the 0.2 event
    // "Footsteps" from the entering tick and the int event at 0.2.
    ASSERT_EQ(g_received.calls.size(), 2u);
    Tick(0.25);  // 0.25 .. 0.5
    // Both the event at 0.4 and the one at 0.5 fire: the end of a step belongs to it.
    EXPECT_EQ(g_received.calls.size(), 4u);
}

TEST_F(EventTest, SwitchedOffEventsStaySilent) {
    animator_->fireEvents = false;
    // Ten ticks reach 1.125 s, more than a full pass, so each event of the clip had its turn.
    Ticks(10, 0.125);
    EXPECT_TRUE(g_received.calls.empty());
}

// ---- Root motion ----

class Mover : public Behaviour {
  public:
    Vector3 total;
    int calls = 0;
    // Adds up the deltas without moving the object. If the object still moves, the animator has
    // applied root motion itself in spite of the handler.
    void OnAnimatorMove() override {
        ++calls;
        total += GetComponent<Animator>()->DeltaPosition();
    }
};

class RootMotionTest : public AnimTest {
  protected:
    Animator* Walker(float speed, float yaw = 0) {
        // The clip lasts only 0.5 s, so runs of a second cross the loop point, where the root keys
        // jump back to the start. The motion must not jump with them.
        RootClip("test/walk.json", speed, yaw, 0.5f);
        Animator* a = MakeAnimator(
            Controller(R"({"layers": [{"states": [{"name": "Walk", "motion": "test/walk.json"}]}]})"));
        a->applyRootMotion = true;
        return a;
    }
};

TEST_F(RootMotionTest, RootMotionMovesTheObjectAtTheClipsSpeedAcrossLoops) {
    Animator* a = Walker(2);
    Transform* t = a->GetTransform();
    t->SetRotation(Quaternion::AngleAxis(90, Vector3::Up()));  // faces +x
    Tick(0.125);                                               // enters: no motion yet
    Ticks(12, 0.125);                                          // 1.5 s = three loops of the 0.5 s clip
    EXPECT_NEAR(t->Position().x, 3.0f, 1e-3f);
    EXPECT_NEAR(t->Position().z, 0.0f, 1e-3f);
    EXPECT_NEAR(a->Velocity().x, 2.0f, 1e-3f);
    // The delta is that of the last frame alone: 2 * 0.125 = 0.25.
    EXPECT_NEAR(a->DeltaPosition().x, 0.25f, 1e-4f);
}

TEST_F(RootMotionTest, RootRotationTurnsTheObject) {
    Animator* a = Walker(0, 90);
    Tick(0.125);
    // One second is two loops, and each adds the clip's 45 degrees.
    Ticks(8, 0.125);
    EXPECT_NEAR(Quaternion::Angle(a->GetTransform()->Rotation(), Quaternion::AngleAxis(90, Vector3::Up())), 0,
                0.1f);
    // The angular velocity is in radians per second, although the clip was made with degrees.
    EXPECT_NEAR(a->AngularVelocity().y, 90 * 3.14159265f / 180, 1e-3f);
}

TEST_F(RootMotionTest, ScaledCharacterCoversScaledDistance) {
    Animator* a = Walker(1);
    a->GetTransform()->SetLocalScale({2, 2, 2});
    Tick(0.125);
    Ticks(8, 0.125);
    // One second at speed 1 covers 1 unit, doubled by the scale.
    EXPECT_NEAR(a->GetTransform()->Position().z, 2.0f, 1e-3f);
}

TEST_F(RootMotionTest, OnAnimatorMoveTakesOverAndApplyRootMotionOffOnlyReports) {
    Animator* a = Walker(2);
    auto* mover = a->GetGameObject()->AddComponent<Mover>();
    Tick(0.125);
    Ticks(4, 0.125);
    EXPECT_EQ(mover->calls, 5);  // every update, whatever applyRootMotion says
    // Four steps of 0.25 each; the entering tick is counted as a call but adds no distance.
    EXPECT_NEAR(mover->total.z, 1.0f, 1e-4f);
    EXPECT_TRUE(a->GetTransform()->Position().Equals(Vector3::Zero()));

    // With the handler disabled and applyRootMotion off, nothing is left that moves the object,
    // yet the animator must still report the motion.
    mover->SetEnabled(false);
    a->applyRootMotion = false;
    Ticks(4, 0.125);
    EXPECT_TRUE(a->GetTransform()->Position().Equals(Vector3::Zero()));
    EXPECT_NEAR(a->DeltaPosition().z, 0.25f, 1e-4f);
    // This is 0.25 and not 1 after four steps: the object's place at zero plus the last frame's
    // delta, not a running sum.
    EXPECT_NEAR(a->RootPosition().z, 0.25f, 1e-4f);
}

TEST_F(RootMotionTest, GlueHandlerCanTakeRootMotion) {
    Animator* a = Walker(2);
    int routed = 0;
    // The handler is static, so it serves every animator, and it captures a local by reference. It
    // therefore has to be taken out again before the test returns. Returning true claims the
    // motion, and the object stays put although applyRootMotion is on.
    Animator::SetRootMotionHandler([&](Animator& animator) {
        ++routed;
        return animator.GetGameObject()->GetName() == "Character";
    });
    Ticks(3, 0.125);
    Animator::SetRootMotionHandler(nullptr);
    EXPECT_EQ(routed, 3);
    EXPECT_TRUE(a->GetTransform()->Position().Equals(Vector3::Zero()));
}

// ---- Humanoid bones and IK ----

class LookAtDriver : public Behaviour {
  public:
    Vector3 target;
    // The defaults turn the head alone, fully and without a limit.
    float weight = 1, body = 0, head = 1, clamp = 0;
    AvatarIKGoal goal = AvatarIKGoal::LeftHand;
    Vector3 goalPosition;
    float goalWeight = 0;
    std::vector<int> layers;
    // Passes on the fields anew in each IK pass, so a test only changes a field and ticks to see
    // the effect. With goalWeight at 0 the limb keeps its pose.
    void OnAnimatorIK(int layer) override {
        layers.push_back(layer);
        auto* a = GetComponent<Animator>();
        a->SetLookAtWeight(weight, body, head, 0, clamp);
        a->SetLookAtPosition(target);
        a->SetIKPosition(goal, goalPosition);
        a->SetIKPositionWeight(goal, goalWeight);
    }
};

class HumanoidTest : public AnimTest {
  protected:
    void SetUp() override {
        AnimTest::SetUp();
        Avatar* avatar = TestSkeleton();
        // The state has no motion, so the bones stand in their rest pose and whatever turns them
        // comes from IK.
        animator_ = MakeAnimator(Controller(R"({"layers": [{"states": [{"name": "Idle"}]}]})"));
        animator_->SetAvatar(avatar);
        bones_ = BuildSkeleton(*avatar, animator_->GetTransform());
        driver_ = animator_->GetGameObject()->AddComponent<LookAtDriver>();
    }
    Transform* Bone(const char* name) { return animator_->GetTransform()->FindDeep(name); }
    Animator* animator_ = nullptr;
    LookAtDriver* driver_ = nullptr;
    std::vector<Transform*> bones_;
};

TEST_F(HumanoidTest, BonesAreFoundByHumanoidRole) {
    EXPECT_TRUE(animator_->IsHuman());
    struct {
        HumanBodyBones role;
        const char* name;
    } cases[] = {{HumanBodyBones::Hips, "hips"},
                 {HumanBodyBones::Head, "head"},
                 {HumanBodyBones::LeftFoot, "foot.L"},
                 {HumanBodyBones::RightToes, "toe.R"},
                 {HumanBodyBones::LeftLowerArm, "forearm.L"},
                 {HumanBodyBones::Chest, "chest"}};
    for (const auto& c : cases) {
        Transform* t = animator_->GetBoneTransform(c.role);
        ASSERT_NE(t, nullptr) << c.name;
        EXPECT_EQ(t->GetGameObject()->GetName(), c.name);
    }
    // Both must give null: the test skeleton has no bone in the Jaw role, and LastBone is not
    // given to any bone.
    EXPECT_EQ(animator_->GetBoneTransform(HumanBodyBones::Jaw), nullptr);
    EXPECT_EQ(animator_->GetBoneTransform(HumanBodyBones::LastBone), nullptr);
}

// The animator gets an avatar and bones but no controller and no tick, so the lookup may depend on
// neither.
TEST_F(HumanoidTest, BoneLookupWorksWithoutAController) {
    Avatar* avatar = Assets::Load<Avatar>("test/skeleton.json");
    GameObject* other = GameObject::Create("Model");
    auto* a = other->AddComponent<Animator>();
    a->SetAvatar(avatar);
    BuildSkeleton(*avatar, other->GetTransform());
    ASSERT_NE(a->GetBoneTransform(HumanBodyBones::Head), nullptr);
    // The fixture's own animator has a skeleton with the same bone names, so the root shows that
    // the head found belongs to this object.
    EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::Head)->Root(), other->GetTransform());
}

TEST_F(HumanoidTest, LookAtTurnsTheHeadOntoTheTarget) {
    Transform* head = Bone("head");
    driver_->target = head->Position() + Vector3{5, 0, 5};  // 45 degrees to the right
    Ticks(2, 0.02);
    // One IK pass per update, for layer 0.
    EXPECT_EQ(driver_->layers, (std::vector<int>{0, 0}));
    const Vector3 facing = head->Rotation() * Vector3::Forward();
    EXPECT_NEAR(Vector3::Angle(facing, Vector3{1, 0, 1}), 0, 0.5f);
    // The pose comes back every update, so the turn does not pile up.
    EXPECT_NEAR(Vector3::Angle(head->Rotation() * Vector3::Forward(), Vector3{1, 0, 1}), 0, 0.5f);
}

TEST_F(HumanoidTest, LookAtClampAndWeightsLimitTheTurn) {
    Transform* head = Bone("head");
    Transform* chest = Bone("chest");
    driver_->target = head->Position() + Vector3{-5, 0, -5};  // 135 degrees to the left
    driver_->clamp = 0.5f;                                    // at most 90
    driver_->body = 0.5f;
    Tick(0.02);
    // The target lies 135 degrees to the left and the clamp stops the turn at 90, so the head
    // faces straight left. The chest takes part of the turn, and as the head hangs below it, the
    // two together must still make 90.
    const Vector3 facing = head->Rotation() * Vector3::Forward();
    EXPECT_NEAR(Vector3::Angle(facing, Vector3::Left()), 0, 0.5f);
    const float chestTurn = Quaternion::Angle(chest->Rotation(), Quaternion::Identity());
    EXPECT_GT(chestTurn, 10.0f);
    EXPECT_LT(chestTurn, 80.0f);
    // Without weight the head is back in its rest rotation after a single tick.
    driver_->weight = 0;
    Tick(0.02);
    EXPECT_NEAR(Quaternion::Angle(head->Rotation(), Quaternion::Identity()), 0, 1e-3f);
}

struct LimbCase {
    AvatarIKGoal goal;
    const char* end;
    Vector3 offset;  // from the limb's root
};

class LimbTest : public HumanoidTest, public ::testing::WithParamInterface<LimbCase> {};

TEST_P(LimbTest, TwoBoneSolverPutsTheEndOnAReachableGoal) {
    const LimbCase& c = GetParam();
    Transform* end = Bone(c.end);
    // Two levels up from the end is the first bone of the limb: from the hand over the forearm to
    // the upper arm.
    Transform* root = end->Parent()->Parent();
    const Vector3 goal = root->Position() + c.offset;
    driver_->goal = c.goal;
    driver_->goalPosition = goal;
    driver_->goalWeight = 1;
    Tick(0.02);
    EXPECT_NEAR(Vector3::Distance(end->Position(), goal), 0, 2e-3f);
    driver_->goalWeight = 0;
    Tick(0.02);
    // With the weight at 0 the limb returns to its rest pose, which shows that the solved pose is
    // not carried over to the next frame.
    EXPECT_GT(Vector3::Distance(end->Position(), goal), 0.05f);
}

// The offsets lie within the reach of the test skeleton. The arm spans about 0.6 and its goals are
// about 0.44 and 0.41 away; the leg spans about 0.9 and its goals are about 0.72 and 0.81 away.
INSTANTIATE_TEST_SUITE_P(
    Limbs, LimbTest,
    ::testing::Values(LimbCase{AvatarIKGoal::LeftHand, "hand.L", {-0.3f, 0.1f, 0.3f}},
                      LimbCase{AvatarIKGoal::RightHand, "hand.R", {0.2f, -0.3f, 0.2f}},
                      LimbCase{AvatarIKGoal::LeftFoot, "foot.L", {0, -0.6f, 0.4f}},
                      LimbCase{AvatarIKGoal::RightFoot, "foot.R", {0.1f, -0.8f, -0.1f}}),
    [](const auto& info) {
        // Test names cannot contain a dot, so hand.L becomes hand_L.
        return std::string(info.param.end).replace(std::string(info.param.end).find('.'), 1, "_");
    });

}  // namespace
