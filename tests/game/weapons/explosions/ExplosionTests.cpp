// A blast damages what is in range once, falling off to each collider's nearest point, is shielded by
// blocker walls, knocks humans over, pushes bodies heavy enough, and is back in its pool on return.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTypes.h"
#include "game/characters/human/Human.h"
#include "game/core/props/PseudoDynamicObject.h"
#include "game/npc/parts/BodyPartDamageReciever.h"
#include "game/npc/ragdoll/RagdollDamageReciever.h"
#include "game/npc/ragdoll/RagdollStatus.h"
#include "game/vehicles/status/VehicleStatus.h"
#include "game/weapons/explosions/ExplodeOnDeath.h"
#include "game/weapons/explosions/Explosion.h"
#include "game/weapons/explosions/ExplosionSFX.h"
#include "tests/game/weapons/WeaponWorldFixture.h"

namespace characters_test {
namespace {

using DunorGame::Effects::Explosion;

// The wall's layer and the template's blocker mask both come from this number; as a mask it is the
// single bit 1 << 11.
constexpr int kWallLayer = 11;

// Records knock-downs in place of a ragdoll.
class KnockedHuman : public DunorGame::Character::Human {
  public:
    // Does not call the base, so no ragdoll replaces the target and the test can read the count
    // and the last force afterwards. The third argument is not recorded.
    void ReplaceOnRagdoll(bool canWakeUp, const Vector3& force, bool) override {
        ++knockDowns;
        wakes = canWakeUp;
        lastForce = force;
    }
    int knockDowns = 0;
    bool wakes = false;
    Vector3 lastForce;
};

// Measures what pooled copies of one blast template do to targets placed around them. Unless a
// test gives other values, a target at distance d receives the share 1 - d/10 of 100 damage and of
// 1000 force. The usual order is to place targets, Tick, Take a copy and call Init, which sets it
// off; damage and knock-downs can be read as soon as Init returns.
class ExplosionTest : public WeaponWorldTest {
  protected:
    void SetUp() override {
        WeaponWorldTest::SetUp();
        blast = BlastTemplate("Blast", 10, 100, 1000);
        // Set on the template before a copy is taken, because copies start from the template's
        // values.
        blast->GetComponent<Explosion>()->ExplosionBlockerLayerMask = engine::LayerMask(1u << kWallLayer);
    }
    // A 1 m cube entity standing with its centre at `at`, tough enough to show any damage.
    template <class T = HitEntity>
    T* Target(const char* name, Vector3 at) {
        T* e = Entity<T>(name, Faction::Gang, at);
        // The template keyword is required because the type of e depends on T.
        e->GetGameObject()->template AddComponent<engine::BoxCollider>();
        // A default blast takes at most 100, so the target survives and losses can add up.
        // Damage() subtracts from this same 1000, so the two numbers must change together.
        e->Health.Max = e->Health.Current = 1000;
        return e;
    }
    engine::Rigidbody* Body(engine::GameObject* go, float mass) {
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->SetMass(mass);
        // Without gravity, the velocity a test reads comes from the blast alone.
        body->SetUseGravity(false);
        return body;
    }
    // At the default centre, a target's offset along an axis less its half metre is the blast
    // distance. The copy does nothing until Init; one that is not set off has to be returned by
    // hand.
    Explosion* Take(Vector3 centre = Vector3::Zero()) { return pool->GetFromPool<Explosion>(blast, centre); }
    // Changes made here reach copies taken later, while changes on a copy from Take() leave the
    // template alone.
    Explosion* Settings() { return blast->GetComponent<Explosion>(); }
    int InUse(engine::GameObject* prefab) {
        const DunorGame::GlobalComponent::PoolConfig* c = pool->GetConfig(prefab);
        return c ? c->ItemsInUse() : 0;
    }
    // The loss since creation, summed over all blasts, not the loss from the last one.
    float Damage(const HitEntity* e) const { return 1000 - e->Health.Current; }

    engine::GameObject* blast = nullptr;
};

TEST_F(ExplosionTest, DamageFallsOffLinearlyToTheNearestPointOfEachCollider) {
    struct Case {
        const char* name;
        float x;  // centre of the 1 m cube; its nearest face is 0.5 m closer
        float damage;
    };
    // The cube at 5.5 has its face at 5 m, so 100 × (1 - 5/10) = 50. The one at 0.2 spans -0.3 to
    // 0.7 and contains the centre, so its distance is 0 and the damage full. At 11 the face is
    // 10.5 m away, past the range of 10.
    const Case cases[] = {{"centre inside the box", 0.2f, 100},
                          {"face at 2 m", 2.5f, 80},
                          {"face at 5 m", 5.5f, 50},
                          {"face at 9 m", 9.5f, 10},
                          {"beyond the range", 11, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HitEntity* e = Target(c.name, Vector3(c.x, 0, 0));
        Tick();
        Take()->Init(nullptr, {});
        EXPECT_NEAR(Damage(e), c.damage, 0.01f);
        // Beyond the range there is no hit to read a direction from, and inside the box the
        // nearest point is the blast centre itself, which gives no outward direction.
        if (c.damage > 0 && c.x > 0.5f) {
            EXPECT_NEAR(e->LastHitVector.x, 1, 1e-4f) << "away from the centre";
        }
        // Takes this target out of the world, so the next blast meets its own case alone.
        e->GetGameObject()->SetActive(false);
    }
}

TEST_F(ExplosionTest, ACharacterMetByItsBodyAndABodyPartIsHurtOnceThroughWhicheverComesFirst) {
    HitEntity* body = Target("Body", Vector3(4.5f, 0, 0));
    engine::GameObject* head = GameObject("Head");
    // Passing false keeps the local pose, so the head lands on the body's origin and the two cubes
    // coincide.
    head->GetTransform()->SetParent(body->GetTransform(), false);
    head->AddComponent<engine::BoxCollider>();
    auto* part = head->AddComponent<DunorGame::Enemy::BodyPartDamageReciever>();
    // If the head's collider comes up first, this link passes the hit to the body; if the body
    // comes first, the head is skipped. Both orders give 60, where two hits would give 120, and
    // the head's own health stays full.
    part->RerouteEntity = body;
    part->Health.Max = part->Health.Current = 100;
    Tick();
    Take()->Init(nullptr, {});
    EXPECT_NEAR(Damage(body), 60, 0.01f);  // both faces at 4 m: one hit, not two
    EXPECT_EQ(part->Health.Current, part->Health.Max);
}

TEST_F(ExplosionTest, EachEntityIsHitOnceCreditedToTheInitiatorAndTheBlastGoesBackToThePool) {
    HitEntity* initiator = Entity("Bomber", Faction::Player);
    HitEntity* twoBoxes = Target("TwoBoxes", Vector3(4.5f, 0, 0));
    twoBoxes->GetGameObject()->AddComponent<engine::BoxCollider>()->SetCenter(Vector3(-1, 0, 0));
    HitEntity* spared = Target("Spared", Vector3(-2, 0, 0));
    engine::GameObject* child = GameObject("SparedChild");
    child->GetTransform()->SetParent(spared->GetTransform());
    Tick();
    Explosion* e = Take();
    // Spared has its face 1.5 m away and would lose 85 if it were not in this list.
    e->Init(initiator, {spared->GetGameObject()});
    // The face of the nearer box is at 3 m, of the other at 4 m: whichever the query gives first counts.
    const float damage = Damage(twoBoxes);
    // Hitting the entity once per box would cost 70 + 60 = 130, which neither branch accepts.
    EXPECT_TRUE(std::fabs(damage - 70) < 0.01f || std::fabs(damage - 60) < 0.01f) << damage;
    EXPECT_EQ(twoBoxes->LastHitOwner.Get(), initiator);
    EXPECT_EQ(twoBoxes->LastDamageType, DamageType::Explosion);
    EXPECT_FLOAT_EQ(Damage(spared), 0);
    EXPECT_FALSE(e->GetGameObject()->ActiveSelf());
    EXPECT_EQ(InUse(blast), 0);
    // The record of entities already hit must be emptied on return, or a reused copy would skip
    // the ones it struck last time.
    EXPECT_TRUE(e->explodedEntities.empty());
}

TEST_F(ExplosionTest, AWallOnTheBlockerLayersShieldsWhatLiesBehindIt) {
    engine::GameObject* wall = GameObject("Wall");
    wall->SetLayer(kWallLayer);
    wall->GetTransform()->SetPosition(Vector3(2, 0, 0));
    // The wall reaches 2 m to each side in y and z, so it crosses the straight path to both Behind
    // and the prop. Aside lies along z with a clear path and its face at 3.5 m, hence 65.
    wall->AddComponent<engine::BoxCollider>()->SetSize(Vector3(0.2f, 4, 4));
    HitEntity* behind = Target("Behind", Vector3(4, 0, 0));
    HitEntity* aside = Target("Aside", Vector3(0, 0, 4));
    engine::GameObject* prop = GameObject("PropBehind");
    prop->GetTransform()->SetPosition(Vector3(4, 0, 1));
    prop->AddComponent<engine::BoxCollider>();
    auto* pdo = prop->AddComponent<DunorGame::GlobalComponent::PseudoDynamicObject>();
    Tick();
    Take()->Init(nullptr, {});
    EXPECT_FLOAT_EQ(Damage(behind), 0);
    EXPECT_FALSE(pdo->IsDynamic());
    EXPECT_NEAR(Damage(aside), 65, 0.01f);

    Explosion* unblocked = Take();
    // An empty mask selects no layer. Behind lost nothing to the first blast, so its 65 comes
    // entirely from this one.
    unblocked->ExplosionBlockerLayerMask = engine::LayerMask(0);
    unblocked->Init(nullptr, {});
    EXPECT_NEAR(Damage(behind), 65, 0.01f) << "the same wall no longer blocks";
    EXPECT_TRUE(pdo->IsDynamic());
}

TEST_F(ExplosionTest, LivingHumansAreKnockedOverOnlyWhenTheBlastChangesThemIntoRagdolls) {
    struct Case {
        const char* name;
        bool changeHumanOnRagdoll;
        bool dead;
        int knockDowns;
    };
    // The dead case keeps knock-downs switched on, so death is the one reason for its zero.
    const Case cases[] = {{"alive, knock-downs on", true, false, 1},
                          {"alive, knock-downs off", false, false, 0},
                          {"dead", true, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* human = Target<KnockedHuman>(c.name, Vector3(0, 0, 3.5f));
        if (c.dead) human->Die();
        Tick();
        Explosion* e = Take();
        // Written in every case, because a pooled copy may still hold the value from its previous
        // use.
        e->ChangeHumanOnRagdoll = c.changeHumanOnRagdoll;
        e->Init(nullptr, {});
        EXPECT_EQ(human->knockDowns, c.knockDowns);
        if (c.knockDowns) {
            EXPECT_TRUE(human->wakes);
            // 3 m to the face: force 700 × the human factor 5 away from the centre, plus one up.
            EXPECT_NEAR(human->lastForce.z, 3500, 0.5f);
            EXPECT_NEAR(human->lastForce.y, 1, 1e-3f);
        }
        human->GetGameObject()->SetActive(false);
    }
}

TEST_F(ExplosionTest, BodiesLighterThanTheThresholdAreNotPushed) {
    struct Case {
        float mass;
        bool pushed;
    };
    // The threshold is inclusive: 4.5 is pushed, 4.49 is not. The push acts as an impulse, so
    // speed is 2500 / mass, about 556 for a mass of 4.5 and 50 for a mass of 50.
    const Case cases[] = {{4.49f, false}, {4.5f, true}, {50, true}};
    Settings()->ChangeHumanOnRagdoll = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mass);
        auto* ragdoll = Target<DunorGame::Enemy::RagdollStatus>("Ragdoll", Vector3(5.5f, 0, 0));
        engine::Rigidbody* body = Body(ragdoll->GetGameObject(), c.mass);
        Tick();
        Take()->Init(nullptr, {});
        // 5 m to the face: force 500 × the ragdoll factor 5.
        EXPECT_NEAR(body->Velocity().x, c.pushed ? 2500 / c.mass : 0, 0.01f * 2500 / c.mass);
        ragdoll->GetGameObject()->SetActive(false);
    }
}

TEST_F(ExplosionTest, ALyingBodyTakesABlastOnceThroughItsStatusHoweverManyBonesItReaches) {
    // At 50 m up, the status's own box is out of range, so its loss can arrive only through the
    // bones.
    auto* status = Target<DunorGame::Enemy::RagdollStatus>("WakeUp", Vector3(0, 50, 0));
    // Three bones side by side, their nearest faces 2 m off: 80 each.
    for (const char* bone : {"head", "chest", "shin.L"}) {
        auto* r = Target<DunorGame::Enemy::RagdollDamageReciever>(bone, Vector3(2.5f, 0, 0));
        r->RdStatus = status;
        // Applying the multipliers and adding up the bones would cost 400 + 80 + 80 = 560. The
        // expected 80 means the first bone passes on the plain blast damage and the others add
        // nothing.
        r->DamageMultiplier = std::string(bone) == "head" ? 5 : 1;
    }
    Tick();
    Take()->Init(nullptr, {});
    EXPECT_NEAR(Damage(status), 80, 0.01f) << "once, not once per bone with the head's five-fold";
}

TEST_F(ExplosionTest, VehiclesAreLiftedAndSpunAndPropsBecomeDynamicTakingNoDamage) {
    Settings()->ChangeHumanOnRagdoll = true;
    // The status on the car's own object, the body found from there upwards.
    engine::GameObject* car = GameObject("Car");
    car->GetTransform()->SetPosition(Vector3(3.5f, 0, 0));
    car->AddComponent<engine::BoxCollider>();
    engine::Rigidbody* carBody = Body(car, 1000);
    auto* vehicle = car->AddComponent<DunorGame::Vehicle::VehicleStatus>();
    // The car is built without Target(), so it needs the 1000 that Damage() subtracts from.
    vehicle->Health.Max = vehicle->Health.Current = 1000;

    engine::GameObject* prop = GameObject("Prop");
    prop->GetTransform()->SetPosition(Vector3(0, 0, -3.5f));
    prop->AddComponent<engine::BoxCollider>();
    auto* pdo = prop->AddComponent<DunorGame::GlobalComponent::PseudoDynamicObject>();
    auto* propEntity = prop->AddComponent<HitEntity>();
    propEntity->Initialization(true);
    Tick();
    Take()->Init(nullptr, {});

    EXPECT_NEAR(Damage(vehicle), 70, 0.01f);
    // 3 m to the face: force 700 × the car factor 2 along x, and 0.3..1 of it upwards.
    EXPECT_NEAR(carBody->Velocity().x, 1.4f, 0.01f);
    // An impulse of 1400 on a mass of 1000 gives 1.4, so the lift lies between 0.42 and 1.4. The
    // test accepts that whole range instead of one value.
    EXPECT_GE(carBody->Velocity().y, 0.3f * 1.4f - 0.01f);
    EXPECT_LE(carBody->Velocity().y, 1.4f + 0.01f);
    // Up crossed with the push along +x points along -z. Turning that way carries the top of the
    // car towards +x, away from the blast.
    EXPECT_LT(carBody->AngularVelocity().z, 0) << "tipped about the axis across the push";
    EXPECT_TRUE(pdo->IsDynamic());
    // Handled as an ordinary entity with its face at 3 m, the prop would have lost 70.
    EXPECT_FLOAT_EQ(propEntity->Health.Current, 100) << "a prop is only a prop";
}

TEST_F(ExplosionTest, ValuesGivenToInitStayOnThePooledObjectButNotOnItsTemplate) {
    HitEntity* e = Target("Target", Vector3(2.5f, 0, 0));
    Tick();
    Explosion* first = Take();
    // The numbers are damage 50, range 4 and force 10, so at 2 m the target loses 50 × (1 - 2/4) =
    // 25.
    first->Init(nullptr, 50, 4, 10, {});
    EXPECT_NEAR(Damage(e), 25, 0.01f);
    std::vector<Explosion*> taken;
    Explosion* again = nullptr;
    // Copies are held while searching, so that the pool has to hand out a different one each time
    // until the used one appears.
    for (int i = 0; i < 3 && !again; ++i) {
        taken.push_back(Take());
        if (taken.back() == first) again = first;
    }
    ASSERT_TRUE(again) << "the used copy comes out of the pool again";
    for (Explosion* other : taken)
        if (other != again) pool->ReturnToPool(other->GetGameObject());
    // With the stored values this blast takes another 25, making 50 in total. Falling back to the
    // template's values would take 80 and make 105.
    again->Init(nullptr, {});
    EXPECT_NEAR(Damage(e), 50, 0.01f) << "the stored 50 at 4 m";
    EXPECT_FLOAT_EQ(again->MaxForce, 10);
    EXPECT_FLOAT_EQ(Settings()->MaxDamage, 100);
}

TEST_F(ExplosionTest, TheVisualIsAPooledCopyForThreeSecondsOrTheServicesOwnParticles) {
    engine::GameObject* service = GameObject("Sfx");
    auto* own = GameObject("Own")->AddComponent<engine::ParticleSystem>();
    own->emission.enabled = false;
    own->GetTransform()->SetParent(service->GetTransform());
    auto* sfx = service->AddComponent<DunorGame::Character::Extras::ExplosionSFX>();
    ASSERT_EQ(DunorGame::Character::Extras::ExplosionSFX::Instance(), sfx);
    engine::GameObject* visual = Template("Visual");
    visual->AddComponent<engine::ParticleSystem>();

    Settings()->ExplosionFxPrefab = visual;
    Take(Vector3(1, 2, 3))->Init(nullptr, {});
    // The visual outlives its blast, which has already gone back to the pool when Init returns.
    EXPECT_EQ(InUse(visual), 1);
    EXPECT_EQ(own->ParticleCount(), 0);
    // Three seconds are 150 ticks; the later 15 bring the total to 155, or 3.1 s.
    Ticks(140);  // 2.8 s
    EXPECT_EQ(InUse(visual), 1);
    Ticks(15);
    EXPECT_EQ(InUse(visual), 0);

    // Read again after the wait, so that the check below measures this blast's particle alone.
    const int before = own->ParticleCount();
    Explosion* plain = Take(Vector3(7, 0, 7));
    // Cleared on the copy, since the template still names the visual. Without a prefab, the
    // service moves to the blast and emits from its own particles.
    plain->ExplosionFxPrefab = nullptr;
    plain->Init(nullptr, {});
    EXPECT_EQ(own->ParticleCount(), before + 1);
    EXPECT_EQ(service->GetTransform()->Position(), Vector3(7, 0, 7));
    EXPECT_EQ(sfx->ExplosionPrefab.Get(), nullptr);
}

TEST_F(ExplosionTest, ABarrelBlowsUpWhenItDiesCreditingItsKillerAndLeavesSmokeForAWhile) {
    HitEntity* shooter = Entity("Shooter", Faction::Player);
    HitEntity* barrel = Target("Barrel", Vector3::Zero());
    engine::GameObject* smoke = Template("Smoke");
    auto* fuse = barrel->GetGameObject()->AddComponent<DunorGame::Effects::ExplodeOnDeath>();
    fuse->ExplosionPrefab = blast;
    fuse->SmokePrefab = smoke;
    // A zero offset puts the blast at the barrel's centre, so the neighbour's face is 2.5 m away
    // and it loses 75.
    fuse->Offset = Vector3::Zero();
    HitEntity* neighbour = Target("Neighbour", Vector3(3, 0, 0));
    Tick();

    // 5000 exceeds the barrel's 1000, so one hit kills it. Death, blast, damage to the neighbour
    // and the return to the pool all happen inside this call, which is why no tick comes before
    // the checks.
    barrel->OnHit(DamageType::Bullet, shooter, 5000, Vector3::Zero(), Vector3::Forward());
    EXPECT_FALSE(barrel->GetGameObject()->ActiveSelf());
    EXPECT_NEAR(Damage(neighbour), 75, 0.01f) << "spared itself, the blast reaches the neighbour";
    EXPECT_EQ(neighbour->LastHitOwner.Get(), shooter);
    EXPECT_EQ(InUse(blast), 0);
    EXPECT_EQ(InUse(smoke), 1);
    // 310 ticks are 6.2 s, an upper bound for how long the smoke may stay out of its pool.
    Ticks(310);
    EXPECT_EQ(InUse(smoke), 0);
}

}  // namespace
}  // namespace characters_test
