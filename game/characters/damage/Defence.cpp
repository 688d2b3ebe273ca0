/*
 * Keeps a small list of damage multipliers and does arithmetic on whole sets of them. Reads scan
 * the list from the back, while writes go through SetValue, which clamps to the current limits.
 * Set, Add and Sub therefore change the limits first and the pairs after. The operators build a
 * new object out of those calls and leave both operands as they were.
 */
#include "game/characters/damage/Defence.h"

#include <algorithm>

#include "engine/core/Reflect.h"

namespace DunorGame::Character {

void Defence::Init(int capacity) {
    // Only reserves room; no pair is added. A negative capacity cast to size_t would become a huge
    // request.
    if (capacity > 0) defencePrimitives.reserve(static_cast<size_t>(capacity));
}

float Defence::GetValue(DamageType type) const {
    for (auto it = defencePrimitives.rbegin(); it != defencePrimitives.rend(); ++it)
        if (it->DamageType == type) return it->DefenceMultiplier;
    return 0;
}

void Defence::SetValue(DamageType type, float defValue) {
    // Not std::clamp: limits from scene data may come reversed, and the lower limit is applied first.
    if (defValue < MinLimit) defValue = MinLimit;
    // With MinLimit 0.8 and MaxLimit 0.5, a value of 0.6 is raised to 0.8 and then lowered to 0.5,
    // so the upper limit has the last word.
    if (defValue > MaxLimit) defValue = MaxLimit;
    for (DefencePrimitive& p : defencePrimitives) {
        if (p.DamageType == type) {
            p.DefenceMultiplier = defValue;
            return;
        }
    }
    defencePrimitives.emplace_back(type, defValue);
}

void Defence::Set(const Defence& other) {
    MinLimit = other.MinLimit;
    MaxLimit = other.MaxLimit;
    // A copy: `other` may be this defence.
    const std::vector<DefencePrimitive> pairs = other.defencePrimitives;
    for (const DefencePrimitive& p : pairs) SetValue(p.DamageType, p.DefenceMultiplier);
}

void Defence::Add(const Defence& other) {
    // Two sets with limits 0 to 1 give 0 to 2, so 0.6 + 0.7 is stored as 1.3 and not cut to 1.
    MinLimit += other.MinLimit;
    MaxLimit += other.MaxLimit;
    const std::vector<DefencePrimitive> pairs = other.defencePrimitives;
    for (const DefencePrimitive& p : pairs)
        SetValue(p.DamageType, GetValue(p.DamageType) + p.DefenceMultiplier);
}

void Defence::Sub(const Defence& other) {
    MinLimit += other.MinLimit;
    MaxLimit += other.MaxLimit;
    const std::vector<DefencePrimitive> pairs = other.defencePrimitives;
    // With both lower limits at 0, 0.3 - 0.5 gives -0.2 and is stored as 0.
    for (const DefencePrimitive& p : pairs)
        SetValue(p.DamageType, GetValue(p.DamageType) - p.DefenceMultiplier);
}

Defence Defence::operator+(const Defence& other) const {
    Defence d;
    d.Set(*this);
    d.Add(other);
    return d;
}

Defence Defence::operator-(const Defence& other) const {
    Defence d;
    d.Set(*this);
    d.Sub(other);
    return d;
}

Defence Defence::operator*(float k) const {
    Defence d;
    d.Set(*this);
    // The limits are not scaled: under a MaxLimit of 1, 0.6 times 2 gives 1.2 and is stored as 1.
    for (const DefencePrimitive& p : std::vector<DefencePrimitive>(d.defencePrimitives))
        d.SetValue(p.DamageType, p.DefenceMultiplier * k);
    return d;
}

// Covers HitEffectType too, which HitEntity uses for a field of its own.
void Defence::Register(engine::TypeRegistry& r) {
    r.Enum<DamageType>("DunorGame.Character.DamageType", {{"Instant", DamageType::Instant},
                                                          {"MeleeHit", DamageType::MeleeHit},
                                                          {"Bullet", DamageType::Bullet},
                                                          {"Explosion", DamageType::Explosion},
                                                          {"Water", DamageType::Water},
                                                          {"Collision", DamageType::Collision},
                                                          {"Energy", DamageType::Energy}});
    r.Enum<HitEffectType>("DunorGame.Character.HitEffectType",
                          {{"Blood", HitEffectType::Blood}, {"Sparks", HitEffectType::Sparks}});
    r.Type<DefencePrimitive>("DunorGame.Character.Defence.DefencePrimitive")
        .Field("DamageType", &DefencePrimitive::DamageType)
        .Field("DefenceMultiplier", &DefencePrimitive::DefenceMultiplier);
    r.Type<Defence>("DunorGame.Character.Defence")
        .Field("defencePrimitives", &Defence::defencePrimitives)
        .Field("MinLimit", &Defence::MinLimit)
        .Field("MaxLimit", &Defence::MaxLimit);
}

}  // namespace DunorGame::Character
