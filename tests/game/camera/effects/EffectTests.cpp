// Camera effects: the fade phases and the end of a play, the spring and kick guards, and that no effect
// ever puts a non-finite pose on the camera.
#include <algorithm>
#include <cmath>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/camera/effects/CameraEffects.h"
#include "tests/game/camera/CameraFixture.h"

namespace camera_test {
namespace {

// Records its hooks with the phase they saw.
class RecordingEffect : public CameraEffect {
  public:
    // The hooks are joined in call order, so one string comparison checks both which ran and in
    // what order. Updates add the number of the phase: 0 while fading in, 2 while fading out.
    std::string calls;
    void OnPlay() override { calls += "Play;"; }
    void OnStop() override { calls += "Stop;"; }
    void OnUpdate() override { calls += "Update(" + std::to_string(static_cast<int>(fadeState)) + ");"; }
};

// The camera manager is built but not started here. Tests that create effects through the effect
// manager start it themselves, with or without a mode; those that only step a recording effect do
// without.
class EffectTest : public CameraTest {
  protected:
    void SetUp() override {
        CameraTest::SetUp();
        BuildRoot();
        effectObject = Child("EffectManager");
        effects = effectObject->AddComponent<EffectManager>();
    }
    void TearDown() override {
        // The hook is static and would outlive this test's objects, so it is cleared before they
        // go.
        CameraManager::EffectsPostUpdate = nullptr;
        CameraTest::TearDown();
    }
    // Pitch in degrees, -180..180.
    float Pitch() const {
        // Angles above 180 are folded to the negative side: 350 becomes -10, which is the camera
        // tilted up by 10 degrees.
        const float x = camera->GetTransform()->EulerAngles().x;
        return x > 180 ? x - 360 : x;
    }
    GameObject* effectObject = nullptr;
    EffectManager* effects = nullptr;
};

// The time at which a fresh play is looked at and the phase expected there.
struct PhaseCase {
    float at;
    FadeState phase;
};

class Phases : public EffectTest, public ::testing::WithParamInterface<PhaseCase> {};

// A single step from the start puts the play exactly at the given time. At 1.0, the full length,
// the effect still plays, so the end has to be passed and not just reached.
TEST_P(Phases, FadeInBeforeTheMiddleFullAtItFadeOutAfter) {
    auto* e = effectObject->AddComponent<RecordingEffect>();
    e->Play();
    e->Step(GetParam().at);
    EXPECT_EQ(e->fadeState, GetParam().phase);
    EXPECT_TRUE(e->Playing);
}

INSTANTIATE_TEST_SUITE_P(Cases, Phases,
                         ::testing::Values(PhaseCase{0.25f, FadeState::FadeIn},
                                           PhaseCase{0.5f, FadeState::Full},
                                           PhaseCase{0.75f, FadeState::FadeOut},
                                           PhaseCase{1.0f, FadeState::FadeOut}));

TEST_F(EffectTest, FadesLongerThanTheLengthAreCutOnPlay) {
    auto* e = effectObject->AddComponent<RecordingEffect>();
    // The fades are brought into the range from 0 to the length when the play starts: 3 becomes 1
    // and -1 becomes 0.
    e->FadeIn = 3;
    e->FadeOut = -1;
    e->Play();
    EXPECT_FLOAT_EQ(e->FadeIn, 1);
    EXPECT_FLOAT_EQ(e->FadeOut, 0);
}

TEST_F(EffectTest, AnEndingEffectStopsAndThenUpdatesOnceMore) {
    auto* e = effectObject->AddComponent<RecordingEffect>();
    // An effect added by hand is unknown to the manager until it is registered. Without this the
    // manager's update at the end would prove nothing.
    effects->Register(e);
    e->Play();
    // The steps reach 0.4, 0.8 and 1.2. The third passes the length of 1, so the stop comes first
    // and one last update follows, still in the fade-out phase.
    for (int i = 0; i < 3; ++i) e->Step(0.4f);
    EXPECT_EQ(e->calls, "Play;Update(0);Update(2);Stop;Update(2);");
    EXPECT_FALSE(e->Playing);
    // The manager steps only playing effects.
    effects->PostUpdate();
    EXPECT_EQ(e->calls, "Play;Update(0);Update(2);Stop;Update(2);");
}

TEST_F(EffectTest, ALoopingEffectRestartsAtItsEnd) {
    auto* e = effectObject->AddComponent<RecordingEffect>();
    e->Loop = true;
    e->Play();
    for (int i = 0; i < 3; ++i) e->Step(0.4f);
    // The third step plays again in place of the stop. The update after it still shows phase 2, as
    // the phase is not worked out afresh in that step.
    EXPECT_EQ(e->calls, "Play;Update(0);Update(2);Play;Update(2);");
    EXPECT_TRUE(e->Playing);
    // The new round starts at 0; the 0.2 s by which the old one overran are dropped.
    EXPECT_FLOAT_EQ(e->timeout, 0);
}

TEST_F(EffectTest, CreateReturnsTheKindOnTheManagerOnceAndNothingOutsideTheKinds) {
    StartManager(nullptr);
    CameraEffect* shake = effects->Create(EffectType::SprintShake);
    ASSERT_NE(shake, nullptr);
    // The exact type is compared, because a cast would also accept a class derived from it.
    EXPECT_EQ(typeid(*shake), typeid(SprintShake));
    EXPECT_EQ(effects->Create(EffectType::SprintShake), shake);
    // An explosion shakes too, but it is its own kind.
    CameraEffect* explosion = effects->Create(EffectType::Explosion);
    EXPECT_EQ(typeid(*explosion), typeid(ExplosionCFX));
    EXPECT_EQ(effects->Create(EffectType::SprintShake), shake);
    // The kinds run from 0 to 6, so 7 is the first value outside them.
    EXPECT_EQ(effects->Create(static_cast<EffectType>(7)), nullptr);
    EXPECT_EQ(effects->effects.size(), 2u);
    EXPECT_TRUE(effects->Delete(shake));
    // The result tells whether the effect was still there to remove, so a second call returns
    // false.
    EXPECT_FALSE(effects->Delete(shake));
}

// The expected dips fit a fifth of the velocity with a cap of 2: 5 gives 1, 10 gives 2, and 40
// stays at 2 instead of reaching 8.
struct FallCase {
    float impactVelocity;
    float maxDip;
};

class FallDip : public EffectTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(FallDip, TheDipIsLimitedByTheImpactVelocity) {
    StartManager(nullptr);
    Fall* fall = effects->Create<Fall>();
    // Without fades the dip is not weakened, and its full depth can be compared with the limit.
    fall->FadeIn = 0;
    fall->FadeOut = 0;
    fall->Force = 100;  // far past any limit
    fall->ImpactVelocity = GetParam().impactVelocity;
    fall->Play();
    float deepest = 0;
    for (int i = 0; i < 20; ++i) {
        // Puts the camera back each frame, as an active mode would, so the depth is measured from
        // 10 and dips do not add up.
        camera->GetTransform()->SetPosition({0, 10, 0});
        fall->Step(0.02f);
        deepest = std::max(deepest, 10 - camera->GetTransform()->Position().y);
    }
    EXPECT_NEAR(deepest, GetParam().maxDip, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, FallDip,
                         ::testing::Values(FallCase{5, 1}, FallCase{10, 2}, FallCase{40, 2}, FallCase{0, 0}));

TEST_F(EffectTest, AKickWithoutRiseTimeStartsSettlingFromTheFullAngle) {
    StartManager(nullptr);
    FireKick* kick = effects->Create<FireKick>();
    kick->KickTime = 0;
    kick->KickAngle = 10;
    kick->Length = 0.3f;
    kick->FadeIn = kick->FadeOut = 0;
    kick->Play();
    kick->Step(0.01f);
    EXPECT_NEAR(Pitch(), -10, 0.1f);  // up by the kick angle at once
    float last = Pitch();
    while (kick->Playing) {
        kick->Step(0.02f);
        // From -10 the pitch may only climb back towards 0. The camera is not put back between
        // steps here, so a kick that added its angle on top of the previous one would fail.
        EXPECT_GE(Pitch(), last - 0.01f);
        last = Pitch();
    }
    EXPECT_NEAR(Pitch(), 0, 0.05f);
}

TEST(CameraSpring, SettlesWhenItHasMassAndStaysPutWithout) {
    Spring spring;
    spring.Setup(1, 0.5f, 100, 5);
    float smallest = 0.5f;
    for (int i = 0; i < 300; ++i) smallest = std::min(smallest, spring.Calculate(0.02f));
    EXPECT_LT(smallest, 0);  // it swings through the rest position
    EXPECT_NEAR(spring.distance, 0, 1e-3f);
    // With no mass a force cannot be turned into an acceleration by division. The spring has to
    // keep its distance, and its velocity must stay finite even after a push.
    spring.Setup(0, 0.5f, 100, 5);
    spring.AddForce(3);
    EXPECT_FLOAT_EQ(spring.Calculate(0.02f), 0.5f);
    EXPECT_TRUE(std::isfinite(spring.velocity));
}

// Construction defaults, massless springs and a kick with no time to settle: every pose stays finite.
TEST_F(EffectTest, NoEffectEverPutsANonFinitePoseOnTheCamera) {
    PoseMode* mode = Mode("Pose", CameraKind::ThirdPerson, {0, 2, -5});
    StartManager(mode);
    std::vector<CameraEffect*> all;
    for (int kind = 0; kind <= 6; ++kind) all.push_back(effects->Create(static_cast<EffectType>(kind)));
    // The fall is not among the numbered kinds and is created by its type, which makes eight
    // effects in all.
    all.push_back(effects->Create<Fall>());
    ASSERT_EQ(effects->effects.size(), 8u);
    // The first round plays the effects as constructed; the second plays the same objects again
    // with extreme settings.
    for (int round = 0; round < 2; ++round) {
        for (CameraEffect* e : all) {
            if (round == 1) {
                if (auto* s = dynamic_cast<Stomp*>(e)) s->Mass = 0;
                if (auto* x = dynamic_cast<ExplosionCFX*>(e)) {
                    x->Mass = 0;
                    // An explosion right at the camera has a distance of zero and so no direction
                    // to push in.
                    x->position = camera->GetTransform()->Position();
                }
                if (auto* f = dynamic_cast<Fall*>(e)) {
                    f->Mass = 0;
                    f->ImpactVelocity = 20;
                }
                if (auto* k = dynamic_cast<FireKick*>(e)) {
                    k->KickTime = 5;
                    k->KickAngle = 3;
                }
            }
            e->Play();
        }
        // 1.4 s a round with the effects running together, so that a bad value from one would also
        // show through the others.
        for (int frame = 0; frame < 70; ++frame) {
            Tick();
            const Vector3 p = camera->GetTransform()->Position();
            const Quaternion q = camera->GetTransform()->Rotation();
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))
                << "round " << round << " frame " << frame;
            ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w))
                << "round " << round << " frame " << frame;
        }
    }
}

}  // namespace
}  // namespace camera_test
