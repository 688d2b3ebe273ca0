/*
 * Builds a scene in which a test can script kills and read the combos they make. SetUp makes the
 * player, two weapons, the combo manager and its meter, and runs one frame. A test then adds
 * boosts and a controller to a weapon, moves the clock with RunTo, picks the weapon with Use and
 * calls Kill. The hit names the player but no weapon, so the combo goes to the weapon in use at
 * that moment, and Use has to come before Kill. Kill runs no frame, so kills in a row share one
 * clock reading.
 */
#pragma once

#include <string>

#include "engine/render/RenderTypes.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "game/characters/StatsList.h"
#include "game/characters/animation/AnimationController.h"
#include "game/weapons/combos/ComboBoosts.h"
#include "game/weapons/combos/ComboManager.h"
#include "game/weapons/combos/CombosTypes.h"
#include "game/weapons/combos/EnrageCombo.h"
#include "game/weapons/combos/SpecialWeaponComboController.h"
#include "game/weapons/controller/WeaponController.h"
#include "game/weapons/kinds/Weapon.h"
#include "tests/game/characters/CharacterFixture.h"

namespace combos_test {

using characters_test::Faction;
using characters_test::HitEntity;
using DunorGame::Character::Stats::StatsList;
using DunorGame::Shop::WeaponNameList;
using DunorGame::Weapon::ComboManager;
using DunorGame::Weapon::SpecialWeaponComboController;
using engine::Vector3;
using ComboInfo = ComboManager::ComboInfo;

// The player with its animation controller, weapon controller, a rifle and a bat (both kept active, so
// that the boosts on them run), the combo manager with its HUD meter, and victims to kill.
class ComboTest : public characters_test::CharacterTest {
  protected:
    void SetUp() override {
        CharacterTest::SetUp();
        engine::RegisterRenderTypes();
        engine::RegisterUiTypes();
        DunorGame::Weapon::RegisterWeaponsCombosTypes();
        player = AddPlayer();
        // Level 0 gives 100 health and no regeneration, so a Health.Current set by a test stays
        // put until a hit or a heal changes it.
        player->stats.upgradeValues = {{"", StatsList::Health, {100, 130, 160, 190, 220, 250}},
                                       {"", StatsList::HealthRegeneration, {0, 0.5f, 1, 1.5f, 2, 2.5f}}};
        player->UpdateStats();
        anim = player->GetGameObject()
                   ->AddComponent<DunorGame::Character::CharacterController::AnimationController>();
        weapons = player->GetGameObject()->AddComponent<DunorGame::Weapon::WeaponController>();
        rifle = Held<DunorGame::Weapon::RangedWeapon>("M4MB", WeaponNameList::M4A1, 20);
        bat = Held<DunorGame::Weapon::MeleeWeapon>("Bat", WeaponNameList::Bat, 25);
        bat->WeaponType = DunorGame::Weapon::WeaponType::Melee;
        weapons->Initialization();
        // Initialization leaves just the first weapon active, so both are switched on after it;
        // done earlier, this would be undone.
        rifle->GetGameObject()->SetActive(true);
        bat->GetGameObject()->SetActive(true);
        Use(rifle);
        engine::GameObject* go = GameObject("Combos");
        // Inactive while its fields are set, so the manager starts up with the fixed 3 s window
        // and its meter in place.
        go->SetActive(false);
        manager = go->AddComponent<ComboManager>();
        manager->AutoCalculateMaxTime = false;
        manager->MaxTimeBetweenKills = 3;
        meterText = GameObject("MeterText")->AddComponent<engine::Text>();
        meterSlider = GameObject("MeterSlider")->AddComponent<engine::Slider>();
        manager->ComboMeterText = meterText;
        manager->ComboMeterSlider = meterSlider;
        go->SetActive(true);
        Tick();
    }

    template <class T>
    T* Held(const char* name, WeaponNameList id, float damage) {
        engine::GameObject* go = GameObject(name);
        go->GetTransform()->SetParent(player->GetTransform(), false);
        T* w = go->AddComponent<T>();
        w->WeaponNameInList = id;
        w->Damage = damage;
        return w;
    }

    void Use(DunorGame::Weapon::Weapon* w) { weapons->SetCurrentWeapon(w); }

    // A fresh hostile bystander, shot dead by the player.
    HitEntity* Kill() {
        // The name counter goes up first, so victims are called Victim1, Victim2 and so on. The
        // 10000 damage is far above a bystander's health, so one hit kills.
        HitEntity* victim = Entity("Victim" + std::to_string(++victims_), Faction::Gang);
        victim->OnHit(characters_test::DamageType::Bullet, player, 10000, Vector3::Zero(),
                      Vector3::Forward());
        return victim;
    }

    // This hides the base class's Entity, which is why the body has to name CharacterTest to reach
    // it.
    HitEntity* Entity(const std::string& name, Faction faction) {
        return CharacterTest::Entity(name.c_str(), faction);
    }

    // Frames until the game clock reads `t`.
    void RunTo(float t) {
        // Steps are at most 0.02 s and the last is cut to what is left, so from 0.99 to 1 it is
        // 0.01 s. The 1e-4 margin keeps float rounding from adding a tiny extra frame. A time
        // already past runs no frame.
        while (engine::Time::GameTime() + 1e-4f < t)
            Tick(std::min(0.02, double(t - engine::Time::GameTime())));
    }

    template <class T>
    T* Boost(DunorGame::Weapon::Weapon* on) {
        return on->GetGameObject()->AddComponent<T>();
    }

    // The triggers are set before the Tick, as the controller starts up during it. That frame also
    // moves the clock, so tests call this before RunTo.
    SpecialWeaponComboController* Controller(
        DunorGame::Weapon::Weapon* on,
        std::vector<SpecialWeaponComboController::ComboEffectTrigger> triggers) {
        auto* c = on->GetGameObject()->AddComponent<SpecialWeaponComboController>();
        c->comboEffectTriggers = std::move(triggers);
        Tick();  // Start: subscribed
        return c;
    }

    bool MeterShown() const { return meterText->GetGameObject()->ActiveSelf(); }

    DunorGame::Character::Player* player = nullptr;
    DunorGame::Character::CharacterController::AnimationController* anim = nullptr;
    DunorGame::Weapon::WeaponController* weapons = nullptr;
    DunorGame::Weapon::RangedWeapon* rifle = nullptr;
    DunorGame::Weapon::MeleeWeapon* bat = nullptr;
    ComboManager* manager = nullptr;
    engine::Text* meterText = nullptr;
    engine::Slider* meterSlider = nullptr;

  private:
    int victims_ = 0;
};

}  // namespace combos_test
