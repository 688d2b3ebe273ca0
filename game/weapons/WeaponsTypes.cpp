#include "game/weapons/WeaponsTypes.h"

#include "engine/core/Reflect.h"
#include "game/weapons/effects/HitEffects.h"

namespace DunorGame {

void RegisterWeaponsTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    Character::Extras::BaseHitEffect::Register(r);
}

}  // namespace DunorGame
