/*
 * Enters the combo manager, the special weapon controller, the boosts and their visual into the
 * engine's type registry by calling each type's own Register.
 */
#include "game/weapons/combos/CombosTypes.h"

#include "engine/core/Reflect.h"
#include "game/weapons/combos/ComboBoosts.h"
#include "game/weapons/combos/ComboManager.h"
#include "game/weapons/combos/EnrageCombo.h"
#include "game/weapons/combos/SpecialWeaponComboController.h"

namespace DunorGame::Weapon {

void RegisterWeaponsCombosTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    // The base types come before the boosts that name them in their Base call, so a new boost
    // belongs below these lines.
    ComboManager::Register(r);
    ComboManager::BaseComboEffect::Register(r);
    ComboManager::BaseComboVFX::Register(r);
    SpecialWeaponComboController::Register(r);
    DamageBurstCombo::Register(r);
    DefenceBurstCombo::Register(r);
    EnrageCombo::Register(r);
    ExperienceBurstCombo::Register(r);
    HPRegenCombo::Register(r);
    ImuneToFallCombo::Register(r);
    SpeedBurstCombo::Register(r);
    SpeedsterVFX::Register(r);
}

}  // namespace DunorGame::Weapon
