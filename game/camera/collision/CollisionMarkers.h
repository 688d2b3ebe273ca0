#pragma once

#include "engine/core/Component.h"

namespace DunorGame::CameraSystem {

// The camera's view collision never blocks on an object that carries this (the driven vehicle).
class IgnoreCollision : public engine::Behaviour {
  public:
    static void Register(engine::TypeRegistry& r);
};

// The view collision fades an object that carries this instead of stopping at it.
class TransparentCollision : public engine::Behaviour {
  public:
    static void Register(engine::TypeRegistry& r);
};

}  // namespace DunorGame::CameraSystem
