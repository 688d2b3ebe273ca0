#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "game/progression/stats/CharacterStatDisplay.h"

namespace DunorGame::Character::Stats {

// A bounded counter behind a gauge (health, stamina, experience, level, money, energy) that
// regenerates once per physics step of its owner and mirrors every change into its display.
class CharacterStat {
  public:
    std::string Name;
    float Max = 100;
    float Current = 0;
    // May change at any time; the next step uses the new rate.
    float RegenPerSecond = 0;
    engine::Ref<CharacterStatDisplay> StatDisplay;

    // Takes max only when above 0 and different; current is taken unclamped.
    void Setup(float current, float max);
    void Setup() { Setup(Max, Max); }
    // Adds, clamped to [0, Max], refreshes the display and tells it the amount.
    void Change(float amount);
    // Adds like Change without telling the display the amount.
    void SetAmount(float amount);
    // Assigns, clamped to [0, Max].
    void Set(float value);
    // The amount added per physics step.
    float RegenModifier() const;
    void DoFixedUpdate();

    static void Register(engine::TypeRegistry& registry);

  private:
    void AddClamped(float amount);
    void RefreshDisplay();
};

}  // namespace DunorGame::Character::Stats
