// The tweener's moves and turns on the physics step, the speed lines' depth by speed, and the arm
// reach's two-bone solve with its blend, its reach limit and a target it cannot solve.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/helpers/HelpersTypes.h"
#include "game/characters/helpers/RealFixedJoint.h"
#include "game/characters/helpers/SpeedEffect.h"
#include "game/characters/helpers/Tweener.h"
#include "tests/support/RuntimeFixture.h"

namespace helpers_test {
namespace {

using DunorGame::Character::CharacterController::SpeedEffect;
using DunorGame::Character::CharacterController::Tweener;
using DunorGame::GlobalComponent::RealFixedJoint;
using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// Moves objects on 0.02 s physics steps and compares the result with positions, angles and
// callback counts worked out by hand. SetUp registers the physics and helper types and installs
// the physics module in the runtime the base class has made, which has to come before a test adds
// such components. Object makes the bare transforms, placed in the world or, under a parent, in
// its local space. The tweener tests share one Tweener through Instance, the speed test fills a
// SpeedEffect itself, and ArmTest builds on this fixture for the arm.
class HelpersTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        engine::RegisterPhysicsTypes();
        DunorGame::RegisterCharactersHelpersTypes();
        engine::PhysicsModule::Install(Rt());
    }
    static Transform* Object(const char* name, const Vector3& at = Vector3::Zero(),
                             Transform* parent = nullptr) {
        Transform* t = GameObject::Create(name)->GetTransform();
        // Passing false keeps the local values instead of the world pose, so the position set next
        // is an offset from the parent.
        if (parent) t->SetParent(parent, false);
        if (parent)
            t->SetLocalPosition(at);
        else
            t->SetPosition(at);
        return t;
    }
};

// ---- Tweener ----

TEST_F(HelpersTest, AMoveIsLinearAndEndsWithItsCallbackInTheStepThatCompletesItsTime) {
    // The step count is the time divided by 0.02 s, so 0.3 s gives 15. Summed float steps can fall
    // just short of such a time, and the exact count catches a tween that would then finish one
    // step late.
    struct Case {
        float time;
        int steps;
    };
    // 0.02 s steps; a zero time jumps in the first step.
    for (const Case c : {Case{0.1f, 5}, Case{0.3f, 15}, Case{1.0f, 50}, Case{0.0f, 1}}) {
        Transform* t = Object("Moved", {1, 0, 0});
        Tweener* tweener = Tweener::Instance();
        int calls = 0, calledAt = -1;
        tweener->MoveTo(t, {1, 0, 10}, c.time, [&] { ++calls; });
        // The three extra steps would show a callback that is called again or a move that runs
        // past its target.
        for (int step = 1; step <= c.steps + 3; ++step) {
            Tick();
            if (calls == 1 && calledAt < 0) calledAt = step;
            // Integer division picks a step near the middle: step 2 of 5 expects z = 4, and step 7
            // of 15 expects about 4.67. The jump with its single step has no middle to check.
            if (step == c.steps / 2 && c.steps > 1) {
                EXPECT_NEAR(t->Position().z, 10.0f * step / c.steps, 1e-3f) << "time " << c.time;
            }
        }
        EXPECT_EQ(calls, 1) << "time " << c.time;
        EXPECT_EQ(calledAt, c.steps) << "time " << c.time;
        EXPECT_TRUE(t->Position().Equals(Vector3(1, 0, 10))) << "time " << c.time << " ends on its target";
        EXPECT_EQ(tweener->RunningCount(), 0u);
        engine::Destroy(t->GetGameObject());
    }
}

TEST_F(HelpersTest, TwoMovesOfOneTransformRunSideBySideAndTheLaterOneDecides) {
    Transform* t = Object("Moved");
    Tweener* tweener = Tweener::Instance();
    int first = 0, second = 0;
    tweener->MoveTo(t, {10, 0, 0}, 0.2f, [&] { ++first; });
    tweener->MoveTo(t, {0, 0, 10}, 0.4f, [&] { ++second; });
    // After 0.1 s the first move alone would have put x at 5. It reads 0 because both tweens write
    // the whole position and the second is applied after the first.
    Ticks(5);
    EXPECT_NEAR(t->Position().z, 2.5f, 1e-3f) << "the later tween wrote last: a quarter of its way";
    EXPECT_NEAR(t->Position().x, 0, 1e-3f);
    Ticks(5);
    EXPECT_EQ(first, 1) << "the earlier one still ran to its end";
    EXPECT_EQ(second, 0);
    Ticks(10);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(t->Position().Equals(Vector3(0, 0, 10)));
}

TEST_F(HelpersTest, ATurnSlerpsToItsTargetAndItsCallbackMayStartTheNextTween) {
    Transform* t = Object("Turned");
    Tweener* tweener = Tweener::Instance();
    const Quaternion target = Quaternion::Euler(0, 90, 0);
    int turned = 0;
    bool movedAfter = false;
    tweener->RotateTo(t, target, 0.3f, [&] {
        ++turned;
        // This adds a tween while the tweener is still working through its running ones. The list
        // has to take the new entry without disturbing that pass, and the entry itself is first
        // moved in the following step.
        tweener->MoveTo(t, {0, 5, 0}, 0.1f, [&] { movedAfter = true; });
    });
    Ticks(5);
    EXPECT_NEAR(t->Rotation().EulerAngles().y, 30, 0.05f) << "a third of the way after 0.1 s";
    // Steps 6 to 14 end at 0.28 s, just before the turn is due, so the single Tick after them has
    // to be the one that completes it.
    Ticks(9);
    EXPECT_EQ(turned, 0);
    Tick();
    EXPECT_EQ(turned, 1) << "in the step in which 0.3 s has run";
    EXPECT_NEAR(Quaternion::Angle(t->Rotation(), target), 0, 0.01f);
    EXPECT_NEAR(t->Position().y, 0, 1e-5f) << "the move started in the callback waits for the next step";
    Ticks(5);
    EXPECT_TRUE(movedAfter);
    EXPECT_NEAR(t->Position().y, 5, 1e-4f);
}

TEST_F(HelpersTest, ATweenOfADestroyedTransformIsDroppedWithoutItsCallback) {
    Transform* gone = Object("Gone");
    Transform* kept = Object("Kept");
    Tweener* tweener = Tweener::Instance();
    bool goneCalled = false, keptCalled = false;
    tweener->MoveTo(gone, {0, 0, 5}, 0.1f, [&] { goneCalled = true; });
    tweener->MoveTo(kept, {0, 0, 5}, 0.1f, [&] { keptCalled = true; });
    // Two of the five steps have run, so the first move is cut off midway. The second must still
    // finish, although the entry before it disappears from the list.
    Ticks(2);
    engine::Destroy(gone->GetGameObject());
    Ticks(5);
    EXPECT_FALSE(goneCalled);
    EXPECT_TRUE(keptCalled);
    EXPECT_EQ(tweener->RunningCount(), 0u);
}

TEST_F(HelpersTest, TheTweenerLivesUnderTheCameraRootOnce) {
    // The first call creates the object and its place in the hierarchy; the test sets up neither.
    // A later call has to return the same component and not build another.
    Tweener* first = Tweener::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetGameObject()->GetName(), "Tweener");
    ASSERT_NE(first->GetTransform()->Parent(), nullptr);
    EXPECT_EQ(first->GetTransform()->Parent()->GetGameObject()->GetName(), "GameCamera");
    EXPECT_EQ(Tweener::Instance(), first);
}

// ---- Speed lines ----

TEST_F(HelpersTest, SpeedLinesSlideWithTheSpeedBetweenTheirDepths) {
    GameObject* playerObject = GameObject::Create("Player");
    auto* body = playerObject->AddComponent<engine::Rigidbody>();
    // Gravity and drag would change the velocity during the step, and the effect would then read
    // another speed than the one set in the table.
    body->SetUseGravity(false);
    body->SetDrag(0);
    Transform* camera = Object("Camera");
    Transform* fx = Object("SpeedLines", {0.5f, 0.25f, 0}, camera);
    std::vector<Transform*> lines;
    auto* effect = fx->GetGameObject()->AddComponent<SpeedEffect>();
    for (int i = 0; i < 4; ++i) {
        lines.push_back(Object("Line", {static_cast<float>(i), 1, 10}, fx));
        effect->lines.push_back(lines.back());
    }
    effect->playerRbody = body;
    struct Case {
        float speed, depth;
        bool shiver;
    };
    // Depth runs from -8 at 5 m/s to -4 at high speed: 12.5 m/s gives -6, halfway between, and 30
    // m/s is held at -4. The last row slows down again to show that the depth follows the speed
    // back. At 5 m/s and below no shiver is checked.
    for (const Case c : {Case{4, -8, false}, Case{12.5f, -6, true}, Case{30, -4, true}, Case{5, -8, false}}) {
        body->SetVelocity({0, 0, c.speed});
        Tick();
        EXPECT_NEAR(fx->LocalPosition().z, c.depth, 1e-4f) << c.speed << " m/s";
        EXPECT_FLOAT_EQ(fx->LocalPosition().x, 0.5f) << "only the depth moves";
        if (!c.shiver) continue;
        // Euler angles may come back as 359.7 for a roll of -0.3 degrees. The remainder brings
        // them into -180 to 180, so that the size of the roll can be compared.
        const float roll = std::remainder(fx->LocalRotation().EulerAngles().z, 360.0f);
        EXPECT_LE(std::fabs(roll), 0.5f + 1e-3f);
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_NEAR(lines[i]->LocalPosition().z, 10, 0.5f + 1e-4f);
            EXPECT_FLOAT_EQ(lines[i]->LocalPosition().x, static_cast<float>(i));
        }
    }
    // The camera turned round: the lines stay in front of it, shivering about its own view axis.
    camera->SetRotation(Quaternion::Euler(0, 180, 0));
    body->SetVelocity({0, 0, 30});
    Tick();
    EXPECT_GT(Vector3::Dot(lines[0]->Position() - camera->Position(), camera->Forward()), 5);
    EXPECT_LT(Quaternion::Angle(fx->Rotation(), camera->Rotation()), 0.5f + 1e-3f);
    // The body still gets 30 m/s below, so only the inactive player object can explain the return
    // to the resting depth.
    playerObject->SetActive(false);
    body->SetVelocity({0, 0, 30});
    Tick();
    EXPECT_NEAR(fx->LocalPosition().z, -8, 1e-4f) << "at rest while the player is away";
}

// ---- Arm reach ----

// An upper arm of 0.3 m and a forearm of 0.25 m, each bone's y along the bone, so that its forward
// is the elbow's hinge; the root it tilts while solving is a separate object.
class ArmTest : public HelpersTest {
  protected:
    void SetUp() override {
        HelpersTest::SetUp();
        // The root stands apart from the arm and has a turn of its own, so a root left tilted or
        // reset to identity after the solve can be told from one put back properly.
        root = Object("Spine", {5, 0, 0});
        root->SetRotation(Quaternion::Euler(0, 30, 0));
        upper = Object("UpperArm", {0, 1.5f, 0});
        forearm = Object("Forearm", {0, 0.3f, 0}, upper);
        hand = Object("Hand", {0, 0.25f, 0}, forearm);
        target = Object("Target", {0.3f, 1.7f, 0.2f});
        // The references and offsets are filled in before the first Tick because Start measures
        // the arm from these bones: 0.3 + 0.25 = 0.55 m.
        joint = upper->GetGameObject()->AddComponent<RealFixedJoint>();
        joint->Forearm = forearm;
        joint->Hand = hand;
        joint->Target = target;
        joint->RooTransform = root;
        joint->OfsetRotation = {0, 0, 0};
        joint->ForearmOfsetRotation = {0, 0, 0};
        joint->HandOfsetRotation = {0, 0, 0};
        joint->Transition = 1;
        Tick();  // Start, and a first solve
        EXPECT_NEAR(joint->armLength, 0.55f, 1e-5f);
    }
    // Back to the animated pose, as the animation writes it each frame, then one frame.
    void Solve() {
        // The upper arm is reset in world space and the forearm relative to it, which stretches
        // the arm straight up. Without this reset a partial blend would start from the last solved
        // pose and creep on each frame.
        upper->SetRotation(Quaternion::Identity());
        forearm->SetLocalRotation(Quaternion::Identity());
        Tick();
    }
    Transform *root = nullptr, *upper = nullptr, *forearm = nullptr, *hand = nullptr, *target = nullptr;
    RealFixedJoint* joint = nullptr;
};

TEST_F(ArmTest, TheHandReachesATargetWithinReach) {
    // The shoulder can be read once, since the solve turns the upper arm but does not move it.
    const Vector3 shoulder = upper->Position();
    for (const Vector3 offset :
         {Vector3(0.3f, 0.2f, 0.2f), Vector3(-0.2f, -0.3f, 0.1f), Vector3(0, 0.1f, 0.4f)}) {
        // The three offsets are about 0.41, 0.37 and 0.41 m long. That lies between the 0.05 m
        // below which no triangle closes and the 0.45 m at which the reach is limited.
        target->SetPosition(shoulder + offset);
        Solve();
        EXPECT_LT(Vector3::Distance(hand->Position(), target->Position()), 2e-3f)
            << offset.x << " " << offset.y;
        EXPECT_NEAR(Vector3::Distance(upper->Position(), forearm->Position()), 0.3f, 1e-4f)
            << "bones keep length";
    }
}

TEST_F(ArmTest, ATargetOutOfReachLeavesTheElbowSlightlyBent) {
    const Vector3 shoulder = upper->Position();
    const Vector3 dir = Vector3(1, 1, 0.5f).Normalized();
    target->SetPosition(shoulder + dir * 3);
    Solve();
    // The shoulder opens as for a target armLength - 0.1 = 0.45 m away: the triangle 0.3, 0.25, 0.45.
    const float want = std::acos((0.09f - 0.0625f + 0.2025f) / (2 * 0.45f) / 0.3f) * 57.29578f;
    const Vector3 upperDir = (forearm->Position() - shoulder).Normalized();
    EXPECT_NEAR(Vector3::Angle(upperDir, dir), want, 0.2f);
    // The forearm does not close the triangle but aims at the real target 3 m away. Seen from the
    // elbow, that direction lies about 3 degrees to the other side of dir, so the bend comes to
    // about 35 degrees.
    const Vector3 foreDir = (hand->Position() - forearm->Position()).Normalized();
    EXPECT_GT(Vector3::Dot(foreDir, (target->Position() - forearm->Position()).Normalized()), 0.9999f)
        << "the forearm points at the target";
    EXPECT_GT(Vector3::Angle(upperDir, foreDir), 20) << "the elbow stays bent";
}

TEST_F(ArmTest, AnUnsolvableTargetLeavesTheAnimatedPoseAndTheRootAsTheyWere) {
    // The solve tilts the root by this offset for a time. A quarter turn makes it obvious if
    // giving up on the target skips the step that puts the root back.
    joint->OfsetRotation = {90, 0, 0};
    const Quaternion rootWas = root->Rotation();
    // Nearer than the difference of the two lengths (0.05 m): no triangle closes.
    target->SetPosition(upper->Position() + Vector3(0.01f, 0.01f, 0));
    Solve();
    EXPECT_NEAR(Quaternion::Angle(root->Rotation(), rootWas), 0, 0.01f)
        << "the root is not left at the offset";
    // Solve wrote identity to both bones just before the frame, so any difference here is a
    // rotation the failed solve left behind.
    EXPECT_NEAR(Quaternion::Angle(upper->Rotation(), Quaternion::Identity()), 0, 0.01f);
    EXPECT_NEAR(Quaternion::Angle(forearm->LocalRotation(), Quaternion::Identity()), 0, 0.01f);
    // Solvable again: the next frame solves from the animated pose, not from a half-solved arm.
    target->SetPosition(upper->Position() + Vector3(0.3f, 0.2f, 0.2f));
    Solve();
    EXPECT_LT(Vector3::Distance(hand->Position(), target->Position()), 2e-3f);
    EXPECT_NEAR(Quaternion::Angle(root->Rotation(), rootWas), 0, 0.01f);
}

TEST_F(ArmTest, TheTransitionBlendsAShareOfTheWayFromTheAnimatedPose) {
    target->SetPosition(upper->Position() + Vector3(0.3f, 0.2f, 0.2f));
    Solve();
    const Quaternion full = upper->Rotation();
    joint->Transition = 0.1f;
    Solve();
    const float whole = Quaternion::Angle(Quaternion::Identity(), full);
    // A tenth of a very small angle would fit within the tolerance even without a blend, so the
    // full solve has to turn the arm noticeably first.
    ASSERT_GT(whole, 5);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), upper->Rotation()), 0.1f * whole, 0.05f);
    // A share above 1 would carry the bones beyond the solved pose. The limit is written back to
    // the field, and the arm ends where the full solve put it.
    joint->Transition = 3;
    Solve();
    EXPECT_FLOAT_EQ(joint->Transition, 1) << "clamped on use";
    EXPECT_NEAR(Quaternion::Angle(upper->Rotation(), full), 0, 0.05f);
}

}  // namespace
}  // namespace helpers_test
