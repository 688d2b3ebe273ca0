/*
 * Checks a grid of 10 by 10 sectors, each 100 m wide, centred on the origin. The manager follows
 * the main camera, keeps the block of sectors around it active, and tells listeners which sectors
 * enter and leave that block when the camera changes sector. The tests place or move the camera,
 * run frames and compare the sets and the announcements. The end of the file covers copying
 * transforms between two object trees.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "game/core/GameCoreTypes.h"
#include "game/core/world/SectorManager.h"
#include "game/core/world/Utils.h"
#include "tests/support/RuntimeFixture.h"

using DunorGame::GlobalComponent::SectorManager;
using DunorGame::GlobalComponent::Utils;
using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using engine::Vector3;

namespace {

// Takes a copy and sorts it, for checks where the order inside a set does not matter.
std::vector<int> Sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

class SectorTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        DunorGame::RegisterGameCoreTypes();
    }
    // A main camera at `at`, then the manager at the origin, as scene data orders them.
    SectorManager* Make(const Vector3& at) {
        camera = GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->GetTransform()->SetPosition(at);
        // The manager is created at once and reads its first sector from the camera already in
        // place, so tests can check the active set without running a frame.
        return GameObject::Create("Sectors")->AddComponent<SectorManager>();
    }
    // Moves the camera at `velocity` one physics step per frame until the viewer's sector changes.
    void MoveUntilTheSectorChanges(SectorManager* m, const Vector3& velocity, int maxSteps = 1000) {
        // Stops at the first change, so a test sees a single announcement. If the sector never
        // changes, the step limit ends the loop and the checks after it fail.
        const int start = m->ViewerSector();
        for (int i = 0; i < maxSteps && m->ViewerSector() == start; ++i) {
            Tick(0.02);
            // One step of travel per 0.02 s frame, so the speed the manager can measure equals the
            // given velocity.
            camera->GetTransform()->SetPosition(camera->GetTransform()->Position() + velocity * 0.02f);
        }
    }
    GameObject* camera = nullptr;
};

TEST_F(SectorTest, GetSectorAtTheEdgesOfTheGrid) {
    SectorManager* m = Make(Vector3(50, 0, 50));
    struct Case {
        Vector3 pos;
        int sector;
        bool logged;
    };
    // Lower edges belong to a sector and upper ones to the next: x = -401 is sector 0 and x = -400
    // sector 1. Height is ignored. Exactly 500 is off the grid without a log entry, while anything
    // beyond it, or NaN, also logs an error.
    const Case cases[] = {{{-500, 0, -500}, 0, false}, {{-401, 7, -500}, 0, false},
                          {{-400, 0, -500}, 1, false}, {{499.9f, 0, 499.9f}, 99, false},
                          {{500, 0, 0}, -1, false},    {{501, 0, 0}, -1, true},
                          {{0, 0, -500.5f}, -1, true}, {{std::nanf(""), 0, 0}, -1, true}};
    for (const Case& c : cases) {
        // A fresh capture per case, so that an error logged by one position is not counted for the
        // next.
        LogCapture log;
        EXPECT_EQ(m->GetSector(c.pos), c.sector) << c.pos.x << " " << c.pos.z;
        EXPECT_EQ(log.Contains(LogLevel::Error, "Out of sector net"), c.logged) << c.pos.x << " " << c.pos.z;
    }
}

TEST_F(SectorTest, GetAroundSectorsInsideOnEdgesAndCorners) {
    SectorManager* m = Make(Vector3(50, 0, 50));
    EXPECT_EQ(m->GetAroundSectors(0), (std::vector<int>{10, 1, 11, 0}));
    EXPECT_EQ(m->GetAroundSectors(5), (std::vector<int>{4, 14, 15, 6, 16, 5}));
    // The exact order is checked: neighbours by ascending x and, within each x, by ascending z,
    // with the sector itself last. Sectors on an edge or corner simply have fewer neighbours.
    EXPECT_EQ(m->GetAroundSectors(55), (std::vector<int>{44, 54, 64, 45, 65, 46, 56, 66, 55}));
    EXPECT_TRUE(m->GetAroundSectors(-1).empty());
    EXPECT_TRUE(m->GetAroundSectors(100).empty());
    EXPECT_EQ(m->GetAroundSectors(99).size(), 4u);
}

TEST_F(SectorTest, GeometryHelpers) {
    SectorManager* m = Make(Vector3(50, 0, 50));
    // Sector 55 is x index 5 and z index 5, so its centre is -500 + 5 * 100 + 50 = 50 on both
    // axes.
    EXPECT_TRUE(m->GetSectorCenter(55) == Vector3(50, 0, 50));
    EXPECT_TRUE(m->StartPoint() == Vector3(-500, 0, -500));
    // The index is x + 10 * z, here 3 + 40. Without a range check, x = 10 with z = 4 would give
    // 50, a sector in another row.
    EXPECT_EQ(m->SectorByCoords(3, 4), 43);
    EXPECT_EQ(m->SectorByCoords(10, 4), -1);
    // Sector 0 is at (0, 0) and 34 at (4, 3), so the straight distance is sqrt(16 + 9) = 5.
    EXPECT_FLOAT_EQ(m->DistanceInSectors(0, 34), 5.0f);
    EXPECT_FLOAT_EQ(m->SectorCount(), 100.0f);
}

TEST_F(SectorTest, TheFirstSetIsTheBlockAroundTheCamera) {
    SectorManager* m = Make(Vector3(50, 0, 50));
    EXPECT_EQ(m->ViewerSector(), 55);
    EXPECT_EQ(Sorted(m->ActiveSectors()), (std::vector<int>{44, 45, 46, 54, 55, 56, 64, 65, 66}));
    std::vector<int> all = m->GetAllActiveSectors();
    // The viewer's sector is appended to a set that already holds it, so 55 appears twice: 9 + 1
    // entries. Code that counts sectors has to allow for that.
    EXPECT_EQ(all.size(), 10u);
    EXPECT_EQ(all.back(), 55);
    // This point is in sector 64, a corner of the active block; the next one is in 57, one column
    // beyond it.
    EXPECT_TRUE(m->IsInActiveSector(Vector3(-50, 0, 150)));
    EXPECT_FALSE(m->IsInActiveSector(Vector3(250, 0, 50)));
}

// The expected lists are in ascending order, because the test sorts what the listeners receive
// before comparing.
struct MoveCase {
    const char* label;
    Vector3 start;
    Vector3 velocity;
    int viewer;
    std::vector<int> activated;
    std::vector<int> deactivated;
};

class SectorMove : public SectorTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(SectorMove, AnnouncesNewlyActiveThenNewlyInactiveSectors) {
    const MoveCase& c = GetParam();
    SectorManager* m = Make(c.start);
    std::vector<std::vector<int>> calls;
    // Both listeners write to the same list, so the position of an entry shows which kind was
    // announced first.
    m->AddOnActivateListener([&](const std::vector<int>& s) { calls.push_back(Sorted(s)); });
    m->AddOnDeactivateListener([&](const std::vector<int>& s) { calls.push_back(Sorted(s)); });
    MoveUntilTheSectorChanges(m, c.velocity);
    EXPECT_EQ(m->ViewerSector(), c.viewer);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], c.activated);
    EXPECT_EQ(calls[1], c.deactivated);
}

// Going from 55 to 56 at 10 m/s adds one column, x index 7. At 20 m/s the block around the next
// sector in the direction of travel is added too, which brings in index 8. Leaving the grid
// activates nothing and drops the four sectors of the corner block.
INSTANTIATE_TEST_SUITE_P(
    Table, SectorMove,
    ::testing::Values(
        MoveCase{"slow", {95, 0, 50}, {10, 0, 0}, 56, {47, 57, 67}, {44, 54, 64}},
        MoveCase{
            "fastAddsTheBlockAhead", {90, 0, 50}, {20, 0, 0}, 56, {47, 48, 57, 58, 67, 68}, {44, 54, 64}},
        MoveCase{"fastBackwards", {-90, 0, 50}, {-20, 0, 0}, 53, {41, 42, 51, 52, 61, 62}, {45, 55, 65}},
        MoveCase{"fastOffTheGridLooksNowhere", {490, 0, 450}, {20, 0, 0}, -1, {}, {88, 89, 98, 99}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(SectorTest, ListenersSeeTheSetFromBeforeTheChange) {
    SectorManager* m = Make(Vector3(95, 0, 50));
    // Starts as true, so the test also fails if the listener is never called.
    bool sawNewAsActive = true;
    // x = 250 lies in sector 57, which this move activates. During the call it still counts as
    // inactive; the set is replaced after the listeners have run.
    m->AddOnActivateListener(
        [&](const std::vector<int>&) { sawNewAsActive = m->IsInActiveSector(Vector3(250, 0, 50)); });
    MoveUntilTheSectorChanges(m, Vector3(10, 0, 0));
    EXPECT_FALSE(sawNewAsActive);
    EXPECT_TRUE(m->IsInActiveSector(Vector3(250, 0, 50)));
}

TEST_F(SectorTest, ListenersOfADestroyedOwnerAreSkipped) {
    SectorManager* m = Make(Vector3(95, 0, 50));
    GameObject* owner = GameObject::Create("Owner");
    int calls = 0;
    m->AddOnActivateListener([&](const std::vector<int>&) { ++calls; }, owner);
    // The owner goes before the move, which would otherwise announce sectors 47, 57 and 67 to its
    // listener.
    engine::DestroyImmediate(owner);
    MoveUntilTheSectorChanges(m, Vector3(10, 0, 0));
    EXPECT_EQ(calls, 0);
}

TEST_F(SectorTest, UpdatePeriodShrinksWithSpeed) {
    SectorManager* m = Make(Vector3(10, 0, 10));
    Tick(0.02);
    EXPECT_FLOAT_EQ(m->UpdatePeriod(), 2.0f);  // at rest
    // 200 steps take the camera 20 m, from z = 10 to z = 30. It stays in one sector, so the
    // shorter period comes from speed alone.
    for (int i = 0; i < 200; ++i) {
        camera->GetTransform()->SetPosition(camera->GetTransform()->Position() + Vector3(0, 0, 5 * 0.02f));
        Tick(0.02);
    }
    EXPECT_NEAR(m->UpdatePeriod(), 1.0f, 0.02f);  // 5 m/s
    EXPECT_NEAR(m->DynamicCenterVelocity().z, 5.0f, 0.1f);
    EXPECT_FALSE(m->IsExtraSectors());
    EXPECT_FLOAT_EQ(m->DynamicSectorSize(), 100.0f);
}

TEST_F(SectorTest, OffTheGridEverythingOffTheGridCountsAsActive) {
    SectorManager* m = Make(Vector3(700, 0, 0));
    EXPECT_EQ(m->ViewerSector(), -1);
    EXPECT_TRUE(m->ActiveSectors().empty());
    // The viewer and this point both have sector -1 and so count as being together, while a point
    // on the grid does not.
    EXPECT_TRUE(m->IsInActiveSector(Vector3(900, 0, 900)));
    EXPECT_FALSE(m->IsInActiveSector(Vector3(0, 0, 0)));
}

TEST_F(SectorTest, TheViewerIsBoundAgainAfterTheCameraIsDestroyed) {
    SectorManager* m = Make(Vector3(50, 0, 50));
    engine::DestroyImmediate(camera);
    GameObject* next = GameObject::Create("Main Camera 2");
    next->SetTag("MainCamera");
    next->GetTransform()->SetPosition(Vector3(-250, 0, 50));
    // The new camera is found by its tag as soon as the centre is asked for, before any frame has
    // run.
    EXPECT_TRUE(m->DynamicWorldCenter() == Vector3(-250, 0, 50));
    // The sector is refreshed once per update period, which is 2 s at rest, so a few frames would
    // not be enough.
    Ticks(150);
    EXPECT_EQ(m->ViewerSector(), 52);
}

TEST_F(SectorTest, ALaterManagerStaysInert) {
    SectorManager* first = Make(Vector3(50, 0, 50));
    SectorManager* later = GameObject::Create("Sectors 2")->AddComponent<SectorManager>();
    EXPECT_EQ(SectorManager::Instance(), first);
    camera->GetTransform()->SetPosition(Vector3(250, 0, 50));
    Ticks(10);
    EXPECT_EQ(first->ViewerSector(), 57);
    // The second manager neither replaces the first nor tracks the camera: its sector and its set
    // stay as they were at creation.
    EXPECT_EQ(later->ViewerSector(), -1);
    EXPECT_TRUE(later->ActiveSectors().empty());
}

TEST(SectorManagerInstance, ThrowsWithoutAManager) {
    try {
        SectorManager::Instance();
        // Reached only if nothing was thrown; without it a missing exception would pass unnoticed.
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "SectorManager is not initialized");
    }
}

// ---- Utils ----

class UtilsTest : public testing_support::RuntimeTest {};

TEST_F(UtilsTest, CopyTransformsMatchesChildrenByNameWhenTheOrderDiffers) {
    GameObject* tpl = GameObject::Create("Car");
    // Parents first and sets the local position afterwards, so the numbers given are relative to
    // the parent.
    auto child = [](GameObject* parent, const char* name, const Vector3& at) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetParent(parent->GetTransform(), false);
        go->GetTransform()->SetLocalPosition(at);
        return go;
    };
    GameObject* door = child(tpl, "Door", Vector3(1, 0, 0));
    child(tpl, "Hood", Vector3(0, 1, 0));
    child(door, "Handle", Vector3(0, 0, 2));
    child(tpl, "Spoiler", Vector3(0, 3, 0));
    tpl->GetTransform()->SetLocalScale(Vector3(2, 2, 2));

    GameObject* car = GameObject::Create("Car copy");
    // The copy has its children in the opposite order to the template, so matching by index would
    // swap door and hood. The 9s make a child that was not updated stand out.
    child(car, "Hood", Vector3(9, 9, 9));
    GameObject* carDoor = child(car, "Door", Vector3(9, 9, 9));
    GameObject* handle = child(carDoor, "Handle", Vector3(9, 9, 9));

    Utils::CopyTransforms(tpl->GetTransform(), car->GetTransform());
    EXPECT_TRUE(car->GetTransform()->LocalScale() == Vector3(2, 2, 2));
    EXPECT_TRUE(carDoor->GetTransform()->LocalPosition() == Vector3(1, 0, 0));
    EXPECT_TRUE(car->GetTransform()->Find("Hood")->LocalPosition() == Vector3(0, 1, 0));
    // The handle sits one level deeper, which shows that the copy goes down the whole tree and not
    // just the direct children.
    EXPECT_TRUE(handle->GetTransform()->LocalPosition() == Vector3(0, 0, 2));
    EXPECT_EQ(car->GetTransform()->ChildCount(), 2);  // the unmatched spoiler is skipped
    EXPECT_FLOAT_EQ(Utils::MsecToKmh * Utils::KmhToMsec, 1.0f);
}

}  // namespace
