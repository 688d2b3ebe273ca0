#pragma once

#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

// What a navigation mesh is built from: a triangle soup with a navigation area per triangle, plus
// volumes that re-mark the walkable surface inside them (water over a street, a no-go zone).
// Triangles whose normal points up are floors; "Not Walkable" triangles only block.
struct NavMeshSourceGeometry {
    struct AreaVolume {
        std::vector<Vector3> footprint;  // convex outline; only x and z are used
        float minY = 0;
        float maxY = 0;
        int area = 0;
    };

    std::vector<Vector3> vertices;
    std::vector<int> indices;  // three per triangle
    std::vector<int> areas;    // one per triangle
    std::vector<AreaVolume> volumes;

    size_t TriangleCount() const { return areas.size(); }
    bool Empty() const { return areas.empty(); }
    // Of the triangles; volumes do not count.
    Bounds GetBounds() const;

    // Winding is taken as given: a floor is clockwise seen from above.
    void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, int area = 0);
    // A flat rectangle facing up, centred on `center`, `sizeX` by `sizeZ`.
    void AddGround(const Vector3& center, float sizeX, float sizeZ, int area = 0);
    // A solid box with outward-facing sides.
    void AddBox(const Vector3& center, const Vector3& size, const Quaternion& rotation = Quaternion::Identity(),
                int area = 0);
    // A unit-cube-relative box under a full transform (the box collider case).
    void AddBox(const Matrix4x4& localToWorld, const Vector3& center, const Vector3& size, int area = 0);
    void AddMesh(const std::vector<Vector3>& meshVertices, const std::vector<int>& meshIndices,
                 const Matrix4x4& localToWorld, int area = 0);
    // The space of a box, possibly rotated, marked with `area`: its footprint is the outline of the
    // box's corners seen from above.
    void AddVolume(const Matrix4x4& localToWorld, const Vector3& center, const Vector3& size, int area);
    void Append(const NavMeshSourceGeometry& other);
};

}  // namespace engine
