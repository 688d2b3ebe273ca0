/*
 * Answers how two factions stand towards each other and lets crimes and time move the player's
 * standing. That standing is a stored value plus a crime offset, turned into a relation by
 * PlayerRelations::FromValue; the other pairs sit in a table that grows as unknown pairs are asked
 * for. Crimes lower the stored value of the police and the offsets of its friends, and Recover
 * raises both again. Awake has to run before Instance, which throws until then.
 */
#include "game/characters/factions/FactionsManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/ui/Slider.h"
#include "game/characters/damage/HitEntity.h"
#include "game/core/pool/PoolManager.h"
#include "game/core/profile/BaseProfile.h"

namespace DunorGame::Character {

using GlobalComponent::BaseProfile;
using GlobalComponent::PoolManager;

namespace {

engine::Ref<FactionsManager>& TheInstance() {
    static engine::Ref<FactionsManager> instance;
    return instance;
}

}  // namespace

FactionsManager& FactionsManager::Instance() {
    FactionsManager* m = TheInstance().Get();
    if (!m) throw engine::InvalidOperationException("FactionsManager is not initialized");
    return *m;
}

// Code that may run without the manager tests this before calling Instance, as PlayerDieManager
// does.
bool FactionsManager::HasInstance() {
    return TheInstance().Get() != nullptr;
}

void FactionsManager::Awake() {
    TheInstance() = this;
    if (engine::Slider* sub = CopRelationSubSlider.Get()) {
        sub->SetRangeWithoutNotify(0, PlayerRelations::FriendlyRelationsTreshold);
        sub->SetValueWithoutNotify(0);
    }
    if (engine::Slider* stars = CopRelationSlider.Get()) {
        stars->SetRangeWithoutNotify(0, 5);
        stars->SetValueWithoutNotify(0);
    }
    slowUpdateProc_.emplace([this] { Recover(); }, 1.0f);
    // The save is loaded before the defaults, which only fill in factions the list still lacks. A
    // saved value therefore wins over a default.
    LoadPlayerRelations();
    for (const PlayerRelations& d : PlayerDefaultRelations) {
        const bool known =
            std::any_of(playerRelationsList_.begin(), playerRelationsList_.end(),
                        [&](const PlayerRelations& r) { return r.NpcFaction == d.NpcFaction; });
        if (!known) playerRelationsList_.push_back(d);
    }
}

void FactionsManager::OnDestroy() {
    if (TheInstance().Get() == this) TheInstance().Reset();
}

void FactionsManager::FixedUpdate() {
    if (slowUpdateProc_) slowUpdateProc_->ProceedOnFixedUpdate();
}

void FactionsManager::LoadPlayerRelations() {
    const std::optional<std::vector<int>> factions =
        BaseProfile::ResolveArray<int>(PlayerRelationsFactionsArrayName);
    // Returning before the clear keeps the current list when no factions were saved.
    if (!factions || factions->empty()) return;
    const std::vector<float> values =
        BaseProfile::ResolveArray<float>(PlayerRelationsValuesArrayName).value_or(std::vector<float>());
    playerRelationsList_.clear();
    // The arrays run in parallel: with 4 factions and 3 values only 3 pairs are read, and the
    // fourth faction falls back to its default in Awake, if it has one.
    const size_t n = std::min(factions->size(), values.size());
    for (size_t i = 0; i < n; ++i) {
        const Faction f = static_cast<Faction>((*factions)[i]);
        // Skipped on loading as well as on saving, so an entry already in the profile is not taken
        // up either.
        if (std::find(ignoredFactionsToSave_.begin(), ignoredFactionsToSave_.end(), f) !=
            ignoredFactionsToSave_.end())
            continue;
        playerRelationsList_.push_back({f, values[i]});
    }
}

void FactionsManager::SavePlayerRelations() {
    std::vector<int> factions;
    std::vector<float> values;
    // crimeOffsets_ is left out, so what crimes did to the friends of the police does not reach
    // the profile. Both arrays are filled in the same pass, which keeps their indexes matching.
    for (const PlayerRelations& r : playerRelationsList_) {
        if (std::find(ignoredFactionsToSave_.begin(), ignoredFactionsToSave_.end(), r.NpcFaction) !=
            ignoredFactionsToSave_.end())
            continue;
        factions.push_back(static_cast<int>(r.NpcFaction));
        values.push_back(r.RelationValue);
    }
    BaseProfile::StoreArray(factions, PlayerRelationsFactionsArrayName);
    BaseProfile::StoreArray(values, PlayerRelationsValuesArrayName);
}

// Finds the faction's record or appends one at 0, so a caller gets a record either way and even a
// plain read can grow the list.
PlayerRelations& FactionsManager::Entry(Faction faction) {
    for (PlayerRelations& r : playerRelationsList_)
        if (r.NpcFaction == faction) return r;
    playerRelationsList_.push_back({faction, 0});
    return playerRelationsList_.back();
}

float FactionsManager::GetPlayerRelationsValue(Faction faction) {
    // A stored 2 with a crime offset of -3 reads as -1, while the record itself keeps 2.
    const float value = Entry(faction).RelationValue;
    auto offset = crimeOffsets_.find(faction);
    return offset == crimeOffsets_.end() ? value : value + offset->second;
}

Relations FactionsManager::GetPlayerRelations(Faction faction) {
    return PlayerRelations::FromValue(GetPlayerRelationsValue(faction));
}

float FactionsManager::GetPlayerRelationNormalized(Faction faction) {
    // Gives 1 at FriendlyRelationsTreshold. The result is not clamped and can go below 0 or above
    // 1.
    return GetPlayerRelationsValue(faction) / PlayerRelations::FriendlyRelationsTreshold;
}

Relations FactionsManager::GetRelations(Faction entityFaction, Faction targetFaction) {
    // Tested first, so that no lookup here creates a record or a table row for NoneFaction.
    if (entityFaction == Faction::NoneFaction || targetFaction == Faction::NoneFaction)
        return Relations::Neutral;
    if (entityFaction == Faction::Player) return GetPlayerRelations(targetFaction);
    if (targetFaction == Faction::Player) return GetPlayerRelations(entityFaction);
    // A row written in the asked direction has priority over a reversed one, wherever they stand
    // in the table.
    for (const NpcRelations& r : NpcRelationsList)
        if (r.FirstFaction == entityFaction && r.SecondFaction == targetFaction) return r.TheirRelations;
    for (const NpcRelations& r : NpcRelationsList)
        if (r.FirstFaction == targetFaction && r.SecondFaction == entityFaction) return r.TheirRelations;
    // Remembered as Neutral, so the next call finds the row. This holds for a faction paired with
    // itself too, which is friendly only if a row says so.
    NpcRelationsList.push_back({entityFaction, targetFaction, Relations::Neutral});
    return Relations::Neutral;
}

void FactionsManager::ChangePlayerRelations(Faction faction, float value) {
    Entry(faction).ChangeRelationValue(value);
    if (faction == Faction::Police) UpdateCopRelationSlider();
}

void FactionsManager::ChangePlayerRelations(Faction faction, Relations newRelations) {
    Entry(faction).SetCurrentRelations(newRelations);
    // The new standing replaces past crimes as well: with an offset of -3 left over, the faction
    // would read 3 lower than just set.
    crimeOffsets_.erase(faction);
    if (faction == Faction::Police) UpdateCopRelationSlider();
}

template <class Fn>
void FactionsManager::ForEachFriend(Faction rootFaction, Fn fn) const {
    // A copy: a change may not alter the table, but a handler reading relations may grow it.
    const std::vector<NpcRelations> table = NpcRelationsList;
    for (const NpcRelations& r : table) {
        // A row pairing a faction with itself is passed over, so the root is not handed to fn as
        // its own friend.
        if (r.TheirRelations != Relations::Friendly || r.FirstFaction == r.SecondFaction) continue;
        Faction other;
        if (r.FirstFaction == rootFaction)
            other = r.SecondFaction;
        else if (r.SecondFaction == rootFaction)
            other = r.FirstFaction;
        else
            continue;
        if (other != Faction::NoneFaction) fn(other);
    }
}

void FactionsManager::ChangeFriendlyFactionsRelation(Faction rootFaction, float amount) {
    ForEachFriend(rootFaction, [&](Faction f) { ChangePlayerRelations(f, amount); });
}

void FactionsManager::ChangeFriendlyFactionsRelation(Faction rootFaction, Relations newRelations) {
    ForEachFriend(rootFaction, [&](Faction f) { ChangePlayerRelations(f, newRelations); });
}

// Moves the offsets rather than the stored values, so a crime leaves the friends' saved relations
// unchanged, and setting a Relations value can wipe it out in one step.
void FactionsManager::ShiftFriendsOfPolice(float amount) {
    ForEachFriend(Faction::Police, [&](Faction f) {
        Entry(f);
        crimeOffsets_[f] += amount;
        if (f == Faction::Police) UpdateCopRelationSlider();
    });
}

void FactionsManager::UpdateCopRelationSlider() {
    // The sub slider gets the magnitude itself and the main one whole stars only: a magnitude of
    // 2.5 star weights shows as 2.
    const float p = std::fabs(GetPlayerRelationsValue(Faction::Police));
    if (engine::Slider* sub = CopRelationSubSlider.Get()) sub->SetValue(p);
    if (engine::Slider* stars = CopRelationSlider.Get())
        stars->SetValue(std::trunc(p / PlayerRelations::OneStarWeight));
}

void FactionsManager::CommitedACrime() {
    // Once the police are hostile, further crimes take nothing more off, but each still restarts
    // the wait in Recover through lastCrimeTime_.
    if (GetPlayerRelations(Faction::Police) != Relations::Hostile) {
        ChangePlayerRelations(Faction::Police, -1.0f);
        ShiftFriendsOfPolice(-1.0f);
    }
    lastCrimeTime_ = engine::Time::GameTime();
}

void FactionsManager::Recover() {
    // Warming needs both a crime-free PolliceAttentionTime and a police value still below 0.
    // Police and friends get the same step: at 0.5, a friend's offset of -1 is gone after two
    // calls.
    if (engine::Time::GameTime() > lastCrimeTime_ + PolliceAttentionTime &&
        GetPlayerRelationsValue(Faction::Police) < 0) {
        ChangePlayerRelations(Faction::Police, PoliceRelationWarmingValue);
        ShiftFriendsOfPolice(PoliceRelationWarmingValue);
    }
}

void FactionsManager::PlayerAttackHuman(HitEntity* victim) {
    if (!victim) return;
    const bool known = std::any_of(victimsList_.begin(), victimsList_.end(),
                                   [&](const engine::Ref<HitEntity>& v) { return v.Get() == victim; });
    // A listed victim counts as one crime however often it is hit, and it is listed only if its
    // faction is friendly to the police.
    if (known || GetRelations(victim->Faction, Faction::Police) != Relations::Friendly) return;
    victimsList_.push_back(victim);
    CommitedACrime();
    if (!PoolManager::HasInstance()) return;
    // Pooled objects are reused, so a victim going back to the pool is struck from the list and
    // can count anew in its next life.
    engine::Ref<HitEntity> forget = victim;
    PoolManager::Instance()->AddBeforeReturnEvent(
        victim->GetGameObject(), GlobalComponent::PoolManager::PoolEvent(
                                     [this, forget](engine::GameObject*) {
                                         // References whose entity is gone are dropped in the same
                                         // pass.
                                         std::erase_if(victimsList_, [&](const engine::Ref<HitEntity>& v) {
                                             return v == forget || !v.Get();
                                         });
                                     },
                                     this));
}

void FactionsManager::Register(engine::TypeRegistry& r) {
    r.Enum<Faction>("DunorGame.Character.Faction", {{"NoneFaction", Faction::NoneFaction},
                                                    {"Player", Faction::Player},
                                                    {"Civilian", Faction::Civilian},
                                                    {"Gang", Faction::Gang},
                                                    {"Police", Faction::Police},
                                                    {"Military", Faction::Military},
                                                    {"Rednecks", Faction::Rednecks},
                                                    {"Mafia", Faction::Mafia},
                                                    {"Yakuza", Faction::Yakuza},
                                                    {"Transformer", Faction::Transformer}});
    r.Enum<Relations>("DunorGame.Character.Relations", {{"Friendly", Relations::Friendly},
                                                        {"Neutral", Relations::Neutral},
                                                        {"Hostile", Relations::Hostile}});
    r.Type<PlayerRelations>("DunorGame.Character.PlayerRelations")
        .Field("NpcFaction", &PlayerRelations::NpcFaction)
        .Field("RelationValue", &PlayerRelations::RelationValue);
    r.Type<NpcRelations>("DunorGame.Character.NpcRelations")
        .Field("FirstFaction", &NpcRelations::FirstFaction)
        .Field("SecondFaction", &NpcRelations::SecondFaction)
        .Field("TheirRelations", &NpcRelations::TheirRelations);
    // The running relations, the crime offsets and the victims are not registered as fields; they
    // are built up at run time.
    r.Type<FactionsManager>("DunorGame.Character.FactionsManager")
        .Base<engine::Behaviour>()
        .Field("PlayerDefaultRelations", &FactionsManager::PlayerDefaultRelations)
        .Field("NpcRelationsList", &FactionsManager::NpcRelationsList)
        .Field("CopRelationSlider", &FactionsManager::CopRelationSlider)
        .Field("CopRelationSubSlider", &FactionsManager::CopRelationSubSlider)
        .Method("CommitedACrime", &FactionsManager::CommitedACrime)
        .Method("SavePlayerRelations", &FactionsManager::SavePlayerRelations)
        .ExecutionOrder(-80);
}

}  // namespace DunorGame::Character
