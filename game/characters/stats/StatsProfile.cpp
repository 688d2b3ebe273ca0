/*
 * Maps the player's progress onto string keys in the profile store and derives the experience
 * requirement from the stored level. It keeps no copy of the progress, so a getter sees what the
 * last setter stored. Upgrade levels share the same store under keys made from the stat itself.
 */
#include "game/characters/stats/StatsProfile.h"

#include <string>

#include "engine/core/EnumNames.h"
#include "engine/core/Reflect.h"
#include "game/core/profile/BaseProfile.h"

namespace DunorGame::Character::Stats {

using DunorGame::GlobalComponent::BaseProfile;

namespace {
// These strings identify saved values; changing one makes existing profiles fall back to the
// default for it.
constexpr const char* kMoney = "Money";
constexpr const char* kExperience = "Experience";
constexpr const char* kLevel = "Level";
constexpr const char* kUpgradePoints = "UpgradePoints";

// A stat without a registered name uses its number as key, so it can still be stored. Registering
// or renaming it later changes the key and leaves the old value behind.
std::string KeyOf(StatsList stat) {
    const std::string* name = engine::EnumNames::NameOf(stat);
    return name ? *name : std::to_string(static_cast<int>(stat));
}
}  // namespace

int StatsProfile::Money() {
    return BaseProfile::ResolveValue<int>(kMoney, 0);
}
void StatsProfile::SetMoney(int value) {
    // StoreValue takes the value first and the key second, the reverse of ResolveValue.
    BaseProfile::StoreValue<int>(value, kMoney);
}
int StatsProfile::Experience() {
    return BaseProfile::ResolveValue<int>(kExperience, 0);
}
void StatsProfile::SetExperience(float value) {
    BaseProfile::StoreValue<float>(value, kExperience);
}
int StatsProfile::Level() {
    return BaseProfile::ResolveValue<int>(kLevel, 1);
}
void StatsProfile::SetLevel(int value) {
    BaseProfile::StoreValue<int>(value, kLevel);
}
int StatsProfile::UpgradePoints() {
    return BaseProfile::ResolveValue<int>(kUpgradePoints, 1);
}
void StatsProfile::SetUpgradePoints(int value) {
    BaseProfile::StoreValue<int>(value, kUpgradePoints);
}

float StatsProfile::CalculateExpForLvl(int lvl, float exp) {
    // Compounds the growth once per level: level 2 goes 1000, 1200, 1440. A level of 0 or below
    // returns the base unchanged.
    for (int i = 0; i < lvl; ++i) exp += exp * percenOfExpForNextLevel;
    return exp;
}

float StatsProfile::ExpirienceForNextLevel() {
    // Reads the level from the store, so after a level-up call SetLevel first.
    return CalculateExpForLvl(Level(), expForFirstLevel);
}

void StatsProfile::SaveStat(StatsList name, int value) {
    BaseProfile::StoreValue<int>(value, KeyOf(name));
}

int StatsProfile::GetStat(StatsList name) {
    return BaseProfile::ResolveValue<int>(KeyOf(name), 0);
}

void StatsProfile::Register(engine::TypeRegistry& r) {
    r.Enum<StatsProfileList>("DunorGame.Character.Stats.StatsProfileList",
                             {{"Money", StatsProfileList::Money},
                              {"Experience", StatsProfileList::Experience},
                              {"Level", StatsProfileList::Level},
                              {"UpgradePoints", StatsProfileList::UpgradePoints}});
}

}  // namespace DunorGame::Character::Stats
