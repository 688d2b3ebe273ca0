/*
 * Formats log lines and hands each one to the registered captures, stderr and an optional file.
 * Info, Warning and Error funnel into Write, which builds the text first and then delivers it
 * under the one mutex of the process-wide LogState, so all sinks get lines in the same order. A
 * LogCapture registers itself there for its lifetime and guards its entries with a second mutex.
 * Where both locks are held, the state mutex is taken first.
 */
#include "engine/core/Log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>

#include "engine/core/Object.h"

namespace engine {

namespace {

struct LogState {
    std::mutex mutex;
    std::ofstream file;
    LogLevel stderrLevel = LogLevel::Info;
    bool stderrEnabled = true;
    // Not owned: a capture adds itself in its constructor and removes itself in its destructor,
    // both under mutex.
    std::vector<LogCapture*> captures;
};

LogState& State() {
    static LogState* state = new LogState();  // never destroyed: threads may log during exit
    return *state;
}

// Local wall-clock time to the millisecond, "2026-12-27 03:41:07.250": a player's log is read
// against their own clock.
std::string LocalStamp() {
    using namespace std::chrono;
    const system_clock::time_point now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // Keeps only the part within the current second: 5250 ms since the epoch gives 250.
    const long long ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    // Fills our own buffer; plain localtime returns a shared one that another thread could
    // overwrite.
    localtime_r(&seconds, &local);
    char day[24];
    std::strftime(day, sizeof day, "%Y-%m-%d %H:%M:%S", &local);
    char out[32];
    std::snprintf(out, sizeof out, "%s.%03lld", day, ms);
    return out;
}

}  // namespace

struct LogCapture::Impl {
    mutable std::mutex mutex;
    std::vector<LogEntry> entries;
};

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view text, const Object* context) {
    std::string line;
    if (context) {
        // The prefix is built before the lock is taken, so a DebugName that logs does not deadlock
        // on the mutex.
        line.push_back('[');
        line.append(context->DebugName());
        line.append("] ");
    }
    line.append(text);
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    for (LogCapture* c : s.captures) c->Add(LogEntry{level, line});
    // Relies on LogLevel being declared in rising severity: at Warning, Info lines are skipped
    // here.
    if (s.stderrEnabled && level >= s.stderrLevel) {
        std::fprintf(stderr, "%s: %s\n", LevelName(level), line.c_str());
    }
    if (s.file.is_open()) {
        s.file << LocalStamp() << ' ' << LevelName(level) << ": " << line << '\n';
        // Flushed per line so that the last lines before a crash are in the file.
        s.file.flush();
    }
}

void Log::Info(std::string_view text, const Object* context) { Write(LogLevel::Info, text, context); }
void Log::Warning(std::string_view text, const Object* context) { Write(LogLevel::Warning, text, context); }
void Log::Error(std::string_view text, const Object* context) { Write(LogLevel::Error, text, context); }

void Log::SetFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Opening a stream that is already open fails, so the old file must be closed first.
    if (s.file.is_open()) s.file.close();
    if (path.empty()) return;
    s.file.open(path, std::ios::app);
    // Straight to stderr, whatever its level: without the file this is the only trace of the run.
    if (!s.file.is_open())
        std::fprintf(stderr, "error: cannot create the log file \"%s\"; logging goes to stderr only\n", path.c_str());
}

void Log::SetStderrLevel(LogLevel level) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.stderrLevel = level;
}

void Log::SetStderrEnabled(bool enabled) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.stderrEnabled = enabled;
}

LogCapture::LogCapture() : impl_(new Impl()) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.captures.push_back(this);
}

LogCapture::~LogCapture() {
    {
        LogState& s = State();
        std::lock_guard lock(s.mutex);
        // Write calls Add while holding this mutex, so after the erase no writer can still be
        // using impl_ and it can be deleted.
        std::erase(s.captures, this);
    }
    delete impl_;
}

void LogCapture::Add(const LogEntry& entry) {
    std::lock_guard lock(impl_->mutex);
    impl_->entries.push_back(entry);
}

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->entries;
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(impl_->mutex);
    for (const auto& e : impl_->entries)
        if (e.level == level && e.text.find(text) != std::string::npos) return true;
    return false;
}

// Counts entries, not occurrences: a line holding the text twice adds one. The "[name] " prefix is
// part of the searched text.
int LogCapture::Count(std::string_view text) const {
    std::lock_guard lock(impl_->mutex);
    int n = 0;
    for (const auto& e : impl_->entries)
        if (e.text.find(text) != std::string::npos) ++n;
    return n;
}

int LogCapture::CountLevel(LogLevel level) const {
    std::lock_guard lock(impl_->mutex);
    int n = 0;
    for (const auto& e : impl_->entries)
        if (e.level == level) ++n;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(impl_->mutex);
    impl_->entries.clear();
}

}  // namespace engine
