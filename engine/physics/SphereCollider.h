#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// The radius grows with the largest axis of the transform's scale.
class SphereCollider : public Collider {
  public:
    const Vector3& Center() const { return center_; }
    void SetCenter(const Vector3& center);
    float Radius() const { return radius_; }
    void SetRadius(float radius);

    ColliderShape Shape() const override;

  private:
    Vector3 center_;
    float radius_ = 0.5f;
};

}  // namespace engine
