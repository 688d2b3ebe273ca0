/*
 * Collects debug shapes into two shared lists, one of world-space lines and one of meshes with a
 * world matrix. Wire shapes break down into DrawLine calls and solid ones end in DrawMesh. Colour
 * and matrix are captured at each call, so they must be set before the shape they are meant for.
 * The lists grow until EndFrame empties them.
 */
#include "engine/render/Gizmos.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/render/Mesh.h"

namespace engine {

namespace {
std::vector<Gizmos::Solid>& SolidList() {
    static std::vector<Gizmos::Solid> v;
    return v;
}
std::vector<Gizmos::Line>& LineList() {
    static std::vector<Gizmos::Line> v;
    return v;
}
}  // namespace

void Gizmos::DrawLine(const Vector3& from, const Vector3& to) {
    LineList().push_back({matrix.MultiplyPoint3x4(from), matrix.MultiplyPoint3x4(to), color});
}

// The ray is as long as direction, which is not normalised.
void Gizmos::DrawRay(const Vector3& from, const Vector3& direction) { DrawLine(from, from + direction); }

// Three circles around the centre, one per axis, make 72 lines in all.
void Gizmos::DrawWireSphere(const Vector3& center, float radius) {
    const int segments = 24;
    for (int axis = 0; axis < 3; ++axis) {
        for (int i = 0; i < segments; ++i) {
            // Each step is 15 degrees; the last one ends at a full turn, which closes the circle.
            const float a0 = 2 * Mathf::PI * i / segments, a1 = 2 * Mathf::PI * (i + 1) / segments;
            auto point = [&](float a) {
                const float c = std::cos(a) * radius, s = std::sin(a) * radius;
                if (axis == 0) return center + Vector3{0, c, s};
                if (axis == 1) return center + Vector3{c, 0, s};
                return center + Vector3{c, s, 0};
            };
            DrawLine(point(a0), point(a1));
        }
    }
}

// Scaling by the diameter counts on a primitive one unit across. The matrix is applied here
// because the overload taking a world matrix does not apply it.
void Gizmos::DrawSphere(const Vector3& center, float radius) {
    DrawMesh(Mesh::Primitive(PrimitiveType::Sphere), matrix * Matrix4x4::TRS(center, Quaternion::Identity(),
                                                                              Vector3::One() * (2 * radius)));
}

void Gizmos::DrawWireCube(const Vector3& center, const Vector3& size) {
    const Vector3 h = size * 0.5f;
    Vector3 c[8];
    // Bits 0, 1 and 2 of the index choose the positive side in x, y and z: corner 5 is +x, -y, +z.
    for (int i = 0; i < 8; ++i)
        c[i] = center + Vector3{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
    // An edge joins two corners that differ in one bit. Starting only from the corner without that
    // bit draws each of the 12 edges once.
    for (int i = 0; i < 8; ++i)
        for (int bit : {1, 2, 4})
            if (!(i & bit)) DrawLine(c[i], c[i | bit]);
}

void Gizmos::DrawCube(const Vector3& center, const Vector3& size) {
    DrawMesh(Mesh::Primitive(PrimitiveType::Cube), matrix * Matrix4x4::TRS(center, Quaternion::Identity(), size));
}

void Gizmos::DrawMesh(const Mesh* mesh, const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    DrawMesh(mesh, matrix * Matrix4x4::TRS(position, rotation, scale));
}

// A null mesh is ignored. Only the pointer is stored, so the mesh has to stay alive until the list
// has been drawn.
void Gizmos::DrawMesh(const Mesh* mesh, const Matrix4x4& world) {
    if (mesh) SolidList().push_back({mesh, world, color});
}

const std::vector<Gizmos::Solid>& Gizmos::Solids() { return SolidList(); }

const std::vector<Gizmos::Line>& Gizmos::Lines() { return LineList(); }

void Gizmos::EndFrame() {
    SolidList().clear();
    LineList().clear();
    color = Color::White();
    matrix = Matrix4x4::Identity();
}

}  // namespace engine
