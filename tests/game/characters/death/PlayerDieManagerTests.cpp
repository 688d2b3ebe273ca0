// The death sequence in the world of the player template: the panel, the fade, the clean-up around the
// player, where and at what cost the player comes back by the cause of death, the typed message, the
// fade back and the events, and the special death ragdolls.
#include <gtest/gtest.h>

#include <cmath>

#include "game/characters/registry/EntityManager.h"
#include "game/npc/status/BaseStatusNPC.h"
#include "game/weapons/controller/WeaponController.h"
#include "game/weapons/store/PlayerStoreProfile.h"
#include "tests/game/characters/death/DeathFixture.h"

namespace death_test {
namespace {

// Kills a player in a prepared world and reads what follows in the panels, screen, wallet,
// weapons, pooled enemies and events. The tests share one order: AddDieManager, changes to its
// fields where needed, StartPlayer, then the death. Timing is followed frame by frame with Tick
// and TickUntil, while a BlackScreenLevel of 0 brings the player back inside the fatal call
// itself. The died and resurrected lists take one entry per event, holding its game time, so their
// size counts events and an entry dates one.
constexpr float kFrame = 0.02f;  // one physics step a frame

TEST_F(DeathTest, TheSequenceRunsPanelFadeReturnMessageFadeBackThenTheQuestEvent) {
    AddDieManager();
    StartPlayer({0, 0, 0});
    // The balance stops at zero however much is taken, so this large withdrawal empties the wallet
    // whatever the player started with, and the next line sets exactly 700.
    player->ChangeMoney(-1000000);
    player->ChangeMoney(700);
    player->Die();
    const float deathTime = engine::Time::GameTime();
    ASSERT_EQ(died.size(), 1u);
    EXPECT_FLOAT_EQ(died[0], deathTime);
    EXPECT_TRUE(deadPanel->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(hudPanel->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(deaths->IsSequenceRunning());

    // One step of FadeSpeed a frame up to BlackScreenLevel; the player stays dead until then.
    for (int frame = 1; frame <= 9; ++frame) {
        // The colour is read before the Tick, so the first 0.1 is already there in the frame of
        // the death. The tenth step therefore lands on the ninth Tick, and the return needs one
        // Tick more.
        EXPECT_NEAR(black->color.a, 0.1f * frame, 1e-4f) << frame;
        EXPECT_TRUE(player->Dead) << frame;
        Tick();
    }
    EXPECT_NEAR(black->color.a, 1.0f, 1e-4f);
    Tick();
    ASSERT_EQ(resurrected.size(), 1u);
    EXPECT_FALSE(player->Dead);
    EXPECT_FLOAT_EQ(player->Health.Current, player->Health.Max);
    EXPECT_LT(Vector3::Distance(Position(), hospital->GetTransform()->Position()), 0.05f);
    EXPECT_FLOAT_EQ(player->stats.money.Current, 200) << "the hospital costs 500";
    EXPECT_EQ(message->text, "U") << "the first character at once";
    const float backTime = engine::Time::GameTime();

    EXPECT_LT(TickUntil([&] { return message->text == "Up"; }), 12) << "0.2 s a character";
    // One second is 50 frames, so a bound of 55 shows that the whole text stands longer than the
    // bare pause before its first letter goes.
    EXPECT_GT(TickUntil([&] { return message->text != "Up"; }), 55) << "1 s with the message whole";
    EXPECT_LT(TickUntil([&] { return message->text.empty(); }), 7) << "erased at 0.1 s a character";
    EXPECT_GT(black->color.a, 0.9f);
    TickUntil([&] { return black->color.a < 0.9f; });
    // The count starts at the first value below 0.9, which is 0.8 at 0.2 a frame: 0.6, 0.4, 0.2
    // and 0 make four frames. The bounds leave one frame either way for rounding.
    const int fadeBack = TickUntil([&] { return black->color.a <= 0; });
    EXPECT_GE(fadeBack, 3);
    EXPECT_LE(fadeBack, 5) << "twice as fast back";
    Tick();
    EXPECT_TRUE(hudPanel->GetGameObject()->ActiveSelf()) << "the panel open before comes back";
    EXPECT_FALSE(deadPanel->GetGameObject()->ActiveSelf());
    EXPECT_EQ(QuestDeaths(), 0);
    const float fadedBack = engine::Time::GameTime();
    TickUntil([&] { return QuestDeaths() == 1; });
    EXPECT_NEAR(engine::Time::GameTime() - fadedBack, 2.0f, 0.1f) << "the quest engine hears 2 s later";
    EXPECT_FALSE(deaths->IsSequenceRunning());
    EXPECT_NEAR(resurrected[0], backTime, kFrame);
}

TEST_F(DeathTest, ThePlaceAndThePriceOfComingBackFollowTheCauseOfDeath) {
    // Each row is one death in a fresh world. The police station takes 1000, so 1500 leaves 500;
    // the hospital takes 500, so 700 leaves 200 and 300 leaves 0 instead of a debt. A drowning is
    // free even when it ends at the hospital, so the price follows the damage and not the place.
    // The weapon in hand is lost to water and to the police only.
    const struct {
        const char* name;
        DamageType type;
        Faction killer;
        int money;
        bool keepPorts;
        const char* place;
        int moneyAfter;
        bool batLost;
    } cases[] = {
        {"a drowning: the nearest port, free", DamageType::Water, Faction::NoneFaction, 700, true, "PortNear",
         700, true},
        {"the police: the station", DamageType::Bullet, Faction::Police, 1500, true, "Police", 500, true},
        {"anyone else: the hospital", DamageType::Bullet, Faction::Gang, 700, true, "Hospital", 200, false},
        {"less money than the price", DamageType::MeleeHit, Faction::Civilian, 300, true, "Hospital", 0,
         false},
        {"a drowning without ports: the hospital", DamageType::Water, Faction::NoneFaction, 700, false,
         "Hospital", 700, true},
    };
    for (const auto& c : cases) {
        // The address comparison singles out the first row, which uses the world SetUp has made.
        // Later rows restart, so that events, money and weapons of the row before are not counted
        // again.
        if (&c != cases) Restart();
        AddDieManager();
        if (!c.keepPorts) deaths->Ports.clear();
        // With no fade to wait for, the checks can follow OnHit directly without a Tick.
        deaths->BlackScreenLevel = 0;
        StartPlayer({0, 0, -20});
        player->ChangeMoney(-1000000);
        player->ChangeMoney(c.money);
        auto* store = player->GetComponent<DunorGame::Shop::PlayerStoreProfile>();
        store->ChangeWeaponStatus("Bat", true);
        player->InitWeapon("Bat");
        // The loss of the Bat is tested on the weapon in hand, so the row means nothing unless the
        // Bat was really drawn.
        ASSERT_EQ(player->WeaponController()->CurrentWeapon()->GetGameObject()->GetName(), "Bat") << c.name;
        HitEntity* killer =
            c.killer == Faction::NoneFaction ? nullptr : Enemy("Killer", c.killer, {3, 0, -20});
        player->OnHit(c.type, killer, 1000, Vector3::Zero(), Vector3::Zero());
        ASSERT_EQ(resurrected.size(), 1u) << c.name;
        GameObject* place = GameObject::Find(c.place);
        EXPECT_LT(Vector3::Distance(Position(), place->GetTransform()->Position()), 0.05f) << c.name;
        // A quaternion and its negative are the same rotation, hence the absolute value. A dot
        // product of 0.999 allows about 5 degrees between the player and the place.
        EXPECT_GT(
            std::fabs(Quaternion::Dot(player->GetTransform()->Rotation(), place->GetTransform()->Rotation())),
            0.999f)
            << c.name;
        EXPECT_FLOAT_EQ(player->stats.money.Current, static_cast<float>(c.moneyAfter)) << c.name;
        EXPECT_EQ(store->GetWeaponAvaible("Bat"), !c.batLost) << c.name;
    }
}

TEST_F(DeathTest, ARobotPaysNothingToComeBack) {
    AddDieManager();
    deaths->BlackScreenLevel = 0;
    StartPlayer();
    player->ChangeMoney(-1000000);
    player->ChangeMoney(700);
    // Without this flag the same death would leave 200 of the 700, as the hospital rows of the
    // table show.
    player->IsTransformer = true;
    player->Die();
    EXPECT_EQ(resurrected.size(), 1u);
    EXPECT_FLOAT_EQ(player->stats.money.Current, 700);
}

TEST_F(DeathTest, EnemiesWithinOneHundredSixtyMetresOfThePlayerAreClearedAway) {
    AddDieManager();
    StartPlayer({0, 0, 0});
    GameObject* npcTpl = GameObject::Create("Npc", runtime_->AssetScene());
    npcTpl->AddComponent<DunorGame::Enemy::BaseStatusNPC>();
    auto* pool = DunorGame::GlobalComponent::PoolManager::Instance();
    auto take = [&](float x) {
        GameObject* go = pool->GetFromPool(npcTpl, {x, 0, 0}, engine::Quaternion::Identity());
        go->GetComponent<DunorGame::Enemy::BaseStatusNPC>()->Initialization(true);
        return go;
    };
    // The two stand 10 m to either side of the 160 m limit, so a changed radius or a clean-up of
    // everything fails one of the checks.
    GameObject* near = take(150);
    GameObject* far = take(170);
    player->Die();
    EXPECT_TRUE(pool->IsInUse(near)) << "not before the screen is black";
    TickUntil([&] { return !resurrected.empty(); });
    EXPECT_FALSE(pool->IsInUse(near));
    EXPECT_TRUE(pool->IsInUse(far));
}

TEST_F(DeathTest, ADeathWhileTheSequenceRunsStartsNoSecondOneAndPoliceAttentionEnds) {
    AddDieManager();
    StartPlayer();
    factions->ChangePlayerRelations(Faction::Police, Relations::Hostile);
    player->Die();
    EXPECT_EQ(factions->GetPlayerRelations(Faction::Police), Relations::Neutral);
    TickUntil([&] { return !resurrected.empty(); });
    // The player is alive again here but the message is still running, so this death falls inside
    // the first sequence. It must add no event of any kind.
    player->Die();  // dead again behind the black screen
    EXPECT_EQ(died.size(), 1u);
    TickUntil([&] { return !deaths->IsSequenceRunning(); });
    EXPECT_EQ(QuestDeaths(), 1);
    EXPECT_EQ(resurrected.size(), 1u);
    // The sequence did not bring the player back from the second death, so the test has to do it
    // before another Die can count.
    player->Resurrect();
    player->Die();
    EXPECT_EQ(died.size(), 2u) << "a new life, a new sequence";
}

TEST_F(DeathTest, WithoutAFadeOrAMessageTheSequenceStillWaitsBeforeTheQuestEvent) {
    AddDieManager();
    deaths->BlackScreenLevel = 0;
    deaths->DeadMessage.clear();
    StartPlayer();
    player->Die();
    EXPECT_EQ(resurrected.size(), 1u) << "on the first frame";
    EXPECT_FALSE(player->Dead);
    const float start = engine::Time::GameTime();
    TickUntil([&] { return QuestDeaths() == 1; });
    // WaitingTime (1 s), then the 2 s delay.
    EXPECT_NEAR(engine::Time::GameTime() - start, 3.0f, 0.1f);
    EXPECT_TRUE(message->text.empty());
}

TEST_F(DeathTest, SpecialRagdollsFollowTheDamageThatKilled) {
    AddDieManager();
    GameObject* burnt = GameObject::Create("Burnt", runtime_->AssetScene());
    GameObject* drowned = GameObject::Create("Drowned", runtime_->AssetScene());
    deaths->RagdolChangers = {
        {DamageType::Explosion, burnt}, {DamageType::Water, drowned}, {DamageType::Explosion, drowned}};
    EXPECT_EQ(deaths->GetSpecificRagdoll(DamageType::Explosion), burnt) << "the first entry";
    EXPECT_EQ(deaths->GetSpecificRagdoll(DamageType::Water), drowned);
    EXPECT_EQ(deaths->GetSpecificRagdoll(DamageType::Bullet), nullptr);

    // The player's own death takes the special one.
    GameObject* tpl = engine::ContentLoader::LoadTemplate("templates/characters/HumanRagdollBurnt.json");
    ASSERT_NE(tpl, nullptr);
    deaths->RagdolChangers = {{DamageType::Explosion, tpl}};
    StartPlayer();
    // The kill goes through OnHit because the special ragdoll is chosen by damage type, which a
    // plain Die does not name. The "(Clone)" in the expected name shows that an instance of the
    // template was placed and not the template itself.
    player->OnHit(DamageType::Explosion, nullptr, 1000, Vector3::Zero(), Vector3::Zero());
    ASSERT_NE(player->GetCurrentRagdoll(), nullptr);
    EXPECT_EQ(player->GetCurrentRagdoll()->GetName(), "HumanRagdollBurnt(Clone)");
}

}  // namespace
}  // namespace death_test
