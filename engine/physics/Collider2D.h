#pragma once

#include <memory>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

namespace engine {

class Rigidbody2D;
struct Collider2DState;

// A 2D collider's geometry in its transform's local x-y plane, before the transform's scale.
struct Collider2DShape {
    enum class Kind { Box, Circle };
    Kind kind = Kind::Box;
    Vector2 offset;
    Vector2 size;      // box
    float radius = 0;  // circle
};

// Base of 2D colliders. A collider belongs to the nearest enabled 2D body on its object or a parent
// (so colliders of one body never touch each other); without one it is static. Triggers report
// overlaps, including with other triggers. Disabling or deactivating sends no exit.
class Collider2D : public Component {
  public:
    Collider2D();
    ~Collider2D() override;

    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    const Vector2& Offset() const { return offset_; }
    void SetOffset(const Vector2& offset);
    Rigidbody2D* AttachedRigidbody() const;
    // World box from the transform as it is now (z is the transform's, depth 0).
    engine::Bounds GetBounds() const;
    virtual Collider2DShape Shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

  protected:
    void ShapeChanged();

  private:
    friend class Physics2DWorld;
    bool isTrigger_ = false;
    Vector2 offset_;
    std::unique_ptr<Collider2DState> state_;
};

}  // namespace engine
