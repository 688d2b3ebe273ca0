#pragma once

#include "game/characters/StatsList.h"

namespace engine {
class TypeRegistry;
}

namespace DunorGame::Character::Stats {

// Profile keys of the player's progress; the member names are the keys.
enum class StatsProfileList {
    Money = 0,
    Experience = 1,
    Level = 2,
    UpgradePoints = 3,
};

// The player's stored progress, over the profile store. A first read stores the default, so a fresh
// profile starts at level 1 with one upgrade point.
class StatsProfile {
  public:
    static inline float percenOfExpForNextLevel = 0.2f;

    static int Money();
    static void SetMoney(int value);
    // Written as a float, read back as a whole number (halves to even).
    static int Experience();
    static void SetExperience(float value);
    static int Level();
    static void SetLevel(int value);
    static int UpgradePoints();
    static void SetUpgradePoints(int value);

    // 1000 x 1.2 ^ Level.
    static float ExpirienceForNextLevel();
    static void SaveStat(StatsList name, int value);
    // The stored upgrade level, 0 by default.
    static int GetStat(StatsList name);

    static void Register(engine::TypeRegistry& registry);

  private:
    static float CalculateExpForLvl(int lvl, float exp);

    static constexpr float expForFirstLevel = 1000;
};

}  // namespace DunorGame::Character::Stats
