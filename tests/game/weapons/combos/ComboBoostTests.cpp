// Each combo boost's start, effect and stop, with the unboosted values it takes and gives back.
#include <gtest/gtest.h>

#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/characters/stats/StatsProfile.h"
#include "tests/game/weapons/combos/ComboFixture.h"

namespace combos_test {
namespace {

using DunorGame::Character::DamageType;
using DunorGame::Weapon::DamageBurstCombo;
using DunorGame::Weapon::DefenceBurstCombo;
using DunorGame::Weapon::EnrageCombo;
using DunorGame::Weapon::ExperienceBurstCombo;
using DunorGame::Weapon::HPRegenCombo;
using DunorGame::Weapon::ImuneToFallCombo;
using DunorGame::Weapon::SpeedBurstCombo;
using DunorGame::Weapon::SpeedsterVFX;

// Starts and stops combo boosts on a weapon and its owner, and checks that the values they raise
// come back exactly. A test makes a boost, lets one tick pass so that it can take what it needs,
// and then passes combo infos with rising or falling multipliers to StartEffect. A run lasts for a
// time after its starts or until StopEffect, and the tests reach its end by moving the clock. The
// second fixture adds the scene that a rage changes: material, light, sky and particles.
class BoostTest : public ComboTest {
  protected:
    void SetUp() override {
        ComboTest::SetUp();
        // The clock must be past 0 before a boost starts, because a start time of 0 stands for no
        // run.
        RunTo(1);
    }
    // Builds the info a kill would deliver. The victim matters to the experience boost alone and
    // is null elsewhere.
    ComboInfo Combo(int m, HitEntity* victim = nullptr) {
        ComboInfo c;
        c.WeaponNameInList = WeaponNameList::M4A1;
        c.ComboMultiplier = m;
        c.LastVictim = victim;
        return c;
    }
    // For boosts that need no fields set. Tests that do set fields call Boost themselves and tick
    // afterwards, so that the boost's Start sees them.
    template <class T>
    T* Started(DunorGame::Weapon::Weapon* on) {
        T* b = Boost<T>(on);
        Tick();  // Start: what it needs is taken
        return b;
    }
};

TEST_F(BoostTest, DamageGrowsPerKillUpToItsMaximumAndNeverDropsDuringARun) {
    auto* boost = Started<DamageBurstCombo>(rifle);
    struct Step {
        int m;
        float factor;
    };
    // x1.05 per kill, at most double from x20; a smaller or too large multiplier leaves it.
    const Step steps[] = {{1, 1.05f}, {4, 1.2f}, {2, 1.2f}, {20, 2}, {25, 2}};
    for (const Step& s : steps) {
        ComboInfo c = Combo(s.m);
        boost->StartEffect(c);
        EXPECT_NEAR(rifle->Damage, 20 * s.factor, 1e-4f) << "m " << s.m;
    }
    // Five starts of 5 s each. Even the starts that did not raise the damage added their time.
    EXPECT_FLOAT_EQ(boost->sumDuration, 25) << "every start lengthened the run";
    boost->StopEffect();
    EXPECT_FLOAT_EQ(rifle->Damage, 20);
    // The reached bonus must be cleared too: if the x2 were kept, the next start at 1 would count
    // as a smaller multiplier and the damage would not be 21.
    EXPECT_EQ(boost->currAddDamage, 0);
    ComboInfo again = Combo(1);
    boost->StartEffect(again);
    EXPECT_NEAR(rifle->Damage, 21, 1e-4f) << "a new run starts again from x1";
}

TEST_F(BoostTest, AMeleeWeaponsDamageReachesItsSwingTriggers) {
    engine::GameObject* go = GameObject("Swing");
    go->GetTransform()->SetParent(bat->GetTransform(), false);
    auto* trigger = go->AddComponent<DunorGame::Weapon::MeleeDamageTrigger>();
    // The trigger is linked to the bat before the boost is started, so the boost can pass the new
    // damage on to it.
    bat->MeleeAnimations.push_back({});
    bat->MeleeAnimations.back().DamageTrigger = trigger;
    auto* boost = Started<DamageBurstCombo>(bat);
    ComboInfo c = Combo(10);
    boost->StartEffect(c);
    // 25 * 1.5 = 37.5 for a multiplier of 10. The swing trigger holds its own copy of the damage,
    // which has to follow both at the start and at the stop.
    EXPECT_NEAR(bat->Damage, 37.5f, 1e-4f);
    EXPECT_NEAR(trigger->Damage, 37.5f, 1e-4f);
    boost->StopEffect();
    EXPECT_FLOAT_EQ(trigger->Damage, 25);
}

TEST_F(BoostTest, KillsEveryThreeSecondsKeepASummedRunGoing) {
    auto* boost = Started<DamageBurstCombo>(rifle);
    // The kills come 3 s apart and each is worth 5 s, so the run does not lapse between them.
    for (float at : {2.0f, 5.0f, 8.0f}) {
        RunTo(at);
        ComboInfo c = Combo(1);
        boost->StartEffect(c);
    }
    // Later starts leave the start time alone and lengthen the sum instead. The run ends at 2 + 3
    // * 5 = 17 s, not 5 s after the last kill, which would be 13 s.
    EXPECT_NEAR(boost->startEffectTime, 2, 1e-3f);
    RunTo(2 + 15 - 0.05f);
    EXPECT_GT(boost->startEffectTime, 0) << "15 s from the run's first start";
    EXPECT_GT(rifle->Damage, 20);
    // Just past the end, the run has stopped by itself and cleared both its start time and its
    // sum.
    RunTo(2 + 15 + 0.05f);
    EXPECT_EQ(boost->startEffectTime, 0);
    EXPECT_EQ(boost->sumDuration, 0);
    EXPECT_FLOAT_EQ(rifle->Damage, 20);
}

TEST_F(BoostTest, AnUpgradeDuringABoostIsKeptAfterIt) {
    auto* boost = Started<DamageBurstCombo>(rifle);
    ComboInfo c = Combo(2);
    boost->StartEffect(c);
    EXPECT_NEAR(rifle->Damage, 22, 1e-4f);
    // Written from outside while the boost holds 22. The boost has to take 30 as its new base: the
    // next start gives 30 * 1.2 = 36, and the stop must return to 30, not to the 20 it began with.
    rifle->Damage = 30;  // the weapon's damage re-applied from an upgrade
    ComboInfo next = Combo(4);
    boost->StartEffect(next);
    EXPECT_NEAR(rifle->Damage, 36, 1e-4f) << "boosted from the upgraded damage";
    boost->StopEffect();
    EXPECT_FLOAT_EQ(rifle->Damage, 30);
}

using Defence = DunorGame::Character::Defence;
Defence::DefencePrimitive P(DamageType t, float v) {
    return {t, v};
}

TEST_F(BoostTest, DefenceStacksUpToTheLimitAndTheWholeDefenceComesBackExactly) {
    player->Defence = Defence();
    player->Defence.MinLimit = 0;
    player->Defence.MaxLimit = 0.8f;
    player->Defence.defencePrimitives = {P(DamageType::Bullet, 0.1f), P(DamageType::Water, 0.3f)};
    // A full copy, so the stop can be compared entry by entry, limits included.
    const Defence before = player->Defence;
    auto* boost = Boost<DefenceBurstCombo>(rifle);
    boost->AffectedHitEntity = player;
    boost->DefencePerStack.MinLimit = 0;
    boost->DefencePerStack.MaxLimit = 0.9f;
    // Explosion is a type the player's own defence does not list.
    boost->DefencePerStack.defencePrimitives = {P(DamageType::Bullet, 0.05f), P(DamageType::Explosion, 0.1f)};
    Tick();
    struct Step {
        int m;
        float bullet, explosion;
    };
    // A listed type takes the stack's value times the multiplier in place of the player's own: 3 *
    // 0.05 = 0.15 for bullets, without the 0.1 added. Stacks count up to 10, so 12 gives bullets
    // 0.5, and explosions would be 1 but stop at the limit of 0.9. A smaller multiplier lowers the
    // values again, unlike the damage boost.
    const Step steps[] = {{3, 0.15f, 0.3f}, {12, 0.5f, 0.9f}, {1, 0.05f, 0.1f}};
    for (const Step& s : steps) {
        ComboInfo c = Combo(s.m);
        boost->StartEffect(c);
        EXPECT_NEAR(player->Defence.GetValue(DamageType::Bullet), s.bullet, 1e-5f) << "m " << s.m;
        EXPECT_NEAR(player->Defence.GetValue(DamageType::Explosion), s.explosion, 1e-5f) << "m " << s.m;
        EXPECT_NEAR(player->Defence.GetValue(DamageType::Water), 0.3f, 1e-6f)
            << "types not listed keep theirs";
        EXPECT_FLOAT_EQ(player->Defence.MaxLimit, 0.9f) << "the stack's limits are taken";
    }
    boost->StopEffect();
    EXPECT_FLOAT_EQ(player->Defence.MaxLimit, before.MaxLimit);
    ASSERT_EQ(player->Defence.defencePrimitives.size(), before.defencePrimitives.size())
        << "the boost's own type is gone again";
    for (size_t i = 0; i < before.defencePrimitives.size(); ++i) {
        EXPECT_EQ(player->Defence.defencePrimitives[i].DamageType, before.defencePrimitives[i].DamageType);
        EXPECT_FLOAT_EQ(player->Defence.defencePrimitives[i].DefenceMultiplier,
                        before.defencePrimitives[i].DefenceMultiplier);
    }
    // A type with no entry reads as 0, so this agrees with the size check above.
    EXPECT_EQ(player->Defence.GetValue(DamageType::Explosion), 0);
    // A stop with no run going (the controller stops every boost) changes nothing.
    boost->StopEffect();
    EXPECT_EQ(player->Defence.defencePrimitives.size(), 2u);
    EXPECT_FLOAT_EQ(player->Defence.GetValue(DamageType::Bullet), 0.1f);
}

TEST_F(BoostTest, SpeedDoublesAtTwentyAndAirSpeedGrowsThreeTimesAsFast) {
    anim->moveSpeedMultiplier = 1;
    anim->animSpeedMultiplier = 1.2f;
    anim->airSpeed = 6;
    auto* boost = Started<SpeedBurstCombo>(rifle);
    // At 1 the bonus is 5 percent: 1.2 * 1.05 = 1.26 for the animation. Air speed gains three
    // times that share, 6 + 0.9 = 6.9, and at 20 it gains 6 * 3 = 18 to reach 24.
    ComboInfo one = Combo(1);
    boost->StartEffect(one);
    EXPECT_NEAR(anim->SpeedMults().x, 1.05f, 1e-5f);
    EXPECT_NEAR(anim->SpeedMults().y, 1.26f, 1e-5f);
    EXPECT_NEAR(anim->AirSpeed(), 6 + 0.05f * 6 * 3, 1e-4f);
    ComboInfo twenty = Combo(20);
    boost->StartEffect(twenty);
    EXPECT_NEAR(anim->SpeedMults().x, 2, 1e-5f);
    EXPECT_NEAR(anim->SpeedMults().y, 2.4f, 1e-5f);
    EXPECT_NEAR(anim->AirSpeed(), 24, 1e-4f);
    const float sum = boost->sumDuration;
    ComboInfo less = Combo(3);
    boost->StartEffect(less);
    EXPECT_NEAR(anim->SpeedMults().x, 2, 1e-5f);
    // Here a start with a smaller multiplier is ignored altogether, while the damage boost still
    // adds its time.
    EXPECT_FLOAT_EQ(boost->sumDuration, sum) << "a smaller multiplier does not lengthen the run";
    boost->StopEffect();
    EXPECT_FLOAT_EQ(anim->SpeedMults().x, 1);
    EXPECT_FLOAT_EQ(anim->SpeedMults().y, 1.2f);
    EXPECT_FLOAT_EQ(anim->AirSpeed(), 6);
    // Baselines are taken when a run begins: a change between runs is the next run's base.
    anim->moveSpeedMultiplier = 1.5f;
    boost->StartEffect(one);
    // 1.5 * 1.05 = 1.575. A baseline kept from the first run would give 1.05.
    EXPECT_NEAR(anim->SpeedMults().x, 1.575f, 1e-5f);
    boost->StopEffect();
    EXPECT_FLOAT_EQ(anim->SpeedMults().x, 1.5f);
}

TEST_F(BoostTest, TheHealAddsAShareOfTheMaximumWithoutClamping) {
    auto* boost = Started<HPRegenCombo>(rifle);
    struct Case {
        int m;
        float added;
    };
    // The share is 5 percent of the maximum of 100 per multiplier and stops at half, so 10 and 14
    // both add 50.
    for (const Case& k : {Case{1, 5}, Case{4, 20}, Case{10, 50}, Case{14, 50}}) {
        // Reset for each case so the heals do not add up. The last case ends at 110, above the
        // maximum, which the check after the loop relies on.
        player->Health.Current = 60;
        ComboInfo c = Combo(k.m);
        boost->StartEffect(c);
        EXPECT_NEAR(player->Health.Current, 60 + k.added, 1e-4f) << "m " << k.m;
    }
    EXPECT_GT(player->Health.Current, player->Health.Max) << "left to the stat's regeneration";
}

TEST_F(BoostTest, BonusExperienceIsAShareOfTheVictimsKillExperience) {
    auto* boost = Started<ExperienceBurstCombo>(rifle);
    HitEntity* victim = Entity("Worth", Faction::Gang);
    victim->ExperienceForAKill = 200;
    const float before = player->stats.experience.Current;
    ComboInfo c = Combo(3, victim);
    boost->StartEffect(c);
    // 3 * 5 percent of 200 is 30. A multiplier of 40 would be twice the kill's worth but is held
    // at 200, and that comes on top of the 30 already given.
    EXPECT_NEAR(player->stats.experience.Current, before + 0.15f * 200, 1e-3f);
    ComboInfo big = Combo(40, victim);
    boost->StartEffect(big);
    EXPECT_NEAR(player->stats.experience.Current, before + 30 + 200, 1e-3f) << "at most the whole kill again";
}

TEST_F(BoostTest, KnockDownProtectionHoldsOncePerRun) {
    auto* boost = Boost<ImuneToFallCombo>(rifle);
    // Collision protection alone is asked for, so the explosion protection must stay off.
    boost->CollisionInvul = true;
    Tick();
    ComboInfo c = Combo(1);
    boost->StartEffect(c);
    // The protection is a count of holders. A second start that took another hold would leave the
    // player protected after the single stop below.
    boost->StartEffect(c);
    EXPECT_TRUE(player->RDCollInvul());
    EXPECT_FALSE(player->RDExpInvul());
    boost->StopEffect();
    EXPECT_FALSE(player->RDCollInvul()) << "two starts, one holder";
    boost->StartEffect(c);
    // A run lasts 5 s here, and the extra 0.1 s steps over its end.
    RunTo(engine::Time::GameTime() + 5.1f);
    EXPECT_FALSE(player->RDCollInvul()) << "ended with its run";
}

TEST_F(BoostTest, TheSpeedsterVisualSwitchesItsObjects) {
    auto* vfx = rifle->GetGameObject()->AddComponent<SpeedsterVFX>();
    engine::GameObject* a = GameObject("SparksA");
    engine::GameObject* b = GameObject("SparksB");
    a->SetActive(false);
    b->SetActive(false);
    vfx->ParticleSystems = {a, b};
    auto* boost = Boost<SpeedBurstCombo>(rifle);
    boost->VFX = vfx;
    // The visual has its own threshold: at 2 the speed boost runs without it, and 3 is enough to
    // switch it on.
    boost->MultToStartVFX = 3;
    Tick();
    ComboInfo low = Combo(2);
    boost->StartEffect(low);
    EXPECT_FALSE(a->ActiveSelf()) << "below the visual's multiplier";
    ComboInfo high = Combo(3);
    boost->StartEffect(high);
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_TRUE(b->ActiveSelf());
    EXPECT_TRUE(vfx->IsActive());
    // The stop that takes a combo only ends the visual; the boost runs on.
    boost->StopEffect(high);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_GT(boost->startEffectTime, 0);
    EXPECT_GT(anim->SpeedMults().x, 1);
    // The same multiplier is accepted again and lights the visual once more, so that the full stop
    // below has something to switch off.
    boost->StartEffect(high);
    boost->StopEffect();
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_FALSE(b->ActiveSelf());
    EXPECT_FLOAT_EQ(anim->SpeedMults().x, 1);
}

// Gives the rage something to change in every place it touches. The fields are filled in before
// the tick in SetUp, so the boost's Start sees them, and the originals are kept as members for
// comparing after a stop.
class RageTest : public BoostTest {
  protected:
    void SetUp() override {
        BoostTest::SetUp();
        body = player->GetGameObject()->AddComponent<engine::SkinnedMeshRenderer>();
        skin = engine::Material::Create("Standard", engine::Color::White());
        body->SetSharedMaterial(skin);
        sun = GameObject("Sun")->AddComponent<engine::Light>();
        sun->color = engine::Color{1, 0.95f, 0.9f, 1};
        sky = engine::Material::Create("Sky");
        sky->SetColor("_Tint", engine::Color{0.5f, 0.5f, 0.5f, 0.5f});
        engine::RenderSettings::SetSkybox(sky);
        engine::RenderSettings::ambientMode = engine::AmbientMode::Skybox;
        // Derives the ambient light from the grey sky now. Without it the value a test saves as
        // the original might not belong to this sky.
        engine::RenderSettings::UpdateEnvironment();
        particles = GameObject("RageFire");
        particles->SetActive(false);
        rage = Boost<EnrageCombo>(rifle);
        rage->CharacterRenderers = {body};
        rage->EnragedMaterial = engine::Material::Create("Standard", engine::Color::Red());
        rage->EnrageParticalEffects = particles;
        rage->AffectedLight = sun;
        rage->EnragedLightCollor = engine::Color{1, 0.3f, 0.2f, 1};
        rage->EnragedSkybox = engine::Material::Create("Sky");
        rage->EnragedSkybox->SetColor("_Tint", engine::Color{0.9f, 0.2f, 0.15f, 0.5f});
        anim->moveSpeedMultiplier = 1;
        Tick();
    }
    void TearDown() override {
        // The render settings are static and outlive the test's world, so the sky and ambient mode
        // set above would otherwise carry over into the next test.
        engine::RenderSettings::Reset();
        BoostTest::TearDown();
    }
    engine::SkinnedMeshRenderer* body = nullptr;
    engine::Material* skin = nullptr;
    engine::Light* sun = nullptr;
    engine::Material* sky = nullptr;
    engine::GameObject* particles = nullptr;
    EnrageCombo* rage = nullptr;
};

TEST_F(RageTest, StartRaisesEverythingAndStopGivesItAllBack) {
    const engine::Color ambient = engine::RenderSettings::ambientLight;
    ComboInfo c = Combo(1);
    rage->StartEffect(c);
    EXPECT_NEAR(anim->SpeedMults().x, 1.3f, 1e-5f);
    // The rage triples the damage, 20 * 3 = 60. Speed goes up by 0.3 of its base, and the maximum
    // health goes from 100 to 2000.
    EXPECT_NEAR(rifle->Damage, 60, 1e-4f);
    EXPECT_FLOAT_EQ(player->Health.Max, 2000);
    EXPECT_FLOAT_EQ(player->Health.RegenPerSecond, 2000);
    EXPECT_TRUE(player->RDFullInvul());
    EXPECT_TRUE(particles->ActiveSelf());
    EXPECT_EQ(sun->color, rage->EnragedLightCollor);
    EXPECT_EQ(engine::RenderSettings::Skybox(), rage->EnragedSkybox.Get());
    // The tint goes from 0.5 in each channel to 0.9 red and 0.15 blue, so the ambient red must
    // rise and the blue must fall.
    EXPECT_GT(engine::RenderSettings::ambientLight.r, ambient.r) << "the ambient light follows the red sky";
    EXPECT_LT(engine::RenderSettings::ambientLight.b, ambient.b);
    EXPECT_EQ(body->GetSharedMaterial(), rage->EnragedMaterial.Get());
    // More than the normal maximum of 100, so the stop has to cut the health down as well as
    // restore the maximum.
    player->Health.Current = 1500;
    rage->StopEffect();
    EXPECT_FLOAT_EQ(anim->SpeedMults().x, 1);
    EXPECT_FLOAT_EQ(rifle->Damage, 20);
    EXPECT_FLOAT_EQ(player->Health.Max, 100);
    EXPECT_FLOAT_EQ(player->Health.RegenPerSecond, 0);
    EXPECT_FLOAT_EQ(player->Health.Current, 100) << "the rage's health does not outlast it";
    EXPECT_FALSE(player->RDCollInvul());
    EXPECT_FALSE(player->RDExpInvul());
    EXPECT_FALSE(particles->ActiveSelf());
    EXPECT_EQ(sun->color, (engine::Color{1, 0.95f, 0.9f, 1}));
    EXPECT_EQ(engine::RenderSettings::Skybox(), sky);
    EXPECT_EQ(engine::RenderSettings::ambientLight, ambient);
    EXPECT_EQ(body->GetSharedMaterial(), skin);
    EXPECT_FALSE(rage->effectIsAvtive);
}

TEST_F(RageTest, ARetriggerRestartsTheTimerAndHoldsTheCountersOnce) {
    // Holds the collision counter once before the rage does, so a rage that cleared the counter
    // instead of releasing its own hold would be noticed.
    player->SetRDCollInvul(true);  // another holder, such as flight
    ComboInfo c = Combo(1);
    rage->StartEffect(c);
    RunTo(engine::Time::GameTime() + 3);
    rage->StartEffect(c);
    EXPECT_NEAR(rifle->Damage, 60, 1e-4f) << "not boosted twice";
    EXPECT_FLOAT_EQ(player->Health.Max, 2000);
    // 7.9 s after the first start, so a timer that had not been restarted would have ended at 5 s.
    // The next step goes to 5.1 s after the second start.
    RunTo(engine::Time::GameTime() + 4.9f);
    EXPECT_TRUE(rage->effectIsAvtive) << "5 s from the last start";
    RunTo(engine::Time::GameTime() + 0.2f);
    EXPECT_FALSE(rage->effectIsAvtive);
    EXPECT_FALSE(player->RDExpInvul()) << "one stop lets go of the one hold";
    EXPECT_TRUE(player->RDCollInvul()) << "the other holder keeps its protection";
    player->SetRDCollInvul(false);
    EXPECT_FALSE(player->RDCollInvul());
    // A stop outside a rage takes nobody's protection away.
    player->SetRDExpInvul(true);
    rage->StopEffect();
    EXPECT_TRUE(player->RDExpInvul());
}

TEST_F(RageTest, AnUpgradeBetweenOrDuringRagesIsKept) {
    using DunorGame::Character::Stats::StatsProfile;
    StatsProfile::SaveStat(StatsList::Health, 1);
    StatsProfile::SaveStat(StatsList::HealthRegeneration, 1);
    // The saved levels reach the player here, before the rage, so its baseline is 130 health and
    // 0.5 regeneration.
    player->UpdateStats();
    ComboInfo c = Combo(1);
    rage->StartEffect(c);
    rage->StopEffect();
    EXPECT_FLOAT_EQ(player->Health.Max, 130) << "the baseline is the one at the rage's start";
    EXPECT_FLOAT_EQ(player->Health.RegenPerSecond, 0.5f);
    rage->StartEffect(c);
    StatsProfile::SaveStat(StatsList::Health, 2);
    // Overwrites the rage's 2000 with the plain value for level 2. The stop must leave the new 160
    // in place and not go back to the 130 noted at the start.
    player->UpdateStats();  // the upgrade screen re-applies the stats mid-rage
    rage->StopEffect();
    EXPECT_FLOAT_EQ(player->Health.Max, 160);
    EXPECT_LE(player->Health.Current, 160);
}

// A damage boost and a rage on one weapon, and a speed boost beside the rage, in either order of stops:
// each takes only its own factor away.
TEST_F(RageTest, StackedBoostsUnwindInAnyOrder) {
    auto* damage = Boost<DamageBurstCombo>(rifle);
    auto* speed = Boost<SpeedBurstCombo>(rifle);
    Tick();
    // The second pass starts from what the first one left, so a remainder from the first order of
    // stops would also show up here.
    for (bool rageFirst : {true, false}) {
        ComboInfo c = Combo(4);
        damage->StartEffect(c);
        rage->StartEffect(c);
        speed->StartEffect(c);
        // 20 * 1.2 * 3 = 72 damage, and a speed of 1.3 * 1.2 = 1.56.
        EXPECT_NEAR(rifle->Damage, 20 * 1.2f * 3, 1e-3f);
        EXPECT_NEAR(anim->SpeedMults().x, 1.3f * 1.2f, 1e-5f);
        EXPECT_FLOAT_EQ(damage->originalDamage, 20);
        if (rageFirst) rage->StopEffect();
        // Each stop divides out its own factor. With the rage still on, 72 / 1.2 = 60 is left;
        // with the rage gone, 72 / 3 = 24 and then 24 / 1.2 = 20. Writing back a saved number
        // would fail, because the rage began at 24 and would restore that after the damage boost
        // had ended.
        damage->StopEffect();
        EXPECT_NEAR(rifle->Damage, rageFirst ? 20 : 60, 1e-4f);
        speed->StopEffect();
        EXPECT_NEAR(anim->SpeedMults().x, rageFirst ? 1 : 1.3f, 1e-5f);
        if (!rageFirst) rage->StopEffect();
        EXPECT_FLOAT_EQ(rifle->Damage, 20) << (rageFirst ? "rage first" : "rage last");
        EXPECT_FLOAT_EQ(anim->SpeedMults().x, 1);
    }
}

TEST_F(RageTest, TheRageEndsInAVehicle) {
    ComboInfo c = Combo(1);
    rage->StartEffect(c);
    // A tick on foot first, to show that the rage keeps running until the vehicle flag is set.
    Tick();
    EXPECT_TRUE(rage->effectIsAvtive);
    hub->inVehicle = true;
    // The rage notices the vehicle in its own update, one tick later, and goes through a full
    // stop: the maximum health is back at 100 without a call to StopEffect.
    Tick();
    EXPECT_FALSE(rage->effectIsAvtive);
    EXPECT_FLOAT_EQ(player->Health.Max, 100);
}

}  // namespace
}  // namespace combos_test
