#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/characters/StatsList.h"
#include "game/characters/stats/CharacterStat.h"

namespace DunorGame::Character::Stats {

// One upgradable stat's effective value at upgrade levels 0 to 5.
struct StatsMas {
    std::string name;
    StatsList stat = StatsList::none;
    std::vector<float> values = std::vector<float>(6, 0.0f);
};

// The player's progress: experience within the level (its Max is the next level's requirement),
// level, stamina, money, upgrade points, and the effective value of each upgradable stat. Every
// change is written to the profile at once.
class StatsManager {
  public:
    int UpgradePoints = 0;
    int TimeForFullStaminaRegeneration = 60;
    CharacterStat experience;
    CharacterStat level;
    CharacterStat stamina;
    CharacterStat money;
    std::vector<StatsMas> upgradeValues;
    engine::Ref<engine::GameObject> LevelUpEffect;
    engine::Ref<engine::GameObject> LevelUpButton;

    void Init() { UpdateStats(); }
    // Re-reads everything from the profile.
    void UpdateStats();
    // One gain may raise several levels; a gain that is not a finite number changes nothing.
    void AddExperience(float exp);
    void ChangeMoney(int count);
    // The value at the stored upgrade level of the last table of the stat, the level clamped into the
    // table; 0 without a table.
    float GetStat(StatsList stat) const;

    static void Register(engine::TypeRegistry& registry);

  private:
    void LevelUp();
    void CheckLevelUpButtonState();
};

}  // namespace DunorGame::Character::Stats
