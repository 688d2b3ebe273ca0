// The combat brain's choice of target by faction and sight, fight or flight by temperament, the sight
// trigger, the switch from the quiet controller on a hit or an alarm and the way back after 5 s.
#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "game/core/respawn/ObjectRespawner.h"
#include "game/vehicles/status/VehicleStatus.h"
#include "tests/game/fakes/TestVehicle.h"
#include "tests/game/npc/brain/BrainFixture.h"

namespace npc_brain_test {
namespace {

// Drives the combat brain against hand-made targets, frame by counted frame. The earlier tests
// mostly hand targets straight to the brain and read back the enemy and action state it settles on
// after a tick. The later ones go through the sight trigger, hits and a guard point, and follow
// the NPC as it changes between its simple and smart controllers. The frame is the clock for all
// timed checks, with one tick lasting 0.02 s, so tick counts must change if the step or the
// brain's time constants do.
struct SightCase {
    const char* name;
    bool aggressive;
    Faction other;
    bool wall;  // between the two
    bool chosen;
    friend void PrintTo(const SightCase& c, std::ostream* os) { *os << c.name; }
};

// Each row of the table runs as a test of its own with a new fixture, so no target or wall carries
// over to the next row.
class TargetChoiceTest : public BrainTest, public ::testing::WithParamInterface<SightCase> {};

// The other stands 8 ahead of the gang member and the wall, where there is one, halfway at z 4.
// The target is added between two ticks, so the choice checked is the one made in the second.
TEST_P(TargetChoiceTest, AGangMemberTakesOnlyWhomItsFactionAndItsEyesAllow) {
    const SightCase& c = GetParam();
    SmartHumanoidController* brain = Fighter(Faction::Gang, ActionType::Agressive, {0, 0, 0});
    ASSERT_NE(brain, nullptr);
    // This flag is separate from the temperament, which is Agressive in every row. It decides
    // about neutrals: the same civilian is ignored with the flag off and taken with it on.
    brain->IsAgressive = c.aggressive;
    HitEntity* other = Target("Other", c.other, {0, 0, 8});
    if (c.wall) Wall({0, 1, 4}, {6, 4, 0.5f});
    Tick();
    brain->AddTarget(other);
    Tick();
    EXPECT_EQ(brain->EnemyTarget(), c.chosen ? other : nullptr);
    EXPECT_EQ(brain->CurrentActionState(), c.chosen ? ActionState::Enemy : ActionState::None);
    // Not taken is not forgotten: the list keeps whoever the trigger saw.
    EXPECT_EQ(brain->TargetsInSight().size(), 1u);
}

// Police and the player are taken without the aggressive flag, a civilian only with it, and a
// fellow gang member not even then. A wall overrules both hostility and aggression. The row names
// become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, TargetChoiceTest,
    ::testing::Values(SightCase{"HostilePolice", false, Faction::Police, false, true},
                      SightCase{"HostilePlayer", false, Faction::Player, false, true},
                      SightCase{"CalmIgnoresNeutral", false, Faction::Civilian, false, false},
                      SightCase{"AggressiveTakesNeutral", true, Faction::Civilian, false, true},
                      SightCase{"NeverAFriend", true, Faction::Gang, false, false},
                      SightCase{"UnknownFactionIsNeutral", true, Faction::Yakuza, false, true},
                      SightCase{"HostileBehindAWall", false, Faction::Police, true, false},
                      SightCase{"NoneBehindAWallEvenWhenAggressive", true, Faction::Civilian, true, false}),
    [](const ::testing::TestParamInfo<SightCase>& info) { return std::string(info.param.name); });

TEST_F(BrainTest, TheNearestVisibleEnemyWinsMeasuredToTheEdgeOfItsCollider) {
    SmartHumanoidController* brain = Fighter(Faction::Gang, ActionType::Agressive);
    HitEntity* far = Target("Far", Faction::Police, {0, 0, 9});
    HitEntity* hidden = Target("Hidden", Faction::Police, {-3, 0, 3});
    HitEntity* near = Target("Near", Faction::Mafia, {5, 0, 0});
    // A wide collider brings the farther one's edge nearer than the other's.
    auto* wide = far->GetGameObject()->AddComponent<engine::BoxCollider>();
    // Ten long and centred on z 9, the box reaches from z 4 to z 14. Its near edge is thus at 4,
    // while the other visible target stands at x 5.
    wide->SetSize({2, 2, 10});
    // Adding the box is not enough: the entity already has a main collider, and the box has to
    // take its place to count for the distance.
    far->MainCollider = wide;
    // Stands at the midpoint between the origin and the hidden target, which would otherwise win
    // at a distance of about 4.2 to its centre.
    Wall({-1.5f, 1, 1.5f}, {0.5f, 4, 0.5f});
    Tick();
    for (HitEntity* e : {far, hidden, near, near}) brain->AddTarget(e);
    EXPECT_EQ(brain->TargetsInSight().size(), 3u);  // no duplicates
    Tick();
    EXPECT_EQ(brain->EnemyTarget(), far);
    // The box now starts at z 15, so the other target wins. The old enemy is alive and still in
    // view, which shows that the brain chooses afresh and does not cling to its first choice.
    far->GetTransform()->SetPosition({0, 0, 20});
    Tick();
    EXPECT_EQ(brain->EnemyTarget(), near);
    Tick();
    // The hidden one is nearest but never taken while the wall stands.
    EXPECT_NE(brain->EnemyTarget(), hidden);
}

TEST_F(BrainTest, ADeadOrVanishedTargetIsDroppedAtTheNextSearchAndThatFrameHasNone) {
    SmartHumanoidController* brain = Fighter(Faction::Gang, ActionType::Agressive);
    HitEntity* first = Target("First", Faction::Police, {0, 0, 5});
    HitEntity* second = Target("Second", Faction::Police, {0, 0, 7});
    brain->AddTarget(first);
    brain->AddTarget(second);
    Tick();
    ASSERT_EQ(brain->EnemyTarget(), first);
    // Replacing a dead enemy takes two frames. The first drops it from the list and leaves no
    // enemy, though the second target is already listed; the next frame picks that one. Code that
    // reads the enemy must therefore cope with a null in between.
    first->Dead = true;
    Tick();
    EXPECT_EQ(brain->EnemyTarget(), nullptr);
    ASSERT_EQ(brain->TargetsInSight().size(), 1u);
    EXPECT_EQ(brain->TargetsInSight()[0].Get(), second);
    Tick();
    EXPECT_EQ(brain->EnemyTarget(), second);
    // Gone from the scene altogether, or its object switched off: the same.
    second->GetGameObject()->SetActive(false);
    Tick();
    EXPECT_TRUE(brain->TargetsInSight().empty());
    HitEntity* third = Target("Third", Faction::Police, {0, 0, 6});
    brain->AddTarget(third);
    // Destroyed before any tick could choose it, so the list is left holding a reference to an
    // entity that is gone. The search has to drop such an entry without touching the entity.
    Rt().Destroy(third->GetGameObject());
    Tick();
    Tick();
    EXPECT_TRUE(brain->TargetsInSight().empty());
    EXPECT_EQ(brain->EnemyTarget(), nullptr);
}

// Only the driver's entity component is switched off here, not its whole object, which would take
// it off the list as in the test before. The entry stays the driver's throughout, while the enemy
// the brain reports changes from the driver to the car's status.
TEST_F(BrainTest, ATargetSeatedInAVehicleIsFoughtThroughTheVehicleAtItsAimPoint) {
    SmartHumanoidController* brain = Fighter(Faction::Gang, ActionType::Agressive);
    engine::GameObject* car = GameObject("Car");
    car->GetTransform()->SetPosition({0, 0, 10});
    car->AddComponent<fakes::TestVehicle>();
    auto* carStatus = car->AddComponent<DunorGame::Vehicle::VehicleStatus>();
    carStatus->Faction = Faction::Civilian;
    // With the car at z 10 and not turned, the aim point lies at height 1 and z 8.
    carStatus->NpcShootVectorOffset = {0, 1, -2};  // the aim point sits 2 m nearer, at the back
    HitEntity* driver = Target("Driver", Faction::Police, {0, 0, 11});
    driver->GetTransform()->SetParent(car->GetTransform(), true);
    brain->AddTarget(driver);
    Tick();
    ASSERT_EQ(brain->EnemyTarget(), driver) << "on foot, or not yet seated, the driver itself";
    // Seated, the driver's entity is switched off; its collider and its place in the list stay.
    driver->SetEnabled(false);
    Tick();
    EXPECT_EQ(brain->EnemyTarget(), carStatus);
    EXPECT_EQ(brain->CurrentActionState(), ActionState::Enemy);
    // The car was chosen through its driver's faction, though the car itself is civilian.
    EXPECT_EQ(brain->TargetsInSight().size(), 1u);
}

// Health is given as a share, so the rows hold whatever maximum the NPC's template sets.
struct TemperCase {
    const char* name;
    ActionType temper;
    float health;  // share of the maximum
    ActionState state;
    friend void PrintTo(const TemperCase& c, std::ostream* os) { *os << c.name; }
};

class TemperTest : public BrainTest, public ::testing::WithParamInterface<TemperCase> {};

// The target stands 6 away along +z, so a flight must show as a move with negative z. Both
// fighting and fleeing need a destination, hence the check on MoveToDestination before the two
// part.
TEST_P(TemperTest, ItFightsOrFleesByTemperamentAndHealth) {
    const TemperCase& c = GetParam();
    SmartHumanoidController* brain = Fighter(Faction::Gang, c.temper, {10, 0, 10});
    auto* status = NpcOf(brain)->StatusNpc.Get();
    // Set before the target is added, so the first choice between fight and flight already sees
    // the lowered health.
    status->Health.Current = c.health * status->Health.Max;
    brain->AddTarget(Target("Cop", Faction::Police, {10, 0, 16}));
    Tick();
    EXPECT_EQ(brain->CurrentActionState(), c.state);
    EXPECT_TRUE(brain->MoveToDestination());
    if (c.state == ActionState::RunOut) {
        // Sprinting away in the first seconds: the move points from the target, at 2.5 × the run speed.
        const Vector3 move = brain->LastInput().CamMove;
        EXPECT_LT(move.z, -0.5f);
        EXPECT_NEAR(move.Magnitude(), brain->RunSpeed * SmartHumanoidController::RunOutSpeedCounter, 1e-3f);
        // At 0.02 s a tick this is 2.2 s, just past the sprint, after which the pace falls back
        // from 2.5 times the run speed to the run speed itself.
        Ticks(110);  // past the sprint time of 2 s
        EXPECT_NEAR(brain->LastInput().CamMove.Magnitude(), brain->RunSpeed, 1e-3f);
    }
}

// Health matters only to the neutral temperament: 0.31 still fights and exactly 0.3 flees, so the
// limit itself belongs to fleeing. The other two rows take the health least likely to give their
// result, 0.1 for the fighter and a full bar for the coward.
INSTANTIATE_TEST_SUITE_P(
    Table, TemperTest,
    ::testing::Values(TemperCase{"AggressiveAlwaysFights", ActionType::Agressive, 0.1f, ActionState::Enemy},
                      TemperCase{"NeutralFightsAboveAThird", ActionType::Neutral, 0.31f, ActionState::Enemy},
                      TemperCase{"NeutralFleesAt30Percent", ActionType::Neutral, 0.3f, ActionState::RunOut},
                      TemperCase{"CowardAlwaysFlees", ActionType::Coward, 1.0f, ActionState::RunOut}),
    [](const ::testing::TestParamInfo<TemperCase>& info) { return std::string(info.param.name); });

TEST_F(BrainTest, AFleeingNpcThatLeavesTheActiveSectorsGivesUp) {
    SmartHumanoidController* brain = Fighter(Faction::Gang, ActionType::Coward, {20, 0, 20});
    // Police are taken even without this flag; it is raised so that its clearing can be seen when
    // the NPC gives up.
    brain->IsAgressive = true;
    HitEntity* cop = Target("Cop", Faction::Police, {20, 0, 26});
    brain->AddTarget(cop);
    Tick();
    ASSERT_EQ(brain->CurrentActionState(), ActionState::RunOut);
    // The sight trigger's exit is ignored while it flees.
    brain->RemoveTarget(cop);
    EXPECT_EQ(brain->TargetsInSight().size(), 1u);

    // Both move by 400 along x and stay 6 apart, so the distance to the target is unchanged and
    // only leaving the active sectors can end the flight.
    NpcOf(brain)->GetTransform()->SetPosition({420, 0, 20});
    cop->GetTransform()->SetPosition({420, 0, 26});
    // Guards the test's own premise: if the active area ever grew to cover this spot, the checks
    // below would fail for the wrong reason.
    ASSERT_FALSE(sectors->IsInActiveSector({420, 0, 20}));
    Tick();
    EXPECT_FALSE(brain->IsAgressive);
    EXPECT_TRUE(brain->TargetsInSight().empty());
    EXPECT_FALSE(brain->MoveToDestination());
    // The aggression and the list are already cleared after the first frame; the enemy and the
    // action state are checked after this second one.
    Tick();
    EXPECT_EQ(brain->EnemyTarget(), nullptr);
    EXPECT_EQ(brain->CurrentActionState(), ActionState::None);
}

// The trigger callbacks are called by hand, so the outcome depends on the sensor and the brain
// alone and not on physics overlaps.
TEST_F(BrainTest, TheSightTriggerListsDamageableEntitiesAndForgetsThemWhenTheyLeave) {
    SmartHumanoidController* brain = Fighter(Faction::Gang, ActionType::Agressive);
    auto* sensor = GameObject("Sight")->AddComponent<DunorGame::Character::NPCSensor>();
    HitEntity* cop = Target("Cop", Faction::Police, {0, 0, 6});
    // A collider on a child part of the entity counts for the entity.
    engine::GameObject* arm = GameObject("Arm");
    arm->GetTransform()->SetParent(cop->GetTransform(), false);
    auto* armCollider = arm->AddComponent<engine::SphereCollider>();
    // A collider with no damageable entity behind it, which must neither enter the list nor
    // disturb it on leaving.
    auto* lamp = GameObject("Lamp")->AddComponent<engine::BoxCollider>();

    sensor->OnTriggerEnter(armCollider);  // no brain yet: nothing
    EXPECT_TRUE(brain->TargetsInSight().empty());
    sensor->SmartNpcController = brain;
    sensor->OnTriggerEnter(lamp);
    EXPECT_TRUE(brain->TargetsInSight().empty());
    sensor->OnTriggerEnter(armCollider);
    // A second collider of an entity already listed, so the list must still hold one entry.
    sensor->OnTriggerEnter(cop->MainCollider.Get());
    ASSERT_EQ(brain->TargetsInSight().size(), 1u);
    EXPECT_EQ(brain->TargetsInSight()[0].Get(), cop);
    sensor->OnTriggerExit(lamp);
    EXPECT_EQ(brain->TargetsInSight().size(), 1u);
    // One exit is enough to forget the entity, although its main collider has not left: contacts
    // are not counted per collider.
    sensor->OnTriggerExit(armCollider);
    EXPECT_TRUE(brain->TargetsInSight().empty());
}

TEST_F(BrainTest, AHitStartsTheBrainWhichGoesBackToQuiet5SecondsAfterTheLastHitWithoutTargets) {
    HumanoidNPC* npc =
        Take(SmartNpcTemplate(Faction::Gang, ActionType::Agressive, BrainTemplate()), {5, 0, 5});
    ASSERT_EQ(npc->CurrentControllerType(), Type::Simple);
    auto* status = npc->StatusNpc.Get();
    // No owner: a hit without an alarm, so the brain has nobody to turn on.
    status->OnHit(DamageType::Bullet, nullptr, 5, {}, Vector3::Forward());
    ASSERT_EQ(npc->CurrentControllerType(), Type::Smart);
    auto* brain = static_cast<SmartHumanoidController*>(npc->CurrentController());
    // A brain started by a hit is allowed to hand back to the simple controller; one started by a
    // guard point is not.
    EXPECT_TRUE(brain->ChangeOnDummy());
    EXPECT_FLOAT_EQ(brain->BackToDummyTimer(), SmartHumanoidController::BackToDummyTime);
    Ticks(200);  // 4 s
    EXPECT_EQ(npc->CurrentControllerType(), Type::Smart);
    // Restarts the countdown. By the next check 8 s have passed since the first hit but only 4
    // since this one, so the brain would already be gone had the timer kept running. The last 60
    // ticks bring it to 5.2 s.
    status->OnHit(DamageType::Bullet, nullptr, 5, {}, Vector3::Forward());
    EXPECT_FLOAT_EQ(brain->BackToDummyTimer(), SmartHumanoidController::BackToDummyTime);
    Ticks(200);  // 4 s after the second hit
    EXPECT_EQ(npc->CurrentControllerType(), Type::Smart);
    Ticks(60);
    EXPECT_EQ(npc->CurrentControllerType(), Type::Simple);
    // The pointer can still be read after the switch because the brain goes back to its pool and
    // is not destroyed.
    EXPECT_FALSE(brain->IsInited);
    EXPECT_FALSE(InUse(brain));
    // The pooled brain listens no more: a hit now is the quiet controller's alone, and starts anew.
    EXPECT_EQ(status->HitEvent.LiveCount(), 1u);
    status->OnHit(DamageType::Bullet, nullptr, 5, {}, Vector3::Forward());
    EXPECT_EQ(npc->CurrentControllerType(), Type::Smart);
}

TEST_F(BrainTest, ATargetInSightHoldsTheBrainAndItsTimerWaitsUntilTheTargetIsGone) {
    HumanoidNPC* npc =
        Take(SmartNpcTemplate(Faction::Gang, ActionType::Agressive, BrainTemplate()), {5, 0, 5});
    // A civilian is neutral to the gang, so it is fought only because the alarm makes the brain
    // aggressive.
    HitEntity* attacker = Target("Attacker", Faction::Civilian, {5, 0, 12});
    // A hit by someone raises the alarm first: the brain starts aggressive, on the attacker.
    npc->StatusNpc->OnHit(DamageType::Bullet, attacker, 5, {}, Vector3::Forward());
    auto* brain = dynamic_cast<SmartHumanoidController*>(npc->CurrentController());
    ASSERT_NE(brain, nullptr);
    EXPECT_TRUE(brain->IsAgressive);
    ASSERT_EQ(brain->TargetsInSight().size(), 1u);
    Ticks(400);  // 8 s fighting
    EXPECT_EQ(npc->CurrentControllerType(), Type::Smart);
    EXPECT_EQ(brain->EnemyTarget(), attacker);
    // After 8 s, longer than the whole countdown, the timer still stands at its full value: it
    // does not run while a target is listed.
    EXPECT_FLOAT_EQ(brain->BackToDummyTimer(), SmartHumanoidController::BackToDummyTime);
    attacker->Dead = true;
    // Brackets the 5 s countdown that begins once the dead attacker is dropped: 240 ticks are 4.8
    // s and still too early, and 30 more make 5.4 s.
    Ticks(240);
    EXPECT_EQ(npc->CurrentControllerType(), Type::Smart);
    Ticks(30);
    EXPECT_EQ(npc->CurrentControllerType(), Type::Simple);
}

TEST_F(BrainTest, AGuardPointStartsItsNpcAggressiveOnTheBrainForGood) {
    using DunorGame::GlobalComponent::ObjectRespawner;
    SmartHumanoidController* brainTemplate = BrainTemplate();
    engine::GameObject* prefab = SmartNpcTemplate(Faction::Police, ActionType::Agressive, brainTemplate);
    engine::GameObject* go = GameObject("GuardPoint");
    // Kept inactive until the prefab and the guard flag are set, since the respawner creates its
    // NPC on activation and would otherwise start without them. The NPC is expected right after
    // activation, with no tick in between.
    go->SetActive(false);
    GameObject("Preview")->GetTransform()->SetParent(go->GetTransform(), false);
    auto* point = go->AddComponent<ObjectRespawner>();
    point->ObjectPrefab = prefab;
    point->SpawnGuardNpc = true;
    go->SetActive(true);
    ASSERT_NE(point->ControlledObject(), nullptr);
    auto* npc = point->ControlledObject()->GetComponent<HumanoidNPC>();
    auto* brain = dynamic_cast<SmartHumanoidController*>(npc->CurrentController());
    ASSERT_NE(brain, nullptr);
    EXPECT_TRUE(brain->IsAgressive);
    EXPECT_FALSE(brain->ChangeOnDummy());
    // Aggression must be set on the spawned brain and not on the shared template, or later brains
    // made from it would start aggressive too.
    EXPECT_FALSE(brainTemplate->IsAgressive);
    // These 8 s pass without a hit or a listed target, long enough for a brain started by a hit to
    // have gone back.
    Ticks(400);
    EXPECT_EQ(npc->CurrentControllerType(), Type::Smart);
}

}  // namespace
}  // namespace npc_brain_test
