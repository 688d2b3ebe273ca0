#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// height is end to end, so a height below twice the radius gives a sphere.
class CapsuleCollider : public Collider {
  public:
    const Vector3& Center() const { return center_; }
    void SetCenter(const Vector3& center);
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    // The axis of the capsule in local space: 0 x, 1 y, 2 z.
    int Direction() const { return direction_; }
    void SetDirection(int direction);

    ColliderShape Shape() const override;

  private:
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
