// The get-up blend after the frame's updates, and what a lying body does when it will not rest or
// sinks.
#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/pool/PoolManager.h"
#include "game/npc/ragdoll/RagdollDrowning.h"
#include "game/npc/ragdoll/RagdollStatus.h"
#include "game/npc/ragdoll/RagdollWakeUper.h"
#include "game/npc/status/HumanoidStatusNPC.h"

namespace DunorGame::Enemy {

using engine::HumanBodyBones;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

// Drops the height and scales to length one: from (0, 0, 0) to (3, 2, 4) gives (0.6, 0, 0.8).
Vector3 FlatDirection(const Vector3& from, const Vector3& to) {
    return Vector3(to.x - from.x, 0, to.z - from.z).Normalized();
}

}  // namespace

void RagdollWakeUper::LateUpdate() {
    if (CurrentState == RagdollState::BlendToAnim) Blend();
}

// Moves and turns the root so the animated body covers the lying one. The caller guarantees an
// animator.
void RagdollWakeUper::PlaceOnGround() {
    engine::Animator* a = anim.Get();
    Transform* root = rootTransform.Get();
    Transform* hips = a->GetBoneTransform(HumanBodyBones::Hips);
    if (!root || !hips) return;
    // The animated hips land on the resting ones.
    const Vector3 p = rdHipPosition - hips->Position() + root->Position();
    float ground = -1000;
    bool found = false;
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(
             {p.x, p.y + 0.2f, p.z}, Vector3::Down(), engine::Physics::kInfinity, RayLayerMask)) {
        // The ray also meets the body's own colliders, and counting those would lift the root onto
        // itself. Of the remaining hits the highest wins.
        if (hit.transform && hit.transform->IsChildOf(root)) continue;
        ground = found ? std::max(ground, hit.point.y) : hit.point.y;
        found = true;
    }
    // Nothing under the body but itself: it stands where its hips put it.
    root->SetPosition({p.x, found ? ground : p.y, p.z});
    Transform* leftFoot = a->GetBoneTransform(HumanBodyBones::LeftFoot);
    Transform* rightFoot = a->GetBoneTransform(HumanBodyBones::RightFoot);
    Transform* head = a->GetBoneTransform(HumanBodyBones::Head);
    if (!leftFoot || !rightFoot || !head) return;
    // Both directions run from feet to head with the height removed, so a raised head does not
    // tilt the correction.
    const Vector3 animated =
        FlatDirection((leftFoot->Position() + rightFoot->Position()) * 0.5f, head->Position());
    const Vector3 lying = FlatDirection(rdFeetPosition, rdHeadPosition);
    root->SetRotation(root->Rotation() * Quaternion::FromToRotation(animated, lying));
}

void RagdollWakeUper::Blend() {
    engine::Animator* a = anim.Get();
    Transform* root = rootTransform.Get();
    if (!a || !root) return;
    const float now = engine::Time::GameTime();
    // The root is aligned only during the first 0.05 seconds; after that the animation moves the
    // body from a fixed place.
    if (now <= rdEndTime + getUpTransTime) PlaceOnGround();
    // The weight of the stored pose: 1 until 0.05 seconds have passed, then falling to 0 over
    // BlendTime. At 0.3 seconds it is 1 - 0.25 / 0.5 = 0.5. A BlendTime of zero finishes on the
    // first call.
    const float w =
        BlendTime > 0 ? std::clamp(1 - (now - rdEndTime - getUpTransTime) / BlendTime, 0.0f, 1.0f) : 0.0f;
    const Transform* hips = a->GetBoneTransform(HumanBodyBones::Hips);
    for (const BodyPart& part : bodyParts) {
        Transform* t = part.Transform.Get();
        // The root is left out, since its stored pose would undo PlaceOnGround. Only the hips
        // blend position; the other bones blend rotation alone and keep their animated offsets.
        if (!t || t == root) continue;
        if (t == hips) t->SetPosition(Vector3::Lerp(t->Position(), part.StoredPosition, w));
        t->SetRotation(Quaternion::Slerp(t->Rotation(), part.StoredRotation, w));
    }
    if (w > 0) return;
    // Keeps only the heading, so the character does not inherit a tilt from the root at the
    // hand-back.
    root->SetRotation(Quaternion::Euler({0, root->Rotation().EulerAngles().y, 0}));
    a->SetBool("GetUpFromBack", false);
    a->SetBool("GetUpFromChest", false);
    CurrentState = RagdollState::Animated;
    // The get-up plays to its end before the character takes over.
    StartRoutine(ReplaceOnNpcWithDelay(currentReplaceTime));
}

// The status calls this at each sample that still finds movement. Once more than ten seconds have
// passed, each call pushes nearby bodies away and costs the player 10 damage, which may kill.
void RagdollWakeUper::TryWakeup() {
    if (!IsPlayer() || engine::Time::GameTime() <= knockdownTime + ForceWakeupTime) return;
    const Vector3 at = GetTransform()->Position();
    // A layer still at -1 gives an empty mask, because shifting by a negative count is undefined.
    const engine::LayerMask bigDynamic(BigDynamicLayerNumber >= 0 ? 1u << BigDynamicLayerNumber : 0u);
    for (engine::Collider* c : engine::Physics::OverlapSphere(at, PushRigidbodiesRadius, bigDynamic)) {
        engine::Rigidbody* body = c->AttachedRigidbody();
        // Falls back to a rigidbody higher in the hierarchy when the collider reports none
        // attached.
        if (!body) body = c->GetComponentInParent<engine::Rigidbody>();
        if (body) body->AddExplosionForce(PushForce, at, PushRigidbodiesRadius);
    }
    if (RagdollStatus* status = rdStatus.Get())
        status->OnHit(Character::DamageType::Instant, nullptr, PeriodicDamage, at, Vector3::Zero());
}

// Acts only for a humanoid NPC in an open episode. The value passed on is used as the world height
// of the surface, not as a distance below it.
void RagdollWakeUper::Drowning(float waterDepth) {
    if (!humanoidNPC) return;
    // A body in its get-up animation goes back to physics first, so the floating force can move
    // it.
    SetRagdollWakeUpStatus(false);
    engine::Animator* a = anim.Get();
    Transform* hips = a ? a->GetBoneTransform(HumanBodyBones::Hips) : nullptr;
    if (!hips && rootTransform) hips = rootTransform->Find("metarig/hips");
    if (!hips) return;
    auto* drowning = hips->GetGameObject()->GetComponent<RagdollDrowning>();
    // An existing component is only given the new height, so the removal callback is added once
    // per component.
    if (!drowning) {
        drowning = hips->GetGameObject()->AddComponent<RagdollDrowning>();
        // Tied to the body, not to this wake-uper: the drowning ends the episode at once, and the
        // body floats on until it goes back to its pool.
        engine::Ref<RagdollDrowning> added = drowning;
        if (GlobalComponent::PoolManager::HasInstance() && rootTransform)
            GlobalComponent::PoolManager::Instance()->AddBeforeReturnEvent(
                rootTransform->GetGameObject(),
                GlobalComponent::PoolManager::PoolEvent([added](engine::GameObject*) {
                    if (RagdollDrowning* d = added.Get()) engine::Destroy(d);
                }));
    }
    drowning->Init(hips, waterDepth);
}

}  // namespace DunorGame::Enemy
