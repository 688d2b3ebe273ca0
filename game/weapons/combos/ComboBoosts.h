/*
 * Declares the boosts that a kill combo can start, in two families. Damage, defence, fall immunity
 * and speed build on TimedComboEffect, which keeps a running duration and has to be stopped to end
 * the boost. Experience and health regeneration derive straight from BaseComboEffect and have an
 * empty parameterless stop. SpeedsterVFX is a visual that an effect can reach through its VFX
 * reference.
 */
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "game/characters/damage/Defence.h"
#include "game/weapons/combos/BoostedValue.h"
#include "game/weapons/combos/ComboManager.h"

namespace DunorGame::Character {
class HitEntity;
class Player;
namespace CharacterController {
class AnimationController;
}
}  // namespace DunorGame::Character

namespace DunorGame::Weapon {

class Weapon;

namespace Combos {
// Melee damage goes through the weapon's swing triggers too.
void SetWeaponDamage(Weapon& weapon, float damage);
}  // namespace Combos

// A boost whose run is summed: each start adds effectDuration to a run measured from its first start.
class TimedComboEffect : public ComboManager::BaseComboEffect {
  public:
    // Zero doubles as the sign that no run is on, which is what RunBegins tests.
    float sumDuration = 0;

    void Update() override;
    // A weapon put away runs no frames, so its boost would never end: it ends there and then.
    void OnDisable() override;

  protected:
    // Ask this before ExtendRun adds to the sum; once the sum is above zero, a first start can no
    // longer be told from a repeated one.
    bool RunBegins() const { return sumDuration == 0; }
    void ExtendRun(float now);
    void EndRun();
};

class DamageBurstCombo : public TimedComboEffect {
  public:
    // Twenty steps of this default make up the default cap of 1 below.
    float PerKillDamageMult = 0.05f;
    float MaxAdditionalDamageMult = 1;
    engine::Ref<Weapon> linkedWeapon;
    float originalDamage = 0;
    float currAddDamage = 0;

    void Start() override;
    void StartEffect(ComboManager::ComboInfo& comboInfo) override;
    using BaseComboEffect::StopEffect;
    // Declaring one StopEffect here would hide the base's other overload by name, so the using
    // line above keeps StopEffect(ComboInfo&) callable on this type. The other boosts repeat the
    // pattern.
    void StopEffect() override;

    static void Register(engine::TypeRegistry& registry);
};

class DefenceBurstCombo : public TimedComboEffect {
  public:
    engine::Ref<Character::HitEntity> AffectedHitEntity;
    Character::Defence DefencePerStack;
    int StackLimit = 10;
    Character::Defence originalDefence;

    void StartEffect(ComboManager::ComboInfo& comboInfo) override;
    using BaseComboEffect::StopEffect;
    void StopEffect() override;

    static void Register(engine::TypeRegistry& registry);
};

class ExperienceBurstCombo : public ComboManager::BaseComboEffect {
  public:
    float PerKillExpMult = 0.05f;
    float MaxAdditionalExpMult = 1;

    void Start() override;
    void StartEffect(ComboManager::ComboInfo& comboInfo) override;
    using BaseComboEffect::StopEffect;
    // This also replaces the base's parameterless stop, so that call leaves the VFX alone; the
    // overload taking a ComboInfo still stops it.
    void StopEffect() override {}

    static void Register(engine::TypeRegistry& registry);

  private:
    engine::Ref<Character::Player> player_;
};

class HPRegenCombo : public ComboManager::BaseComboEffect {
  public:
    // Ten steps of this default make up the default cap of 0.5 below.
    float PerKillHPRegen = 0.05f;
    float MaxAdditionalHPRegen = 0.5f;

    void Start() override;
    void StartEffect(ComboManager::ComboInfo& comboInfo) override;
    using BaseComboEffect::StopEffect;
    void StopEffect() override {}

    static void Register(engine::TypeRegistry& registry);

  private:
    engine::Ref<Character::Player> player_;
};

class ImuneToFallCombo : public TimedComboEffect {
  public:
    bool CollisionInvul = false;
    bool ExplosionInvul = false;

    void Start() override;
    void StartEffect(ComboManager::ComboInfo& comboInfo) override;
    using BaseComboEffect::StopEffect;
    void StopEffect() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    engine::Ref<Character::Player> player_;
};

class SpeedBurstCombo : public TimedComboEffect {
  public:
    float PerKillSpeedMult = 0.05f;
    float MaxAdditionalSpeedMult = 1;
    // The air cap is separate from the ground cap and by default three times as high.
    float MaxAdditionalAirSpeedMult = 3;
    engine::Vector2 originalSpeedMults;
    float originalAirSpeed = 0;
    float currAddSpeed = 0;

    void Start() override;
    void StartEffect(ComboManager::ComboInfo& comboInfo) override;
    using BaseComboEffect::StopEffect;
    void StopEffect() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    engine::Ref<Character::CharacterController::AnimationController> controller_;
};

// Switches its objects on while the boost's visual runs.
class SpeedsterVFX : public ComboManager::BaseComboVFX {
  public:
    std::vector<engine::Ref<engine::GameObject>> ParticleSystems;

    using BaseComboVFX::StartVFX;
    using BaseComboVFX::StopVFX;
    // BaseComboEffect::StartEffect calls this parameterless form, not the one taking a ComboInfo,
    // so the switching on belongs here.
    void StartVFX() override;
    void StopVFX() override;

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::Weapon
