#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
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

// The save cycle. The main thread takes the changed keys and their values (shared with the table); one
// persistent worker turns each snapshot into JSON and posts the registrations of the cycle's new keys, a few
// keys a post, then the preference-store writes, then a flush, to the main thread through MainThreadExecuter,
// so that no frame of the cycle does much. Snapshots are handled one at a time in the order they were taken,
// so the writes of successive cycles land in cycle order however slow a cycle is. The worker touches nothing
// of the profile: each posted write carries the profile clock's tick and the store's epoch from snapshot
// time, and lands only if its key has not been withdrawn since and the epoch has not moved on (ClearValue,
// ClearProfile, Reset). The main-thread save withdraws every key it writes, so that an older cycle's write
// still in the queue cannot land over it. A value that cannot be turned into JSON, on either path, goes back
// for the next cycle (kMaxWriteAttempts in all) while the rest of its cycle is written; a cycle that cannot
// post puts all its keys back. Whatever the snapshot leaves behind (the taken change list, the values) is
// freed on the worker.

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

// Registrations posted together. A new key costs the store several times what a changed one does
// (new rows, new memory), so that a post registers only two: the first cycle's registration frames
// then cost about what its write frames do.
constexpr size_t kKeysPerRegistration = 2;

// How often the idle worker looks for a new cycle: the cycle's writes start at most this much later.
constexpr std::chrono::milliseconds kWorkerLookInterval{20};

// The keys of a cycle with their values, shared with the table (which only ever replaces a value). In
// the usual cycle this is the change list itself, handed over whole.
using SaveItem = profile_detail::Change;

// A value holding records, written on the main thread.
struct Prepared {
    size_t item = 0;
    std::optional<std::string> text;
    std::optional<std::string> error;  // why it could not be written
};

struct SaveJob {
    uint64_t epoch = 0;
    uint64_t tick = 0;  // the profile clock at the snapshot
    std::vector<SaveItem> items;
    std::vector<Prepared> prepared;    // in item order
    std::vector<std::string> newKeys;  // to register, in order
};

struct FailedKey {
    std::string key;
    uint64_t tick = 0;
    uint64_t epoch = 0;
    int failedAttempts = 0;
};

// New keys of a cycle whose registration could not be posted.
struct FailedRegistration {
    std::vector<std::string> keys;
    uint64_t epoch = 0;
};

void LogCannotWrite(const std::string& key, const std::string& why, int attempt) {
    engine::Log::Warning(
        engine::Format("BaseProfile: cannot write the value of key = {0} (attempt {1} of {2}): {3}", key,
                       attempt, kMaxWriteAttempts, why));
}

void ApplyWrite(const std::string& key, uint64_t tick, uint64_t epoch, const std::string& text) {
    State& s = TheState();
    if (epoch != s.epoch || !s.Current(key, tick)) return;  // cleared since the snapshot
    PreferenceStore::Instance().SetString(PrefKey(key), text);
    ++s.writtenSinceFlush;
}

// Appends keys to the registry. The entries so far are keys of the store: a larger count is damage,
// and would overflow below.
void RegisterKeys(const std::vector<std::string>& keys) {
    if (keys.empty()) return;
    PreferenceStore& prefs = PreferenceStore::Instance();
    const std::string& registry = RegistryKey();
    const std::string countKey = registry + BaseProfile::ArrayLengthInteline;
    int c = prefs.GetInt(countKey, 0);
    const size_t held = prefs.KeyCount();
    if (c < 0) c = 0;
    if (static_cast<size_t>(c) > held) c = static_cast<int>(held);
    prefs.SetInt(countKey, c + static_cast<int>(keys.size()));
    for (size_t j = 0; j < keys.size(); ++j) prefs.SetString(registry + std::to_string(c + j), keys[j]);
}

// A cleared profile forgets its registry: later writes register their keys again.
void ApplyRegistration(const std::vector<std::string>& keys, uint64_t epoch) {
    if (epoch == TheState().epoch) RegisterKeys(keys);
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
    // <registered> registry entries are on disk. The line is made there too: two numbers fit in the
    // callback itself, where a text would cost the hand-over frame a formatting and an allocation.
    prefs.SaveInBackground([saved = s.writtenSinceFlush, registered] {
        engine::Log::Info(
            engine::Format("BaseProfile: saved {0} keys; {1} keys registered", saved, registered));
    });
    s.writtenSinceFlush = 0;
}

// Worker thread: JSON for every value first, then the posts. Returns the keys to retry; new keys whose
// registration could not be posted go to `unregistered`.
std::vector<FailedKey> Serialize(const SaveJob& job, FailedRegistration& unregistered) {
    std::vector<std::optional<std::string>> texts;
    texts.reserve(job.items.size());
    std::vector<FailedKey> unwritable;
    std::vector<FailedKey> all;
    size_t next = 0;  // in job.prepared
    for (size_t i = 0; i < job.items.size(); ++i) {
        const SaveItem& item = job.items[i];
        const Prepared* prepared = nullptr;
        if (next < job.prepared.size() && job.prepared[next].item == i) prepared = &job.prepared[next++];
        std::optional<std::string> why = prepared ? prepared->error : std::nullopt;
        if (!why) {
            try {
                texts.push_back(prepared ? *prepared->text : DunorSerializier::JSONSerialize(*item.value));
            } catch (const std::exception& e) {
                why = e.what();
            }
        }
        FailedKey back{item.key, job.tick, job.epoch, item.failedAttempts};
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
    for (size_t first = 0; first < job.newKeys.size(); first += kKeysPerRegistration) {
        const auto from = job.newKeys.begin() + static_cast<std::ptrdiff_t>(first);
        const auto to = job.newKeys.begin() + static_cast<std::ptrdiff_t>(
                                                  std::min(job.newKeys.size(), first + kKeysPerRegistration));
        if (!MainThreadExecuter::Post([keys = std::vector<std::string>(from, to), epoch = job.epoch] {
                ApplyRegistration(keys, epoch);
            })) {
            unregistered = FailedRegistration{std::vector<std::string>(from, job.newKeys.end()), job.epoch};
            engine::Log::Info("Serialization goes wrong");
            return all;
        }
    }
    for (size_t i = 0; i < job.items.size(); ++i) {
        if (!texts[i]) continue;
        const SaveItem& item = job.items[i];
        bool posted =
            MainThreadExecuter::Post([key = item.key, tick = job.tick, epoch = job.epoch,
                                      text = std::move(*texts[i])] { ApplyWrite(key, tick, epoch, text); });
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

    // Started with the load, so that no frame of a save cycle pays for the thread.
    void Start() {
        std::lock_guard lock(mutex_);
        if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
    }

    // No wake-up: waking a sleeping thread costs the calling frame tens of microseconds, and the
    // worker looks for jobs every kWorkerLookInterval.
    void Enqueue(SaveJob job) {
        std::lock_guard lock(mutex_);
        if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
        jobs_.push_back(std::move(job));
        queued_ = true;
    }

    void WaitIdle() {
        std::unique_lock lock(mutex_);
        if (!jobs_.empty()) Wake();  // a waiting caller needs it now
        idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
    }

    std::vector<FailedKey> TakeFailed() {
        std::lock_guard lock(mutex_);
        return std::exchange(failed_, {});
    }

    std::vector<FailedRegistration> TakeUnregistered() {
        std::lock_guard lock(mutex_);
        return std::exchange(unregistered_, {});
    }

    // An emptied item list of an earlier cycle, for the next change list to grow into: its memory is
    // in use already, so that the game's writes cost no fresh pages.
    std::vector<SaveItem> TakeSpare() {
        std::lock_guard lock(mutex_);
        return std::exchange(spare_, {});
    }

    ~SaveWorker() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
            queued_ = true;
        }
        Wake();
        if (thread_.joinable()) thread_.join();
    }

  private:
    void Wake() {
        std::lock_guard sleep(sleepMutex_);
        wake_.notify_all();
    }

    void Loop() {
        for (;;) {
            // Sleeps on a lock of its own: the cycle's start never waits for a worker that woke up
            // holding mutex_ and lost its core.
            {
                std::unique_lock sleep(sleepMutex_);
                wake_.wait_for(sleep, kWorkerLookInterval, [this] { return queued_.load(); });
            }
            if (!queued_.load()) continue;
            std::unique_lock lock(mutex_);
            if (stop_) return;  // at exit: nothing is saved beyond the cycles already posted
            if (jobs_.empty()) {
                queued_ = false;
                continue;
            }
            SaveJob job = std::move(jobs_.front());
            jobs_.pop_front();
            queued_ = !jobs_.empty();
            busy_ = true;
            lock.unlock();
            FailedRegistration unregistered;
            std::vector<FailedKey> failed = Serialize(job, unregistered);
            // Freed unlocked, so that the next cycle's start never waits for it.
            job.items.clear();
            std::vector<SaveItem> room = std::move(job.items);
            job = SaveJob{};
            lock.lock();
            failed_.insert(failed_.end(), std::make_move_iterator(failed.begin()),
                           std::make_move_iterator(failed.end()));
            if (!unregistered.keys.empty()) unregistered_.push_back(std::move(unregistered));
            if (room.capacity() > spare_.capacity()) spare_ = std::move(room);
            busy_ = false;
            idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable idle_;
    std::atomic<bool> queued_ = false;  // jobs_ is not empty, or the worker is stopping
    std::mutex sleepMutex_;
    std::condition_variable wake_;
    std::deque<SaveJob> jobs_;
    std::vector<FailedKey> failed_;
    std::vector<FailedRegistration> unregistered_;
    std::vector<SaveItem> spare_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;
};

// The keys of this cycle with their values: those an earlier cycle handed back, then the changes, each
// once, into `items`. A key written again starts its attempts afresh; one that failed too often stays in
// memory only. A key without a value (written before the load, which did not bring it back) is skipped
// rather than failing the whole cycle.
void FormCheckList(std::vector<SaveItem>& items, std::vector<SaveItem> room = {}) {
    State& s = TheState();
    items.clear();
    for (FailedRegistration& r : SaveWorker::Get().TakeUnregistered()) {
        if (r.epoch != s.epoch) continue;  // the cleared registry takes its keys again as they are written
        std::vector<std::string> keys = std::move(r.keys);
        keys.insert(keys.end(), s.listOfNewKeys.begin(), s.listOfNewKeys.end());
        s.listOfNewKeys = std::move(keys);
    }
    std::vector<FailedKey> back = SaveWorker::Get().TakeFailed();
    for (auto& [key, attempts] : std::exchange(s.unwritten, {}))
        back.push_back({key, s.clock, s.epoch, attempts});
    const bool missing = s.changesWithoutEntry > 0;
    std::vector<profile_detail::Change> changes = s.TakeChanges(std::move(room));
    auto noValue = [](const std::string& key) {
        engine::Log::Warning(engine::Format("BaseProfile: no value to save for key = {0}", key));
    };
    auto dropMissing = [&] {
        std::erase_if(items, [&](const SaveItem& item) {
            if (item.value) return false;
            noValue(item.key);
            return true;
        });
    };
    if (back.empty()) {  // the usual cycle: nothing came back, the changes are each listed once
        items = std::move(changes);
        if (missing) dropMissing();
        return;
    }
    std::unordered_map<std::string, size_t> at;
    auto add = [&](const std::string& key, int failedAttempts, const profile_detail::TableValue* v) {
        auto [it, added] = at.emplace(key, items.size());
        if (!added) {
            items[it->second].failedAttempts = failedAttempts;
            return;
        }
        if (v && v->value)
            items.push_back({key, v->value, v->holdsRecord, failedAttempts, nullptr});
        else
            items.push_back({key, nullptr, false, failedAttempts, nullptr});
    };
    std::unordered_set<std::string> changed;
    for (const profile_detail::Change& c : changes) changed.insert(c.key);
    for (const FailedKey& f : back) {
        if (f.epoch != s.epoch || !s.Current(f.key, f.tick)) continue;
        const auto entry = s.tempPrefs.find(f.key);
        if (entry == s.tempPrefs.end()) continue;
        if (f.failedAttempts >= kMaxWriteAttempts && !changed.count(f.key)) {
            engine::Log::Warning(
                engine::Format("BaseProfile: gave up writing the value of key = {0} after {1} attempts; it "
                               "is kept in memory",
                               f.key, f.failedAttempts));
            continue;
        }
        add(f.key, f.failedAttempts, &entry->second);
    }
    for (const profile_detail::Change& c : changes) add(c.key, 0, c.entry ? &c.entry->second : nullptr);
    dropMissing();
}

// The registry of new keys, committed at once (the main-thread save).
void PushNewKeys() {
    std::vector<std::string> keys = std::exchange(TheState().listOfNewKeys, {});
    if (keys.empty()) return;
    RegisterKeys(keys);
    PreferenceStore::Instance().Save();
}

}  // namespace

namespace profile_detail {
void StartSaveWorker() {
    SaveWorker::Get().Start();
}

void ForgetWorkerState() {
    SaveWorker::Get().WaitIdle();
    SaveWorker::Get().TakeFailed();
    SaveWorker::Get().TakeUnregistered();
}
}  // namespace profile_detail

void BaseProfile::SlowUpdate() {
    State& s = TheState();
    SaveJob job;
    job.epoch = s.epoch;
    job.tick = s.clock;
    FormCheckList(job.items, SaveWorker::Get().TakeSpare());
    for (size_t i = 0; i < job.items.size(); ++i) {
        SaveItem& item = job.items[i];
        if (!item.holdsRecord) continue;
        // Records are shared with the game, which may change them while the worker runs. A failure
        // travels with the cycle, so that the worker reports it as it does its own.
        Prepared& prepared = job.prepared.emplace_back();
        prepared.item = i;
        try {
            prepared.text = DunorSerializier::JSONSerialize(*item.value);
        } catch (const std::exception& e) {
            prepared.error = e.what();
        }
        item.value.reset();
    }
    // Registered by the worker's posts, ahead of the cycle's writes and committed with them.
    job.newKeys = std::exchange(s.listOfNewKeys, {});
    SaveWorker::Get().Enqueue(std::move(job));
}

void BaseProfile::MainThreadSerialize() {
    State& s = TheState();
    PreferenceStore& prefs = PreferenceStore::Instance();
    bool failed = false;
    std::vector<SaveItem> items;
    FormCheckList(items);
    for (const SaveItem& item : items) {
        std::string text;
        try {
            text = DunorSerializier::JSONSerialize(*item.value);
        } catch (const std::exception& e) {
            failed = true;
            LogCannotWrite(item.key, e.what(), item.failedAttempts + 1);
            s.unwritten.emplace_back(item.key, item.failedAttempts + 1);
            continue;
        }
        prefs.SetString(PrefKey(item.key), text);
        s.Withdraw(item.key);  // an older cycle's write of this key still queued must not land over it
    }
    if (failed) engine::Log::Info("Serialization goes wrong");
    prefs.Save();
    PushNewKeys();
}

void BaseProfile::WaitForSerialization() {
    SaveWorker::Get().WaitIdle();
}

}  // namespace DunorGame::GlobalComponent
