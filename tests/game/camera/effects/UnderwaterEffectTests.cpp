// The underwater effect: close fog and a solid background below the surface, switched only on the
// way down and the way up, with the quality level's fog back on surfacing.
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"
#include "game/camera/CameraTypes.h"
#include "game/camera/effects/UnderwaterEffect.h"
#include "game/camera/manager/CameraManager.h"
#include "game/core/quality/QualityManager.h"
#include "tests/game/core/profile/ProfileFixture.h"

namespace camera_test {
namespace {

using DunorGame::CameraSystem::CameraManager;
using DunorGame::CameraSystem::UnderwaterEffect;
using DunorGame::GlobalComponent::Quality::QualityManager;
using engine::RenderSettings;

// Checks how the effect turns a reported water surface into fog and camera background. The test
// sets the camera height and reports a surface through SetDepth, and the next tick compares the
// two and switches the look if the camera has crossed over. A report that leaves the camera above
// water is used up by that tick, while under water it is kept until surfacing. The fog lives in
// static render settings, so the fixture sets it before each test and switches it off afterwards.
class UnderwaterTest : public profile_test::ProfileTest {
  protected:
    void SetUp() override {
        ProfileTest::SetUp();
        engine::RegisterRenderTypes();
        DunorGame::CameraSystem::RegisterCameraTypes();
        QualityManager::StoreQualityLevel(QualityManager::HighQualityLevelIndex);
        // The far clip distance is where the fog values expected after surfacing come from.
        QualityManager::StoreFarClipPlane(400);
        RenderSettings::fog = true;
        RenderSettings::fogColor = {0.6f, 0.7f, 0.8f, 1};
        RenderSettings::fogStartDistance = 200;
        // 200 and 650 differ on purpose from the 100 and 400 expected later, so the test can tell
        // the quality level's fog from a mere return to the earlier values.
        RenderSettings::fogEndDistance = 650;
        engine::GameObject* cam = GameObject("Main Camera");
        camera = cam->AddComponent<engine::Camera>();
        engine::GameObject* root = GameObject("GameCamera");
        engine::GameObject* m = GameObject("CameraManager");
        m->GetTransform()->SetParent(root->GetTransform(), false);
        // Kept inactive until the camera is assigned, so the manager does not become active
        // without it.
        m->SetActive(false);
        m->AddComponent<CameraManager>()->KandroCamera = camera;
        m->SetActive(true);
        effect = GameObject("Effects")->AddComponent<UnderwaterEffect>();
        effect->FogColor = {0.1f, 0.3f, 0.35f, 1};
        effect->FogStartDistance = 20;
        effect->noramalColor = {0.6f, 0.7f, 0.8f, 1};
        Tick();
    }
    void TearDown() override {
        RenderSettings::fog = false;
        ProfileTest::TearDown();
    }
    void CameraAt(float y) { camera->GetTransform()->SetPosition({0, y, 0}); }

    engine::Camera* camera = nullptr;
    UnderwaterEffect* effect = nullptr;
};

TEST_F(UnderwaterTest, TheFogClosesInOnlyOnceTheSurfaceIsATenthAboveTheCamera) {
    EXPECT_EQ(UnderwaterEffect::Instance(), effect);
    CameraAt(-1);
    effect->SetDepth(-0.95f);  // 0.05 above the camera
    Tick();
    EXPECT_FALSE(effect->EffectEnabled());
    EXPECT_EQ(camera->clearFlags, engine::CameraClearFlags::Skybox);
    EXPECT_EQ(effect->Depth(), UnderwaterEffect::kNoSurface) << "the sensor must report the surface again";

    // Now the surface is 0.2 above the camera, past the tenth that is needed.
    effect->SetDepth(-0.8f);
    Tick();
    ASSERT_TRUE(effect->EffectEnabled());
    // The effect's FogStartDistance of 20 ends up as the end of the fog, and a quarter of it, 5,
    // as the start.
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance, 20);
    EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance, 5);
    EXPECT_EQ(RenderSettings::fogColor, effect->FogColor);
    EXPECT_EQ(camera->clearFlags, engine::CameraClearFlags::SolidColor);
    EXPECT_EQ(camera->backgroundColor, effect->FogColor);

    // Staying under changes nothing, even if someone else touches the fog meanwhile.
    RenderSettings::fogEndDistance = 99;
    Tick();
    // The foreign value survives, which shows that the fog is written on the way down and not on
    // each frame under water.
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance, 99);
    EXPECT_FLOAT_EQ(effect->Depth(), -0.8f);

    // No new depth is reported: the kept -0.8 is enough to see that the camera at 1 has come out.
    CameraAt(1);
    Tick();
    EXPECT_FALSE(effect->EffectEnabled());
    EXPECT_EQ(RenderSettings::fogColor, effect->noramalColor);
    EXPECT_TRUE(RenderSettings::fog);
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance, 400) << "the quality level's fog";
    // A quarter of the end distance again: 400 / 4.
    EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance, 100);
    EXPECT_EQ(camera->clearFlags, engine::CameraClearFlags::Skybox);
    EXPECT_EQ(effect->Depth(), UnderwaterEffect::kNoSurface);
}

}  // namespace
}  // namespace camera_test
