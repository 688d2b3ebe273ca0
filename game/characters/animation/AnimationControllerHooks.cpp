// The ground smash, the look-at pass and the vehicle entry and exit animations.
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/characters/animation/AnimationController.h"
#include "game/characters/human/Human.h"
#include "game/characters/player/Player.h"
#include "game/core/pool/PoolManager.h"
#include "game/vehicles/VehicleType.h"
#include "game/vehicles/drivable/DrivableVehicle.h"
#include "game/weapons/controller/WeaponController.h"
#include "game/weapons/explosions/Explosion.h"
#include "game/weapons/kinds/Weapon.h"

namespace DunorGame::Character::CharacterController {

using engine::Vector3;

// Does nothing when there is no prefab or no pool instance. Otherwise the copy is placed one
// forward vector ahead of the character with no rotation of its own, so it does not turn with the
// character.
void AnimationController::Smash() {
    if (!SmashPrefab) return;
    using GlobalComponent::PoolManager;
    if (!PoolManager::HasInstance()) return;
    engine::Transform* t = GetTransform();
    engine::GameObject* copy = PoolManager::Instance()->GetFromPool(
        SmashPrefab.Get(), t->Position() + t->Forward(), engine::Quaternion::Identity());
    // A full pool gives nothing: no smash this time, rather than a crash.
    if (!copy) return;
    if (auto* blast = copy->GetComponent<Effects::Explosion>())
        blast->Init(GetComponent<Human>(), std::vector<engine::GameObject*>{GetGameObject()});
}

// Chooses one set of look-at weights, refreshes the point to look at and shifts it by the weapon's
// aim offset. Without an animator or an attack state it leaves the animator untouched.
void AnimationController::OnAnimatorIK(int) {
    engine::Animator* a = MainAnimator.Get();
    if (!a || !input.AttackState) return;
    if (!useIKLook) {
        // The pass keeps last frame's weights: the smash step must not aim the head.
        a->SetLookAtWeight(0);
        return;
    }
    const AttackState& attack = *input.AttackState;
    // The idle set is the default. Aiming or being able to attack replaces it, and only then is a
    // weapon offset read, so the idle look goes straight at lookPos.
    const LookAtWeights* w = &advancedSettings.IdlelookAtWeights;
    engine::Vector2 offset;
    if (attack.Aim || attack.CanAttack) {
        w = IsSuperFlying ? &advancedSettings.FlyAimlookAtWeights : &advancedSettings.AimlookAtWeights;
        if (Weapon::WeaponController* wc = weaponController.Get())
            if (Weapon::Weapon* current = wc->CurrentWeapon()) offset = current->AimOffset;
    }
    a->SetLookAtWeight(w->weight, w->bodyWeight, w->headWeight, w->eyesWeight, w->clampWeight);
    // When the look target is gone, lookPos keeps its last value and the head stays on the last
    // known point.
    if (lookTarget_) lookPos = lookTarget_->Position();
    engine::Transform* t = GetTransform();
    const float r = Vector3::Distance(t->Position(), lookPos);
    // Scaling by distance makes the offset act like an angle, the same on near and far targets: an
    // offset.x of 0.1 moves the point 0.5 units at distance 5 and 2 units at distance 20.
    a->SetLookAtPosition(lookPos + t->Right() * (offset.x * r) + Vector3::Up() * (offset.y * r));
}

// Returns the length of the first clip present on the base layer. With no ready animator or no
// clip it falls back to a single step, so delays built on it stay short.
float AnimationController::CurrentClipLength() const {
    engine::Animator* a = MainAnimator.Get();
    if (a && a->IsInitialized())
        for (const engine::AnimatorClipInfo& info : a->GetCurrentAnimatorClipInfo(BaseLayer))
            if (info.clip) return info.clip->Length();
    return Dt();
}

// The vehicle type, side and jump flags are written before the trigger, so the transition it
// starts sees the new values. Jumping out leaves the force flag as it was, and jumpInAir matters
// only for such a jump.
void AnimationController::GetInOutVehicle(Vehicle::VehicleType vehicleType, bool isGettingIn, bool force,
                                          bool isLeft, bool jump, bool jumpInAir) {
    engine::Animator* a = MainAnimator.Get();
    if (!a) return;
    a->SetInteger(VehicleTypeHash, static_cast<int>(vehicleType));
    a->SetBool(CharacterLeftFromVehicleHash, isLeft);
    a->SetBool(JumpOutVehicleHash, jump);
    if (isGettingIn) {
        a->SetTrigger(GetInVehicleHash);
        a->SetBool(ForceGetVehicleHash, force);
    } else {
        a->SetTrigger(GetOutVehicleHash);
        if (!jump)
            a->SetBool(ForceGetVehicleHash, force);
        else if (jumpInAir)
            a->SetBool(OnGroundHash, false);
    }
    const float delay = CurrentClipLength() * ExitTimeMultipler;
    // Only getting out schedules the end here, and only on an active object. A 2 second clip with
    // a multiplier of 0.5 ends after 1 second.
    if (!isGettingIn && a->GetGameObject()->ActiveInHierarchy()) ExitAnimEndDelay(delay);
}

void AnimationController::SetGetInTrigger(Vehicle::DrivableVehicle* vehicle) {
    engine::Animator* a = MainAnimator.Get();
    if (!a) return;
    a->SetTrigger(GetInVehicleHash);
    if (vehicle) a->SetInteger(VehicleTypeHash, static_cast<int>(vehicle->GetVehicleType()));
}

// Sets the in-out flag directly instead of through ExitAnimStart, so the player component is not
// disabled here. The flag must be up, or the delayed ExitAnimEnd would return without doing
// anything.
void AnimationController::StartInCar(Vehicle::VehicleType vehicleType, bool force, bool driverDead) {
    engine::Animator* a = MainAnimator.Get();
    if (!a) return;
    a->SetInteger(VehicleTypeHash, static_cast<int>(vehicleType));
    a->SetBool(ForceGetVehicleHash, force);
    a->SetBool(DeadInCarHash, driverDead);
    a->SetTrigger(StartInCarHash);
    isGetinOutState = true;
    ExitAnimEndDelay(CurrentClipLength() * ExitTimeMultipler);
}

void AnimationController::SetPlayerEnabled(bool on) {
    if (auto* p = GetComponent<Character::Player>()) p->SetEnabled(on);
}

// Pairs with ExitAnimEnd through isGetinOutState: a repeated start changes nothing, and an end
// without a start, or a second delayed end, is ignored.
void AnimationController::ExitAnimStart() {
    if (isGetinOutState) return;
    SetPlayerEnabled(false);
    isGetinOutState = true;
}

void AnimationController::ExitAnimEnd() {
    if (!isGetinOutState) return;
    SetPlayerEnabled(true);
    isGetinOutState = false;
}

void AnimationController::ExitAnimEndDelay(float delay) {
    // The method is given by name as a string, so renaming ExitAnimEnd means changing this text
    // too.
    Invoke("ExitAnimEnd", delay);
}

void AnimationController::NotAnimatedGetInOutVehicle(bool on, engine::GameObject* hidedObject) {
    if (hidedObject) hidedObject->SetActive(!on);
}

}  // namespace DunorGame::Character::CharacterController
