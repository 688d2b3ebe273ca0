#pragma once

#include <map>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/characters/factions/PlayerRelations.h"
#include "game/core/threads/SlowUpdateProc.h"

namespace engine {
class Slider;
}

namespace DunorGame::Character {

class HitEntity;

// How factions stand towards each other, and the player's standing with each: crimes lower the police
// relation (the wanted level on the two HUD sliders), and 20 s after the last crime it recovers by
// 0.5 a second. Lookups never fail: an unknown faction or pair gets an entry.
class FactionsManager : public engine::Behaviour {
  public:
    static constexpr const char* PlayerRelationsFactionsArrayName = "PlayerRelationsFactions";
    static constexpr const char* PlayerRelationsValuesArrayName = "PlayerRelationsValues";
    static constexpr float PolliceAttentionTime = 20;
    static constexpr float PoliceRelationWarmingValue = 0.5f;

    std::vector<PlayerRelations> PlayerDefaultRelations;
    std::vector<NpcRelations> NpcRelationsList;
    // Whole stars, at most 5; relation points, at most 20.
    engine::Ref<engine::Slider> CopRelationSlider;
    engine::Ref<engine::Slider> CopRelationSubSlider;

    // Throws "FactionsManager is not initialized" when the scene has none.
    static FactionsManager& Instance();
    static bool HasInstance();

    Relations GetRelations(Faction entityFaction, Faction targetFaction);
    Relations GetPlayerRelations(Faction faction);
    float GetPlayerRelationsValue(Faction faction);
    float GetPlayerRelationNormalized(Faction faction);
    void ChangePlayerRelations(Faction faction, float value);
    void ChangePlayerRelations(Faction faction, Relations newRelations);
    // The same change for every faction listed as friendly with the root (not the root itself).
    void ChangeFriendlyFactionsRelation(Faction rootFaction, float amount);
    void ChangeFriendlyFactionsRelation(Faction rootFaction, Relations newRelations);
    void CommitedACrime();
    // A person friendly to the police counts once as a crime until it goes back to the pool.
    void PlayerAttackHuman(HitEntity* victim);
    void SavePlayerRelations();

    const std::vector<PlayerRelations>& PlayerRelationsList() const { return playerRelationsList_; }
    float LastCrimeTime() const { return lastCrimeTime_; }

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    PlayerRelations& Entry(Faction faction);
    void UpdateCopRelationSlider();
    void Recover();
    void LoadPlayerRelations();
    // Crimes and recovery move the police's friends by an offset that is never saved: a save during
    // police attention would otherwise keep them lowered for good, since the police start from their
    // default on the next load and recovery never runs again.
    void ShiftFriendsOfPolice(float amount);
    template <class Fn>
    void ForEachFriend(Faction rootFaction, Fn fn) const;

    std::vector<PlayerRelations> playerRelationsList_;
    std::vector<engine::Ref<HitEntity>> victimsList_;
    std::optional<GlobalComponent::SlowUpdateProc> slowUpdateProc_;
    float lastCrimeTime_ = 0;
    std::vector<Faction> ignoredFactionsToSave_{Faction::Police, Faction::Civilian};
    std::map<Faction, float> crimeOffsets_;
};

}  // namespace DunorGame::Character
