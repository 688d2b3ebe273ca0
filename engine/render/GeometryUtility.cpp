/*
 * Derives view frustum planes from a clip matrix and does the plane and box arithmetic that goes
 * with culling. A plane here is the set of points where dot(normal, p) + distance is zero, and
 * both the extraction and the intersection rely on that sign. The functions keep no state.
 */
#include "engine/render/GeometryUtility.h"

#include <cmath>

#include "engine/render/Camera.h"

namespace engine {

std::array<Plane, 6> GeometryUtility::CalculateFrustumPlanes(const Camera& camera) {
    return CalculateFrustumPlanes(camera.WorldToClipMatrix());
}

std::array<Plane, 6> GeometryUtility::CalculateFrustumPlanes(const Matrix4x4& m) {
    // Rows of the clip matrix combine into the planes -w <= x, y, z <= w.
    const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    // A point on the left edge has clip x = -w, so r3 + r0 gives zero there and a positive value
    // further inside.
    const Vector4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    std::array<Plane, 6> planes;
    for (int i = 0; i < 6; ++i) {
        const Vector3 n{raw[i].x, raw[i].y, raw[i].z};
        const float len = std::sqrt(n.SqrMagnitude());
        Plane p;
        p.normal = len > 0 ? n / len : Vector3::Zero();
        p.distance = len > 0 ? raw[i].w / len : 0.0f;
        planes[static_cast<size_t>(i)] = p;
    }
    return planes;
}

// Each plane is tested alone, so a box beyond a frustum corner can still pass. With no planes the
// answer is true.
bool GeometryUtility::TestPlanesAABB(std::span<const Plane> planes, const Bounds& bounds) {
    for (const Plane& p : planes) {
        // The box corner furthest along the normal: outside only if even that one is.
        const Vector3 e = bounds.extents;
        // For normal (0.6, 0.8, 0) and extents (1, 2, 3) the reach is 2.2: a centre 2 behind the
        // plane passes, one 3 behind fails.
        const float reach = std::fabs(p.normal.x) * e.x + std::fabs(p.normal.y) * e.y + std::fabs(p.normal.z) * e.z;
        if (p.GetDistanceToPoint(bounds.center) + reach < 0.0f) return false;
    }
    return true;
}

// Solves the three plane equations by Cramer's rule. Planes x = 2, y = 3, z = 4 have distances -2,
// -3, -4 and meet at (2, 3, 4). On false, point is left untouched.
bool GeometryUtility::IntersectPlanes(const Plane& a, const Plane& b, const Plane& c, Vector3& point) {
    const Vector3 bc = Vector3::Cross(b.normal, c.normal);
    const float det = Vector3::Dot(a.normal, bc);
    if (std::fabs(det) < 1e-8f) return false;
    const Vector3 ca = Vector3::Cross(c.normal, a.normal);
    const Vector3 ab = Vector3::Cross(a.normal, b.normal);
    point = (bc * -a.distance + ca * -b.distance + ab * -c.distance) / det;
    return true;
}

// Absolute matrix entries give the tightest axis-aligned box around the turned one without
// visiting its corners. Unit extents turned 45 degrees about z grow to about 1.414 in x and y.
Bounds GeometryUtility::TransformBounds(const Bounds& bounds, const Matrix4x4& m) {
    const Vector3 c = m.MultiplyPoint3x4(bounds.center);
    const Vector3 e = bounds.extents;
    Vector3 ext;
    for (int row = 0; row < 3; ++row)
        ext[row] = std::fabs(m(row, 0)) * e.x + std::fabs(m(row, 1)) * e.y + std::fabs(m(row, 2)) * e.z;
    Bounds out;
    out.center = c;
    out.extents = ext;
    return out;
}

}  // namespace engine
