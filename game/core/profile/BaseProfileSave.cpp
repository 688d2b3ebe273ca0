#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/data/PreferenceStore.h"
#include "game/core/profile/BaseProfile.h"
#include "game/core/profile/BaseProfileState.h"
#include "game/core/profile/DunorSerializier.h"
#include "game/core/threads/MainThreadExecuter.h"

// The save cycle. The main thread takes the changed keys and a snapshot of their values; one persistent
// worker turns each snapshot into JSON and posts the preference-store writes, then a flush, to the main
// thread through MainThreadExecuter. Snapshots are handled one at a time in the order they were taken,
// so the writes of successive cycles land in cycle order however slow a cycle is. The worker touches
// nothing of the profile: each posted write carries the key's generation and the store's epoch
// from snapshot time, and lands only if neither has moved on (ClearValue, ClearProfile, Reset).
// The main-thread save moves the generation of every key it writes, so that an older cycle's write still
// in the queue cannot land over it. A value that cannot be turned into JSON, on either path, goes back
// for the next cycle (kMaxWriteAttempts in all) while the rest of its cycle is written; a cycle that
// cannot post puts all its keys back.

namespace DunorGame::GlobalComponent {

using engine::AnyValue;
using engine::PreferenceStore;
using profile_detail::PrefKey;
using profile_detail::RegistryKey;
using profile_detail::State;
using profile_detail::TheState;

namespace {

// Tries at writing one value before it is left in memory only, until the game writes the key again.
constexpr int kMaxWriteAttempts = 3;

struct SaveItem {
    std::string key;
    uint64_t generation = 0;
    int failedAttempts = 0;  // of the same value, in earlier cycles
    AnyValue value;
    std::optional<std::string> text;   // written on the main thread already (values holding records)
    std::optional<std::string> error;  // why the main thread could not write it
};

struct SaveJob {
    uint64_t epoch = 0;
    std::vector<SaveItem> items;
};

struct FailedKey {
    std::string key;
    uint64_t generation = 0;
    uint64_t epoch = 0;
    int failedAttempts = 0;
};

// A key of a cycle and the failed attempts at writing its value so far.
struct CheckItem {
    std::string key;
    int failedAttempts = 0;
};

void LogCannotWrite(const std::string& key, const std::string& why, int attempt) {
    engine::Log::Warning(
        engine::Format("BaseProfile: cannot write the value of key = {0} (attempt {1} of {2}): {3}", key,
                       attempt, kMaxWriteAttempts, why));
}

void ApplyWrite(const std::string& key, uint64_t generation, uint64_t epoch, const std::string& text) {
    State& s = TheState();
    if (epoch != s.epoch || generation != s.GenerationOf(key)) return;  // cleared since the snapshot
    PreferenceStore::Instance().SetString(PrefKey(key), text);
    ++s.writtenSinceFlush;
}

void ApplyFlush(uint64_t epoch) {
    State& s = TheState();
    PreferenceStore& prefs = PreferenceStore::Instance();
    if (epoch != s.epoch || s.writtenSinceFlush == 0) {
        prefs.SaveInBackground();
        return;
    }
    const int registered = prefs.GetInt(RegistryKey() + BaseProfile::ArrayLengthInteline, 0);
    // The commit runs on the store's writer thread; once this line is out, the values of the first
    // <registered> registry entries are on disk.
    prefs.SaveInBackground(
        [line = engine::Format("BaseProfile: saved {0} keys; {1} keys registered", s.writtenSinceFlush,
                               registered)] { engine::Log::Info(line); });
    s.writtenSinceFlush = 0;
}

// Worker thread: JSON for every value first, then the posts. Returns the keys to retry.
std::vector<FailedKey> Serialize(const SaveJob& job) {
    std::vector<std::optional<std::string>> texts;
    texts.reserve(job.items.size());
    std::vector<FailedKey> unwritable;
    std::vector<FailedKey> all;
    for (const SaveItem& item : job.items) {
        std::optional<std::string> why = item.error;
        if (!why) {
            try {
                texts.push_back(item.text ? *item.text : DunorSerializier::JSONSerialize(item.value));
            } catch (const std::exception& e) {
                why = e.what();
            }
        }
        FailedKey back{item.key, item.generation, job.epoch, item.failedAttempts};
        if (why) {
            texts.emplace_back();
            ++back.failedAttempts;
            LogCannotWrite(item.key, *why, back.failedAttempts);
            unwritable.push_back(back);
        }
        all.push_back(back);
    }
    if (!unwritable.empty()) engine::Log::Info("Serialization goes wrong");
    using Game::GlobalComponent::MainThreadExecuter;
    for (size_t i = 0; i < job.items.size(); ++i) {
        if (!texts[i]) continue;
        const SaveItem& item = job.items[i];
        bool posted = MainThreadExecuter::Post(
            [key = item.key, generation = item.generation, epoch = job.epoch, text = std::move(*texts[i])] {
                ApplyWrite(key, generation, epoch, text);
            });
        if (!posted) {
            engine::Log::Info("Serialization goes wrong");
            return all;
        }
    }
    if (!MainThreadExecuter::Post([epoch = job.epoch] { ApplyFlush(epoch); })) {
        engine::Log::Info("Serialization goes wrong");
        return all;
    }
    return unwritable;
}

class SaveWorker {
  public:
    static SaveWorker& Get() {
        static SaveWorker worker;
        return worker;
    }

    void Enqueue(SaveJob job) {
        std::lock_guard lock(mutex_);
        if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
        jobs_.push_back(std::move(job));
        wake_.notify_all();
    }

    void WaitIdle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
    }

    std::vector<FailedKey> TakeFailed() {
        std::lock_guard lock(mutex_);
        return std::exchange(failed_, {});
    }

    ~SaveWorker() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

  private:
    void Loop() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            if (stop_) return;  // at exit: nothing is saved beyond the cycles already posted
            SaveJob job = std::move(jobs_.front());
            jobs_.pop_front();
            busy_ = true;
            lock.unlock();
            std::vector<FailedKey> failed = Serialize(job);
            lock.lock();
            failed_.insert(failed_.end(), std::make_move_iterator(failed.begin()),
                           std::make_move_iterator(failed.end()));
            busy_ = false;
            idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<SaveJob> jobs_;
    std::vector<FailedKey> failed_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;
};

bool HoldsRecord(const AnyValue& v) {
    switch (v.GetKind()) {
        case AnyValue::Kind::Record:
            return true;
        case AnyValue::Kind::List:
            for (const AnyValue& e : v.Items())
                if (HoldsRecord(e)) return true;
            return false;
        case AnyValue::Kind::Map:
            for (const auto& e : v.Entries())
                if (HoldsRecord(e.second)) return true;
            return false;
        default:
            return false;
    }
}

// The keys of this cycle: those an earlier cycle handed back, then the changes, each once. A key written
// again starts its attempts afresh; one that failed too often stays in memory only.
std::vector<CheckItem> FormCheckList() {
    State& s = TheState();
    std::vector<CheckItem> items;
    std::unordered_map<std::string, size_t> at;
    auto add = [&](const std::string& key, int failedAttempts) {
        auto [it, added] = at.emplace(key, items.size());
        if (added)
            items.push_back({key, failedAttempts});
        else
            items[it->second].failedAttempts = failedAttempts;
    };
    std::vector<FailedKey> back = SaveWorker::Get().TakeFailed();
    for (auto& [key, attempts] : std::exchange(s.unwritten, {}))
        back.push_back({key, s.GenerationOf(key), s.epoch, attempts});
    const std::vector<std::string> changes = s.listOfChanges.Take();
    const std::unordered_set<std::string> changed(changes.begin(), changes.end());
    for (const FailedKey& f : back) {
        if (f.epoch != s.epoch || f.generation != s.GenerationOf(f.key) || !s.tempPrefs.count(f.key))
            continue;
        if (f.failedAttempts >= kMaxWriteAttempts && !changed.count(f.key)) {
            engine::Log::Warning(
                engine::Format("BaseProfile: gave up writing the value of key = {0} after {1} attempts; it "
                               "is kept in memory",
                               f.key, f.failedAttempts));
            continue;
        }
        add(f.key, f.failedAttempts);
    }
    for (const std::string& key : changes) add(key, 0);
    return items;
}

// A key written before the load has no entry: skipped rather than failing the whole cycle.
const AnyValue* SnapshotValue(const std::string& key) {
    State& s = TheState();
    auto it = s.tempPrefs.find(key);
    if (it != s.tempPrefs.end()) return &it->second;
    engine::Log::Warning(engine::Format("BaseProfile: no value to save for key = {0}", key));
    return nullptr;
}

// The registry of new keys; the cycle's start hands its commit to the store's writer, ahead of the
// cycle's own flush.
void PushNewKeys(bool inBackground) {
    std::vector<std::string> keys = TheState().listOfNewKeys.Take();
    if (keys.empty()) return;
    PreferenceStore& prefs = PreferenceStore::Instance();
    const std::string& registry = RegistryKey();
    const std::string countKey = registry + BaseProfile::ArrayLengthInteline;
    int c = prefs.GetInt(countKey, 0);
    // The entries so far are keys of the store: a larger count is damage, and would overflow below.
    const size_t held = prefs.KeyCount();
    if (c < 0) c = 0;
    if (static_cast<size_t>(c) > held) c = static_cast<int>(held);
    prefs.SetInt(countKey, c + static_cast<int>(keys.size()));
    for (size_t j = 0; j < keys.size(); ++j) prefs.SetString(registry + std::to_string(c + j), keys[j]);
    if (inBackground)
        prefs.SaveInBackground();
    else
        prefs.Save();
}

}  // namespace

namespace profile_detail {
void ForgetWorkerState() {
    SaveWorker::Get().WaitIdle();
    SaveWorker::Get().TakeFailed();
}
}  // namespace profile_detail

void BaseProfile::SlowUpdate() {
    State& s = TheState();
    SaveJob job;
    job.epoch = s.epoch;
    for (const CheckItem& check : FormCheckList()) {
        const AnyValue* value = SnapshotValue(check.key);
        if (!value) continue;
        SaveItem item{check.key,   s.GenerationOf(check.key), check.failedAttempts, {}, std::nullopt,
                      std::nullopt};
        if (HoldsRecord(*value)) {
            // Records are shared with the game, which may change them while the worker runs. A failure
            // travels with the cycle, so that the worker reports it as it does its own.
            try {
                item.text = DunorSerializier::JSONSerialize(*value);
            } catch (const std::exception& e) {
                item.error = e.what();
            }
        } else {
            item.value = *value;  // a deep copy: later writes on the main thread cannot reach the worker
        }
        job.items.push_back(std::move(item));
    }
    SaveWorker::Get().Enqueue(std::move(job));
    PushNewKeys(true);
}

void BaseProfile::MainThreadSerialize() {
    State& s = TheState();
    PreferenceStore& prefs = PreferenceStore::Instance();
    bool failed = false;
    for (const CheckItem& check : FormCheckList()) {
        const AnyValue* value = SnapshotValue(check.key);
        if (!value) continue;
        std::string text;
        try {
            text = DunorSerializier::JSONSerialize(*value);
        } catch (const std::exception& e) {
            failed = true;
            LogCannotWrite(check.key, e.what(), check.failedAttempts + 1);
            s.unwritten.emplace_back(check.key, check.failedAttempts + 1);
            continue;
        }
        prefs.SetString(PrefKey(check.key), text);
        ++s.keyGeneration[check.key];  // an older cycle's write of this key still queued must not land over
                                       // it
    }
    if (failed) engine::Log::Info("Serialization goes wrong");
    prefs.Save();
    PushNewKeys(false);
}

void BaseProfile::WaitForSerialization() {
    SaveWorker::Get().WaitIdle();
}

}  // namespace DunorGame::GlobalComponent
