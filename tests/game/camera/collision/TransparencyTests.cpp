// Fading see-through objects: the timer, one removal per frame, shared materials and clean-up.
#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/camera/collision/TransparencyManager.h"
#include "tests/game/camera/CameraFixture.h"

namespace camera_test {
namespace {

// Drives the manager through frames: Hit reports objects with UpdateObject and then ticks, Settle
// ticks without reporting, and the tests read the material's alpha and the tracked records in
// between. Glass hands its material over as a shared one, so a fade shows directly on the Material
// pointer the test kept. SetUp has to run the base fixture before it asks for the manager.
class TransparencyTest : public CameraTest {
  protected:
    void SetUp() override {
        CameraTest::SetUp();
        tm = TransparencyManager::Instance();
    }
    static engine::Material* NewMaterial(float alpha) {
        return engine::Material::Create("Standard", engine::Color{1, 1, 1, alpha});
    }
    static GameObject* Glass(const std::string& name, engine::Material* material) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
        return go;
    }
    // Hits the objects every frame for `frames` frames.
    void Hit(std::initializer_list<GameObject*> objects, int frames) {
        for (int i = 0; i < frames; ++i) {
            for (GameObject* go : objects) tm->UpdateObject(go);
            Tick();
        }
    }
    void Settle(int frames = 200) { Ticks(frames); }
    TransparencyManager* tm = nullptr;
};

TEST_F(TransparencyTest, IsMadeOnDemandUnderTheCameraRoot) {
    EXPECT_EQ(tm->GetGameObject()->GetName(), "TransparencyManager");
    EXPECT_EQ(tm->GetGameObject()->ParentObject()->GetName(), "GameCamera");
    EXPECT_EQ(TransparencyManager::Instance(), tm);
    // Bare has no renderer, and such an object reads as fully opaque.
    EXPECT_FLOAT_EQ(TransparencyManager::GetAlpha(GameObject::Create("Bare")), 1);
}

TEST_F(TransparencyTest, FadesWhileHitAndReturnsExactlyAfterwards) {
    engine::Material* m = NewMaterial(0.9f);
    GameObject* glass = Glass("Glass", m);
    Hit({glass}, 30);
    EXPECT_NEAR(m->GetColor().a, tm->TransparencyMax, 0.01f);
    ASSERT_TRUE(tm->IsTracked(glass));
    EXPECT_FLOAT_EQ(tm->Tracked(glass)->originalAlpha, 0.9f);
    Tick(0.05);  // still within the 0.1 s since the last hit: keeps fading in
    EXPECT_TRUE(tm->Tracked(glass)->fadeIn);
    Settle();
    EXPECT_FALSE(tm->IsTracked(glass));
    // Compared exactly, unlike the faded value above: ending merely close to 0.9 would fail.
    EXPECT_EQ(m->GetColor().a, 0.9f);
}

TEST_F(TransparencyTest, AtMostOneObjectLeavesPerFrame) {
    GameObject* a = Glass("A", NewMaterial(1));
    GameObject* b = Glass("B", NewMaterial(1));
    GameObject* c = Glass("C", NewMaterial(1));
    Hit({a, b, c}, 30);
    ASSERT_EQ(tm->TrackedCount(), 3u);
    size_t last = 3;
    // The limit of 300 frames turns a removal that never comes into a failed count below instead
    // of an endless loop.
    for (int i = 0; i < 300 && tm->TrackedCount() > 0; ++i) {
        Tick();
        // Going from 3 to 2 gives 2 + 1 >= 3 and passes; going from 3 to 1 gives 2 >= 3 and fails.
        // Adding on the left avoids subtracting from an unsigned count.
        EXPECT_GE(tm->TrackedCount() + 1, last) << "two removals in one frame";
        last = tm->TrackedCount();
    }
    EXPECT_EQ(tm->TrackedCount(), 0u);
}

TEST_F(TransparencyTest, TwoObjectsSharingAMaterialNeverLeaveItFaded) {
    engine::Material* shared = NewMaterial(1);
    GameObject* a = Glass("A", shared);
    GameObject* b = Glass("B", shared);
    Hit({a}, 10);
    // The material must be visibly faded before b is hit, or the check of b's original alpha would
    // prove nothing.
    ASSERT_LT(shared->GetColor().a, 0.8f);
    Hit({a, b}, 5);  // b first seen with the material already faded
    // Recording the alpha found on the material, below 0.8 by now, would make b's clean-up restore
    // a faded value.
    EXPECT_FLOAT_EQ(tm->Tracked(b)->originalAlpha, 1);
    Hit({b}, 20);  // a out of view, b still in it: the material stays faded for b
    EXPECT_NEAR(shared->GetColor().a, tm->TransparencyMax, 0.01f);
    Settle();
    EXPECT_EQ(tm->TrackedCount(), 0u);
    EXPECT_EQ(shared->GetColor().a, 1);
}

TEST_F(TransparencyTest, ADestroyedObjectIsDroppedAndItsMaterialRestored) {
    engine::Material* m = NewMaterial(0.8f);
    GameObject* glass = Glass("Glass", m);
    Hit({glass}, 10);
    engine::Destroy(glass);
    Tick();
    EXPECT_EQ(tm->TrackedCount(), 0u);
    EXPECT_EQ(m->GetColor().a, 0.8f);
}

TEST_F(TransparencyTest, LeavingTheSceneOrQuittingPutsEveryOriginalBack) {
    engine::Material* m1 = NewMaterial(1);
    engine::Material* m2 = NewMaterial(0.7f);
    Hit({Glass("A", m1), Glass("B", m2)}, 10);
    // No Tick follows, so the originals must be back by the time this call returns.
    tm->OnApplicationQuit();
    EXPECT_EQ(m1->GetColor().a, 1);
    EXPECT_EQ(m2->GetColor().a, 0.7f);
    // The same manager still fades after the quit call, which gives the destruction below
    // something to undo.
    Hit({Glass("C", m1)}, 10);
    ASSERT_LT(m1->GetColor().a, 0.9f);
    engine::Destroy(tm->GetGameObject());
    Tick();
    EXPECT_EQ(m1->GetColor().a, 1);
    EXPECT_EQ(TransparencyManager::Instance()->TrackedCount(), 0u);  // a fresh one, made on demand
}

}  // namespace
}  // namespace camera_test
