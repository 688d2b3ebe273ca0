#pragma once

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

// A sprite as a quad in the transform's xy plane (facing -z), sized rect / pixelsPerUnit around its
// pivot, drawn blended and unlit, tinted by color. Without a material it uses the "Sprite" shader.
class SpriteRenderer : public Renderer {
public:
    Ref<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;

    Bounds GetBounds() const override;
    // The quad's corners in the world: bottom-left, top-left, top-right, bottom-right.
    void WorldCorners(Vector3 out[4]) const;
};

}  // namespace engine
