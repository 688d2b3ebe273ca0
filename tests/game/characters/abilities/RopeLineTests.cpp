// The rope's line: the helix it grows along, its phases in time, and what it follows.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "game/characters/abilities/rope/Rope.h"
#include "tests/game/characters/MotionFixture.h"

namespace motion_test {
namespace {

using DunorGame::RopeNamespace::CPoint;
using DunorGame::RopeNamespace::Rope;
using DunorGame::RopeNamespace::RopePointsMaker;
using DunorGame::RopeNamespace::State;

// Checks the rope at two levels: the point maker is called directly for the shape of its curve,
// and a rope built from its template is stepped through its states while the line renderer and the
// material are read back. A shot takes the state from disabled through increasing and
// straightening to decreasing, where the line stays stretched; Decrease then leads through
// dragDecreasing back to disabled. The fixture's hook marks the near end throughout. Durations are
// counted in steps of 0.02 s, so a phase of 0.2 s is about ten steps and the time tolerances are a
// step or two wide.
RopePointsMaker RopeMaker() {
    return RopePointsMaker(6.28318530718f / 10, 0.1f, 20, 0.1f);
}

bool Near(const Vector3& a, const Vector3& b, float tolerance = 1e-3f) {
    return (a - b).Magnitude() <= tolerance;
}

// The helix winds around z, so the distance from its axis leaves z out.
float Radius(const Vector3& p) {
    return std::sqrt(p.x * p.x + p.y * p.y);
}

TEST(RopeCurve, TheHelixShrinksToTheAxisAtTwentyMetresAndRunsStraightBeyond) {
    // At 8 m there are 81 points from z = 0 to z = 8 in 0.1 m steps plus the end point, which
    // makes 82. At 20 m it is 201 + 1; at 35 m the count stays 202, because one straight segment
    // covers the last 15 m.
    const struct {
        float distance;
        size_t points;
    } cases[] = {{8, 82}, {20, 202}, {35, 202}};
    for (const auto& c : cases) {
        RopePointsMaker maker = RopeMaker();
        const std::vector<Vector3>& pts = maker.CreateCurve(c.distance);
        ASSERT_EQ(pts.size(), c.points) << c.distance << " m";
        EXPECT_TRUE(pts.front().Equals(Vector3::Zero()));
        EXPECT_TRUE(pts.back().Equals(Vector3(0, 0, c.distance))) << "the end point sits on the target";
        // z climbs in 0.1 m steps up to min(20, d); the radius falls linearly to nothing there.
        const float length = std::min(20.0f, c.distance);
        const float k = std::tan(0.1f / 20);
        // The first and last points are left out: both sit on the axis, where the radius formula
        // does not hold for the first one.
        for (size_t i = 1; i + 1 < pts.size(); ++i) {
            EXPECT_NEAR(pts[i].z, 0.1f * static_cast<float>(i), 1e-3f);
            // For 8 m, point 1 has a radius of about 0.005 * (8 - 0.1) = 0.0395.
            EXPECT_NEAR(Radius(pts[i]), k * (length - pts[i].z), 1e-4f);
        }
    }
    // A full turn every ten points: point 1 and point 11 lie at the same angle.
    RopePointsMaker maker = RopeMaker();
    const std::vector<Vector3>& pts = maker.CreateCurve(8);
    EXPECT_NEAR(std::atan2(pts[1].y, pts[1].x), std::atan2(pts[11].y, pts[11].x), 1e-3f);
    // Without this the angle check would also pass for points lying on the axis, where atan2 gives
    // 0 for both.
    EXPECT_GT(Radius(pts[1]), 0.03f);
}

TEST(RopeCurve, StraighteningPullsEveryPointTowardTheAxisInProportion) {
    RopePointsMaker maker = RopeMaker();
    // Taken as a copy, so that the unstraightened curve remains for comparison whatever the maker
    // does with its points.
    const std::vector<Vector3> curve = maker.CreateCurve(12);
    for (float p : {0.0f, 0.25f, 1.0f}) {
        const std::vector<Vector3> s = maker.straighteningPoints(p);
        ASSERT_EQ(s.size(), curve.size());
        for (size_t i = 0; i < s.size(); ++i) {
            EXPECT_NEAR(Radius(s[i]), Radius(curve[i]) * (1 - p), 1e-5f);
            EXPECT_FLOAT_EQ(s[i].z, curve[i].z);
        }
    }
    CPoint point(-2, 1, 3);
    point.SetR(-2);
    EXPECT_EQ(point.r, 0) << "a radius never goes negative";
    // The argument is a share, not an amount: half of 2 is 1, whereas subtracting 0.5 would leave
    // 1.5.
    const CPoint half = CPoint(2, 0.5f, 3).decreaseR(0.5f);
    EXPECT_FLOAT_EQ(half.r, 1);
    EXPECT_FLOAT_EQ(half.phi, 0.5f);
    EXPECT_FLOAT_EQ(half.z(), 3);
}

class RopeLineTest : public MotionTest {
  protected:
    void SetUp() override {
        MotionTest::SetUp();
        // Nothing here hands this object to the rope, which has to find it by itself, so keep its
        // name and its creation ahead of the rope.
        hook = engine::GameObject::Create("HookPlaceholder");
        hook->GetTransform()->SetPosition({0, 1, 0});
        engine::GameObject* tpl =
            engine::ContentLoader::LoadTemplate("templates/characters/abilities/Rope.json");
        ASSERT_NE(tpl, nullptr);
        rope = engine::Instantiate(tpl, Vector3::Zero(), Quaternion::Identity())->GetComponent<Rope>();
        ASSERT_NE(rope, nullptr);
        line = rope->GetComponent<engine::LineRenderer>();
        Tick();
        ASSERT_NE(rope->mat.Get(), nullptr) << "the line's material";
        ASSERT_TRUE(rope->mat->HasProperty(Rope::kProgress));
    }
    float Progress() const { return rope->mat->GetFloat(Rope::kProgress); }
    // Ticks until the state changes; the game time it took.
    float TimeInState(int limit = 200) {
        // A state that does not end is given up after 200 steps, so callers check the state that
        // follows.
        const State s = rope->state;
        const float from = engine::Time::GameTime();
        for (int i = 0; i < limit && rope->state == s; ++i) Tick();
        return engine::Time::GameTime() - from;
    }

    engine::GameObject* hook = nullptr;
    Rope* rope = nullptr;
    engine::LineRenderer* line = nullptr;
};

TEST_F(RopeLineTest, AHitIsRevealedThenStraightenedAndStaysStretchedToItsTarget) {
    EXPECT_EQ(rope->state, State::disabled);
    EXPECT_FALSE(rope->RopeEnabled());
    const Vector3 target{0, 1, 8};
    rope->ShootTarget(target, 0.2f, 0.2f);
    EXPECT_EQ(rope->state, State::increasing);
    EXPECT_TRUE(rope->RopeEnabled());
    EXPECT_EQ(line->PositionCount(), 82);
    EXPECT_TRUE(rope->GetTransform()->Position().Equals(hook->GetTransform()->Position()));
    Tick(5);  // 0.1 s of 0.2
    // One step is 0.02 / 0.2 = 0.1 of the progress, so the tolerance allows for one step either
    // way.
    EXPECT_NEAR(Progress(), 0.5f, 0.11f) << "the material reveals the line as it grows";
    const float shown = TimeInState() + 0.1f;
    EXPECT_NEAR(shown, 0.2f, 0.03f);
    EXPECT_EQ(rope->state, State::straightening);
    const float straightened = TimeInState();
    EXPECT_NEAR(shown + straightened, 0.4f, 0.05f) << "stretched 0.4 s after the shot";
    EXPECT_EQ(rope->state, State::decreasing);
    Tick();
    ASSERT_EQ(line->PositionCount(), 2);
    // Points are held in the rope's own frame, hence zero for the near end although the hook is at
    // height 1.
    EXPECT_TRUE(line->GetPosition(0).Equals(Vector3::Zero()));
    EXPECT_TRUE(Near(line->WorldPoint(1), target)) << "the far end on the target";
}

TEST_F(RopeLineTest, AMissFadesAndIsGoneAboutPointFourSecondsAfterTheShot) {
    rope->ShootFail(Vector3(0, 0, 1), 50, 0.2f, 0.2f);
    EXPECT_TRUE(rope->failShoot);
    const float from = engine::Time::GameTime();
    for (int i = 0; i < 100 && rope->state != State::disabled; ++i) Tick();
    EXPECT_EQ(rope->state, State::disabled);
    EXPECT_FALSE(rope->RopeEnabled());
    EXPECT_NEAR(engine::Time::GameTime() - from, 0.42f, 0.05f);
    // The miss's target rides ahead of the hand in one world direction.
    hook->GetTransform()->SetPosition({5, 1, 0});
    rope->ShootFail(Vector3(0, 0, 1), 50, 0.2f, 0.2f);
    // The hook at (5, 1, 0) plus 50 m along +z.
    EXPECT_TRUE(Near(rope->target(), Vector3(5, 1, 50)));
}

TEST_F(RopeLineTest, AShotCloserThanAMetreIsIgnored) {
    rope->ShootTarget({0, 1, 0.8f}, 0.2f, 0.2f);
    EXPECT_EQ(rope->state, State::disabled);
    EXPECT_FALSE(rope->RopeEnabled());
    // Nor does it disturb a rope already out.
    rope->ShootTarget({0, 1, 10}, 0.2f, 0.2f);
    Tick(3);
    // This target is sqrt(0.5^2 + 0.5^2) = 0.71 m from the hook. A restarted shot would be
    // increasing as well, so the kept target is what shows that the call was ignored.
    rope->ShootTarget({0, 1.5f, 0.5f}, 0.2f, 0.2f);
    EXPECT_EQ(rope->state, State::increasing);
    EXPECT_TRUE(rope->staticTarget.Equals(Vector3(0, 1, 10)));
}

TEST_F(RopeLineTest, AStretchedRopeFollowsAMovingTargetAndADecreaseFadesItOut) {
    engine::GameObject* car = engine::GameObject::Create("Car");
    car->GetTransform()->SetPosition({0, 1, 10});
    // The offset is added to the car's position: 1 + 0.5 gives the height of 1.5 expected below.
    rope->ShootMovingTarget(car->GetTransform(), {0, 0.5f, 0}, 0.2f, 0.2f);
    Tick(25);
    ASSERT_EQ(rope->state, State::decreasing);
    for (float x : {1.0f, 3.0f, -2.0f}) {
        car->GetTransform()->SetPosition({x, 1, 12});
        hook->GetTransform()->SetPosition({0, 1 + x * 0.1f, 0});
        Tick();
        EXPECT_TRUE(Near(line->WorldPoint(1), Vector3(x, 1.5f, 12))) << x;
        EXPECT_TRUE(Near(line->WorldPoint(0), hook->GetTransform()->Position()));
    }
    rope->Decrease();
    EXPECT_EQ(rope->state, State::dragDecreasing);
    Tick(3);
    // After 0.06 s of a 0.1 s fade about 0.4 is left, and one step is worth 0.2, which gives the
    // two bounds.
    EXPECT_LT(Progress(), 0.6f);
    EXPECT_GT(Progress(), 0.2f);
    Tick(3);
    EXPECT_EQ(rope->state, State::disabled) << "the fade takes 0.1 s";
    EXPECT_FALSE(rope->RopeEnabled());
}

}  // namespace
}  // namespace motion_test
