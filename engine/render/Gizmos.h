#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

class Mesh;

// Debug shapes drawn for one frame when gizmos are on (the runtime's gizmo pass, OnDrawGizmos).
// Shapes take the current colour and matrix.
class Gizmos {
public:
    static inline Color color = Color::White();
    static inline Matrix4x4 matrix = Matrix4x4::Identity();

    static void DrawLine(const Vector3& from, const Vector3& to);
    static void DrawRay(const Vector3& from, const Vector3& direction);
    static void DrawWireSphere(const Vector3& center, float radius);
    static void DrawSphere(const Vector3& center, float radius);
    static void DrawWireCube(const Vector3& center, const Vector3& size);
    static void DrawCube(const Vector3& center, const Vector3& size);
    static void DrawMesh(const Mesh* mesh, const Vector3& position,
                         const Quaternion& rotation = Quaternion::Identity(), const Vector3& scale = Vector3::One());
    static void DrawMesh(const Mesh* mesh, const Matrix4x4& world);

    struct Solid {
        const Mesh* mesh;
        Matrix4x4 world;
        Color color;
    };
    struct Line {
        Vector3 a, b;
        Color color;
    };
    static const std::vector<Solid>& Solids();
    static const std::vector<Line>& Lines();
    // After drawing; also resets colour and matrix.
    static void EndFrame();
};

}  // namespace engine
