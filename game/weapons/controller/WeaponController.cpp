/*
 * Turns a character's attack requests into shots and blows, and keeps one weapon of a list in
 * hand. The Attack overloads merely record a pending attack; the shooting animation state, through
 * ShootingAssistant, later calls AttackWithWeapon, which hands it to the weapon. The weapon then
 * reports back through listeners bound in InitWeapon, and these become sound, muzzle flash, camera
 * kick and damage. Selection lives in currentWeapon together with currentWeaponIndex, and the
 * InitWeapon overloads that take an index or a name close the old weapon before choosing the new
 * one. Initialization comes first, since it finds the owner, the player and the weapons that the
 * rest relies on.
 */
#include "game/weapons/controller/WeaponController.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/camera/effects/CameraEffect.h"
#include "game/camera/effects/CameraEffects.h"
#include "game/characters/damage/HitEntity.h"
#include "game/characters/player/Player.h"
#include "game/core/profile/BaseProfile.h"
#include "game/core/sound/BaseSoundController.h"
#include "game/weapons/visuals/ShotVisuals.h"

namespace DunorGame::Weapon {

using GlobalComponent::BaseProfile;

// Start skips this when someone has already called it, but the method has no guard of its own: a
// second direct call selects the first weapon again and drops the pending attack.
void WeaponController::Initialization() {
    playerProfile = GetComponent<Shop::PlayerStoreProfile>();
    player = GetComponent<Character::Player>();
    UpdatePlayerStats();
    Owner = GetComponent<Character::HitEntity>();
    if (!Owner.Get()) engine::Log::Error("Can't find owner!", this);
    // IsPlayerOwner reads Owner, so this check has to follow the lookup above.
    if (IsPlayerOwner() && !AmmoText.Get()) engine::Log::Error("AmmoText is not set", this);
    // A list filled beforehand keeps its order; the children are searched just for an empty one.
    // Either way the list must be ready before StayActiveFirstWeapon works on it.
    if (Weapons.empty())
        for (Weapon* w : GetComponentsInChildren<Weapon>(false)) Weapons.emplace_back(w);
    StayActiveFirstWeapon();
    if (auto* sound = GetComponent<GlobalComponent::BaseSoundController>()) sound->IsInGameSound = true;
    attackTargetParameters = {};
    initialized_ = true;
}

void WeaponController::Start() {
    if (!initialized_) Initialization();
}

// Copies the player's melee stat into the multiplier that InflictDamageEvent uses, so a changed
// stat has no effect on that multiplier until this runs again. Without a player nothing changes.
void WeaponController::UpdatePlayerStats() {
    Character::Player* p = player.Get();
    if (!p) return;
    meleeWeaponDamageMultipler = p->stats.GetStat(Character::Stats::StatsList::MeleeWeaponDamage);
    for (const engine::Ref<Weapon>& w : Weapons)
        if (auto* melee = dynamic_cast<MeleeWeapon*>(w.Get())) melee->UpdateStats(p);
}

// Judges by the type of Owner, not by the player member; a null Owner counts as no player.
bool WeaponController::IsPlayerOwner() const {
    return Owner.Get() && dynamic_cast<Character::Player*>(Owner.Get());
}

// Selects lazily: with nothing selected, the index is clamped into the list, so index 3 with two
// weapons gives the weapon at 1. The stored index itself is not corrected. An empty list gives
// null.
Weapon* WeaponController::CurrentWeapon() {
    if (!currentWeapon.Get() && !Weapons.empty())
        currentWeapon = Weapons[static_cast<size_t>(
            std::clamp(currentWeaponIndex, 0, static_cast<int>(Weapons.size()) - 1))];
    return currentWeapon.Get();
}

void WeaponController::StayActiveFirstWeapon() {
    InitWeapon(0);
    // Comparing with the selected weapon, not just the index, keeps a weapon that is listed twice
    // from being switched off again.
    for (size_t i = 1; i < Weapons.size(); ++i)
        if (Weapons[i].Get() != currentWeapon.Get()) DeInitWeapon(Weapons[i].Get());
}

// Accepts a weapon that was not initialized before: StayActiveFirstWeapon passes such weapons at
// start-up.
void WeaponController::DeInitWeapon(Weapon* weapon) {
    if (!weapon) return;
    // The listeners go before DeInit, so nothing the weapon raises while closing reaches this
    // controller.
    weapon->PerformAttackEvent = nullptr;
    weapon->InflictDamageEvent = nullptr;
    if (auto* ranged = dynamic_cast<RangedWeapon*>(weapon)) {
        ranged->AmmoChangedEvent = nullptr;
        ranged->RechargeStartedEvent = nullptr;
    }
    weapon->DeInit();
    if (engine::Text* text = AmmoText.Get()) text->GetGameObject()->SetActive(false);
    weapon->GetGameObject()->SetActive(false);
}

void WeaponController::GetWeapon(int index) {
    if (Weapons.empty()) return;
    // The remainder wraps past the end: with three weapons index 3 becomes 0. In C++ it keeps a
    // minus sign, so callers must pass an index of zero or more.
    currentWeaponIndex = index % static_cast<int>(Weapons.size());
    currentWeapon = Weapons[static_cast<size_t>(currentWeaponIndex)];
}

void WeaponController::GetWeapon(const std::string& name) {
    if (Weapons.empty()) return;
    // Stays 0 when no name matches, which makes the first weapon the fallback.
    currentWeaponIndex = 0;
    for (size_t i = 0; i < Weapons.size(); ++i)
        if (Weapons[i].Get() && Weapons[i]->GetGameObject()->GetName() == name) {
            currentWeaponIndex = static_cast<int>(i);
            break;
        }
    currentWeapon = Weapons[static_cast<size_t>(currentWeaponIndex)];
    if (!currentWeapon.Get()) currentWeapon = Weapons.front();
}

void WeaponController::InitWeapon(int index) {
    // Must come before GetWeapon, which overwrites currentWeapon; afterwards the old weapon could
    // no longer be reached from here to be closed.
    DeInitWeapon(CurrentWeapon());
    GetWeapon(index);
    InitWeapon();
}

void WeaponController::InitWeapon(const std::string& name) {
    DeInitWeapon(CurrentWeapon());
    GetWeapon(name);
    InitWeapon();
}

// Expects currentWeapon to be chosen already and does nothing when it is null. It does not close a
// previous weapon; the overloads with an argument do that.
void WeaponController::InitWeapon() {
    Weapon* w = currentWeapon.Get();
    if (!w) return;
    if (engine::Image* image = WeaponImage.Get()) {
        image->sprite = w->image.Get();
        // A weapon without a picture shows none rather than a blank square.
        image->SetEnabled(image->sprite.Get() != nullptr);
    }
    w->GetGameObject()->SetActive(true);
    w->Init();
    // The listeners hold a bare pointer to this controller, so they must not outlive it.
    // DeInitWeapon is where they are taken off.
    w->PerformAttackEvent = [this](Weapon* weapon) { PerformAttackEvent(weapon); };
    w->InflictDamageEvent = [this](Weapon* weapon, Character::HitEntity* owner, Character::HitEntity* victim,
                                   const engine::Vector3& hitPos, const engine::Vector3& hitVector) {
        InflictDamageEvent(weapon, owner, victim, hitPos, hitVector);
    };
    auto* ranged = dynamic_cast<RangedWeapon*>(w);
    engine::Text* text = AmmoText.Get();
    // A weapon that costs energy gets neither the ammunition nor the recharge listener, and the
    // counter is hidden for it as for a melee weapon.
    if (ranged && !ranged->HasEnergyCost) {
        ranged->AmmoChangedEvent = [this](Weapon* weapon) { AmmoChanged(weapon); };
        ranged->RechargeStartedEvent = [this](Weapon* weapon) { RechargeStarted(weapon); };
        if (text) text->GetGameObject()->SetActive(true);
        UpdateAmmoText(ranged);
    } else if (text) {
        text->GetGameObject()->SetActive(false);
    }
}

void WeaponController::SwitchWeapon(bool right) {
    const int n = static_cast<int>(Weapons.size());
    if (n < 2) return;
    // InitWeapon closes the current weapon as well, so DeInit runs twice on it during a switch and
    // has to tolerate that.
    DeInitWeapon(CurrentWeapon());
    int index = currentWeaponIndex + (right ? 1 : -1);
    // Only the step below zero needs care here: with three weapons, going left from 0 gives -1 and
    // then 2. Going right from 2 gives 3, which GetWeapon wraps to 0.
    if (index < 0) index += n;
    InitWeapon(index);
}

// Searches from the start of the list, not from the weapon in hand, so the selection can move to
// an earlier weapon of the same type. When nothing fits, the current weapon stays active.
bool WeaponController::ActivateWeaponByType(::DunorGame::Weapon::WeaponType type) {
    if (Weapons.size() < 2) return false;
    for (size_t i = 0; i < Weapons.size(); ++i) {
        Weapon* w = Weapons[i].Get();
        if (!w || w->WeaponType != type) continue;
        if (type == WeaponType::Ranged) {
            auto* ranged = dynamic_cast<RangedWeapon*>(w);
            if (!ranged || ranged->AmmoCount() <= 0) continue;
        }
        InitWeapon(static_cast<int>(i));
        return true;
    }
    return false;
}

// Switches just the object off; selection and listeners stay, so ShowWeapon needs no new
// InitWeapon.
void WeaponController::HideWeapon() {
    if (Weapon* w = CurrentWeapon()) w->GetGameObject()->SetActive(false);
}

void WeaponController::ShowWeapon() {
    if (Weapon* w = CurrentWeapon()) w->GetGameObject()->SetActive(true);
}

// Ignores null and a weapon already listed. The newcomer goes to the end and is neither selected
// nor switched on or off here.
void WeaponController::AddWeaponInList(Weapon* newWeapon) {
    if (newWeapon && !CheckIsThisWeaponControllerWeapon(newWeapon)) Weapons.emplace_back(newWeapon);
}

void WeaponController::RemoveWeaponFromList(Weapon* oldWeapon) {
    if (!CheckIsThisWeaponControllerWeapon(oldWeapon)) return;
    // Switching comes before the erase, so the pointer taken below is the weapon in hand
    // afterwards. Without a melee weapon, or with a single weapon left, the selection stays as it
    // was.
    ActivateWeaponByType(WeaponType::Melee);
    const Weapon* selected = currentWeapon.Get();
    Weapons.erase(std::remove_if(Weapons.begin(), Weapons.end(),
                                 [&](const engine::Ref<Weapon>& w) { return w.Get() == oldWeapon; }),
                  Weapons.end());
    // The index follows the selected weapon to its new place; a removed selection stays selected.
    for (size_t i = 0; i < Weapons.size(); ++i)
        if (Weapons[i].Get() == selected) currentWeaponIndex = static_cast<int>(i);
}

bool WeaponController::CheckIsThisWeaponControllerWeapon(const Weapon* weapon) const {
    return weapon && std::any_of(Weapons.begin(), Weapons.end(),
                                 [&](const engine::Ref<Weapon>& w) { return w.Get() == weapon; });
}

// Weapons of other characters come through here too; the owner check keeps them from writing to
// the player's counter.
void WeaponController::UpdateAmmoText(RangedWeapon* weapon) {
    engine::Text* text = AmmoText.Get();
    if (!weapon || !text || !IsPlayerOwner()) return;
    text->text = weapon->AmmoCountText();
}

void WeaponController::AmmoChanged(Weapon* weapon) {
    if (auto* ranged = dynamic_cast<RangedWeapon*>(weapon)) UpdateAmmoText(ranged);
}

void WeaponController::RechargeStarted(Weapon* weapon) {
    if (auto* ranged = dynamic_cast<RangedWeapon*>(weapon)) ranged->PlayRechargeSound(AudioSource.Get());
}

// Every weapon gets its sound, but just a ranged one gets flash and kick. The flash is for any
// owner, while MakeShotFireKick returns early without a player.
void WeaponController::PerformAttackEvent(Weapon* weapon) {
    if (!weapon) return;
    weapon->PlayAttackSound(AudioSource.Get());
    if (auto* ranged = dynamic_cast<RangedWeapon*>(weapon)) {
        MakeShotFlash(ranged->Muzzle.Get(), ranged->GunSfx.Get());
        MakeShotFireKick(ranged->FireKickPower);
    }
}

void WeaponController::InflictDamageEvent(Weapon* weapon, Character::HitEntity* owner,
                                          Character::HitEntity* victim, const engine::Vector3& hitPos,
                                          const engine::Vector3& hitVector) {
    if (!weapon || !victim) return;
    float damage = weapon->Damage;
    // Scales a local copy, leaving the weapon's own Damage alone: 20 with a multiplier of 1.5 hits
    // for 30. The multiplier starts at 0, but Initialization fills it right after it finds the
    // player, so other characters' blows go out unscaled and the player's use the stat.
    if (player.Get() && weapon->WeaponType == WeaponType::Melee) damage *= meleeWeaponDamageMultipler;
    victim->OnHit(weapon->WeaponDamageType, owner, damage, hitPos, hitVector);
}

void WeaponController::MakeShotFlash(engine::Transform* muzzle,
                                     Character::CharacterController::GunSFX* gunSfx) {
    if (!muzzle) return;
    WeaponManager* manager = WeaponManager::Instance();
    if (!manager) {
        // The flag limits the warning to one per controller instead of one per shot.
        if (!toldNoFlash_)
            engine::Log::Warning("No WeaponManager in the scene: shots show no muzzle flash", this);
        toldNoFlash_ = true;
        return;
    }
    manager->StartShootSFX(muzzle, gunSfx);
}

void WeaponController::MakeShotFireKick(float kickPower) {
    if (!player.Get()) return;
    CameraSystem::EffectManager* effects = CameraSystem::EffectManager::Instance();
    if (!effects) return;
    // The cast also covers a null result from Create. The angle is set before Play, so the effect
    // starts with this weapon's kick.
    if (auto* kick =
            dynamic_cast<CameraSystem::FireKick*>(effects->Create(CameraSystem::EffectType::FireKick))) {
        kick->KickAngle = kickPower;
        kick->Play();
    }
}

// Without a weapon the request is dropped and an earlier pending attack remains. The method value
// decides which of Victim and Direction AttackWithWeapon reads, so leftovers from other overloads
// do no harm.
void WeaponController::Attack() {
    if (CurrentWeapon()) attackTargetParameters.AttackMethod = AttackMethod::Attack;
}

void WeaponController::Attack(Character::HitEntity* victim) {
    if (!CurrentWeapon()) return;
    attackTargetParameters.AttackMethod = AttackMethod::AttackEntity;
    attackTargetParameters.Victim = victim;
}

void WeaponController::Attack(const engine::Vector3& direction) {
    if (!CurrentWeapon()) return;
    attackTargetParameters.AttackMethod = AttackMethod::AttackByDirection;
    attackTargetParameters.Direction = direction;
}

// A missing weapon is passed over in silence, whereas a method outside the three cases logs an
// error.
void WeaponController::AttackWithWeapon() {
    Weapon* w = CurrentWeapon();
    switch (attackTargetParameters.AttackMethod) {
        case AttackMethod::Attack:
            if (w) w->Attack(Owner.Get());
            break;
        case AttackMethod::AttackByDirection:
            if (w) w->Attack(Owner.Get(), attackTargetParameters.Direction);
            break;
        case AttackMethod::AttackEntity:
            if (w) w->Attack(Owner.Get(), attackTargetParameters.Victim);
            break;
        default:
            engine::Log::Error("Unsupported attack method!", this);
    }
}

void WeaponController::MeleeWeaponAttack(int attackState) {
    if (auto* melee = dynamic_cast<MeleeWeapon*>(CurrentWeapon())) melee->MeleeAttack(attackState);
}

// The weapon in hand takes precedence over earlier ones of the same type; otherwise the first
// match in the list gets the ammunition, and without a match nothing happens.
void WeaponController::AddAmmoByType(::DunorGame::Weapon::RangedWeaponType type) {
    RangedWeapon* target = nullptr;
    if (auto* current = dynamic_cast<RangedWeapon*>(CurrentWeapon());
        current && current->RangedWeaponType == type)
        target = current;
    for (size_t i = 0; !target && i < Weapons.size(); ++i)
        if (auto* r = dynamic_cast<RangedWeapon*>(Weapons[i].Get()); r && r->RangedWeaponType == type)
            target = r;
    if (!target) return;
    // Adds one cartridge's worth to the reserve: a capacity of 30 turns 45 into 75. The profile
    // below stores the total from AmmoCount, so it must be read after this.
    target->AmmoOutOfCartridgeCount += target->AmmoCartridgeCapacity;
    if (target == currentWeapon.Get()) UpdateAmmoText(target);
    if (Shop::PlayerStoreProfile* profile = playerProfile.Get())
        profile->SaveWeaponsAmmo(target, target->AmmoCount());
}

void WeaponController::AddAmmoSpecificWeapon(RangedWeapon* weapon) {
    if (!weapon) return;
    if (JointAmmoContainer* container = weapon->AmmoContainer.Get())
        container->SetAmmoCount(container->AmmoCount() + weapon->AmmoCartridgeCapacity);
    else
        weapon->AmmoOutOfCartridgeCount += weapon->AmmoCartridgeCapacity;
    // The counter shows the weapon in hand, so filling another one must not overwrite it.
    if (weapon == currentWeapon.Get()) UpdateAmmoText(weapon);
}

// Acts on an empty cartridge and leaves a partly filled one alone. It calls RechargeFinish
// directly instead of starting a recharge.
void WeaponController::CheckReloadOnWakeUp() {
    if (auto* ranged = dynamic_cast<RangedWeapon*>(CurrentWeapon());
        ranged && ranged->AmmoInCartridgeCount() <= 0)
        ranged->RechargeFinish();
}

// Does nothing for a unique weapon or one whose list value has no name. The character's own
// profile is preferred, then the shared instance if there is one; with either, this method changes
// the status and leaves the list alone.
void WeaponController::LoseWeapon(const Weapon* weapon) {
    if (!weapon || weapon->Unique) return;
    const std::string* name = engine::EnumNames::NameOf(weapon->WeaponNameInList);
    if (!name) return;
    Shop::PlayerStoreProfile* profile = playerProfile.Get();
    if (!profile && Shop::PlayerStoreProfile::HasInstance()) profile = Shop::PlayerStoreProfile::Instance();
    if (profile) {
        profile->ChangeWeaponStatus(*name, false);
        return;
    }
    // A character without a store profile: its flag goes and the weapon leaves the list all the same.
    BaseProfile::StoreValue<bool>(false, *name);
    // Dropping const is harmless here, as RemoveWeaponFromList just compares the pointer.
    RemoveWeaponFromList(const_cast<Weapon*>(weapon));
}

void WeaponController::LostCurrentWeapon() {
    LoseWeapon(CurrentWeapon());
}

void WeaponController::LostHalfOfAllWeapon() {
    const int n = static_cast<int>(Weapons.size());
    if (n <= 1) return;
    // With two weapons nothing lies between first and last, so the second one goes, unless
    // LoseWeapon finds it unique.
    if (n == 2) {
        LoseWeapon(Weapons[1].Get());
        return;
    }
    // Never the first or the last; drawn without replacement so that the draw ends when too few
    // weapons are eligible.
    std::vector<engine::Ref<Weapon>> eligible;
    for (int i = 1; i < n - 1; ++i) {
        Weapon* w = Weapons[static_cast<size_t>(i)].Get();
        if (!w || w->Unique) continue;
        // LoseWeapon works by name, so two weapons sharing a name enter the draw once; otherwise
        // one loss could use up two draws.
        if (std::none_of(eligible.begin(), eligible.end(), [&](const engine::Ref<Weapon>& e) {
                return e->WeaponNameInList == w->WeaponNameInList;
            }))
            eligible.emplace_back(w);
    }
    std::vector<engine::Ref<Weapon>> chosen;
    // Seven weapons give (7 - 1) / 2 = 3 draws from places 1 to 5; three weapons give one draw
    // from place 1.
    for (int k = (n - 1) / 2; k > 0 && !eligible.empty(); --k) {
        // The result is used directly as an index, so this relies on Range leaving out its upper
        // bound.
        const int pick = engine::Random::Range(0, static_cast<int>(eligible.size()));
        chosen.push_back(eligible[static_cast<size_t>(pick)]);
        eligible.erase(eligible.begin() + pick);
    }
    // Losing starts after the draw is complete, because LoseWeapon can erase from Weapons and
    // shift the places the draw was based on.
    for (const engine::Ref<Weapon>& w : chosen) LoseWeapon(w.Get());
}

// Also registers the store profile and ShootingAssistant, so one call covers all three. The casts
// pick one overload each of Attack and InitWeapon.
void WeaponController::Register(engine::TypeRegistry& r) {
    r.Type<WeaponController>("DunorGame.Weapon.WeaponController")
        .Base<engine::Behaviour>()
        .Field("AudioSource", &WeaponController::AudioSource)
        .Field("AmmoText", &WeaponController::AmmoText)
        .Field("WeaponImage", &WeaponController::WeaponImage)
        .Field("Weapons", &WeaponController::Weapons)
        .Field("AimOffset", &WeaponController::AimOffset)
        .Method("Attack", static_cast<void (WeaponController::*)()>(&WeaponController::Attack))
        .Method("AttackWithWeapon", &WeaponController::AttackWithWeapon)
        .Method("SwitchWeapon", &WeaponController::SwitchWeapon)
        .Method("InitWeapon",
                static_cast<void (WeaponController::*)(const std::string&)>(&WeaponController::InitWeapon));
    Shop::PlayerStoreProfile::Register(r);
    Character::ShootingAssistant::Register(r);
}

}  // namespace DunorGame::Weapon

namespace DunorGame::Character {

void ShootingAssistant::WeaponControllerInitialize(engine::Animator* animator) {
    weaponController = animator ? animator->GetComponent<Weapon::WeaponController>() : nullptr;
    if (!weaponController.Get()) engine::Log::Error("Can't find WeaponController", animator);
}

// Looks the controller up on first use and keeps it for later entries.
void ShootingAssistant::OnStateEnter(engine::Animator* animator, const engine::AnimatorStateInfo&, int) {
    if (!weaponController.Get()) WeaponControllerInitialize(animator);
    // Sets the playback speed to shots per second: a delay of 0.5 gives 2. A delay of zero leaves
    // the parameter untouched and avoids dividing by zero.
    if (Weapon::WeaponController* controller = weaponController.Get(); controller && animator)
        if (Weapon::Weapon* w = controller->CurrentWeapon(); w && w->AttackDelay > 0)
            animator->SetFloat("ShootSpeed", 1.0f / w->AttackDelay);
    // Cleared on entry, so a state left before 0.9 of its length still fires when it is entered
    // again.
    shooted = false;
}

void ShootingAssistant::OnStateUpdate(engine::Animator*, const engine::AnimatorStateInfo& info, int) {
    if (!shooted) {
        if (Weapon::WeaponController* controller = weaponController.Get()) controller->AttackWithWeapon();
        shooted = true;
    }
    // Comes after the firing check, so the next attack falls on the following update: fire at 0,
    // nothing at 0.5, clear at 0.92, fire on the update after that.
    if (info.normalizedTime > 0.9f) shooted = false;
}

void ShootingAssistant::Register(engine::TypeRegistry& r) {
    r.Type<ShootingAssistant>("DunorGame.Character.ShootingAssistant")
        .Base<engine::StateHook>()
        .Field("shooted", &ShootingAssistant::shooted);
}

}  // namespace DunorGame::Character
