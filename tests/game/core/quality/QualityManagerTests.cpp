/*
 * Drives QualityManager through calls such as ChangeQuality(level, setNow), then compares three
 * places the result lands: the stored profile values, the engine's static render state, and the
 * fakes that record what came through the seams. With setNow false, a valid level is stored with
 * its far clip and its traffic limits are passed on; with true, the preset, camera, fog and player
 * skin change as well. Tests of stored values read them back through the manager's getters or,
 * after a save, as text. A manager component in a scene applies the stored level during the first
 * Tick.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/core/quality/QualityManager.h"
#include "tests/game/core/quality/QualityFixture.h"

using DunorGame::GlobalComponent::QualitySeams;
using DunorGame::GlobalComponent::Quality::QualityManager;
using engine::RenderSettings;

namespace {

using quality_test::QualityTest;

// ---- stored settings ----

struct StoredDefault {
    const char* key;
    int (*read)();
    int value;
};

class QualityStoredDefault : public QualityTest, public ::testing::WithParamInterface<StoredDefault> {};

// The read is itself the write under test, so it has to come before the save. For QualityLevel it
// returns 6 and the saved text becomes {"$content":6,"$type":"System.Int32"}.
TEST_P(QualityStoredDefault, FirstReadStoresTheDefaultAsAnInt) {
    EXPECT_EQ(GetParam().read(), GetParam().value);
    SaveCycle();
    EXPECT_EQ(Stored(GetParam().key),
              "{\"$content\":" + std::to_string(GetParam().value) + ",\"$type\":\"System.Int32\"}");
}

// The default far clip of 50 is the one that belongs to default level 6, so an empty profile
// agrees with itself. The count defaults of 5 are not the 3 that level 6 forces when it is
// applied.
INSTANTIATE_TEST_SUITE_P(
    Keys, QualityStoredDefault,
    ::testing::Values(StoredDefault{"QualityLevel", &QualityManager::QualityLevel, 6},
                      StoredDefault{"FarClipPlane", &QualityManager::FarClipPlane, 50},
                      StoredDefault{"MaxCountVehicles", &QualityManager::CountVehicles, 5},
                      StoredDefault{"MaxCountPedestrians", &QualityManager::CountPedestrians, 5}));

// No far clip is set here: 450 follows from choosing level 8, so the restart has to bring back a
// derived value as well as the two given ones.
TEST_F(QualityTest, SettingsSurviveARestart) {
    QualityManager::ChangeQuality(8, false);
    QualityManager::SetCountVehicles(9);
    SaveCycle();
    Restart();
    EXPECT_EQ(QualityManager::QualityLevel(), 8);
    EXPECT_EQ(QualityManager::FarClipPlane(), 450);
    EXPECT_EQ(QualityManager::CountVehicles(), 9);
}

// ---- traffic limits: stored clamped, passed on as given ----

struct CountCase {
    int given;
    int stored;
};

class TrafficCount : public QualityTest, public ::testing::WithParamInterface<std::tuple<bool, CountCase>> {};

// The bool picks the setter, the getter and the fake's field together. Given 12, the profile holds
// 10 while the traffic manager still receives 12; given -5, they are 3 and -5.
TEST_P(TrafficCount, IsStoredClampedAndPassedOnUnclamped) {
    const auto [vehicles, c] = GetParam();
    if (vehicles)
        QualityManager::SetCountVehicles(c.given);
    else
        QualityManager::SetCountPedestrians(c.given);
    EXPECT_EQ(vehicles ? QualityManager::CountVehicles() : QualityManager::CountPedestrians(), c.stored);
    EXPECT_EQ(vehicles ? fakes_.trafficVehicles : fakes_.trafficPedestrians, c.given);
    // The fake starts both limits at -1, so a setter that wrote to the wrong one would show here.
    EXPECT_EQ(vehicles ? fakes_.trafficPedestrians : fakes_.trafficVehicles, -1)
        << "the other limit is untouched";
    EXPECT_EQ(fakes_.sliderRefreshes, 1);
}

// Combine crosses both setters with seven counts, 14 cases in total. 11 and 10 sit on either side
// of the upper bound, 3 and 2 on either side of the lower one.
INSTANTIATE_TEST_SUITE_P(Counts, TrafficCount,
                         ::testing::Combine(::testing::Bool(),
                                            ::testing::Values(CountCase{12, 10}, CountCase{11, 10},
                                                              CountCase{10, 10}, CountCase{4, 4},
                                                              CountCase{3, 3}, CountCase{2, 3},
                                                              CountCase{-5, 3})));

// There are two ways to be absent: the hook exists but throws, as the fake does without
// hasTraffic, or the hook is empty, and calling an empty std::function throws too. In both the
// count must still be stored and no exception may reach the caller.
TEST_F(QualityTest, AMissingTrafficManagerOrSliderIsNotAnError) {
    fakes_.hasTraffic = false;
    QualitySeams::TrafficSliderUpdteValue = nullptr;
    EXPECT_NO_THROW(QualityManager::SetCountVehicles(7));
    EXPECT_NO_THROW(QualityManager::SetCountPedestrians(8));
    EXPECT_EQ(QualityManager::CountVehicles(), 7);
    EXPECT_EQ(QualityManager::CountPedestrians(), 8);
    QualitySeams::SetTrafficMaxCountVehicles = nullptr;
    EXPECT_NO_THROW(QualityManager::SetCountVehicles(6));
    EXPECT_EQ(QualityManager::CountVehicles(), 6);
}

TEST_F(QualityTest, TheLowLevelForcesThreeAndTheOthersReapplyTheStoredLimits) {
    QualityManager::SetCountVehicles(8);
    QualityManager::SetCountPedestrians(7);
    QualityManager::ChangeQuality(8, false);
    EXPECT_EQ(fakes_.trafficVehicles, 8);
    EXPECT_EQ(fakes_.trafficPedestrians, 7);
    // Level 6 overwrites the stored 8 as well as the live limits, so a later move to a higher
    // level has 3 to reapply and not the player's earlier choice.
    QualityManager::ChangeQuality(6, false);
    EXPECT_EQ(fakes_.trafficVehicles, 3);
    EXPECT_EQ(fakes_.trafficPedestrians, 3);
    EXPECT_EQ(QualityManager::CountVehicles(), 3) << "the Low level stores its limits too";
}

// ---- applying a level ----

struct LevelCase {
    int level;
    int farClip;
    bool fog;
    float fogStart;
    bool highMaterial;
};

class ApplyLevel : public QualityTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(ApplyLevel, SetsPresetFarClipFogAndSkin) {
    const LevelCase c = GetParam();
    engine::Camera* camera = MakeMainCamera();
    MakePlayerSkin();
    QualityManager::ChangeQuality(c.level, true);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), c.level);
    EXPECT_EQ(camera->farClipPlane, static_cast<float>(c.farClip));
    EXPECT_EQ(RenderSettings::fog, c.fog);
    // With fog off, its mode and distances have no visible effect, so they are not compared and
    // the 0 in the level 6 case is just a filler.
    if (c.fog) {
        EXPECT_EQ(RenderSettings::fogMode, engine::FogMode::Linear);
        EXPECT_EQ(RenderSettings::fogStartDistance, c.fogStart);
        EXPECT_EQ(RenderSettings::fogEndDistance, static_cast<float>(c.farClip));
    }
    EXPECT_EQ(fakes_.skinRenderer->GetSharedMaterial(),
              c.highMaterial ? fakes_.highMaterial : fakes_.lowMaterial);
    EXPECT_EQ(QualityManager::QualityLevel(), c.level);
    EXPECT_EQ(QualityManager::FarClipPlane(), c.farClip);
}

INSTANTIATE_TEST_SUITE_P(Levels, ApplyLevel,
                         ::testing::Values(LevelCase{6, 50, false, 0, false},
                                           LevelCase{7, 250, true, 62, true},
                                           LevelCase{8, 450, true, 112, true},
                                           LevelCase{9, 650, true, 162, true}));

TEST_F(QualityTest, StoringALevelWithoutSetNowTouchesNeitherCameraNorFogNorSkin) {
    engine::Camera* camera = MakeMainCamera();
    MakePlayerSkin();
    // The preset is read first so that the test does not depend on which one the built-in settings
    // start with.
    const int presetBefore = engine::QualitySettings::GetQualityLevel();
    QualityManager::ChangeQuality(9, false);
    EXPECT_EQ(QualityManager::QualityLevel(), 9);
    EXPECT_EQ(QualityManager::FarClipPlane(), 650);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), presetBefore);
    // 1000 is the far clip the camera was created with, and the null material below is likewise
    // the renderer's state from MakePlayerSkin.
    EXPECT_EQ(camera->farClipPlane, 1000.0f);
    EXPECT_FALSE(RenderSettings::fog);
    EXPECT_EQ(fakes_.skinRenderer->GetSharedMaterial(), nullptr);
}

TEST_F(QualityTest, ALevelOutsideTheFourChangesNothing) {
    QualityManager::ChangeQuality(8, false);
    // 5 and 10 lie just outside the valid range of 6 to 9. Passing true gives each call the chance
    // to apply something, so a missing range check would show.
    for (int level : {5, 10, -1, 0}) QualityManager::ChangeQuality(level, true);
    EXPECT_EQ(QualityManager::QualityLevel(), 8);
    EXPECT_EQ(QualityManager::FarClipPlane(), 450);
    EXPECT_EQ(fakes_.trafficVehicles, 5) << "only the level-8 call reached the traffic manager";
}

TEST_F(QualityTest, TheGameCameraIsPreferredAndTheMainCameraIsTheFallback) {
    engine::Camera* main = MakeMainCamera();
    engine::Camera* game = engine::GameObject::Create("GameCamera")->AddComponent<engine::Camera>();
    // The installed hook reads this field on each call, so changing the field switches cameras
    // without installing the seams again.
    fakes_.gameCamera = game;
    QualityManager::ChangeQuality(7, true);
    EXPECT_EQ(game->farClipPlane, 250.0f);
    EXPECT_EQ(main->farClipPlane, 1000.0f);
    fakes_.gameCamera = nullptr;  // the camera manager has gone
    QualityManager::ChangeQuality(8, true);
    EXPECT_EQ(main->farClipPlane, 450.0f);
}

// ---- the manager in a scene ----

TEST_F(QualityTest, FirstRunWithAnEmptyProfileAppliesTheLowLevel) {
    engine::Camera* camera = MakeMainCamera();
    MakePlayerSkin();
    // Fog is switched on beforehand, so finding it off later proves that the Low level turned it
    // off.
    RenderSettings::fog = true;
    engine::GameObject::Create("QualityManager")->AddComponent<QualityManager>();
    Tick();
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 6);
    EXPECT_EQ(camera->farClipPlane, 50.0f);
    EXPECT_FALSE(RenderSettings::fog);
    EXPECT_EQ(fakes_.skinRenderer->GetSharedMaterial(), fakes_.lowMaterial);
    // An untouched profile would give 5 here; 3 shows that the manager went through the full level
    // change and did not just read the defaults.
    EXPECT_EQ(QualityManager::CountVehicles(), 3);
    EXPECT_EQ(QualityManager::CountPedestrians(), 3);
    EXPECT_EQ(fakes_.trafficVehicles, 3);
}

TEST_F(QualityTest, AManagerWithoutPlayerOrCameraStillAppliesAndStores) {
    QualitySeams::PlayerSkin = nullptr;
    QualitySeams::GameCamera = nullptr;
    QualityManager::ChangeQuality(9, false);
    // Capture starts before the manager is created, so that errors from its creation and its first
    // frame are both counted.
    engine::LogCapture log;
    engine::GameObject::Create("QualityManager")->AddComponent<QualityManager>();
    Tick();
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 0);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 9);
    EXPECT_TRUE(RenderSettings::fog);
    // Fog follows the stored far clip and not a camera, so it is set even though this scene has
    // none.
    EXPECT_EQ(RenderSettings::fogEndDistance, 650.0f);
    // A player seam that answers "no player" is the same case.
    QualitySeams::PlayerSkin = [](DunorGame::GlobalComponent::PlayerSkinView&) { return false; };
    EXPECT_NO_THROW(QualityManager::ChangeQuality(7, true));
    EXPECT_EQ(RenderSettings::fogEndDistance, 250.0f);
}

TEST_F(QualityTest, InstanceIsTheLastCreatedLivingManager) {
    // A plain EXPECT_THROW would check the type but not the message, hence the try block.
    try {
        QualityManager::Instance();
        FAIL() << "no manager yet";
    } catch (const engine::Exception& e) {
        EXPECT_STREQ(e.what(), "QualityManager is not initialized");
    }
    auto* first = engine::GameObject::Create("A")->AddComponent<QualityManager>();
    auto* second = engine::GameObject::Create("B")->AddComponent<QualityManager>();
    EXPECT_EQ(QualityManager::Instance(), second);
    // No Tick follows, so the manager has to count as gone as soon as Destroy is called.
    engine::Destroy(second->GetGameObject());
    EXPECT_FALSE(QualityManager::HasInstance()) << "a destroyed manager counts as none, not the earlier one";
    EXPECT_THROW(QualityManager::Instance(), engine::Exception);
    (void)first;
}

// ---- far clip ----

TEST_F(QualityTest, ChangeCameraClipingTruncatesStoresAndFogsUnlessLow) {
    engine::Camera* camera = MakeMainCamera();
    auto* manager = engine::GameObject::Create("QualityManager")->AddComponent<QualityManager>();
    QualityManager::ChangeQuality(7, false);
    // The value is cut, not rounded: 333.9 becomes 333 for both camera and profile, and the fog
    // start is 333 / 4 = 83.25, cut to 83.
    manager->ChangeCameraCliping(333.9f);
    EXPECT_EQ(camera->farClipPlane, 333.0f);
    EXPECT_EQ(QualityManager::FarClipPlane(), 333);
    EXPECT_TRUE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::fogStartDistance, 83.0f);
    EXPECT_EQ(RenderSettings::fogEndDistance, 333.0f);
    // This call stores the level without touching fog, so it is the next far-clip change that
    // reads level 6 and switches fog off.
    QualityManager::ChangeQuality(6, false);
    manager->ChangeCameraCliping(333.9f);
    EXPECT_FALSE(RenderSettings::fog);
}

TEST_F(QualityTest, ChangeFogAskedToDisableSwitchesFogOffAtAnyLevel) {
    QualityManager::ChangeQuality(9, true);
    ASSERT_TRUE(RenderSettings::fog);
    // The argument means "disable": true turns fog off whatever the level, while false lets the
    // stored level decide, which at level 9 means on.
    QualityManager::ChangeFog(true);
    EXPECT_FALSE(RenderSettings::fog);
    QualityManager::ChangeFog(false);
    EXPECT_TRUE(RenderSettings::fog);
}

}  // namespace
