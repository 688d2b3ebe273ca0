// What each kind of pick-up gives the player and tells the HUD, when a pack stays, how the player's
// sensor takes an item, the spin, the sector check and the respawn points that place pick-ups.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "game/characters/interactions/CharacterSensor.h"
#include "game/core/hud/InGameLogManager.h"
#include "game/core/respawn/ObjectRespawner.h"
#include "game/core/world/SectorManager.h"
#include "game/progression/pickups/PickUpManager.h"
#include "tests/game/weapons/WeaponWorldFixture.h"

namespace {

using DunorGame::Character::CharacterSensor;
using DunorGame::Character::Player;
using DunorGame::GlobalComponent::InGameLogManager;
using DunorGame::GlobalComponent::ObjectRespawner;
using DunorGame::GlobalComponent::RespawnedObjectType;
using DunorGame::PickUps::EnergyPickup;
using DunorGame::PickUps::HealthPackType;
using DunorGame::PickUps::HealthPickup;
using DunorGame::PickUps::MoneyPickup;
using DunorGame::PickUps::PickUp;
using DunorGame::PickUps::PickUpManager;
using engine::Vector3;

// Keeps what the quests were told of a taken quest item.
struct PickedSink : fakes::RecordingQwestSink {
    // The base is called first so that the event still lands in the recorded list; the arguments
    // are then kept for comparison.
    void PickedQwestItemEvent(const Vector3& p, DunorGame::GlobalComponent::Qwest::QwestPickupType t,
                              DunorGame::GlobalComponent::Qwest::BaseTask* related) override {
        RecordingQwestSink::PickedQwestItemEvent(p, t, related);
        position = p;
        type = t;
        task = related;
    }
    Vector3 position;
    DunorGame::GlobalComponent::Qwest::QwestPickupType type{};
    DunorGame::GlobalComponent::Qwest::BaseTask* task = nullptr;
};

// Supplies a player, a working HUD log and a pick-up manager, so a test only has to build a
// template, place it and take it.
class PickUpKindsTest : public characters_test::WeaponWorldTest {
  protected:
    // The UI types are registered before MakeLog, which builds its objects with a RectTransform.
    void SetUp() override {
        WeaponWorldTest::SetUp();
        engine::RegisterUiTypes();
        player = AddPlayer();
        MakeLog();
        manager = GameObject("PickUps")->AddComponent<PickUpManager>();
    }

    // The HUD log with a line template, so that the lines it is handed can be read back.
    void MakeLog() {
        // HUD objects are created with a RectTransform instead of the plain transform, which is
        // also what makes the cast for StartTextPosition valid.
        auto ui = [](const char* name) {
            return engine::GameObject::CreateWithTransform(
                name, *engine::TypeRegistry::Of<engine::RectTransform>());
        };
        engine::GameObject* hud = ui("HUD");
        // The HUD stays switched off while the log's fields are filled and is switched on last, so
        // the log does not wake up with its template and panel missing.
        hud->SetActive(false);
        log = hud->AddComponent<InGameLogManager>();
        engine::GameObject* sample = ui("LogLine");
        sample->SetActive(false);
        log->TextSample = sample->AddComponent<engine::Text>();
        log->InGameLogPanel = ui("Lines");
        log->StartTextPosition = static_cast<engine::RectTransform*>(ui("Start")->GetTransform());
        log->MaxMessageCount = 100;
        hud->SetActive(true);
    }
    // Waiting lines are listed before shown ones, so the result is not in order of time once lines
    // stand on both lists. The last entry is the newest only while they are all on one of them.
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const auto& l : log->WaitingLines()) out.push_back(l->GetComponent<engine::Text>()->text);
        for (const auto& l : log->ShownLines()) out.push_back(l->GetComponent<engine::Text>()->text);
        return out;
    }

    template <class T>
    T* Kind(const char* name) {
        // Returns the template, which is to be placed through the manager or the pool. The trigger
        // collider lets a sensor overlap the item without being pushed away.
        engine::GameObject* tpl = Template(name);
        tpl->AddComponent<engine::SphereCollider>()->SetIsTrigger(true);
        return tpl->AddComponent<T>();
    }
    bool InPool(PickUp* p) const { return !pool->IsInUse(p->GetGameObject()); }

    Player* player = nullptr;
    InGameLogManager* log = nullptr;
    PickUpManager* manager = nullptr;
};

TEST_F(PickUpKindsTest, MoneyGivesEightyToOneHundredTwentyBothEndsIncluded) {
    // A fixed seed makes the draws repeatable. With 400 draws over 41 amounts a random seed would
    // miss some amount about twice in a thousand runs.
    engine::Random::InitState(7);
    auto* money = Kind<MoneyPickup>("Money");
    std::set<int> amounts;
    // 400 items of at most 120 come to 48000, so with this limit no gain is cut. Whole numbers of
    // that size are also exact in a float, which keeps the subtraction below exact.
    player->stats.money.Max = 1e9f;
    for (int i = 0; i < 400; ++i) {
        const float before = player->stats.money.Current;
        PickUp* item = manager->PlacePickupPrefab(money, Vector3(50, 0, 0));
        ASSERT_NE(item, nullptr);
        item->TakePickUp();
        // Each item must be back before the next round, which places another one from the same
        // template.
        ASSERT_TRUE(InPool(item));
        amounts.insert(static_cast<int>(player->stats.money.Current - before));
    }
    EXPECT_EQ(*amounts.begin(), 80);
    EXPECT_EQ(*amounts.rbegin(), 120);
    // Every whole amount between is reachable; a range that lost an end would show it here too.
    EXPECT_EQ(amounts.size(), 41u);
}

// 40 % of 150 is 60, so health goes from 10 to 70. The log line names the share, 40, and not the
// 60 points healed.
TEST_F(PickUpKindsTest, AMediumPackHealsFortyPercentOfTheMaximumAndLogsIt) {
    auto* pack = Kind<HealthPickup>("HealthMedium");
    pack->HealthPackType = HealthPackType::Medium;
    player->Health.Max = 150;
    player->Health.Current = 10;
    PickUp* item = manager->PlacePickupPrefab(pack, Vector3(50, 0, 0));
    item->TakePickUp();
    EXPECT_FLOAT_EQ(player->Health.Current, 70);
    EXPECT_TRUE(InPool(item));
    EXPECT_TRUE(manager->PickupWasTaked(item));
    EXPECT_EQ(Lines(), std::vector<std::string>{
                           log->MessageText(DunorGame::GlobalComponent::MessageType::HealthPack, "40")});
}

TEST_F(PickUpKindsTest, HealthSharesBySizeCutToWholeNumbers) {
    struct Case {
        HealthPackType size;
        float max, current, after;
        const char* logged;
    };
    // Small, medium and large stand for 20, 40 and 80 %. The large pack would reach 50 + 80 = 130
    // and stops at 100; the last row lacks half a point, yet the pack is taken and logs its full
    // share.
    const Case cases[] = {{HealthPackType::Small, 100, 50, 70, "20"},
                          {HealthPackType::Large, 100, 50, 100, "80"},  // the rest beyond the maximum is lost
                          {HealthPackType::Small, 113, 1, 23, "20"},    // 22.6 heals 22
                          {HealthPackType::Medium, 150, 149.5f, 150, "40"}};
    int n = 0;
    for (const Case& c : cases) {
        // Pools go by template name: one template per case.
        const std::string name = "Health" + std::to_string(++n);
        auto* pack = Kind<HealthPickup>(name.c_str());
        pack->HealthPackType = c.size;
        player->Health.Max = c.max;
        player->Health.Current = c.current;
        // Player and log are shared by all rows, so each row is checked by the one line it adds
        // and not by the whole list.
        const size_t linesBefore = Lines().size();
        manager->PlacePickupPrefab(pack, Vector3(50, 0, 0))->TakePickUp();
        EXPECT_FLOAT_EQ(player->Health.Current, c.after) << c.max << " " << c.current;
        ASSERT_EQ(Lines().size(), linesBefore + 1);
        EXPECT_EQ(Lines().back(),
                  log->MessageText(DunorGame::GlobalComponent::MessageType::HealthPack, c.logged));
    }
}

// A pack that could heal nothing is refused as a whole: it stays placed and visible, does not
// count as taken and logs no line.
TEST_F(PickUpKindsTest, AFullHealthPlayerLeavesThePackInPlace) {
    auto* pack = Kind<HealthPickup>("HealthLarge");
    pack->HealthPackType = HealthPackType::Large;
    player->Health.Current = player->Health.Max;
    PickUp* item = manager->PlacePickupPrefab(pack, Vector3(50, 0, 0));
    item->TakePickUp();
    EXPECT_FALSE(InPool(item));
    EXPECT_TRUE(item->GetGameObject()->ActiveInHierarchy());
    EXPECT_FALSE(manager->PickupWasTaked(item));
    EXPECT_TRUE(manager->IsPlaced(item));
    EXPECT_TRUE(Lines().empty());
}

// Unlike a health pack, energy is used up even when there is nothing to fill. The log names the
// offered 35 although stamina does not rise.
TEST_F(PickUpKindsTest, EnergyAtFullStaminaIsStillTakenAndLogsItsAmount) {
    auto* energy = Kind<EnergyPickup>("Energy");
    player->stats.stamina.Current = player->stats.stamina.Max;
    PickUp* item = manager->PlacePickupPrefab(energy, Vector3(50, 0, 0));
    item->TakePickUp();
    EXPECT_FLOAT_EQ(player->stats.stamina.Current, player->stats.stamina.Max);
    EXPECT_TRUE(InPool(item));
    EXPECT_TRUE(manager->PickupWasTaked(item));
    EXPECT_EQ(Lines(), std::vector<std::string>{
                           log->MessageText(DunorGame::GlobalComponent::MessageType::Enegry, "35")});

    // The first item could not show its amount at full stamina; from 10 the gain is visible: 10 +
    // 35 = 45.
    player->stats.stamina.Current = 10;
    manager->PlacePickupPrefab(energy, Vector3(50, 0, 0))->TakePickUp();
    EXPECT_FLOAT_EQ(player->stats.stamina.Current, 45);
}

// The item comes straight from the pool and not through PlacePickupPrefab, yet the manager must
// know afterwards that it was taken.
TEST_F(PickUpKindsTest, AQuestItemTellsTheQuestsWhichItemWasTakenAndForgetsItsTaskOnReturn) {
    using DunorGame::GlobalComponent::Qwest::QwestPickupType;
    auto* tpl = Kind<DunorGame::PickUps::QuestPickUp>("Hamster");
    tpl->type = QwestPickupType::Hamster;
    auto* item = pool->GetFromPool<DunorGame::PickUps::QuestPickUp>(tpl->GetGameObject(), Vector3(7, 1, 7));
    ASSERT_NE(item, nullptr);
    // The task is only handed on, never read: any distinct address stands for one.
    int marker = 0;
    auto* task = reinterpret_cast<DunorGame::GlobalComponent::Qwest::BaseTask*>(&marker);
    item->RelatedTask = task;
    // Shared with the quests, so the test can still read what the sink received after the item is
    // gone.
    auto picked = std::make_shared<PickedSink>();
    quests->Event = picked;
    item->TakePickUp();
    ASSERT_EQ(picked->events, std::vector<std::string>{"PickedQwestItem"});
    // The position must be that of the item when it was taken.
    EXPECT_EQ(picked->position, Vector3(7, 1, 7));
    EXPECT_EQ(picked->type, QwestPickupType::Hamster);
    EXPECT_EQ(picked->task, task);
    EXPECT_EQ(Lines(), std::vector<std::string>{
                           log->MessageText(DunorGame::GlobalComponent::MessageType::QuestItem, "Hamster")});
    EXPECT_TRUE(InPool(item));
    EXPECT_TRUE(manager->PickupWasTaked(item));
    // The link has to be cleared on return, or the next user of this pooled copy would report to a
    // task it has nothing to do with.
    EXPECT_EQ(item->RelatedTask, nullptr) << "a pooled item is linked to no task";
}

// Two bodies alike in collider and rigidbody visit the item in turn; the sensor component is their
// one difference, so it alone decides the result.
TEST_F(PickUpKindsTest, ThePlayersSensorTakesAnItemAndOtherCollidersDoNot) {
    auto* money = Kind<MoneyPickup>("Money");
    // Created in the asset scene because it belongs to the template, which lives there and not in
    // the running scene.
    engine::GameObject* spin = engine::GameObject::Create("RotateCenter", Rt().AssetScene());
    spin->GetTransform()->SetParent(money->GetGameObject()->GetTransform(), false);
    money->RotateCenter = spin;
    PickUp* item = manager->PlacePickupPrefab(money, Vector3(0, 0, 20));
    ASSERT_NE(item->RotateCenter.Get(), nullptr);
    ASSERT_NE(item->RotateCenter.Get(), spin) << "the copy spins its own model";

    auto body = [&](const char* name, bool sensor) {
        engine::GameObject* go = GameObject(name);
        // Both start 20 units away from the item, so the spin can be measured before anything
        // touches it.
        go->GetTransform()->SetPosition(Vector3(0, 0, 40));
        // Kinematic, so the bodies stay where the test puts them instead of falling or being
        // pushed.
        go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        go->AddComponent<engine::SphereCollider>()->SetIsTrigger(true);
        if (sensor) go->AddComponent<CharacterSensor>();
        return go;
    };
    engine::GameObject* stranger = body("Stranger", false);
    engine::GameObject* sensor = body("Sensor", true);
    Ticks(10);
    // Ten frames of one degree each about the model's own up axis.
    EXPECT_NEAR(item->RotateCenter->GetTransform()->LocalEulerAngles().y, 10, 1e-3f);

    const float money0 = player->stats.money.Current;
    stranger->GetTransform()->SetPosition(Vector3(0, 0, 20));
    // A moved body is noticed by the physics steps, so a few ticks have to pass before the result
    // is read.
    Ticks(3);
    EXPECT_FALSE(InPool(item)) << "only the player's sensor takes an item";
    sensor->GetTransform()->SetPosition(Vector3(0, 0.5f, 20));
    Ticks(3);
    EXPECT_TRUE(InPool(item));
    EXPECT_TRUE(manager->PickupWasTaked(item));
    // 80 is the least a money item gives, so the check holds whatever amount was drawn.
    EXPECT_GE(player->stats.money.Current - money0, 80);
}

// Being cleared away and being taken both end in the pool; the manager's taken mark is what tells
// them apart.
TEST_F(PickUpKindsTest, OutsideTheActiveSectorsAnItemGoesBackWithoutCountingAsTaken) {
    engine::GameObject* camera = GameObject("Main Camera");
    camera->SetTag("MainCamera");
    // From here the near item is about 14 units away and the far one about 566, so the two fall
    // clearly on different sides of the active area.
    camera->GetTransform()->SetPosition(Vector3(50, 0, 50));
    GameObject("Sectors")->AddComponent<DunorGame::GlobalComponent::SectorManager>();
    Tick();
    auto* money = Kind<MoneyPickup>("Money");
    PickUp* near = manager->PlacePickupPrefab(money, Vector3(60, 0, 60));
    PickUp* far = manager->PlacePickupPrefab(money, Vector3(450, 0, 450));
    // A freshly placed item is checked within the first ticks and does not wait out a whole
    // interval.
    Ticks(2);
    EXPECT_TRUE(InPool(far));
    EXPECT_FALSE(manager->PickupWasTaked(far));
    EXPECT_FALSE(manager->IsPlaced(far)) << "a copy in the pool is no longer listed";
    EXPECT_FALSE(InPool(near));

    // The check comes every 2 s of physics time: an item that leaves the sectors goes at the next one.
    near->GetTransform()->SetPosition(Vector3(450, 0, -450));
    // Counted with the two ticks above this makes 1.84 s, still short of the 2 s interval; the 15
    // that follow bring it to 2.14 s.
    Ticks(90);  // 1.8 s
    EXPECT_FALSE(InPool(near));
    Ticks(15);
    EXPECT_TRUE(InPool(near));
    EXPECT_FALSE(manager->PickupWasTaked(near));
}

// Adds respawn points to the pick-up world. A point acts when it is switched on, so the tests let
// time pass and then toggle it.
class PickUpRespawnTest : public PickUpKindsTest {
  protected:
    // The point is handed over switched off with its prefab and time filled in; the test switches
    // it on when it wants the first item placed.
    ObjectRespawner* Point(PickUp* tpl, float respawnTime) {
        engine::GameObject* parent = GameObject("Spawns");
        engine::GameObject* go = GameObject("Point");
        go->GetTransform()->SetParent(parent->GetTransform(), false);
        // Sets the world position after the parent is assigned, so the item can be expected at
        // exactly (3, 0, 3).
        go->GetTransform()->SetPosition(Vector3(3, 0, 3));
        GameObject("Preview")->GetTransform()->SetParent(go->GetTransform(), false);
        go->SetActive(false);
        auto* p = go->AddComponent<ObjectRespawner>();
        p->ObjectPrefab = tpl->GetGameObject();
        p->ObjectType = RespawnedObjectType::Pickup;
        p->RespawnTime = respawnTime;
        return p;
    }
    // Stands for a point leaving and re-entering play; the switch back on is the moment it decides
    // whether to place an item.
    static void Toggle(ObjectRespawner* p) {
        p->GetGameObject()->SetActive(false);
        p->GetGameObject()->SetActive(true);
    }
    // Null while the point controls nothing, which is how the tests see that it is still waiting.
    static PickUp* Held(ObjectRespawner* p) {
        engine::GameObject* o = p->ControlledObject();
        return o ? o->GetComponent<PickUp>() : nullptr;
    }
    // Game seconds in frames of ten physics steps, under the clock's cap.
    void Seconds(float s) { Ticks(static_cast<int>(s / 0.2f + 0.5f), 0.2); }
};

// Compares the two ways an item can leave its point: a take starts the 20 s wait, a plain return
// does not.
TEST_F(PickUpRespawnTest, ATakenPickUpWaitsItsRespawnTimeAndOneSentBackComesAtTheNextSwitchOn) {
    auto* energy = Kind<EnergyPickup>("Energy");
    ObjectRespawner* point = Point(energy, 20);
    point->GetGameObject()->SetActive(true);
    PickUp* first = Held(point);
    ASSERT_NE(first, nullptr) << "the first switch-on places the item at once";
    EXPECT_EQ(first->GetTransform()->Position(), Vector3(3, 0, 3));

    // Taking the item makes the point let go of it at once, and the waiting time counts from here.
    first->TakePickUp();
    EXPECT_EQ(point->ControlledObject(), nullptr);
    Seconds(19);
    Toggle(point);
    EXPECT_EQ(Held(point), nullptr) << "19 s after the take";
    // About 20.5 s have now passed since the take, just beyond the respawn time.
    Seconds(1.5f);
    Toggle(point);
    PickUp* second = Held(point);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(manager->PickupWasTaked(second)) << "handed out again, the copy is no longer a taken one";

    // Cleared away rather than taken: back at the very next switch-on.
    second->ReturnPickup();
    Toggle(point);
    // No time was let pass between the return and the toggle, so an item here means that no wait
    // was applied.
    EXPECT_NE(Held(point), nullptr);
}

}  // namespace
