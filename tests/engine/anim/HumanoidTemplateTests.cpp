// The committed humanoid template as the game gets it: loaded by the data layer, instantiated, and
// animated by its own controller.
#include "engine/core/Log.h"
#include "engine/data/DataTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace engine;
using anim_test::AnimTest;

namespace {

class HumanoidTemplateTest : public AnimTest {
  protected:
    void SetUp() override {
        AnimTest::SetUp();
        RegisterDataTypes();
        RegisterRenderTypes();
    }
};

TEST_F(HumanoidTemplateTest, LoadsInstantiatesAndWalks) {
    LogCapture log;
    auto* prefab = Assets::Load<GameObject>("templates/characters/Humanoid.json");
    ASSERT_NE(prefab, nullptr);
    EXPECT_EQ(log.CountLevel(LogLevel::Error) + log.CountLevel(LogLevel::Warning), 0);
    for (const LogEntry& e : log.Entries()) ADD_FAILURE() << e.text;

    GameObject* go = Instantiate(prefab);
    ASSERT_NE(go, nullptr);
    auto* animator = go->GetComponent<Animator>();
    auto* renderer = go->GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(animator->IsHuman());
    EXPECT_TRUE(animator->applyRootMotion);
    ASSERT_NE(animator->GetRuntimeAnimatorController(), nullptr);
    ASSERT_TRUE(renderer->rootBone);
    EXPECT_EQ(renderer->rootBone->Root(), go->GetTransform());  // remapped to the copy
    EXPECT_EQ(renderer->bones.size(), 21u);
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::Hips), renderer->rootBone.Get());

    Transform* thigh = go->GetTransform()->Find("metarig/hips/thigh.L");
    ASSERT_NE(thigh, nullptr);
    animator->SetFloat("Speed", 1.5f);
    Ticks(10, 0.05);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    const Quaternion a = thigh->LocalRotation();
    const float z = go->GetTransform()->Position().z;
    Ticks(5, 0.05);
    EXPECT_GT(Quaternion::Angle(a, thigh->LocalRotation()), 5.0f);  // the legs swing
    EXPECT_NEAR(go->GetTransform()->Position().z - z, 0.375f, 0.02f);
    // The walk's footsteps reach the object; nothing on the bare template listens yet.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("animation event Footsteps of clip Walk has no receiver on Humanoid(Clone)"));
}

}  // namespace
