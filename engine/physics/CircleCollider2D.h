#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

// The radius grows with the larger of the transform's x and y scale.
class CircleCollider2D : public Collider2D {
  public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    Collider2DShape Shape() const override;

  private:
    float radius_ = 0.5f;
};

}  // namespace engine
