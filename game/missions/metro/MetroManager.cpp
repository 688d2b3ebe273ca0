/*
 * Keeps the current metro manager reachable from anywhere through one shared reference. Awake sets
 * it and OnDestroy clears it, so Instance throws outside that span and HasInstance is the way to
 * ask first.
 */
#include "game/missions/metro/MetroManager.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Reflect.h"

namespace DunorGame::GlobalComponent {

namespace {
engine::Ref<MetroManager>& TheInstance() {
    static engine::Ref<MetroManager> instance;
    return instance;
}
}  // namespace

MetroManager& MetroManager::Instance() {
    MetroManager* m = TheInstance().Get();
    if (!m) throw engine::InvalidOperationException("Metro Manager not find");
    return *m;
}

bool MetroManager::HasInstance() {
    return TheInstance().Get() != nullptr;
}

void MetroManager::Awake() {
    TheInstance() = this;
}

void MetroManager::OnDestroy() {
    // If a newer manager has taken the place, destroying the older one must not clear it.
    if (TheInstance().Get() == this) TheInstance().Reset();
}

void Metro::Register(engine::TypeRegistry& r) {
    r.Type<Metro>("DunorGame.GlobalComponent.Metro").Base<engine::Behaviour>();
}

void MetroManager::Register(engine::TypeRegistry& r) {
    // Metro has no registration call of its own elsewhere in the subsystem's entry point, so it is
    // made here.
    Metro::Register(r);
    r.Type<MetroManager>("DunorGame.GlobalComponent.MetroManager").Base<engine::Behaviour>();
}

}  // namespace DunorGame::GlobalComponent
