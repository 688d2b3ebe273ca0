/*
 * Keeps one bounded value and pushes its changes to an optional display. Most changes go through
 * AddClamped and then the refresh, while Setup and regeneration write the value directly. Without
 * a display the arithmetic still runs.
 */
#include "game/characters/stats/CharacterStat.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"

namespace DunorGame::Character::Stats {

void CharacterStat::Setup(float current, float max) {
    // A max of 0 or less means keep the present Max; callers pass 0 to set only the current value.
    if (max > 0 && max != Max) Max = max;
    Current = current;
    if (CharacterStatDisplay* display = StatDisplay.Get()) display->Setup(Max, Current);
}

void CharacterStat::AddClamped(float amount) {
    Current += amount;
    // The upper bound comes first, and a negative Max counts as 0.
    if (Current > Max) Current = Max < 0 ? 0 : Max;
    if (Current < 0) Current = 0;
}

void CharacterStat::RefreshDisplay() {
    if (CharacterStatDisplay* display = StatDisplay.Get()) display->SetCurrent(Current);
}

void CharacterStat::Change(float amount) {
    AddClamped(amount);
    RefreshDisplay();
    // The display is told the requested amount, not the part that fitted: at 95 of 100, a change
    // of 10 ends at 100 but reports 10.
    if (CharacterStatDisplay* display = StatDisplay.Get()) display->OnChanged(amount);
}

void CharacterStat::SetAmount(float amount) {
    AddClamped(amount);
    RefreshDisplay();
}

void CharacterStat::Set(float value) {
    // Starting from 0 turns the clamped addition into an assignment.
    Current = 0;
    AddClamped(value);
    RefreshDisplay();
}

float CharacterStat::RegenModifier() const {
    return RegenPerSecond * engine::Time::FixedDeltaTime();
}

void CharacterStat::DoFixedUpdate() {
    const float r = RegenModifier();
    if (r == 0) return;
    if (Current >= Max) {
        Current = Max;
        return;
    }
    // Unclamped: it may pass Max by less than a step, and the next step sets it back. A negative rate
    // drains past 0.
    Current += r;
    RefreshDisplay();
}

void CharacterStat::Register(engine::TypeRegistry& r) {
    r.Type<CharacterStat>("DunorGame.Character.Stats.CharacterStat")
        .Field("Name", &CharacterStat::Name)
        .Field("Max", &CharacterStat::Max)
        .Field("Current", &CharacterStat::Current)
        .Field("RegenPerSecond", &CharacterStat::RegenPerSecond)
        .Field("StatDisplay", &CharacterStat::StatDisplay);
}

}  // namespace DunorGame::Character::Stats
