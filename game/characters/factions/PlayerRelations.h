#pragma once

#include "game/characters/factions/Faction.h"

namespace DunorGame::Character {

// The player's standing with one faction: -20 or less is hostile, 20 or more friendly.
struct PlayerRelations {
    static constexpr float HostileRelationsTreshold = -20;
    static constexpr float FriendlyRelationsTreshold = 20;
    static constexpr float OneStarWeight = 4;

    Faction NpcFaction = Faction::NoneFaction;
    float RelationValue = 0;

    static Relations FromValue(float value) {
        if (value <= HostileRelationsTreshold) return Relations::Hostile;
        if (value >= FriendlyRelationsTreshold) return Relations::Friendly;
        return Relations::Neutral;
    }
    static float ValueOf(Relations relations) {
        switch (relations) {
            case Relations::Friendly:
                return FriendlyRelationsTreshold;
            case Relations::Hostile:
                return HostileRelationsTreshold;
            default:
                return 0;
        }
    }
    Relations CurrentRelations() const { return FromValue(RelationValue); }
    // Values outside the three members are ignored.
    void SetCurrentRelations(Relations relations) {
        if (relations == Relations::Friendly || relations == Relations::Neutral ||
            relations == Relations::Hostile)
            RelationValue = ValueOf(relations);
    }
    void ChangeRelationValue(float value) { RelationValue += value; }
};

// How two NPC factions stand towards each other, in either order.
struct NpcRelations {
    Faction FirstFaction = Faction::NoneFaction;
    Faction SecondFaction = Faction::NoneFaction;
    Relations TheirRelations = Relations::Neutral;
};

}  // namespace DunorGame::Character
