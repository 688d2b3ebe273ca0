// The project's contact offset and bounce threshold reaching the simulation.
#include <algorithm>

#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/internal/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;

namespace physics_test {
namespace {

class SettingsTest : public PhysicsTest {
  protected:
    void TearDown() override {
        Physics::SetDefaultContactOffset(0.01f);
        Physics::SetBounceThreshold(2.0f);
        PhysicsTest::TearDown();
    }
    // Contact points Bullet holds between the two objects' collision objects.
    static int PointsBetween(GameObject* a, GameObject* b) {
        btDispatcher& d = *PhysicsModule::Instance()->World().Bullet().getDispatcher();
        int points = 0;
        for (int i = 0; i < d.getNumManifolds(); ++i) {
            const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
            const auto* h0 = PhysicsWorld::HandleOf(m->getBody0());
            const auto* h1 = PhysicsWorld::HandleOf(m->getBody1());
            if (!h0 || !h1) continue;
            const GameObject* g0 = h0->gameObject;
            const GameObject* g1 = h1->gameObject;
            if ((g0 == a && g1 == b) || (g0 == b && g1 == a)) points += m->getNumContacts();
        }
        return points;
    }
};

struct OffsetCase {
    const char* name;
    float offset;  // each collider's
    float gap;     // between the ball and the block
    bool setLate;  // after both are in the world and their pair is found
    bool points;
};

const OffsetCase kOffsetCases[] = {
    {"GapBeyondTheDefaultOffsets", 0.01f, 0.05f, false, false},
    {"GapWithinLargerOffsets", 0.05f, 0.05f, false, true},
    {"GapBeyondLargerOffsets", 0.05f, 0.15f, false, false},
    {"LargerOffsetsReachTheWorld", 0.05f, 0.05f, true, true},
    {"SmallerOffsetsReachTheWorld", 0.005f, 0.015f, true, false},
};

class ContactOffsetTest : public SettingsTest, public ::testing::WithParamInterface<OffsetCase> {};

// A ball hovering over a large block: the block's size must not widen the distance.
TEST_P(ContactOffsetTest, DecidesHowNearAPairHoldsContacts) {
    const OffsetCase& c = GetParam();
    Physics::SetGravity(Vector3::Zero());
    if (!c.setLate) Physics::SetDefaultContactOffset(c.offset);
    GameObject* block = Box("Block", {0, -0.5f, 0}, {60, 1, 60}, 0);
    GameObject* ball = Ball("Ball", {0, 0.5f + c.gap, 0}, 0.5f, 1);
    Body(ball)->SetUseGravity(false);
    Steps(3);
    if (c.setLate) {
        Physics::SetDefaultContactOffset(c.offset);
        Steps(3);
    }
    EXPECT_EQ(PointsBetween(ball, block) > 0, c.points) << PointsBetween(ball, block);
    EXPECT_NEAR(ball->GetTransform()->Position().y, 0.5f + c.gap, 1e-4f);  // nothing pushed it
}

INSTANTIATE_TEST_SUITE_P(Table, ContactOffsetTest, ::testing::ValuesIn(kOffsetCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct BounceCase {
    const char* name;
    float threshold;  // m/s
    float drop;       // m of fall before the ball meets the ground
    bool setLate;     // while the ball falls
    bool bounces;
};

// Balls this small meet the ground at about the fall's speed only from 0.2 m up or more.
const BounceCase kBounceCases[] = {
    {"OverTheProjectThreshold", 2.0f, 0.4f, false, true},  // meets the ground at 2.8 m/s
    {"UnderAHigherThreshold", 4.0f, 0.4f, false, false},
    {"SlowerImpactOverALowerThreshold", 1.0f, 0.2f, false, true},  // at 2 m/s
    {"SlowerImpactUnderAThresholdAboveIt", 3.0f, 0.2f, false, false},
    {"HigherThresholdSetInFlight", 4.0f, 0.4f, true, false},
};

class BounceThresholdTest : public SettingsTest, public ::testing::WithParamInterface<BounceCase> {};

TEST_P(BounceThresholdTest, DecidesWhetherAnImpactBounces) {
    const BounceCase& c = GetParam();
    if (!c.setLate) Physics::SetBounceThreshold(c.threshold);
    auto* rubber = new PhysicMaterial("Rubber");
    rubber->bounciness = 1;
    rubber->bounceCombine = PhysicMaterialCombine::Maximum;
    Box("Ground", {0, -0.5f, 0}, {10, 1, 10}, 0);
    GameObject* ball = Ball("Ball", {0, 0.25f + c.drop, 0}, 0.25f, 1);
    Col(ball)->SetMaterial(rubber);
    Steps(1);
    if (c.setLate) Physics::SetBounceThreshold(c.threshold);
    float fastestUp = 0;
    for (int i = 0; i < 60; ++i) {
        Steps(1);
        fastestUp = std::max(fastestUp, Body(ball)->Velocity().y);
    }
    // Resting contacts push back at a few cm/s at most; a bounce leaves at most of the impact speed.
    EXPECT_EQ(fastestUp > 0.7f, c.bounces) << "fastest upwards " << fastestUp;
    DestroyImmediate(ball);
    delete rubber;
}

INSTANTIATE_TEST_SUITE_P(Table, BounceThresholdTest, ::testing::ValuesIn(kBounceCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace physics_test
