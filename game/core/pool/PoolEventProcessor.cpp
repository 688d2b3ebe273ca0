/*
 * Keeps a callback list per pooled object, keyed by its id, and runs it once when the object is
 * returned. The list is emptied afterwards, so callbacks must be added again for the next use.
 */
#include "game/core/pool/PoolEventProcessor.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace DunorGame::GlobalComponent {

void PoolEventProcessor::AddBeforeReturnToPoolEvent(engine::GameObject* object, PoolEvent poolEvent) {
    std::vector<PoolEvent>& list = beforeReturnToPoolEvent_[Key(object)];
    if (std::find(list.begin(), list.end(), poolEvent) != list.end()) return;
    list.push_back(std::move(poolEvent));
}

bool PoolEventProcessor::InvokeBeforeReturnToPoolEvents(engine::GameObject* object) {
    if (beforeReturnToPoolEvent_.empty()) return false;
    auto it = beforeReturnToPoolEvent_.find(Key(object));
    if (it == beforeReturnToPoolEvent_.end() || it->second.empty()) return false;
    std::vector<PoolEvent> callbacks = it->second;  // callbacks may register others
    // Runs on the copy, newest first: A then B registered runs B, then A.
    for (auto c = callbacks.rbegin(); c != callbacks.rend(); ++c) {
        if (!c->Live()) continue;
        try {
            (*c)(object);
        } catch (const std::exception& e) {
            // Message, line break, stack trace (none to give in C++).
            engine::Log::Error(std::string(e.what()) + "\n");
        }
    }
    // Looked up afresh because a callback that registers for another object can rehash the map and
    // invalidate the iterator. Callbacks added for this object during the run are cleared without
    // running.
    auto again = beforeReturnToPoolEvent_.find(Key(object));
    if (again != beforeReturnToPoolEvent_.end()) again->second.clear();
    return true;
}

size_t PoolEventProcessor::CountFor(const engine::GameObject* object) const {
    auto it = beforeReturnToPoolEvent_.find(Key(object));
    return it == beforeReturnToPoolEvent_.end() ? 0 : it->second.size();
}

}  // namespace DunorGame::GlobalComponent
