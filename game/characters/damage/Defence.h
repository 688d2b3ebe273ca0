#pragma once

#include <vector>

#include "game/characters/damage/DamageType.h"

namespace engine {
class TypeRegistry;
}

namespace DunorGame::Character {

// Damage reduction per damage type: damage taken = damage x (1 - multiplier). Only writes through
// SetValue are clamped into [MinLimit, MaxLimit]; values read from scene data stand as they are.
class Defence {
  public:
    struct DefencePrimitive {
        Character::DamageType DamageType = Character::DamageType::Instant;
        float DefenceMultiplier = 0;

        DefencePrimitive() = default;
        DefencePrimitive(Character::DamageType type, float multiplier)
            : DamageType(type), DefenceMultiplier(multiplier) {}
    };

    std::vector<DefencePrimitive> defencePrimitives;
    float MinLimit = 0;
    float MaxLimit = 1;

    void Init(int capacity);

    // The last pair of the type wins a read (scene data may hold two); 0 without one.
    float GetValue(DamageType type) const;
    // Clamped; the first pair of the type takes it, else a pair is appended.
    void SetValue(DamageType type, float defValue);

    // Takes the other's limits, then overwrites or adds its pairs; pairs it lacks keep their values.
    void Set(const Defence& additionalDefence);
    // Both add the limits; Add adds the multipliers, Sub subtracts them.
    void Add(const Defence& additionalDefence);
    void Sub(const Defence& additionalDefence);

    Defence operator+(const Defence& other) const;
    Defence operator-(const Defence& other) const;
    Defence operator*(float k) const;

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::Character
