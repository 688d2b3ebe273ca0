#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
  public:
    const Vector3& Center() const { return center_; }
    void SetCenter(const Vector3& center);
    const Vector3& Size() const { return size_; }
    // Negative sizes are taken as their absolute values.
    void SetSize(const Vector3& size);

    ColliderShape Shape() const override;

  private:
    Vector3 center_;
    Vector3 size_ = Vector3::One();
};

}  // namespace engine
