// The pick-up registry: never missing, its "not assigned" failures, placing from the pool with the cap
// on placed items, and a recording stand-in reached through the same accessor.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "game/core/GameCoreTypes.h"
#include "game/core/pool/PoolManager.h"
#include "game/progression/ProgressionTypes.h"
#include "game/progression/pickups/PickUpManager.h"
#include "tests/game/fakes/PickUpManagerFake.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using DunorGame::PickUps::HealthPackType;
using DunorGame::PickUps::MoneyPickup;
using DunorGame::PickUps::PickUp;
using DunorGame::PickUps::PickUpManager;
using DunorGame::Shop::WeaponNameList;
using engine::Vector3;

// Exercises a registry that places pooled copies of pick-up templates and records which are placed
// and which are taken. The fixture registers the component types and creates the pool, while the
// tests supply the manager: a bare one from the accessor, a real one or a recording fake.
// Templates are created in the asset scene and copies are found outside it, which is how the tests
// tell them apart. A copy moves from placed to taken when it is picked up or pushed out by the
// cap, but one that is merely sent back leaves the placed list without counting as taken.
class PickUpTest : public testing_support::RuntimeTest {
  protected:
    // Reads the cap from the manager, so a loop that fills up to it follows a change of the
    // constant; the test that spells out 20 does not.
    static int MaxPlaced() { return PickUpManager::MaxPlacedPickups; }
    void SetUp() override {
        RuntimeTest::SetUp();
        DunorGame::RegisterGameCoreTypes();
        DunorGame::RegisterProgressionTypes();
        pool = engine::GameObject::Create("Pool")->AddComponent<DunorGame::GlobalComponent::PoolManager>();
    }
    // Set afresh in SetUp and owned by its game object, so the tests use it without deleting it.
    DunorGame::GlobalComponent::PoolManager* pool = nullptr;
};

TEST_F(PickUpTest, WithoutAManagerABareOneIsMadeAndEveryRequestFails) {
    PickUpManager* bare = PickUpManager::Instance();
    ASSERT_NE(bare, nullptr);
    // The second call must return the manager made by the first, not make another.
    EXPECT_EQ(PickUpManager::Instance(), bare);
    struct Case {
        std::function<void()> request;
        std::string message;
    };
    // Texts are compared whole, so the spelling "Helathpack" is part of what is expected. The
    // Random request must be reported as Random, not as a size drawn for it.
    const Case cases[] = {
        {[&] { bare->GenerateMoneyOnPoint(Vector3::Zero()); }, "Pickup Money not assigned!"},
        {[&] { bare->GenerateBulletsOnPoint(Vector3::Zero(), WeaponNameList::Glock); },
         "Pickup bullets for weapon Glock not assigned!"},
        {[&] { bare->GenerateEnergyOnPoint(Vector3::Zero()); }, "Energy prefab not assigned!"},
        {[&] { bare->GenerateHealthPackOnPoint(Vector3::Zero(), HealthPackType::Random); },
         "Pickup for Helathpack type of Random not assigned!"},
        {[&] { bare->GenerateHealthPackOnPoint(Vector3::Zero(), HealthPackType::Medium); },
         "Pickup for Helathpack type of Medium not assigned!"},
    };
    for (const Case& c : cases) {
        // ADD_FAILURE lets the loop go on to the remaining requests, and the message names the one
        // that did not throw.
        try {
            c.request();
            ADD_FAILURE() << "no exception for " << c.message;
        } catch (const engine::Exception& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST_F(PickUpTest, PlacedItemsComeFromThePoolAndTheOldestGivesWayAtTwenty) {
    engine::GameObject* tpl = engine::GameObject::Create("Money", Rt().AssetScene());
    auto* money = tpl->AddComponent<MoneyPickup>();
    engine::GameObject* host = engine::GameObject::Create("PickUps");
    // The host stays inactive while the list is filled, so the manager is activated with Pickups
    // already set.
    host->SetActive(false);
    auto* manager = host->AddComponent<PickUpManager>();
    manager->Pickups = {money};
    host->SetActive(true);
    // Makes sure the accessor finds this manager rather than making a bare one, whose requests
    // would fail.
    ASSERT_EQ(PickUpManager::Instance(), manager);

    manager->GenerateMoneyOnPoint(Vector3::Zero());
    PickUp* first = nullptr;
    // The placed copy is looked up by a scan over the pick-ups. The template is found too and is
    // skipped by its scene; with one item placed so far, what remains is the first copy.
    for (PickUp* p : engine::FindObjectsOfType<PickUp>(true))
        if (p->GetGameObject()->GetScene() != Rt().AssetScene()) first = p;
    ASSERT_NE(first, nullptr);
    // Starts at 1 because one item is already placed: 1 + 19 = 20, exactly the cap, so nothing may
    // be pushed out yet.
    for (int i = 1; i < 20; ++i) manager->GenerateMoneyOnPoint(Vector3(static_cast<float>(i), 0, 0));
    EXPECT_TRUE(pool->IsInUse(first->GetGameObject())) << "twenty fit";
    // The twenty-first item exceeds the cap, so the count stays at 20 and the oldest has to go.
    manager->GenerateMoneyOnPoint(Vector3(20, 0, 0));
    EXPECT_EQ(manager->PlacedCount(), 20u);
    // The first one placed went back to the pool and counts as taken.
    EXPECT_FALSE(pool->IsInUse(first->GetGameObject()));
    EXPECT_TRUE(manager->PickupWasTaked(first));
    int taken = 0, inUse = 0;
    for (PickUp* p : engine::FindObjectsOfType<PickUp>(true)) {
        // The template was never placed, so it belongs in neither count.
        if (p->GetGameObject()->GetScene() == Rt().AssetScene()) continue;
        if (manager->PickupWasTaked(p)) ++taken;
        if (pool->IsInUse(p->GetGameObject())) {
            ++inUse;
            // No copy may be in use and taken at once. After 21 placements that leaves 1 taken and
            // 20 in use.
            EXPECT_FALSE(manager->PickupWasTaked(p));
        }
    }
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(inUse, 20);
}

// Covers two ways off the ground that are not a pick-up: the item's own return and a direct return
// to the pool. If either left a stale entry, a reused copy would be listed twice, and the cap
// could then retire it through the old entry while it is still lying there.
TEST_F(PickUpTest, ACopySentBackAndHandedOutAgainIsListedOnceSoTheCapNeverTakesALiveOne) {
    engine::GameObject* tpl = engine::GameObject::Create("Money", Rt().AssetScene());
    auto* money = tpl->AddComponent<MoneyPickup>();
    auto* manager = engine::GameObject::Create("PickUps")->AddComponent<PickUpManager>();
    PickUp* cleared = manager->PlacePickupPrefab(money, Vector3::Zero());
    PickUp* pooled = manager->PlacePickupPrefab(money, Vector3::Zero());
    cleared->ReturnPickup();                      // cleared away, as the sector check does: not taken
    pool->ReturnToPool(pooled->GetGameObject());  // or sent back by someone else
    EXPECT_FALSE(manager->PickupWasTaked(cleared));
    EXPECT_EQ(manager->PlacedCount(), 0u);
    std::vector<PickUp*> placed;
    // Fills exactly to the cap, so any item pushed out here would reveal a leftover entry.
    for (int i = 0; i < MaxPlaced(); ++i)
        placed.push_back(manager->PlacePickupPrefab(money, Vector3::Zero()));
    // Without this reuse the loop would have placed only new copies, and the duplicate case would
    // not have been tried.
    ASSERT_NE(std::find(placed.begin(), placed.end(), cleared), placed.end())
        << "the pool handed the copy out again";
    EXPECT_EQ(manager->PlacedCount(), static_cast<size_t>(MaxPlaced()));
    for (PickUp* p : placed) {
        EXPECT_TRUE(pool->IsInUse(p->GetGameObject()));
        EXPECT_FALSE(manager->PickupWasTaked(p));
    }
}

TEST_F(PickUpTest, TakingAnItemListsItAsTakenUntilItIsPlacedAgain) {
    // The base step alone: the kinds need a player to give to.
    engine::GameObject* tpl = engine::GameObject::Create("Item", Rt().AssetScene());
    auto* base = tpl->AddComponent<PickUp>();
    auto* manager = engine::GameObject::Create("PickUps")->AddComponent<PickUpManager>();
    PickUp* item = manager->PlacePickupPrefab(base, Vector3(1, 2, 3));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetTransform()->Position(), Vector3(1, 2, 3));
    // One call has three effects, checked below: the item is listed as taken, goes back to the
    // pool and leaves the placed list.
    item->TakePickUp();
    EXPECT_TRUE(manager->PickupWasTaked(item));
    EXPECT_FALSE(pool->IsInUse(item->GetGameObject()));
    EXPECT_EQ(manager->PlacedCount(), 0u);
    // The pool hands the same object out again, so placing must clear its taken mark; otherwise a
    // fresh item would count as already collected.
    PickUp* again = manager->PlacePickupPrefab(base, Vector3::Zero());
    EXPECT_EQ(again, item);
    EXPECT_FALSE(manager->PickupWasTaked(item));
}

TEST_F(PickUpTest, ARecordingStandInIsReachedThroughTheAccessor) {
    // The fake is the one manager in the scene, so the accessor returns it and the calls below are
    // recorded.
    auto* fake = engine::GameObject::Create("PickUps")->AddComponent<fakes::RecordingPickUpManager>();
    PickUpManager::Instance()->GenerateBulletsOnPoint(Vector3(4, 0, 4), WeaponNameList::Ak74);
    PickUpManager::Instance()->GenerateHealthPackOnPoint(Vector3(5, 0, 5), HealthPackType::Large);
    // Stops the test here if the count is wrong, since the lines below index into the list. Drops
    // are kept in call order: bullets at 0, the health pack at 1.
    ASSERT_EQ(fake->drops.size(), 2u);
    EXPECT_EQ(fake->drops[0].kind, "Bullets");
    EXPECT_EQ(fake->drops[0].detail, static_cast<int>(WeaponNameList::Ak74));
    EXPECT_EQ(fake->drops[1].position, Vector3(5, 0, 5));
    EXPECT_EQ(fake->drops[1].detail, static_cast<int>(HealthPackType::Large));
}

}  // namespace
