#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"

namespace engine {

class Primitives {
public:
    // An active object with a MeshFilter holding the shared primitive mesh and a MeshRenderer with
    // the default material. No collider: physics glue adds one. The name defaults to the shape's
    // ("Cube", "Sphere"...).
    static GameObject* Create(PrimitiveType type, std::string name = {});
    static const char* Name(PrimitiveType type);
};

}  // namespace engine
