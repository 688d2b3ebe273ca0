#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

namespace engine {

// The game's key-value preferences: a write-back cache over one SQLite file.
// - The file is read on first use. Set, DeleteKey and DeleteAll change the cache at once and reach the
//   file only at the next Save, all in one transaction. Nothing is saved implicitly, not even on
//   destruction, so a crash or quit loses exactly the changes since the last Save.
// - A key holds one value of one type; a read of another type gives the caller's default (GetFloat of
//   an int key too). Setting a key with another type replaces it.
// - A file that cannot be opened is logged and the store runs in memory only. A corrupt file, or one
//   whose table is laid out otherwise, is logged, moved aside to "<path>.corrupt-<UTC timestamp>" and
//   replaced by a new one. A good file that cannot be written (a read-only folder) is read, and the
//   log says that changes cannot be saved: they are kept in memory only.
// - Commits run on the store's writer thread, one at a time in the order they were handed over.
//   SQLite's transaction keeps the last committed state readable whatever moment the process dies.
// Meant for the main thread; a mutex makes use from one other thread at a time safe.
class PreferenceStore {
  public:
    // The game's store, on the file set by SetDefaultPath (in memory only when none was set).
    static PreferenceStore& Instance();
    // <persistent data folder>/prefs.sqlite, set by the app or a test before the first Instance().
    // Pointing an existing Instance() at another file drops its unsaved changes.
    static void SetDefaultPath(std::string path);
    static std::string DefaultPath();

    explicit PreferenceStore(std::string path);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0);
    void SetInt(std::string_view key, int value);
    float GetFloat(std::string_view key, float defaultValue = 0.0f);
    void SetFloat(std::string_view key, float value);
    std::string GetString(std::string_view key, std::string_view defaultValue = "");
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes every pending change in one transaction and waits for it. On failure the error is
    // logged and the changes stay pending for the next Save.
    void Save();
    // The same commit, handed to the writer thread: returns at once, without waking it (the writer
    // takes it up within a few hundredths of a second). A failed commit puts its changes back under
    // any made since. `committed` runs once the changes are on disk (on the writer thread), or at
    // once when there is nothing to write.
    void SaveInBackground(std::function<void()> committed = {});
    // Waits for every commit handed over so far (quitting does, and so does the destructor).
    void WaitForWrites();
    // Drops the cache and the pending changes and reads the file again, as a restart would.
    void Reload();

    const std::string& Path() const { return path_; }
    // False while the store runs in memory only or read-only.
    bool IsPersistent();
    // True when the values came from a file that cannot be written.
    bool IsReadOnly();
    // The keys the store holds, saved or not.
    size_t KeyCount();
    bool HasUnsavedChanges();

  private:
    using Value = std::variant<int, float, std::string>;
    using Changes = std::map<std::string, std::optional<Value>, std::less<>>;
    struct Database;
    struct Commit {
        Changes rows;
        bool clearAll = false;
        std::function<void()> committed;
    };

    void EnsureLoaded();
    void Load();
    void Unload();
    bool Write(const Commit& commit);
    // Queues the pending changes; false when there is nothing to write.
    bool HandOver(std::function<void()> committed);
    void WaitIdle(std::unique_lock<std::mutex>& lock);
    void WakeWriter();
    void WriterLoop();
    void Put(std::string_view key, Value value);
    // Lists a change (a value, or null to delete), in a node of an earlier commit when there is one.
    void Pending(std::string_view key, const Value* value);
    template <class T>
    T Get(std::string_view key, T defaultValue);

    std::string path_;
    std::mutex mutex_;
    bool loaded_ = false;
    std::map<std::string, Value, std::less<>> values_;
    // Changes since the last Save: a value to write, or nullopt to delete.
    Changes pending_;
    bool clearAll_ = false;
    // The rows of written commits, handed back by the writer for later changes to reuse: freed on the
    // writer, a thousand of them would leave the allocator sorting them on the main thread's next
    // allocation, and reused they cost no allocation at all.
    std::vector<Changes::node_type> spareRows_;
    // Used by the writer thread while a commit runs; the others wait for it before touching it.
    std::unique_ptr<Database> db_;
    std::deque<Commit> commits_;
    bool writing_ = false;
    bool stop_ = false;
    std::condition_variable idle_;
    // The writer sleeps on its own lock and looks at `queued_` when it wakes, so that the main
    // thread's calls never wait for a writer that woke up holding mutex_ and lost its core.
    std::atomic<bool> queued_ = false;  // commits_ is not empty, or the store is closing
    std::mutex sleepMutex_;
    std::condition_variable wake_;
    std::thread writer_;
};

}  // namespace engine
