#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Bounds.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/render/Texture.h"

namespace engine {

// A rectangle of a texture with a pivot. Loaded from a PNG (the whole image) or from a JSON sheet
// description ("sprites/icons.json#coin" picks one entry of a sheet).
class Sprite : public Asset {
public:
    // pivot is normalised within rect ((0.5, 0.5) is the centre). The sprite is owned by the
    // renderer; null without a texture.
    static Sprite* Create(Texture2D* texture, const Rect& rect, const Vector2& pivot = {0.5f, 0.5f},
                          float pixelsPerUnit = 100.0f);

    Texture2D* GetTexture() const { return texture_.Get(); }
    // In texture pixels, from the bottom-left corner.
    const Rect& GetRect() const { return rect_; }
    // Where the sprite's pixels sit in its texture (the same as rect: sprites are not packed).
    const Rect& TextureRect() const { return rect_; }
    // In pixels from the rect's bottom-left corner.
    Vector2 Pivot() const { return {pivot_.x * rect_.width, pivot_.y * rect_.height}; }
    const Vector2& NormalizedPivot() const { return pivot_; }
    float PixelsPerUnit() const { return pixelsPerUnit_; }
    // Texture coordinates of rect (0..1).
    Rect UVRect() const;
    // In local units, centred on the pivot.
    Bounds GetBounds() const;

    void Set(Texture2D* texture, const Rect& rect, const Vector2& pivot, float pixelsPerUnit);

private:
    Ref<Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100.0f;
};

}  // namespace engine
