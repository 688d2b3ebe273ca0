// Effect areas: membership by trigger and by shape query, damage ticks, growth, duration, the visual's
// scaling, and the fire bomb that leaves an area where it bursts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTypes.h"
#include "game/weapons/areas/AreaVFX.h"
#include "game/weapons/areas/EffectArea.h"
#include "game/weapons/areas/EffectAreaProjectile.h"
#include "game/weapons/explosions/Explosion.h"
#include "game/weapons/projectiles/RangeWeaponProjectile.h"
#include "tests/game/weapons/WeaponWorldFixture.h"

namespace characters_test {
namespace {

using DunorGame::Effects::AreaVFX;
using DunorGame::Effects::DamageOverTimeArea;
using DunorGame::Effects::EffectArea;
using DunorGame::Effects::EffectGrowingArea;

// Runs effect areas in a simulated world that advances in steps of 0.02 s, so 50 ticks make one
// second. A test builds its objects switched off, sets their fields and then switches them on,
// because the components act on those values as they wake. Activating an area starts its
// membership lists and damage ticks, and the tests compare those lists with what the recording
// entity received and the health it lost. The last tests follow pooled objects too, counting how
// many instances of a prefab are out at a given moment.
class RecordingEntity : public HitEntity {
  public:
    void OnHit(DamageType type, HitEntity* owner, float damage, const Vector3& hitPos,
               const Vector3& hitVector) override {
        // The base call below must stay: this override only records, while the tests also read the
        // health lost and the last owner and damage type.
        ++hits;
        lastAt = hitPos;
        HitEntity::OnHit(type, owner, damage, hitPos, hitVector);
    }
    int hits = 0;
    // Starts at a point no test uses, so a hit at the origin can be told from no hit at all.
    Vector3 lastAt{99, 99, 99};
};

class AreaTest : public WeaponWorldTest {
  protected:
    // A damage area of radius 2 at the origin, ticking 10 damage every 0.5 s.
    DamageOverTimeArea* FireArea(float duration = 0) {
        engine::GameObject* go = GameObject("Fire");
        // Kept inactive until the fields are set; an area that woke earlier would size its trigger
        // from default radii.
        go->SetActive(false);
        go->AddComponent<engine::SphereCollider>();
        auto* a = go->AddComponent<DamageOverTimeArea>();
        // Equal radii keep the area at one size, so the distances in the tests hold for its whole
        // life.
        a->MinRadius = a->MaxRadius = 2;
        a->TicPeriod = 0.5f;
        a->DamagePerTic = 10;
        a->DamageType = DamageType::Energy;
        // A duration of 0 means the area has no end of its own and runs until it is deactivated.
        a->EffectDuration = duration;
        a->AffectedLayers = engine::LayerMask::All();
        go->SetActive(true);
        return a;
    }
    // A kinematic 1 m cube that can be walked in and out.
    RecordingEntity* Walker(const char* name, Vector3 at) {
        RecordingEntity* e = Entity<RecordingEntity>(name, Faction::Gang, at);
        e->GetGameObject()->AddComponent<engine::BoxCollider>();
        // Kinematic, so the entity stays where a test puts it and moves by SetPosition alone.
        e->GetGameObject()->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        // At 10 damage a tick this lasts for 100 ticks, so no walker dies during a test. Damage()
        // subtracts from the same 1000, so the two numbers must change together.
        e->Health.Max = e->Health.Current = 1000;
        return e;
    }
    float Damage(const HitEntity* e) const { return 1000 - e->Health.Current; }
    // A prefab the pool has no config for counts as 0 in use. A result of 0 therefore does not
    // prove by itself that an instance was ever spawned.
    int InUse(engine::GameObject* prefab) {
        const DunorGame::GlobalComponent::PoolConfig* c = pool->GetConfig(prefab);
        return c ? c->ItemsInUse() : 0;
    }
};

TEST_F(AreaTest, AnEntityIsTickedWhileInsideAtItsOwnPositionAndNoLongerOnceItLeaves) {
    DamageOverTimeArea* area = FireArea();
    HitEntity* initiator = Entity("Thrower", Faction::Player, Vector3(0, 0, -30));
    // The 1 m cube spans x from 9.5 to 10.5, well outside the radius of 2.
    RecordingEntity* e = Walker("Walker", Vector3(10, 0, 0));
    Tick();
    area->Activate(initiator);
    Ticks(30);
    EXPECT_FLOAT_EQ(Damage(e), 0) << "outside";
    e->GetTransform()->SetPosition(Vector3(1, 0, 0));
    Ticks(2);
    ASSERT_EQ(area->affectedHitEntities.size(), 1u);
    // With the two ticks above this makes 51 ticks, or 1.02 s. Hits at about 0, 0.5 and 1 s give
    // 30 damage, or 20 if the last one has not landed yet, which is why a range is checked.
    Ticks(49);  // about a second inside: two or three ticks, the first at once
    const float inside = Damage(e);
    EXPECT_GE(inside, 20);
    EXPECT_LE(inside, 30);
    EXPECT_EQ(e->LastDamageType, DamageType::Energy);
    // The credit goes to the entity passed to Activate, although it stands 30 m away.
    EXPECT_EQ(e->LastHitOwner.Get(), initiator);
    EXPECT_NEAR(e->lastAt.x, 1, 1e-4f) << "the hit shows where the entity stands, not at the origin";
    e->GetTransform()->SetPosition(Vector3(10, 0, 0));
    // One second is two periods, so an entity still on the list would lose about 20 more health.
    Ticks(50);
    EXPECT_FLOAT_EQ(Damage(e), inside) << "no ticks after leaving";
    EXPECT_TRUE(area->affectedHitEntities.empty());
}

TEST_F(AreaTest, AnEntityWithTwoCollidersIsTickedOnceAndLeavesWhenEitherExits) {
    DamageOverTimeArea* area = FireArea();
    RecordingEntity* e = Walker("TwoBoxes", Vector3(0.5f, 0, 0));
    // With the entity at x 0.5 the first box spans 0 to 1 and this one 1 to 2, so both touch the
    // sphere of radius 2.
    e->GetGameObject()->AddComponent<engine::BoxCollider>()->SetCenter(Vector3(1, 0, 0));
    Tick();
    area->Activate();
    Ticks(2);
    EXPECT_EQ(area->affectedColliders.size(), 2u);
    EXPECT_EQ(area->affectedHitEntities.size(), 1u);
    // Counted from here because the first tick lands on entry. One period later a single hit is
    // due; ticking per collider would give two.
    const int before = e->hits;
    Ticks(25);  // one period
    EXPECT_EQ(e->hits - before, 1);
    // The second box pokes out; the entity leaves the list though its first box is still inside.
    e->GetTransform()->SetPosition(Vector3(1.8f, 0, 0));
    Ticks(2);
    // At x 1.8 the first box spans 1.3 to 2.3 and still overlaps the sphere, while the second
    // starts at 2.3 and is out. One exit is enough to drop the entity, so the collider list and
    // the entity list differ here.
    EXPECT_TRUE(area->affectedHitEntities.empty());
    EXPECT_EQ(area->affectedColliders.size(), 1u);
}

TEST_F(AreaTest, AnEntityPooledWhileInsideIsDroppedAndNotTickedWhereItIsUsedNext) {
    DamageOverTimeArea* area = FireArea();
    RecordingEntity* e = Walker("Pooled", Vector3(0.5f, 0, 0));
    Tick();
    area->Activate();
    Ticks(2);
    ASSERT_EQ(area->affectedHitEntities.size(), 1u);
    e->GetGameObject()->SetActive(false);  // back to its pool: no exit is heard
    Ticks(3);
    // Moved while still inactive, so it wakes outside the area and no overlap can add it again.
    e->GetTransform()->SetPosition(Vector3(30, 0, 0));
    e->GetGameObject()->SetActive(true);
    const float before = Damage(e);
    // 1.2 s covers more than two periods, so an entry left on the list would show up as at least
    // 20 damage.
    Ticks(60);
    EXPECT_FLOAT_EQ(Damage(e), before);
    EXPECT_TRUE(area->affectedHitEntities.empty());
}

TEST_F(AreaTest, AGrowingSphereOvershootsItsLargestRadiusByAStepAndStops) {
    engine::GameObject* go = GameObject("Grow");
    go->SetActive(false);
    auto* sphere = go->AddComponent<engine::SphereCollider>();
    auto* a = go->AddComponent<EffectGrowingArea>();
    a->MinRadius = 1;
    a->MaxRadius = 3;
    a->GrowPerSecond = 2;
    go->SetActive(true);
    // Waking alone sets the collider to the smallest radius and makes it a trigger, before any
    // activation.
    EXPECT_FLOAT_EQ(sphere->Radius(), 1);
    EXPECT_TRUE(sphere->IsTrigger());
    EXPECT_FALSE(sphere->Enabled()) << "off until activated";
    a->Activate();
    EXPECT_TRUE(sphere->Enabled());
    Ticks(50);  // 1 s: 1 + 2
    // One step of growth is 2 * 0.02 = 0.04, and the tolerance leaves room for one step either
    // way.
    EXPECT_NEAR(sphere->Radius(), 3, 0.05f);
    Ticks(50);
    // Growth goes on until the radius has passed the maximum, so it ends above 3 but by no more
    // than one step: 3 + 0.04 = 3.04.
    EXPECT_GT(a->currRadius, 3);
    EXPECT_LE(a->currRadius, 3.04f + 1e-4f);
    EXPECT_FLOAT_EQ(sphere->Radius(), a->currRadius);
    // Deactivated first because an area that is already active ignores the activation and would
    // keep its grown radius.
    a->Deactivate();
    a->Activate();
    EXPECT_FLOAT_EQ(sphere->Radius(), 1) << "each activation starts from the smallest radius";
}

TEST_F(AreaTest, ADurationEndsTheAreaWhileZeroLastsAndASecondActivationOnlyAddsEntitiesAgain) {
    DamageOverTimeArea* timed = FireArea(1);
    DamageOverTimeArea* forever = FireArea(0);
    Walker("Inside", Vector3(0.5f, 0, 0));
    Tick();
    timed->Activate();
    forever->Activate();
    const float started = timed->activationTime;
    Ticks(10);
    timed->Activate();
    EXPECT_FLOAT_EQ(timed->activationTime, started) << "an active area ignores the activation";
    // Emptied by hand with no tick before the check, so the entity can only have come back through
    // the second Activate.
    forever->affectedHitEntities.clear();
    forever->Activate();
    EXPECT_EQ(forever->affectedHitEntities.size(), 1u) << "but a damage area takes its colliders' entities";
    // 55 ticks, or 1.1 s, have passed since the first activation but just 0.9 s since the second.
    // The area being over now also shows that the second call did not restart its timer.
    Ticks(45);
    EXPECT_FALSE(timed->IsActive());
    EXPECT_FALSE(timed->TriggerCollider->Enabled());
    EXPECT_TRUE(timed->affectedColliders.empty());
    EXPECT_TRUE(timed->affectedHitEntities.empty());
    // Ten more seconds for the area whose duration is 0.
    Ticks(500);
    EXPECT_TRUE(forever->IsActive());
}

TEST_F(AreaTest, TheShapeQueryFollowsTheTriggersKindCentreAndSize) {
    // Probes on a line along x, 1 m apart from 0 to 6, and one above at (0, 3, 0).
    std::vector<engine::GameObject*> probes;
    for (int i = 0; i <= 6; ++i) {
        engine::GameObject* p = GameObject(("P" + std::to_string(i)).c_str());
        p->GetTransform()->SetPosition(Vector3(static_cast<float>(i), 0, 0));
        // A radius of 0.1 makes each probe nearly a point: P2 spans 1.9 to 2.1 and touches a
        // sphere of radius 2, while P3 starts at 2.9 and does not.
        p->AddComponent<engine::SphereCollider>()->SetRadius(0.1f);
        probes.push_back(p);
    }
    engine::GameObject* up = GameObject("Up");
    up->GetTransform()->SetPosition(Vector3(0, 3, 0));
    up->AddComponent<engine::SphereCollider>()->SetRadius(0.1f);
    struct Case {
        const char* name;
        std::string kind;
        Vector3 centre;
        float radius, height;
        Vector3 size;
        // The capsule's axis: 0 lies along x and 1 along y. The other shapes do not read it.
        int direction;
        std::string found;  // probe names, in order
    };
    // The expected probes follow from the extents. The box spans x from -0.5 to 2.5. The capsule
    // along x has its round ends inside the height of 5, so it spans 0.5 to 5.5; ends added on top
    // would reach P0 and P6. The upright capsule reaches y 3.5 and so finds Up, but is too thin
    // for P1.
    const Case cases[] = {
        {"sphere of 2", "sphere", Vector3::Zero(), 2, 0, {}, 1, "P0 P1 P2"},
        {"sphere shifted by its centre", "sphere", Vector3(4, 0, 0), 1.5f, 0, {}, 1, "P3 P4 P5"},
        {"box 3 wide", "box", Vector3(1, 0, 0), 0, 0, Vector3(3, 1, 1), 1, "P0 P1 P2"},
        {"capsule along x", "capsule", Vector3(3, 0, 0), 0.5f, 5, {}, 0, "P1 P2 P3 P4 P5"},
        {"capsule along y", "capsule", Vector3::Zero(), 0.5f, 7, {}, 1, "P0 Up"},
        {"no collider: a sphere of 1", "none", Vector3::Zero(), 0, 0, {}, 1, "P0 P1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* go = GameObject("Area");
        go->SetActive(false);
        // Stays null for the kind "none", and the query then falls back to a sphere of radius 1
        // around the object.
        engine::Collider* sensor = nullptr;
        if (c.kind == "sphere") {
            auto* s = go->AddComponent<engine::SphereCollider>();
            s->SetCenter(c.centre);
            s->SetRadius(c.radius);
            sensor = s;
        } else if (c.kind == "box") {
            auto* b = go->AddComponent<engine::BoxCollider>();
            b->SetCenter(c.centre);
            b->SetSize(c.size);
            sensor = b;
        } else if (c.kind == "capsule") {
            auto* k = go->AddComponent<engine::CapsuleCollider>();
            k->SetCenter(c.centre);
            k->SetRadius(c.radius);
            k->SetHeight(c.height);
            k->SetDirection(c.direction);
            sensor = k;
        }
        auto* a = go->AddComponent<EffectArea>();
        a->AffectedLayers = engine::LayerMask::All();
        go->SetActive(true);
        Tick();
        std::vector<std::string> names;
        for (engine::Collider* f : a->CheckTrigger(sensor)) names.push_back(f->GetGameObject()->GetName());
        // Sorted so the comparison does not depend on the order in which the query returns
        // colliders. The expected lists hold no "Area", so the area's own collider must not be
        // among the results.
        std::sort(names.begin(), names.end());
        std::string got;
        for (const std::string& n : names) got += (got.empty() ? "" : " ") + n;
        EXPECT_EQ(got, c.found);
        // Switched off so that this case's collider does not take part in the next one.
        go->SetActive(false);
    }
}

TEST_F(AreaTest, AreaLayersFilterTheCollidersButADamageAreaTakesEntitiesOfAnyLayer) {
    DamageOverTimeArea* area = FireArea();
    // A mask with layer 9 alone, which the walker is not on.
    area->AffectedLayers = engine::LayerMask(1u << 9);
    RecordingEntity* e = Walker("OtherLayer", Vector3(5, 0, 0));
    Tick();
    area->Activate();
    // Moved in after the activation, so the entity is found through the trigger's enter event.
    // That path fills the entity list without asking the layer mask, which is why the two lists
    // disagree below.
    e->GetTransform()->SetPosition(Vector3(0.5f, 0, 0));
    Ticks(3);
    EXPECT_TRUE(area->affectedColliders.empty());
    EXPECT_EQ(area->affectedHitEntities.size(), 1u);
}

TEST_F(AreaTest, TheVisualScalesItsParticlesByTheRadiusKeepingAxesOfZeroAtOne) {
    engine::GameObject* go = GameObject("Vfx");
    go->SetActive(false);
    auto* v = go->AddComponent<AreaVFX>();
    engine::GameObject* flames = GameObject("Flames");
    flames->GetTransform()->SetParent(go->GetTransform());
    flames->AddComponent<engine::ParticleSystem>();
    v->GameObjects = {flames};
    // The y axis is 0 on purpose: multiplying by the radius would flatten the particles, so such
    // an axis keeps a scale of 1.
    v->ScaleMultiplier = Vector3(1, 0, 1);
    v->MinRadius = 2;
    v->MaxRadius = 4;
    v->GrowPerSecond = 1;
    // Switching the object on starts the visual, as no StartVFX has been called before the first
    // scale is read.
    go->SetActive(true);
    Tick();
    Vector3 s = flames->GetTransform()->LocalScale();
    EXPECT_NEAR(s.x, 2, 0.03f);
    EXPECT_FLOAT_EQ(s.y, 1);
    // One second at 1 m/s takes the radius from 2 to 3, still short of the maximum of 4.
    Ticks(50);
    s = flames->GetTransform()->LocalScale();
    EXPECT_NEAR(s.x, 3, 0.05f);
    EXPECT_NEAR(s.z, 3, 0.05f);
    EXPECT_FLOAT_EQ(s.y, 1);
    v->StopVFX();
    EXPECT_FALSE(flames->ActiveSelf());
    v->EffectDuration = 0.5f;
    v->StartVFX();
    EXPECT_TRUE(flames->ActiveSelf());
    EXPECT_NEAR(flames->GetTransform()->LocalScale().x, 2, 1e-4f) << "a start goes back to the first radius";
    // 0.6 s, just past the duration of 0.5 s set above.
    Ticks(30);
    EXPECT_FALSE(v->IsActive()) << "stopped by its own duration";
    EXPECT_FALSE(flames->ActiveSelf());
}

TEST_F(AreaTest, AFireBombBurstsAndLeavesAnAreaCreditedToItsThrowerThatGoesBackLater) {
    engine::GameObject* blast = Template("FireBlast");
    blast->AddComponent<DunorGame::Effects::Explosion>()->ExplosionRange = 1;
    engine::GameObject* areaPrefab = Template("FireArea");
    areaPrefab->AddComponent<engine::SphereCollider>();
    auto* a = areaPrefab->AddComponent<DamageOverTimeArea>();
    a->MinRadius = a->MaxRadius = 2;
    a->EffectDuration = 1;
    a->DamagePerTic = 10;
    a->AffectedLayers = engine::LayerMask::All();
    engine::GameObject* bomb = Template("FireBomb");
    // Without gravity the bomb flies straight along z to the wall, whose near face is at z 4.5.
    bomb->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
    bomb->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
    auto* p = bomb->AddComponent<DunorGame::Weapon::EffectAreaProjectile>();
    p->ExplosionPrefab = blast;
    p->AreaEffectPrefab = areaPrefab;
    // How long the burnt-out area stays in use before it goes back to the pool.
    p->ReturnToPoolDelay = 0.5f;
    p->ExplosionDamage = 5;
    auto* launcher = GameObject("Launcher")->AddComponent<DunorGame::Weapon::RangeWeaponProjectile>();
    launcher->Projectile = bomb;
    launcher->ProjectileSpeedRate = 20;
    launcher->AttackDelay = 0;
    HitEntity* thrower = Entity("Thrower", Faction::Player, Vector3(0, 0, -30));
    RecordingEntity* wall = Walker("Wall", Vector3(0, 0, 5));
    Tick();
    launcher->Attack(thrower, Vector3(0, 0, 1));
    Ticks(15);
    // The bomb itself returns at the burst, while the area it left is still out.
    EXPECT_EQ(InUse(bomb), 0);
    ASSERT_EQ(InUse(areaPrefab), 1);
    EXPECT_GE(wall->hits, 2) << "the blast and at least the first tick";
    EXPECT_EQ(wall->LastHitOwner.Get(), thrower);
    // 1.4 s after the shot. The area appeared at some time t within the first 0.3 s, burns until t
    // + 1 and goes back at t + 1.5, which lies between 1.5 and 1.8 s. So it has burnt out here but
    // is still in use, and at 2 s it is gone, whatever the exact flight time.
    Ticks(55);  // past the area's second
    EXPECT_EQ(InUse(areaPrefab), 1) << "it waits out the delay";
    Ticks(30);
    EXPECT_EQ(InUse(areaPrefab), 0);
}

TEST_F(AreaTest, TheFireEyesDrawASecondBeamFromTheSecondMuzzleAndClearBothTogether) {
    engine::GameObject* laser = Template("LaserLine");
    laser->AddComponent<engine::LineRenderer>();
    engine::GameObject* go = GameObject("FireEyes");
    go->SetActive(false);
    auto* eyes = go->AddComponent<DunorGame::Weapon::FireEyes>();
    engine::GameObject* left = GameObject("Muzzle");
    // The muzzles differ in x alone, so the sign of a beam's first point tells which muzzle it
    // left.
    left->GetTransform()->SetPosition(Vector3(-0.1f, 1.6f, 0));
    engine::GameObject* right = GameObject("SecondMuzzle");
    right->GetTransform()->SetPosition(Vector3(0.1f, 1.6f, 0));
    eyes->Muzzle = left->GetTransform();
    eyes->SecondMuzzle = right->GetTransform();
    auto* tracer = go->AddComponent<DunorGame::Weapon::FireEyesTracer>();
    tracer->LaserPrefab = laser;
    tracer->LifeTime = 0.2f;
    go->SetActive(true);
    Tick();
    tracer->AttackEvent();
    engine::LineRenderer* first = tracer->CurrentLaser();
    engine::LineRenderer* second = tracer->SecondLaser();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, second);
    // Checked before the points are read, since an empty line has no point 0.
    ASSERT_GT(second->PositionCount(), 1);
    EXPECT_NEAR(first->GetPosition(0).x, -0.1f, 1e-4f);
    EXPECT_NEAR(second->GetPosition(0).x, 0.1f, 1e-4f) << "the second beam leaves the second muzzle";
    EXPECT_EQ(InUse(laser), 2);
    tracer->AttackEvent();
    EXPECT_EQ(InUse(laser), 2) << "later shots reuse both lines";
    // 0.3 s is past the lifetime of 0.2 s. The lines lose their points but stay with the tracer,
    // so both pointers can still be read; switching the object off is what returns them to the
    // pool.
    Ticks(15);
    EXPECT_EQ(first->PositionCount(), 0);
    EXPECT_EQ(second->PositionCount(), 0);
    go->SetActive(false);
    EXPECT_EQ(InUse(laser), 0);
    EXPECT_EQ(tracer->SecondLaser(), nullptr);
}

}  // namespace
}  // namespace characters_test
