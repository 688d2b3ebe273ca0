/*
 * Connects the 2D world to the runtime: Install creates the module once, and the runtime's step
 * and render callbacks are passed straight on to the world. Install ends with Adopt, which
 * registers the objects that already exist.
 */
#include "engine/physics/Physics2DModule.h"

#include "engine/physics/internal/Physics2DWorld.h"

namespace engine {

namespace {
Physics2DModule* g_instance = nullptr;
}

Physics2DModule::Physics2DModule() : world_(std::make_unique<Physics2DWorld>()) {
    g_instance = this;
}

Physics2DModule::~Physics2DModule() {
    if (g_instance == this) g_instance = nullptr;
}

Physics2DModule* Physics2DModule::Install(Runtime& runtime) {
    if (auto* existing = runtime.GetModule<Physics2DModule>()) return existing;
    auto* m = static_cast<Physics2DModule*>(runtime.AddModule(std::make_unique<Physics2DModule>(), kOrder));
    m->world_->Adopt();
    return m;
}

Physics2DModule* Physics2DModule::Instance() {
    // Without a current runtime the answer is null, even if g_instance is still set.
    return Runtime::Current() ? g_instance : nullptr;
}

void Physics2DModule::PhysicsStep(float dt) {
    world_->Step(dt);
}

void Physics2DModule::AfterPhysicsStep() {
    world_->Dispatch();
}

void Physics2DModule::Render() {
    world_->DrawDebug();
}

}  // namespace engine
