// The committed "Game" scene, booted as the game boots it (every module's types and modules, headless):
// its stash list is up to date, its content sits on the layers the game expects, and the headless
// camera path switches sectors and the city's props with them.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/data/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/devcamera/DebugFlyCamera.h"
#include "game/core/props/PseudoDynamicObject.h"
#include "game/core/world/SectorManager.h"
#include "game/core/world/StashManager.h"
#include "tests/support/BootedGame.h"

using namespace DunorGame::GlobalComponent;
using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// Boots a fresh headless runtime and loads the scene for each test, so changes made by one test do
// not carry over in the scene.
class GameScene : public ::testing::Test {
  protected:
    void SetUp() override {
        runtime_ = testing_support::BootHeadlessGame();
        // Created after the boot, so only messages from loading the scene are counted; a single
        // warning is enough to fail.
        LogCapture log;
        ASSERT_TRUE(engine::SceneManager::LoadImmediately("Game"));
        ASSERT_EQ(log.CountLevel(LogLevel::Error) + log.CountLevel(LogLevel::Warning), 0);
    }
    void TearDown() override {
        // This flag is static and outlives the runtime, so it is reset here to keep the camera
        // path from running in a later test.
        CameraPathFollower::Requested = false;
        runtime_.reset();
    }
    // The path must name an existing object, because the result of Find is used without a check.
    static int LayerOf(const char* path) { return GameObject::Find(path)->Layer(); }
    std::unique_ptr<engine::Runtime> runtime_;
};

TEST_F(GameScene, TheStashListHoldsEveryPropOfTheCity) {
    auto* stash = engine::FindObjectOfType<StashManager>();
    ASSERT_NE(stash, nullptr);
    const size_t listed = stash->ObjectsToManage.size();
    // A lower bound, so that an empty list cannot pass the "nothing added" check below.
    EXPECT_GT(listed, 1000u);
    LogCapture log;
    // Collects the props again. Zero additions and an unchanged size mean that the list saved in
    // the scene was already complete.
    stash->UpdateObjects();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Added 0/"));
    EXPECT_EQ(stash->ObjectsToManage.size(), listed);
}

TEST_F(GameScene, ContentSitsOnTheGamesLayers) {
    using engine::Layers;
    EXPECT_EQ(LayerOf("City/Ground/GroundSouth"), Layers::NameToLayer("Terrain"));
    EXPECT_EQ(LayerOf("City/Blocks/Block_4_4/Building_0"), Layers::NameToLayer("ComplexStaticObject"));
    EXPECT_EQ(LayerOf("RootCity/Block_4_4/LampPost_1"), Layers::NameToLayer("SimpleStaticObject"));
    GameObject* water = GameObject::Find("City/Lake/WaterVolume");
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->Layer(), Layers::NameToLayer("Water"));
    EXPECT_TRUE(water->GetComponent<engine::BoxCollider>()->IsTrigger());
    EXPECT_NE(GameObject::Find("RootCity/Block_4_4/LampPost_1")->GetComponent<PseudoDynamicObject>(),
              nullptr);
    EXPECT_NE(GameObject::FindWithTag("MainCamera"), nullptr);
    auto* sectors = SectorManager::Instance();
    EXPECT_TRUE(sectors->StartPoint() == engine::Vector3(-500, 0, -500));
    // Ten sectors per line make the 100 sectors that the camera test walks through.
    EXPECT_EQ(sectors->SectorLineCount, 10);
}

TEST_F(GameScene, TheCameraPathCrossesSectorsAndThePropsFollow) {
    // Set after loading but before the first tick, so the whole run is made with the path
    // requested.
    CameraPathFollower::Requested = true;
    auto* sectors = SectorManager::Instance();
    auto* stash = StashManager::Instance();
    std::set<int> visited;
    LogCapture log;
    // 1800 ticks of 1/60 second, which is 30 seconds of game time.
    for (int frame = 0; frame < 30 * 60; ++frame) {
        runtime_->Tick(1.0 / 60.0);
        visited.insert(sectors->ViewerSector());
    }
    EXPECT_GE(visited.size(), 5u);
    // -1 is not one of the sectors 0 to 99, so the viewer must have had a real sector after every
    // tick.
    EXPECT_EQ(visited.count(-1), 0u);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    const std::vector<int> active = sectors->GetAllActiveSectors();
    int on = 0;
    for (int s = 0; s < 100; ++s) {
        const bool shouldBeOn = std::find(active.begin(), active.end(), s) != active.end();
        for (GameObject* go : stash->ObjectsOf(s)) {
            // Checked both ways: props in active sectors must be on, and props elsewhere must be
            // off.
            EXPECT_EQ(go->ActiveSelf(), shouldBeOn) << go->GetName() << " in sector " << s;
            on += go->ActiveSelf() ? 1 : 0;
        }
    }
    // If everything were off and no sector active, the loop would still pass; this rules that out.
    // The next check compares the manager's own count with the direct tally.
    EXPECT_GT(on, 0);
    EXPECT_EQ(on, stash->ActiveObjectCount());
}

}  // namespace
