#pragma once

// The profile's static state, shared by BaseProfile.cpp and BaseProfileSave.cpp only.

#include <cstdint>
#include <memory>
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
    void Clear();
    const std::vector<std::string>& Items() const { return items_; }
    bool Empty() const { return items_.empty(); }

  private:
    std::vector<std::string> items_;
    std::unordered_multiset<std::string> set_;
};

// A value of the table. Values are never changed in place, only replaced, so that a save cycle shares
// them with the table instead of copying them.
struct TableValue {
    std::shared_ptr<const engine::AnyValue> value;
    bool holdsRecord = false;  // records are shared with the game, so a cycle writes them at once
    uint64_t listedIn = 0;     // the change round in which `change` is this key's place in the change list
    size_t change = 0;
};
using Table = std::unordered_map<std::string, TableValue>;

// A key changed since the last save cycle, with its value, so that a cycle reads neither the table nor
// the values. The entry (whose node stays put) is null, and so is the value, for a key written before
// the load that the load did not bring back.
// A save cycle hands the whole list to its worker, which reads the key, the value and the attempts only.
struct Change {
    std::string key;
    std::shared_ptr<const engine::AnyValue> value;
    bool holdsRecord = false;
    int failedAttempts = 0;  // of the same value, in earlier cycles
    Table::value_type* entry = nullptr;
};

bool HoldsRecord(const engine::AnyValue& v);

struct State {
    // A null value stands for a key present without a value (one that failed to load).
    Table tempPrefs;
    // In order of first change since the last cycle, each key once.
    std::vector<Change> changes;
    uint64_t changeRound = 1;  // moves on whenever the change list starts afresh
    size_t changesWithoutEntry = 0;
    KeyList listOfKeys;
    // Keys to add to the stored registry, in order; listOfKeys already answers membership.
    std::vector<std::string> listOfNewKeys;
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

    // Stores the value and lists the key as changed unless it is already.
    void Put(const std::string& key, engine::AnyValue value);
    // Forgets the key's change, if listed.
    void Unlist(const std::string& key);
    // The changes so far; the list starts afresh in `room` (an emptied list whose memory is in use).
    std::vector<Change> TakeChanges(std::vector<Change> room = {});
    void ClearChanges();
    // A new table (the load): listed changes take their values from it from now on.
    void ReplaceTable(Table table);

  private:
    bool Listed(const TableValue& v) const { return v.listedIn == changeRound && v.change < changes.size(); }
    void Reindex(size_t from);
};

State& TheState();

std::string PrefKey(const std::string& key);
// The preference key of the key registry: + "Length" for its count, + i for its i-th entry.
const std::string& RegistryKey();

void StartSaveWorker();
// Waits for the save worker, then forgets the keys it reported as failed (BaseProfileSave.cpp).
void ForgetWorkerState();

}  // namespace DunorGame::GlobalComponent::profile_detail
