/*
 * Turns the root motion of an NPC's model into velocity on the NPC's rigid body and passes
 * animation events on to the NPC. The motion and IK callbacks first look for a driver beside the
 * current controller. It may take the motion itself; otherwise the frame's displacement becomes a
 * velocity here. Footstep events step through the clip list in order.
 */
#include "game/npc/base/NPCRootMotion.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/npc/base/BaseNPC.h"
#include "game/npc/base/NPCBodyDriver.h"

namespace DunorGame::Enemy {

// The flag, not the reference, marks the search as done, so a model with no NPC above it searches
// once and then keeps answering null.
BaseNPC* NPCRootMotion::Npc() {
    if (!searched_) {
        npc_ = GetComponentInParent<BaseNPC>(true);
        searched_ = true;
    }
    return npc_.Get();
}

// Looked up on each call, since the NPC's current controller can change while the NPC itself stays
// cached.
NPCBodyDriver* NPCRootMotion::Driver() {
    BaseNPC* npc = Npc();
    BaseControllerNPC* controller = npc ? npc->CurrentController() : nullptr;
    return controller ? controller->GetComponent<NPCBodyDriver>() : nullptr;
}

void NPCRootMotion::OnAnimatorMove() {
    engine::Animator* animator = GetComponent<engine::Animator>();
    if (NPCBodyDriver* driver = Driver(); driver && animator && driver->BodyAnimatorMove(*animator)) return;
    BaseNPC* npc = Npc();
    engine::Rigidbody* body = npc ? npc->NPCRigidbody.Get() : nullptr;
    const float dt = engine::Time::DeltaTime();
    // The divisions below need a time step above zero.
    if (!animator || !body || dt <= 0) return;
    // A displacement of 0.05 along x in a step of 0.02 s sets an x velocity of 2.5.
    const engine::Vector3 d = animator->DeltaPosition();
    // Gravity keeps the vertical.
    body->SetVelocity({d.x / dt, body->Velocity().y, d.z / dt});
}

void NPCRootMotion::OnAnimatorIK(int layerIndex) {
    engine::Animator* animator = GetComponent<engine::Animator>();
    if (NPCBodyDriver* driver = Driver(); driver && animator) driver->BodyAnimatorIK(*animator, layerIndex);
}

void NPCRootMotion::Smash() {
    // For an NPC that is not a HumanoidNPC, or for none at all, the cast gives null and the event
    // does nothing.
    if (auto* npc = dynamic_cast<HumanoidNPC*>(Npc())) npc->Smash();
}

void NPCRootMotion::Footsteps() {
    if (FootstepClips.empty()) return;
    auto* source = GetComponentInParent<engine::AudioSource>(true);
    // The empty check above keeps this modulo from dividing by zero. With three clips the steps
    // take 0, 1, 2, then 0 again.
    engine::AudioClip* clip = FootstepClips[nextStep_++ % FootstepClips.size()].Get();
    if (source && clip) source->PlayOneShot(clip, 0.6f);
}

void NPCRootMotion::Register(engine::TypeRegistry& r) {
    r.Type<NPCRootMotion>("DunorGame.Enemy.NPCRootMotion")
        .Base<engine::Behaviour>()
        .Field("FootstepClips", &NPCRootMotion::FootstepClips)
        .Method("Footsteps", &NPCRootMotion::Footsteps)
        .Method("Smash", &NPCRootMotion::Smash);
}

}  // namespace DunorGame::Enemy
