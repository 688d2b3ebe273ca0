// The combat brain's movement: a navigation path round a building, and the sidestep from its three
// body triggers.
#include <cmath>
#include <string>

#include "engine/nav/NavMeshPath.h"
#include "tests/game/npc/brain/BrainFixture.h"

namespace npc_brain_test {
namespace {

using HumanoidSensorType = SmartHumanoidCollisionTrigger::HumanoidSensorType;

TEST_F(BrainTest, TheChaseFollowsAPathRoundABuildingAndNotTheStraightLine) {
    Flat(true);  // a 12 m block across x in -6..6 at z = 0
    SmartHumanoidController* brain = Fighter(Faction::Gang, ActionType::Agressive, {0, 0, -6});
    brain->AddTarget(Target("Cop", Faction::Police, {0, 0, 6}));
    Tick();
    ASSERT_TRUE(brain->MoveToDestination());
    engine::NavMeshAgent* agent = brain->NavMeshAgent.Get();
    ASSERT_TRUE(agent->HasPath());
    const engine::NavMeshPath path = agent->Path();
    float widest = 0;
    for (const Vector3& c : path.Corners()) widest = std::max(widest, std::fabs(c.x));
    EXPECT_GT(widest, 6.0f) << "the path goes round an end of the block";
    // The first leg heads for a corner of the block, well off the straight line north.
    const Vector3 move = brain->LastInput().CamMove.Normalized();
    EXPECT_GT(std::fabs(move.x), 0.5f);
    EXPECT_NEAR(brain->LastInput().LookPos.y, SmartHumanoidController::TargetHeightOffset, 0.1f);
    // The corner is not the target, so it does not attack on the way.
    EXPECT_FALSE(brain->AttackEnemy());
    // The agent only steers: the NPC has not been moved by it.
    Ticks(10);
    EXPECT_LT(Vector3::Distance(NpcOf(brain)->GetTransform()->Position(), {0, 0, -6}), 1e-3f);
}

struct SidestepCase {
    const char* name;
    bool front, right, left;
    float side;  // expected sign of the move along the NPC's right, 0 for straight on
    friend void PrintTo(const SidestepCase& c, std::ostream* os) { *os << c.name; }
};

class SidestepTest : public BrainTest, public ::testing::WithParamInterface<SidestepCase> {};

TEST_P(SidestepTest, AFrontContactSidestepsAwayFromABlockedSideForASecond) {
    const SidestepCase& c = GetParam();
    SmartHumanoidController* brain = Fighter(Faction::Gang, ActionType::Agressive, {0, 0, -20});
    brain->AddTarget(Target("Cop", Faction::Police, {0, 0, 20}));
    auto trigger = [&](HumanoidSensorType type) {
        auto* t = GameObject("Trigger")->AddComponent<SmartHumanoidCollisionTrigger>();
        t->SensorType = type;
        t->HumanoidController = brain;
        return t;
    };
    SmartHumanoidCollisionTrigger* front = trigger(HumanoidSensorType::Front);
    SmartHumanoidCollisionTrigger* right = trigger(HumanoidSensorType::Right);
    SmartHumanoidCollisionTrigger* left = trigger(HumanoidSensorType::Left);
    Ticks(3);
    ASSERT_LT(std::fabs(brain->LastInput().CamMove.x), 1e-3f);
    // The triggers report in the physics step; the frame's move reads and clears the flags.
    if (c.front) front->OnTriggerStay(nullptr);
    if (c.right) right->OnTriggerStay(nullptr);
    if (c.left) left->OnTriggerStay(nullptr);
    Tick();
    const Vector3 move = brain->LastInput().CamMove;
    if (c.side == 0) {
        EXPECT_LT(std::fabs(move.x), 1e-3f);
        return;
    }
    EXPECT_NEAR(move.x, c.side * std::sqrt(0.5f) * brain->RunSpeed, 0.02f);
    EXPECT_GT(move.z, 0.5f);
    // The sidestep holds for EvadeTime after the last contact, then the path leads again.
    Ticks(40);
    EXPECT_GT(brain->LastInput().CamMove.x * c.side, 0.5f);
    Ticks(15);
    EXPECT_LT(std::fabs(brain->LastInput().CamMove.x), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Table, SidestepTest,
                         ::testing::Values(SidestepCase{"FrontOnlyGoesRight", true, false, false, 1},
                                           SidestepCase{"FrontAndLeftGoesRight", true, false, true, 1},
                                           SidestepCase{"FrontAndRightGoesLeft", true, true, false, -1},
                                           SidestepCase{"AllThreeGoRight", true, true, true, 1},
                                           SidestepCase{"ASideAloneChangesNothing", false, true, false, 0}),
                         [](const ::testing::TestParamInfo<SidestepCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace npc_brain_test
