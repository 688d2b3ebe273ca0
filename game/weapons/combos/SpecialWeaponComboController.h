#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/weapons/combos/ComboManager.h"

namespace DunorGame::Weapon {

class Weapon;

// On a special weapon of the player: shows that weapon's combos on the meter and starts its boosts at
// the multipliers its triggers name. A finisher stops the other boosts and suspends the combos for
// its own duration.
class SpecialWeaponComboController : public engine::Behaviour {
  public:
    struct ComboEffectTrigger {
        // 0 fires on every combo.
        int TriggerComboMultiplier = 0;
        std::vector<engine::Ref<ComboManager::BaseComboEffect>> ComboEffects;
    };

    bool DebugLog = false;
    engine::Ref<Weapon> LinkedWeapon;
    std::vector<ComboEffectTrigger> comboEffectTriggers;
    bool comboAllowed = true;
    float stopCDTime = 0;

    void Start() override;
    void Update() override;

    void OnCombo(ComboManager::ComboInfo& comboInfo);
    void StopAllEffects();
    void OnPlayerDie(float deathTime);
    void OnPlayerEnterVehicle(bool isIn);
    void ResetCombo();
    void DisallowCombo(float cooldown);

    static void Register(engine::TypeRegistry& registry);

  private:
    void HideMeter();
};

}  // namespace DunorGame::Weapon
