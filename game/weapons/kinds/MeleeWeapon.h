#pragma once

#include <vector>

#include "engine/core/Routine.h"
#include "game/weapons/kinds/Weapon.h"

namespace engine {
class Collider;
}

namespace DunorGame::Character {
class Player;
}

namespace DunorGame::Weapon {

class MeleeWeapon;

// The trigger that deals one swing's damage: a fist, a foot or a blade. It hits each entity once per
// swing, never its owner or a friend.
class MeleeDamageTrigger : public engine::Behaviour {
  public:
    bool DebugLog = false;
    // Found on the same object when unset.
    engine::Ref<engine::Collider> DamageTrigger;
    float Damage = 0;
    engine::Ref<Character::HitEntity> owner;
    engine::Ref<MeleeWeapon> parentWeapon;
    std::vector<engine::Ref<Character::HitEntity>> hitedObjectsList;

    void Init(MeleeWeapon* weapon);
    // Switching on starts a new swing: the hit list is emptied.
    void SetAttackStatus(bool status);
    void OnTriggerEnter(engine::Collider* other) override;

    static void Register(engine::TypeRegistry& registry);

  private:
    engine::Collider* FindTrigger();
};

// A hand-to-hand weapon. The animator drives its swings: each swing's trigger is live from a fifth
// of the swing's length to its end.
class MeleeWeapon : public Weapon {
  public:
    enum class MeleeWeaponType {
        Hand = 0,
        Knife = 1,
        DoubleHand = 2,
        BattleAxe = 3,
    };

    struct MeleeAnim {
        Character::CharacterController::MeleeAttackState AnimationState =
            Character::CharacterController::MeleeAttackState::None;
        engine::Ref<MeleeDamageTrigger> DamageTrigger;
        // Seconds, divided by the attack-speed stat.
        float AnimationLength = 0;
    };

    // Metres: the alarm raised by the player's swings.
    static constexpr int AlarmRange = 5;

    MeleeWeaponType MeleeType = MeleeWeaponType::Hand;
    std::vector<MeleeAnim> MeleeAnimations;
    // The attack-speed stat last applied.
    float meleeWeaponPlayerAttackSpeed = 1;
    float baseDelay = 0;
    std::vector<float> animationsLength;
    engine::Ref<Character::Player> player;

    void Start() override;
    void Init() override;
    void DeInit() override;
    // Swings come from the animator, never from these.
    void Attack(Character::HitEntity*) override {}
    void Attack(Character::HitEntity*, const engine::Vector3&) override {}
    void Attack(Character::HitEntity*, Character::HitEntity*) override {}

    void InitUpgrades();
    // A speed of 0 or less is ignored: the weapon keeps the speed it has.
    void UpdateDelay(float attackSpeed);
    // Only a faster stat is applied; the weapon never slows down again.
    void UpdateStats(Character::Player* player);
    // Idle while cooling down, None without swings, else a swing drawn at random.
    Character::CharacterController::MeleeAttackState GetMeleeAttackState();
    void DamageTriggerActivator(bool activate);
    // Every swing with that animator value, then the player's alarm whether or not one matched.
    void MeleeAttack(int attackState);
    void HitAlarm();
    void SetDamage(float newDamage);

    static void Register(engine::TypeRegistry& registry);

  private:
    engine::Routine TriggerController(engine::Ref<MeleeDamageTrigger> trigger, float waitTime, bool status);

    bool upgradesRecorded_ = false;
};

}  // namespace DunorGame::Weapon
