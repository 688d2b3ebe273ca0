#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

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
// nothing of the profile: each posted write carries the key's clear generation and the store's epoch
// from snapshot time, and lands only if neither has moved on (ClearValue, ClearProfile, Reset).
// A cycle that fails puts its keys back for the next one.

namespace DunorGame::GlobalComponent {

using engine::AnyValue;
using engine::PreferenceStore;
using profile_detail::PrefKey;
using profile_detail::RegistryKey;
using profile_detail::State;
using profile_detail::TheState;

namespace {

struct SaveItem {
    std::string key;
    uint64_t generation = 0;
    AnyValue value;
    std::optional<std::string> text;  // written on the main thread already (values holding records)
};

struct SaveJob {
    uint64_t epoch = 0;
    std::vector<SaveItem> items;
};

struct FailedKey {
    std::string key;
    uint64_t generation = 0;
    uint64_t epoch = 0;
};

void LogCannotWrite(const std::string& key, const std::exception& e) {
    engine::Log::Warning(
        engine::Format("BaseProfile: cannot write the value of key = {0}: {1}", key, e.what()));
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
    prefs.Save();
    if (epoch != s.epoch) return;
    // Once this line is out, the values of the first <registered> registry entries are on disk.
    const int registered = prefs.GetInt(RegistryKey() + BaseProfile::ArrayLengthInteline, 0);
    engine::Log::Info(
        engine::Format("BaseProfile: saved {0} keys; {1} keys registered", s.writtenSinceFlush, registered));
    s.writtenSinceFlush = 0;
}

std::vector<FailedKey> AllFailed(const SaveJob& job) {
    std::vector<FailedKey> out;
    for (const SaveItem& item : job.items) out.push_back({item.key, item.generation, job.epoch});
    return out;
}

// Worker thread: JSON for every value first, then the posts. Returns the keys to retry.
std::vector<FailedKey> Serialize(const SaveJob& job) {
    std::vector<std::string> texts;
    texts.reserve(job.items.size());
    std::vector<FailedKey> retry;
    bool failed = false;
    for (const SaveItem& item : job.items) {
        try {
            texts.push_back(item.text ? *item.text : DunorSerializier::JSONSerialize(item.value));
            retry.push_back({item.key, item.generation, job.epoch});
        } catch (const std::exception& e) {
            // Not retried: the same value would fail again and hold back every other key with it.
            failed = true;
            texts.emplace_back();
            LogCannotWrite(item.key, e);
        }
    }
    if (failed) {
        engine::Log::Info("Serialization goes wrong");
        return retry;
    }
    using Game::GlobalComponent::MainThreadExecuter;
    for (size_t i = 0; i < job.items.size(); ++i) {
        const SaveItem& item = job.items[i];
        bool posted = MainThreadExecuter::Post(
            [key = item.key, generation = item.generation, epoch = job.epoch, text = std::move(texts[i])] {
                ApplyWrite(key, generation, epoch, text);
            });
        if (!posted) {
            engine::Log::Info("Serialization goes wrong");
            return AllFailed(job);
        }
    }
    if (!MainThreadExecuter::Post([epoch = job.epoch] { ApplyFlush(epoch); })) {
        engine::Log::Info("Serialization goes wrong");
        return AllFailed(job);
    }
    return {};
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

// The keys of this cycle: those a failed cycle handed back, then the changes, each once.
std::vector<std::string> FormCheckList() {
    State& s = TheState();
    profile_detail::KeyList list;
    for (const FailedKey& f : SaveWorker::Get().TakeFailed())
        if (f.epoch == s.epoch && f.generation == s.GenerationOf(f.key) && s.tempPrefs.count(f.key))
            list.AddOnce(f.key);
    for (const std::string& key : s.listOfChanges.Take()) list.AddOnce(key);
    return list.Take();
}

// A key written before the load has no entry: skipped rather than failing the whole cycle.
const AnyValue* SnapshotValue(const std::string& key) {
    State& s = TheState();
    auto it = s.tempPrefs.find(key);
    if (it != s.tempPrefs.end()) return &it->second;
    engine::Log::Warning(engine::Format("BaseProfile: no value to save for key = {0}", key));
    return nullptr;
}

void PutBack(const std::vector<std::string>& keys) {
    State& s = TheState();
    profile_detail::KeyList list;
    for (const std::string& key : keys)
        if (s.tempPrefs.count(key)) list.AddOnce(key);
    for (const std::string& key : s.listOfChanges.Take()) list.AddOnce(key);
    s.listOfChanges = std::move(list);
}

void PushNewKeys() {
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
    for (const std::string& key : FormCheckList()) {
        const AnyValue* value = SnapshotValue(key);
        if (!value) continue;
        SaveItem item{key, s.GenerationOf(key), {}, std::nullopt};
        if (HoldsRecord(*value)) {
            // Records are shared with the game, which may change them while the worker runs.
            try {
                item.text = DunorSerializier::JSONSerialize(*value);
            } catch (const std::exception& e) {
                engine::Log::Info("Serialization goes wrong");
                LogCannotWrite(key, e);
                continue;
            }
        } else {
            item.value = *value;  // a deep copy: later writes on the main thread cannot reach the worker
        }
        job.items.push_back(std::move(item));
    }
    SaveWorker::Get().Enqueue(std::move(job));
    PushNewKeys();
}

void BaseProfile::MainThreadSerialize() {
    std::vector<std::string> keys = FormCheckList();
    std::vector<std::pair<std::string, std::string>> texts;
    std::vector<std::string> retry;
    bool failed = false;
    for (const std::string& key : keys) {
        const AnyValue* value = SnapshotValue(key);
        if (!value) continue;
        try {
            texts.emplace_back(key, DunorSerializier::JSONSerialize(*value));
            retry.push_back(key);
        } catch (const std::exception& e) {
            failed = true;
            LogCannotWrite(key, e);
        }
    }
    if (failed) {
        engine::Log::Info("Serialization goes wrong");
        PutBack(retry);
    } else {
        PreferenceStore& prefs = PreferenceStore::Instance();
        for (const auto& [key, text] : texts) prefs.SetString(PrefKey(key), text);
        prefs.Save();
    }
    PushNewKeys();
}

void BaseProfile::WaitForSerialization() {
    SaveWorker::Get().WaitIdle();
}

}  // namespace DunorGame::GlobalComponent
