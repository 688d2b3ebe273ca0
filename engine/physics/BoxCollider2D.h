/*
 * Describes a 2D box by its full size; the offset in its Shape comes from Collider2D.
 */
#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
  public:
    const Vector2& Size() const { return size_; }
    void SetSize(const Vector2& size);
    Collider2DShape Shape() const override;

  private:
    Vector2 size_{1.0f, 1.0f};
};

}  // namespace engine
