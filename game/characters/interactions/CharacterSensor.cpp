#include "game/characters/interactions/CharacterSensor.h"

#include "engine/core/Reflect.h"

namespace DunorGame::Character {

void CharacterSensor::Register(engine::TypeRegistry& r) {
    r.Type<CharacterSensor>("DunorGame.Character.CharacterSensor").Base<engine::Behaviour>();
}

}  // namespace DunorGame::Character
