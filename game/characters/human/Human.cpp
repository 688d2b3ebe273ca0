#include "game/characters/human/Human.h"

#include "engine/core/Reflect.h"
#include "engine/physics/Rigidbody.h"

namespace DunorGame::Character {

void Human::ReplaceOnRagdoll(bool, const engine::Vector3& force, bool) {
    if (engine::Rigidbody* body = GetComponent<engine::Rigidbody>())
        body->AddForce(force, engine::ForceMode::Impulse);
}

void Human::Register(engine::TypeRegistry& r) {
    r.Type<Human>("DunorGame.Character.Human").Base<HitEntity>();
}

}  // namespace DunorGame::Character
