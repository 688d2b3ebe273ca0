/*
 * Turns a combo's multiplier into boosts: higher weapon damage, speed or defence, protection from
 * falls, and instant experience or health. The timed ones share one clock, where StartEffect
 * extends the run, Update ends it when the summed time has passed, and OnDisable ends it early.
 * StopEffect has to undo what StartEffect wrote before EndRun clears the clock. Damage and speed
 * go through the shared ScaledValue stacks, so several boosts on one target multiply and each can
 * stop in any order. Experience and health are paid at once and have nothing to undo.
 */
#include "game/weapons/combos/ComboBoosts.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "game/characters/animation/AnimationController.h"
#include "game/characters/damage/HitEntity.h"
#include "game/characters/interactions/PlayerInteractionsManager.h"
#include "game/characters/player/Player.h"
#include "game/weapons/kinds/Weapon.h"

namespace DunorGame::Weapon {

namespace {

using Damage = Combos::ScaledValue<float>;
using Mults = Combos::ScaledValue<engine::Vector2>;

// Null when there is no interactions manager; the effects then find no player and change nothing.
Character::Player* ScenePlayer() {
    return Character::PlayerInteractionsManager::HasInstance()
               ? Character::PlayerInteractionsManager::Instance().Player()
               : nullptr;
}

}  // namespace

void Combos::SetWeaponDamage(Weapon& weapon, float damage) {
    // A melee weapon takes its damage through SetDamage, others through the field. Starting and
    // stopping a boost both go this way, so the two writes match.
    if (auto* melee = dynamic_cast<MeleeWeapon*>(&weapon))
        melee->SetDamage(damage);
    else
        weapon.Damage = damage;
}

void TimedComboEffect::ExtendRun(float now) {
    // A sum of 0 marks the start of a run; later calls only lengthen it. With effectDuration 5,
    // kills at 10 and 12 keep the start at 10 and bring the sum to 10, so the run ends after 20.
    if (sumDuration == 0) startEffectTime = now;
    sumDuration += effectDuration;
}

void TimedComboEffect::EndRun() {
    // A start time of 0 means no run, which is what Update and OnDisable test.
    startEffectTime = 0;
    sumDuration = 0;
}

void TimedComboEffect::OnDisable() {
    // Update does not run on a disabled component, so the boost would otherwise stay on its
    // target.
    if (startEffectTime != 0) StopEffect();
}

void TimedComboEffect::Update() {
    if (startEffectTime != 0 && engine::Time::GameTime() - startEffectTime > sumDuration) StopEffect();
}

// --- damage ---

void DamageBurstCombo::Start() {
    // A weapon set beforehand wins; the one on this object is only the fallback.
    if (!linkedWeapon) linkedWeapon = GetComponent<Weapon>();
    if (Weapon* w = linkedWeapon.Get()) originalDamage = w->Damage;
}

void DamageBurstCombo::StartEffect(ComboManager::ComboInfo& comboInfo) {
    if (Weapon* w = linkedWeapon.Get()) {
        // The damage without any boost, even while another boost scales the same weapon.
        originalDamage = Damage::Base(*w, Combos::Scaled::WeaponDamage, w->Damage);
        const float a = PerKillDamageMult * static_cast<float>(comboInfo.ComboMultiplier);
        // Each kill replaces this boost's factor instead of adding to it. With 0.1 per kill and a
        // maximum of 0.5, a multiplier of 3 turns 100 damage into 130 and 4 into 140. A multiplier
        // of 6 gives 0.6, which is over the limit and is passed over rather than clamped, so the
        // last factor stands. A lower multiplier never weakens a running boost.
        if (currAddDamage <= a && a <= MaxAdditionalDamageMult) {
            Combos::SetWeaponDamage(*w,
                                    Damage::Scale(*w, Combos::Scaled::WeaponDamage, w->Damage, *this, 1 + a));
            currAddDamage = a;
        }
        if (DebugLog) engine::Log::Info("damage x" + std::to_string(1 + currAddDamage), this);
    }
    // The time is extended even when the factor did not change.
    ExtendRun(engine::Time::GameTime());
    BaseComboEffect::StartEffect(comboInfo);
}

void DamageBurstCombo::StopEffect() {
    // Drops only this boost's factor; those of other running boosts stay in the result.
    if (Weapon* w = linkedWeapon.Get())
        Combos::SetWeaponDamage(*w, Damage::Unscale(*w, Combos::Scaled::WeaponDamage, w->Damage, *this));
    // Back to 0 so that the next run can begin with a small multiplier again.
    currAddDamage = 0;
    EndRun();
    BaseComboEffect::StopEffect();
}

// --- defence ---

void DefenceBurstCombo::StartEffect(ComboManager::ComboInfo& comboInfo) {
    if (Character::HitEntity* entity = AffectedHitEntity.Get()) {
        // Copied at the start of a run only, before ExtendRun below; a copy taken on a later kill
        // would hold the boosted defence, and the stop would make it permanent.
        if (RunBegins()) originalDefence = entity->Defence;
        // The stacks follow the current multiplier and are not summed over kills: with StackLimit
        // 5, multipliers of 3 and then 7 give 3 and then 5 stacks.
        const int stacks = std::min(comboInfo.ComboMultiplier, StackLimit);
        entity->Defence.Set(DefencePerStack * static_cast<float>(stacks));
        if (DebugLog) engine::Log::Info("defence stacks " + std::to_string(stacks), this);
    }
    ExtendRun(engine::Time::GameTime());
    BaseComboEffect::StartEffect(comboInfo);
}

void DefenceBurstCombo::StopEffect() {
    // The whole defence goes back, so that types only the boost listed do not keep their stacks. A
    // stop outside a run has no copy to give back and leaves the defence alone.
    if (startEffectTime != 0)
        if (Character::HitEntity* entity = AffectedHitEntity.Get()) entity->Defence = originalDefence;
    // Must follow the restore above, which reads startEffectTime to tell whether a run was on.
    EndRun();
    BaseComboEffect::StopEffect();
}

// --- experience ---

void ExperienceBurstCombo::Start() {
    // Looked up once; with no player at this moment the effect stays idle.
    player_ = ScenePlayer();
}

void ExperienceBurstCombo::StartEffect(ComboManager::ComboInfo& comboInfo) {
    Character::Player* player = player_.Get();
    Character::HitEntity* victim = comboInfo.LastVictim.Get();
    if (!player || !victim) return;
    // Clamped to the limit. With 0.1 per kill, a maximum of 0.3 and a multiplier of 5, k is 0.3,
    // and a victim worth 200 yields 60 extra experience.
    const float k =
        std::min(PerKillExpMult * static_cast<float>(comboInfo.ComboMultiplier), MaxAdditionalExpMult);
    const float exp = k * victim->ExperienceForAKill;
    player->stats.AddExperience(exp);
    if (DebugLog) engine::Log::Info("bonus experience " + std::to_string(exp), this);
}

// --- heal ---

void HPRegenCombo::Start() {
    player_ = ScenePlayer();
}

void HPRegenCombo::StartEffect(ComboManager::ComboInfo& comboInfo) {
    Character::Player* player = player_.Get();
    if (!player) return;
    // A share of maximum health: 0.02 per kill at a multiplier of 4 gives 0.08, or 40 of 500.
    const float k =
        std::min(PerKillHPRegen * static_cast<float>(comboInfo.ComboMultiplier), MaxAdditionalHPRegen);
    const float hp = k * player->Health.Max;
    // Unclamped: the stat's own regeneration step brings an excess back to the maximum.
    player->Health.Current += hp;
    if (DebugLog) engine::Log::Info("combo heal " + std::to_string(hp), this);
}

// --- knock-down protection ---

void ImuneToFallCombo::Start() {
    player_ = ScenePlayer();
}

void ImuneToFallCombo::StartEffect(ComboManager::ComboInfo& comboInfo) {
    // Protection is switched on once per run; further kills only extend the time.
    if (!effectIsAvtive)
        if (Character::Player* player = player_.Get()) {
            if (CollisionInvul) player->SetRDCollInvul(true);
            if (ExplosionInvul) player->SetRDExpInvul(true);
            effectIsAvtive = true;
        }
    ExtendRun(engine::Time::GameTime());
    BaseComboEffect::StartEffect(comboInfo);
}

void ImuneToFallCombo::StopEffect() {
    // The flag tells that this effect switched the protection on, so a stop without a start leaves
    // the player's protection alone.
    if (effectIsAvtive) {
        if (Character::Player* player = player_.Get()) {
            if (CollisionInvul) player->SetRDCollInvul(false);
            if (ExplosionInvul) player->SetRDExpInvul(false);
        }
        effectIsAvtive = false;
    }
    EndRun();
    BaseComboEffect::StopEffect();
}

// --- speed ---

void SpeedBurstCombo::Start() {
    if (Character::Player* player = ScenePlayer()) controller_ = player->Controller();
    if (auto* c = controller_.Get()) {
        originalSpeedMults = c->SpeedMults();
        originalAirSpeed = c->AirSpeed();
    }
}

void SpeedBurstCombo::StartEffect(ComboManager::ComboInfo& comboInfo) {
    const float a = PerKillSpeedMult * static_cast<float>(comboInfo.ComboMultiplier);
    // A weaker combo is ignored altogether and, unlike in the damage boost, does not extend the
    // run.
    if (a < currAddSpeed) return;
    auto* c = controller_.Get();
    // Above the limit the present speed is kept, yet the run is still extended below.
    if (c && a <= MaxAdditionalSpeedMult) {
        originalSpeedMults = Mults::Base(*c, Combos::Scaled::SpeedMults, c->SpeedMults());
        originalAirSpeed = Damage::Base(*c, Combos::Scaled::AirSpeed, c->AirSpeed());
        // original + (a x original / max) x air mult, as a factor on the air speed.
        const float air =
            MaxAdditionalSpeedMult > 0 ? 1 + a / MaxAdditionalSpeedMult * MaxAdditionalAirSpeedMult : 1;
        // With a at 0.25, a maximum of 0.5 and an air multiplier of 0.4, ground speed is scaled by
        // 1.25 and air speed by 1 + 0.25 / 0.5 * 0.4 = 1.2.
        c->SetSpeedMults(Mults::Scale(*c, Combos::Scaled::SpeedMults, c->SpeedMults(), *this, 1 + a));
        // Air speed shares the float stacks with weapon damage; the target's id and the Scaled
        // kind in the key keep them apart.
        c->SetAirSpeed(Damage::Scale(*c, Combos::Scaled::AirSpeed, c->AirSpeed(), *this, air));
        currAddSpeed = a;
        if (DebugLog) engine::Log::Info("speed x" + std::to_string(1 + a), this);
    }
    ExtendRun(engine::Time::GameTime());
    BaseComboEffect::StartEffect(comboInfo);
}

void SpeedBurstCombo::StopEffect() {
    if (auto* c = controller_.Get()) {
        // Both factors are dropped separately, since each value has a stack of its own.
        c->SetSpeedMults(Mults::Unscale(*c, Combos::Scaled::SpeedMults, c->SpeedMults(), *this));
        c->SetAirSpeed(Damage::Unscale(*c, Combos::Scaled::AirSpeed, c->AirSpeed(), *this));
    }
    currAddSpeed = 0;
    EndRun();
    BaseComboEffect::StopEffect();
}

// --- visual ---

void SpeedsterVFX::StartVFX() {
    // Entries whose object is gone are skipped, here and in StopVFX.
    for (auto& go : ParticleSystems)
        if (engine::GameObject* g = go.Get()) g->SetActive(true);
    effectIsAvtive = true;
}

void SpeedsterVFX::StopVFX() {
    for (auto& go : ParticleSystems)
        if (engine::GameObject* g = go.Get()) g->SetActive(false);
    effectIsAvtive = false;
}

// --- registration ---

void DamageBurstCombo::Register(engine::TypeRegistry& r) {
    // The common base of the timed effects is registered here; the other timed types in this file
    // only name it, so they rely on this call.
    r.Type<TimedComboEffect>("DunorGame.Weapon.TimedComboEffect").Base<ComboManager::BaseComboEffect>();
    r.Type<DamageBurstCombo>("DunorGame.Weapon.DamageBurstCombo")
        .Base<TimedComboEffect>()
        .Field("PerKillDamageMult", &DamageBurstCombo::PerKillDamageMult)
        .Field("MaxAdditionalDamageMult", &DamageBurstCombo::MaxAdditionalDamageMult)
        .Field("linkedWeapon", &DamageBurstCombo::linkedWeapon);
}

void DefenceBurstCombo::Register(engine::TypeRegistry& r) {
    r.Type<DefenceBurstCombo>("DunorGame.Weapon.DefenceBurstCombo")
        .Base<TimedComboEffect>()
        .Field("AffectedHitEntity", &DefenceBurstCombo::AffectedHitEntity)
        .Field("DefencePerStack", &DefenceBurstCombo::DefencePerStack)
        .Field("StackLimit", &DefenceBurstCombo::StackLimit);
}

void ExperienceBurstCombo::Register(engine::TypeRegistry& r) {
    r.Type<ExperienceBurstCombo>("DunorGame.Weapon.ExperienceBurstCombo")
        .Base<ComboManager::BaseComboEffect>()
        .Field("PerKillExpMult", &ExperienceBurstCombo::PerKillExpMult)
        .Field("MaxAdditionalExpMult", &ExperienceBurstCombo::MaxAdditionalExpMult);
}

void HPRegenCombo::Register(engine::TypeRegistry& r) {
    r.Type<HPRegenCombo>("DunorGame.Weapon.HPRegenCombo")
        .Base<ComboManager::BaseComboEffect>()
        .Field("PerKillHPRegen", &HPRegenCombo::PerKillHPRegen)
        .Field("MaxAdditionalHPRegen", &HPRegenCombo::MaxAdditionalHPRegen);
}

void ImuneToFallCombo::Register(engine::TypeRegistry& r) {
    r.Type<ImuneToFallCombo>("DunorGame.Weapon.ImuneToFallCombo")
        .Base<TimedComboEffect>()
        .Field("CollisionInvul", &ImuneToFallCombo::CollisionInvul)
        .Field("ExplosionInvul", &ImuneToFallCombo::ExplosionInvul);
}

void SpeedBurstCombo::Register(engine::TypeRegistry& r) {
    r.Type<SpeedBurstCombo>("DunorGame.Weapon.SpeedBurstCombo")
        .Base<TimedComboEffect>()
        .Field("PerKillSpeedMult", &SpeedBurstCombo::PerKillSpeedMult)
        .Field("MaxAdditionalSpeedMult", &SpeedBurstCombo::MaxAdditionalSpeedMult)
        .Field("MaxAdditionalAirSpeedMult", &SpeedBurstCombo::MaxAdditionalAirSpeedMult);
}

void SpeedsterVFX::Register(engine::TypeRegistry& r) {
    r.Type<SpeedsterVFX>("DunorGame.Weapon.SpeedsterVFX")
        .Base<ComboManager::BaseComboVFX>()
        .Field("ParticleSystems", &SpeedsterVFX::ParticleSystems);
}

}  // namespace DunorGame::Weapon
