/*
 * Runs a knock-down from the fall to the hand-back. Init binds the character and the rig, then
 * starts the status's rest watch; when the bones rest, SetRagdollWakeUpStatus(true) stores the
 * lying pose and switches on the animator. LateUpdate blends from that pose, and a delayed routine
 * then calls DeInitRagdoll, which returns health, position and control to the character. Death
 * takes the same exit but leaves the body lying. CurrentState decides which transitions are
 * accepted, and a null mainObject means that no episode is open.
 */
#include "game/npc/ragdoll/RagdollWakeUper.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/camera/manager/CameraManager.h"
#include "game/characters/human/Human.h"
#include "game/characters/player/Player.h"
#include "game/core/pool/PoolManager.h"
#include "game/npc/base/BaseNPC.h"
#include "game/npc/ragdoll/RagdollMark.h"
#include "game/npc/ragdoll/RagdollStatus.h"
#include "game/npc/status/HumanoidStatusNPC.h"

namespace DunorGame::Enemy {

using engine::GameObject;
using engine::HumanBodyBones;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using GlobalComponent::PoolManager;

namespace {

// Null when there is no pool; callers check for that and skip their pool work.
PoolManager* Pool() {
    return PoolManager::HasInstance() ? PoolManager::Instance() : nullptr;
}

// Depth first, parent before children, so the root itself is the first entry.
void CollectParts(Transform* t, std::vector<RagdollWakeUper::BodyPart>& parts) {
    parts.push_back({t, t->Position(), t->Rotation()});
    for (Transform* child : t->Children()) CollectParts(child, parts);
}

}  // namespace

Transform* RagdollWakeUper::LentRoot() const {
    // Without an animator the ragdoll is the nearest ancestor the pool lent out, else the parent.
    PoolManager* pool = Pool();
    // Climbs only if this object is itself on loan from the pool. The first ancestor also on loan
    // is then the ragdoll this object was attached to.
    if (pool && pool->IsInUse(GetGameObject()))
        for (Transform* t = GetTransform()->Parent(); t; t = t->Parent())
            if (pool->IsInUse(t->GetGameObject())) return t;
    Transform* parent = GetTransform()->Parent();
    // The parent is refused when it is the pool's own object, or when this object has a rigidbody
    // and so is part of the body itself.
    if (parent && !parent->GetGameObject()->GetComponent<PoolManager>() &&
        !GetGameObject()->GetComponent<engine::Rigidbody>())
        return parent;
    return GetTransform();
}

void RagdollWakeUper::Awake() {
    if (BigDynamicLayerNumber == -1) BigDynamicLayerNumber = engine::Layers::NameToLayer("BigDynamic");
}

// True for any Human, not only for a Player, and false again once the episode has ended.
bool RagdollWakeUper::IsPlayer() const {
    return mainHuman.Get() != nullptr;
}

void RagdollWakeUper::Init(GameObject* rootObject, float maxHp, float currentHp,
                           Character::Faction newFaction) {
    // The search includes inactive objects, so a rig that is still switched off is found too.
    anim = GetComponentInParent<engine::Animator>(true);
    if (engine::Animator* a = anim.Get()) {
        if (engine::Animator* source = WakeUpAnimController.Get())
            a->SetRuntimeAnimatorController(source->GetRuntimeAnimatorController());
        a->Rebind();
        // The physics pose shows until the get-up.
        a->SetEnabled(false);
        rootTransform = a->GetTransform();
    } else {
        rootTransform = LentRoot();
    }
    mainObject = rootObject;
    mainHitEntity = rootObject ? rootObject->GetComponent<Character::HitEntity>() : nullptr;
    // These casts choose the character's path through the whole episode. They must precede the
    // status's Init, which asks IsPlayer for its speed limit.
    mainHuman = dynamic_cast<Character::Human*>(mainHitEntity.Get());
    humanoidNPC = dynamic_cast<HumanoidStatusNPC*>(mainHitEntity.Get());
    if (Character::Human* human = mainHuman.Get())
        ragDollDestroyTime = human->DestroyTime;
    else if (HumanoidStatusNPC* npc = humanoidNPC.Get())
        ragDollDestroyTime = npc->RagdollDestroyTime;
    CurrentState = RagdollState::Ragdolled;
    givenHp_ = currentHp;
    rdStatus = GetComponent<RagdollStatus>();
    if (RagdollStatus* status = rdStatus.Get()) {
        status->Init(maxHp, currentHp, rootTransform->GetGameObject(), newFaction);
        // The watch starts after the status's Init, since it samples the receivers created there;
        // with an empty list the body would seem to rest.
        status->CheckWakeUpAbility();
    } else {
        engine::Log::Warning("the wake-up has no ragdoll status: the body stays down", this);
    }
    knockdownTime = engine::Time::GameTime();
    bodyParts.clear();
    // Holds references and poses for the whole tree under the root; the poses are taken again when
    // the get-up starts.
    CollectParts(rootTransform.Get(), bodyParts);
}

void RagdollWakeUper::SetBonesKinematic(bool kinematic) {
    // A body the animation carries must not gather speed from gravity and contacts meanwhile.
    if (Transform* root = rootTransform.Get())
        for (engine::Rigidbody* body :
             root->GetGameObject()->GetComponentsInChildren<engine::Rigidbody>(true))
            body->SetIsKinematic(kinematic);
}

// Accepts only Animated to Ragdolled for false and Ragdolled to BlendToAnim for true. Other calls
// return without effect, so a hit during the blend does not throw the body down again.
void RagdollWakeUper::SetRagdollWakeUpStatus(bool wakeUp) {
    const float now = engine::Time::GameTime();
    engine::Animator* a = anim.Get();
    if (!wakeUp) {
        if (CurrentState != RagdollState::Animated) return;
        // Cancels the pending hand-back, which would otherwise return the character while its body
        // is falling again. The rest watch runs on the status and is restarted separately.
        StopAllRoutines();
        if (RagdollStatus* status = rdStatus.Get()) status->CheckWakeUpAbility();
        if (a) a->SetEnabled(false);
        SetBonesKinematic(false);
        CurrentState = RagdollState::Ragdolled;
        return;
    }
    if (CurrentState != RagdollState::Ragdolled) return;
    if (!a || !a->GetRuntimeAnimatorController()) {
        // Nothing to play: the character stands up at once under the resting hips.
        engine::Log::Warning("the ragdoll has no get-up animation: the character stands up at once", this);
        if (Transform* root = rootTransform.Get())
            if (Transform* hips = root->Find("metarig/hips")) {
                // Only x and z follow the hips; the root keeps its own height.
                const Vector3 h = hips->Position();
                root->SetPosition({h.x, root->Position().y, h.z});
            }
        DeInitRagdoll(false, true);
        return;
    }
    // The zero point for Blend. With the default times the blend ends 0.05 + 0.5 seconds later and
    // a get-up from the back waits 2 more, so the hand-back comes about 2.55 seconds after this.
    rdEndTime = now;
    a->SetEnabled(true);
    CurrentState = RagdollState::BlendToAnim;
    // Physics lets go of the bones before their pose is stored, so that it does not compete with
    // the animation for them.
    SetBonesKinematic(true);
    for (BodyPart& part : bodyParts)
        if (Transform* t = part.Transform.Get()) {
            // The pose the blend starts from. It is stored in world space, so it stays valid while
            // PlaceOnGround moves the root.
            part.StoredRotation = t->Rotation();
            part.StoredPosition = t->Position();
        }
    Transform* leftToes = a->GetBoneTransform(HumanBodyBones::LeftToes);
    Transform* rightToes = a->GetBoneTransform(HumanBodyBones::RightToes);
    Transform* head = a->GetBoneTransform(HumanBodyBones::Head);
    Transform* hips = a->GetBoneTransform(HumanBodyBones::Hips);
    // Feet, head and hips describe how the body lies; PlaceOnGround uses them to shift and turn
    // the animated body onto it.
    if (leftToes && rightToes) rdFeetPosition = (leftToes->Position() + rightToes->Position()) * 0.5f;
    if (head) rdHeadPosition = head->Position();
    if (hips) rdHipPosition = hips->Position();
    // Face up when the belly points to the sky.
    if (hips && hips->Forward().y > 0) {
        currentReplaceTime = WakeUpFromBackAnimationLength;
        // Without a hips bone the chest get-up is chosen. Blend resets both flags when it
        // finishes.
        a->SetBool("GetUpFromBack", true);
    } else {
        currentReplaceTime = WakeUpFromChestAnimLength;
        a->SetBool("GetUpFromChest", true);
    }
    // Restarts the count for TryWakeup: a body knocked down again during its get-up has its ten
    // seconds measured from here.
    knockdownTime = now;
}

// Runs as a routine on this component, so a renewed fall can cancel it through StopAllRoutines.
engine::Routine RagdollWakeUper::ReplaceOnNpcWithDelay(float time) {
    co_await engine::WaitForSeconds{time};
    DeInitRagdoll(false, true);
}

void RagdollWakeUper::HandBack(GameObject* character) {
    // The character's own components take over again; an NPC's controller goes on where it was.
    character->SetActive(true);
    if (auto* npc = character->GetComponent<HumanoidNPC>()) npc->ResumeControl();
    engine::Log::Info("got up from the ragdoll", character);
}

// Ends the episode for the living and the dead alike. The character is placed first, then the rig
// and status are cleaned up, and only then do the objects go back to the pool.
void RagdollWakeUper::DeInitRagdoll(bool mainObjectDead, bool callOnDieEvent) {
    GameObject* character = mainObject.Get();
    if (!character) return;
    // Cleared first: the character's death handling below may end this same episode again.
    mainObject = nullptr;
    Transform* root = rootTransform ? rootTransform.Get() : GetTransform();
    GameObject* ragdoll = root->GetGameObject();
    engine::Animator* a = anim.Get();
    Transform* hips = a ? a->GetBoneTransform(HumanBodyBones::Hips) : nullptr;
    if (!hips) hips = root->Find("metarig/hips");
    // A dead character is moved to where the hips came to rest, as the root may have stayed
    // behind. A living one takes the root, which the get-up has already set under the body.
    const Vector3 at = mainObjectDead && hips ? hips->Position() : root->Position();
    character->GetTransform()->SetPositionAndRotation(at, root->Rotation());
    if (a) {
        // Init assigns the controller again for the next episode.
        a->SetRuntimeAnimatorController(nullptr);
        a->SetEnabled(false);
    }
    SetBonesKinematic(false);
    RagdollStatus* status = rdStatus.Get();
    // Receivers and bone sources must leave the bones before the ragdoll returns to the pool, or
    // they would go with it. The status's health survives this and is read below.
    if (status) status->DeInit();
    Character::HitEntity* entity = mainHitEntity.Get();
    PoolManager* pool = Pool();
    if (mainObjectDead) {
        if (callOnDieEvent && entity) entity->OnDieEventCaller();
        // With a destroy time of zero or less no return is scheduled here, and the body stays.
        if (ragDollDestroyTime > 0 && pool) pool->ReturnToPoolWithDelay(ragdoll, ragDollDestroyTime);
    } else {
        // Damage taken while lying reaches the character here: given 80 and hit for 30, the status
        // holds 50 and the character gets up with 50.
        if (entity) entity->Health.Current = status ? status->Health.Current : givenHp_;
        if (Character::Human* human = mainHuman.Get()) {
            human->ClearCurrentRagdoll();
            if (auto* player = dynamic_cast<Character::Player*>(human)) {
                if (CameraSystem::CameraManager* camera = CameraSystem::CameraManager::Instance()) {
                    CameraSystem::CameraMode* start = camera->ActivateModeOnStart.Get();
                    if (start && camera->GetCameraMode() != start) camera->SetMode(start, false);
                    // The view is put back on the player before the ragdoll it may have been
                    // following is returned.
                    camera->SetCameraTarget(player->GetTransform());
                    if (CameraSystem::CameraMode* mode = camera->GetCameraMode())
                        mode->SetCameraConfigMode("Default");
                }
                // Dropping the vertical part of the forward direction stands the player upright
                // while keeping its heading.
                const Vector3 f = player->GetTransform()->Forward();
                player->GetTransform()->SetRotation(Quaternion::LookRotation(Vector3(f.x, 0, f.z)));
                player->SetEnabled(true);
            }
            human->CheckReloadOnWakeUp();
        }
        HandBack(character);
        if (pool) pool->ReturnToPool(ragdoll);
    }
    // With these cleared, late calls find no character: IsPlayer is false and Drowning returns
    // early.
    mainHitEntity = nullptr;
    mainHuman = nullptr;
    humanoidNPC = nullptr;
    if (Transform* parent = GetTransform()->Parent()) SetupRagdollMark(parent->GetGameObject(), ragdoll);
    // Skipped when this object is the ragdoll itself, whose return was settled above; otherwise it
    // would go back twice, or before its delay had passed.
    if (pool && ragdoll != GetGameObject()) pool->ReturnToPool(GetGameObject());
}

// An NPC's loss stays in the status until the hand-back, so here the blow only knocks a rising
// body down again. A Human pays at once and its get-up is not interrupted.
void RagdollWakeUper::OnHealthChange(float amount) {
    if (!mainObject) return;
    if (Character::Human* human = mainHuman.Get()) {
        // The player's ragdoll and the player lose their health together.
        human->Health.Change(-amount);
        return;
    }
    SetRagdollWakeUpStatus(false);
}

// An object carries one mark at most; a second call adds neither a mark nor a callback. The
// callback holds a Ref, so a mark that has already gone is skipped. Without a trigger or a pool
// nothing here removes the mark.
void RagdollWakeUper::SetupRagdollMark(GameObject* objectForAttaching, GameObject* poolTrigger) {
    if (!objectForAttaching || objectForAttaching->GetComponent<RagdollMark>()) return;
    engine::Ref<RagdollMark> mark = objectForAttaching->AddComponent<RagdollMark>();
    if (poolTrigger && PoolManager::HasInstance())
        PoolManager::Instance()->AddBeforeReturnEvent(poolTrigger,
                                                      PoolManager::PoolEvent([mark](GameObject*) {
                                                          if (RagdollMark* m = mark.Get()) engine::Destroy(m);
                                                      }));
}

void RagdollMark::Register(engine::TypeRegistry& r) {
    r.Type<RagdollMark>("DunorGame.Enemy.RagdollMark").Base<engine::Behaviour>();
}

void RagdollWakeUper::Register(engine::TypeRegistry& r) {
    r.Enum<RagdollState>("DunorGame.Enemy.RagdollState", {{"Animated", RagdollState::Animated},
                                                          {"Ragdolled", RagdollState::Ragdolled},
                                                          {"BlendToAnim", RagdollState::BlendToAnim}});
    r.Type<RagdollWakeUper>("DunorGame.Enemy.RagdollWakeUper")
        .Base<engine::Behaviour>()
        .Field("BlendTime", &RagdollWakeUper::BlendTime)
        .Field("RayLayerMask", &RagdollWakeUper::RayLayerMask)
        .Field("WakeUpAnimController", &RagdollWakeUper::WakeUpAnimController)
        .Field("WakeUpFromChestAnimLength", &RagdollWakeUper::WakeUpFromChestAnimLength)
        .Field("WakeUpFromBackAnimationLength", &RagdollWakeUper::WakeUpFromBackAnimationLength)
        .Field("CurrentState", &RagdollWakeUper::CurrentState);
}

}  // namespace DunorGame::Enemy
