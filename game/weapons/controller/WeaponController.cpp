#include "game/weapons/controller/WeaponController.h"

#include <algorithm>
#include <numeric>

#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"
#include "game/characters/damage/HitEntity.h"
#include "game/core/profile/BaseProfile.h"

namespace DunorGame::Weapon {

using GlobalComponent::BaseProfile;

void WeaponController::Initialization() {
    Owner = GetComponent<Character::HitEntity>();
    if (!Owner.Get()) engine::Log::Error("Can't find owner!");
    if (Weapons.empty())
        for (Weapon* w : GetComponentsInChildren<Weapon>(true)) Weapons.push_back(w);
    for (size_t i = 0; i < Weapons.size(); ++i)
        if (Weapon* w = Weapons[i].Get()) w->GetGameObject()->SetActive(i == 0);
    currentIndex_ = 0;
    current_ = nullptr;
    pending_ = {};
}

Weapon* WeaponController::CurrentWeapon() {
    if (!current_.Get() && !Weapons.empty())
        current_ =
            Weapons[static_cast<size_t>(std::clamp(currentIndex_, 0, static_cast<int>(Weapons.size()) - 1))];
    return current_.Get();
}

void WeaponController::MakeCurrent(int index) {
    if (Weapon* old = current_.Get()) {
        old->DeInit();
        old->GetGameObject()->SetActive(false);
    }
    currentIndex_ = index;
    current_ = Weapons[static_cast<size_t>(index)];
    Weapon* w = current_.Get();
    if (!w) return;
    w->Init();
    if (engine::Text* text = AmmoText.Get()) {
        auto* ranged = dynamic_cast<RangedWeapon*>(w);
        text->GetGameObject()->SetActive(ranged && !dynamic_cast<EnergyAmmoRangedWeapon*>(w));
        if (ranged) UpdateAmmoText(ranged);
    }
}

void WeaponController::InitWeapon(const std::string& name) {
    if (Weapons.empty()) return;
    int index = 0;
    for (size_t i = 0; i < Weapons.size(); ++i)
        if (Weapons[i].Get() && Weapons[i]->GetGameObject()->GetName() == name) {
            index = static_cast<int>(i);
            break;
        }
    MakeCurrent(index);
}

void WeaponController::SwitchWeapon(bool right) {
    const int n = static_cast<int>(Weapons.size());
    if (n < 2) return;
    MakeCurrent(((currentIndex_ + (right ? 1 : -1)) % n + n) % n);
}

bool WeaponController::ActivateWeaponByType(::DunorGame::Weapon::WeaponType type) {
    if (Weapons.size() < 2) return false;
    for (size_t i = 0; i < Weapons.size(); ++i) {
        Weapon* w = Weapons[i].Get();
        if (!w || w->WeaponType != type) continue;
        if (auto* ranged = dynamic_cast<RangedWeapon*>(w); ranged && ranged->AmmoCount() <= 0) continue;
        MakeCurrent(static_cast<int>(i));
        return true;
    }
    return false;
}

void WeaponController::Attack() {
    if (CurrentWeapon()) pending_ = {AttackMethod::Attack, nullptr, {}};
}

void WeaponController::Attack(Character::HitEntity* victim) {
    if (CurrentWeapon()) pending_ = {AttackMethod::AttackEntity, victim, {}};
}

void WeaponController::Attack(const engine::Vector3& direction) {
    if (CurrentWeapon()) pending_ = {AttackMethod::AttackByDirection, nullptr, direction};
}

void WeaponController::MeleeWeaponAttack(int attackState) {
    if (auto* melee = dynamic_cast<MeleeWeapon*>(CurrentWeapon())) melee->MeleeAttack(attackState);
}

void WeaponController::CheckReloadOnWakeUp() {
    if (auto* ranged = dynamic_cast<RangedWeapon*>(CurrentWeapon());
        ranged && ranged->AmmoInCartridgeCount() <= 0)
        ranged->RechargeFinish();
}

void WeaponController::AddAmmoByType(::DunorGame::Weapon::RangedWeaponType type) {
    RangedWeapon* target = nullptr;
    if (auto* current = dynamic_cast<RangedWeapon*>(CurrentWeapon());
        current && current->RangedWeaponType == type)
        target = current;
    for (size_t i = 0; !target && i < Weapons.size(); ++i)
        if (auto* r = dynamic_cast<RangedWeapon*>(Weapons[i].Get()); r && r->RangedWeaponType == type)
            target = r;
    if (target) AddAmmoSpecificWeapon(target);
}

void WeaponController::AddAmmoSpecificWeapon(RangedWeapon* weapon) {
    if (!weapon) return;
    weapon->AmmoOutOfCartridgeCount += weapon->AmmoCartridgeCapacity;
    if (weapon == CurrentWeapon()) UpdateAmmoText(weapon);
}

bool WeaponController::CheckIsThisWeaponControllerWeapon(const Weapon* weapon) const {
    return weapon && std::any_of(Weapons.begin(), Weapons.end(),
                                 [&](const engine::Ref<Weapon>& w) { return w.Get() == weapon; });
}

void WeaponController::MarkNotOwned(const Weapon* weapon) {
    if (!weapon || weapon->Unique) return;
    const std::string* name = engine::EnumNames::NameOf(weapon->WeaponNameInList);
    if (name) BaseProfile::StoreValue<bool>(false, *name);
}

void WeaponController::LostCurrentWeapon() {
    MarkNotOwned(CurrentWeapon());
}

void WeaponController::LostHalfOfAllWeapon() {
    const int n = static_cast<int>(Weapons.size());
    if (n == 2) {
        MarkNotOwned(Weapons[1].Get());
        return;
    }
    if (n < 3) return;
    // From the second to the last but one, non-unique only.
    std::vector<int> candidates;
    for (int i = 1; i < n - 1; ++i)
        if (Weapons[static_cast<size_t>(i)].Get() && !Weapons[static_cast<size_t>(i)]->Unique)
            candidates.push_back(i);
    for (int k = 0, lost = 0; lost < (n - 1) / 2 && !candidates.empty(); ++k, ++lost) {
        const int pick = engine::Random::Range(0, static_cast<int>(candidates.size()));
        MarkNotOwned(Weapons[static_cast<size_t>(candidates[static_cast<size_t>(pick)])].Get());
        candidates.erase(candidates.begin() + pick);
    }
}

void WeaponController::UpdateAmmoText(RangedWeapon* weapon) {
    engine::Text* text = AmmoText.Get();
    if (!text || !weapon) return;
    text->text = std::to_string(weapon->AmmoCount());
}

void PlayerStoreProfile::InitWeaponsProfile() {
    auto* controller = GetComponent<WeaponController>();
    if (!controller) return;
    for (Weapon* w : GetComponentsInChildren<Weapon>(true)) {
        const std::string* name = engine::EnumNames::NameOf(w->WeaponNameInList);
        if (!name || controller->CheckIsThisWeaponControllerWeapon(w)) continue;
        if (BaseProfile::ResolveValue<bool>(*name, false)) controller->Weapons.push_back(w);
    }
}

void PlayerStoreProfile::SetMoney(int value) {
    BaseProfile::StoreValue<int>(value, "Money");
}

void WeaponController::Register(engine::TypeRegistry& r) {
    r.Type<WeaponController>("DunorGame.Weapon.WeaponController")
        .Base<engine::Behaviour>()
        .Field("Weapons", &WeaponController::Weapons)
        .Field("AmmoText", &WeaponController::AmmoText)
        .Field("AimOffset", &WeaponController::AimOffset);
    r.Type<PlayerStoreProfile>("DunorGame.Weapon.PlayerStoreProfile").Base<engine::Behaviour>();
}

}  // namespace DunorGame::Weapon
