/*
 * Builds transform and projection matrices, multiplies and inverts them, and applies them to
 * points, directions and vectors. TRS starts from Rotate, and LookAt is a TRS, so the quaternion
 * conversion exists once; Inverse and Determinant likewise share ComputeMinors. GetRotation and
 * GetLossyScale take a transform apart again and depend on each other's handling of mirrored axes.
 */
#include "engine/core/Matrix4x4.h"

#include <cmath>

namespace engine {

namespace {

// The 2x2 minors of the top two and bottom two rows; the determinant and the inverse are both
// built from them (Laplace expansion along row pairs). Double precision: these subtract large
// products for poorly scaled matrices.
struct Minors {
    // The s minors come from rows 0 and 1, the c minors from rows 2 and 3. Both are numbered by
    // column pair: 0 is (0,1), 1 is (0,2), 2 is (0,3), 3 is (1,2), 4 is (1,3), 5 is (2,3).
    double s0, s1, s2, s3, s4, s5;
    double c0, c1, c2, c3, c4, c5;
    double det;
};

Minors ComputeMinors(const Matrix4x4& a) {
    auto e = [&a](int r, int c) { return static_cast<double>(a.Get(r, c)); };
    Minors n{};
    n.s0 = e(0, 0) * e(1, 1) - e(1, 0) * e(0, 1);
    n.s1 = e(0, 0) * e(1, 2) - e(1, 0) * e(0, 2);
    n.s2 = e(0, 0) * e(1, 3) - e(1, 0) * e(0, 3);
    n.s3 = e(0, 1) * e(1, 2) - e(1, 1) * e(0, 2);
    n.s4 = e(0, 1) * e(1, 3) - e(1, 1) * e(0, 3);
    n.s5 = e(0, 2) * e(1, 3) - e(1, 2) * e(0, 3);
    n.c5 = e(2, 2) * e(3, 3) - e(3, 2) * e(2, 3);
    n.c4 = e(2, 1) * e(3, 3) - e(3, 1) * e(2, 3);
    n.c3 = e(2, 1) * e(3, 2) - e(3, 1) * e(2, 2);
    n.c2 = e(2, 0) * e(3, 3) - e(3, 0) * e(2, 3);
    n.c1 = e(2, 0) * e(3, 2) - e(3, 0) * e(2, 2);
    n.c0 = e(2, 0) * e(3, 1) - e(3, 0) * e(2, 1);
    // Each product joins complementary column pairs, so the indices add up to 5: s0 on columns 0
    // and 1 goes with c5 on columns 2 and 3. For the identity only s0 * c5 = 1 remains.
    n.det = n.s0 * n.c5 - n.s1 * n.c4 + n.s2 * n.c3 + n.s3 * n.c2 - n.s4 * n.c1 + n.s5 * n.c0;
    return n;
}

}  // namespace

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    Matrix4x4 r = Rotate(rotation);
    for (int row = 0; row < 3; ++row) {
        // Scaling columns puts the scale before the rotation: scale.x stretches column 0, the
        // image of the object's x axis. Scaling rows would stretch along the parent's axes
        // instead.
        r(row, 0) *= scale.x;
        r(row, 1) *= scale.y;
        r(row, 2) *= scale.z;
    }
    r(0, 3) = position.x;
    r(1, 3) = position.y;
    r(2, 3) = position.z;
    return r;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& offset) {
    Matrix4x4 r = Identity();
    r(0, 3) = offset.x;
    r(1, 3) = offset.y;
    r(2, 3) = offset.z;
    return r;
}

// Expects a unit quaternion; nothing here normalises it. For 90 degrees about z, z = w =
// sqrt(1/2), so zz and wz are 0.5 and column 0 becomes (0, 1, 0): x turns to y.
Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r = Identity();
    r(0, 0) = 1.0f - 2.0f * (yy + zz);
    r(0, 1) = 2.0f * (xy - wz);
    r(0, 2) = 2.0f * (xz + wy);
    r(1, 0) = 2.0f * (xy + wz);
    r(1, 1) = 1.0f - 2.0f * (xx + zz);
    r(1, 2) = 2.0f * (yz - wx);
    r(2, 0) = 2.0f * (xz - wy);
    r(2, 1) = 2.0f * (yz + wx);
    r(2, 2) = 1.0f - 2.0f * (xx + yy);
    return r;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& scale) {
    Matrix4x4 r = Identity();
    r(0, 0) = scale.x;
    r(1, 1) = scale.y;
    r(2, 2) = scale.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
    // Dividing by 360 rather than 180 halves the angle as it converts to radians: 90 degrees gives
    // tan(45 degrees) = 1, so f = 1.
    const float f = 1.0f / std::tan(fovDegrees * 3.14159265358979f / 360.0f);
    // Starts from zeros, not the identity, because element (3, 3) must stay 0 for w to be exactly
    // -z.
    Matrix4x4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // With zNear 1 and zFar 3 these two are -2 and -3: z = -1 gives -1 / 1 = -1 and z = -3 gives 3
    // / 3 = 1 after the divide by w.
    r(2, 2) = (zFar + zNear) / (zNear - zFar);
    r(2, 3) = 2.0f * zFar * zNear / (zNear - zFar);
    r(3, 2) = -1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 r = Identity();
    // Opposite bounds must differ, or the divisions are by zero. For left 0 and right 800 the
    // scale is 0.0025 and the offset -1, so 0 maps to -1 and 800 to 1.
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = -2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::One());
}

Matrix4x4 Matrix4x4::Inverse() const {
    const Minors n = ComputeMinors(*this);
    // Only an exact zero counts as singular, so small scales still invert: a uniform 0.001 has a
    // determinant of about 1e-9. NaN and infinity are turned away here as well.
    if (n.det == 0.0 || !std::isfinite(n.det)) return Zero();
    auto e = [this](int r, int c) { return static_cast<double>(Get(r, c)); };
    const double k = 1.0 / n.det;
    // The adjugate, meaning the cofactors already transposed; times k it is the inverse. Columns 0
    // and 1 use the c minors, columns 2 and 3 the s minors.
    const double b[4][4] = {
        {e(1, 1) * n.c5 - e(1, 2) * n.c4 + e(1, 3) * n.c3, -e(0, 1) * n.c5 + e(0, 2) * n.c4 - e(0, 3) * n.c3,
         e(3, 1) * n.s5 - e(3, 2) * n.s4 + e(3, 3) * n.s3, -e(2, 1) * n.s5 + e(2, 2) * n.s4 - e(2, 3) * n.s3},
        {-e(1, 0) * n.c5 + e(1, 2) * n.c2 - e(1, 3) * n.c1, e(0, 0) * n.c5 - e(0, 2) * n.c2 + e(0, 3) * n.c1,
         -e(3, 0) * n.s5 + e(3, 2) * n.s2 - e(3, 3) * n.s1, e(2, 0) * n.s5 - e(2, 2) * n.s2 + e(2, 3) * n.s1},
        {e(1, 0) * n.c4 - e(1, 1) * n.c2 + e(1, 3) * n.c0, -e(0, 0) * n.c4 + e(0, 1) * n.c2 - e(0, 3) * n.c0,
         e(3, 0) * n.s4 - e(3, 1) * n.s2 + e(3, 3) * n.s0, -e(2, 0) * n.s4 + e(2, 1) * n.s2 - e(2, 3) * n.s0},
        {-e(1, 0) * n.c3 + e(1, 1) * n.c1 - e(1, 2) * n.c0, e(0, 0) * n.c3 - e(0, 1) * n.c1 + e(0, 2) * n.c0,
         -e(3, 0) * n.s3 + e(3, 1) * n.s1 - e(3, 2) * n.s0, e(2, 0) * n.s3 - e(2, 1) * n.s1 + e(2, 2) * n.s0},
    };
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r(row, col) = static_cast<float>(b[row][col] * k);
    return r;
}

Matrix4x4 Matrix4x4::Transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r(row, col) = Get(col, row);
    return r;
}

float Matrix4x4::Determinant() const {
    // Narrowing can underflow: a uniform scale of 1e-16 has a determinant near 1e-48, which is 0
    // as a float. Inverse tests the double instead.
    return static_cast<float>(ComputeMinors(*this).det);
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    const Vector3 v = MultiplyPoint3x4(p);
    // 1 for a TRS matrix, so the divide changes nothing; -z for one from Perspective.
    const float w = Get(3, 0) * p.x + Get(3, 1) * p.y + Get(3, 2) * p.z + Get(3, 3);
    return v / w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    return {Get(0, 0) * p.x + Get(0, 1) * p.y + Get(0, 2) * p.z + Get(0, 3),
            Get(1, 0) * p.x + Get(1, 1) * p.y + Get(1, 2) * p.z + Get(1, 3),
            Get(2, 0) * p.x + Get(2, 1) * p.y + Get(2, 2) * p.z + Get(2, 3)};
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    return {Get(0, 0) * v.x + Get(0, 1) * v.y + Get(0, 2) * v.z,
            Get(1, 0) * v.x + Get(1, 1) * v.y + Get(1, 2) * v.z,
            Get(2, 0) * v.x + Get(2, 1) * v.y + Get(2, 2) * v.z};
}

Quaternion Matrix4x4::GetRotation() const {
    // Columns 2 and 1 are where the matrix sends the z and y axes, used as forward and up. Column
    // 0 is not consulted, so a mirrored x axis does not show up here.
    return Quaternion::LookRotation(GetColumn(2), GetColumn(1));
}

Vector3 Matrix4x4::GetLossyScale() const {
    const Vector3 c0 = GetColumn(0), c1 = GetColumn(1), c2 = GetColumn(2);
    // A negative triple product means an odd number of mirrored axes. The sign goes on x whichever
    // axis it was: Scale({1, -2, 1}) reads back as (-1, 2, 1), and GetRotation supplies the
    // matching half turn.
    const float mirror = Vector3::Dot(Vector3::Cross(c0, c1), c2) < 0.0f ? -1.0f : 1.0f;
    return {mirror * c0.Magnitude(), c1.Magnitude(), c2.Magnitude()};
}

bool Matrix4x4::IsIdentity() const {
    return Equals(Identity());
}

// Exact, unlike operator==, and IsIdentity inherits this: a matrix with rounding error left in it
// is not the identity.
bool Matrix4x4::Equals(const Matrix4x4& o) const {
    for (int i = 0; i < 16; ++i)
        if (m[i] != o.m[i]) return false;
    return true;
}

// The right factor acts first: translating by 1 * scaling by 2 takes x to 2x + 1, and the swapped
// product takes it to 2x + 2.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            r(row, col) =
                a(row, 0) * b(0, col) + a(row, 1) * b(1, col) + a(row, 2) * b(2, col) + a(row, 3) * b(3, col);
    return r;
}

// Translation is weighted by v.w: 1 moves a point, 0 leaves a direction unmoved. There is no
// divide, so w is returned for the caller to use.
Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
            a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
            a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int col = 0; col < 4; ++col)
        if (a.GetColumn(col) != b.GetColumn(col)) return false;
    return true;
}

}  // namespace engine
