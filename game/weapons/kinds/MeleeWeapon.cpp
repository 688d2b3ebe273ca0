/*
 * Runs melee swings whose damage comes from trigger colliders. GetMeleeAttackState picks a swing,
 * and MeleeAttack, given that state, starts two timed routines that switch the swing's trigger on
 * and off again. While it is on, OnTriggerEnter hurts what it touches and has the weapon play the
 * hit sound. Start records the unscaled delay and lengths, from which attack speed upgrades are
 * worked out, and each trigger keeps its own copy of the damage, which the weapon must keep up to
 * date.
 */
#include "game/weapons/kinds/MeleeWeapon.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/characters/damage/HitEntity.h"
#include "game/characters/factions/FactionsManager.h"
#include "game/characters/player/Player.h"
#include "game/characters/registry/EntityManager.h"

namespace DunorGame::Weapon {

using Character::HitEntity;
using Character::CharacterController::MeleeAttackState;

engine::Collider* MeleeDamageTrigger::FindTrigger() {
    if (!DamageTrigger) DamageTrigger = GetComponent<engine::Collider>();
    return DamageTrigger.Get();
}

void MeleeDamageTrigger::Init(MeleeWeapon* weapon) {
    FindTrigger();
    owner = GetComponentInParent<HitEntity>(true);
    parentWeapon = weapon;
}

void MeleeDamageTrigger::SetAttackStatus(bool status) {
    if (engine::Collider* trigger = FindTrigger()) trigger->SetEnabled(status);
    // Cleared when a swing begins, not when it ends, so each swing can hurt the same characters
    // again.
    if (status) hitedObjectsList.clear();
}

void MeleeDamageTrigger::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    HitEntity* target = other->GetGameObject()->GetComponent<HitEntity>();
    if (!target) return;
    // A body part's hit lands on its character once per swing, however many of its colliders it meets.
    HitEntity* hurt = target->HitOwner();
    // Both are compared, so the wielder is spared whether the trigger meets the main entity or one
    // of its body parts.
    if (target == owner.Get() || hurt == owner.Get()) return;
    if (std::find(hitedObjectsList.begin(), hitedObjectsList.end(), hurt) != hitedObjectsList.end()) return;
    if (DebugLog) engine::Log::Info("Boom", this);
    // Without an owner the attacker counts as factionless, and the relation check still runs.
    const Character::Faction ownerFaction = owner ? owner->Faction : Character::Faction::NoneFaction;
    using Character::FactionsManager;
    if (FactionsManager::HasInstance() && FactionsManager::Instance().GetRelations(
                                              ownerFaction, hurt->Faction) == Character::Relations::Friendly)
        return;
    const engine::Vector3 at = GetTransform()->Position();
    // Points from the trigger to the target's position shifted by its own aim offset, and is cut
    // to unit length.
    const engine::Vector3 hitVector =
        (target->GetTransform()->Position() + target->NPCShootVectorOffset() - at).Normalized();
    // Kept before the hit: a lethal one may send the target back to its pool.
    hitedObjectsList.emplace_back(hurt);
    target->OnHit(Character::DamageType::MeleeHit, owner.Get(), Damage, at, hitVector);
    if (MeleeWeapon* weapon = parentWeapon.Get()) weapon->PlayHitSound(at);
}

void MeleeWeapon::Start() {
    Weapon::Start();
    WeaponType = ::DunorGame::Weapon::WeaponType::Melee;
    // Stays null for a wielder who is not a player; speed upgrades in InitUpgrades and the alarm
    // are then skipped.
    player = dynamic_cast<Character::Player*>(BaseEntity.Get());
    InitUpgrades();
}

void MeleeWeapon::InitUpgrades() {
    // Base values are taken before any scaling. Running this again after UpdateDelay would record
    // the shortened values as the base and speed the weapon up twice.
    animationsLength.clear();
    for (const MeleeAnim& swing : MeleeAnimations) animationsLength.push_back(swing.AnimationLength);
    baseDelay = AttackDelay;
    upgradesRecorded_ = true;
    for (MeleeAnim& swing : MeleeAnimations) {
        MeleeDamageTrigger* trigger = swing.DamageTrigger.Get();
        if (!trigger) continue;
        trigger->Init(this);
        trigger->Damage = Damage;
        // Triggers start switched off, so touching someone between swings does no harm.
        trigger->SetAttackStatus(false);
    }
    if (Character::Player* p = player.Get()) {
        const float speed = p->stats.GetStat(Character::Stats::StatsList::MeleeWeaponAttackSpeed);
        // Without a value table the stat reads 0, which would stop the weapon for good.
        if (speed > 0) {
            meleeWeaponPlayerAttackSpeed = speed;
            UpdateDelay(speed);
        }
    }
}

void MeleeWeapon::UpdateDelay(float attackSpeed) {
    if (!upgradesRecorded_ || attackSpeed <= 0) return;
    // Scales from the recorded base and not from the current value, so repeated upgrades do not
    // pile up: a base delay of 1 s is 0.8 s at speed 1.25, and 0.5 s at speed 2.
    AttackDelay = baseDelay / attackSpeed;
    for (size_t i = 0; i < MeleeAnimations.size() && i < animationsLength.size(); ++i)
        MeleeAnimations[i].AnimationLength = animationsLength[i] / attackSpeed;
}

void MeleeWeapon::UpdateStats(Character::Player* p) {
    if (!p) return;
    const float speed = p->stats.GetStat(Character::Stats::StatsList::MeleeWeaponAttackSpeed);
    // Only a higher speed than the one in force is taken over; an equal or lower stat changes
    // nothing.
    if (speed <= meleeWeaponPlayerAttackSpeed) return;
    UpdateDelay(speed);
    meleeWeaponPlayerAttackSpeed = speed;
}

// Only chooses a swing and starts nothing. Idle means the cooldown is still running, None that the
// weapon has no swings.
MeleeAttackState MeleeWeapon::GetMeleeAttackState() {
    if (IsOnCooldown()) return MeleeAttackState::Idle;
    if (MeleeAnimations.empty()) return MeleeAttackState::None;
    // The result is used as an index, so this relies on the integer Range leaving out its upper
    // end: three swings give 0, 1 or 2.
    const int pick = engine::Random::Range(0, static_cast<int>(MeleeAnimations.size()));
    return MeleeAnimations[static_cast<size_t>(pick)].AnimationState;
}

void MeleeWeapon::Init() {
    Weapon::Init();
    DamageTriggerActivator(true);
}

void MeleeWeapon::DeInit() {
    DamageTriggerActivator(false);
}

// Switches the trigger objects on or off with the weapon. The colliders end up disabled either
// way, because only a swing may enable them, and the damage is copied again in case it changed
// while the weapon was away.
void MeleeWeapon::DamageTriggerActivator(bool activate) {
    for (MeleeAnim& swing : MeleeAnimations) {
        MeleeDamageTrigger* trigger = swing.DamageTrigger.Get();
        if (!trigger) continue;
        trigger->SetAttackStatus(false);
        trigger->GetGameObject()->SetActive(activate);
        if (activate) trigger->Damage = Damage;
    }
}

// Every swing with the given state is started, as the loop does not stop at the first match. The
// alarm is raised even if none matches.
void MeleeWeapon::MeleeAttack(int attackState) {
    for (MeleeAnim& swing : MeleeAnimations) {
        if (static_cast<int>(swing.AnimationState) != attackState) continue;
        lastAttackTime = engine::Time::GameTime();
        // The first fifth of the swing is wind-up: at a length of 1 s the trigger is live from 0.2
        // s to 1 s. Both times count from now, as the routines run side by side.
        StartRoutine(TriggerController(swing.DamageTrigger, swing.AnimationLength / 5, true));
        StartRoutine(TriggerController(swing.DamageTrigger, swing.AnimationLength, false));
        if (PerformAttackEvent) PerformAttackEvent(this);
    }
    HitAlarm();
}

engine::Routine MeleeWeapon::TriggerController(engine::Ref<MeleeDamageTrigger> trigger, float waitTime,
                                               bool status) {
    co_await engine::WaitForSeconds{waitTime};
    // The trigger may have been destroyed during the wait, so it is looked up again through its
    // reference.
    if (MeleeDamageTrigger* t = trigger.Get()) t->SetAttackStatus(status);
}

void MeleeWeapon::HitAlarm() {
    if (Character::Player* p = player.Get())
        Character::EntityManager::Instance().OverallAlarm(p, GetTransform()->Position(), AlarmRange);
}

void MeleeWeapon::SetDamage(float newDamage) {
    Damage = newDamage;
    // OnTriggerEnter uses the trigger's own Damage, so changing the weapon's value alone would not
    // alter its hits.
    for (MeleeAnim& swing : MeleeAnimations)
        if (MeleeDamageTrigger* trigger = swing.DamageTrigger.Get()) trigger->Damage = newDamage;
}

void MeleeDamageTrigger::Register(engine::TypeRegistry& r) {
    r.Type<MeleeDamageTrigger>("DunorGame.Weapon.MeleeDamageTrigger")
        .Base<engine::Behaviour>()
        .Field("DebugLog", &MeleeDamageTrigger::DebugLog)
        .Field("DamageTrigger", &MeleeDamageTrigger::DamageTrigger)
        .Field("Damage", &MeleeDamageTrigger::Damage);
}

void MeleeWeapon::Register(engine::TypeRegistry& r) {
    // The trigger and the swing type are registered along with the weapon, so callers need only
    // this one call.
    MeleeDamageTrigger::Register(r);
    r.Enum<MeleeWeaponType>("DunorGame.Weapon.MeleeWeapon.MeleeWeaponType",
                            {{"Hand", MeleeWeaponType::Hand},
                             {"Knife", MeleeWeaponType::Knife},
                             {"DoubleHand", MeleeWeaponType::DoubleHand},
                             {"BattleAxe", MeleeWeaponType::BattleAxe}});
    r.Type<MeleeAnim>("DunorGame.Weapon.MeleeWeapon.MeleeAnim")
        .Field("AnimationState", &MeleeAnim::AnimationState)
        .Field("DamageTrigger", &MeleeAnim::DamageTrigger)
        .Field("AnimationLength", &MeleeAnim::AnimationLength);
    r.Type<MeleeWeapon>("DunorGame.Weapon.MeleeWeapon")
        .Base<Weapon>()
        .Field("MeleeType", &MeleeWeapon::MeleeType)
        .Field("MeleeAnimations", &MeleeWeapon::MeleeAnimations);
}

}  // namespace DunorGame::Weapon
