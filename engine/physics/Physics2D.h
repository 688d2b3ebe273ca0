#pragma once

#include <limits>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Vector2.h"
#include "engine/physics/Collision2D.h"

namespace engine {

class Collider2D;

// The 2D world's settings and queries (one world per runtime, owned by Physics2DModule). Layers
// and the collision matrix are shared with 3D. Queries hit triggers unless queriesHitTriggers is
// off, and a ray that starts inside a collider does not report it.
class Physics2D {
  public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static inline bool queriesHitTriggers = true;

    static Vector2 Gravity();
    static void SetGravity(const Vector2& gravity);

    static RaycastHit2D Raycast(const Vector2& origin, const Vector2& direction, float distance = kInfinity,
                                LayerMask mask = LayerMask::All());
    static Collider2D* OverlapCircle(const Vector2& point, float radius, LayerMask mask = LayerMask::All());
    static std::vector<Collider2D*> OverlapCircleAll(const Vector2& point, float radius,
                                                     LayerMask mask = LayerMask::All());
    // size is the full width and height; angle in degrees.
    static Collider2D* OverlapBox(const Vector2& point, const Vector2& size, float angle,
                                  LayerMask mask = LayerMask::All());
    static std::vector<Collider2D*> OverlapBoxAll(const Vector2& point, const Vector2& size, float angle,
                                                  LayerMask mask = LayerMask::All());
};

}  // namespace engine
