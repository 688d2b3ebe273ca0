/*
 * Holds the one quest manager in use behind a shared reference that Awake sets and OnDestroy
 * clears. Callers get it from Instance, which throws when there is none, or test HasInstance
 * beforehand.
 */
#include "game/missions/quests/QwestManager.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Reflect.h"

namespace DunorGame::GlobalComponent::Qwest {

namespace {
engine::Ref<QwestManager>& TheInstance() {
    static engine::Ref<QwestManager> instance;
    return instance;
}
}  // namespace

QwestManager& QwestManager::Instance() {
    QwestManager* m = TheInstance().Get();
    if (!m) throw engine::InvalidOperationException("QwestManager is not initialized");
    return *m;
}

bool QwestManager::HasInstance() {
    return TheInstance().Get() != nullptr;
}

void QwestManager::Awake() {
    // The last manager to wake replaces an earlier one without any error.
    TheInstance() = this;
}

void QwestManager::OnDestroy() {
    // The comparison keeps a replaced manager from clearing its successor's entry.
    if (TheInstance().Get() == this) TheInstance().Reset();
}

void QwestManager::Register(engine::TypeRegistry& r) {
    r.Type<QwestManager>("DunorGame.GlobalComponent.Qwest.QwestManager")
        .Base<engine::Behaviour>()
        .ExecutionOrder(-80);
}

}  // namespace DunorGame::GlobalComponent::Qwest
