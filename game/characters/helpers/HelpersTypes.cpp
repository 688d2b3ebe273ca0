/*
 * Puts the three helper behaviours into the engine's one shared type registry; each class lists
 * its own fields in its Register, so this only has to call them.
 */
#include "game/characters/helpers/HelpersTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/characters/helpers/RealFixedJoint.h"
#include "game/characters/helpers/SpeedEffect.h"
#include "game/characters/helpers/Tweener.h"

namespace DunorGame {

void RegisterCharactersHelpersTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    Character::CharacterController::Tweener::Register(r);
    Character::CharacterController::SpeedEffect::Register(r);
    GlobalComponent::RealFixedJoint::Register(r);
}

}  // namespace DunorGame
