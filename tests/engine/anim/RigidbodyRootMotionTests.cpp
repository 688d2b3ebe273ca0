/*
 * Checks how root motion from an Animator reaches an object that has a Rigidbody, and that an
 * object without one still moves by its transform. The fixture installs physics and the root
 * motion handler, then builds a walking animator with a capsule and a gravity-free body. Tests
 * tick the runtime and compare velocity or travelled distance with a walk of 2 units per second
 * along z.
 */
#include "engine/anim/RigidbodyRootMotion.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace engine;
using anim_test::AnimTest;

namespace {

class RigidbodyRootMotionTest : public AnimTest {
  protected:
    void SetUp() override {
        AnimTest::SetUp();
        RegisterPhysicsTypes();
        PhysicsModule::Install(Rt());
        InstallRigidbodyRootMotion();
        RootClip("test/walk.json", 2, 0, 0.5f);
        animator_ = MakeAnimator(
            Controller(R"({"layers": [{"states": [{"name": "Walk", "motion": "test/walk.json"}]}]})"));
        animator_->applyRootMotion = true;
        animator_->GetGameObject()->AddComponent<CapsuleCollider>();
        body_ = animator_->GetGameObject()->AddComponent<Rigidbody>();
        body_->SetUseGravity(false);
    }
    void TearDown() override {
        // The handler is static, so it would outlive this fixture and act on animators in later
        // tests if it were not cleared.
        Animator::SetRootMotionHandler(nullptr);
        AnimTest::TearDown();
    }
    Animator* animator_ = nullptr;
    Rigidbody* body_ = nullptr;
};

TEST_F(RigidbodyRootMotionTest, DynamicBodyTakesTheAnimationsVelocity) {
    Ticks(10, 0.02);
    EXPECT_NEAR(body_->Velocity().z, 2.0f, 1e-3f);
    const float z0 = animator_->GetTransform()->Position().z;
    Ticks(50, 0.02);  // one second of steps: the body, not the animator, carries it
    EXPECT_NEAR(animator_->GetTransform()->Position().z - z0, 2.0f, 0.01f);
}

TEST_F(RigidbodyRootMotionTest, KinematicBodyIsMovedToTheRootPose) {
    // The walk's speed must carry over unchanged: 50 ticks of 0.02 s are 1 s, so 2 units.
    body_->SetIsKinematic(true);
    Ticks(10, 0.02);
    const float z0 = animator_->GetTransform()->Position().z;
    Ticks(50, 0.02);
    EXPECT_NEAR(animator_->GetTransform()->Position().z - z0, 2.0f, 0.01f);
    // Shows that the body was already moving during the first ten ticks.
    EXPECT_GT(z0, 0.0f);
}

TEST_F(RigidbodyRootMotionTest, ObjectsWithoutABodyStillMoveTheirTransform) {
    Animator* other = MakeAnimator(Assets::Load<AnimatorController>("test/controller.json"), "NoBody");
    other->applyRootMotion = true;
    // The first tick only enters the state, so 25 of the 26 advance it: 25 * 0.02 s * 2 units/s =
    // 1 unit.
    Ticks(26, 0.02);
    EXPECT_NEAR(other->GetTransform()->Position().z, 1.0f, 1e-3f);
}

}  // namespace
