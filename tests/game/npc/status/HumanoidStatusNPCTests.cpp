// The NPC's damage status: collision and speed knock-downs, alarms and faction reports, the pooled
// ragdoll that takes the model's pose, drowning, drops and the pool return on death.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/Collision.h"
#include "game/npc/ragdoll/RagdollDrowning.h"
#include "game/npc/ragdoll/RagdollMark.h"
#include "game/npc/ragdoll/RagdollWakeUper.h"
#include "game/npc/status/HumanoidStatusNPC.h"
#include "game/vehicles/status/VehicleStatus.h"
#include "game/vehicles/variant/GameManager.h"
#include "game/vehicles/variant/Transformer.h"
#include "tests/game/characters/BodyBlowHelpers.h"
#include "tests/game/characters/sensing/SensingFixture.h"
#include "tests/game/fakes/PickUpManagerFake.h"

namespace npc_status_test {
namespace {

using body_blow_test::Blow;
using body_blow_test::Bone;
using body_blow_test::ExpectSamePose;
using DunorGame::Character::DamageType;
using DunorGame::Character::Faction;
using DunorGame::Character::HitEntity;
using DunorGame::Enemy::HumanoidStatusNPC;
using DunorGame::Enemy::RagdollDrowning;
using DunorGame::Enemy::RagdollMark;
using DunorGame::Enemy::RagdollWakeUper;
using engine::Quaternion;
using engine::Vector3;

// SetUp registers these two numbers under the layer names, and the tests then use the numbers
// directly to place a car or to check a bone's layer.
constexpr int kSmallDynamic = 11;
constexpr int kBigDynamic = 10;

// The fixture builds every NPC, ragdoll and wake-uper from a freshly named template, so one test
// can count what goes in and out of a pool without seeing another test's objects.
class NpcStatusTest : public sensing_test::SensingTest {
  protected:
    void SetUp() override {
        SensingTest::SetUp();
        engine::RegisterAnimTypes();
        engine::Layers::SetName(kSmallDynamic, "SmallDynamic");
        engine::Layers::SetName(kBigDynamic, "BigDynamic");
        // Both numbers are static and would carry over from one test to the next, so they go back
        // to -1 after the layer names have been registered.
        HumanoidStatusNPC::SmallDynamicLayerNumber = -1;
        HumanoidStatusNPC::bigDynamicLayerNumber = -1;
    }
    // "metarig/hips/spine" with bodies, and a "tail" the model lacks. Pools go by name.
    engine::GameObject* RagdollTemplate() {
        // The counter is never reset, so each call gives a new name and with it a pool of its own.
        // Under a shared name the idle counts of different NPCs' ragdolls would mix.
        static int serial = 0;
        const std::string name = "NpcRagdoll" + std::to_string(++serial);
        engine::GameObject* root = Template(name.c_str());
        engine::GameObject* hips = Bone("hips", Bone("metarig", root, {}), {0, 1, 0});
        engine::GameObject* spine = Bone("spine", hips, {0, 0.3f, 0});
        // The tail gets no body and has no namesake in the model, so the pose test can check that
        // a bone without a match keeps its template pose.
        Bone("tail", hips, {0, -0.2f, -0.3f});
        // With gravity off, ticks add no fall to the speed of these bodies.
        for (engine::GameObject* b : {hips, spine}) {
            b->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
            b->AddComponent<engine::BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
        }
        return root;
    }
    engine::GameObject* WakeUpTemplate() {
        static int serial = 0;
        const std::string name = "NpcWakeUp" + std::to_string(++serial);
        engine::GameObject* root = Template(name.c_str());
        root->AddComponent<RagdollWakeUper>();
        return root;
    }
    // A pooled NPC at `at` facing +z, with a posed model "Model/metarig/hips/spine" under an animator.
    HumanoidStatusNPC* MakeNpc(const char* name, Vector3 at = {}, bool wakeUp = true, bool robot = false) {
        // Pools go by the template's name: each NPC gets its own.
        static int serial = 0;
        engine::GameObject* root = Template((std::string(name) + std::to_string(++serial)).c_str());
        engine::GameObject* model = Bone("Model", root, {});
        model->AddComponent<engine::Animator>();
        // The model's hips and spine stand and turn differently from those in RagdollTemplate,
        // where the hips are at {0, 1, 0}. A ragdoll left in its template pose would therefore
        // fail the pose comparison.
        engine::GameObject* hips = Bone("hips", Bone("metarig", model, {}), {0.1f, 0.9f, 0.2f});
        hips->GetTransform()->SetLocalRotation(Quaternion::Euler({80, 10, 0}));
        Bone("spine", hips, {0, 0.25f, 0.05f})
            ->GetTransform()
            ->SetLocalRotation(Quaternion::Euler({0, 0, 30}));
        if (robot) root->AddComponent<DunorGame::Mech::Transformer>();
        // The faction, ragdoll and wake-uper are set on the template before the pool is asked for
        // an NPC. Callers get the pooled NPC, not this template, and reach the template through
        // PrefabOf.
        auto* s = root->AddComponent<HumanoidStatusNPC>();
        s->Faction = Faction::Civilian;
        s->Ragdoll = RagdollTemplate();
        if (wakeUp) s->RagdollWakeUper = WakeUpTemplate();
        auto* npc = pool->GetFromPool<HumanoidStatusNPC>(root, at, Quaternion::Identity());
        return npc;
    }
    // The pool is asked by name, which is why every template here needs a name of its own.
    size_t Idle(const engine::GameObject* prefab) const { return pool->IdleCount(prefab->GetName()); }
    // Returns 0 when the list holds no entry for the police, so a single value cannot tell
    // "neutral" from "not listed". The tests compare it before and after a hit.
    float PoliceRelation() const {
        for (const auto& r : factions->PlayerRelationsList())
            if (r.NpcFaction == Faction::Police) return r.RelationValue;
        return 0;
    }
};

// The NPC stands unrotated and faces +z, so a normal of +z stands for a blow from behind and -z
// for one from the front.
struct BlowCase {
    // The name becomes the suffix of the generated test's name, so it must be unique and hold only
    // letters, digits or underscores.
    const char* name;
    bool bigDynamic;
    Vector3 velocity;
    Vector3 normal;
    // Damage and knock-down go together: a positive value also demands a ragdoll, a hidden NPC and
    // a credited driver.
    float damage;  // 0: neither hurt nor knocked down
};

class NpcCollision : public NpcStatusTest, public ::testing::WithParamInterface<BlowCase> {};

TEST_P(NpcCollision, TheValueAlongTheNormalScaledByKindAndDirectionHurtsAndKnocksDown) {
    const BlowCase& c = GetParam();
    engine::GameObject* car = GameObject("Car");
    car->AddComponent<DunorGame::Vehicle::VehicleStatus>();
    auto* driver = Entity<DunorGame::Character::Human>("Driver", Faction::Gang, {0, 0, -5});
    // The driver is tied to the car only by being its child. The collision names the car, yet the
    // driver has to come out as the owner of the hit.
    driver->GetTransform()->SetParent(car->GetTransform());
    if (c.bigDynamic) car->SetLayer(kBigDynamic);
    auto* npc = MakeNpc("Walker");
    // The blow is handed straight to the handler, so no physics step runs and the velocity and
    // normal are exactly those of the case.
    npc->OnCollisionEnter(Blow(car, c.velocity, c.normal));
    EXPECT_NEAR(npc->Health.Max - npc->Health.Current, c.damage, 1e-3);
    EXPECT_EQ(npc->CurrentRagdoll() != nullptr, c.damage > 0);
    EXPECT_EQ(npc->GetGameObject()->ActiveSelf(), c.damage == 0);
    if (c.damage > 0) {
        EXPECT_EQ(npc->LastDamageType, DamageType::Collision);
        EXPECT_EQ(npc->LastHitOwner.Get(), driver) << "the car's driver is credited";
        EXPECT_NE(npc->CurrentWakeUper(), nullptr) << "a living NPC gets up again";
    }
}

// The velocity along the normal is multiplied first and then held against 10, which itself still
// counts. From behind, 6 x 2 = 12 hurts; a big dynamic from behind gives 2 x 6 = 12, but from the
// front only 3 x 3 = 9, so nothing happens. A value of -12 hurts by 12, and a velocity square to
// the normal gives 0.
INSTANTIATE_TEST_SUITE_P(
    Blows, NpcCollision,
    ::testing::Values(BlowCase{"ExactlyTheThreshold", false, {0, 0, -10}, {0, 0, -1}, 10},
                      BlowCase{"JustBelowTheThreshold", false, {0, 0, -9.99f}, {0, 0, -1}, 0},
                      BlowCase{"FromBehindDoubles", false, {0, 0, 6}, {0, 0, 1}, 12},
                      BlowCase{"BigDynamicFromBehindSixfold", true, {0, 0, 2}, {0, 0, 1}, 12},
                      BlowCase{"BigDynamicFromTheFrontTriples", true, {0, 0, -3}, {0, 0, -1}, 0},
                      BlowCase{"NegativeValueHurtsByItsSize", false, {12, 0, 0}, {-1, 0, 0}, 12},
                      BlowCase{"GlancingBlow", false, {12, 0, 0}, {0, 0, 1}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// One blow of 150 both knocks down and kills. Each of the two could take a ragdoll, so the idle
// count must fall by exactly one.
TEST_F(NpcStatusTest, ACollisionThatKillsLeavesOneDeadRagdollAndReturnsTheNpc) {
    auto* npc = MakeNpc("Walker");
    engine::GameObject* ragdolls = npc->Ragdoll.Get();
    // The prefab and both idle counts have to be read before the blow, since the blow itself
    // changes the counts. The NPC can still be read afterwards because the pool keeps a returned
    // object.
    engine::GameObject* prefab = pool->PrefabOf(npc->GetGameObject());
    const size_t idleRagdolls = Idle(ragdolls), idleNpcs = Idle(prefab);
    npc->OnCollisionEnter(Blow(GameObject("Truck"), {0, 0, -150}, {0, 0, -1}));
    EXPECT_TRUE(npc->Dead);
    EXPECT_EQ(Idle(ragdolls), idleRagdolls - 1) << "exactly one ragdoll taken";
    EXPECT_EQ(Idle(prefab), idleNpcs + 1) << "the NPC is back in its pool";
    EXPECT_EQ(npc->CurrentRagdoll(), nullptr) << "the pool return forgets it";
}

// At 0.02 s a step, {0.2, 0, 0.1} is about 11.2 a second and falls, while 0.14 is 7 and stays
// below eight. The upward 0.5 is 25 a second but does not count, so only horizontal speed matters.
TEST_F(NpcStatusTest, FlungFasterThanEightAfterTwoSecondsFalls) {
    struct Case {
        Vector3 step;  // per 0.02 s
        bool falls;
    };
    for (const Case c :
         {Case{{0.2f, 0, 0.1f}, true}, Case{{0.14f, 0, 0}, false}, Case{{0, 0.5f, 0}, false}}) {
        auto* npc = MakeNpc("Flung", {50, 0, 0});
        auto carry = [&](int steps) {
            // The loop ends once the NPC is hidden by its knock-down, so a fallen NPC is not
            // carried any further.
            for (int i = 0; i < steps && npc->GetGameObject()->ActiveSelf(); ++i) {
                // Only the position is changed and no velocity is set, so the speed has to be
                // worked out from the movement between checks.
                npc->GetTransform()->SetPosition(npc->GetTransform()->Position() + c.step);
                Tick();
            }
        };
        // 100 steps of 0.02 s fill the two seconds without a check. The 60 that follow add 1.2 s
        // in which the fast case must fall.
        carry(100);
        EXPECT_EQ(npc->CurrentRagdoll(), nullptr) << "no check in the first two seconds";
        carry(60);
        EXPECT_EQ(npc->CurrentRagdoll() != nullptr, c.falls) << c.step.x << "," << c.step.y;
    }
}

// The jump of 100 m would count as 500 a second even if spread over the ten ticks in between, far
// above eight. The position remembered for the speed check must therefore not outlive a pool
// return or a time spent hidden.
TEST_F(NpcStatusTest, APlacementByThePoolOrWhileHiddenIsNoSpeed) {
    // A respawn point's take, or the city hiding an NPC and showing it elsewhere, moves it 100 m at once.
    for (const bool retake : {true, false}) {
        SCOPED_TRACE(retake ? "taken again from the pool" : "moved while hidden");
        auto* npc = MakeNpc("Placed", {50, 0, 0});
        // 150 ticks are 3 s, past the two seconds in which no speed is checked.
        Ticks(150);  // the speed checks are running
        engine::GameObject* go = npc->GetGameObject();
        const Vector3 far{150, 0, 0};
        if (retake) {
            engine::GameObject* prefab = pool->PrefabOf(go);
            ASSERT_TRUE(pool->ReturnToPool(go));
            Ticks(10);
            // The same object must come back, because only a reused NPC could still hold a
            // remembered position from before its return.
            ASSERT_EQ(pool->GetFromPool<HumanoidStatusNPC>(prefab, far, Quaternion::Identity()), npc);
        } else {
            go->SetActive(false);
            npc->GetTransform()->SetPosition(far);
            Ticks(10);
            go->SetActive(true);
        }
        // 200 ticks are 4 s, so even if the two-second delay starts afresh, two seconds of checks
        // remain.
        Ticks(200);
        EXPECT_EQ(npc->CurrentRagdoll(), nullptr);
        EXPECT_TRUE(go->ActiveSelf());
    }
}

// Near stands 20 away and Far 40, on either side of the alarm range of 30. The NPC that is hit is
// alarmed as well.
TEST_F(NpcStatusTest, AHitBySomeoneAlarmsAndAPlayersHitIsACrime) {
    auto* player = AddPlayer();
    auto* npc = MakeNpc("Walker");
    auto* near = MakeNpc("Near", {20, 0, 0});
    auto* far = MakeNpc("Far", {40, 0, 0});
    std::vector<std::string> alarmed;
    for (auto [n, name] : {std::pair{npc, "Walker"}, std::pair{near, "Near"}, std::pair{far, "Far"}})
        n->OnHitAlarmEvent.Add([&alarmed, name](HitEntity* by) {
            alarmed.push_back(std::string(name) + "<" + by->GetGameObject()->GetName());
        });
    const float police = PoliceRelation();
    // The hit without an owner comes first, so the list is still empty and the police relation
    // still at its starting value when the player's hit follows.
    npc->OnHit(DamageType::Water, nullptr, 5, {}, {});
    EXPECT_TRUE(alarmed.empty()) << "no owner, no alarm";
    EXPECT_FLOAT_EQ(PoliceRelation(), police) << "no owner, no crime";
    npc->OnHit(DamageType::Instant, player, 5, {}, {});
    EXPECT_NE(std::find(alarmed.begin(), alarmed.end(), "Walker<Player"), alarmed.end());
    EXPECT_NE(std::find(alarmed.begin(), alarmed.end(), "Near<Player"), alarmed.end());
    EXPECT_EQ(std::find(alarmed.begin(), alarmed.end(), "Far<Player"), alarmed.end()) << "beyond 30";
    EXPECT_LT(PoliceRelation(), police) << "attacking a civilian is a crime";
}

// The damage of 100 is cut to 30, and the expected start speed of 6 along the hit vector is a
// fifth of that. An uncapped 100 would give 20 by the same share.
TEST_F(NpcStatusTest, TheRagdollTakesTheModelsPoseAndTheCappedStartSpeed) {
    auto* npc = MakeNpc("Walker", {2, 0, 3});
    // The NPC is turned by 40 degrees, yet the start velocity is expected along plain +z. The hit
    // vector is thus a world direction and does not turn with the NPC.
    npc->GetTransform()->SetRotation(Quaternion::Euler({0, 40, 0}));
    npc->LastHitVector = {0, 0, 1};
    npc->LastDamage = 100;
    engine::GameObject* ragdoll = nullptr;
    npc->ReplaceOnRagdoll(true, ragdoll);
    ASSERT_NE(ragdoll, nullptr);
    EXPECT_FALSE(npc->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(ragdoll->ActiveInHierarchy());
    EXPECT_FLOAT_EQ(npc->LastDamage, 30);
    EXPECT_NEAR((npc->RagdollStartVelocity() - Vector3(0, 0, 6)).Magnitude(), 0, 1e-4);
    engine::Transform* model = npc->RootModel->GetTransform();
    engine::Transform* copy = ragdoll->GetTransform();
    for (const char* bone : {"metarig", "metarig/hips", "metarig/hips/spine"}) {
        ExpectSamePose(copy->Find(bone), model->Find(bone), bone);
        EXPECT_EQ(copy->Find(bone)->GetGameObject()->Layer(), kSmallDynamic) << bone;
    }
    EXPECT_NEAR((copy->Find("metarig/hips/tail")->LocalPosition() - Vector3(0, -0.2f, -0.3f)).Magnitude(), 0,
                1e-5)
        << "a bone without a namesake keeps its template pose";
    auto* hipsBody = npc->GetRagdollHips()->GetGameObject()->GetComponent<engine::Rigidbody>();
    EXPECT_NEAR((hipsBody->Velocity() - Vector3(0, 0, 6)).Magnitude(), 0, 1e-4);
    RagdollWakeUper* wakeUper = npc->CurrentWakeUper();
    ASSERT_NE(wakeUper, nullptr);
    // Being a child of the hips, the wake-uper moves with the lying body rather than staying where
    // the NPC fell.
    EXPECT_EQ(wakeUper->GetTransform()->Parent(), npc->GetRagdollHips());
    EXPECT_EQ(wakeUper->MainObject(), npc->GetGameObject());

    // The pointer starts as null, so a null after the call shows that no second ragdoll was handed
    // out.
    engine::GameObject* again = nullptr;
    npc->ReplaceOnRagdoll(true, again);
    EXPECT_EQ(again, nullptr) << "already a ragdoll: not replaced again";
}

TEST_F(NpcStatusTest, KillingALyingNpcEndsTheRagdollThroughItsWakeUper) {
    auto* npc = MakeNpc("Walker");
    npc->RagdollDestroyTime = 3;
    engine::GameObject* prefab = pool->PrefabOf(npc->GetGameObject());
    engine::GameObject* wakeUps = npc->RagdollWakeUper.Get();
    npc->ReplaceOnRagdoll(true);
    // The ragdoll is kept in a local because the NPC forgets it when it returns to its pool, while
    // the body must still be followed after that.
    engine::GameObject* ragdoll = npc->CurrentRagdoll();
    ASSERT_NE(npc->CurrentWakeUper(), nullptr);
    // Read after the knock-down, which has already taken a wake-uper out of its pool. The NPC is
    // hidden at this point but not yet returned, so Die has to add one to each count.
    const size_t idleWakeUps = Idle(wakeUps), idleNpcs = Idle(prefab);
    npc->Die();
    EXPECT_EQ(Idle(wakeUps), idleWakeUps + 1) << "the wake-uper went back";
    EXPECT_EQ(Idle(prefab), idleNpcs + 1) << "the NPC went back";
    EXPECT_TRUE(pool->IsInUse(ragdoll)) << "the dead body lies on";
    // 160 ticks are 3.2 s, just over the destroy time of 3 s set above.
    Ticks(160);
    EXPECT_FALSE(pool->IsInUse(ragdoll)) << "gone after the destroy time";
}

TEST_F(NpcStatusTest, AKnockDownWithAGivenHealthGetsUpWithThatHealth) {
    auto* npc = MakeNpc("Kicked");
    engine::GameObject* ragdoll = nullptr;
    // The float literal selects the overload that takes a health. The overload with a bool decides
    // only whether the NPC may get up, so a bool passed here would mean something else.
    npc->ReplaceOnRagdoll(40.0f, ragdoll);
    ASSERT_NE(npc->CurrentWakeUper(), nullptr);
    // Ends the lying phase by hand, so the test need not wait for the wake-uper to do it.
    npc->CurrentWakeUper()->DeInitRagdoll(false, true);
    EXPECT_TRUE(npc->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(npc->Health.Current, 40) << "the kick's damage is not undone";
    EXPECT_EQ(npc->CurrentRagdoll(), nullptr);

    npc->ReplaceOnRagdoll(0.0f, ragdoll);
    ASSERT_NE(ragdoll, nullptr);
    EXPECT_EQ(npc->CurrentWakeUper(), nullptr) << "no health: it cannot get up";
    EXPECT_NE(ragdoll->GetTransform()->Find("metarig/hips")->GetGameObject()->GetComponent<RagdollMark>(),
              nullptr)
        << "a lying ragdoll is marked";
}

// The water height passes from the drowning NPC to its ragdoll: 2.5 is stored as the last height
// and must come back from the floating component.
TEST_F(NpcStatusTest, ADrowningNpcTakesWaterDamageAndItsRagdollFloats) {
    auto* npc = MakeNpc("Swimmer");
    npc->Drowning(2.5f, 0.5f);
    EXPECT_TRUE(npc->IsInWater);
    EXPECT_FLOAT_EQ(npc->Health.Max - npc->Health.Current, 6);
    EXPECT_FLOAT_EQ(npc->LastWaterHeight, 2.5f);
    EXPECT_EQ(npc->LastDamageType, DamageType::Water);
    npc->ReplaceOnRagdoll(false);
    engine::GameObject* ragdoll = npc->CurrentRagdoll();
    ASSERT_NE(ragdoll, nullptr);
    auto* floating = ragdoll->GetComponent<RagdollDrowning>();
    ASSERT_NE(floating, nullptr);
    EXPECT_TRUE(floating->IsInit());
    EXPECT_FLOAT_EQ(floating->WaterHight(), 2.5f);
    // The ragdoll goes back to its pool and will be used again, so the floating component must not
    // stay on it, or the next NPC's ragdoll would carry it on dry land. The tick leaves time for
    // the removal.
    pool->ReturnToPool(ragdoll);
    Tick();
    EXPECT_EQ(ragdoll->GetComponent<RagdollDrowning>(), nullptr) << "removed on the way back";
}

TEST_F(NpcStatusTest, AForceGoesToTheRagdollsHips) {
    auto* npc = MakeNpc("Blown");
    // This overload takes a force in place of the output pointer. The check asks only for more
    // than 1 along z, so it pins the direction and not an exact speed.
    npc->ReplaceOnRagdoll(true, Vector3(0, 0, 30));
    ASSERT_NE(npc->GetRagdollHips(), nullptr);
    EXPECT_GT(npc->GetRagdollHips()->GetGameObject()->GetComponent<engine::Rigidbody>()->Velocity().z, 1);
}

// A player at 25 of 100 health still gets a health pack in either variant, while 26 is too much.
// Above that limit the ordinary game drops money even for a robot; the variant drops energy for a
// robot and nothing for others.
TEST_F(NpcStatusTest, TheDropFollowsThePlayersHealthAndTheGameVariant) {
    struct Case {
        float playerHealth;
        bool variant;
        bool robot;
        const char* drop;  // empty: nothing
    };
    auto* pickups = GameObject("PickUps")->AddComponent<fakes::RecordingPickUpManager>();
    auto* player = AddPlayer();
    auto* game = GameObject("Game")->AddComponent<DunorGame::Game::GameManager>();
    // The variant flag is set on this object, so it must be the one that Instance returns, or the
    // cases would change a flag nobody reads.
    ASSERT_EQ(DunorGame::Game::GameManager::Instance(), game);
    for (const Case c : {Case{25, false, false, "HealthPack"}, Case{25, true, false, "HealthPack"},
                         Case{26, false, false, "Money"}, Case{26, true, true, "Energy"},
                         Case{26, true, false, ""}, Case{26, false, true, "Money"}}) {
        player->Health.Max = 100;
        player->Health.Current = c.playerHealth;
        game->IsVexlonsGame = c.variant;
        // The recording manager lives through all the cases, so the previous victim's drop has to
        // go before the next one dies.
        pickups->drops.clear();
        auto* npc = MakeNpc("Victim", {3, 0, 0}, true, c.robot);
        npc->Die();
        const std::string what =
            std::to_string(c.playerHealth) + (c.variant ? " variant" : "") + (c.robot ? " robot" : "");
        // An empty string means no drop is expected, and the case ends here because there is no
        // first entry to look at.
        if (!*c.drop) {
            EXPECT_TRUE(pickups->drops.empty()) << what;
            continue;
        }
        ASSERT_EQ(pickups->drops.size(), 1u) << what;
        EXPECT_EQ(pickups->drops[0].kind, c.drop) << what;
        // The victim stands at x = 3 and the drop is expected at x = 4, one unit to its side.
        EXPECT_NEAR((pickups->drops[0].position - Vector3(4, 0, 0)).Magnitude(), 0, 1e-4) << "beside it";
    }
}

}  // namespace
}  // namespace npc_status_test
