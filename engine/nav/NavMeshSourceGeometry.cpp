/*
 * Collects the triangles and area volumes a navigation mesh is built from. Each way of adding
 * triangles appends to the shared vertex list, offsets its indices by the size the list had
 * before, and stores one area per triangle, so indices stay three times as many as areas. Boxes
 * and volumes start from the same eight transformed corners, but a volume is flattened to a convex
 * outline with a height range instead of becoming triangles.
 */
#include "engine/nav/NavMeshSourceGeometry.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {

std::array<Vector3, 8> BoxCorners(const Matrix4x4& m, const Vector3& center, const Vector3& size) {
    const Vector3 h = size * 0.5f;
    std::array<Vector3, 8> c;
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick a side on each axis: corner 5 (binary 101) is +x, -y, +z.
        const Vector3 local{center.x + ((i & 1) ? h.x : -h.x), center.y + ((i & 2) ? h.y : -h.y),
                            center.z + ((i & 4) ? h.z : -h.z)};
        c[i] = m.MultiplyPoint3x4(local);
    }
    return c;
}

// Andrew's monotone chain on x/z.
std::vector<Vector3> ConvexOutline(std::vector<Vector3> pts) {
    std::sort(pts.begin(), pts.end(), [](const Vector3& a, const Vector3& b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    auto cross = [](const Vector3& o, const Vector3& a, const Vector3& b) {
        return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
    };
    std::vector<Vector3> hull(pts.size() * 2);
    size_t k = 0;
    // Popping on zero as well as on a right turn drops duplicate and collinear points, so the
    // eight corners of an upright box leave four.
    for (const Vector3& p : pts) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
        hull[k++] = p;
    }
    // The way back starts at the second to last point; t keeps it from popping the end of the
    // first chain.
    for (size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // The second chain ends on the starting point again, so the last entry is dropped.
    hull.resize(k > 1 ? k - 1 : k);
    return hull;
}

}  // namespace

Bounds NavMeshSourceGeometry::GetBounds() const {
    if (vertices.empty()) return Bounds();
    Vector3 lo = vertices.front(), hi = vertices.front();
    for (const Vector3& v : vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    Bounds b;
    b.SetMinMax(lo, hi);
    return b;
}

void NavMeshSourceGeometry::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, int area) {
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c});
    indices.insert(indices.end(), {base, base + 1, base + 2});
    areas.push_back(area);
}

void NavMeshSourceGeometry::AddGround(const Vector3& center, float sizeX, float sizeZ, int area) {
    const float hx = sizeX * 0.5f, hz = sizeZ * 0.5f;
    const Vector3 a = center + Vector3{-hx, 0, -hz}, b = center + Vector3{-hx, 0, hz};
    const Vector3 c = center + Vector3{hx, 0, hz}, d = center + Vector3{hx, 0, -hz};
    // b - a is (0, 0, 2hz) and c - a is (2hx, 0, 2hz); their cross product (0, 4 * hx * hz, 0)
    // points up.
    AddTriangle(a, b, c, area);
    AddTriangle(a, c, d, area);
}

void NavMeshSourceGeometry::AddBox(const Vector3& center, const Vector3& size, const Quaternion& rotation, int area) {
    AddBox(Matrix4x4::TRS(center, rotation, Vector3::One()), Vector3::Zero(), size, area);
}

void NavMeshSourceGeometry::AddBox(const Matrix4x4& localToWorld, const Vector3& center, const Vector3& size, int area) {
    const std::array<Vector3, 8> c = BoxCorners(localToWorld, center, size);
    const Vector3 mid = localToWorld.MultiplyPoint3x4(center);
    // Corner index bits: 1 = +x, 2 = +y, 4 = +z.
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    // The winding is settled per face, which also covers mirroring transforms. For the -x face {0,
    // 2, 6, 4} of an untransformed cube of side 2, the cross product is (4, 0, 0) and faceMid -
    // mid is (-1, 0, 0): the dot product is -4, so the corners are swapped.
    for (const auto& f : kFaces) {
        const Vector3 &a = c[f[0]], &b = c[f[1]], &cc = c[f[2]], &d = c[f[3]];
        const Vector3 faceMid = (a + b + cc + d) * 0.25f;
        // The builder takes cross(b - a, c - a) as a triangle's facing.
        if (Vector3::Dot(Vector3::Cross(b - a, cc - a), faceMid - mid) >= 0) {
            AddTriangle(a, b, cc, area);
            AddTriangle(a, cc, d, area);
        } else {
            AddTriangle(a, cc, b, area);
            AddTriangle(a, d, cc, area);
        }
    }
}

void NavMeshSourceGeometry::AddMesh(const std::vector<Vector3>& meshVertices, const std::vector<int>& meshIndices,
                                    const Matrix4x4& localToWorld, int area) {
    const int base = static_cast<int>(vertices.size());
    for (const Vector3& v : meshVertices) vertices.push_back(localToWorld.MultiplyPoint3x4(v));
    const int n = static_cast<int>(meshVertices.size());
    for (size_t i = 0; i + 2 < meshIndices.size(); i += 3) {
        const int a = meshIndices[i], b = meshIndices[i + 1], c = meshIndices[i + 2];
        // Only the bad triangle is skipped; its vertices stay, so the offsets of the others hold.
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        indices.insert(indices.end(), {base + a, base + b, base + c});
        areas.push_back(area);
    }
}

void NavMeshSourceGeometry::AddVolume(const Matrix4x4& localToWorld, const Vector3& center, const Vector3& size,
                                      int area) {
    const std::array<Vector3, 8> c = BoxCorners(localToWorld, center, size);
    AreaVolume v;
    v.area = area;
    v.minY = c[0].y;
    v.maxY = c[0].y;
    for (const Vector3& p : c) {
        v.minY = std::min(v.minY, p.y);
        v.maxY = std::max(v.maxY, p.y);
    }
    v.footprint = ConvexOutline(std::vector<Vector3>(c.begin(), c.end()));
    // A box with no width or depth seen from above leaves fewer than three points and marks
    // nothing.
    if (v.footprint.size() >= 3) volumes.push_back(std::move(v));
}

void NavMeshSourceGeometry::Append(const NavMeshSourceGeometry& other) {
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    // `other` must be a different object, because this loop grows indices while it reads
    // other.indices.
    for (int i : other.indices) indices.push_back(base + i);
    areas.insert(areas.end(), other.areas.begin(), other.areas.end());
    volumes.insert(volumes.end(), other.volumes.begin(), other.volumes.end());
}

}  // namespace engine
