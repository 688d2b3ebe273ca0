#pragma once

// Internal to engine/physics: the ray-cast wheel model (see WheelCollider.h).

namespace engine {

class PhysicsWorld;
class WheelCollider;
struct BodyState;

class WheelSimulation {
  public:
    // Casts the wheel's ray and applies its suspension and tyre forces to the body for this step.
    static void Step(WheelCollider& wheel, BodyState& body, PhysicsWorld& world, float dt);
};

}  // namespace engine
