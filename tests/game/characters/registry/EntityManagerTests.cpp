// The entity registry: the living and killed sets, area alarms limited per disturber, kill
// experience and the kill event, the nearest-entity search and the clean-up around a point.
#include <gtest/gtest.h>

#include <vector>

#include "game/characters/stats/StatsProfile.h"
#include "game/npc/ragdoll/RagdollStatus.h"
#include "game/vehicles/status/VehicleStatus.h"
#include "tests/game/characters/CharacterFixture.h"

namespace characters_test {
namespace {

using DunorGame::Enemy::RagdollStatus;
using DunorGame::Enemy::RagdollWakeUper;

// Records the wake-up's end.
class WakeUpProbe : public RagdollWakeUper {
  public:
    // Counts the calls, so a wake-up that is ended twice would show as 2. The two flags keep the
    // arguments of the latest call.
    int ended = 0;
    bool dead = false, reported = false;
    // The base version is not called, so the probe records the end of the ragdoll without carrying
    // it out.
    void DeInitRagdoll(bool mainObjectDead, bool callOnDieEvent) override {
        ++ended;
        dead = mainObjectDead;
        reported = callOnDieEvent;
    }
};

class RegistryTest : public CharacterTest {
  protected:
    BaseStatusNPC* Npc(const char* name, Faction f, Vector3 at) {
        auto* npc = Entity<BaseStatusNPC>(name, f, at);
        // The handler writes into the fixture's own list, so alarms from different NPCs end up in
        // one sequence, in the order they were raised.
        npc->OnHitAlarmEvent.Add([this, npc](HitEntity* disturber) { alarms.push_back({npc, disturber}); });
        return npc;
    }
    int AlarmsOf(HitEntity* npc) const {
        // Counts by the NPC that was alarmed, the first of the pair, whoever the disturber was.
        return static_cast<int>(
            std::count_if(alarms.begin(), alarms.end(), [&](const auto& a) { return a.first == npc; }));
    }
    // The first of each pair is the alarmed NPC and the second is the disturber.
    std::vector<std::pair<HitEntity*, HitEntity*>> alarms;
};

TEST_F(RegistryTest, ADisturberAlarmsAtMostOnceEveryTwoSeconds) {
    HitEntity* shooter = Entity("Shooter", Faction::Gang);
    BaseStatusNPC* near = Npc("Near", Faction::Civilian, Vector3(3, 0, 0));
    BaseStatusNPC* far = Npc("Far", Faction::Civilian, Vector3(30, 0, 0));
    std::vector<size_t> afterShot;
    for (int shot = 0; shot < 5; ++shot) {
        EntityManager::Instance().OverallAlarm(shooter, Vector3::Zero(), 10);
        // The count is read straight after the call, before any step, so an alarm has to reach its
        // listeners within OverallAlarm itself.
        afterShot.push_back(alarms.size());
        Ticks(25);  // 0.5 s
    }
    // The shots fall at 0, 0.5, 1, 1.5 and 2 s. The first one alarms, the next three are held
    // back, and the fifth comes 4 * 0.5 = 2 s after the first and alarms again.
    EXPECT_EQ(afterShot, (std::vector<size_t>{1, 1, 1, 1, 2}));
    EXPECT_EQ(AlarmsOf(near), 2);
    EXPECT_EQ(AlarmsOf(far), 0);
    EXPECT_EQ(alarms[0].second, shooter);
}

TEST_F(RegistryTest, ADisturberBackFromThePoolAlarmsAtOnce) {
    engine::GameObject* tpl = Template("Thug");
    tpl->AddComponent<HitEntity>()->Faction = Faction::Gang;
    Npc("Walker", Faction::Civilian, Vector3(1, 0, 0));
    HitEntity* thug = pool->GetFromPool(tpl)->GetComponent<HitEntity>();
    EntityManager::Instance().OverallAlarm(thug, Vector3::Zero(), 10);
    pool->ReturnToPool(thug->GetGameObject());
    HitEntity* again = pool->GetFromPool(tpl)->GetComponent<HitEntity>();
    // If the pool handed out another object, the second alarm would come from a new disturber and
    // say nothing about the limit being cleared.
    ASSERT_EQ(again, thug) << "the same pooled object";
    EntityManager::Instance().OverallAlarm(again, Vector3::Zero(), 10);
    // No step runs between the two alarms, so the two seconds cannot have passed. The trip through
    // the pool is what lifts the limit.
    EXPECT_EQ(alarms.size(), 2u);
}

TEST_F(RegistryTest, AlarmsSkipFriendsOfTheDisturberInactiveAndPlayerSideNpcs) {
    HitEntity* cop = Entity("Cop", Faction::Police);
    BaseStatusNPC* civilian = Npc("Civilian", Faction::Civilian, Vector3(1, 0, 0));
    BaseStatusNPC* thug = Npc("Thug", Faction::Gang, Vector3(2, 0, 0));
    BaseStatusNPC* yakuza = Npc("Yakuza", Faction::Yakuza, Vector3(3, 0, 0));
    BaseStatusNPC* parked = Npc("Parked", Faction::Gang, Vector3(1, 0, 1));
    parked->GetGameObject()->SetActive(false);
    BaseStatusNPC* sidekick = Npc("Sidekick", Faction::Player, Vector3(1, 0, 2));
    BaseStatusNPC* self = Npc("Self", Faction::Police, Vector3(0, 0, 1));
    // The two disturbers alarm at the same moment and both get through, because the limit is kept
    // per disturber. That is why the thug and the yakuza count two.
    EntityManager::Instance().OverallAlarm(self, Vector3::Zero(), 10);
    EntityManager::Instance().OverallAlarm(cop, Vector3::Zero(), 10);
    EXPECT_EQ(AlarmsOf(civilian), 0);
    EXPECT_EQ(AlarmsOf(thug), 2);
    EXPECT_EQ(AlarmsOf(yakuza), 2) << "neutral to the police";
    EXPECT_EQ(AlarmsOf(parked), 0);
    EXPECT_EQ(AlarmsOf(sidekick), 0);
    // The one alarm comes from the cop, so sharing the police faction does not keep an NPC from
    // being alarmed.
    EXPECT_EQ(AlarmsOf(self), 1) << "never by itself";
    // The single alarm reaches the civilian that the area alarm had just passed over, and it does
    // so at once although the same cop has only just raised an alarm.
    EntityManager::Instance().SingleAlarm(cop, civilian);
    EXPECT_EQ(AlarmsOf(civilian), 1);
}

TEST_F(RegistryTest, KillsByThePlayerGiveExperienceUnlessTheVictimIsFriendly) {
    auto* player = AddPlayer();
    std::vector<HitEntity*> kills;
    EntityManager::Instance().PlayerKillEvent.Add([&](HitEntity* e) { kills.push_back(e); });
    HitEntity* thug = Entity("Thug", Faction::Gang);
    thug->ExperienceForAKill = 150;
    thug->Die(player);
    EXPECT_FLOAT_EQ(player->stats.experience.Current, 150);

    HitEntity* civilian = Entity("Civilian", Faction::Civilian);  // the player's relation is 20
    // A friendly victim gives no experience, but the kill event is still raised, which is why the
    // list below holds both victims.
    civilian->Die(player);
    EXPECT_FLOAT_EQ(player->stats.experience.Current, 150);
    EXPECT_EQ(kills, (std::vector<HitEntity*>{thug, civilian}));

    HitEntity* byNpc = Entity("Victim", Faction::Gang);
    byNpc->Die(thug);
    HitEntity* drowned = Entity("Drowned", Faction::Gang);
    // The player's hit takes 10 and the water, which has no owner, does the killing. An earlier
    // wound does not make the kill the player's, so experience and kills stay as they were.
    drowned->OnHit(DamageType::Bullet, player, 10, Vector3::Zero(), Vector3::Zero());
    drowned->OnHit(DamageType::Water, nullptr, 500, Vector3::Zero(), Vector3::Zero());
    EXPECT_FLOAT_EQ(player->stats.experience.Current, 150);
    EXPECT_EQ(kills.size(), 2u);
    // The experience is also written to the profile, where it is kept as an int.
    EXPECT_EQ(BaseProfile::GetValue<int>("Experience"), 150);
}

TEST_F(RegistryTest, WithoutAPlayerAnAnonymousKillCreditsNobody) {
    int kills = 0;
    EntityManager::Instance().PlayerKillEvent.Add([&](HitEntity*) { ++kills; });
    HitEntity* victim = Entity("Victim", Faction::Gang);
    // Neither a killer nor a player exists here. The death must still go through and put the
    // victim in the killed set.
    EXPECT_NO_THROW(victim->Die());
    EXPECT_EQ(kills, 0);
    EXPECT_TRUE(EntityManager::Instance().EntityWasKilled(victim));
}

TEST_F(RegistryTest, FindTakesTheNearestStrictlyWithinTheRadiusSkippingATag) {
    HitEntity* edge = Entity("Edge", Faction::Gang, Vector3(5, 0, 0));
    // The entity is exactly 5 away and the radius is 5, so it is not found. The tag given here
    // matches no entity, so it cannot be the cause.
    EXPECT_EQ(EntityManager::Instance().Find(Vector3::Zero(), 5, "Untagged-none"), nullptr);
    HitEntity* close = Entity("Close", Faction::Gang, Vector3(0, 0, 2));
    // This one is the nearest at 1 m, but its tag is the one to skip, so the search has to go on
    // to Close at 2 m.
    HitEntity* tagged = Entity("Tagged", Faction::Gang, Vector3(0, 0, 1));
    tagged->GetGameObject()->SetTag("Player");
    EXPECT_EQ(EntityManager::Instance().Find(Vector3::Zero(), 5, "Player"), close);
    EXPECT_EQ(EntityManager::Instance().Find(Vector3::Zero(), 5.01f, "Player"), close);
    // Destroy is completed by the Tick below; after that Close is passed over and Edge, at 5
    // within a radius of 6, is next.
    engine::Destroy(close->GetGameObject());
    Tick();
    EXPECT_EQ(EntityManager::Instance().Find(Vector3::Zero(), 6, "Player"), edge)
        << "destroyed members are skipped";
}

TEST_F(RegistryTest, TheCleanUpReturnsNpcsAndVehiclesInRangeAndEndsRagdollsLater) {
    engine::GameObject* npcTpl = Template("Npc");
    npcTpl->AddComponent<BaseStatusNPC>();
    auto takeNpc = [&](Vector3 at) {
        auto* npc =
            pool->GetFromPool(npcTpl, at, engine::Quaternion::Identity())->GetComponent<BaseStatusNPC>();
        npc->Initialization(true);
        return npc;
    };
    BaseStatusNPC* at100 = takeNpc(Vector3(100, 0, 0));
    BaseStatusNPC* at200 = takeNpc(Vector3(200, 0, 0));
    BaseStatusNPC* parked = takeNpc(Vector3(50, 0, 0));
    pool->ReturnToPool(parked->GetGameObject());
    // The NPC is already back in the pool but is placed 50 m away, so the clean-up also has an
    // entity in range that is no longer in use.
    parked->GetTransform()->SetPosition(Vector3(50, 0, 0));

    engine::GameObject* carTpl = Template("Car");
    // The status sits on a child of the car, while the pool handed out the root. The clean-up must
    // therefore get from the status to the root to return the car.
    Template("Status")->GetTransform()->SetParent(carTpl->GetTransform());
    carTpl->GetTransform()
        ->Find("Status")
        ->GetGameObject()
        ->AddComponent<DunorGame::Vehicle::VehicleStatus>();
    engine::GameObject* car = pool->GetFromPool(carTpl, Vector3(0, 0, 120), engine::Quaternion::Identity());
    car->GetComponentInChildren<DunorGame::Vehicle::VehicleStatus>()->Initialization(true);
    // This is a plain entity that did not come from the pool, so it must stay active although it
    // is just 10 m away.
    HitEntity* human = Entity("Human", Faction::Civilian, Vector3(10, 0, 0));

    engine::GameObject* ragdollObject = GameObject("Ragdoll");
    ragdollObject->GetTransform()->SetPosition(Vector3(0, 0, 100));
    auto* ragdoll = ragdollObject->AddComponent<RagdollStatus>();
    auto* wakeUp = ragdollObject->AddComponent<WakeUpProbe>();
    EntityManager::Instance().RegisterLivingRagdoll(ragdoll);

    // With a radius of 160, the NPC at 100, the car at 120 and the ragdoll at 100 are in range,
    // and the NPC at 200 is not.
    EntityManager::Instance().ReturnToPoolAllEnemiesAroundPoint(Vector3::Zero(), 160);
    EXPECT_FALSE(pool->IsInUse(at100->GetGameObject()));
    EXPECT_TRUE(pool->IsInUse(at200->GetGameObject()));
    EXPECT_FALSE(pool->IsInUse(car));
    EXPECT_TRUE(human->GetGameObject()->ActiveSelf());
    EXPECT_EQ(wakeUp->ended, 0);
    // The ragdoll is ended with a delay: not yet after 9 steps (0.18 s), but once by 12 steps
    // (0.24 s).
    Ticks(9);
    EXPECT_EQ(wakeUp->ended, 0);
    Ticks(3);
    EXPECT_EQ(wakeUp->ended, 1);
    EXPECT_TRUE(wakeUp->dead && wakeUp->reported);
}

TEST_F(RegistryTest, RegisteringAgainTakesAnEntityOutOfTheKilledSet) {
    HitEntity* e = Entity("E", Faction::Gang);
    EXPECT_TRUE(EntityManager::Instance().IsRegistered(e));
    // Dying moves the entity from the living set to the killed one, so it is in just one of them
    // at a time.
    e->Die();
    EXPECT_TRUE(EntityManager::Instance().EntityWasKilled(e));
    EXPECT_FALSE(EntityManager::Instance().IsRegistered(e));
    EntityManager::Instance().Register(e);
    EXPECT_FALSE(EntityManager::Instance().EntityWasKilled(e));
}

TEST_F(RegistryTest, ThePlayerIsTheFirstLocalHumanStillThere) {
    auto* player = AddPlayer();
    EXPECT_EQ(EntityManager::Instance().Player(), player);
    player->SetRemote(true);
    EXPECT_EQ(EntityManager::Instance().Player(), nullptr);
    // The player is made local again before it is destroyed. Otherwise the last null could come
    // from the remote flag and not from the destruction.
    player->SetRemote(false);
    engine::Destroy(player->GetGameObject());
    Tick();
    EXPECT_EQ(EntityManager::Instance().Player(), nullptr);
}

}  // namespace
}  // namespace characters_test
