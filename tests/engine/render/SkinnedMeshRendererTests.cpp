/*
 * Checks the limb shapes that a SkinnedMeshRenderer builds from its bones. The test sets up a
 * small skeleton, counts the capsules between bones and the balls at chain ends, and then moves
 * and destroys a bone to see that BuildLimbs follows the current pose.
 */
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;
using render_tests::ExpectNear;
using render_tests::HeadlessRenderTest;

namespace {

class SkeletonTest : public HeadlessRenderTest {
protected:
    Transform* Bone(const char* name, Transform* parent, const Vector3& local) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetParent(parent, false);
        // The offset is relative to the parent, so positions add up along the chain.
        go->GetTransform()->SetLocalPosition(local);
        return go->GetTransform();
    }
};

TEST_F(SkeletonTest, LimbsJoinEachBoneToItsNearestBoneAncestor) {
    GameObject* root = GameObject::Create("Humanoid");
    Transform* hips = Bone("Hips", root->GetTransform(), {0, 1, 0});
    Transform* spine = Bone("Spine", hips, {0, 0.5f, 0});
    // A helper object that is not a bone sits between spine and head.
    Transform* socket = Bone("Socket", spine, {0, 0.1f, 0});
    Transform* head = Bone("Head", socket, {0, 0.4f, 0});
    Transform* arm = Bone("Arm", spine, {0.6f, 0, 0});
    auto* skin = root->AddComponent<SkinnedMeshRenderer>();
    skin->rootBone = hips;
    // The socket is left out of this list, so the head has to be joined past it to the spine.
    skin->bones = {hips, spine, head, arm};

    const auto limbs = skin->BuildLimbs();
    int capsules = 0, balls = 0;
    for (const auto& l : limbs) (l.sphere ? balls : capsules)++;
    EXPECT_EQ(capsules, 3) << "hips-spine, spine-head, spine-arm";
    EXPECT_EQ(balls, 2) << "head and arm end their chains";
    // The spine-head limb spans 0.5 m and sits halfway.
    bool found = false;
    for (const auto& l : limbs) {
        if (l.sphere) continue;
        const Vector3 c = l.matrix.GetPosition();
        // The spine is at y 1.5 and the head at 1.5 + 0.1 + 0.4 = 2.0, which puts the middle at
        // 1.75.
        if (std::fabs(c.y - 1.75f) < 1e-4f && std::fabs(c.x) < 1e-4f) {
            found = true;
            // The capsule mesh is 2 tall, so a limb of 0.5 needs a y scale of 0.25.
            EXPECT_NEAR(l.matrix.GetLossyScale().y, 0.25f, 1e-4f);
        }
    }
    EXPECT_TRUE(found);

    const Bounds b = skin->GetBounds();
    EXPECT_TRUE(b.Contains(head->Position()));
    EXPECT_TRUE(b.Contains(arm->Position()));
    EXPECT_TRUE(b.Contains(hips->Position()));

    // A moved pose moves the limbs.
    arm->SetLocalPosition({0, 0, 0.6f});
    // The arm is now 0.6 in front of the spine, so its limb is centred at z 0.3.
    bool armForward = false;
    for (const auto& l : skin->BuildLimbs())
        if (!l.sphere && l.matrix.GetPosition().z > 0.29f) armForward = true;
    EXPECT_TRUE(armForward);

    Destroy(arm->GetGameObject());
    // What remains is hips-spine, spine-head and the ball at the head.
    EXPECT_EQ(skin->BuildLimbs().size(), 3u) << "a destroyed bone drops out";
}

}  // namespace
