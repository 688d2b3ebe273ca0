/*
 * Places the sprite's local box in the world, as four corners or as an enclosing box; without a
 * transform the local values are returned, and without a sprite the box shrinks to a point.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/GeometryUtility.h"

namespace engine {

void SpriteRenderer::WorldCorners(Vector3 out[4]) const {
    const Sprite* s = sprite.Get();
    const Bounds b = s ? s->GetBounds() : Bounds(Vector3::Zero(), Vector3::Zero());
    float x0 = b.Min().x, x1 = b.Max().x, y0 = b.Min().y, y1 = b.Max().y;
    // Swapping the edges mirrors the picture inside the same rectangle, which is why GetBounds can
    // ignore the flips.
    if (flipX) std::swap(x0, x1);
    if (flipY) std::swap(y0, y1);
    const Transform* t = GetTransform();
    const Vector3 local[4] = {{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}};
    for (int i = 0; i < 4; ++i) out[i] = t ? t->TransformPoint(local[i]) : local[i];
}

Bounds SpriteRenderer::GetBounds() const {
    const Sprite* s = sprite.Get();
    const Transform* t = GetTransform();
    const Bounds local = s ? s->GetBounds() : Bounds(Vector3::Zero(), Vector3::Zero());
    return t ? GeometryUtility::TransformBounds(local, t->LocalToWorldMatrix()) : local;
}

}  // namespace engine
