#pragma once

#include "engine/core/Component.h"

namespace DunorGame::Enemy {

// Its presence on a ragdoll's hips marks a lying ragdoll for explosions and kicks.
class RagdollMark : public engine::Behaviour {
  public:
    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::Enemy
