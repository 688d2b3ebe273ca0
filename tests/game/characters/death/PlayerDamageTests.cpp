// The player's own damage rules on its template: the lethal hit held for a help offer, falls by speed and
// the super-hero landing, which collisions knock the player down, money and health, and the stamina help
// asked for only by a sprint or a jump.
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "game/ads/AdsManager.h"
#include "game/ads/helpoffers/HelpfullAdsManager.h"
#include "game/core/flow/GameplayUtils.h"
#include "game/core/profile/BaseProfile.h"
#include "game/input/manager/InputManager.h"
#include "game/npc/ragdoll/RagdollStatus.h"
#include "game/npc/ragdoll/RagdollWakeUper.h"
#include "game/vehicles/status/VehicleStatus.h"
#include "game/weapons/explosions/Explosion.h"
#include "tests/game/characters/death/DeathFixture.h"
#include "tests/game/fakes/TestVehicle.h"

namespace death_test {
namespace {

using DunorGame::GlobalComponent::HelpfulAds::HelpfullAdsManager;
using DunorGame::GlobalComponent::HelpfulAds::HelpfullAdsType;
using Mode = fakes::AnsweringHelpOffers::Mode;

// The check for a lethal hit and the hit itself count differently. A hit of 50 on 50 health is
// held, but once refused it lands through the defence of 0.5 and costs 25, so the player lives.
// Accepting the offer gives 40 + 100 / 2 = 90 and drops the 60 damage altogether.
TEST_F(DeathTest, ALethalHitIsHeldForTheHelpOfferAndLandsOnlyWhenRefused) {
    // Raw damage against health, before any defence: 50 of 50 is lethal although the defence would
    // halve it.
    const struct {
        const char* name;
        float health, damage, defence;
        bool manager;
        Mode mode;
        bool accept;
        bool offered, dead;
        float healthAfter;
    } cases[] = {
        {"not lethal", 100, 30, 0, true, Mode::Now, true, false, false, 70},
        {"lethal, no manager", 40, 50, 0, false, Mode::Now, false, false, true, 0},
        {"exactly the health, no manager: the defence applies", 50, 50, 0.5f, false, Mode::Now, false, false,
         false, 25},
        {"exactly the health, an offer: it is lethal", 50, 50, 0.5f, true, Mode::Now, false, true, false, 25},
        {"accepted: half the maximum back, the hit never lands", 40, 60, 0, true, Mode::Now, true, true,
         false, 90},
        {"refused: the hit lands", 40, 60, 0, true, Mode::Now, false, true, true, 0},
    };
    for (const auto& c : cases) {
        // The address of the row is compared with that of the first one, which uses the world
        // gtest has already set up. Later rows need a fresh one, since the player may have died.
        if (&c != cases) Restart();
        StartPlayer();
        fakes::AnsweringHelpOffers* offers = c.manager ? AddHelpOffers(c.mode, c.accept) : nullptr;
        // The maximum is fixed at 100 whatever the template says, because an accepted offer gives
        // back half of it.
        player->Health.Max = 100;
        player->Health.Set(c.health);
        player->Defence.SetValue(DamageType::Bullet, c.defence);
        HitEntity* shooter = Enemy("Shooter", Faction::Civilian, {3, 0, 0});
        player->OnHit(DamageType::Bullet, shooter, c.damage, Vector3::Zero(), Vector3::Zero());
        // Exactly one offer is required, so asking twice for the same hit fails too. Without a
        // manager the pointer is null and the left side is false.
        EXPECT_EQ(offers && offers->offers == 1, c.offered) << c.name;
        if (c.offered) {
            EXPECT_EQ(offers->lastType, HelpfullAdsType::Heal) << c.name;
        }
        EXPECT_EQ(player->Dead, c.dead) << c.name;
        EXPECT_NEAR(player->Health.Current, c.healthAfter, 1e-3f) << c.name;
        // The immortality that covers an open offer must be lifted again whichever way the hit was
        // settled.
        EXPECT_FALSE(player->Immortal) << c.name;
        if (c.dead) {
            EXPECT_EQ(player->LastHitOwner.Get(), shooter) << c.name;
        }
    }
}

TEST_F(DeathTest, WhileAnOfferIsOpenTheNextLethalHitIsDroppedAndARefusalLandsTheFirst) {
    StartPlayer();
    // In this mode the offer stays open until Release, which leaves room for more hits in between.
    fakes::AnsweringHelpOffers* offers = AddHelpOffers(Mode::Later);
    offers->HelpTimerLength = 30;
    // The numbers make the refusal visible: it is expected to take the length of the cooldown off
    // the time of the last help, 100 - 30 = 70.
    offers->lastHelpTime = 100;
    player->Health.Set(20);
    HitEntity* cop = Enemy("Cop", Faction::Police, {2, 0, 0});
    HitEntity* thug = Enemy("Thug", Faction::Gang, {2, 0, 0});
    player->OnHit(DamageType::Bullet, cop, 50, Vector3::Zero(), Vector3::Zero());
    ASSERT_TRUE(offers->Holding());
    EXPECT_TRUE(player->Immortal);
    // One of these hits would be lethal and the other not. Neither may cost health, open a second
    // offer or replace the hit that is being held.
    player->OnHit(DamageType::Explosion, thug, 80, Vector3::Zero(), Vector3::Zero());
    player->OnHit(DamageType::MeleeHit, thug, 5, Vector3::Zero(), Vector3::Zero());
    EXPECT_EQ(offers->offers, 1);
    EXPECT_FLOAT_EQ(player->Health.Current, 20) << "immortal while held";
    offers->Release(false);
    EXPECT_TRUE(player->Dead);
    EXPECT_EQ(player->LastHitOwner.Get(), cop) << "the remembered hit lands, with its owner";
    EXPECT_EQ(player->LastDamageType, DamageType::Bullet);
    EXPECT_FLOAT_EQ(offers->lastHelpTime, 70) << "a refusal gives the cooldown back";
}

// A rewarded ad that is ready, or not, and answers when told to.
class HeldAds : public IAdsController {
  public:
    // Public, so that a test can withdraw the ad after an offer has been opened.
    bool ready = true;
    void ShowFullscreenAd(AdsCallback) override {}
    // The callback is dropped, so an ad shown through this class does not report back.
    void ShowRewardAd(AdsCallback) override {}
    bool IsFullscreenReady() const override { return false; }
    bool IsRewardReady() const override { return ready; }
    void UpdateBanner(bool) override {}
    void ReloadBanner() override {}
    void PauseByAds(bool) override {}
};

TEST_F(DeathTest, AHeldHitAlwaysResolvesWhenItsOfferCannotBeServed) {
    // The real manager: its open offer is replaced by a stamina offer, accepted when no ad can be shown,
    // or gone with its scene. In each case the held hit lands and the player dies, unpaused.
    const char* cases[] = {"replaced", "accepted without an ad", "manager gone"};
    for (const char* c : cases) {
        if (c != cases[0]) Restart();
        StartPlayer();
        // The controller lives for one round only, and AdsManager holds its address, so it has to
        // be taken out again before the round ends.
        HeldAds ads;
        AdsManager::SetController(&ads);
        auto* m = GameObject::Create("Help")->AddComponent<HelpfullAdsManager>();
        m->Helps = {{HelpfullAdsType::Heal, "Heal?"}, {HelpfullAdsType::Stamina, "Stamina?"}};
        // With no cooldown and a last help far in the past, the first lethal hit gets its offer at
        // once.
        m->HelpTimerLength = 0;
        m->lastHelpTime = -100;
        player->Health.Set(10);
        player->OnHit(DamageType::Bullet, nullptr, 30, Vector3::Zero(), Vector3::Zero());
        ASSERT_TRUE(m->IsWaiting()) << c;
        ASSERT_TRUE(player->Immortal) << c;
        const std::string which = c;
        if (which == "replaced") {
            // The open offer is pushed out by another one, and the hit held for it has to land
            // during this call.
            m->OfferAssistance(HelpfullAdsType::Stamina, nullptr);
        } else if (which == "accepted without an ad") {
            // The ad was ready when the offer opened and is gone when the player accepts. The
            // acceptance cannot be paid for, so it counts as a refusal.
            ads.ready = false;
            m->Accept();
        } else {
            // No frame passes before the checks below, so the hit must land within the Destroy
            // call itself.
            engine::Destroy(m->GetGameObject());
        }
        EXPECT_TRUE(player->Dead) << c;
        EXPECT_FALSE(player->Immortal) << c;
        // After a replacement the stamina offer is still open, so the time scale is checked only
        // in the other two cases.
        if (which != "replaced") {
            EXPECT_EQ(engine::Time::TimeScale(), 1) << c;
        }
        AdsManager::SetController(nullptr);
        // The replaced case can leave the game paused by its second offer, which must not carry
        // over into the next round.
        DunorGame::GlobalComponent::GameplayUtils::ResumeGame();
    }
}

// Up to and including 9 a fall costs nothing; above that the whole speed is the damage, not just
// the excess, so 9.5 costs 9.5. Water spares the player entirely. Collision protection prevents
// only the knock-down, and 14 on 10 health takes the remaining 10 and kills.
TEST_F(DeathTest, AFallHurtsByItsSpeedAboveNineAndKnocksDownOnlyALivingPlayer) {
    const struct {
        float health, velocity;
        bool inWater, collisionInvulnerable;
        float lost;
        bool knockedDown, dead;
    } cases[] = {
        {100, 8, false, false, 0, false, false},      {100, 9, false, false, 0, false, false},
        {100, 9.5f, false, false, 9.5f, true, false}, {100, 14, true, false, 0, false, false},
        {100, 14, false, true, 14, false, false},     {10, 14, false, false, 10, false, true},
    };
    for (const auto& c : cases) {
        if (&c != cases) Restart();
        StartPlayer();
        player->Health.Set(c.health);
        if (c.collisionInvulnerable) player->SetRDCollInvul(true);
        player->IsInWater = c.inWater;
        // The impact speed is passed in directly, so no real fall has to be staged and the border
        // at 9 can be met exactly.
        player->OnFallImpact(c.velocity);
        EXPECT_NEAR(c.health - player->Health.Current, c.lost, 1e-3f) << c.velocity;
        EXPECT_EQ(player->Dead, c.dead) << c.velocity;
        GameObject* ragdoll = player->GetCurrentRagdoll();
        // A knock-down and a death both put a ragdoll in the player's place, so its presence alone
        // does not tell them apart; the waking component below does.
        EXPECT_EQ(ragdoll != nullptr, c.knockedDown || c.dead) << c.velocity;
        // The knock-down gets up again; a fatal fall's ragdoll is the death's and never does.
        auto* wakeUp =
            ragdoll ? ragdoll->GetComponentInChildren<DunorGame::Enemy::RagdollWakeUper>() : nullptr;
        EXPECT_EQ(wakeUp != nullptr, c.knockedDown) << c.velocity;
    }
}

TEST_F(DeathTest, ASuperHeroLandingSetsOffTheExplosionAndNeverHurts) {
    // The template is created in the asset scene, so it serves as a prefab and is not itself an
    // object of the running level.
    GameObject* blastTpl = GameObject::Create("LandingBlast", runtime_->AssetScene());
    auto* tplBlast = blastTpl->AddComponent<DunorGame::Effects::Explosion>();
    tplBlast->MaxDamage = 10;
    tplBlast->ExplosionRange = 6;
    StartPlayer();
    controller->useSuperheroLandings = true;
    player->LandingExplosionPrefab = blastTpl;
    HitEntity* near = Enemy("Near", Faction::Civilian, {2, 0.5f, 0});
    // An enemy from the fixture is a bare entity; the collider gives it a body in the physics
    // world, 2 m from the landing and well inside the range of 6.
    near->GetGameObject()->AddComponent<engine::BoxCollider>();
    Tick(110);  // past the first 2 s of the level
    const struct {
        float velocity;
        // The border of 5 belongs to the explosion: 4.9 sets off nothing, 5 does.
        bool blast;
    } cases[] = {{4.9f, false}, {5, true}, {30, true}};
    for (const auto& c : cases) {
        // The rows share one world, so the bystander keeps its wounds and each row compares with
        // the health just before it. Two blasts of at most 10 each are expected in all.
        const float before = near->Health.Current;
        player->OnFallImpactSuperhero(c.velocity);
        // The blast hurts what stands by; the player is spared.
        EXPECT_EQ(near->Health.Current < before, c.blast) << c.velocity;
        EXPECT_FLOAT_EQ(player->Health.Current, player->Health.Max) << c.velocity;
        EXPECT_TRUE(player->GetGameObject()->ActiveSelf()) << "no knock-down";
    }
}

// Fills in a collision by hand, so the layer and the speed reach the player exactly as given.
// Velocity and normal both point along -z, and the single contact lies 1 m above the origin, at
// body height for a player standing there.
engine::Collision Blow(const char* layer, float speed, engine::Collider*& holder) {
    GameObject* other = GameObject::Create(std::string("Other") + layer);
    other->SetLayer(engine::Layers::NameToLayer(layer));
    holder = other->AddComponent<engine::BoxCollider>();
    engine::Collision c;
    c.collider = holder;
    c.gameObject = other;
    c.transform = other->GetTransform();
    c.relativeVelocity = Vector3(0, 0, -speed);
    engine::ContactPoint p;
    p.point = Vector3(0, 1, 0);
    p.normal = Vector3(0, 0, -1);
    c.contacts.push_back(p);
    return c;
}

TEST_F(DeathTest, CollisionsKnockThePlayerDownExceptSmallThingsSwimmingAndSoftLandingsOffBigBodies) {
    // Every blow comes at the same speed of 30, so only the layer, the swimming and the landing
    // style decide. The last two rows differ only in the layer: the super-hero landing absorbs the
    // ground, but not a big moving body.
    const struct {
        const char* layer;
        bool swimming, superhero, hurts;
    } cases[] = {{"Terrain", false, false, true},
                 {"SmallDynamic", false, false, false},
                 {"Terrain", true, false, false},
                 {"Terrain", false, true, false},
                 {"BigDynamic", false, true, true}};
    for (const auto& c : cases) {
        if (&c != cases) Restart();
        StartPlayer();
        controller->useSuperheroLandings = c.superhero;
        player->IsSwiming = c.swimming;
        engine::Collider* holder = nullptr;
        player->OnCollisionEnter(Blow(c.layer, 30, holder));
        EXPECT_EQ(player->Health.Current < player->Health.Max, c.hurts)
            << c.layer << c.swimming << c.superhero;
        // While the ragdoll lies in its place the player's own object is switched off, which is
        // how a knock-down is recognised here.
        EXPECT_EQ(!player->GetGameObject()->ActiveSelf(), c.hurts) << c.layer << c.swimming << c.superhero;
    }
}

TEST_F(DeathTest, MoneyNeverGoesBelowZeroAndARobotEarnsExperienceInstead) {
    // 300 - 1000 stops at 0. For the robot a gain of 50 goes to experience and leaves the money at
    // 300, and a loss of 50 changes neither.
    const struct {
        bool transformer;
        int start, count, money;
        float experience;
    } cases[] = {{false, 300, 200, 500, 0},
                 {false, 300, -1000, 0, 0},
                 {true, 300, 50, 300, 50},
                 {true, 300, -50, 300, 0}};
    for (const auto& c : cases) {
        if (&c != cases) Restart();
        StartPlayer();
        // The floor at zero empties the purse whatever it held, so the next call sets the exact
        // starting sum. Both come before IsTransformer is set, since a robot's gain would turn
        // into experience.
        player->ChangeMoney(-1000000);
        player->ChangeMoney(c.start);
        const float experience = player->stats.experience.Current;
        player->IsTransformer = c.transformer;
        player->ChangeMoney(c.count);
        EXPECT_FLOAT_EQ(player->stats.money.Current, static_cast<float>(c.money)) << c.count;
        // The saved value must follow the current one. The default of -1 is not an expected sum,
        // so a missing entry would fail.
        EXPECT_EQ(DunorGame::GlobalComponent::BaseProfile::ResolveValue<int>("Money", -1), c.money)
            << c.count;
        EXPECT_FLOAT_EQ(player->stats.experience.Current - experience, c.experience) << c.count;
    }
}

TEST_F(DeathTest, HealthAddsUpToItsMaximumAndAlsoHealsTheLyingRagdoll) {
    StartPlayer();
    player->Health.Set(30);
    player->AddHealth(500);
    EXPECT_FLOAT_EQ(player->Health.Current, player->Health.Max);
    player->Health.Set(50);
    player->ReplaceOnRagdoll(true, false);
    // The ragdoll's own health, as its status keeps it while the player lies.
    auto* status = player->GetCurrentRagdoll()->AddComponent<DunorGame::Enemy::RagdollStatus>();
    status->Health.Max = 100;
    const float before = 60;
    // One AddHealth call has to reach both: the player goes from 50 to 60 and the ragdoll from 40
    // to 50.
    status->Health.Set(before - 20);
    player->AddHealth(10);
    EXPECT_FLOAT_EQ(player->Health.Current, 60);
    EXPECT_FLOAT_EQ(status->Health.Current, before - 10);
}

TEST_F(DeathTest, AResurrectedPlayerComesBackOnFootWithFullHealthAndStamina) {
    StartPlayer();
    // Flight and low stamina are set up beforehand, so that the return to walking and to full
    // stamina is a visible change.
    player->defMoveState = DunorGame::Character::MoveState::Fly;
    player->stats.stamina.Set(3);
    player->Die();
    ASSERT_TRUE(player->Dead);
    ASSERT_FALSE(player->GetGameObject()->ActiveSelf());
    // The pointer is kept now, because the player lets go of its ragdoll on resurrection and the
    // pool is asked about it afterwards.
    GameObject* ragdoll = player->GetCurrentRagdoll();
    ASSERT_NE(ragdoll, nullptr);
    player->Resurrect();
    EXPECT_FALSE(player->Dead);
    EXPECT_TRUE(player->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(player->Enabled());
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_EQ(player->GetCurrentRagdoll(), nullptr);
    EXPECT_FALSE(DunorGame::GlobalComponent::PoolManager::Instance()->IsInUse(ragdoll)) << "back in the pool";
    EXPECT_FLOAT_EQ(player->Health.Current, player->Health.Max);
    EXPECT_FLOAT_EQ(player->stats.stamina.Current, player->stats.stamina.Max);
    EXPECT_EQ(player->defMoveState, DunorGame::Character::MoveState::Default);
    // A few frames show that the controller really works again: it must find the ground and settle
    // in its walking state by itself.
    Tick(20);
    EXPECT_EQ(controller->CurAnimState(), motion_test::AnimState::Move);
    EXPECT_TRUE(controller->AnimOnGround);
}

TEST_F(DeathTest, StaminaHelpIsOfferedOnlyForASprintOrAJumpAskedFor) {
    // A manager built on the spot, with no values assigned, shows what the default is.
    EXPECT_GT(HelpfullAdsManager().HelpTimerLength, 0) << "a cooldown by default";
    StartPlayer();
    fakes::AnsweringHelpOffers* offers = AddHelpOffers(Mode::Never);
    auto* input = DunorGame::InputSystem::InputManager::Instance();
    input->IsValid = true;
    // Without regeneration the 0.1 stays too low during the fifty idle frames, so the silence that
    // follows cannot come from recovered stamina.
    player->stats.stamina.RegenPerSecond = 0;
    player->stats.stamina.Set(0.1f);
    Tick(50);
    EXPECT_EQ(offers->offers, 0) << "standing still with no stamina";
    input->SetInput(DunorGame::InputSystem::InputType::Sprint, true);
    // The button is held for a single frame, and that frame must ask exactly once.
    Tick();
    input->SetInput(DunorGame::InputSystem::InputType::Sprint, false);
    EXPECT_EQ(offers->offers, 1);
    EXPECT_EQ(offers->lastType, HelpfullAdsType::Stamina);
    input->SetInput(DunorGame::InputSystem::InputType::Jump, true);
    Tick();
    input->SetInput(DunorGame::InputSystem::InputType::Jump, false);
    // A jump may ask more than once in its frame, so only a lower bound is set. The count is then
    // frozen to show that nothing more is asked after the release.
    EXPECT_GE(offers->offers, 2);
    const int afterJump = offers->offers;
    Tick(20);
    EXPECT_EQ(offers->offers, afterJump);
}

TEST_F(DeathTest, InAVehicleTheHelpRepairsItWaterHurtsAndDeathGoesThroughTheSeat) {
    // The death manager has to exist before StartPlayer, as in the fixture's order; its died list
    // is checked at the end.
    AddDieManager();
    StartPlayer();
    GameObject* car = GameObject::Create("Car");
    auto* vehicle = car->AddComponent<fakes::TestVehicle>();
    GameObject* statusObject = GameObject::Create("Status");
    statusObject->GetTransform()->SetParent(car->GetTransform());
    auto* status = statusObject->AddComponent<DunorGame::Vehicle::VehicleStatus>();
    status->Initialization(true);
    // Set after the initialisation, so that 20 is the health from which the repair counts.
    status->Health.Set(20);
    // Nobody boards the car here, so the seat is wired by hand from both sides: the vehicle knows
    // its driver, and the hub knows the vehicle and that the player sits in it.
    vehicle->CurrentDriver = player;
    hub->LastDrivableVehicle = vehicle;
    hub->inVehicle = hub->sitInVehicle = true;

    // Seated, the water sensing's drowning costs 12 a call, whatever the counter.
    fakes::AnsweringHelpOffers* offers = AddHelpOffers(Mode::Now, true);
    player->Drowning(0.5f, 7);
    EXPECT_FLOAT_EQ(player->Health.Current, player->Health.Max - 12);
    EXPECT_EQ(player->LastDamageType, DamageType::Water);

    // A lethal hit in the seat offers a repair, which mends half the vehicle's health.
    player->OnHit(DamageType::Bullet, nullptr, 500, Vector3::Zero(), Vector3::Zero());
    // The same kind of hit that asks for healing on foot asks for a repair in the seat. Accepted,
    // it adds half the vehicle's maximum to the 20 and the player stays alive.
    EXPECT_EQ(offers->lastType, HelpfullAdsType::VehicleRepair);
    EXPECT_FLOAT_EQ(status->Health.Current, 20 + status->Health.Max / 2);
    EXPECT_FALSE(player->Dead);

    // Refused, the death goes through the seat: the vehicle lets its driver go, the sequence starts.
    offers->answerNow = false;
    player->OnHit(DamageType::Bullet, nullptr, 500, Vector3::Zero(), Vector3::Zero());
    EXPECT_TRUE(player->Dead);
    EXPECT_FALSE(hub->inVehicle);
    EXPECT_FALSE(hub->sitInVehicle);
    EXPECT_EQ(vehicle->CurrentDriver.Get(), nullptr);
    // Exactly one entry: leaving the seat and dying are reported as one death.
    EXPECT_EQ(died.size(), 1u);

    hub->inVehicle = false;
    const float health = player->Health.Current;
    player->Drowning(0.5f, 1);
    EXPECT_FLOAT_EQ(player->Health.Current, health) << "on foot (and dead): nothing";
}

}  // namespace
}  // namespace death_test
