/*
 * Exercises the Animation component on a single "Blade" bone and reads the result back as a pitch
 * in degrees. The fixture makes two turning clips, Player() wires them to the component, and each
 * test advances time with Tick or Ticks (count, seconds) before comparing the bone's rotation with
 * the angle due at that time. The clips and the bone are shared through fixture members, so SetUp
 * must run before Player().
 */
#include <cmath>

#include "engine/anim/Animation.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace engine;
using anim_test::AnimTest;

namespace {

// Inverts the half-angle form of a quaternion: a turn of t about X has x = sin(t/2) and w =
// cos(t/2), so 2 * atan2(x, w) gives t. It holds only for pure X turns.
float PitchOf(const Quaternion& q) {
    return 2 * std::atan2(q.x, q.w) * 180 / 3.14159265f;
}

class LegacyAnimationTest : public AnimTest {
  protected:
    void SetUp() override {
        AnimTest::SetUp();
        // Spin covers 90 degrees in 1 s and loops; Flap covers -60 degrees in 0.5 s and plays
        // once.
        spin_ = TurnClip("Spin", "Blade", 90, 1, true);
        flap_ = TurnClip("Flap", "Blade", -60, 0.5f, false);
        go_ = GameObject::Create("Fan");
        blade_ = AddBone(go_->GetTransform(), "Blade", Vector3::Zero());
    }
    Animation* Player(bool autoPlay = true) {
        // Added inactive so the fields are in place when it first enables.
        go_->SetActive(false);
        auto* a = go_->AddComponent<Animation>();
        a->clip = spin_;
        a->clips = {spin_, flap_};
        a->playAutomatically = autoPlay;
        go_->SetActive(true);
        return a;
    }
    AnimationClip* spin_ = nullptr;
    AnimationClip* flap_ = nullptr;
    GameObject* go_ = nullptr;
    Transform* blade_ = nullptr;
};

TEST_F(LegacyAnimationTest, DefaultClipPlaysAutomaticallyAndLoops) {
    Animation* a = Player();
    EXPECT_TRUE(a->IsPlaying("Spin"));
    EXPECT_EQ(a->GetClipCount(), 2);
    Ticks(2, 0.25);
    EXPECT_NEAR(PitchOf(blade_->LocalRotation()), 45, 1e-3f);
    // Now 1.5 s in: normalized time keeps counting past 1 while the pose wraps to half a turn of
    // the clip, 45 degrees again.
    Ticks(4, 0.25);
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_NEAR(a->State("Spin")->NormalizedTime(), 1.5f, 1e-5f);
    EXPECT_NEAR(PitchOf(blade_->LocalRotation()), 45, 1e-3f);
}

TEST_F(LegacyAnimationTest, PlayByNameSwitchesAndOneShotsStopAtTheirEnd) {
    Animation* a = Player(false);
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_FALSE(a->Play("Missing"));
    ASSERT_TRUE(a->Play("Flap"));
    EXPECT_FALSE(a->IsPlaying("Spin"));
    Tick(0.25);
    EXPECT_NEAR(PitchOf(blade_->LocalRotation()), -30, 1e-3f);
    Ticks(2, 0.25);
    EXPECT_FALSE(a->IsPlaying("Flap"));
    EXPECT_NEAR(PitchOf(blade_->LocalRotation()), -60, 1e-3f);  // ends on its last pose
}

TEST_F(LegacyAnimationTest, StateSpeedScalesPlaybackAndZeroHolds) {
    Animation* a = Player();
    a->State("Spin")->speed = 2;
    // 0.25 s at speed 2 covers 0.5 s of clip, hence 45 degrees.
    Tick(0.25);
    EXPECT_NEAR(PitchOf(blade_->LocalRotation()), 45, 1e-3f);
    a->State("Spin")->speed = 0;
    Ticks(3, 0.25);
    EXPECT_NEAR(PitchOf(blade_->LocalRotation()), 45, 1e-3f);
}

TEST_F(LegacyAnimationTest, DisablingFreezesThePoseAndEnablingResumes) {
    Animation* a = Player();
    Tick(0.25);
    a->SetEnabled(false);
    blade_->SetLocalRotation(Quaternion::AngleAxis(10, Vector3::Right()));  // someone else moves it
    Ticks(2, 0.25);
    EXPECT_NEAR(PitchOf(blade_->LocalRotation()), 10, 1e-3f);
    a->SetEnabled(true);
    // The clip stood at 0.25 s when disabled and the two ticks in between did not count, so this
    // tick brings it to 0.5 s.
    Tick(0.25);
    EXPECT_NEAR(PitchOf(blade_->LocalRotation()), 45, 1e-3f);
}

TEST_F(LegacyAnimationTest, CrossFadeBlendsIntoTheNewClip) {
    Animation* a = Player(false);
    a->Play("Spin");
    a->CrossFade("Flap", 0.4f);
    // Halfway through the 0.4 s fade both weights are 0.5; the next tick completes it and drops
    // Spin.
    Tick(0.2);
    EXPECT_NEAR(a->State("Flap")->weight, 0.5f, 1e-5f);
    EXPECT_NEAR(a->State("Spin")->weight, 0.5f, 1e-5f);
    Tick(0.2);
    EXPECT_FALSE(a->IsPlaying("Spin"));
    EXPECT_TRUE(a->IsPlaying("Flap"));
}

}  // namespace
