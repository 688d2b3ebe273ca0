/*
 * Arms a combat NPC and carries its attacks from the brain to the weapon. Init takes a case from
 * the pool, which fills Weapons, and one of them becomes current. The brain then reads
 * UpdateAttackState and records a victim with Attack; the animator's states later call
 * InvokedAttack or MeleeWeaponAttack. The current weapon answers through callbacks set in
 * StartWeapon, which play sounds, show the flash and pass damage to the victim. DeInit undoes all
 * this before the case is pooled again.
 */
#include "game/npc/weapons/SmartHumanoidWeaponController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "game/characters/damage/HitEntity.h"
#include "game/core/pool/PoolManager.h"
#include "game/npc/base/BaseNPC.h"
#include "game/npc/status/BaseStatusNPC.h"
#include "game/npc/status/SpecificNPCLinks.h"
#include "game/npc/weapons/WeaponForSmartHumanoidNPC.h"
#include "game/weapons/visuals/ShotVisuals.h"

namespace DunorGame::Enemy {

using Character::CharacterController::AttackState;
using Character::CharacterController::MeleeAttackState;
using Character::CharacterController::RangedAttackState;
using GlobalComponent::PoolManager;
using Weapon::MeleeWeapon;
using Weapon::RangedWeapon;
using Weapon::WeaponType;

// Works from a clean record: the owner, the template and the pending attack are reset before the
// first early return, so an NPC left unarmed holds no target from an earlier start.
void SmartHumanoidWeaponController::Init(BaseNPC* controlledNPC) {
    // A second start without an end would leave the first case on the NPC for good.
    if (currentInitedWeapons) DeInit();
    controllerOwner = controlledNPC ? controlledNPC->StatusNpc.Get() : nullptr;
    SpecificNPCLinks* links = controlledNPC ? controlledNPC->SpecificNpcLinks.Get() : nullptr;
    usingWeapons = links ? links->UsingWeapons.Get() : nullptr;
    attackTargetParameters = {};
    pendingVictim_ = nullptr;
    if (!usingWeapons) {
        // An unarmed fighter is scene data, not a fault: it chases and never attacks.
        engine::Log::Info("No weapon case for " + (controlledNPC ? controlledNPC->GetGameObject()->GetName()
                                                                 : std::string("an NPC")),
                          this);
        return;
    }
    // From here on, each early return leaves Weapons empty and no current weapon, which the other
    // methods accept as being unarmed.
    if (!PoolManager::HasInstance()) return;
    WeaponForSmartHumanoidNPC* fitted = PoolManager::Instance()->GetFromPool<WeaponForSmartHumanoidNPC>(
        usingWeapons->GetGameObject(), GetTransform()->Position(), GetTransform()->Rotation());
    // A full pool has logged it: this NPC fights unarmed until its next start.
    if (!fitted) return;
    engine::Transform* t = fitted->GetTransform();
    t->SetParent(GetTransform(), false);
    t->SetLocalPosition(engine::Vector3::Zero());
    t->SetLocalRotation(engine::Quaternion::Identity());
    currentInitedWeapons = fitted;
    // The case pushes its weapons into Weapons during this call, so the choice below has to come
    // after it.
    fitted->Init(this, controlledNPC);
    // ActivateWeaponByType refuses a list of fewer than two, so a lone weapon is taken up
    // directly, even a ranged one without ammunition. An empty list falls through both calls and
    // leaves the hands empty.
    if (Weapons.size() == 1)
        ChangeWeapon(Weapons.front().Get());
    else if (!ActivateWeaponByType(WeaponType::Ranged))
        ActivateWeaponByType(WeaponType::Melee);
}

// The order matters: the current weapon is ended first, so that no weapon goes into the pool with
// callbacks that still point at this controller.
void SmartHumanoidWeaponController::DeInit() {
    controllerOwner = nullptr;
    EndCurrentWeapon();
    if (WeaponForSmartHumanoidNPC* fitted = currentInitedWeapons.Get()) {
        // Takes the placeholders out of the NPC's hands; pooled without this, the case would leave
        // its weapons behind on the model.
        fitted->DeInit();
        if (PoolManager::HasInstance()) PoolManager::Instance()->ReturnToPool(fitted->GetGameObject());
    }
    // The case clears this list too, but only if it still exists; clearing it here covers a case
    // destroyed meanwhile.
    Weapons.clear();
    currentInitedWeapons = nullptr;
    attackTargetParameters = {};
    pendingVictim_ = nullptr;
}

// Starts from a neutral record and fills in only what the current weapon allows. A ranged weapon
// aims whenever an attack is wanted but may attack only in the Shoot state, so one that is not
// ready gives Aim true and CanAttack false.
AttackState SmartHumanoidWeaponController::UpdateAttackState(bool attack) {
    AttackState state;
    state.Aim = false;
    state.CanAttack = false;
    state.RangedWeaponType = Weapon::RangedWeaponType::None;
    state.RangedAttackState = RangedAttackState::None;
    state.MeleeAttackState = MeleeAttackState::None;
    Weapon::Weapon* w = currentWeapon.Get();
    auto* ranged = dynamic_cast<RangedWeapon*>(w);
    // Set before the early return, so the body knows which kind of gun is held even when no attack
    // is wanted.
    if (ranged) state.RangedWeaponType = ranged->RangedWeaponType;
    if (!attack || !w) return state;
    if (ranged) {
        state.Aim = true;
        state.RangedAttackState = ranged->GetRangedAttackState();
        state.CanAttack = state.RangedAttackState == RangedAttackState::Shoot;
    } else if (auto* melee = dynamic_cast<MeleeWeapon*>(w)) {
        state.MeleeWeaponType = melee->MeleeType;
        // Between swings the NPC keeps its fighting pose: Aim stays true with an Idle state, and
        // CanAttack stays false.
        if (melee->IsOnCooldown()) {
            state.Aim = true;
            state.MeleeAttackState = MeleeAttackState::Idle;
        } else {
            // None and Idle mean there is no swing to play, so they are passed on with Aim and
            // CanAttack still false.
            state.MeleeAttackState = melee->GetMeleeAttackState();
            if (state.MeleeAttackState != MeleeAttackState::None &&
                state.MeleeAttackState != MeleeAttackState::Idle)
                state.Aim = state.CanAttack = true;
        }
    }
    return state;
}

// Goes through the list in case order and takes the first match. A current weapon of the wanted
// type counts as success at once, without a look at its ammunition; callers that care ask
// CheckCurrentWeaponAmmoExist.
bool SmartHumanoidWeaponController::ActivateWeaponByType(WeaponType newWeaponType) {
    if (Weapon::Weapon* w = currentWeapon.Get(); w && w->WeaponType == newWeaponType) return true;
    if (Weapons.size() <= 1) return false;
    for (const engine::Ref<Weapon::Weapon>& ref : Weapons) {
        Weapon::Weapon* w = ref.Get();
        if (!w || w->WeaponType != newWeaponType) continue;
        // With an empty pistol listed before a loaded rifle, a request for Ranged passes over the
        // pistol and takes the rifle.
        if (auto* ranged = dynamic_cast<RangedWeapon*>(w); ranged && ranged->AmmoCount() <= 0) continue;
        ChangeWeapon(w);
        return true;
    }
    return false;
}

// Choosing the current weapon again does nothing, so it is not shut down and started anew. Null
// only puts the current one away.
void SmartHumanoidWeaponController::ChangeWeapon(Weapon::Weapon* newWeapon) {
    if (newWeapon == currentWeapon.Get()) return;
    EndCurrentWeapon();
    StartWeapon(newWeapon);
}

void SmartHumanoidWeaponController::StartWeapon(Weapon::Weapon* weapon) {
    currentWeapon = weapon;
    if (!weapon) return;
    weapon->GetGameObject()->SetActive(true);
    weapon->Init();
    // The callbacks capture this controller by raw pointer, so they must not outlive its use of
    // the weapon; EndCurrentWeapon clears the same three.
    weapon->PerformAttackEvent = [this](Weapon::Weapon* w) { PerformAttackEvent(w); };
    weapon->InflictDamageEvent = [this](Weapon::Weapon* w, Character::HitEntity* owner,
                                        Character::HitEntity* victim, const engine::Vector3& hitPos,
                                        const engine::Vector3& hitVector) {
        InflictDamageEvent(w, owner, victim, hitPos, hitVector);
    };
    if (auto* ranged = dynamic_cast<RangedWeapon*>(weapon))
        ranged->RechargeStartedEvent = [this](Weapon::Weapon* w) { RechargeStartedEvent(w); };
}

// The reference and the callbacks go before the weapon's DeInit, so nothing the weapon does while
// shutting down reaches this controller. Safe to call with no current weapon.
void SmartHumanoidWeaponController::EndCurrentWeapon() {
    Weapon::Weapon* weapon = currentWeapon.Get();
    currentWeapon = nullptr;
    if (!weapon) return;
    weapon->PerformAttackEvent = nullptr;
    weapon->InflictDamageEvent = nullptr;
    if (auto* ranged = dynamic_cast<RangedWeapon*>(weapon)) ranged->RechargeStartedEvent = nullptr;
    weapon->DeInit();
    weapon->GetGameObject()->SetActive(false);
}

// A melee weapon gives false as well, so false does not mean that the NPC cannot attack.
bool SmartHumanoidWeaponController::CheckCurrentWeaponAmmoExist() const {
    const auto* ranged = dynamic_cast<const RangedWeapon*>(currentWeapon.Get());
    return ranged && ranged->AmmoCount() > 0;
}

WeaponType SmartHumanoidWeaponController::CurrentWeaponType() const {
    const Weapon::Weapon* w = currentWeapon.Get();
    return w ? w->WeaponType : WeaponType::Melee;
}

Character::HitEntity* SmartHumanoidWeaponController::ControllerOwner() const {
    return controllerOwner.Get();
}

WeaponForSmartHumanoidNPC* SmartHumanoidWeaponController::CurrentInitedWeapons() const {
    return currentInitedWeapons.Get();
}

// Fires nothing. The victim is stored twice: as a raw pointer in the record that PendingAttack
// shows, and as a reference that can tell when it has been destroyed.
void SmartHumanoidWeaponController::Attack(Character::HitEntity* entity) {
    attackTargetParameters.AttackMethod = Weapon::AttackMethod::AttackEntity;
    attackTargetParameters.Victim = entity;
    pendingVictim_ = entity;
}

// The pending victim is not used up by a shot: each further call fires at the same one until
// Attack, Init or DeInit changes it.
void SmartHumanoidWeaponController::InvokedAttack() {
    Weapon::Weapon* w = currentWeapon.Get();
    if (!w) return;
    // The raw pointer of the record may outlive its target between the brain's frame and the shot.
    Character::HitEntity* victim = pendingVictim_.Get();
    // Writes the checked victim back, so the record no longer holds a pointer to a destroyed
    // target. The attack goes ahead with a null victim in that case.
    attackTargetParameters.Victim = victim;
    w->Attack(controllerOwner.Get(), victim);
}

// The pending victim is not passed on here. With a ranged weapon or empty hands the call does
// nothing.
void SmartHumanoidWeaponController::MeleeWeaponAttack(int attackState) {
    if (auto* melee = dynamic_cast<MeleeWeapon*>(currentWeapon.Get())) melee->MeleeAttack(attackState);
}

// Only switches the object off: the weapon stays current and keeps its callbacks, and ShowWeapon
// brings it back without a new Init.
void SmartHumanoidWeaponController::HideWeapon() {
    if (Weapon::Weapon* w = currentWeapon.Get()) w->GetGameObject()->SetActive(false);
}

void SmartHumanoidWeaponController::ShowWeapon() {
    if (Weapon::Weapon* w = currentWeapon.Get()) w->GetGameObject()->SetActive(true);
}

// Finishes the recharge outright instead of starting one. Only the loaded cartridge counts here,
// not the reserve.
void SmartHumanoidWeaponController::CheckReloadOnWakeUp() {
    if (auto* ranged = dynamic_cast<RangedWeapon*>(currentWeapon.Get());
        ranged && ranged->AmmoInCartridgeCount() <= 0)
        ranged->RechargeFinish();
}

void SmartHumanoidWeaponController::OnEnable() {
    CheckReloadOnWakeUp();
}

void SmartHumanoidWeaponController::PerformAttackEvent(Weapon::Weapon* weapon) {
    if (!weapon) return;
    weapon->PlayAttackSound(WeaponAudio.Get());
    if (auto* ranged = dynamic_cast<RangedWeapon*>(weapon))
        MakeShotFlash(ranged->Muzzle.Get(), ranged->GunSfx.Get());
}

// Uses the owner that the weapon reports rather than controllerOwner. A hit without a victim does
// no damage.
void SmartHumanoidWeaponController::InflictDamageEvent(Weapon::Weapon* weapon, Character::HitEntity* owner,
                                                       Character::HitEntity* victim,
                                                       const engine::Vector3& hitPos,
                                                       const engine::Vector3& hitVector) {
    if (!weapon || !victim) return;
    victim->OnHit(weapon->WeaponDamageType, owner, weapon->Damage, hitPos, hitVector);
}

void SmartHumanoidWeaponController::RechargeStartedEvent(Weapon::Weapon* weapon) {
    if (auto* ranged = dynamic_cast<RangedWeapon*>(weapon)) ranged->PlayRechargeSound(WeaponAudio.Get());
}

void SmartHumanoidWeaponController::MakeShotFlash(engine::Transform* muzzle,
                                                  Character::CharacterController::GunSFX* gunSfx) {
    if (!muzzle) return;
    Weapon::WeaponManager* manager = Weapon::WeaponManager::Instance();
    if (!manager) {
        // The flag limits the warning to one per controller, as this point is reached on every
        // shot with a muzzle.
        if (!toldNoFlash_)
            engine::Log::Warning("No WeaponManager in the scene: NPC shots show no muzzle flash", this);
        toldNoFlash_ = true;
        return;
    }
    manager->StartShootSFX(muzzle, gunSfx);
}

void SmartHumanoidWeaponController::Register(engine::TypeRegistry& r) {
    r.Type<SmartHumanoidWeaponController>("DunorGame.Enemy.SmartHumanoidWeaponController")
        .Base<engine::Behaviour>()
        .Field("WeaponAudio", &SmartHumanoidWeaponController::WeaponAudio)
        .Method("AttackWithWeapon", &SmartHumanoidWeaponController::AttackWithWeapon)
        .Method("HideWeapon", &SmartHumanoidWeaponController::HideWeapon)
        .Method("ShowWeapon", &SmartHumanoidWeaponController::ShowWeapon);
}

}  // namespace DunorGame::Enemy
