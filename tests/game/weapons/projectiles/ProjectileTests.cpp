// Rockets, grenades and missiles: launch velocity, direct hit and blast, the player's explosion
// upgrades, kept values, the homing course, the detached trail, and shots that strike nothing.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTypes.h"
#include "game/characters/stats/StatsProfile.h"
#include "game/weapons/explosions/Explosion.h"
#include "game/weapons/projectiles/Projectile.h"
#include "game/weapons/projectiles/RangeWeaponProjectile.h"
#include "tests/game/weapons/WeaponWorldFixture.h"

namespace characters_test {
namespace {

using DunorGame::Character::Stats::StatsList;
using DunorGame::Effects::Explosion;
using DunorGame::Weapon::BallisticProjectile;
using DunorGame::Weapon::HomingProjectile;
using DunorGame::Weapon::Projectile;
using DunorGame::Weapon::RangeWeaponProjectile;

// Every hit it takes, in order.
class RecordingEntity : public HitEntity {
  public:
    struct Hit {
        DamageType type;
        float damage;
        Vector3 at;
    };
    void OnHit(DamageType type, HitEntity* owner, float damage, const Vector3& hitPos,
               const Vector3& hitVector) override {
        // Recorded before the base class handles the hit, so the list holds the damage and point
        // exactly as they were passed in, whatever the base then does to the health.
        hits.push_back({type, damage, hitPos});
        HitEntity::OnHit(type, owner, damage, hitPos, hitVector);
    }
    std::vector<Hit> hits;
};

class ProjectileTest : public WeaponWorldTest {
  protected:
    // The steps build on each other: `Shot` stores `blast` in every projectile it sets up, and the
    // grenade takes `trail`, so both must exist before the projectile templates are made.
    void SetUp() override {
        WeaponWorldTest::SetUp();
        blast = BlastTemplate("RocketBlast", 4, 1, 1);
        trail = Template("SmokeTrail");
        auto* ps = trail->AddComponent<engine::ParticleSystem>();
        // A looping emitter does not run out by itself, so when the trail test finds it no longer
        // emitting, something has told it to stop.
        ps->emission.rateOverTime = engine::MinMaxFloat{20.0f};
        ps->main.loop = true;
        rocket = Template("Rocket");
        Shot<BallisticProjectile>(rocket);
        grenade = Template("Grenade");
        Shot<BallisticProjectile>(grenade)->DetachedTrail = trail;
        missile = Template("Missile");
        auto* m = Shot<HomingProjectile>(missile);
        m->FirstPoint = Vector3(0, 5, 0);
        // The copies start with their collider off, like this template. The two homing tests watch
        // for the moment it is switched on, which is when the missile can strike.
        missile->GetComponent<engine::SphereCollider>()->SetEnabled(false);
        launcher = GameObject("Launcher")->AddComponent<RangeWeaponProjectile>();
        launcher->Projectile = rocket;
        // With the default step of 0.02 s this is 0.4 m per step, the figure behind the tick
        // counts in the tests below.
        launcher->ProjectileSpeedRate = 20;
        launcher->Damage = 30;
        launcher->AttackDelay = 0.01f;  // 0 would become 1 s at set-up; this lets a shot go every frame
        launcher->AmmoCartridgeCapacity = launcher->ammoInCartridgeCount = 100;
        // Stands 50 m behind the muzzle, out of the lines of fire and far beyond the blast range
        // of 4, so that only the targets are hit.
        shooter = Entity("Shooter", Faction::Gang, Vector3(0, 0, -50));
    }
    // Turns a bare template into a projectile of kind T and returns the component, so that the
    // caller can add what is particular to that kind.
    template <class T>
    T* Shot(engine::GameObject* go) {
        auto* body = go->AddComponent<engine::Rigidbody>();
        // Without gravity the launch velocity stays as it was set, and the distance flown is
        // simply speed times time.
        body->SetUseGravity(false);
        go->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
        T* p = go->AddComponent<T>();
        p->ExplosionPrefab = blast;
        p->ExplosionDamage = 100;
        p->ExplosionForce = 500;
        p->ProjectileDamage = 30;
        p->ExplosionRange = 4;
        return p;
    }
    // A 1 m cube that counts its hits, tough enough to survive them.
    RecordingEntity* Target(const char* name, Vector3 at) {
        // The target has the same faction as the shooter, and the tests expect it to be hit all
        // the same.
        RecordingEntity* e = Entity<RecordingEntity>(name, Faction::Gang, at);
        e->GetGameObject()->AddComponent<engine::BoxCollider>();
        e->Health.Max = e->Health.Current = 10000;
        return e;
    }
    // A prefab that was never requested has no pool entry and counts as 0, just like one whose
    // copies are all back. A test that must tell the two apart asks `GetConfig` itself.
    int InUse(engine::GameObject* prefab) {
        const DunorGame::GlobalComponent::PoolConfig* c = pool->GetConfig(prefab);
        return c ? c->ItemsInUse() : 0;
    }
    // Takes a copy without the launcher, so the test decides what `Init` receives and has to end
    // with `DeInit` itself to give the copy back.
    template <class T>
    T* Take(engine::GameObject* prefab, Vector3 at = Vector3::Zero()) {
        return pool->GetFromPool<T>(prefab, at);
    }

    // The prefabs below are templates: the pool hands out copies of them, so a setting meant for
    // every shot goes on the template before the first copy is taken.
    engine::GameObject* blast = nullptr;
    engine::GameObject* trail = nullptr;
    engine::GameObject* rocket = nullptr;
    engine::GameObject* grenade = nullptr;
    engine::GameObject* missile = nullptr;
    RangeWeaponProjectile* launcher = nullptr;
    HitEntity* shooter = nullptr;
};

TEST_F(ProjectileTest, ARocketHitsWithItsOwnDamageThenBlastsAndBothGoBackToTheirPools) {
    // The direct hit gets a type other than the blast's, so that the two recorded hits can be told
    // apart and their order checked.
    rocket->GetComponent<BallisticProjectile>()->DamageType = DamageType::Bullet;
    RecordingEntity* target = Target("Target", Vector3(0, 0, 10));
    Tick();
    launcher->Attack(shooter, Vector3(0, 0, 1));
    EXPECT_EQ(InUse(rocket), 1);
    EXPECT_EQ(launcher->AmmoInCartridgeCount(), 99);
    // At 0.4 m per step this is 20 m of flight, twice the distance to the target, which leaves
    // about half a second for the blast to end and return to its pool.
    Ticks(50);  // 20 m/s over 10 m
    ASSERT_EQ(target->hits.size(), 2u);
    EXPECT_EQ(target->hits[0].type, DamageType::Bullet);
    EXPECT_FLOAT_EQ(target->hits[0].damage, 30) << "the launcher's damage is the direct hit's";
    // The cube is 1 m deep and centred on z = 10, so its near face lies at 9.5. The tolerance of
    // 0.3 is a little more than the rocket's radius of 0.2.
    EXPECT_NEAR(target->hits[0].at.z, 9.5f, 0.3f) << "at the contact on the near face";
    EXPECT_EQ(target->hits[1].type, DamageType::Explosion);
    EXPECT_GT(target->hits[1].damage, 80) << "close to the blast's full 100";
    EXPECT_EQ(target->LastHitOwner.Get(), shooter);
    EXPECT_EQ(InUse(rocket), 0);
    EXPECT_EQ(InUse(blast), 0);
}

TEST_F(ProjectileTest, TheLaunchVelocityCarriesTheVehiclesAndArcsByTheCurveRate) {
    engine::Rigidbody* carrier = GameObject("Carrier")->AddComponent<engine::Rigidbody>();
    carrier->SetUseGravity(false);
    struct Case {
        const char* name;
        Vector3 carried;
        float curve;
        Vector3 velocity;
    };
    // The expected velocity is the aim at 20 m/s, plus the carrier's own velocity, plus a lift of
    // speed times curve rate: 20 x 0.2 = 4 upwards in the last case.
    const Case cases[] = {{"standing, straight", Vector3::Zero(), 0, Vector3(20, 0, 0)},
                          {"on a moving vehicle", Vector3(0, 0, 5), 0, Vector3(20, 0, 5)},
                          {"arcing", Vector3::Zero(), 0.2f, Vector3(20, 4, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        carrier->SetVelocity(c.carried);
        // The standing cases have no carrier at all, so they also cover a launcher whose
        // `BaseRigidbody` is null.
        launcher->BaseRigidbody = c.carried.SqrMagnitude() > 0 ? carrier : nullptr;
        launcher->CurveRate = c.curve;
        Tick();
        // The aim is deliberately not of unit length: used as it stands, it would give 60 m/s
        // along x instead of 20.
        launcher->Attack(shooter, Vector3(3, 0, 0));
        Projectile* shot = launcher->LastProjectile();
        ASSERT_NE(shot, nullptr);
        Tick();
        // Read after a physics step, so the velocity must not only be set at launch but also last
        // through the step.
        const Vector3 v = shot->GetComponent<engine::Rigidbody>()->Velocity();
        EXPECT_NEAR(v.x, c.velocity.x, 1e-3f);
        EXPECT_NEAR(v.y, c.velocity.y, 1e-3f);
        EXPECT_NEAR(v.z, c.velocity.z, 1e-3f);
        // Nothing stands in the way of this shot, so it is ended by hand and does not fly on into
        // the next case.
        shot->DeInit();
    }
}

TEST_F(ProjectileTest, ThePlayersExplosionUpgradesScaleTheBlastAndOthersDoNot) {
    auto* player = AddPlayer();
    // Each table has one multiplier per upgrade level, counted from 0. Level 5 picks the last of
    // the six: 100 x 1.5 = 150 damage and 500 x 2 = 1000 force.
    player->stats.upgradeValues = {
        {"ExplosionDamageMult", StatsList::ExplosionDamageMult, {1, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f}},
        {"ExplosionForceMult", StatsList::ExplosionForceMult, {1, 1.2f, 1.4f, 1.6f, 1.8f, 2}}};
    DunorGame::Character::Stats::StatsProfile::SaveStat(StatsList::ExplosionDamageMult, 5);
    DunorGame::Character::Stats::StatsProfile::SaveStat(StatsList::ExplosionForceMult, 5);
    // The levels have to be saved first, because the player's stats take them up in this call.
    player->stats.UpdateStats();
    // A player too, but with empty upgrade tables: the lookup finds nothing and the blast must
    // stay unscaled instead of dropping to zero.
    auto* noTable = Entity<DunorGame::Character::Player>("TablelessPlayer", Faction::Player);
    struct Case {
        const char* name;
        HitEntity* owner;
        float damage, force;
    };
    const Case cases[] = {{"the player", player, 150, 1000},
                          {"an NPC", shooter, 100, 500},
                          {"nobody", nullptr, 100, 500},
                          {"a player without the stat's table", noTable, 100, 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* shot = Take<BallisticProjectile>(rocket);
        // Both values are -1, so the projectile keeps its own 100 and 500, and any difference
        // between the cases comes from the owner alone.
        shot->Init(c.owner, -1, -1);
        EXPECT_FLOAT_EQ(shot->finalExplosionDamage, c.damage);
        EXPECT_FLOAT_EQ(shot->finalExplosionForce, c.force);
        EXPECT_FLOAT_EQ(shot->ExplosionDamage, 100) << "the stored value stays unscaled";
        shot->DeInit();
    }
}

TEST_F(ProjectileTest, MinusOneAndTheOneArgumentInitKeepTheProjectilesOwnValues) {
    for (engine::GameObject* prefab : {rocket, missile}) {
        SCOPED_TRACE(prefab->GetName());
        auto* shot = Take<Projectile>(prefab);
        shot->Init(shooter);
        EXPECT_FLOAT_EQ(shot->ProjectileDamage, 30);
        EXPECT_FLOAT_EQ(shot->ExplosionDamage, 100);
        shot->Init(shooter, -1, -1);
        EXPECT_FLOAT_EQ(shot->ProjectileDamage, 30);
        EXPECT_FLOAT_EQ(shot->ExplosionDamage, 100);
        // The explosion damage comes first and the direct damage second, so 60 belongs to the
        // blast and 12 to the hit.
        shot->Init(shooter, 60, 12);
        EXPECT_FLOAT_EQ(shot->ProjectileDamage, 12);
        shot->DeInit();
        // The pool hands out the object just returned, and the 12 written by the previous `Init`
        // is still on it. A caller that passes no values therefore gets those of the last caller
        // that did, not the template's.
        shot = Take<Projectile>(prefab);
        shot->Init(shooter);
        EXPECT_FLOAT_EQ(shot->ProjectileDamage, 12) << "a given value stays on the pooled object";
        shot->DeInit();
    }
    // This is the rocket copy from the loop above, whose `ExplosionDamage` was overwritten with
    // 60. With no player as owner the final value is the same 60, unscaled.
    auto* r = Take<BallisticProjectile>(rocket);
    r->Init(shooter);
    EXPECT_FLOAT_EQ(r->finalExplosionDamage, 60) << "the ballistic kind also keeps the explosion damage";
    r->DeInit();
    EXPECT_FLOAT_EQ(rocket->GetComponent<Projectile>()->ProjectileDamage, 30) << "the template is untouched";
}

TEST_F(ProjectileTest, AShotThatStrikesNothingGoesBackUnexplodedAfterItsLifetimeOrDistance) {
    struct Case {
        const char* name;
        float lifeTime, maxDistance;
        int stepsStillFlying, stepsBack;
    };
    // At 20 m/s: 1.5 s of life, or 20 m of flight in 1 s.
    const Case cases[] = {{"lifetime", 1.5f, 0, 70, 6}, {"distance", 0, 20, 45, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tick();
        launcher->Attack(shooter, Vector3(0, 1, 0));
        Projectile* shot = launcher->LastProjectile();
        ASSERT_NE(shot, nullptr);
        // Both limits are changed on a shot already under way, so they have to be read during the
        // flight and not just at launch.
        shot->LifeTime = c.lifeTime;  // the pooled copy is reused from case to case
        shot->MaxFlightDistance = c.maxDistance;
        Ticks(c.stepsStillFlying);
        EXPECT_TRUE(shot->InFlight());
        EXPECT_EQ(InUse(rocket), 1);
        Ticks(c.stepsBack);
        EXPECT_FALSE(shot->InFlight());
        EXPECT_EQ(InUse(rocket), 0);
        // The pool entry itself is checked, because `InUse` would also give 0 for a blast that was
        // taken and returned.
        EXPECT_EQ(pool->GetConfig(blast), nullptr) << "no blast was ever taken";
    }
}

TEST_F(ProjectileTest, AFullPoolMakesTheLauncherMisfireAndTheShotLandWithoutABlast) {
    // Taking copies until the pool gives null uses up all the blasts. None is handed back during
    // the test, so the impact finds nothing to take.
    std::vector<engine::GameObject*> blasts;
    while (engine::GameObject* b = pool->GetFromPool(blast)) blasts.push_back(b);
    RecordingEntity* target = Target("Target", Vector3(0, 0, 5));
    Tick();
    launcher->Attack(shooter, Vector3(0, 0, 1));
    Ticks(30);
    ASSERT_EQ(target->hits.size(), 1u) << "the direct hit lands, the blast cannot be had";
    // The rocket must go back to its pool even though its blast failed, or every such hit would
    // cost the pool a copy.
    EXPECT_EQ(InUse(rocket), 0);
    // The rockets are used up only now, since the first shot needed one to reach its target.
    std::vector<engine::GameObject*> rockets;
    while (engine::GameObject* r = pool->GetFromPool(rocket)) rockets.push_back(r);
    const int ammo = launcher->AmmoInCartridgeCount();
    launcher->Attack(shooter, Vector3(0, 0, 1));
    // Null, and not the rocket of the first shot: a misfire clears the last projectile, so a
    // caller cannot mistake an old shot for a new one.
    EXPECT_EQ(launcher->LastProjectile(), nullptr);
    EXPECT_EQ(launcher->AmmoInCartridgeCount(), ammo - 1) << "the round is spent as on any misfire";
}

TEST_F(ProjectileTest, TheDetachedTrailOutlivesTheGrenadeNoLongerEmittingThenGoesBack) {
    launcher->Projectile = grenade;
    // Set on the template before the first grenade is taken, so the copy that is launched carries
    // it.
    grenade->GetComponent<BallisticProjectile>()->DetachedTrailLifeTime = 1;
    Target("Wall", Vector3(0, 0, 4));
    Tick();
    launcher->Attack(shooter, Vector3(0, 0, 1));
    Projectile* shot = launcher->LastProjectile();
    ASSERT_EQ(InUse(trail), 1);
    auto* ps = shot->GetComponentInChildren<engine::ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_TRUE(ps->IsEmitting());
    // Kept from before the impact: afterwards the trail is no longer a child of the grenade and
    // could not be found through it.
    engine::Ref<engine::ParticleSystem> trailPs = ps;
    // The wall's near face is at z = 3.5, which the grenade reaches after about 9 steps, so the
    // trail has been alone for only some 0.2 s of its 1 s here.
    Ticks(20);
    EXPECT_EQ(InUse(grenade), 0);
    ASSERT_TRUE(trailPs.Get());
    EXPECT_EQ(InUse(trail), 1) << "the smoke lingers";
    // The trail has to leave the grenade's hierarchy, or it would vanish together with the grenade
    // when that is switched off for the pool.
    EXPECT_EQ(trailPs->GetTransform()->Parent(), nullptr);
    EXPECT_TRUE(trailPs->GetGameObject()->ActiveInHierarchy());
    EXPECT_FALSE(trailPs->IsEmitting());
    EXPECT_GT(trailPs->GetTransform()->Position().z, 2) << "left where the grenade struck";
    // 52 steps are 1.04 s, so the trail's second is over even if it was cut loose only at the last
    // of the 20 steps before.
    Ticks(52);
    EXPECT_EQ(InUse(trail), 0);
}

TEST_F(ProjectileTest, AHomingMissileClimbsToItsFirstPointUnarmedThenFollowsItsTarget) {
    // The type is set to Bullet to show that the homing kind overrides it: the direct hit below
    // still arrives as Explosion.
    missile->GetComponent<Projectile>()->DamageType = DamageType::Bullet;
    RecordingEntity* target = Target("Target", Vector3(10, 5, 0));
    auto* targetBody = target->GetGameObject()->AddComponent<engine::Rigidbody>();
    targetBody->SetIsKinematic(true);
    launcher->Projectile = missile;
    Tick();
    launcher->HomingAttack(shooter, target->GetTransform());
    auto* m = dynamic_cast<HomingProjectile*>(launcher->LastProjectile());
    ASSERT_NE(m, nullptr);
    const Vector3 start = m->GetTransform()->Position();
    // The first point lies 5 m above the launch and the climb takes one second, so 25 steps (0.5
    // s) make 2.5 m.
    Ticks(25);
    EXPECT_NEAR(m->GetTransform()->Position().y, start.y + 2.5f, 0.15f) << "half way after half a second";
    EXPECT_FALSE(m->sphereCollider->Enabled()) << "no hits on the climb";
    // 51 steps in all, or 1.02 s: just past the end of the climb, where the missile turns to its
    // target and its collider is switched on.
    Ticks(26);
    EXPECT_TRUE(m->homingToTarget);
    EXPECT_TRUE(m->sphereCollider->Enabled());
    // The target moves; the course follows where it is now.
    target->GetTransform()->SetPosition(Vector3(10, 5, 4));
    Ticks(60);
    ASSERT_FALSE(target->hits.empty());
    EXPECT_EQ(target->hits[0].type, DamageType::Explosion) << "a homing direct hit is always explosive";
    EXPECT_FLOAT_EQ(target->hits[0].damage, 30);
    EXPECT_EQ(InUse(missile), 0);
    // The flight flags are cleared on the way back to the pool. Left set, they would make the next
    // shot from this copy start in the middle of a course.
    EXPECT_FALSE(m->homingToTarget || m->haveTarget || m->isSimple);
}

TEST_F(ProjectileTest, ASimpleHomingShotFliesByPhysicsAndArmsOnlyBeyondOneMetreTwenty) {
    launcher->Projectile = missile;
    // Slow on purpose: 0.1 m per step makes the arming distance visible, where 20 m/s would jump
    // 0.4 m at a time.
    launcher->ProjectileSpeedRate = 5;
    launcher->AttackDistance = 100;
    Tick();
    // A direction instead of a transform leaves the missile nothing to follow, and this is what
    // makes it a simple shot.
    launcher->HomingAttack(shooter, Vector3(0, 0, 2));
    auto* m = dynamic_cast<HomingProjectile*>(launcher->LastProjectile());
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->isSimple);
    const Vector3 start = m->GetTransform()->Position();
    bool armedEarly = false;
    // Stops at the first step with the collider on. The limit of 100 steps, about 10 m of flight,
    // keeps a missile that does not arm from looping forever.
    for (int i = 0; i < 100 && !m->sphereCollider->Enabled(); ++i) {
        Tick();
        const float flown = (m->GetTransform()->Position() - start).Magnitude();
        // The 0.2 m of slack allows for a collider switched on a step or two away from where the
        // position is measured.
        if (m->sphereCollider->Enabled() && flown < 1.2f - 0.2f) armedEarly = true;
    }
    EXPECT_TRUE(m->sphereCollider->Enabled());
    EXPECT_FALSE(armedEarly);
    EXPECT_GT(m->GetTransform()->Position().z, start.z + 1.1f);
}

}  // namespace
}  // namespace characters_test
