/*
 * Drives particle systems through simulated time in a headless runtime and checks the live count,
 * the positions and the reported play state. MakeSystem hands tests a stopped, empty system, so
 * its particles come from what the test then starts with Play, Emit or Simulate. Tick and Ticks
 * advance whole frames of 0.02 s, while Step and Simulate move a system on by a given number of
 * seconds without a frame. The expected counts mostly follow from rate times lifetime.
 * ParticleShapeTest reuses the same fixture for a table of emission shapes.
 */
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;
using render_tests::ExpectNear;
using render_tests::HeadlessRenderTest;

namespace {

class ParticleTest : public HeadlessRenderTest {
protected:
    void SetUp() override {
        HeadlessRenderTest::SetUp();
        // Seeding after the base set-up gives each test the same starting state, whatever random
        // numbers were drawn before.
        Random::InitState(7);
    }
    // A stopped, empty system with the given lifetime and rate; shape off so particles start at the
    // system and fly along +z.
    ParticleSystem* MakeSystem(float lifetime, float rate, const char* name = "Particles") {
        auto* ps = GameObject::Create(name)->AddComponent<ParticleSystem>();
        // A new system starts playing when it is added, so it is stopped and emptied before its
        // settings change.
        ps->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
        ps->main.startLifetime = lifetime;
        ps->main.startSpeed = 1.0f;
        ps->emission.rateOverTime = rate;
        ps->shape.enabled = false;
        return ps;
    }
};

TEST_F(ParticleTest, PlaysOnActivationByDefault) {
    auto* ps = GameObject::Create("Fx")->AddComponent<ParticleSystem>();
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsEmitting());
    Ticks(10);
    EXPECT_GT(ps->ParticleCount(), 0);
}

// The live count settles at rate times lifetime: 10 * 1 = 10, then 50 * 1 = 50. The margin of 1
// allows for a particle born or dying on the edge of a frame. The second wait lasts two lifetimes,
// so no particle from the old rate is left.
TEST_F(ParticleTest, RateAndLifetimeSetTheLiveCount) {
    ParticleSystem* ps = MakeSystem(1.0f, 10.0f);
    ps->Play();
    Ticks(100);  // 2 s: one second of particles is alive at a time
    EXPECT_NEAR(ps->ParticleCount(), 10, 1);
    ps->emission.rateOverTime = 50.0f;
    Ticks(100);
    EXPECT_NEAR(ps->ParticleCount(), 50, 1);
    for (const Particle& p : ps->Particles()) {
        EXPECT_GT(p.remainingLifetime, 0);
        EXPECT_LE(p.remainingLifetime, 1.0f);
    }
}

TEST_F(ParticleTest, EmissionOffStopsNewParticlesOnly) {
    ParticleSystem* ps = MakeSystem(0.4f, 20.0f);
    ps->Play();
    // 0.5 s is longer than the 0.4 s lifetime, so the count has settled near 20 * 0.4 = 8.
    Ticks(25);
    const int before = ps->ParticleCount();
    ASSERT_GE(before, 7);
    // Switching the emission module off leaves the play state alone, and the living particles age
    // out.
    ps->emission.enabled = false;
    EXPECT_TRUE(ps->IsEmitting()) << "still playing";
    Ticks(10);
    EXPECT_LT(ps->ParticleCount(), before);
    Ticks(20);
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(ParticleTest, BurstsOfANonLoopingSystemThenItStops) {
    ParticleSystem* ps = MakeSystem(0.5f, 0.0f);
    ps->main.loop = false;
    ps->main.duration = 1.0f;
    // The second burst gives 5 particles at 0.2 s and 5 more 0.1 s later, so the count climbs from
    // 30 to 35 and then 40.
    ps->emission.bursts = {ParticleBurst{0.0f, 30, 1, 0.01f, 1.0f}, ParticleBurst{0.2f, 5, 2, 0.1f, 1.0f}};
    ps->Play();
    Tick();
    EXPECT_EQ(ps->ParticleCount(), 30);
    Ticks(10);  // 0.22 s: the second burst's first cycle
    EXPECT_EQ(ps->ParticleCount(), 35);
    Ticks(5);  // 0.32 s: its second cycle
    EXPECT_EQ(ps->ParticleCount(), 40);
    Ticks(35);  // 1.02 s: past the duration, the first burst died at 0.5 s
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_EQ(ps->ParticleCount(), 0);
    // With looping off the system stops by itself. The last particles, born at about 0.3 s, were
    // gone by about 0.8 s.
    EXPECT_TRUE(ps->IsStopped());
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleTest, StopLetsParticlesLiveOutAndStopAndClearDoesNot) {
    ParticleSystem* ps = MakeSystem(0.5f, 50.0f);
    ps->Play();
    // 0.4 s at 50 per second gives about 20 particles, all still younger than their 0.5 s
    // lifetime.
    Ticks(20);
    ps->Stop();
    EXPECT_TRUE(ps->IsStopped());
    EXPECT_FALSE(ps->IsEmitting());
    const int left = ps->ParticleCount();
    EXPECT_GT(left, 10);
    // A stopped system counts as alive for as long as it has particles.
    EXPECT_TRUE(ps->IsAlive());
    Tick();
    EXPECT_LE(ps->ParticleCount(), left);
    Ticks(30);
    EXPECT_EQ(ps->ParticleCount(), 0);

    ps->Play();
    Ticks(10);
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(ParticleTest, EmitWorksWhenStoppedAndRespectsTheCap) {
    ParticleSystem* ps = MakeSystem(0.3f, 0.0f);
    // Emit adds its particles at once, with no frame and no Play, and leaves the system stopped.
    ps->Emit(5);
    EXPECT_EQ(ps->ParticleCount(), 5);
    EXPECT_FALSE(ps->IsPlaying());
    Ticks(20);
    EXPECT_EQ(ps->ParticleCount(), 0) << "emitted particles still age";
    ps->main.maxParticles = 3;
    ps->Emit(10);
    // The cap cuts the request for 10 down to 3.
    EXPECT_EQ(ps->ParticleCount(), 3);
    ps->Clear();
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(ParticleTest, PauseFreezesAndPlayResumes) {
    ParticleSystem* ps = MakeSystem(1.0f, 10.0f);
    ps->Play();
    Ticks(10);
    ps->Pause();
    EXPECT_TRUE(ps->IsPaused());
    const int count = ps->ParticleCount();
    const float time = ps->GetTime();
    // These 2 s are twice the lifetime, so the count could not hold if paused particles aged.
    Ticks(100);
    EXPECT_EQ(ps->ParticleCount(), count);
    EXPECT_FLOAT_EQ(ps->GetTime(), time);
    ps->Play();
    EXPECT_TRUE(ps->IsPlaying());
    Tick();
    EXPECT_GT(ps->GetTime(), time);
}

TEST_F(ParticleTest, ChildrenFollowPlayStopAndClearButNotEmit) {
    ParticleSystem* parent = MakeSystem(1.0f, 10.0f, "Parent");
    ParticleSystem* child = MakeSystem(1.0f, 10.0f, "Child");
    child->GetTransform()->SetParent(parent->GetTransform());
    parent->Play();
    EXPECT_TRUE(child->IsPlaying());
    parent->Stop();
    EXPECT_TRUE(child->IsStopped());
    // Passing false leaves the children out, so the child stays stopped from before.
    parent->Play(false);
    EXPECT_FALSE(child->IsPlaying());
    parent->Stop();
    parent->Emit(3);
    // No frame has run in this test, so a particle in the child could only have come from the
    // parent's Emit.
    EXPECT_EQ(child->ParticleCount(), 0);
    // The child needs particles of its own, or the parent's Clear would have nothing to remove
    // there.
    child->Emit(2);
    parent->Clear();
    EXPECT_EQ(child->ParticleCount(), 0);
    EXPECT_EQ(parent->ParticleCount(), 0);
}

TEST_F(ParticleTest, SimulateFastForwardsAndHolds) {
    ParticleSystem* ps = MakeSystem(1.0f, 10.0f);
    // Simulate runs the 3 s inside the call and leaves the system paused, so the frames that
    // follow do not move it on.
    ps->Simulate(3.0f);
    EXPECT_NEAR(ps->ParticleCount(), 10, 1);
    EXPECT_TRUE(ps->IsPaused());
    const int count = ps->ParticleCount();
    Ticks(50);
    EXPECT_EQ(ps->ParticleCount(), count);
    ps->Simulate(0.5f, true, true);
    // A restart drops the old particles, so 0.5 s at 10 per second leaves 5. Carrying on would
    // have kept about 10.
    EXPECT_NEAR(ps->ParticleCount(), 5, 1) << "restarted";
}

TEST_F(ParticleTest, ParticlesStopAtTimeScaleZeroAndGoWithDeactivation) {
    ParticleSystem* ps = MakeSystem(1.0f, 10.0f);
    ps->Play();
    Ticks(20);
    const int count = ps->ParticleCount();
    Time::SetTimeScale(0);
    Ticks(20);
    EXPECT_EQ(ps->ParticleCount(), count);
    Time::SetTimeScale(1);
    ps->GetGameObject()->SetActive(false);
    // Deactivation empties the system at once, without waiting for a frame.
    EXPECT_EQ(ps->ParticleCount(), 0);
    ps->GetGameObject()->SetActive(true);
    EXPECT_TRUE(ps->IsPlaying()) << "plays again on activation";
}

TEST_F(ParticleTest, TransformScaleScalesLocalParticles) {
    ParticleSystem* ps = MakeSystem(5.0f, 0.0f);
    ps->GetTransform()->SetPosition({1, 2, 3});
    ps->GetTransform()->SetLocalScale({2, 2, 2});
    ps->main.startSize = 0.5f;
    ps->Emit(1);
    ps->Step(0.5f);
    const Particle& p = ps->Particles().at(0);
    ExpectNear(p.position, {0, 0, 0.5f}, 1e-5f);
    // The particle has moved 1 * 0.5 along local z. Scale doubles that to 1, and the system's own
    // z of 3 makes it 4.
    ExpectNear(ps->WorldPosition(p), {1, 2, 4}, 1e-5f);
    // The start size of 0.5 doubles with the scale as well.
    EXPECT_FLOAT_EQ(ps->WorldSize(p), 1.0f);
    ps->GetTransform()->SetLocalScale({0, 0, 0});
    EXPECT_FLOAT_EQ(ps->WorldSize(p), 0.0f);
}

TEST_F(ParticleTest, WorldSpaceParticlesStayBehindAndFall) {
    ParticleSystem* ps = MakeSystem(5.0f, 0.0f);
    ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
    ps->main.gravityModifier = 1.0f;
    // Without a start speed, gravity alone makes the velocity: 9.81 * 1 s downwards.
    ps->main.startSpeed = 0.0f;
    ps->Emit(1);
    // The particle was emitted at the origin before this move, so in world space its x stays 0
    // while the system goes to 100.
    ps->GetTransform()->SetPosition({100, 0, 0});
    ps->Step(1.0f);
    const Particle& p = ps->Particles().at(0);
    EXPECT_NEAR(p.velocity.y, -9.81f, 1e-4f);
    EXPECT_NEAR(ps->WorldPosition(p).x, 0, 1e-5f);
}

struct ShapeCase {
    ParticleSystemShapeType shape;
    const char* name;
};

class ParticleShapeTest : public ParticleTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ParticleShapeTest, EmitsWithinTheShape) {
    ParticleSystem* ps = MakeSystem(5.0f, 0.0f);
    ps->shape.enabled = true;
    ps->shape.shapeType = GetParam().shape;
    ps->shape.radius = 2.0f;
    ps->shape.angle = 30.0f;
    ps->shape.scale = {1, 1, 1};
    // The particles are read with no step in between, so their positions are the ones they were
    // emitted at.
    ps->Emit(200);
    for (const Particle& p : ps->Particles()) {
        const Vector3 dir = p.velocity.Normalized();
        switch (GetParam().shape) {
            case ParticleSystemShapeType::Sphere:
                EXPECT_LE(p.position.Magnitude(), 2.0f + 1e-4f);
                break;
            case ParticleSystemShapeType::Hemisphere:
                EXPECT_LE(p.position.Magnitude(), 2.0f + 1e-4f);
                EXPECT_GE(dir.z, 0.0f);
                break;
            case ParticleSystemShapeType::Cone:
                EXPECT_NEAR(p.position.z, 0, 1e-6f);
                EXPECT_LE(std::hypot(p.position.x, p.position.y), 2.0f + 1e-4f);
                // A unit direction lies within 30 degrees of +z when its z is at least cos 30,
                // about 0.866.
                EXPECT_GE(dir.z, std::cos(30.0f * Mathf::Deg2Rad) - 1e-4f) << "inside the cone's angle";
                break;
            case ParticleSystemShapeType::Box:
                // A scale of 1 makes a box from -0.5 to 0.5 on each axis, and the radius plays no
                // part.
                EXPECT_LE(std::fabs(p.position.x), 0.5f);
                EXPECT_LE(std::fabs(p.position.z), 0.5f);
                ExpectNear(dir, {0, 0, 1}, 1e-6f);
                break;
            case ParticleSystemShapeType::Circle:
                EXPECT_NEAR(p.position.z, 0, 1e-6f);
                // The circle lies in the xy plane and its particles leave within that plane.
                EXPECT_NEAR(dir.z, 0, 1e-6f);
                break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ParticleShapeTest,
                         ::testing::Values(ShapeCase{ParticleSystemShapeType::Sphere, "Sphere"},
                                           ShapeCase{ParticleSystemShapeType::Hemisphere, "Hemisphere"},
                                           ShapeCase{ParticleSystemShapeType::Cone, "Cone"},
                                           ShapeCase{ParticleSystemShapeType::Box, "Box"},
                                           ShapeCase{ParticleSystemShapeType::Circle, "Circle"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
