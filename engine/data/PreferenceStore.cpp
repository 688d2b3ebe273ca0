#include "engine/data/PreferenceStore.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Stored type codes; the value column holds an INTEGER, a REAL (the float widened exactly) or TEXT.
enum class StoredType { Int = 0, Float = 1, String = 2 };

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS preferences ("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, type, value FROM preferences";
constexpr const char* kUpsert = "INSERT OR REPLACE INTO preferences (key, type, value) VALUES (?1, ?2, ?3)";
constexpr const char* kDelete = "DELETE FROM preferences WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM preferences";
// A save waits this long for another process holding the file before it gives up until the next one.
constexpr int kBusyTimeoutMs = 250;
// Rows kept for reuse; a commit beyond it frees the rest.
constexpr size_t kSpareRows = 4096;
// How often the idle writer looks for a handed-over commit: a background save reaches the file at
// most this much later.
constexpr std::chrono::milliseconds kWriterLookInterval{20};

// Opening gives this for a file whose preferences table is not laid out as this build writes it:
// such a file is treated as corrupt, since nothing in it can be read or written.
constexpr int kWrongLayout = SQLITE_CORRUPT;

bool IsCorruption(int rc) {
    int primary = rc & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// The file names SQLite is given: a read-only open goes through a URI, so that its own characters
// ('?', '#', '%') must be escaped.
std::string FileUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (c == '?' || c == '#' || c == '%' || c < 0x20) {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            uri += buf;
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + "?" + query;
}

std::string& DefaultPathStorage() {
    static std::string path;
    return path;
}

std::mutex& InstanceMutex() {
    static std::mutex mutex;
    return mutex;
}

std::unique_ptr<PreferenceStore>& InstanceStorage() {
    static std::unique_ptr<PreferenceStore> instance;
    return instance;
}

std::string UtcTimestamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Moves a corrupt file (and its write-ahead log, which must never meet a new file) out of the way.
// Returns the new name, or empty when it could not be moved.
std::string MoveAside(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string base = path + ".corrupt-" + UtcTimestamp();
    std::string target = base;
    for (int n = 1; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec) return {};
    if (fs::exists(path + "-wal", ec)) fs::rename(path + "-wal", target + "-wal", ec);
    fs::remove(path + "-shm", ec);
    return target;
}

}  // namespace

struct PreferenceStore::Database {
    sqlite3* handle = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;

    ~Database() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(remove);
        sqlite3_finalize(removeAll);
        if (handle) sqlite3_close_v2(handle);
    }

    std::string Error() const { return handle ? sqlite3_errmsg(handle) : "out of memory"; }
    bool ReadOnly() const { return upsert == nullptr; }

    int Exec(const char* sql) { return sqlite3_exec(handle, sql, nullptr, nullptr, nullptr); }

    // SQLITE_OK, or the code that made opening fail.
    int Open(const std::string& path, std::map<std::string, Value, std::less<>>& values) {
        int rc = sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) return rc;
        sqlite3_extended_result_codes(handle, 1);
        sqlite3_busy_timeout(handle, kBusyTimeoutMs);
        // WAL with NORMAL sync: a killed process never loses a committed transaction nor leaves a torn one.
        if ((rc = Exec("PRAGMA journal_mode=WAL")) != SQLITE_OK) return rc;
        if ((rc = Exec("PRAGMA synchronous=NORMAL")) != SQLITE_OK) return rc;
        if ((rc = Exec(kSchema)) != SQLITE_OK) return rc;
        if ((rc = QuickCheck()) != SQLITE_OK) return rc;
        if ((rc = CheckLayout()) != SQLITE_OK) return rc;
        if ((rc = ReadAll(values)) != SQLITE_OK) return rc;
        if ((rc = sqlite3_prepare_v2(handle, kUpsert, -1, &upsert, nullptr)) != SQLITE_OK) return rc;
        if ((rc = sqlite3_prepare_v2(handle, kDelete, -1, &remove, nullptr)) != SQLITE_OK) return rc;
        return sqlite3_prepare_v2(handle, kDeleteAll, -1, &removeAll, nullptr);
    }

    // A file that cannot be written (a read-only folder or file): its values, and no statements to
    // change them. Nothing is created: a missing file stays missing.
    int OpenReadOnly(const std::string& path, std::map<std::string, Value, std::less<>>& values) {
        // Read-only WAL access needs its shared-memory file, which a read-only folder cannot hold;
        // "immutable" reads the main file alone, which holds every save once the game has closed it.
        int rc = SQLITE_CANTOPEN;
        for (const char* query : {"mode=ro", "immutable=1"}) {
            if (handle) sqlite3_close_v2(handle);
            handle = nullptr;
            values.clear();
            rc = sqlite3_open_v2(FileUri(path, query).c_str(), &handle,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
            if (rc != SQLITE_OK) continue;
            sqlite3_extended_result_codes(handle, 1);
            sqlite3_busy_timeout(handle, kBusyTimeoutMs);
            if ((rc = QuickCheck()) != SQLITE_OK) continue;
            if ((rc = CheckLayout()) != SQLITE_OK) return rc;
            if ((rc = ReadAll(values)) == SQLITE_OK) return rc;
        }
        return rc;
    }

    // SQLITE_OK when the preferences table has exactly the columns this build reads and writes.
    int CheckLayout() {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(handle, "PRAGMA table_info(preferences)", -1, &stmt, nullptr);
        if (rc != SQLITE_OK) return rc;
        // The key alone is the primary key, which replacing a value relies on.
        static constexpr const char* kColumns[] = {"key", "type", "value"};
        size_t n = 0;
        bool ok = true;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const unsigned char* name = sqlite3_column_text(stmt, 1);
            ok = ok && n < 3 && name &&
                 std::string_view(reinterpret_cast<const char*>(name)) == kColumns[n] &&
                 (sqlite3_column_int(stmt, 5) != 0) == (n == 0);
            ++n;
        }
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) return rc;
        return ok && n == 3 ? SQLITE_OK : kWrongLayout;
    }

    int QuickCheck() {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(handle, "PRAGMA quick_check", -1, &stmt, nullptr);
        if (rc != SQLITE_OK) return rc;
        rc = sqlite3_step(stmt);
        bool ok = rc == SQLITE_ROW &&
                  std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) == "ok";
        if (rc == SQLITE_ROW) rc = ok ? SQLITE_OK : SQLITE_CORRUPT;
        sqlite3_finalize(stmt);
        return rc;
    }

    int ReadAll(std::map<std::string, Value, std::less<>>& values) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(handle, kSelectAll, -1, &stmt, nullptr);
        if (rc != SQLITE_OK) return rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) continue;
            std::string key(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                            static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
            switch (static_cast<StoredType>(sqlite3_column_int(stmt, 1))) {
                case StoredType::Int:
                    values.insert_or_assign(std::move(key), static_cast<int>(sqlite3_column_int64(stmt, 2)));
                    break;
                case StoredType::Float:
                    values.insert_or_assign(std::move(key),
                                            static_cast<float>(sqlite3_column_double(stmt, 2)));
                    break;
                case StoredType::String: {
                    const unsigned char* text = sqlite3_column_text(stmt, 2);
                    std::string value(text ? reinterpret_cast<const char*>(text) : "",
                                      static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2)));
                    values.insert_or_assign(std::move(key), std::move(value));
                    break;
                }
                default:
                    break;  // a type this build does not know: left alone in the file
            }
        }
        sqlite3_finalize(stmt);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    // One statement run to completion; every text goes in as a bound parameter.
    static int Run(sqlite3_stmt* stmt) {
        int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    int Put(const std::string& key, const Value& value) {
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (const int* i = std::get_if<int>(&value)) {
            sqlite3_bind_int(upsert, 2, static_cast<int>(StoredType::Int));
            sqlite3_bind_int64(upsert, 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            sqlite3_bind_int(upsert, 2, static_cast<int>(StoredType::Float));
            sqlite3_bind_double(upsert, 3, static_cast<double>(*f));
        } else {
            const std::string& s = std::get<std::string>(value);
            sqlite3_bind_int(upsert, 2, static_cast<int>(StoredType::String));
            sqlite3_bind_text(upsert, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        return Run(upsert);
    }

    int Remove(const std::string& key) {
        sqlite3_bind_text(remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        return Run(remove);
    }
};

PreferenceStore& PreferenceStore::Instance() {
    std::lock_guard lock(InstanceMutex());
    auto& instance = InstanceStorage();
    if (!instance) instance = std::make_unique<PreferenceStore>(DefaultPathStorage());
    return *instance;
}

void PreferenceStore::SetDefaultPath(std::string path) {
    std::lock_guard lock(InstanceMutex());
    DefaultPathStorage() = path;
    if (PreferenceStore* instance = InstanceStorage().get()) {
        std::unique_lock storeLock(instance->mutex_);
        instance->WaitIdle(storeLock);
        if (instance->path_ != path) {
            instance->Unload();
            instance->path_ = std::move(path);
        }
    }
}

std::string PreferenceStore::DefaultPath() {
    std::lock_guard lock(InstanceMutex());
    return DefaultPathStorage();
}

PreferenceStore::PreferenceStore(std::string path) : path_(std::move(path)) {}

PreferenceStore::~PreferenceStore() {
    {
        std::unique_lock lock(mutex_);
        WaitIdle(lock);
        stop_ = true;
        queued_ = true;
    }
    WakeWriter();
    if (writer_.joinable()) writer_.join();
}

void PreferenceStore::WaitIdle(std::unique_lock<std::mutex>& lock) {
    if (!commits_.empty()) WakeWriter();  // whoever waits needs it now, not at the next look
    idle_.wait(lock, [this] { return commits_.empty() && !writing_; });
}

void PreferenceStore::WakeWriter() {
    std::lock_guard sleep(sleepMutex_);
    wake_.notify_all();
}

void PreferenceStore::WaitForWrites() {
    std::unique_lock lock(mutex_);
    WaitIdle(lock);
}

void PreferenceStore::WriterLoop() {
    for (;;) {
        // Looks for handed-over commits on its own, so that handing one over makes no system call.
        {
            std::unique_lock sleep(sleepMutex_);
            wake_.wait_for(sleep, kWriterLookInterval, [this] { return queued_.load(); });
        }
        if (!queued_.load()) continue;
        std::unique_lock lock(mutex_);
        if (commits_.empty()) {
            if (stop_) return;  // closing, with everything written
            queued_ = false;
            continue;
        }
        Commit commit = std::move(commits_.front());
        commits_.pop_front();
        queued_ = !commits_.empty() || stop_;
        writing_ = true;
        lock.unlock();
        const bool written = Write(commit);
        std::vector<Changes::node_type> rows;
        if (written) {
            if (commit.committed) commit.committed();
            // Taken apart unlocked: a thousand rows take longer than any frame should wait for the lock.
            rows.reserve(commit.rows.size());
            while (!commit.rows.empty()) rows.push_back(commit.rows.extract(commit.rows.begin()));
            commit = Commit{};
        }
        lock.lock();
        if (spareRows_.empty()) {
            spareRows_.swap(rows);
        } else {
            for (auto& row : rows) {
                if (spareRows_.size() >= kSpareRows) break;
                spareRows_.push_back(std::move(row));
            }
        }
        if (spareRows_.size() > kSpareRows) spareRows_.resize(kSpareRows);
        if (!written) {
            // Back under what changed meanwhile: later changes win, a later DeleteAll drops it all.
            if (!clearAll_) {
                for (auto& [key, row] : commit.rows) pending_.try_emplace(key, std::move(row));
                clearAll_ = commit.clearAll;
            }
        }
        writing_ = false;
        if (commits_.empty()) idle_.notify_all();
    }
}

// With mutex_ held.
bool PreferenceStore::HandOver(std::function<void()> committed) {
    if (!loaded_ || (pending_.empty() && !clearAll_)) return false;
    if (!db_ || db_->ReadOnly()) {
        // In memory only or read-only, the cache already holds everything there is to keep.
        pending_.clear();
        clearAll_ = false;
        return false;
    }
    commits_.push_back(
        Commit{std::exchange(pending_, {}), std::exchange(clearAll_, false), std::move(committed)});
    // No wake-up: waking a sleeping thread costs the caller's frame tens of microseconds, and the
    // writer looks again within kWriterLookInterval (the blocking saves wake it).
    queued_ = true;
    if (!writer_.joinable()) writer_ = std::thread([this] { WriterLoop(); });
    return true;
}

void PreferenceStore::Unload() {
    loaded_ = false;
    values_.clear();
    pending_.clear();
    spareRows_.clear();
    clearAll_ = false;
    db_.reset();
}

void PreferenceStore::EnsureLoaded() {
    if (!loaded_) Load();
}

void PreferenceStore::Load() {
    Unload();
    loaded_ = true;
    if (path_.empty()) {
        Log::Warning("PreferenceStore: no file set; preferences are kept in memory only");
        return;
    }
    auto open = [this](bool readOnly) -> int {
        db_ = std::make_unique<Database>();
        int rc = readOnly ? db_->OpenReadOnly(path_, values_) : db_->Open(path_, values_);
        if (rc == SQLITE_OK) return rc;
        std::string error = db_->Error();
        if (error == "not an error") error = sqlite3_errstr(rc);
        if (rc == kWrongLayout) error = "the preferences table is not laid out as this game writes it";
        Log::Error(Format("PreferenceStore: cannot use \"{0}\": {1}", path_, error));
        db_.reset();
        values_.clear();
        return rc;
    };
    int rc = open(false);
    std::error_code ec;
    const bool exists = std::filesystem::is_regular_file(path_, ec);
    if (IsCorruption(rc) && exists) {
        std::string moved = MoveAside(path_);
        if (moved.empty()) {
            Log::Error(Format("PreferenceStore: cannot move the corrupt \"{0}\" aside", path_));
        } else {
            Log::Error(Format("PreferenceStore: moved the corrupt \"{0}\" to \"{1}\" and started a new file",
                              path_, moved));
            rc = open(false);
        }
    } else if (rc != SQLITE_OK && exists) {
        // A good file that cannot be written still holds the player's values.
        rc = open(true);
        if (rc == SQLITE_OK) {
            Log::Error(
                Format("PreferenceStore: \"{0}\" is read-only: its preferences are loaded, but changes "
                       "cannot be saved",
                       path_));
            return;
        }
    }
    if (rc != SQLITE_OK)
        Log::Error(Format("PreferenceStore: preferences of \"{0}\" are kept in memory only", path_));
    // The writer starts with a writable file, so that no frame that hands over a commit pays for it.
    if (db_ && !db_->ReadOnly() && !writer_.joinable()) writer_ = std::thread([this] { WriterLoop(); });
}

template <class T>
T PreferenceStore::Get(std::string_view key, T defaultValue) {
    std::lock_guard lock(mutex_);
    EnsureLoaded();
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return defaultValue;
}

void PreferenceStore::Put(std::string_view key, Value value) {
    std::lock_guard lock(mutex_);
    EnsureLoaded();
    Pending(key, &value);
    // One walk down the tree, and no key built for a key the cache holds: a save cycle's writes are
    // mostly of keys written before, and each walk is a run of cache misses.
    auto it = values_.lower_bound(key);
    if (it != values_.end() && it->first == key)
        it->second = std::move(value);
    else
        values_.emplace_hint(it, std::string(key), std::move(value));
}

namespace {
// Into the row's own buffer where it has one.
template <class Row, class Value>
void AssignRow(Row& row, const Value* value) {
    if (!value) {
        row.reset();
    } else if (row && row->index() == value->index() && std::holds_alternative<std::string>(*value)) {
        std::get<std::string>(*row).assign(std::get<std::string>(*value));
    } else {
        row = *value;
    }
}
}  // namespace

// With mutex_ held.
void PreferenceStore::Pending(std::string_view key, const Value* value) {
    // The place found once serves the insertion too.
    auto it = pending_.lower_bound(key);
    if (it != pending_.end() && it->first == key) {
        AssignRow(it->second, value);
        return;
    }
    if (spareRows_.empty()) {
        pending_.emplace_hint(it, std::string(key), value ? std::optional<Value>(*value) : std::nullopt);
        return;
    }
    Changes::node_type node = std::move(spareRows_.back());
    spareRows_.pop_back();
    node.key().assign(key);
    AssignRow(node.mapped(), value);
    pending_.insert(it, std::move(node));
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) {
    return Get<int>(key, defaultValue);
}
void PreferenceStore::SetInt(std::string_view key, int value) {
    Put(key, value);
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) {
    return Get<float>(key, defaultValue);
}
void PreferenceStore::SetFloat(std::string_view key, float value) {
    Put(key, value);
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) {
    return Get<std::string>(key, std::string(defaultValue));
}
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

bool PreferenceStore::HasKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    EnsureLoaded();
    return values_.find(key) != values_.end();
}

void PreferenceStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    EnsureLoaded();
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    Pending(key, nullptr);
}

void PreferenceStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    EnsureLoaded();
    values_.clear();
    pending_.clear();
    clearAll_ = true;
}

bool PreferenceStore::Write(const Commit& commit) {
    int rc = db_->Exec("BEGIN IMMEDIATE");
    bool begun = rc == SQLITE_OK;
    if (begun && commit.clearAll) rc = Database::Run(db_->removeAll);
    for (auto it = commit.rows.begin(); rc == SQLITE_OK && it != commit.rows.end(); ++it)
        rc = it->second ? db_->Put(it->first, *it->second) : db_->Remove(it->first);
    if (rc == SQLITE_OK) rc = db_->Exec("COMMIT");
    if (rc == SQLITE_OK) return true;
    std::string error = db_->Error();
    if (begun) db_->Exec("ROLLBACK");
    Log::Error(Format("PreferenceStore: saving \"{0}\" failed: {1}", path_, error));
    return false;
}

void PreferenceStore::Save() {
    std::unique_lock lock(mutex_);
    if (HandOver({})) WaitIdle(lock);
}

void PreferenceStore::SaveInBackground(std::function<void()> committed) {
    std::unique_lock lock(mutex_);
    if (HandOver(committed)) return;
    lock.unlock();
    if (committed) committed();
}

void PreferenceStore::Reload() {
    std::unique_lock lock(mutex_);
    WaitIdle(lock);
    Load();
}

bool PreferenceStore::IsPersistent() {
    std::lock_guard lock(mutex_);
    EnsureLoaded();
    return db_ != nullptr && !db_->ReadOnly();
}

bool PreferenceStore::IsReadOnly() {
    std::lock_guard lock(mutex_);
    EnsureLoaded();
    return db_ != nullptr && db_->ReadOnly();
}

size_t PreferenceStore::KeyCount() {
    std::lock_guard lock(mutex_);
    EnsureLoaded();
    return values_.size();
}

bool PreferenceStore::HasUnsavedChanges() {
    std::lock_guard lock(mutex_);
    return !pending_.empty() || clearAll_ || !commits_.empty() || writing_;
}

}  // namespace engine
