// The quest manager's accessor and its sink, and a recording sink in its place.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Exceptions.h"
#include "game/core/GameCoreTypes.h"
#include "game/missions/MissionsTypes.h"
#include "game/missions/metro/MetroManager.h"
#include "game/missions/quests/QwestManager.h"
#include "tests/game/fakes/QuestSinkFake.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using DunorGame::Character::Faction;
using DunorGame::GlobalComponent::Qwest::QwestManager;

// Checks how two scene managers are reached through their static accessors, and how quest events
// get from callers to a sink. Each test starts with the missions types registered, adds the
// manager as a component on a fresh object and then goes through Instance. An event passes from
// Instance through the manager's Event pointer to whatever sink is held there, so swapping that
// pointer is enough to redirect it.
class QwestTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        DunorGame::RegisterMissionsTypes();
    }
};

TEST_F(QwestTest, TheAccessorFailsWithoutAManagerAndFindsTheSceneOne) {
    try {
        QwestManager::Instance();
        FAIL();
    } catch (const engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "QwestManager is not initialized");
    }
    auto* m = engine::GameObject::Create("Quests")->AddComponent<QwestManager>();
    EXPECT_EQ(&QwestManager::Instance(), m);
    ASSERT_NE(m->Event, nullptr);
    // Nobody has assigned a sink at this point, so this shows that a new manager already holds one
    // that can take events.
    EXPECT_NO_THROW(m->Event->PlayerDeadEvent());
    engine::Destroy(m->GetGameObject());
    // The destruction is queued, so a frame has to run before HasInstance can turn false.
    runtime_->Tick(0.02);
    EXPECT_FALSE(QwestManager::HasInstance());
}

TEST_F(QwestTest, EventsReachTheSinkInPlace) {
    auto* m = engine::GameObject::Create("Quests")->AddComponent<QwestManager>();
    auto sink = std::make_shared<fakes::RecordingQwestSink>();
    m->Event = sink;
    QwestManager::Instance().Event->NpcKilledEvent(engine::Vector3(1, 0, 2), Faction::Police);
    // A null vehicle is enough because only the event's name is compared below.
    QwestManager::Instance().Event->GetIntoVehicleEvent(nullptr);
    QwestManager::Instance().Event->PlayerDeadEvent();
    EXPECT_EQ(sink->events, (std::vector<std::string>{"NpcKilled", "GetIntoVehicle", "PlayerDead"}));
    EXPECT_EQ(sink->kills.at(0).faction, Faction::Police);
}

TEST_F(QwestTest, TheMetroManagerFailsWithItsOwnTextAndKeepsTheShownStation) {
    using DunorGame::GlobalComponent::MetroManager;
    try {
        MetroManager::Instance();
        FAIL();
    } catch (const engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Metro Manager not find");
    }
    auto* metro = engine::GameObject::Create("Metro")->AddComponent<MetroManager>();
    auto* station = engine::GameObject::Create("Station")->AddComponent<DunorGame::GlobalComponent::Metro>();
    MetroManager::Instance().CurrentMetro = station;
    // Written through Instance and read through the component pointer, so both must be the same
    // object.
    EXPECT_EQ(metro->CurrentMetro.Get(), station);
}

}  // namespace
