#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"

namespace engine {

// 4x4 matrix acting on column vectors (M * v), stored column-major like OpenGL: m[col * 4 + row],
// so m can be uploaded as is. Object-to-world matrices are TRS: scale first, then rotate, then
// translate.
//
// Perspective and Ortho follow OpenGL's clip conventions: the camera looks down -z and depth maps
// to -1..1. Our world is left-handed with +z forward, so a view matrix for them must flip z:
//   view = Scale({1, 1, -1}) * cameraToWorld.Inverse().
struct Matrix4x4 {
    float m[16] = {};

    static constexpr Matrix4x4 Zero() { return {}; }
    static constexpr Matrix4x4 Identity() {
        Matrix4x4 r;
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
        return r;
    }

    constexpr float Get(int row, int col) const { return m[col * 4 + row]; }
    constexpr void Set(int row, int col, float value) { m[col * 4 + row] = value; }
    constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }
    constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }

    constexpr Vector4 GetColumn(int col) const {
        return {m[col * 4], m[col * 4 + 1], m[col * 4 + 2], m[col * 4 + 3]};
    }
    constexpr Vector4 GetRow(int row) const { return {m[row], m[4 + row], m[8 + row], m[12 + row]}; }
    constexpr void SetColumn(int col, const Vector4& v) {
        m[col * 4] = v.x, m[col * 4 + 1] = v.y, m[col * 4 + 2] = v.z, m[col * 4 + 3] = v.w;
    }
    constexpr void SetRow(int row, const Vector4& v) {
        m[row] = v.x, m[4 + row] = v.y, m[8 + row] = v.z, m[12 + row] = v.w;
    }

    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    static Matrix4x4 Translate(const Vector3& offset);
    static Matrix4x4 Rotate(const Quaternion& rotation);
    static Matrix4x4 Scale(const Vector3& scale);
    // Vertical field of view in degrees.
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // The object-to-world matrix of something at from looking at to (not a view matrix: invert
    // it and flip z, as above).
    static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up);

    // Zero for a singular matrix.
    Matrix4x4 Inverse() const;
    Matrix4x4 Transpose() const;
    float Determinant() const;

    // Full transform with the perspective divide.
    Vector3 MultiplyPoint(const Vector3& point) const;
    // Affine transform: ignores the bottom row. Faster, and right for TRS matrices.
    Vector3 MultiplyPoint3x4(const Vector3& point) const;
    // Direction: rotation and scale only, no translation.
    Vector3 MultiplyVector(const Vector3& vector) const;

    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
    // From the orthonormalised upper 3x3 (forward kept, up adjusted), so scale and small skew do
    // not leak into the rotation.
    Quaternion GetRotation() const;
    // Column lengths. With a mirroring matrix x comes back negative, which pairs with GetRotation
    // so that TRS(GetPosition(), GetRotation(), GetLossyScale()) rebuilds the matrix.
    Vector3 GetLossyScale() const;
    bool IsIdentity() const;
    bool Equals(const Matrix4x4& o) const;
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, const Vector4& v);
// Column by column with the Vector4 tolerance.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) {
    return !(a == b);
}

}  // namespace engine
