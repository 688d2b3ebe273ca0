/*
 * Forwards the static 2D gravity settings and queries to whichever Physics2DWorld is current. The
 * overlap calls build a temporary Box2D shape and share one helper that passes it to the world
 * with a pose; the single-result forms run the full query and keep its first entry. With no
 * current world, queries come back empty, while gravity is still stored here.
 */
#include "engine/physics/Physics2D.h"
#include "engine/core/Mathf.h"

#include "engine/physics/internal/Physics2DWorld.h"

namespace engine {

namespace {
Vector2 g_gravity{0.0f, -9.81f};

std::vector<Collider2D*> OverlapWith(const b2Shape& shape, const Vector2& at, float angleDegrees,
                                     LayerMask mask) {
    std::vector<Collider2D*> out;
    // Box2D takes radians, so 90 degrees becomes about 1.571.
    if (Physics2DWorld* w = Physics2DWorld::Current())
        w->Overlap(shape, b2Transform(b2Vec2(at.x, at.y), b2Rot(angleDegrees * Mathf::PI / 180.0f)),
                   mask.value, Physics2D::queriesHitTriggers, out);
    return out;
}

b2PolygonShape BoxShape(const Vector2& size) {
    b2PolygonShape box;
    // SetAsBox wants half extents: a size of 2 by 1 gives 1 by 0.5. The floor keeps zero or
    // negative sizes from making a degenerate polygon.
    box.SetAsBox(std::max(size.x * 0.5f, 0.0005f), std::max(size.y * 0.5f, 0.0005f));
    return box;
}

b2CircleShape CircleShape(float radius) {
    b2CircleShape circle;
    circle.m_radius = radius;
    return circle;
}
}  // namespace

Vector2 Physics2D::Gravity() {
    return g_gravity;
}

void Physics2D::SetGravity(const Vector2& gravity) {
    g_gravity = gravity;
    if (Physics2DWorld* w = Physics2DWorld::Current()) w->SetGravity(gravity);
}

RaycastHit2D Physics2D::Raycast(const Vector2& origin, const Vector2& direction, float distance,
                                LayerMask mask) {
    Physics2DWorld* w = Physics2DWorld::Current();
    if (!w) return {};
    // The world's Raycast does not flush by itself, unlike its Overlap.
    w->Flush();
    return w->Raycast(origin, direction, distance, mask.value, queriesHitTriggers);
}

Collider2D* Physics2D::OverlapCircle(const Vector2& point, float radius, LayerMask mask) {
    auto all = OverlapCircleAll(point, radius, mask);
    // First in the world's query order, not the nearest.
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(const Vector2& point, float radius, LayerMask mask) {
    return OverlapWith(CircleShape(radius), point, 0, mask);
}

Collider2D* Physics2D::OverlapBox(const Vector2& point, const Vector2& size, float angle, LayerMask mask) {
    auto all = OverlapBoxAll(point, size, angle, mask);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(const Vector2& point, const Vector2& size, float angle,
                                                  LayerMask mask) {
    return OverlapWith(BoxShape(size), point, angle, mask);
}

}  // namespace engine
