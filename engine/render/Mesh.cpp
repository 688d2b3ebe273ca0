/*
 * Keeps the CPU side of a mesh consistent while it is edited. Setters swap in whole arrays and
 * then call Touch(), and the raised version marks the GPU copy as out of date. Index lists are
 * checked when they are set and again when the vertex array is replaced, so RecalculateNormals can
 * index vertices without range checks. SetVertices leaves the bounds as they were, so code that
 * only moves vertices has to call RecalculateBounds afterwards.
 */
#include "engine/render/Mesh.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/detail/Registry.h"
#include "engine/render/gl/Device.h"

namespace engine {

// The members are still intact while this body runs, so the device can read the GPU handles in
// gpu_ before they go.
Mesh::~Mesh() { gl::Device::ReleaseMesh(*this); }

Mesh* Mesh::Create() {
    auto* m = new Mesh();
    render_detail::Own(m);
    return m;
}

// The GPU handles are left out on purpose: two meshes holding the same handles would both release
// them. The copy keeps version 1 against a GPU version of 0, which marks it as not uploaded.
Mesh* Mesh::Copy(const Mesh& source) {
    Mesh* m = Create();
    m->SetName(source.GetName());
    m->vertices_ = source.vertices_;
    m->normals_ = source.normals_;
    m->colors_ = source.colors_;
    m->uv_ = source.uv_;
    m->subMeshes_ = source.subMeshes_;
    m->bounds_ = source.bounds_;
    return m;
}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    vertices_ = std::move(vertices);
    for (auto& tris : subMeshes_) {
        // One bad index empties its whole submesh, while the others stay. With triangle {0, 2, 3},
        // setting three vertices leaves index 3 out of range.
        if (!ValidTriangles(tris)) {
            Log::Error("Mesh \"" + GetName() + "\": triangles refer to vertices that no longer exist; dropped");
            tris.clear();
        }
    }
    Touch();
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    normals_ = std::move(normals);
    Touch();
}

void Mesh::SetColors(std::vector<Color> colors) {
    colors_ = std::move(colors);
    Touch();
}

void Mesh::SetUV(std::vector<Vector2> uv) {
    uv_ = std::move(uv);
    Touch();
}

void Mesh::SetSubMeshCount(int count) {
    // At least one submesh has to remain, because SetTriangles writes to submesh 0 by default.
    if (count < 1) count = 1;
    subMeshes_.resize(static_cast<size_t>(count));
    Touch();
}

std::vector<int> Mesh::Triangles() const {
    std::vector<int> all;
    for (const auto& tris : subMeshes_) all.insert(all.end(), tris.begin(), tris.end());
    return all;
}

const std::vector<int>& Mesh::GetTriangles(int subMesh) const {
    // The result is a reference, so the empty list must outlive the call.
    static const std::vector<int> kNone;
    if (subMesh < 0 || subMesh >= SubMeshCount()) {
        Log::Error("Mesh \"" + GetName() + "\": no submesh " + std::to_string(subMesh));
        return kNone;
    }
    return subMeshes_[static_cast<size_t>(subMesh)];
}

bool Mesh::ValidTriangles(const std::vector<int>& triangles) const {
    // An empty list passes, which lets SetTriangles empty a submesh.
    if (triangles.size() % 3 != 0) return false;
    for (int i : triangles)
        if (i < 0 || i >= VertexCount()) return false;
    return true;
}

void Mesh::SetTriangles(std::vector<int> triangles, int subMesh) {
    if (subMesh < 0 || subMesh >= SubMeshCount()) {
        Log::Error("Mesh \"" + GetName() + "\": no submesh " + std::to_string(subMesh));
        return;
    }
    // Tested ahead of ValidTriangles, which checks the same thing, so that each failure gets its
    // own message.
    if (triangles.size() % 3 != 0) {
        Log::Error("Mesh \"" + GetName() + "\": the number of triangle indices must be a multiple of 3");
        return;
    }
    if (!ValidTriangles(triangles)) {
        Log::Error("Mesh \"" + GetName() + "\": triangle indices out of the vertex range");
        return;
    }
    subMeshes_[static_cast<size_t>(subMesh)] = std::move(triangles);
    RecalculateBounds();
    Touch();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starting from a real vertex keeps the origin out of the box: vertices at x = 5 and x = 7
    // give 5 to 7, not 0 to 7.
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const Vector3& v : vertices_) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(vertices_.size(), Vector3::Zero());
    for (const auto& tris : subMeshes_) {
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            const Vector3& a = vertices_[static_cast<size_t>(tris[i])];
            const Vector3& b = vertices_[static_cast<size_t>(tris[i + 1])];
            const Vector3& c = vertices_[static_cast<size_t>(tris[i + 2])];
            // The cross product's length is twice the area: bigger faces weigh more.
            const Vector3 face = Vector3::Cross(b - a, c - a);
            for (int k = 0; k < 3; ++k) n[static_cast<size_t>(tris[i + k])] += face;
        }
    }
    for (Vector3& v : n) {
        // By hand: the library's Normalized() zeroes short vectors, and tiny faces are short.
        const float len = std::sqrt(v.SqrMagnitude());
        v = len > 0.0f ? v / len : Vector3::Up();
    }
    normals_ = std::move(n);
    Touch();
}

void Mesh::Clear(bool keepVertexLayout) {
    vertices_.clear();
    normals_.clear();
    colors_.clear();
    uv_.clear();
    for (auto& tris : subMeshes_) tris.clear();
    // Without the layout the mesh falls back to a single empty submesh; otherwise the submesh
    // count survives.
    if (!keepVertexLayout) subMeshes_.assign(1, {});
    bounds_ = Bounds();
    Touch();
}

}  // namespace engine
