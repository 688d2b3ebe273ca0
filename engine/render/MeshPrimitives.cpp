/*
 * Builds the six built-in shapes in code and remembers them by object id. Each Make function fills
 * a Builder with vertices and triangles, and Finish moves the arrays into a mesh owned by the
 * registry. Round surfaces go through Lathe, which joins rings around the y axis. Primitive builds
 * a shape on first request, and again if the remembered mesh no longer exists.
 */
#include <cmath>
#include <vector>

#include "engine/core/Mathf.h"
#include "engine/render/Mesh.h"
#include "engine/render/detail/Registry.h"

namespace engine {

namespace {

// v, n and uv run in parallel: Add appends to all three, so the index it returns is good for each
// of them.
struct Builder {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> tris;

    int Add(const Vector3& p, const Vector3& normal, const Vector2& t) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(t);
        return static_cast<int>(v.size()) - 1;
    }
    // Winds the triangle clockwise seen from the side `outward` points to.
    void Tri(int a, int b, int c, const Vector3& outward) {
        // Only the sign of the dot product counts, so `outward` may be rough and of any length.
        // For a = (0,0,0), b = (1,0,0), c = (0,0,1) the cross product is (0,-1,0); with outward up
        // the dot is -1, so b and c swap.
        const Vector3 face = Vector3::Cross(v[size_t(b)] - v[size_t(a)], v[size_t(c)] - v[size_t(a)]);
        if (Vector3::Dot(face, outward) < 0) std::swap(b, c);
        tris.insert(tris.end(), {a, b, c});
    }
    Mesh* Finish(const char* name) {
        Mesh* m = new Mesh();
        render_detail::Own(m);
        m->SetName(name);
        // Vertices go in before triangles, because SetTriangles rejects indices beyond the current
        // vertex count and takes the bounds from the vertices. The moves leave the builder spent,
        // so Finish is called once, at the end.
        m->SetVertices(std::move(v));
        m->SetNormals(std::move(n));
        m->SetUV(std::move(uv));
        m->SetTriangles(std::move(tris));
        return m;
    }
};

// Rings of constant height around y, joined into a closed surface; a ring of radius 0 is a pole.
struct Ring {
    float y;
    float radius;
    float centerY;  // the normal points away from (0, centerY, 0)
    float v;
};

void Lathe(Builder& b, const std::vector<Ring>& rings, int slices) {
    std::vector<int> start;
    for (const Ring& r : rings) {
        start.push_back(static_cast<int>(b.v.size()));
        // Each ring gets one vertex more than it has slices. The last lies where the first does
        // but has u = 0 instead of 1, so the texture meets at a seam rather than running backwards
        // across the final slice.
        for (int j = 0; j <= slices; ++j) {
            const float phi = 2.0f * Mathf::PI * j / slices;
            const Vector3 p{r.radius * std::cos(phi), r.y, r.radius * std::sin(phi)};
            Vector3 normal = p - Vector3{0, r.centerY, 0};
            const float len = std::sqrt(normal.SqrMagnitude());
            normal = len > 0 ? normal / len : Vector3::Up();
            b.Add(p, normal, {1.0f - static_cast<float>(j) / slices, r.v});
        }
    }
    for (size_t i = 0; i + 1 < rings.size(); ++i) {
        for (int j = 0; j < slices; ++j) {
            const int a = start[i] + j, a2 = a + 1;
            const int c = start[i + 1] + j, c2 = c + 1;
            // The normals at two opposite corners of the cell add up to a direction that points
            // out of the surface, which is enough for Tri to choose the winding.
            const Vector3 out = b.n[size_t(a)] + b.n[size_t(c2)];
            // The first triangle has two corners on ring i and the second has two on ring i + 1.
            // At a pole those two corners coincide, so that triangle would have no area and is
            // left out. A sphere with 16 stacks and 24 slices gets 24 * (2 * 16 - 2) = 720
            // triangles.
            if (rings[i].radius > 0) b.Tri(a, a2, c2, out);
            if (rings[i + 1].radius > 0) b.Tri(a, c2, c, out);
        }
    }
}

Mesh* MakeSphere() {
    Builder b;
    const int stacks = 16;
    std::vector<Ring> rings;
    for (int i = 0; i <= stacks; ++i) {
        const float theta = Mathf::PI * i / stacks;
        // The pole radius is written as an exact 0, because the sine of a float pi is not exactly
        // zero and Lathe would take the pole for a thin ring.
        rings.push_back({0.5f * std::cos(theta), i == 0 || i == stacks ? 0.0f : 0.5f * std::sin(theta), 0.0f,
                         1.0f - static_cast<float>(i) / stacks});
    }
    Lathe(b, rings, 24);
    return b.Finish("Sphere");
}

Mesh* MakeCapsule() {
    Builder b;
    const int half = 8;
    std::vector<Ring> rings;
    for (int i = 0; i <= half; ++i) {  // top cap, centred at y = 0.5
        const float theta = 0.5f * Mathf::PI * i / half;
        rings.push_back({0.5f + 0.5f * std::cos(theta), i == 0 ? 0.0f : 0.5f * std::sin(theta), 0.5f, 0});
    }
    // Both caps include their widest ring, at y = 0.5 and y = -0.5. Lathe joins these two
    // neighbours like any others, and that strip is the straight wall.
    for (int i = 0; i <= half; ++i) {  // bottom cap, centred at y = -0.5
        const float theta = 0.5f * Mathf::PI + 0.5f * Mathf::PI * i / half;
        rings.push_back({-0.5f + 0.5f * std::cos(theta), i == half ? 0.0f : 0.5f * std::sin(theta), -0.5f, 0});
    }
    // v is set from the height once all rings exist, so the texture runs evenly over caps and
    // wall: y = 0.5 gives 0.75.
    for (Ring& r : rings) r.v = (r.y + 1.0f) * 0.5f;
    Lathe(b, rings, 24);
    return b.Finish("Capsule");
}

Mesh* MakeCylinder() {
    Builder b;
    const int slices = 24;
    // Each side ring's normals point away from its own height: radial.
    Lathe(b, {{1.0f, 0.5f, 1.0f, 1.0f}, {-1.0f, 0.5f, -1.0f, 0.0f}}, slices);
    for (float y : {1.0f, -1.0f}) {
        const Vector3 normal{0, y, 0};
        // The lids get vertices of their own, since the side's rim vertices carry radial normals
        // and sharing them would shade the edge as if it were rounded.
        const int centre = b.Add({0, y, 0}, normal, {0.5f, 0.5f});
        const int first = static_cast<int>(b.v.size());
        for (int j = 0; j <= slices; ++j) {
            const float phi = 2.0f * Mathf::PI * j / slices;
            const float c = std::cos(phi), s = std::sin(phi);
            b.Add({0.5f * c, y, 0.5f * s}, normal, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
        }
        for (int j = 0; j < slices; ++j) b.Tri(centre, first + j, first + j + 1, normal);
    }
    return b.Finish("Cylinder");
}

Mesh* MakeCube() {
    Builder b;
    const Vector3 normals[6] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    for (const Vector3& n : normals) {
        // Two axes across the face.
        const Vector3 u = std::fabs(n.y) > 0.5f ? Vector3{1, 0, 0} : Vector3::Cross(Vector3::Up(), n);
        // On the top and bottom faces u is the x axis, because Cross(Up, n) is zero there and
        // would collapse the face to a point.
        const Vector3 w = Vector3::Cross(n, u);
        const Vector3 c = n * 0.5f;
        // Four vertices per face, 24 in all, so that each corner can hold three different flat
        // normals.
        const int i0 = b.Add(c - u * 0.5f - w * 0.5f, n, {0, 0});
        const int i1 = b.Add(c + u * 0.5f - w * 0.5f, n, {1, 0});
        const int i2 = b.Add(c + u * 0.5f + w * 0.5f, n, {1, 1});
        const int i3 = b.Add(c - u * 0.5f + w * 0.5f, n, {0, 1});
        b.Tri(i0, i1, i2, n);
        b.Tri(i0, i2, i3, n);
    }
    return b.Finish("Cube");
}

Mesh* MakePlane() {
    Builder b;
    const int cells = 10;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
            b.Add({x - 5.0f, 0, z - 5.0f}, Vector3::Up(), {static_cast<float>(x) / cells, static_cast<float>(z) / cells});
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            // A row holds 11 vertices, so c is the vertex one row further along z. Cell x = 2, z =
            // 1 has a = 13 and c = 24.
            const int a = z * (cells + 1) + x;
            const int c = a + cells + 1;
            b.Tri(a, a + 1, c + 1, Vector3::Up());
            b.Tri(a, c + 1, c, Vector3::Up());
        }
    return b.Finish("Plane");
}

Mesh* MakeQuad() {
    Builder b;
    const Vector3 n{0, 0, -1};
    const int i0 = b.Add({-0.5f, -0.5f, 0}, n, {0, 0});
    const int i1 = b.Add({0.5f, -0.5f, 0}, n, {1, 0});
    const int i2 = b.Add({-0.5f, 0.5f, 0}, n, {0, 1});
    const int i3 = b.Add({0.5f, 0.5f, 0}, n, {1, 1});
    // The vertices run row by row, not around the edge, so the shared diagonal is i0 to i3.
    b.Tri(i0, i2, i3, n);
    b.Tri(i0, i3, i1, n);
    return b.Finish("Quad");
}

}  // namespace

Mesh* Mesh::Primitive(PrimitiveType type) {
    // Ids are kept instead of pointers, so a destroyed mesh is noticed and rebuilt rather than
    // returned dangling. The enum value is the index, so the array has to grow with PrimitiveType.
    static ObjectId ids[6];
    ObjectId& id = ids[static_cast<int>(type)];
    if (auto* m = dynamic_cast<Mesh*>(Object::FromId(id))) return m;
    Mesh* m = nullptr;
    switch (type) {
        case PrimitiveType::Sphere:
            m = MakeSphere();
            break;
        case PrimitiveType::Capsule:
            m = MakeCapsule();
            break;
        case PrimitiveType::Cylinder:
            m = MakeCylinder();
            break;
        case PrimitiveType::Cube:
            m = MakeCube();
            break;
        case PrimitiveType::Plane:
            m = MakePlane();
            break;
        case PrimitiveType::Quad:
            m = MakeQuad();
            break;
    }
    id = m->Id();
    return m;
}

}  // namespace engine
