#include "game/characters/human/Human.h"

#include "engine/core/Reflect.h"

namespace DunorGame::Character {

void Human::Register(engine::TypeRegistry& r) {
    r.Type<Human>("DunorGame.Character.Human").Base<HitEntity>();
}

}  // namespace DunorGame::Character
