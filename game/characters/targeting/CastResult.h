#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "game/characters/damage/HitEntity.h"
#include "game/characters/targeting/TargetType.h"

namespace DunorGame::Character {

// The outcome of one targeting cast. The manager keeps one and overwrites it on every cast, so a caller
// reads it before casting again.
struct CastResult {
    static constexpr float kMissRayLength = 3000;

    // The object of the collider hit; empty on a miss.
    engine::Ref<engine::GameObject> TargetObject;
    // Kept from the previous cast when nothing is hit.
    engine::Vector3 HitPosition;
    Character::TargetType TargetType = Character::TargetType::None;
    // Empty when nothing or the shooter itself was hit.
    engine::Ref<Character::HitEntity> HitEntity;
    // Unit direction of the cast.
    engine::Vector3 HitVector;
    float RayLength = kMissRayLength;
};

}  // namespace DunorGame::Character
