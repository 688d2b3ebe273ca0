#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Bounds.h"
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

namespace gl {
class Device;
}

enum class PrimitiveType { Sphere = 0, Capsule = 1, Cylinder = 2, Cube = 3, Plane = 4, Quad = 5 };

// Triangle geometry with a CPU copy that is always readable; the GPU copy is made on first draw
// and refreshed when the data changes. Front faces wind clockwise seen from outside, so a
// triangle's normal is Cross(b - a, c - a).
class Mesh : public Asset {
public:
    Mesh() = default;
    ~Mesh() override;

    // Shared built-in shapes (do not modify them): a unit cube, a sphere of diameter 1, a capsule
    // and a cylinder 2 high and 1 wide along y, a 10×10 plane facing up, a 1×1 quad facing -z.
    static Mesh* Primitive(PrimitiveType type);
    // A mesh owned by the renderer (freed when destroyed or when the process ends).
    static Mesh* Create();
    // A copy with its own data, owned by the renderer.
    static Mesh* Copy(const Mesh& source);

    const std::vector<Vector3>& Vertices() const { return vertices_; }
    // Setting fewer vertices than the triangles use drops the triangles (with an error).
    void SetVertices(std::vector<Vector3> vertices);
    const std::vector<Vector3>& Normals() const { return normals_; }
    void SetNormals(std::vector<Vector3> normals);
    const std::vector<Color>& Colors() const { return colors_; }
    void SetColors(std::vector<Color> colors);
    const std::vector<Vector2>& UV() const { return uv_; }
    void SetUV(std::vector<Vector2> uv);

    int SubMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    // Growing adds empty submeshes; shrinking drops the last ones.
    void SetSubMeshCount(int count);
    // All submeshes' indices, in order.
    std::vector<int> Triangles() const;
    const std::vector<int>& GetTriangles(int subMesh) const;
    // Indices must be whole triangles within the vertices, else an error is logged and nothing
    // changes. Recalculates the bounds.
    void SetTriangles(std::vector<int> triangles, int subMesh = 0);
    int VertexCount() const { return static_cast<int>(vertices_.size()); }

    const Bounds& GetBounds() const { return bounds_; }
    void SetBounds(const Bounds& bounds) { bounds_ = bounds; }
    void RecalculateBounds();
    // Area-weighted vertex normals from the triangles; vertices not used by any triangle get up.
    void RecalculateNormals();
    void Clear(bool keepVertexLayout = true);

    // Changes whenever the data does (the GPU copy compares it).
    uint64_t Version() const { return version_; }

private:
    friend class gl::Device;
    void Touch() { ++version_; }
    bool ValidTriangles(const std::vector<int>& triangles) const;

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Color> colors_;
    std::vector<Vector2> uv_;
    std::vector<std::vector<int>> subMeshes_{std::vector<int>{}};
    Bounds bounds_;
    uint64_t version_ = 1;

    struct Gpu {
        uint32_t vao = 0, vbo = 0, ibo = 0;
        uint32_t context = 0;
        uint64_t version = 0;
        std::vector<std::pair<int, int>> ranges;  // first index, count per submesh
    };
    mutable Gpu gpu_;
};

}  // namespace engine
