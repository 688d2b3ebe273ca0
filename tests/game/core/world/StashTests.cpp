#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "game/core/GameCoreTypes.h"
#include "game/core/world/SectorManager.h"
#include "game/core/world/StashManager.h"
#include "tests/support/RuntimeFixture.h"

using DunorGame::GlobalComponent::SectorManager;
using DunorGame::GlobalComponent::StashManager;
using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using engine::Vector3;

namespace {

// A camera in sector 55 (the centre block 44..66 is active) and a stash manager whose objects stand at
// the given places.
class StashTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        DunorGame::RegisterGameCoreTypes();
        camera = GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->GetTransform()->SetPosition(Vector3(50, 0, 50));
        sectors = GameObject::Create("Sectors")->AddComponent<SectorManager>();
        stash = GameObject::Create("Stash")->AddComponent<StashManager>();
    }
    GameObject* Managed(const char* name, const Vector3& at) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetPosition(at);
        stash->ObjectsToManage.push_back(go);
        return go;
    }
    // Moves the camera in steps of 20 m/s until the viewer has reached `sector`.
    void Fly(const Vector3& to, int sector) {
        const Vector3 step = (to - camera->GetTransform()->Position()).Normalized() * 0.4f;
        for (int i = 0; i < 3000 && sectors->ViewerSector() != sector; ++i) {
            if ((camera->GetTransform()->Position() - to).Magnitude() > 0.5f)
                camera->GetTransform()->SetPosition(camera->GetTransform()->Position() + step);
            Tick(0.02);
        }
        ASSERT_EQ(sectors->ViewerSector(), sector);
    }
    GameObject* camera = nullptr;
    SectorManager* sectors = nullptr;
    StashManager* stash = nullptr;
};

TEST_F(StashTest, BeforeTheFirstFrameOnlyObjectsOfActiveSectorsStayOn) {
    GameObject* near = Managed("Near lamp", Vector3(120, 0, 60));  // sector 56
    GameObject* far = Managed("Far lamp", Vector3(350, 0, 50));    // sector 58
    Tick();
    EXPECT_TRUE(near->ActiveSelf());
    EXPECT_FALSE(far->ActiveSelf());
    EXPECT_TRUE(stash->ObjectsToManage.empty());  // released once sorted
    EXPECT_EQ(stash->ObjectsOf(58), std::vector<GameObject*>{far});
}

TEST_F(StashTest, ObjectsFollowTheirSectorsAsTheViewerMoves) {
    GameObject* west = Managed("West bench", Vector3(-50, 0, 50));  // sector 54
    GameObject* east = Managed("East bench", Vector3(350, 0, 50));  // sector 58
    Tick();
    ASSERT_TRUE(west->ActiveSelf());
    ASSERT_FALSE(east->ActiveSelf());
    Fly(Vector3(350, 0, 50), 58);
    EXPECT_TRUE(east->ActiveSelf());
    EXPECT_FALSE(west->ActiveSelf());
}

TEST_F(StashTest, ObjectsOutsideTheGridAreFiledUnderMinusOneAndStayOff) {
    LogCapture log;
    GameObject* lost = Managed("Lost bin", Vector3(900, 0, 0));
    Tick();
    EXPECT_EQ(log.Count("Out of sector net"), 1);
    EXPECT_EQ(stash->ObjectsOf(-1), std::vector<GameObject*>{lost});
    EXPECT_FALSE(lost->ActiveSelf());
    Fly(Vector3(350, 0, 50), 58);
    EXPECT_FALSE(lost->ActiveSelf());
}

TEST_F(StashTest, DestroyedObjectsAreSkipped) {
    GameObject* gone = Managed("Gone", Vector3(350, 0, 50));
    GameObject* kept = Managed("Kept", Vector3(350, 0, 60));
    Tick();
    engine::DestroyImmediate(gone);
    Fly(Vector3(350, 0, 50), 58);
    EXPECT_TRUE(kept->ActiveSelf());
}

TEST(StashManagerInstance, ThrowsWithoutAManager) {
    try {
        StashManager::Instance();
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "StashManager is not initialized");
    }
}

}  // namespace
