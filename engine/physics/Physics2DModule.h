#pragma once

#include <memory>

#include "engine/core/Runtime.h"

namespace engine {

class Physics2DWorld;

// Owns the runtime's 2D world (module order 310): steps it once per fixed step and then sends the
// 2D contact and trigger messages.
class Physics2DModule final : public RuntimeModule {
  public:
    static constexpr int kOrder = 310;

    Physics2DModule();
    ~Physics2DModule() override;

    static Physics2DModule* Install(Runtime& runtime);
    static Physics2DModule* Instance();

    const char* Name() const override { return "Physics2D"; }
    void PhysicsStep(float dt) override;
    void AfterPhysicsStep() override;
    void Render() override;

    Physics2DWorld& World() { return *world_; }

  private:
    std::unique_ptr<Physics2DWorld> world_;
};

}  // namespace engine
