/*
 * Connects one PhysicsWorld to the runtime: Install adds the module once and adopts what exists,
 * then the runtime's callbacks forward to Step, Dispatch and debug drawing.
 */
#include "engine/physics/PhysicsModule.h"

#include "engine/physics/internal/PhysicsWorld.h"

namespace engine {

namespace {
PhysicsModule* g_instance = nullptr;
}

PhysicsModule::PhysicsModule() : world_(std::make_unique<PhysicsWorld>()) {
    g_instance = this;
}

PhysicsModule::~PhysicsModule() {
    // A newer module may have taken the pointer over, and it must keep it.
    if (g_instance == this) g_instance = nullptr;
}

PhysicsModule* PhysicsModule::Install(Runtime& runtime) {
    if (auto* existing = runtime.GetModule<PhysicsModule>()) return existing;
    auto* m = static_cast<PhysicsModule*>(runtime.AddModule(std::make_unique<PhysicsModule>(), kOrder));
    m->world_->Adopt();
    return m;
}

PhysicsModule* PhysicsModule::Instance() {
    return Runtime::Current() ? g_instance : nullptr;
}

void PhysicsModule::PhysicsStep(float dt) {
    world_->Step(dt);
}

void PhysicsModule::AfterPhysicsStep() {
    world_->Dispatch();
}

void PhysicsModule::Render() {
    world_->DrawDebug();
}

}  // namespace engine
