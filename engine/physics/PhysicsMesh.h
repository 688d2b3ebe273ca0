#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Vector3.h"

namespace engine {

// Triangle data for mesh colliders, in the mesh's local space. Three indices per triangle, front
// faces clockwise seen from outside (normal = Cross(b - a, c - a)); rays do not hit back faces.
// Call Touch() after editing the arrays so that colliders using the mesh rebuild.
class PhysicsMesh : public Asset {
  public:
    PhysicsMesh() = default;
    PhysicsMesh(std::vector<Vector3> vertices, std::vector<int> triangles)
        : vertices(std::move(vertices)), triangles(std::move(triangles)) {}

    std::vector<Vector3> vertices;
    std::vector<int> triangles;

    void Touch() { ++version_; }
    uint64_t Version() const { return version_; }
    // Indices within the vertices and whole triangles.
    bool IsValid() const;

  private:
    uint64_t version_ = 1;
};

}  // namespace engine
