#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/weapons/WeaponNameList.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace DunorGame::Character {
class HitEntity;
class Player;
}  // namespace DunorGame::Character

namespace DunorGame::Weapon {

class WeaponController;

// Counts the player's kills that follow each other within the kill window: the overall combo over all
// kills, the weapon combo over consecutive kills with one weapon or ability. Special weapons listen to
// the weapon combo; the HUD meter counts the window down.
class ComboManager : public engine::Behaviour {
  public:
    struct ComboInfo {
        Shop::WeaponNameList WeaponNameInList = Shop::WeaponNameList::None;
        int ComboMultiplier = 0;
        engine::Ref<Character::HitEntity> LastVictim;
    };
    class BaseComboEffect;
    class BaseComboVFX;
    using ComboDelegate = engine::Event<ComboInfo&>;

    bool DebugLog = false;
    // Seconds; replaced by the computed window when AutoCalculateMaxTime is set.
    float MaxTimeBetweenKills = 3;
    // Scene data spells this key with a Cyrillic Es as its fifth letter.
    bool AutoCalculateMaxTime = true;
    float AutoCalculateMult = 1;
    engine::Ref<engine::Text> ComboMeterText;
    engine::Ref<engine::Slider> ComboMeterSlider;
    // Seconds after a shown update in which later updates are ignored, so that a hide from a second
    // controller answering the same kill does not undo the first one's show.
    float ComboMeterUpdateCooldown = 0.01f;
    ComboDelegate OverallComboEvent;
    ComboDelegate WeaponComboEvent;

    // Found in the scene on first use; null without one.
    static ComboManager* Instance();
    // The window for a stored pedestrian count (at least 1) and factor: mult x (90 div count).
    static float AutoWindow(int pedestrianCount, float mult);

    ComboInfo& WeaponComboInfo() { return weaponComboInfo; }
    ComboInfo& OverallComboInfo() { return overallComboInfo; }
    float MaxTimeInForce() const { return maxTimeBetweenKills; }

    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;

    void ComboCount(Character::HitEntity* enemy);
    void OnPlayerDie(float deathTime);
    void UpdateComboMeter(int comboMult, const std::string& weaponName, bool setActive);
    void ResetWeaponCombo();
    float KillingDellay() const;
    float TimeLeft() const;

    static void Register(engine::TypeRegistry& registry);

  private:
    engine::Ref<Character::Player> player;
    engine::Ref<WeaponController> weaponController;
    Shop::WeaponNameList previousWeapon = Shop::WeaponNameList::None;
    float maxTimeBetweenKills = 3;
    float previousKillTime = 0;
    float previousComboMeterUpdateTime = 0;
    ComboInfo weaponComboInfo;
    ComboInfo overallComboInfo;
};

// The base of the timed boosts a special weapon's combos start.
class ComboManager::BaseComboEffect : public engine::Behaviour {
  public:
    bool DebugLog = false;
    bool IsFinisher = false;
    float effectDuration = 5;
    engine::Ref<BaseComboVFX> VFX;
    float MultToStartVFX = 1;
    float startEffectTime = 0;
    bool effectIsAvtive = false;

    float EffectDuration() const { return effectDuration; }

    virtual void StartEffect(ComboInfo& comboInfo);
    virtual void StopEffect(ComboInfo& comboInfo);
    virtual void StopEffect();

    static void Register(engine::TypeRegistry& registry);
};

// The base of the visuals of a boost; every operation is empty here.
class ComboManager::BaseComboVFX : public engine::Behaviour {
  public:
    bool DebugLog = false;
    float effectDuration = 5;
    bool effectIsAvtive = false;

    float EffectDuration() const { return effectDuration; }
    bool IsActive() const { return effectIsAvtive; }

    virtual void StartVFX(ComboInfo&) {}
    virtual void StartVFX() {}
    virtual void StopVFX(ComboInfo&) {}
    virtual void StopVFX() {}

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::Weapon
