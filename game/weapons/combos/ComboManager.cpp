/*
 * Turns the player's kills into two running counts and announces them through two events.
 * EntityManager's kill event drives ComboCount, which updates the shared ComboInfo structs and
 * hands them to the listeners by reference. Update closes the combo once the kill window has
 * passed and moves the meter's slider. Start has to run first, since it subscribes to the kills
 * and fixes the window length. The base effect and visual classes that boosts derive from are
 * implemented at the end.
 */
#include "game/weapons/combos/ComboManager.h"

#include <algorithm>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/characters/death/PlayerDieManager.h"
#include "game/characters/interactions/PlayerInteractionsManager.h"
#include "game/characters/player/Player.h"
#include "game/characters/registry/EntityManager.h"
#include "game/core/quality/QualityManager.h"
#include "game/vehicles/status/VehicleStatus.h"
#include "game/weapons/controller/WeaponController.h"
#include "game/weapons/kinds/Weapon.h"

namespace DunorGame::Weapon {

namespace {

using Shop::WeaponNameList;

// One shared slot holds the current manager; as a local static it is built on first use, so no
// other static's start-up order matters.
engine::Ref<ComboManager>& Recorded() {
    static engine::Ref<ComboManager> instance;
    return instance;
}

// A value without a registered name is logged as its number.
std::string NameOf(WeaponNameList w) {
    const std::string* name = engine::EnumNames::NameOf(w);
    return name ? *name : std::to_string(static_cast<int>(w));
}

bool PlayerInVehicle() {
    return Character::PlayerInteractionsManager::HasInstance() &&
           Character::PlayerInteractionsManager::Instance().inVehicle;
}

}  // namespace

// The scene is searched only while the slot is empty; after OnDestroy clears it, the next call
// searches again.
ComboManager* ComboManager::Instance() {
    if (!Recorded().Get()) Recorded() = engine::FindObjectOfType<ComboManager>();
    return Recorded().Get();
}

// The division is between integers, so the fraction is dropped before mult applies: 20 pedestrians
// with mult 1 give 4 seconds, not 4.5.
float ComboManager::AutoWindow(int pedestrianCount, float mult) {
    // A stored count of 0 (or less) would divide by zero; one pedestrian is the smallest crowd.
    return mult * static_cast<float>(90 / std::max(pedestrianCount, 1));
}

void ComboManager::Awake() {
    if (!Recorded().Get()) Recorded() = this;
}

// Only the recorded manager clears the slot; a second one being destroyed must not unregister the
// first.
void ComboManager::OnDestroy() {
    if (Recorded().Get() == this) Recorded().Reset();
}

void ComboManager::Start() {
    Character::EntityManager::Instance().PlayerKillEvent.Add(this, &ComboManager::ComboCount);
    if (Character::PlayerDieManager* deaths = Character::PlayerDieManager::Instance())
        deaths->PlayerDiedEvent.Add(this, &ComboManager::OnPlayerDie);
    if (Character::PlayerInteractionsManager::HasInstance())
        player = Character::PlayerInteractionsManager::Instance().Player();
    // Without a player this stays null, and ComboCount can then credit a kill only to an ability.
    if (Character::Player* p = player.Get()) weaponController = p->WeaponController();
    if (AutoCalculateMaxTime)
        MaxTimeBetweenKills =
            AutoWindow(GlobalComponent::Quality::QualityManager::CountPedestrians(), AutoCalculateMult);
    // The counting code reads this private copy, so a change to the public field after Start does
    // not alter the window in force.
    maxTimeBetweenKills = MaxTimeBetweenKills;
}

void ComboManager::ComboCount(Character::HitEntity* enemy) {
    // A destroyed vehicle is not a kill here: it returns before the kill time is touched, so it
    // neither raises a count nor prolongs the window.
    if (!enemy || dynamic_cast<Vehicle::VehicleStatus*>(enemy)) return;
    const float now = engine::Time::GameTime();
    WeaponNameList w = WeaponNameList::None;
    // No previous weapon means that no weapon combo is open, so the first kill after a reset
    // counts however long ago the last one was.
    if (now - previousKillTime <= maxTimeBetweenKills || previousWeapon == WeaponNameList::None) {
        w = enemy->KilledByAbillity;
        // An ability recorded on the victim takes precedence; the weapon in hand at this moment is
        // only the fallback.
        if (w == WeaponNameList::None)
            if (WeaponController* wc = weaponController.Get())
                if (Weapon* current = wc->CurrentWeapon()) w = current->WeaponNameInList;
        overallComboInfo.ComboMultiplier += 1;
        overallComboInfo.LastVictim = enemy;
        overallComboInfo.WeaponNameInList = w;
        // Another weapon restarts this count at 1 while the overall count goes on. From a fresh
        // start, kills with A, A, B give weapon counts 1, 2, 1 and overall counts 1, 2, 3.
        weaponComboInfo.ComboMultiplier = w == previousWeapon ? weaponComboInfo.ComboMultiplier + 1 : 1;
        weaponComboInfo.WeaponNameInList = w;
        weaponComboInfo.LastVictim = enemy;
    }
    previousKillTime = now;
    previousWeapon = w;
    OverallComboEvent.Invoke(overallComboInfo);
    // Kills made from a vehicle still change the weapon count above, but its listeners are not
    // told, so such a kill starts no weapon boosts.
    if (!PlayerInVehicle()) WeaponComboEvent.Invoke(weaponComboInfo);
    if (DebugLog) {
        const std::string& victim = enemy->GetGameObject()->GetName();
        engine::Log::Info(victim + " killed. X" + std::to_string(overallComboInfo.ComboMultiplier) +
                              " overallCOMBO by " + NameOf(overallComboInfo.WeaponNameInList),
                          this);
        engine::Log::Info(victim + " killed. X" + std::to_string(weaponComboInfo.ComboMultiplier) +
                              " weaponCOMBO by " + NameOf(weaponComboInfo.WeaponNameInList),
                          this);
    }
}

void ComboManager::Update() {
    const float now = engine::Time::GameTime();
    // Clearing previousWeapon along with the counts is what lets the next kill open a new combo in
    // ComboCount.
    if (now - previousKillTime > maxTimeBetweenKills) {
        overallComboInfo.ComboMultiplier = 0;
        weaponComboInfo.ComboMultiplier = 0;
        previousWeapon = WeaponNameList::None;
    }
    const float left = TimeLeft();
    // The exact comparison with 0 works because TimeLeft clamps to a literal 0. A previousKillTime
    // of 0 means no kill has happened yet, so there is no meter to hide.
    if (left == 0 && previousKillTime != 0) UpdateComboMeter(0, "", false);
    // The slider shows the share of the window that remains: with a window of 4 and a kill at 10,
    // time 11 gives 3 / 4 = 0.75. The test for a positive window avoids dividing by zero.
    if (engine::Slider* slider = ComboMeterSlider.Get())
        if (slider->GetGameObject()->ActiveInHierarchy() && maxTimeBetweenKills > 0)
            slider->SetValue(left / maxTimeBetweenKills);
}

void ComboManager::OnPlayerDie(float) {
    UpdateComboMeter(0, "", false);
    ResetWeaponCombo();
}

// Does nothing unless both the text and the slider are set. Only a show stamps the time, so a hide
// never blocks the show that follows it, while a show at 5.0 makes a hide at 5.0 return early.
void ComboManager::UpdateComboMeter(int comboMult, const std::string& weaponName, bool setActive) {
    engine::Text* text = ComboMeterText.Get();
    engine::Slider* slider = ComboMeterSlider.Get();
    if (!text || !slider) return;
    const float now = engine::Time::GameTime();
    if (now - previousComboMeterUpdateTime < ComboMeterUpdateCooldown) return;
    text->GetGameObject()->SetActive(setActive);
    slider->GetGameObject()->SetActive(setActive);
    if (!setActive) return;
    text->text = "X" + std::to_string(comboMult) + " COMBO with " + weaponName;
    previousComboMeterUpdateTime = now;
}

// Leaves the overall count and the kill time alone, so the overall combo survives the player's
// death or a finisher's cooldown as long as its window lasts.
void ComboManager::ResetWeaponCombo() {
    previousWeapon = WeaponNameList::None;
    weaponComboInfo.WeaponNameInList = WeaponNameList::None;
    weaponComboInfo.ComboMultiplier = 0;
}

float ComboManager::KillingDellay() const {
    return engine::Time::GameTime() - previousKillTime;
}

// Clamped so that an expired window reads as 0 and never as a negative time.
float ComboManager::TimeLeft() const {
    return std::max(0.0f, previousKillTime + maxTimeBetweenKills - engine::Time::GameTime());
}

// The visual waits for its threshold: with MultToStartVFX 3, a count of 2 starts nothing and a
// count of 3 does. A derived effect that wants the visual has to call this.
void ComboManager::BaseComboEffect::StartEffect(ComboInfo& comboInfo) {
    if (BaseComboVFX* vfx = VFX.Get())
        if (MultToStartVFX <= static_cast<float>(comboInfo.ComboMultiplier)) vfx->StartVFX();
}

// Only the visual, also for boosts that end their own run in the parameterless stop.
void ComboManager::BaseComboEffect::StopEffect(ComboInfo&) {
    if (BaseComboVFX* vfx = VFX.Get()) vfx->StopVFX();
}

void ComboManager::BaseComboEffect::StopEffect() {
    if (BaseComboVFX* vfx = VFX.Get()) vfx->StopVFX();
}

// The escaped letter in the AutoCalculateMaxTime key has to stay; a Latin C would make a different
// key from the one in the scene data.
void ComboManager::Register(engine::TypeRegistry& r) {
    r.Type<ComboManager>("DunorGame.Weapon.ComboManager")
        .Base<engine::Behaviour>()
        .Field("DebugLog", &ComboManager::DebugLog)
        .Field("MaxTimeBetweenKills", &ComboManager::MaxTimeBetweenKills)
        .Field("Auto\u0421alculateMaxTime", &ComboManager::AutoCalculateMaxTime)
        .Field("AutoCalculateMult", &ComboManager::AutoCalculateMult)
        .Field("ComboMeterText", &ComboManager::ComboMeterText)
        .Field("ComboMeterSlider", &ComboManager::ComboMeterSlider)
        .Field("ComboMeterUpdateCooldown", &ComboManager::ComboMeterUpdateCooldown);
}

void ComboManager::BaseComboEffect::Register(engine::TypeRegistry& r) {
    r.Type<BaseComboEffect>("DunorGame.Weapon.ComboManager.BaseComboEffect")
        .Base<engine::Behaviour>()
        .Field("DebugLog", &BaseComboEffect::DebugLog)
        .Field("IsFinisher", &BaseComboEffect::IsFinisher)
        .Field("effectDuration", &BaseComboEffect::effectDuration)
        .Field("VFX", &BaseComboEffect::VFX)
        .Field("MultToStartVFX", &BaseComboEffect::MultToStartVFX);
}

void ComboManager::BaseComboVFX::Register(engine::TypeRegistry& r) {
    r.Type<BaseComboVFX>("DunorGame.Weapon.ComboManager.BaseComboVFX")
        .Base<engine::Behaviour>()
        .Field("DebugLog", &BaseComboVFX::DebugLog)
        .Field("effectDuration", &BaseComboVFX::effectDuration);
}

}  // namespace DunorGame::Weapon
