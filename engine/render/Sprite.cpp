/*
 * Stores a texture region with its pivot and scale, and derives texture coordinates and a local
 * box from them on demand.
 */
#include "engine/render/Sprite.h"

#include "engine/render/detail/Registry.h"

namespace engine {

Sprite* Sprite::Create(Texture2D* texture, const Rect& rect, const Vector2& pivot, float pixelsPerUnit) {
    if (!texture) return nullptr;
    auto* s = new Sprite();
    render_detail::Own(s);
    s->Set(texture, rect, pivot, pixelsPerUnit);
    s->SetName(texture->GetName());
    return s;
}

void Sprite::Set(Texture2D* texture, const Rect& rect, const Vector2& pivot, float pixelsPerUnit) {
    texture_ = texture;
    rect_ = rect;
    pivot_ = pivot;
    // Zero or a negative value would spoil the divisions in GetBounds, so it becomes 100.
    pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
}

Rect Sprite::UVRect() const {
    const Texture2D* t = texture_.Get();
    if (!t || t->Width() == 0 || t->Height() == 0) return Rect{0, 0, 1, 1};
    return Rect{rect_.x / t->Width(), rect_.y / t->Height(), rect_.width / t->Width(), rect_.height / t->Height()};
}

Bounds Sprite::GetBounds() const {
    const Vector2 size{rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_};
    // A 64×32 rect at 100 pixels per unit with pivot (0, 0) is 0.64×0.32 and centred at (0.32,
    // 0.16), which puts the pivot at the local origin.
    const Vector3 center{(0.5f - pivot_.x) * size.x, (0.5f - pivot_.y) * size.y, 0};
    return Bounds(center, Vector3{size.x, size.y, 0});
}

}  // namespace engine
