/*
 * Runs the enraged state as one switch over several things: speed, damage, health, knock-down
 * protection, particles, light, sky and body material. The first trigger saves the looks through
 * Activate, every trigger applies the raised values, and StopEffect gives everything back. Update
 * ends the state when its time is up or the player is in a vehicle. The effectIsAvtive flag ties
 * this together, so that saving and restoring happen once per rage.
 */
#include "game/weapons/combos/EnrageCombo.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/characters/animation/AnimationController.h"
#include "game/characters/interactions/PlayerInteractionsManager.h"
#include "game/characters/player/Player.h"
#include "game/weapons/combos/ComboBoosts.h"
#include "game/weapons/kinds/Weapon.h"

namespace DunorGame::Weapon {

void EnrageCombo::Start() {
    if (Character::PlayerInteractionsManager::HasInstance())
        player_ = Character::PlayerInteractionsManager::Instance().Player();
    if (Character::Player* p = player_.Get()) controller_ = p->Controller();
    weapon_ = GetComponent<Weapon>();
}

void EnrageCombo::Update() {
    if (!effectIsAvtive) return;
    // StartEffect rewrites the start time on each trigger, so with a duration of 5, triggers at 10
    // and 13 let the rage run until just past 18, not 15.
    if (startEffectTime != 0 && engine::Time::GameTime() - startEffectTime > effectDuration)
        StopEffect();
    else if (Character::PlayerInteractionsManager::HasInstance() &&
             Character::PlayerInteractionsManager::Instance().inVehicle)
        StopEffect();
}

void EnrageCombo::OnDisable() {
    if (effectIsAvtive) StopEffect();
}

// Must run only while no rage is on; during one it would save the enraged light, sky and material
// as the ones to return to.
void EnrageCombo::Activate() {
    if (engine::Light* light = AffectedLight.Get()) lightColor_ = light->color;
    sky_ = engine::RenderSettings::Skybox();
    bodyMaterial_ = nullptr;
    // The first renderer's material stands for the whole body, as StopEffect hands it to all the
    // renderers; the list is meant for parts sharing one material.
    if (!CharacterRenderers.empty())
        if (engine::SkinnedMeshRenderer* first = CharacterRenderers.front().Get())
            bodyMaterial_ = first->GetSharedMaterial();
    // Raised once per rage: a re-trigger must not leave a holder behind that no stop removes.
    if (Character::Player* p = player_.Get()) p->SetRDFullInvul(true);
}

// Does not call the base version, so the VFX reference and its threshold play no part in starting
// a rage.
void EnrageCombo::StartEffect(ComboManager::ComboInfo&) {
    startEffectTime = engine::Time::GameTime();
    // Comes before any write below, while the light, sky and body still have their everyday look.
    if (!effectIsAvtive) Activate();
    // The setting is an addition to 1: the default 0.3 makes a factor of 1.3, and the default
    // damage setting of 2 below makes a factor of 3. Passing this effect along lets StopEffect
    // name the same holder when it unscales.
    if (auto* c = controller_.Get())
        c->SetSpeedMults(Combos::ScaledValue<engine::Vector2>::Scale(
            *c, Combos::Scaled::SpeedMults, c->SpeedMults(), *this, 1 + AddSpeedMult));
    if (Weapon* w = weapon_.Get())
        Combos::SetWeaponDamage(*w, Combos::ScaledValue<float>::Scale(*w, Combos::Scaled::WeaponDamage,
                                                                      w->Damage, *this, 1 + AddDamageMult));
    if (Character::Player* p = player_.Get()) {
        // Base has to see the current values before they are overwritten, and Wrote is then told
        // what was put in their place; Restore in StopEffect relies on both.
        maxHealth_.Base(p->Health.Max);
        regen_.Base(p->Health.RegenPerSecond);
        p->Health.Max = NewMaxHealth;
        p->Health.RegenPerSecond = NewHealthRegen;
        maxHealth_.Wrote(NewMaxHealth);
        regen_.Wrote(NewHealthRegen);
    }
    if (engine::GameObject* particles = EnrageParticalEffects.Get()) particles->SetActive(true);
    if (engine::Light* light = AffectedLight.Get()) light->color = EnragedLightCollor;
    // StopEffect tests this same reference, so without an enraged sky the scene's own is neither
    // replaced nor set again.
    if (engine::Material* sky = EnragedSkybox.Get()) {
        engine::RenderSettings::SetSkybox(sky);
        engine::RenderSettings::UpdateEnvironment();
    }
    for (auto& r : CharacterRenderers)
        if (engine::SkinnedMeshRenderer* renderer = r.Get()) renderer->SetMaterial(EnragedMaterial.Get());
    effectIsAvtive = true;
}

void EnrageCombo::StopEffect() {
    // Outside a rage there is nothing to give back, and lowering the counters would take another
    // holder's protection away.
    if (!effectIsAvtive) return;
    if (auto* c = controller_.Get())
        c->SetSpeedMults(Combos::ScaledValue<engine::Vector2>::Unscale(*c, Combos::Scaled::SpeedMults,
                                                                       c->SpeedMults(), *this));
    if (Weapon* w = weapon_.Get())
        Combos::SetWeaponDamage(
            *w, Combos::ScaledValue<float>::Unscale(*w, Combos::Scaled::WeaponDamage, w->Damage, *this));
    if (Character::Player* p = player_.Get()) {
        // The maximum has to be restored before the check on current health: with 1500 health and
        // an everyday maximum of 100, health drops to 100, while 60 stays 60.
        p->Health.Max = maxHealth_.Restore(p->Health.Max);
        p->Health.RegenPerSecond = regen_.Restore(p->Health.RegenPerSecond);
        // The rage's health above the everyday maximum does not outlast it.
        if (p->Health.Current > p->Health.Max) p->Health.Set(p->Health.Max);
        p->SetRDFullInvul(false);
    }
    if (engine::GameObject* particles = EnrageParticalEffects.Get()) particles->SetActive(false);
    if (engine::Light* light = AffectedLight.Get()) light->color = lightColor_;
    if (EnragedSkybox.Get()) {
        engine::RenderSettings::SetSkybox(sky_.Get());
        engine::RenderSettings::UpdateEnvironment();
    }
    for (auto& r : CharacterRenderers)
        if (engine::SkinnedMeshRenderer* renderer = r.Get()) renderer->SetMaterial(bodyMaterial_.Get());
    // Clearing the flag makes a second stop do nothing, as when the weapon is put away after the
    // time ran out, and lets the next trigger save the looks afresh.
    effectIsAvtive = false;
    startEffectTime = 0;
}

// Only the settings are registered; the saved light, sky, material and health values belong to a
// single rage.
void EnrageCombo::Register(engine::TypeRegistry& r) {
    r.Type<EnrageCombo>("DunorGame.Weapon.EnrageCombo")
        .Base<ComboManager::BaseComboEffect>()
        .Field("AddDamageMult", &EnrageCombo::AddDamageMult)
        .Field("AddSpeedMult", &EnrageCombo::AddSpeedMult)
        .Field("NewMaxHealth", &EnrageCombo::NewMaxHealth)
        .Field("NewHealthRegen", &EnrageCombo::NewHealthRegen)
        .Field("CharacterRenderers", &EnrageCombo::CharacterRenderers)
        .Field("EnragedMaterial", &EnrageCombo::EnragedMaterial)
        .Field("EnrageParticalEffects", &EnrageCombo::EnrageParticalEffects)
        .Field("AffectedLight", &EnrageCombo::AffectedLight)
        .Field("EnragedLightCollor", &EnrageCombo::EnragedLightCollor)
        .Field("EnragedSkybox", &EnrageCombo::EnragedSkybox);
}

}  // namespace DunorGame::Weapon
