/*
 * Gives the two enemy kinds their animation, their pace and their place in the kill count. EnemyAI
 * calls UpdateAnimation after it has settled animState, and both versions turn that state into an
 * animation and an agentSpeed that the next chase step uses. The zombie eases one gait value and
 * feeds it to an animator, while the worm switches between whole clips with a fixed speed for each
 * state. OnKilled reports a death to the HUD if there is one.
 */
#include "game/demo/enemies/Zombie.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "game/demo/hud/ZombieHUD.h"

namespace DunorGame::Demo {

namespace {
constexpr float kBlendRate = 5.0f;
constexpr float kWalkTop = 0.5f;
constexpr float kRunGain = 7.0f;

// The gait value the zombie eases towards; attacking, idling and dying all count as standing.
float GaitSpeed(EnemyAI::AnimationState s) {
    switch (s) {
        case EnemyAI::AnimationState::Walk:
            return 0.5f;
        case EnemyAI::AnimationState::Run:
            return 1.0f;
        default:
            return 0.0f;
    }
}
}  // namespace

void Zombie::Start() {
    EnemyAI::Start();
    if (!animator) animator = GetComponentInChildren<engine::Animator>();
    // Drawn once, and UpdateAnimation merely passes it on, so a zombie does not change its gait
    // halfway.
    injured = engine::Random::Range(0, 2) == 1;
}

float Zombie::AgentSpeedFor(float speed) {
    // Maps the eased gait to units per second: 0.25 gives 0.5, a full walk of 0.5 gives 1, and a
    // full run of 1 gives 0.5 + 0.5 * 7 = 4.
    return speed <= kWalkTop ? speed * 2 : kWalkTop + (speed - kWalkTop) * kRunGain;
}

void Zombie::UpdateAnimation() {
    // Closes a share of the gap per frame: with 0.1 s the share is 0.5, so a zombie going from
    // rest to a run reaches 0.5, then 0.75. The clamp keeps a frame longer than 0.2 s from
    // overshooting the target.
    targetSpeed +=
        (GaitSpeed(animState) - targetSpeed) * std::clamp(engine::Time::DeltaTime() * kBlendRate, 0.0f, 1.0f);
    // Set before the animator check, so a zombie without an animator still moves at the right
    // pace.
    agentSpeed = AgentSpeedFor(targetSpeed);
    engine::Animator* a = animator.Get();
    if (!a) return;
    a->SetFloat("Speed", targetSpeed);
    a->SetBool("Injured", injured);
    a->SetBool("Die", Dead);
}

void Zombie::OnKilled() {
    if (ZombieHUD* hud = ZombieHUD::Instance()) hud->ZombieKilled();
}

void Zombie::Register(engine::TypeRegistry& r) {
    r.Type<Zombie>("DunorGame.Demo.Zombie").Base<EnemyAI>().Field("animator", &Zombie::animator);
}

void CaveWorm::Start() {
    EnemyAI::Start();
}

void CaveWorm::UpdateAnimation() {
    std::string clip = ClipIdle;
    // The speed is assigned on each call, even when the clip stays the same, which is why this
    // comes before the early return below.
    agentSpeed = 0;
    switch (animState) {
        case AnimationState::Walk:
        // Both gaits share clip and speed, so a worm made aggressive by a hit moves no faster.
        case AnimationState::Run:
            clip = ClipMove;
            agentSpeed = 2;
            break;
        case AnimationState::Attack:
            clip = ClipAttack;
            agentSpeed = 0.5f;
            break;
        case AnimationState::Dead:
            clip = ClipDead;
            agentSpeed = 0.5f;
            break;
        default:
            break;
    }
    // Starting the same clip again on each frame would keep it in its opening blend.
    if (clip == playing_) return;
    if (auto* player = GetComponentInChildren<engine::Animation>()) {
        player->CrossFade(clip, 0.2f);
        // Recorded only once a player was found, so a worm without one tries again on the next
        // frame.
        playing_ = clip;
    }
}

void CaveWorm::OnKilled() {
    if (ZombieHUD* hud = ZombieHUD::Instance()) hud->WormKilled();
}

void CaveWorm::Register(engine::TypeRegistry& r) {
    r.Type<CaveWorm>("DunorGame.Demo.CaveWorm")
        .Base<EnemyAI>()
        .Field("ClipIdle", &CaveWorm::ClipIdle)
        .Field("ClipMove", &CaveWorm::ClipMove)
        .Field("ClipAttack", &CaveWorm::ClipAttack)
        .Field("ClipDead", &CaveWorm::ClipDead);
}

}  // namespace DunorGame::Demo
