#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

// Thread-safe; the save worker and SDK threads log too.
class Log {
public:
    static void Info(std::string_view text, const Object* context = nullptr);
    static void Warning(std::string_view text, const Object* context = nullptr);
    static void Error(std::string_view text, const Object* context = nullptr);
    static void Write(LogLevel level, std::string_view text, const Object* context = nullptr);

    // Appends to this file as well as stderr; empty closes it.
    static void SetFile(const std::string& path);
    // Lines below this level are not printed to stderr (they still reach captures and the file).
    static void SetStderrLevel(LogLevel level);
    static void SetStderrEnabled(bool enabled);
    static const char* LevelName(LogLevel level);
};

// Records every line written while it lives, on any thread; tests use it to assert exact log texts.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    int Count(std::string_view text) const;
    int CountLevel(LogLevel level) const;
    void Clear();

private:
    friend class Log;
    void Add(const LogEntry& entry);
    struct Impl;
    Impl* impl_;
};

}  // namespace engine
