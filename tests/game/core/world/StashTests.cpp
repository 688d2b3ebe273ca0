#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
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

// Counts the switches of its object, to tell a switch made once from one made twice or not at all.
class SwitchCount : public engine::Behaviour {
  public:
    int enables = 0, disables = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

// The time-sliced switch: a sector update every physics step, one step per frame, and the camera moved
// by hand, so that each frame is one sector update followed by one share of the switching.
class StashSwitchTest : public StashTest {
  protected:
    void SetUp() override {
        StashTest::SetUp();
        engine::TypeRegistry::Instance().Type<SwitchCount>("Tests.SwitchCount").Base<engine::Behaviour>();
        sectors->SectorUpdateTime = 0;
    }
    SwitchCount* Counted(const char* name, const Vector3& at) {
        return Managed(name, at)->AddComponent<SwitchCount>();
    }
    // After the first frame, which sorts the objects and switches those of inactive sectors off.
    void Begin() {
        Tick();
        for (SwitchCount* c : counts()) c->enables = c->disables = 0;
    }
    // The camera at x (z = 50, sector row 5) for one frame.
    void At(float x, float z = 50) {
        camera->GetTransform()->SetPosition(Vector3(x, 0, z));
        Tick();
    }
    std::vector<SwitchCount*> counts() const {
        std::vector<SwitchCount*> out;
        for (int s = -1; s < 100; ++s)
            for (GameObject* go : stash->ObjectsOf(s))
                if (auto* c = go->GetComponent<SwitchCount>()) out.push_back(c);
        return out;
    }
    int Switches() const {
        int n = 0;
        for (SwitchCount* c : counts()) n += c->enables + c->disables;
        return n;
    }
    // Every managed object in its sector's state, by the grid's active set.
    void ExpectSettled() {
        EXPECT_FALSE(stash->IsSwitching());
        const std::vector<int> active = sectors->GetAllActiveSectors();
        for (int s = 0; s < 100; ++s) {
            const bool on = std::find(active.begin(), active.end(), s) != active.end();
            for (GameObject* go : stash->ObjectsOf(s))
                EXPECT_EQ(go->ActiveSelf(), on) << go->GetName() << " in sector " << s;
        }
    }
};

// Crossing from sector 55 into 56 switches 57 on and 54 off: three objects each, nearest to the viewer
// listed first so that the order shows in the names. The crossing's frame, which orders the change,
// switches half the budget (rounded up).
TEST_F(StashSwitchTest, ACrossingIsSpreadOverFramesOnesToSwitchOnFirst) {
    struct Case {
        int perFrame;
        std::vector<int> switchedAfterFrame;  // after the crossing's frame, then each next frame
    };
    const Case cases[] = {{1, {1, 2, 3, 4, 5, 6, 6}},
                          {2, {1, 3, 5, 6}},
                          {3, {2, 5, 6}},
                          {4, {2, 6, 6}},
                          {10, {5, 6}},
                          {0, {6, 6}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.perFrame);
        TearDown();
        SetUp();
        stash->SwitchesPerFrame = c.perFrame;
        SwitchCount* on[] = {Counted("On 1", {210, 0, 50}), Counted("On 2", {250, 0, 50}),
                             Counted("On 3", {290, 0, 50})};
        SwitchCount* off[] = {Counted("Off 1", {-10, 0, 50}), Counted("Off 2", {-50, 0, 50}),
                              Counted("Off 3", {-90, 0, 50})};
        Begin();
        At(99.9f);
        ASSERT_EQ(Switches(), 0);
        for (size_t frame = 0; frame < c.switchedAfterFrame.size(); ++frame) {
            At(100.1f);
            ASSERT_EQ(sectors->ViewerSector(), 56);
            EXPECT_EQ(Switches(), c.switchedAfterFrame[frame]) << "frame " << frame;
            if (c.perFrame == 2 && frame == 1) {  // all three switched on before any is switched off
                for (SwitchCount* s : on) EXPECT_EQ(s->enables, 1);
                for (SwitchCount* s : off) EXPECT_EQ(s->disables, 0);
            }
            if (c.perFrame == 2 && frame == 2) {  // then the nearest off first
                EXPECT_EQ(std::pair(off[0]->disables, off[1]->disables), std::pair(1, 1));
                EXPECT_EQ(off[2]->disables, 0);
            }
        }
        for (SwitchCount* s : on) EXPECT_EQ(std::pair(s->enables, s->disables), std::pair(1, 0));
        for (SwitchCount* s : off) EXPECT_EQ(std::pair(s->enables, s->disables), std::pair(0, 1));
        ExpectSettled();
    }
}

TEST_F(StashSwitchTest, TheNearestObjectsAreSwitchedFirst) {
    stash->SwitchesPerFrame = 1;
    GameObject* far = Managed("Far", {290, 0, 90});
    GameObject* near = Managed("Near", {205, 0, 50});
    GameObject* middle = Managed("Middle", {240, 0, 60});
    Begin();
    At(99.9f);
    At(100.1f);
    EXPECT_TRUE(near->ActiveSelf());
    EXPECT_FALSE(middle->ActiveSelf());
    At(100.1f);
    EXPECT_TRUE(middle->ActiveSelf());
    EXPECT_FALSE(far->ActiveSelf());
    At(100.1f);
    EXPECT_TRUE(far->ActiveSelf());
}

// An object that something else has already put in its sector's state is passed over when its turn
// comes, without using up the frame's budget: the next one is switched in the same frame.
TEST_F(StashSwitchTest, AnObjectAlreadyInItsSectorsStateCostsNoSwitch) {
    stash->SwitchesPerFrame = 1;
    SwitchCount* a = Counted("A", {210, 0, 50});
    SwitchCount* b = Counted("B", {250, 0, 50});
    SwitchCount* c = Counted("C", {290, 0, 50});
    Begin();
    At(99.9f);
    At(100.1f);
    ASSERT_EQ(a->enables, 1);
    ASSERT_EQ(c->enables, 0);
    b->GetGameObject()->SetActive(true);
    At(100.1f);
    EXPECT_EQ(std::pair(b->enables, b->disables), std::pair(1, 0));
    EXPECT_EQ(std::pair(c->enables, c->disables), std::pair(1, 0));
    ExpectSettled();
}

// Back into 55 before the switch has finished: what was switched goes back, what was not is left alone.
TEST_F(StashSwitchTest, ASectorThatChangesBackMidSwitchIsNotSwitchedTwice) {
    stash->SwitchesPerFrame = 1;
    SwitchCount* on1 = Counted("On 1", {210, 0, 50});
    SwitchCount* on2 = Counted("On 2", {250, 0, 50});
    SwitchCount* off1 = Counted("Off 1", {-10, 0, 50});
    SwitchCount* off2 = Counted("Off 2", {-50, 0, 50});
    Begin();
    At(99.9f);
    At(100.1f);  // into 56: On 1 switched on
    ASSERT_EQ(on1->enables, 1);
    At(99.9f);  // back into 55 at once
    ASSERT_EQ(sectors->ViewerSector(), 55);
    for (int i = 0; i < 5; ++i) At(99.9f);
    EXPECT_EQ(std::pair(on1->enables, on1->disables), std::pair(1, 1));
    EXPECT_EQ(std::pair(on2->enables, on2->disables), std::pair(0, 0));
    EXPECT_EQ(std::pair(off1->enables, off1->disables), std::pair(0, 0));
    EXPECT_EQ(std::pair(off2->enables, off2->disables), std::pair(0, 0));
    ExpectSettled();
}

// A jump across the city, as a respawn does: the viewer's own sector is complete in the frame it lands,
// whatever the budget; the rest follows nearest first, and every object ends in its sector's state.
TEST_F(StashSwitchTest, AfterATeleportTheViewersSectorIsCompleteAtOnce) {
    stash->SwitchesPerFrame = 1;
    std::vector<GameObject*> landing;
    for (int i = 0; i < 6; ++i) landing.push_back(Managed("Landing", {-390.0f + i * 15, 0, -350}));  // 11
    GameObject* close = Managed("Next door", {-295, 0, -350});                                       // 12
    GameObject* later = Managed("Further", {-210, 0, -390});                                         // 12
    std::vector<GameObject*> left;
    for (int i = 0; i < 4; ++i) left.push_back(Managed("Left", {10.0f + i * 20, 0, 60}));  // 55
    Begin();
    At(-350, -350);
    ASSERT_EQ(sectors->ViewerSector(), 11);
    for (GameObject* go : landing) EXPECT_TRUE(go->ActiveSelf());
    EXPECT_TRUE(close->ActiveSelf());
    EXPECT_FALSE(later->ActiveSelf());
    for (int i = 0; i < 10; ++i) At(-350, -350);
    for (GameObject* go : left) EXPECT_FALSE(go->ActiveSelf());
    EXPECT_TRUE(later->ActiveSelf());
    ExpectSettled();
}

// Jumping back and forth faster than the switch finishes: nothing is lost, nothing stays switched wrong.
TEST_F(StashSwitchTest, RepeatedTeleportsEndInTheLastSectorsState) {
    stash->SwitchesPerFrame = 1;
    for (int i = 0; i < 5; ++i) {
        Managed("West", {-350.0f + i * 10, 0, 50});  // 51
        Managed("East", {355.0f + i * 8, 0, 50});    // 58
        Managed("Home", {20.0f + i * 10, 0, 50});    // 55
    }
    Begin();
    const float stops[] = {-350, 350, -350, 50, 350};
    for (float x : stops) {
        At(x);
        At(x);
    }
    ASSERT_EQ(sectors->ViewerSector(), 58);
    for (int i = 0; i < 40 && stash->IsSwitching(); ++i) At(350);
    ExpectSettled();
}

TEST_F(StashSwitchTest, ADirectToggleOverridesWhatIsStillQueued) {
    stash->SwitchesPerFrame = 1;
    GameObject* a = Managed("A", {210, 0, 50});
    GameObject* b = Managed("B", {250, 0, 50});
    Begin();
    At(99.9f);
    At(100.1f);
    ASSERT_TRUE(a->ActiveSelf());
    ASSERT_FALSE(b->ActiveSelf());
    stash->ToggleSectorsObjects({57}, false);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_FALSE(stash->IsSwitching());
    for (int i = 0; i < 3; ++i) At(100.1f);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_FALSE(b->ActiveSelf());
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
