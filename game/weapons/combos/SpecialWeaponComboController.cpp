/*
 * Ties one weapon's kill combo to a list of boosts. The manager's weapon event reaches OnCombo,
 * which shows the meter and starts the effects whose threshold has been met. A finisher, or a call
 * to DisallowCombo, locks the controller until stopCDTime, and Update releases it through
 * ResetCombo. The player's death and vehicle changes stop the listed effects.
 */
#include "game/weapons/combos/SpecialWeaponComboController.h"

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "game/characters/death/PlayerDieManager.h"
#include "game/characters/interactions/PlayerInteractionsManager.h"
#include "game/characters/player/Player.h"
#include "game/weapons/kinds/Weapon.h"

namespace DunorGame::Weapon {

namespace {

// Falls back to the number when the enum value has no registered name.
std::string MemberName(Shop::WeaponNameList w) {
    const std::string* name = engine::EnumNames::NameOf(w);
    return name ? *name : std::to_string(static_cast<int>(w));
}

}  // namespace

void SpecialWeaponComboController::Start() {
    if (ComboManager* manager = ComboManager::Instance())
        manager->WeaponComboEvent.Add(this, &SpecialWeaponComboController::OnCombo);
    // A weapon set in the scene data wins; otherwise the one on the same object is used. With
    // neither, the error is logged and OnCombo turns every combo away.
    if (!LinkedWeapon) LinkedWeapon = GetComponent<Weapon>();
    if (!LinkedWeapon) engine::Log::Error("Не выставленно комбо-оружие", this);
    if (Character::PlayerDieManager* deaths = Character::PlayerDieManager::Instance())
        deaths->PlayerDiedEvent.Add(this, &SpecialWeaponComboController::OnPlayerDie);
    if (Character::PlayerInteractionsManager::HasInstance())
        if (Character::Player* player = Character::PlayerInteractionsManager::Instance().Player())
            player->PlayerGetInOutVehicleEvent.Add(this, &SpecialWeaponComboController::OnPlayerEnterVehicle);
}

// Polled each frame because nothing else ends the cooldown.
void SpecialWeaponComboController::Update() {
    ResetCombo();
}

void SpecialWeaponComboController::HideMeter() {
    if (ComboManager* manager = ComboManager::Instance()) manager->UpdateComboMeter(0, "", false);
}

// Runs on every announced weapon combo, including other weapons' and those during the cooldown;
// these only ask for the meter to be hidden.
void SpecialWeaponComboController::OnCombo(ComboManager::ComboInfo& comboInfo) {
    Weapon* weapon = LinkedWeapon.Get();
    // Without a weapon there is nothing whose combos this controller could own.
    if (!weapon || comboInfo.WeaponNameInList != weapon->WeaponNameInList || !comboAllowed) {
        HideMeter();
        return;
    }
    const int m = comboInfo.ComboMultiplier;
    if (DebugLog)
        engine::Log::Info(
            "X" + std::to_string(m) + " weaponCOMBO with " + MemberName(weapon->WeaponNameInList) + "!",
            this);
    if (ComboManager* manager = ComboManager::Instance())
        manager->UpdateComboMeter(
            m, weapon->Name.empty() ? MemberName(weapon->WeaponNameInList) : weapon->Name, true);
    // Indices, not iterators: a boost's start may be anything, and the list stays as it is.
    for (size_t t = 0; t < comboEffectTriggers.size(); ++t) {
        const int wanted = comboEffectTriggers[t].TriggerComboMultiplier;
        // The threshold is a minimum, not an exact match: at a count of 3, a trigger of 2 fires
        // again and a trigger of 5 waits. Zero fires at any count.
        if (wanted > m && wanted != 0) continue;
        for (size_t e = 0; e < comboEffectTriggers[t].ComboEffects.size(); ++e) {
            ComboManager::BaseComboEffect* effect = comboEffectTriggers[t].ComboEffects[e].Get();
            if (!effect) continue;
            // The stop comes before the finisher's own start, or it would end the finisher as
            // well. The loop then goes on, so effects listed earlier are stopped while those
            // listed later still start.
            if (effect->IsFinisher) {
                StopAllEffects();
                comboAllowed = false;
                // The lock lasts as long as the finisher's effectDuration: started at 30 with a
                // duration of 5, it holds until 35.
                stopCDTime = engine::Time::GameTime() + effect->EffectDuration();
            }
            effect->StartEffect(comboInfo);
        }
    }
}

// Calls the stop on every listed effect whether or not it is running, so each StopEffect has to
// cope with being called while idle, as EnrageCombo's does.
void SpecialWeaponComboController::StopAllEffects() {
    for (ComboEffectTrigger& trigger : comboEffectTriggers)
        for (auto& effect : trigger.ComboEffects)
            if (ComboManager::BaseComboEffect* e = effect.Get()) e->StopEffect();
}

void SpecialWeaponComboController::OnPlayerDie(float) {
    StopAllEffects();
}

// The flag is ignored, so the effects stop whichever value the vehicle event carries.
void SpecialWeaponComboController::OnPlayerEnterVehicle(bool) {
    StopAllEffects();
}

// A stopCDTime of 0 means no cooldown is running. Kills made during the lock still raised the
// manager's weapon count, so it is reset here and the next kill counts as 1 instead of carrying
// them on.
void SpecialWeaponComboController::ResetCombo() {
    if (stopCDTime == 0 || engine::Time::GameTime() < stopCDTime) return;
    comboAllowed = true;
    stopCDTime = 0;
    if (ComboManager* manager = ComboManager::Instance()) manager->ResetWeaponCombo();
    HideMeter();
}

// Uses the same lock as a finisher but leaves running effects alone. A later call replaces the
// deadline, even with an earlier one.
void SpecialWeaponComboController::DisallowCombo(float cooldown) {
    comboAllowed = false;
    stopCDTime = engine::Time::GameTime() + cooldown;
}

void SpecialWeaponComboController::Register(engine::TypeRegistry& r) {
    r.Type<ComboEffectTrigger>("DunorGame.Weapon.SpecialWeaponComboController.ComboEffectTrigger")
        .Field("TriggerComboMultiplier", &ComboEffectTrigger::TriggerComboMultiplier)
        .Field("ComboEffects", &ComboEffectTrigger::ComboEffects);
    // The two methods are registered by name, so renaming one in C++ must leave its string as it
    // is for callers that look it up.
    r.Type<SpecialWeaponComboController>("DunorGame.Weapon.SpecialWeaponComboController")
        .Base<engine::Behaviour>()
        .Field("DebugLog", &SpecialWeaponComboController::DebugLog)
        .Field("LinkedWeapon", &SpecialWeaponComboController::LinkedWeapon)
        .Field("comboEffectTriggers", &SpecialWeaponComboController::comboEffectTriggers)
        .Method("StopAllEffects", &SpecialWeaponComboController::StopAllEffects)
        .Method("DisallowCombo", &SpecialWeaponComboController::DisallowCombo);
}

}  // namespace DunorGame::Weapon
