/*
 * Cycles a character's animator through a fixed ring of phases on a timer. Start finds the
 * animator and audio source and enters idle; Update adds up frame time and hands each expired
 * phase to EnterPhase, which resets the timer and sets the animator parameters. Footsteps runs
 * apart from that cycle and steps through the clip list.
 */
#include "game/core/showcase/HumanoidShowcase.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"

namespace DunorGame::GlobalComponent {

namespace {
enum Phase { kIdle, kWalk, kRun, kJump, kPhaseCount };
}

void HumanoidShowcase::Start() {
    animator_ = GetComponentInChildren<engine::Animator>(true);
    audio_ = GetComponent<engine::AudioSource>();
    EnterPhase(kIdle);
}

void HumanoidShowcase::Update() {
    phaseTime_ += engine::Time::DeltaTime();
    // With PhaseSeconds at 3 the full ring takes about 12 seconds; after kJump, (3 + 1) % 4 leads
    // back to kIdle.
    if (phaseTime_ >= PhaseSeconds) EnterPhase((phase_ + 1) % kPhaseCount);
}

void HumanoidShowcase::EnterPhase(int phase) {
    phase_ = phase;
    phaseTime_ = 0;
    engine::Animator* a = animator_.Get();
    if (!a) return;
    switch (phase) {
        case kIdle:
            a->SetFloat("Speed", 0);
            break;
        case kWalk:
            a->SetFloat("Speed", WalkSpeed);
            break;
        case kRun:
            a->SetFloat("Speed", RunSpeed);
            break;
        case kJump:
            a->SetFloat("Speed", 0);
            a->SetTrigger("Jump");
            break;
    }
}

void HumanoidShowcase::Footsteps() {
    engine::AudioSource* source = audio_.Get();
    if (!source || FootstepClips.empty()) return;
    // Three clips play as 0, 1, 2, 0; an empty entry uses up its turn in silence.
    engine::AudioClip* clip = FootstepClips[nextStep_++ % FootstepClips.size()].Get();
    if (clip) source->PlayOneShot(clip);
}

void HumanoidShowcase::Register(engine::TypeRegistry& r) {
    r.Type<HumanoidShowcase>("DunorGame.GlobalComponent.HumanoidShowcase")
        .Base<engine::Behaviour>()
        .Field("PhaseSeconds", &HumanoidShowcase::PhaseSeconds)
        .Field("WalkSpeed", &HumanoidShowcase::WalkSpeed)
        .Field("RunSpeed", &HumanoidShowcase::RunSpeed)
        .Field("FootstepClips", &HumanoidShowcase::FootstepClips)
        .Method("Footsteps", &HumanoidShowcase::Footsteps);
}

}  // namespace DunorGame::GlobalComponent
