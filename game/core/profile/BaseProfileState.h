#pragma once

// The profile's static state, shared by BaseProfile.cpp and BaseProfileSave.cpp only.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/data/AnyValue.h"
#include "game/core/threads/SlowUpdateProc.h"

namespace DunorGame::GlobalComponent::profile_detail {

// A list that keeps first-insertion order and answers membership in constant time.
class KeyList {
  public:
    bool Contains(const std::string& key) const { return set_.count(key) != 0; }
    // Appends unless present; true when appended.
    bool AddOnce(const std::string& key);
    // Appends even when present (the stored registry may list a key twice).
    void Add(const std::string& key);
    void Remove(const std::string& key);
    std::vector<std::string> Take();
    // The same, handing the membership set's nodes over to `set`, so that whoever holds it frees them.
    std::vector<std::string> Take(std::unordered_multiset<std::string>& set);
    void Clear();
    const std::vector<std::string>& Items() const { return items_; }
    bool Empty() const { return items_.empty(); }

  private:
    std::vector<std::string> items_;
    std::unordered_multiset<std::string> set_;
};

struct State {
    // Null stands for a key present without a value (one that failed to load).
    std::unordered_map<std::string, engine::AnyValue> tempPrefs;
    KeyList listOfChanges;
    KeyList listOfKeys;
    KeyList listOfNewKeys;
    std::optional<SlowUpdateProc> slowUpdate;
    bool loaded = false;
    // A write posted by a save cycle lands only when its key has not been withdrawn since the snapshot
    // and the store's epoch is that of the snapshot. ClearValue and the main-thread save stamp a key
    // with the next tick of `clock`, so that an older queued write (snapshot taken at an earlier tick)
    // cannot undo them; clearing the whole store moves the epoch on. A snapshot notes one tick for all
    // its keys, so that it looks nothing up per key.
    std::unordered_map<std::string, uint64_t> keyGeneration;
    uint64_t clock = 0;
    uint64_t epoch = 1;
    // Keys whose value could not be written by a save on the main thread, with their failed attempts;
    // the next cycle takes them back (the worker keeps its own list).
    std::vector<std::pair<std::string, int>> unwritten;
    // Writes landed since the last posted flush, for the per-cycle log line.
    int writtenSinceFlush = 0;

    // The tick of the key's latest withdrawal, 0 for none.
    uint64_t GenerationOf(const std::string& key) const {
        auto it = keyGeneration.find(key);
        return it == keyGeneration.end() ? 0 : it->second;
    }
    void Withdraw(const std::string& key) { keyGeneration[key] = ++clock; }
    // Whether a write of the key snapshotted at `tick` may still land.
    bool Current(const std::string& key, uint64_t tick) const { return GenerationOf(key) <= tick; }
};

State& TheState();

std::string PrefKey(const std::string& key);
// The preference key of the key registry: + "Length" for its count, + i for its i-th entry.
const std::string& RegistryKey();

// Waits for the save worker, then forgets the keys it reported as failed (BaseProfileSave.cpp).
void ForgetWorkerState();

}  // namespace DunorGame::GlobalComponent::profile_detail
