/*
 * Keeps one map reachable from anywhere and remembers its first target. Awake publishes the map,
 * and callers test HasInstance or face the exception from Instance.
 */
#include "game/progression/map/MiniMap.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Reflect.h"

namespace DunorGame::MiniMap {

namespace {
engine::Ref<MiniMap>& TheInstance() {
    static engine::Ref<MiniMap> instance;
    return instance;
}
}  // namespace

MiniMap& MiniMap::Instance() {
    MiniMap* m = TheInstance().Get();
    if (!m) throw engine::InvalidOperationException("MiniMap is not initialized");
    return *m;
}

bool MiniMap::HasInstance() {
    return TheInstance().Get() != nullptr;
}

void MiniMap::Awake() {
    TheInstance() = this;
    // Taken from the value set before Awake; later changes of Target do not move what ResetTarget
    // goes back to.
    firstTarget_ = Target;
}

void MiniMap::OnDestroy() {
    // An older map destroyed late must not unregister its successor.
    if (TheInstance().Get() == this) TheInstance().Reset();
}

void MiniMap::Register(engine::TypeRegistry& r) {
    r.Type<MiniMap>("DunorGame.MiniMap.MiniMap").Base<engine::Behaviour>().Field("Target", &MiniMap::Target);
}

}  // namespace DunorGame::MiniMap
