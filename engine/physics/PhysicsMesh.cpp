/*
 * Checks a mesh's index array for whole triangles and in-range indices, ignoring triangle shape.
 */
#include "engine/physics/PhysicsMesh.h"

namespace engine {

bool PhysicsMesh::IsValid() const {
    if (triangles.size() % 3 != 0) return false;
    for (int i : triangles)
        if (i < 0 || static_cast<size_t>(i) >= vertices.size()) return false;
    return true;
}

}  // namespace engine
