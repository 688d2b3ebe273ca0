#pragma once

#include <memory>

#include "engine/core/Runtime.h"

namespace engine {

class PhysicsWorld;

// Owns the runtime's one 3D world (module order 300). Each fixed step it brings teleports and
// kinematic targets to the simulation, steps it once by 0.02 s and writes poses back; after the
// step it sends joint breaks, contacts and triggers.
class PhysicsModule final : public RuntimeModule {
  public:
    static constexpr int kOrder = 300;

    PhysicsModule();
    ~PhysicsModule() override;

    // Adds the module to the runtime (taking in bodies and colliders already enabled), or returns
    // the one it has.
    static PhysicsModule* Install(Runtime& runtime);
    // The module of the current runtime, or null.
    static PhysicsModule* Instance();

    const char* Name() const override { return "Physics"; }
    void PhysicsStep(float dt) override;
    void AfterPhysicsStep() override;
    void Render() override;

    PhysicsWorld& World() { return *world_; }

  private:
    std::unique_ptr<PhysicsWorld> world_;
};

// Registers every 3D and 2D physics type and the physics asset loaders. Idempotent.
void RegisterPhysicsTypes();

}  // namespace engine
