/*
 * Turns collider descriptions into Bullet shapes and answers geometric questions about them: world
 * bounds, closest point and where a ray enters. Build works from the scale stored in the
 * ColliderState, whereas WorldBounds and ClosestPoint read the transform's present scale, so they
 * agree only while the two scales match. Common size helpers keep boxes, spheres and capsules the
 * same size in all three. Ray works on a finished Bullet shape and its pose, and needs no
 * collider.
 */
#include "engine/physics/internal/ShapeBuilder.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/physics/PhysicsMesh.h"

namespace engine {

namespace {

// Hulls grow by their margin; keep it small so that contacts and queries match the mesh.
constexpr float kHullMargin = 0.01f;

// Mirroring gives negative scales, while sizes and radii have to be non-negative. The sign is
// dropped here.
Vector3 Abs(const Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Scaled sizes; `scale` is the transform's absolute lossy scale.
Vector3 BoxHalfExtents(const ColliderShape& d, const Vector3& scale) {
    return Vector3::Scale(Abs(d.size) * 0.5f, scale);
}

// A sphere can't be stretched, so the largest axis decides: radius 0.5 under scale (1, 2, 3) gives
// 1.5.
float SphereRadius(const ColliderShape& d, const Vector3& scale) {
    return std::fabs(d.radius) * std::max({scale.x, scale.y, scale.z});
}

struct CapsuleDims {
    float radius, half;  // half the length of the straight part
    int axis;
};

CapsuleDims Capsule(const ColliderShape& d, const Vector3& scale) {
    const int axis = std::clamp(d.direction, 0, 2);
    const float along = scale[axis];
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    const float r = std::fabs(d.radius) * across;
    return {r, std::max(std::fabs(d.height) * along * 0.5f - r, 0.0f), axis};
}

// Logs on each failing call, with the collider as context, so it belongs in building rather than
// in queries that run often.
bool UsableMesh(const ColliderShape& d, const Collider& owner) {
    if (d.mesh && d.mesh->IsValid() && !d.mesh->triangles.empty()) return true;
    Log::Warning("MeshCollider has no usable mesh: it takes no part in the simulation", &owner);
    return false;
}

Vector3 Axis(int axis) {
    Vector3 v;
    v[axis] = 1;
    return v;
}

}  // namespace

// Expects desc and builtScale to be filled in. Volume starts at 0 and stays there for triangle
// meshes, unusable meshes and Kind::None, so it can't be used as a divisor unchecked.
void ShapeBuilder::Build(ColliderState& c) {
    const ColliderShape& d = c.desc;
    const Vector3 s = Abs(c.builtScale);
    c.volume = 0;
    switch (d.kind) {
        case ColliderShape::Kind::Box: {
            const Vector3 he = BoxHalfExtents(d, s);
            c.shape = std::make_unique<btBoxShape>(ToBt(he));
            c.volume = 8 * he.x * he.y * he.z;
            break;
        }
        case ColliderShape::Kind::Sphere: {
            const float r = SphereRadius(d, s);
            c.shape = std::make_unique<btSphereShape>(r);
            c.volume = 4.0f / 3.0f * Mathf::PI * r * r * r;
            break;
        }
        case ColliderShape::Kind::Capsule: {
            const CapsuleDims k = Capsule(d, s);
            // Bullet's capsule height is the straight part without the caps, not the full height.
            const float length = 2 * k.half;
            if (k.axis == 0)
                c.shape = std::make_unique<btCapsuleShapeX>(k.radius, length);
            else if (k.axis == 1)
                c.shape = std::make_unique<btCapsuleShape>(k.radius, length);
            else
                c.shape = std::make_unique<btCapsuleShapeZ>(k.radius, length);
            // Cylinder plus sphere with the common factor taken out. Radius 1 and length 2 give PI
            // * (2 + 4/3), about 10.47.
            c.volume = Mathf::PI * k.radius * k.radius * (length + 4.0f / 3.0f * k.radius);
            break;
        }
        case ColliderShape::Kind::ConvexMesh: {
            if (!UsableMesh(d, *c.owner)) break;
            auto hull = std::make_unique<btConvexHullShape>();
            // Passing false skips the bounds update for each point; the single recalcLocalAabb()
            // afterwards replaces it and has to run before getAabb().
            for (const Vector3& v : d.mesh->vertices) hull->addPoint(ToBt(Vector3::Scale(v, s)), false);
            hull->recalcLocalAabb();
            hull->setMargin(kHullMargin);
            btVector3 mn, mx;
            hull->getAabb(btTransform::getIdentity(), mn, mx);
            const btVector3 e = mx - mn;
            // This is the volume of the surrounding box, not of the hull, and so an overestimate.
            // A tetrahedron in the corner of a unit cube counts as at least 1, though it fills
            // only 1/6.
            c.volume = e.x() * e.y() * e.z();
            c.shape = std::move(hull);
            c.meshVersion = d.mesh->Version();
            break;
        }
        case ColliderShape::Kind::TriangleMesh: {
            if (!UsableMesh(d, *c.owner)) break;
            c.meshVertices.clear();
            for (const Vector3& v : d.mesh->vertices) c.meshVertices.push_back(ToBt(Vector3::Scale(v, s)));
            c.meshIndices = d.mesh->triangles;
            // Bullet keeps pointers to these arrays instead of copying them. That is why the
            // scaled vertices and the indices live in the ColliderState: they must outlive the
            // shape, and neither vector may be resized while it is in use. The vertex stride is a
            // whole btVector3, including its padding float.
            c.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(c.meshIndices.size() / 3), c.meshIndices.data(),
                static_cast<int>(3 * sizeof(int)), static_cast<int>(c.meshVertices.size()),
                &c.meshVertices[0][0], static_cast<int>(sizeof(btVector3)));
            // Quantised bounds and an immediate build of the tree; the tree holds the scaled
            // vertices' layout, so a new scale needs a new shape.
            c.shape = std::make_unique<btBvhTriangleMeshShape>(c.meshInterface.get(), true, true);
            c.meshVersion = d.mesh->Version();
            break;
        }
        case ColliderShape::Kind::None:
            break;
    }
    // Leads from a Bullet hit back to the collider. The ColliderState must stay at this address as
    // long as the shape is in use.
    if (c.shape) c.shape->setUserPointer(&c);
}

btTransform ShapeBuilder::WorldPose(const Collider& collider, const ColliderShape& desc) {
    const Transform& t = *collider.GetTransform();
    // The centre goes through the full transform and is scaled with it. The pose itself carries no
    // scale, because the shape's dimensions already contain it.
    return MakePose(t.TransformPoint(desc.center), t.Rotation());
}

Bounds ShapeBuilder::WorldBounds(const Collider& collider, const ColliderShape& d) {
    const Transform& t = *collider.GetTransform();
    const Vector3 s = Abs(t.LossyScale());
    const Vector3 c = t.TransformPoint(d.center);
    const Quaternion q = t.Rotation();
    auto boxAround = [&](const Vector3& he) {
        // Extents of a rotated box: the absolute rotation matrix applied to the half size.
        const Vector3 ax = q * Vector3::Right(), ay = q * Vector3::Up(), az = q * Vector3::Forward();
        const Vector3 e{std::fabs(ax.x) * he.x + std::fabs(ay.x) * he.y + std::fabs(az.x) * he.z,
                        std::fabs(ax.y) * he.x + std::fabs(ay.y) * he.y + std::fabs(az.y) * he.z,
                        std::fabs(ax.z) * he.x + std::fabs(ay.z) * he.y + std::fabs(az.z) * he.z};
        // Bounds takes the full size, hence the doubling. A box with half size 1 turned 45 degrees
        // about z reaches 0.707 + 0.707 = 1.414 along x and y.
        return Bounds(c, e * 2.0f);
    };
    switch (d.kind) {
        case ColliderShape::Kind::Box:
            return boxAround(BoxHalfExtents(d, s));
        case ColliderShape::Kind::Sphere: {
            const float r = SphereRadius(d, s);
            return Bounds(c, Vector3::One() * (2 * r));
        }
        case ColliderShape::Kind::Capsule: {
            const CapsuleDims k = Capsule(d, s);
            // The capsule is symmetric, so the centre of one end is enough: its absolute offset
            // plus the radius is the reach on each axis. Standing upright with half 1 and radius
            // 0.5, it reaches 0.5, 1.5 and 0.5.
            const Vector3 tip = q * (Axis(k.axis) * k.half);
            const Vector3 e = Abs(tip) + Vector3::One() * k.radius;
            return Bounds(c, e * 2.0f);
        }
        case ColliderShape::Kind::ConvexMesh:
        case ColliderShape::Kind::TriangleMesh: {
            if (!d.mesh || d.mesh->vertices.empty()) return Bounds(c, Vector3::Zero());
            const Matrix4x4& m = t.LocalToWorldMatrix();
            // Starts at the first vertex so that the origin is not drawn into the box. Each vertex
            // is transformed on each call, so the cost grows with the mesh.
            Bounds b(m.MultiplyPoint3x4(d.mesh->vertices.front()), Vector3::Zero());
            for (const Vector3& v : d.mesh->vertices) b.Encapsulate(m.MultiplyPoint3x4(v));
            return b;
        }
        case ColliderShape::Kind::None:
            break;
    }
    return Bounds(c, Vector3::Zero());
}

Vector3 ShapeBuilder::ClosestPoint(const Collider& collider, const ColliderShape& d, const Vector3& p) {
    const Transform& t = *collider.GetTransform();
    const Vector3 s = Abs(t.LossyScale());
    const Vector3 c = t.TransformPoint(d.center);
    const Quaternion q = t.Rotation();
    switch (d.kind) {
        case ColliderShape::Kind::Box: {
            const Vector3 he = BoxHalfExtents(d, s);
            // In the box's own axes the closest point is a clamp per axis: with half size 1, (3,
            // 0.5, 0) becomes (1, 0.5, 0). A point inside is unchanged by the clamp.
            Vector3 local = Quaternion::Inverse(q) * (p - c);
            local = {Mathf::Clamp(local.x, -he.x, he.x), Mathf::Clamp(local.y, -he.y, he.y),
                     Mathf::Clamp(local.z, -he.z, he.z)};
            return c + q * local;
        }
        case ColliderShape::Kind::Sphere: {
            const float r = SphereRadius(d, s);
            const Vector3 off = p - c;
            const float len = off.Magnitude();
            // Points inside are returned as they are, which also keeps a length of 0 out of the
            // division.
            return len <= r ? p : c + off * (r / len);
        }
        case ColliderShape::Kind::Capsule: {
            const CapsuleDims k = Capsule(d, s);
            const Vector3 axis = q * Axis(k.axis);
            // Finds the nearest point of the inner segment, then treats the rest as a sphere
            // around it. With half 1 and radius 0.5, a point 3 along the axis gives along = 1 and
            // a result at 1.5.
            const float along = Mathf::Clamp(Vector3::Dot(p - c, axis), -k.half, k.half);
            const Vector3 onSegment = c + axis * along;
            const Vector3 off = p - onSegment;
            const float len = off.Magnitude();
            return len <= k.radius ? p : onSegment + off * (k.radius / len);
        }
        case ColliderShape::Kind::ConvexMesh: {
            if (!d.mesh || d.mesh->vertices.empty()) break;
            btConvexHullShape hull;
            for (const Vector3& v : d.mesh->vertices) hull.addPoint(ToBt(Vector3::Scale(v, s)), false);
            hull.recalcLocalAabb();
            // Without a margin the result lies on the mesh's hull itself, not on the slightly
            // grown one the simulation uses.
            hull.setMargin(0);
            btSphereShape point(0);
            btVoronoiSimplexSolver simplex;
            // The query point is a sphere of radius 0 and goes in as shape A. Bullet reports the
            // contact point on B, so the hull has to be the second shape. No penetration solver is
            // given, because overlap is handled by returning p.
            btGjkPairDetector gjk(&point, &hull, &simplex, nullptr);
            btGjkPairDetector::ClosestPointInput in;
            in.m_transformA = MakePose(p, Quaternion::Identity());
            in.m_transformB = MakePose(c, q);
            btPointCollector out;
            gjk.getClosestPoints(in, out, nullptr);
            if (!out.m_hasResult || out.m_distance <= 0) return p;
            return FromBt(out.m_pointInWorld);
        }
        default:
            break;
    }
    // Triangle meshes, Kind::None and hulls without vertices end here. The answer lies on the
    // axis-aligned bounds and is only approximate for a mesh.
    return WorldBounds(collider, d).ClosestPoint(p);
}

namespace {

// Entry of the ray o + t d (t in [0, 1]) into the sphere at c; false when it misses.
bool RaySphere(const btVector3& o, const btVector3& d, const btVector3& c, float r, float& t, btVector3& n) {
    const btVector3 m = o - c;
    // Putting the ray into the sphere equation gives a t² + 2 b t + k = 0. From (-3, 0, 0) along
    // (4, 0, 0) with radius 1: a = 16, b = -12, k = 8, so disc = 16 and t = (12 - 4) / 16 = 0.5.
    const float a = d.length2(), b = m.dot(d), k = m.length2() - r * r;
    const float disc = b * b - a * k;
    if (a <= 0 || disc < 0) return false;
    // The smaller root is the entry. It is negative for a start inside the sphere, which then
    // counts as a miss, so callers test for Inside first.
    t = (-b - std::sqrt(disc)) / a;
    if (t < 0 || t > 1) return false;
    n = (m + d * t) / r;
    return true;
}

}  // namespace

ShapeBuilder::RayResult ShapeBuilder::Ray(const btCollisionShape& shape, const btTransform& pose,
                                          const btVector3& from, const btVector3& to, float& fraction,
                                          btVector3& normal) {
    // Moving the ray into the shape's frame keeps the maths axis-aligned. A rigid pose does not
    // change the fraction along the ray, so only the normal has to be turned back. Use fraction
    // and normal only after Hit: a miss may already have written to fraction.
    const btTransform inv = pose.inverse();
    const btVector3 o = inv * from;
    const btVector3 d = inv.getBasis() * (to - from);
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 he = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            if (std::fabs(o.x()) <= he.x() && std::fabs(o.y()) <= he.y() && std::fabs(o.z()) <= he.z())
                return RayResult::Inside;
            // Clips the ray against the three pairs of faces; what is left between tMin and tMax
            // lies inside the box. With half size 1, from (-3, 0, 0) along (4, 0, 0), x gives 0.5
            // to 1, and y and z are parallel and within range: a hit at 0.5 with normal (-1, 0,
            // 0).
            float tMin = 0, tMax = 1;
            int axis = -1;
            for (int i = 0; i < 3; ++i) {
                // A ray parallel to these faces never crosses them, so it either lies between them
                // or misses. This also avoids dividing by nearly 0.
                if (std::fabs(d[i]) < 1e-12f) {
                    if (std::fabs(o[i]) > he[i]) return RayResult::Miss;
                    continue;
                }
                float t0 = (-he[i] - o[i]) / d[i], t1 = (he[i] - o[i]) / d[i];
                if (t0 > t1) std::swap(t0, t1);
                // The last pair of faces entered is the one actually hit, so its axis gives the
                // normal.
                if (t0 > tMin) {
                    tMin = t0;
                    axis = i;
                }
                tMax = std::min(tMax, t1);
                if (tMin > tMax) return RayResult::Miss;
            }
            // No entry ahead of the start means there is no face to report, and axis can't be used
            // as an index.
            if (axis < 0) return RayResult::Miss;
            btVector3 n(0, 0, 0);
            n[axis] = d[axis] > 0 ? -1.0f : 1.0f;
            fraction = tMin;
            normal = pose.getBasis() * n;
            return RayResult::Hit;
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            const float r = static_cast<const btSphereShape&>(shape).getRadius();
            if (o.length2() <= r * r) return RayResult::Inside;
            btVector3 n;
            if (!RaySphere(o, d, btVector3(0, 0, 0), r, fraction, n)) return RayResult::Miss;
            normal = pose.getBasis() * n;
            return RayResult::Hit;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& cap = static_cast<const btCapsuleShape&>(shape);
            const int up = cap.getUpAxis();
            const float r = cap.getRadius(), half = cap.getHalfHeight();
            auto closestOnAxis = [&](const btVector3& p) {
                btVector3 q(0, 0, 0);
                q[up] = std::clamp(p[up], -half, half);
                return q;
            };
            // Inside means within the radius of the nearest point on the inner segment, which
            // covers the straight part and both caps in one test.
            if ((o - closestOnAxis(o)).length2() <= r * r) return RayResult::Inside;
            // Valid fractions end at 1, so 2 stands for no hit yet.
            float best = 2;
            btVector3 bestN;
            // The side: the ray against the infinite cylinder, kept where it lies between the caps.
            btVector3 o2 = o, d2 = d;
            // Without the component along the axis, the cylinder becomes a circle and the sphere
            // equation applies in two dimensions.
            o2[up] = 0;
            d2[up] = 0;
            const float a = d2.length2(), b = o2.dot(d2), k = o2.length2() - r * r;
            // A ray parallel to the axis has almost no sideways length and can only enter through
            // a cap.
            if (a > 1e-12f && b * b - a * k >= 0) {
                const float t = (-b - std::sqrt(b * b - a * k)) / a;
                const btVector3 p = o + d * t;
                if (t >= 0 && t <= 1 && std::fabs(p[up]) <= half) {
                    best = t;
                    bestN = (o2 + d2 * t) / r;
                }
            }
            // The caps are tried as whole spheres and the nearest entry wins. With radius 1 and
            // half 1, a ray down the axis from 5 to 0 enters the lower sphere at t = 1 and the
            // upper at 0.6, so 0.6 is kept.
            for (float sign : {-1.0f, 1.0f}) {
                btVector3 c(0, 0, 0);
                c[up] = sign * half;
                float t;
                btVector3 n;
                if (RaySphere(o, d, c, r, t, n) && t < best) {
                    best = t;
                    bestN = n;
                }
            }
            if (best > 1) return RayResult::Miss;
            fraction = best;
            normal = pose.getBasis() * bestN;
            return RayResult::Hit;
        }
        // Hulls and triangle meshes, among others, end up here. The caller has to tell this apart
        // from Miss, as nothing was tested.
        default:
            return RayResult::Unsupported;
    }
}

}  // namespace engine
