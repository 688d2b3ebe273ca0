/*
 * Builds a flat ring mesh in the xz plane and puts it on a new object. GenerateGeometry walks
 * round the ellipse and adds an outer and an inner vertex per step, then joins neighbouring pairs
 * with two triangles. The mesh is made face down, and Create turns the object over so that it
 * faces up.
 */
#include "game/camera/utils/RingPrimitive.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace DunorGame::CameraSystem {

using engine::Vector2;
using engine::Vector3;

void RingPrimitive::GenerateGeometry(engine::Mesh& mesh, float radiusA, float radiusB, float thickness,
                                     int segments) {
    // Three segments are the fewest that enclose an area.
    segments = std::clamp(segments, 3, 100);
    radiusA = std::clamp(radiusA, 0.0f, 100.0f);
    radiusB = std::clamp(radiusB, 0.0f, 100.0f);
    thickness = std::clamp(thickness, 0.0f, 100.0f);
    const float outer = std::max(radiusA, radiusB);
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
    for (int i = 0; i < segments; ++i) {
        const float a = 2 * 3.14159265f * static_cast<float>(i) / static_cast<float>(segments);
        const Vector3 out{std::cos(a) * radiusA, 0, std::sin(a) * radiusB};
        // A thickness above the radius would give a negative inner radius and flip the point to
        // the other side; the limit of 0 closes the hole instead.
        const Vector3 in{std::cos(a) * std::max(radiusA - thickness, 0.0f), 0,
                         std::sin(a) * std::max(radiusB - thickness, 0.0f)};
        for (const Vector3& v : {out, in}) {
            vertices.push_back(v);
            // The object is turned over, so the faces look down the axis before the turn.
            normals.push_back(Vector3::Down());
            // Both axes are divided by the larger radius, so a texture is not stretched on an
            // ellipse. With outer = 5, x = -5 gives 0 and x = 5 gives 1. Two zero radii would
            // divide by zero, hence the fixed centre.
            uv.push_back(outer > 0 ? Vector2{v.x / (2 * outer) + 0.5f, v.z / (2 * outer) + 0.5f}
                                   : Vector2{0.5f, 0.5f});
        }
        const int o0 = 2 * i, i0 = 2 * i + 1;
        // The modulo closes the ring: with 3 segments, i = 2 joins vertices 4 and 5 to 0 and 1.
        const int o1 = 2 * ((i + 1) % segments), i1 = o1 + 1;
        // Wound for the flip.
        triangles.insert(triangles.end(), {o0, o1, i0, i0, o1, i1});
    }
    mesh.Clear();
    mesh.SetVertices(std::move(vertices));
    mesh.SetNormals(std::move(normals));
    mesh.SetUV(std::move(uv));
    mesh.SetTriangles(std::move(triangles));
    mesh.RecalculateBounds();
}

engine::GameObject* RingPrimitive::Create(float radiusA, float radiusB, float thickness, int segments,
                                          const engine::Color& color) {
    engine::GameObject* ring = engine::GameObject::Create("DebugRing");
    engine::Mesh* mesh = engine::Mesh::Create();
    GenerateGeometry(*mesh, radiusA, radiusB, thickness, segments);
    ring->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
    ring->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
        engine::Material::Create("VertexLit", color));
    // Half a turn about x maps the down normals to up. It also mirrors z, which leaves the
    // ellipse's outline unchanged.
    ring->GetTransform()->SetRotation(engine::Quaternion::AngleAxis(180, Vector3::Right()));
    return ring;
}

}  // namespace DunorGame::CameraSystem
