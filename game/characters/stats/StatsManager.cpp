/*
 * Mirrors the stored profile into the live stats and writes gains back to it. UpdateStats fills
 * the stats from the profile and must run before experience is added, because the level-up loop
 * compares against the experience Max set there. Level-ups go to the profile first, and the next
 * requirement is then computed from it.
 */
#include "game/characters/stats/StatsManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game/characters/interactions/PlayerInteractionsManager.h"
#include "game/characters/stats/StatsProfile.h"

namespace DunorGame::Character::Stats {

void StatsManager::UpdateStats() {
    const float s = GetStat(StatsList::Stamina);
    // The same number serves as current and max, so each refresh also refills stamina.
    stamina.Setup(s, s);
    // The rate fills an empty bar in the configured seconds: 120 stamina over 60 s gives 2 per
    // second.
    stamina.RegenPerSecond = s / static_cast<float>(TimeForFullStaminaRegeneration);
    experience.Setup(static_cast<float>(StatsProfile::Experience()), StatsProfile::ExpirienceForNextLevel());
    // A max of 0 leaves the configured Max of the stat alone, here and for money.
    level.Setup(static_cast<float>(StatsProfile::Level()), 0);
    money.Setup(static_cast<float>(StatsProfile::Money()), 0);
    UpgradePoints = StatsProfile::UpgradePoints();
    CheckLevelUpButtonState();
}

void StatsManager::AddExperience(float exp) {
    // NaN never compares below the requirement and infinity never shrinks: either would level up
    // forever.
    if (!std::isfinite(exp)) {
        engine::Log::Warning("AddExperience: ignored a gain that is not a finite number");
        return;
    }
    // Each pass uses up one level. At level 1 with 1100 of 1200, a gain of 1600 makes 2700: level
    // 2 with 1500 left, then 1440 more for level 3, and the last 60 are stored.
    for (;;) {
        const float a = exp + experience.Current;
        // Reaching the requirement exactly already levels up, with 0 carried over. A negative gain
        // always ends here, and the clamp stops it at 0.
        if (a < experience.Max) {
            experience.SetAmount(exp);
            StatsProfile::SetExperience(experience.Current);
            return;
        }
        // Must come before the new requirement is read, which depends on the stored level.
        LevelUp();
        // Saved because Setup replaces Max, while the remainder needs the requirement just met.
        const float m = experience.Max;
        experience.Setup(0, StatsProfile::ExpirienceForNextLevel());
        StatsProfile::SetExperience(0);
        exp = a - m;
    }
}

void StatsManager::LevelUp() {
    if (engine::GameObject* effect = LevelUpEffect.Get())
        if (!Character::PlayerInteractionsManager::Instance().inVehicle) effect->SetActive(true);
    StatsProfile::SetUpgradePoints(StatsProfile::UpgradePoints() + 1);
    // The member copy moves along with the stored value, since the button state is decided from
    // the member.
    ++UpgradePoints;
    StatsProfile::SetLevel(StatsProfile::Level() + 1);
    CheckLevelUpButtonState();
    engine::Log::Info("new lvl: " + std::to_string(StatsProfile::Level()));
}

void StatsManager::CheckLevelUpButtonState() {
    if (engine::GameObject* button = LevelUpButton.Get()) button->SetActive(UpgradePoints > 0);
}

void StatsManager::ChangeMoney(int count) {
    // Only the lower bound is applied, so money.Max does not cap the balance: spending 50 out of
    // 30 leaves 0.
    money.Current = std::max(0.0f, money.Current + static_cast<float>(count));
    StatsProfile::SetMoney(static_cast<int>(money.Current));
    if (CharacterStatDisplay* display = money.StatDisplay.Get()) display->SetCurrent(money.Current);
}

float StatsManager::GetStat(StatsList stat) const {
    const int stored = StatsProfile::GetStat(stat);
    // Searched from the back, so with duplicate tables for a stat the last one wins.
    for (auto it = upgradeValues.rbegin(); it != upgradeValues.rend(); ++it) {
        if (it->stat != stat) continue;
        // Must precede the clamp, whose upper bound would be -1 for an empty table.
        if (it->values.empty()) return 0;
        // The level comes from the stored profile, outside data: keep it inside the table.
        const int last = static_cast<int>(it->values.size()) - 1;
        // With six values a stored 9 reads index 5 and a stored -1 reads index 0.
        return it->values[static_cast<size_t>(std::clamp(stored, 0, last))];
    }
    return 0;
}

void StatsManager::Register(engine::TypeRegistry& r) {
    r.Type<StatsMas>("DunorGame.Character.Stats.StatsMas")
        .Field("name", &StatsMas::name)
        .Field("stat", &StatsMas::stat)
        .Field("values", &StatsMas::values);
    r.Type<StatsManager>("DunorGame.Character.Stats.StatsManager")
        .Field("UpgradePoints", &StatsManager::UpgradePoints)
        .Field("TimeForFullStaminaRegeneration", &StatsManager::TimeForFullStaminaRegeneration)
        .Field("experience", &StatsManager::experience)
        .Field("level", &StatsManager::level)
        .Field("stamina", &StatsManager::stamina)
        .Field("money", &StatsManager::money)
        .Field("upgradeValues", &StatsManager::upgradeValues)
        .Field("LevelUpEffect", &StatsManager::LevelUpEffect)
        .Field("LevelUpButton", &StatsManager::LevelUpButton);
}

}  // namespace DunorGame::Character::Stats
