/*
 * Loads the showcase template into a runtime without sound output and steps the clock by hand,
 * checking that the animator passes through idle, walk, run and jump while the object stays where
 * it was put. The checks share one running clock, so each wait starts where the last ended and
 * their order matters. Types are registered before the template is loaded, and the runtime is
 * destroyed before the asset cache is cleared.
 */
#include <gtest/gtest.h>

#include "app/Boot.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "engine/core/Runtime.h"
#include "game/core/showcase/HumanoidShowcase.h"

using namespace engine;
using DunorGame::GlobalComponent::HumanoidShowcase;

namespace {

class ShowcaseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        app::RegisterAllTypes();
        runtime_ = std::make_unique<Runtime>();
        AudioModule::Install(*runtime_, AudioOutput::None);
    }
    void TearDown() override {
        runtime_.reset();
        Assets::ClearCache();
    }
    std::unique_ptr<Runtime> runtime_;
};

TEST_F(ShowcaseTest, CyclesIdleWalkRunJumpInPlaceWithFootsteps) {
    GameObject* tmpl = Assets::Load<GameObject>("templates/characters/HumanoidShowcase.json");
    ASSERT_NE(tmpl, nullptr);
    GameObject* go = Instantiate(tmpl, Vector3(1, 0, 2), Quaternion::Identity());
    auto* showcase = go->GetComponent<HumanoidShowcase>();
    auto* animator = go->GetComponent<Animator>();
    auto* audio = go->GetComponent<AudioSource>();
    ASSERT_TRUE(showcase && animator && audio);

    auto stateAfter = [&](float seconds) {
        // Fifty ticks of 0.02 s make one second, and the cast drops a partial tick. Calls add up:
        // after waits of 0.5 and 1 phase the clock stands at 1.5 phases, in the middle of Walk.
        for (int i = 0; i < static_cast<int>(seconds * 50); ++i) runtime_->Tick(0.02);
        return animator->GetCurrentAnimatorStateInfo(0);
    };
    const float phase = showcase->PhaseSeconds;
    EXPECT_TRUE(stateAfter(phase * 0.5f).IsName("Idle"));
    EXPECT_TRUE(stateAfter(phase).IsName("Walk"));
    bool stepped = false;
    // Gives a footstep up to 50 ticks, one second, and stops at the first sound, so the later
    // waits begin at most a second late.
    for (int i = 0; i < 50 && !stepped; ++i) {
        runtime_->Tick(0.02);
        stepped = audio->IsPlaying();
    }
    EXPECT_TRUE(stepped) << "walking clips' events play footsteps on the showcase's source";
    EXPECT_TRUE(stateAfter(phase).IsName("Run"));
    AnimatorStateInfo jump = stateAfter(phase * 0.55f);
    EXPECT_TRUE(jump.IsName("Jump") || jump.IsTag("Airborne") || animator->IsInTransition(0));
    EXPECT_NEAR((go->GetTransform()->Position() - Vector3(1, 0, 2)).Magnitude(), 0, 1e-4f)
        << "root motion is not applied: the showcase stays where it was put";
}

}  // namespace
