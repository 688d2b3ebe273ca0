// The scene helpers of the camera code: object switches, centroids, asserts, debug spheres, rings and
// the cursor lock.
#include "engine/core/Log.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputModule.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "game/camera/utils/CursorLocking.h"
#include "game/camera/utils/Debug.h"
#include "game/camera/utils/DebugDraw.h"
#include "game/camera/utils/RingPrimitive.h"
#include "tests/game/camera/CameraFixture.h"

namespace camera_test {
namespace {

using DunorGame::CameraSystem::Debug;
using DunorGame::CameraSystem::RingPrimitive;

class SceneHelperTest : public CameraTest {};

TEST_F(SceneHelperTest, SwitchesReachEveryDescendantAndIgnoreAMissingObject) {
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = engine::Primitives::Create(engine::PrimitiveType::Cube, "Child");
    child->GetTransform()->SetParent(parent->GetTransform(), false);
    GameObject* grandChild = engine::Primitives::Create(engine::PrimitiveType::Cube, "GrandChild");
    grandChild->GetTransform()->SetParent(child->GetTransform(), false);
    Debug::SetActiveRecursively(parent, false);
    EXPECT_FALSE(Debug::IsActive(parent));
    EXPECT_FALSE(Debug::IsActive(grandChild));
    Debug::SetActiveRecursively(parent, true);
    // The parent itself has no renderer, so the call has to go past it and down two levels to
    // reach GrandChild.
    Debug::SetVisible(parent, false, true);
    EXPECT_FALSE(child->GetComponent<engine::MeshRenderer>()->Enabled());
    EXPECT_FALSE(grandChild->GetComponent<engine::MeshRenderer>()->Enabled());
    // A missing object is accepted: the switch does nothing and the query answers false instead of
    // failing.
    Debug::SetActive(nullptr, true);
    EXPECT_FALSE(Debug::IsActive(nullptr));
    Wall("Box", {}, {1, 1, 1});
    GameObject* box = GameObject::Find("Box");
    Debug::EnableCollider(box, false);
    EXPECT_FALSE(box->GetComponent<engine::BoxCollider>()->Enabled());
}

TEST_F(SceneHelperTest, CentroidOfRenderersElseThePosition) {
    GameObject* parent = GameObject::Create("Parent");
    parent->GetTransform()->SetPosition({5, 5, 5});
    EXPECT_EQ(Debug::GetCentroid(parent), (Vector3{5, 5, 5}));
    GameObject* a = engine::Primitives::Create(engine::PrimitiveType::Cube, "A");
    a->GetTransform()->SetPosition({0, 0, 0});
    GameObject* b = engine::Primitives::Create(engine::PrimitiveType::Cube, "B");
    b->GetTransform()->SetPosition({4, 2, 0});
    // Keeping the world position matters here: with false, the cubes would move along with the
    // parent to (5, 5, 5) and (9, 7, 5).
    a->GetTransform()->SetParent(parent->GetTransform(), true);
    b->GetTransform()->SetParent(parent->GetTransform(), true);
    // The mean of (0, 0, 0) and (4, 2, 0) is (2, 1, 0). The parent's own position is left out;
    // counted in, it would give x = 3.
    const Vector3 c = Debug::GetCentroid(parent);
    EXPECT_NEAR(c.x, 2, 1e-4f);
    EXPECT_NEAR(c.y, 1, 1e-4f);
}

TEST_F(SceneHelperTest, AFailedAssertLogsItsMessage) {
    engine::LogCapture log;
    Debug::Assert(true, "fine");
    // A failed assert reports at error level and returns, so the code after it still runs.
    Debug::Assert(false, "camera lost");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Assert! camera lost"));
    EXPECT_FALSE(log.Contains("fine"));
}

TEST_F(SceneHelperTest, TheTwentyFirstSphereReusesTheOneClosestToExpiring) {
    // Fills every slot with frame counts of 100, 101 and so on. No frame passes before the next
    // call, so slot 0 still has the fewest left.
    for (int i = 0; i < DebugDraw::kSlots; ++i)
        DebugDraw::Sphere({0, 0, 0}, 1, engine::Color::Red(), 100 + i);
    DebugDraw* dd = DebugDraw::Instance();
    EXPECT_EQ(dd->GetGameObject()->GetName(), "DebugDraw");
    EXPECT_EQ(dd->GetGameObject()->ParentObject()->GetName(), "GameCamera");
    GameObject* first = dd->SlotObject(0);
    DebugDraw::Sphere({1, 2, 3}, 0.5f, engine::Color::Green(), 7);
    EXPECT_EQ(dd->SlotObject(0), first);  // the slot with 100 frames left, the fewest
    EXPECT_EQ(dd->SlotTimer(0), 7);
    EXPECT_EQ(first->GetTransform()->Position(), (Vector3{1, 2, 3}));
    // One frame more than the 7 the sphere was given. Slot 1 started with 101 and stays visible.
    Ticks(8);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_TRUE(dd->SlotObject(1)->ActiveSelf());
    DebugDraw::Sphere({0, 0, 0}, 1, engine::Color::Red(), 5);
    EXPECT_TRUE(first->ActiveSelf());  // an idle slot is taken again
    // The test lets a frame pass before it looks for the effect. It then asks for
    // ActiveInHierarchy, which also counts a disabled parent.
    DebugDraw::Enabled = false;
    Tick();
    EXPECT_FALSE(dd->SlotObject(1)->ActiveInHierarchy());
    // Enabled is static and outlives the test, so it has to end up true again for the tests that
    // follow.
    DebugDraw::Enabled = true;
    Tick();
    EXPECT_TRUE(dd->SlotObject(1)->ActiveInHierarchy());
}

TEST_F(SceneHelperTest, RingsClampTheirSegmentsAndTurnOver) {
    engine::Mesh* mesh = engine::Mesh::Create();
    RingPrimitive::GenerateGeometry(*mesh, 2, 1, 0.5f, 1);
    EXPECT_EQ(mesh->VertexCount(), 6);  // 3 segments, outer and inner each
    // 500 segments are cut to 100, which makes 200 vertices. The same mesh is filled again, so the
    // count also shows that the six old vertices were replaced.
    RingPrimitive::GenerateGeometry(*mesh, 2, 1, 0.5f, 500);
    EXPECT_EQ(mesh->VertexCount(), 200);
    GameObject* ring = RingPrimitive::Create(3, 2, 0.2f, 12, engine::Color::Green());
    EXPECT_EQ(ring->GetName(), "DebugRing");
    EXPECT_NEAR((ring->GetTransform()->Up() - Vector3::Down()).Magnitude(), 0, 1e-5f);  // turned over
    EXPECT_NEAR(ring->GetComponent<engine::MeshRenderer>()->GetSharedMaterial()->GetColor().g, 1, 1e-6f);
}

TEST_F(SceneHelperTest, CursorLockingLocksAndFreesThePointer) {
    engine::InputModule::Install(Rt());
    auto* locking = GameObject::Create("Cursor")->AddComponent<CursorLocking>();
    EXPECT_EQ(CursorLocking::Instance(), locking);
    locking->Lock();
    Tick();
    EXPECT_TRUE(CursorLocking::IsLocked);
    EXPECT_TRUE(locking->LockCursor);
    EXPECT_FALSE(engine::Cursor::Visible());
    locking->Unlock();
    Tick();
    EXPECT_FALSE(CursorLocking::IsLocked);
    // Unlocking shows the pointer again but keeps it confined to the window; the state does not go
    // back to None by itself.
    EXPECT_EQ(engine::Cursor::LockState(), engine::CursorLockMode::Confined);
    EXPECT_TRUE(engine::Cursor::Visible());
    // The lock state belongs to the engine and not to this test's objects, so it is put back for
    // whatever runs next.
    engine::Cursor::SetLockState(engine::CursorLockMode::None);
}

}  // namespace
}  // namespace camera_test
