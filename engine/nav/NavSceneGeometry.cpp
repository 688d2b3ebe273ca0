/*
 * Turns a scene's static colliders into the triangles and volumes a navigation mesh is built from.
 * GatherStaticColliders walks the hierarchy from each root and sends every accepted collider to
 * AddCollider as a surface or, for a water trigger, to AddWaterVolume as a region that marks an
 * area. Boxes and meshes keep their local shape and pass the transform's matrix along, while
 * spheres and capsules are first worked out in world space and approximated by AddPrism.
 * GatherSceneGeometry is the same walk with a fixed set of layers.
 */
#include "engine/nav/NavSceneGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsMesh.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Also sets how far AddPrism pushes its corners out: cos(pi / 8) is about 0.924, so a radius of
// 0.5 puts them at about 0.541.
constexpr int kSides = 8;

Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// An eight-sided prism round the segment a-b, closed at both ends: close enough to a capsule or a
// sphere for voxels a quarter metre wide.
void AddPrism(NavMeshSourceGeometry& g, const Vector3& a, const Vector3& b, float radius, int area) {
    Vector3 axis = b - a;
    // A segment shorter than about 0.0001 has no usable direction, and normalizing it would give
    // no stable axis.
    if (axis.SqrMagnitude() < 1e-8f) axis = Vector3::Up();
    axis.Normalize();
    // The helper vector must not be near parallel to the axis, or the cross product shrinks
    // towards zero; a steep axis therefore takes Right instead of Up.
    Vector3 u = std::fabs(axis.y) < 0.9f ? Vector3::Cross(axis, Vector3::Up()) : Vector3::Cross(axis, Vector3::Right());
    u.Normalize();
    const Vector3 v = Vector3::Cross(axis, u);
    // The outline's flat sides sit inside the circle; push them out to its radius.
    const float r = radius / std::cos(Mathf::PI / kSides);
    std::vector<Vector3> verts;
    std::vector<int> tris;
    for (int i = 0; i < kSides; ++i) {
        const float t = 2 * Mathf::PI * static_cast<float>(i) / kSides;
        const Vector3 off = (u * std::cos(t) + v * std::sin(t)) * r;
        // Corner i lies at index 2i on the a end and 2i + 1 on the b end; the triangle indices
        // below rely on this.
        verts.push_back(a + off);
        verts.push_back(b + off);
    }
    const int ca = static_cast<int>(verts.size());
    verts.push_back(a);
    verts.push_back(b);
    for (int i = 0; i < kSides; ++i) {
        // Wraps the last side back to corner 0. Each side adds two wall triangles and one for each
        // cap, 32 in all over 18 vertices.
        const int j = (i + 1) % kSides;
        tris.insert(tris.end(), {2 * i, 2 * i + 1, 2 * j + 1, 2 * i, 2 * j + 1, 2 * j});
        tris.insert(tris.end(), {ca, 2 * j, 2 * i, ca + 1, 2 * i + 1, 2 * j + 1});
    }
    // Face every triangle outwards from the axis midpoint.
    const Vector3 mid = (a + b) * 0.5f;
    // The sign test works because the prism is convex and mid lies inside it: a normal pointing
    // against the direction from mid to the triangle's centre faces inwards, and swapping two
    // indices turns it round.
    for (size_t k = 0; k < tris.size(); k += 3) {
        const Vector3 &p = verts[tris[k]], &q = verts[tris[k + 1]], &s = verts[tris[k + 2]];
        if (Vector3::Dot(Vector3::Cross(q - p, s - p), (p + q + s) * (1.0f / 3) - mid) < 0) std::swap(tris[k + 1], tris[k + 2]);
    }
    g.AddMesh(verts, tris, Matrix4x4::Identity(), area);
}

void AddCollider(NavMeshSourceGeometry& g, const Collider& c, int area) {
    const ColliderShape s = c.Shape();
    const Transform* t = c.GetTransform();
    const Matrix4x4& m = t->LocalToWorldMatrix();
    // Absolute values, so that a mirrored object does not get a negative radius or length.
    const Vector3 scale = Abs(t->LossyScale());
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            g.AddBox(m, s.center, s.size, area);
            break;
        case ColliderShape::Kind::Sphere: {
            const float r = s.radius * std::max({scale.x, scale.y, scale.z});
            const Vector3 p = t->TransformPoint(s.center);
            // The prism spans the sphere's full height, 2r, and so encloses it with flat ends.
            AddPrism(g, p - Vector3::Up() * r, p + Vector3::Up() * r, r, area);
            break;
        }
        case ColliderShape::Kind::Capsule: {
            // The direction indexes both the axis and the scale, so it is kept within 0 to 2.
            const int d = std::clamp(s.direction, 0, 2);
            Vector3 axis;
            axis[d] = 1;
            // The radius follows the larger of the two other axes' scales.
            const float r = s.radius * std::max(scale[(d + 1) % 3], scale[(d + 2) % 3]);
            // Half the full height, caps included, but never less than the radius. Height 2 and
            // radius 0.5 at scale 1 give 1; height 0.5 gives 0.5, the extent of a sphere.
            const float half = std::max(s.height * 0.5f * scale[d], r);
            const Vector3 dir = t->TransformDirection(axis).Normalized();
            const Vector3 p = t->TransformPoint(s.center);
            AddPrism(g, p - dir * half, p + dir * half, r, area);
            break;
        }
        case ColliderShape::Kind::ConvexMesh:
        case ColliderShape::Kind::TriangleMesh:
            if (s.mesh && s.mesh->IsValid()) g.AddMesh(s.mesh->vertices, s.mesh->triangles, m, area);
            break;
        case ColliderShape::Kind::None:
            break;
    }
}

void AddWaterVolume(NavMeshSourceGeometry& g, const Collider& c, int water) {
    const ColliderShape s = c.Shape();
    // A box keeps its rotation through the matrix. Other shapes are marked by their bounds, which
    // can reach beyond the shape itself.
    if (s.kind == ColliderShape::Kind::Box) {
        g.AddVolume(c.GetTransform()->LocalToWorldMatrix(), s.center, s.size, water);
    } else {
        const Bounds b = c.GetBounds();
        g.AddVolume(Matrix4x4::Identity(), b.center, b.Size(), water);
    }
}

}  // namespace

NavMeshSourceGeometry GatherStaticColliders(Scene& scene, LayerMask staticLayers) {
    NavMeshSourceGeometry g;
    const int waterLayer = Layers::NameToLayer("Water");
    // A missing "Water" name yields -1, which becomes area 0 here.
    const int waterArea = std::max(NavMesh::GetAreaFromName("Water"), 0);
    for (GameObject* root : scene.Roots()) {
        root->VisitHierarchy(false, [&](const GameObject* go) {
            // Both exits return the same value, so an object's layer decides about its own
            // colliders and not about how the walk goes on.
            if (!staticLayers.Contains(go->Layer())) return true;
            const bool water = go->Layer() == waterLayer;
            for (const Collider* c : go->GetComponents<Collider>()) {
                if (!c->Enabled()) continue;
                if (const Rigidbody* body = c->AttachedRigidbody(); body && !body->IsKinematic()) continue;
                if (c->IsTrigger()) {
                    if (water) AddWaterVolume(g, *c, waterArea);
                } else {
                    AddCollider(g, *c, water ? waterArea : 0);
                }
            }
            return true;
        });
    }
    return g;
}

// The "Water" layer has to be in this mask, or the water handling in GatherStaticColliders is
// never reached.
NavMeshSourceGeometry GatherSceneGeometry(Scene& scene) {
    return GatherStaticColliders(
        scene, LayerMask::GetMask({"Default", "Terrain", "ComplexStaticObject", "SimpleStaticObject", "Water"}));
}

}  // namespace engine
