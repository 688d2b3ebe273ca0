// The hit path of damageable entities: defence, immortality, death, resurrection, events, the hit
// effect and the report of a death.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/characters/damage/HitEntity.h"
#include "game/weapons/effects/HitEffects.h"
#include "tests/game/characters/CharacterFixture.h"

namespace characters_test {
namespace {

using DunorGame::Character::HitEffectType;
using DunorGame::Character::Extras::BloodHitEffect;
using DunorGame::Character::Extras::SparksHitEffect;
using DunorGame::Shop::WeaponNameList;

// The listeners write into one list, so a test can check the order of the events as well as their
// number. The two effects start at the origin and move to the point of a hit when they show, so
// their position tells whether they were played.
class HitEntityTest : public CharacterTest {
  protected:
    void SetUp() override {
        CharacterTest::SetUp();
        blood = GameObject("Blood")->AddComponent<BloodHitEffect>();
        sparks = GameObject("Sparks")->AddComponent<SparksHitEffect>();
        victim = Entity("Victim", Faction::Gang, Vector3(5, 0, 7));
        // The listeners go on after the entity has been made, because an Initialization empties
        // DiedEvent.
        victim->HitEvent.Add([this] { order.push_back("hit"); });
        victim->DiedEvent.Add([this] { order.push_back("died"); });
        victim->DamageEvent.Add([this](float d, HitEntity* owner) {
            order.push_back("damage");
            damages.push_back(d);
            owners.push_back(owner);
        });
    }

    BloodHitEffect* blood = nullptr;
    SparksHitEffect* sparks = nullptr;
    HitEntity* victim = nullptr;
    std::vector<std::string> order;
    std::vector<float> damages;
    std::vector<HitEntity*> owners;
};

// One hit with its expected outcome. If the types match, damage * (1 - multiplier) gets through,
// otherwise the whole damage: 40 at 0.25 gives 30, and 20 at 1.5 gives -10, which adds health.
struct HitCase {
    const char* name;
    DamageType defenceType;
    float multiplier;
    DamageType hitType;
    float startHealth;
    float damage;
    bool immortal;
    float health;      // afterwards
    float lastDamage;  // after the defence
    int hitEvents;
};

TEST_F(HitEntityTest, TheHitPathFollowsDefenceImmortalityAndTheSignOfTheDamage) {
    // The immortal row still records 50 as the last damage, though the health stays and neither
    // event is raised. In the last row healing by 20 from 95 stops at 100, while the last damage
    // keeps the full -20.
    const HitCase cases[] = {
        {"defence of its type", DamageType::Bullet, 0.25f, DamageType::Bullet, 100, 40, false, 70, 30, 1},
        {"defence of another type", DamageType::Bullet, 0.25f, DamageType::Explosion, 100, 40, false, 60, 40,
         1},
        {"immortal", DamageType::Bullet, 0, DamageType::Bullet, 100, 50, true, 100, 50, 0},
        {"negative damage heals", DamageType::Bullet, 0, DamageType::Bullet, 50, -20, false, 70, -20, 1},
        {"a multiplier above 1 heals", DamageType::Water, 1.5f, DamageType::Water, 50, 20, false, 60, -10, 1},
        {"healing stops at the maximum", DamageType::Bullet, 0, DamageType::Bullet, 95, -20, false, 100, -20,
         1},
    };
    HitEntity* shooter = Entity("Shooter", Faction::Player);
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one victim, so defence, health and immortality are all set anew. The list
        // is then written directly, which lets a multiplier of 1.5 through.
        victim->Defence = {};
        victim->Defence.defencePrimitives = {{c.defenceType, c.multiplier}};  // scene data is not clamped
        victim->Health.Current = c.startHealth;
        victim->Immortal = c.immortal;
        order.clear();
        const Vector3 at(1, 2, 3);
        victim->OnHit(c.hitType, shooter, c.damage, at, Vector3(0, 0, 1));
        EXPECT_FLOAT_EQ(victim->Health.Current, c.health);
        EXPECT_FLOAT_EQ(victim->LastDamage, c.lastDamage);
        EXPECT_EQ(victim->LastHitOwner.Get(), shooter);
        EXPECT_EQ(victim->LastDamageType, c.hitType);
        EXPECT_EQ(victim->LastHitVector, Vector3(0, 0, 1));
        EXPECT_EQ(static_cast<int>(std::count(order.begin(), order.end(), "hit")), c.hitEvents);
        EXPECT_EQ(static_cast<int>(std::count(order.begin(), order.end(), "damage")), c.hitEvents);
        EXPECT_EQ(blood->GetTransform()->Position(), at) << "the effect shows on every hit";
        // Every row hits the same point. Were the effect left there, a row in which it did not
        // show would pass on the position of the row before.
        blood->GetTransform()->SetPosition(Vector3::Zero());
    }
    EXPECT_FALSE(victim->IsDead());
}

TEST_F(HitEntityTest, ADeadEntityIgnoresHitsWithoutEffectOrEvent) {
    victim->Die();
    // The death itself raises events, so the list is emptied after it, and whatever appears later
    // could come only from the second hit.
    order.clear();
    const float lastDamage = victim->LastDamage;
    victim->OnHit(DamageType::Bullet, nullptr, 10, Vector3(9, 9, 9), Vector3::Zero());
    EXPECT_TRUE(order.empty());
    EXPECT_FLOAT_EQ(victim->LastDamage, lastDamage);
    EXPECT_NE(blood->GetTransform()->Position(), Vector3(9, 9, 9));
    EXPECT_EQ(sink->kills.size(), 1u) << "one death per life";
}

TEST_F(HitEntityTest, AHitToExactlyZeroKillsBetweenTheHitAndTheDamageEvents) {
    // Health equal to the damage is the border case: 30 - 30 leaves exactly 0, which has to count
    // as dead.
    victim->Health.Current = 30;
    victim->OnHit(DamageType::MeleeHit, nullptr, 30, Vector3::Zero(), Vector3::Zero());
    EXPECT_TRUE(victim->IsDead());
    // Death is handled inside the hit, so a listener of the damage event runs after the listeners
    // of the death.
    EXPECT_EQ(order, (std::vector<std::string>{"hit", "died", "damage"}));
    EXPECT_TRUE(EntityManager::Instance().EntityWasKilled(victim));
    ASSERT_EQ(sink->kills.size(), 1u);
    EXPECT_EQ(sink->kills[0].position, Vector3(5, 0, 7));
    EXPECT_EQ(sink->kills[0].faction, Faction::Gang);
}

TEST_F(HitEntityTest, DieDealsTwiceTheHealthAsAnInstantHit) {
    HitEntity* killer = Entity("Killer", Faction::Gang);
    victim->Health.Current = 30;
    // Die goes through the defence like another hit: twice 30 is 60, and half of that is 30, just
    // enough to kill. A defence of 0.5 is thus the highest that the doubling still overcomes.
    victim->Defence.SetValue(DamageType::Instant, 0.5f);
    victim->Die();
    EXPECT_TRUE(victim->IsDead());
    EXPECT_FLOAT_EQ(victim->LastDamage, 30);
    EXPECT_EQ(victim->LastHitOwner.Get(), nullptr);

    HitEntity* other = Entity("Other", Faction::Gang);
    other->Health.Current = 40;
    // With a killer passed in, the hit carries it as its owner; the call without one above leaves
    // the owner null.
    other->Die(killer);
    EXPECT_TRUE(other->IsDead());
    EXPECT_FLOAT_EQ(other->LastDamage, 80);
    EXPECT_EQ(other->LastHitOwner.Get(), killer);

    HitEntity* god = Entity("God", Faction::Gang);
    god->Immortal = true;
    god->Die();
    EXPECT_FALSE(god->IsDead());
    // DeadByDamage only compares the damage with the health and leaves immortality out: 100
    // against 100 is deadly even for this entity, 99.5 is not.
    EXPECT_TRUE(god->DeadByDamage(100));
    EXPECT_FALSE(god->DeadByDamage(99.5f));
}

TEST_F(HitEntityTest, InitialisationEmptiesTheDiedListenersAndResurrectionKeepsThem) {
    victim->Health.Current = 40;
    // Initialised with false, the entity keeps its 40 health. The died listener from SetUp is gone
    // afterwards, which is why the counters are added only now.
    victim->Initialization(false);
    EXPECT_FLOAT_EQ(victim->Health.Current, 40);
    EXPECT_TRUE(victim->DiedEvent.Empty());
    EXPECT_FALSE(victim->HitEvent.Empty());

    int died = 0, resurrected = 0;
    victim->DiedEvent.Add([&] { ++died; });
    victim->ResurrectedEvent.Add([&] { ++resurrected; });
    // On a living entity this does nothing, not even raise the event. After a death it refills the
    // health, takes the entity out of the registry of the killed and keeps the listeners, so the
    // second death counts again.
    victim->Resurrect();
    EXPECT_EQ(resurrected, 0) << "only the dead come back";
    victim->Die();
    EXPECT_TRUE(EntityManager::Instance().EntityWasKilled(victim));
    victim->Resurrect();
    EXPECT_EQ(resurrected, 1);
    EXPECT_FALSE(victim->IsDead());
    EXPECT_FLOAT_EQ(victim->Health.Current, 100);
    EXPECT_FALSE(EntityManager::Instance().EntityWasKilled(victim));
    victim->Die();
    EXPECT_EQ(died, 2) << "died listeners stay through a resurrection";
}

TEST_F(HitEntityTest, AHealthPackIsTakenOnlyByALivingHurtEntity) {
    // The return value says whether the pack was used. 50 + 20 gives 70; 95 + 20 is cut to 100 and
    // still counts as taken; full health and death both refuse it.
    struct Case {
        float health;
        bool dead;
        bool taken;
        float after;
    };
    for (const Case c : {Case{100, false, false, 100}, Case{50, false, true, 70}, Case{95, false, true, 100},
                         Case{0, true, false, 0}}) {
        HitEntity* e = Entity("Patient", Faction::Civilian);
        e->Health.Current = c.health;
        e->Dead = c.dead;
        EXPECT_EQ(e->OnHealthPickUp(20), c.taken) << c.health;
        EXPECT_FLOAT_EQ(e->Health.Current, c.after) << c.health;
    }
}

TEST_F(HitEntityTest, SparksShowForSparkEntitiesAndMissingEffectsShowNothing) {
    victim->HitEffect = HitEffectType::Sparks;
    victim->OnHit(DamageType::Bullet, nullptr, 1, Vector3(4, 4, 4), Vector3::Zero());
    EXPECT_EQ(sparks->GetTransform()->Position(), Vector3(4, 4, 4));
    EXPECT_EQ(blood->GetTransform()->Position(), Vector3::Zero());
    // The frame after Destroy lets the removal take effect. The next hit then finds no sparks to
    // show but must still do its damage: 100 - 1 - 1 = 98.
    engine::Destroy(sparks->GetGameObject());
    Tick();
    victim->OnHit(DamageType::Bullet, nullptr, 1, Vector3(6, 6, 6), Vector3::Zero());
    EXPECT_FLOAT_EQ(victim->Health.Current, 98);
}

TEST_F(HitEntityTest, ADeathWithoutAQuestManagerFailsAfterTheRegistryAndTheDiedEvent) {
    engine::Destroy(quests->GetGameObject());
    Tick();
    // The exception leaves the hit halfway, so the test catches it and then looks at what was
    // already done. The damage event comes after the death and is not reached, hence "died" is the
    // last entry.
    try {
        victim->Die();
        FAIL() << "no exception";
    } catch (const engine::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "QwestManager is not initialized");
    }
    EXPECT_TRUE(EntityManager::Instance().EntityWasKilled(victim));
    EXPECT_EQ(order.back(), "died");
}

TEST_F(HitEntityTest, TheAbilityMarkLastsOnlyForTheBlowItWasSetFor) {
    WeaponNameList atDeath = WeaponNameList::None;
    // The listener copies the mark at the moment of death, because by the end of the hit it may
    // have been cleared.
    victim->DiedEvent.Add([&] { atDeath = victim->KilledByAbillity; });
    // A kick that cannot kill leaves no mark for the next, ordinary, killing hit.
    victim->Immortal = true;
    // The kick of 200 would kill if the victim were not immortal. It uses up the mark all the
    // same, so the bullet that follows kills without one.
    victim->KilledByAbillity = WeaponNameList::Ability;
    victim->OnHit(DamageType::MeleeHit, nullptr, 200, Vector3::Zero(), Vector3::Zero());
    victim->Immortal = false;
    victim->OnHit(DamageType::Bullet, nullptr, 200, Vector3::Zero(), Vector3::Zero());
    EXPECT_EQ(atDeath, WeaponNameList::None);

    // The next life starts unmarked; a kick that kills is seen as one.
    victim->KilledByAbillity = WeaponNameList::Ability;
    // No hit has come since the mark was set, so it is the resurrection that clears it here.
    // Initialization does the same at the end of the test.
    victim->Resurrect();
    EXPECT_EQ(victim->KilledByAbillity, WeaponNameList::None);
    victim->DiedEvent.Add([&] { atDeath = victim->KilledByAbillity; });
    victim->KilledByAbillity = WeaponNameList::Ability;
    victim->OnHit(DamageType::MeleeHit, nullptr, 200, Vector3::Zero(), Vector3::Zero());
    EXPECT_EQ(atDeath, WeaponNameList::Ability);
    victim->Initialization(true);
    EXPECT_EQ(victim->KilledByAbillity, WeaponNameList::None);
}

TEST_F(HitEntityTest, TheAimOffsetTurnsWithTheEntity) {
    // A quarter turn about the vertical axis carries local z onto world x, so the offset (0, 1, 2)
    // becomes (2, 1, 0); the height does not change.
    victim->GetTransform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    victim->SetNPCShootVectorOffset(Vector3(0, 1, 2));
    const Vector3 o = victim->NPCShootVectorOffset();
    EXPECT_NEAR(o.x, 2, 1e-5);
    EXPECT_NEAR(o.y, 1, 1e-5);
    EXPECT_NEAR(o.z, 0, 1e-5);
}

}  // namespace
}  // namespace characters_test
