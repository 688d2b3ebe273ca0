/*
 * Reports content errors with their file and JSON path, and supplies the file reading and JSON
 * parsing that the loaders start from. An error is counted and logged but does not stop the
 * caller.
 */
#include "engine/data/ContentContext.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/JsonReader.h"

namespace engine {

std::string ContentContext::Where(const std::string& message) const {
    const std::string path = Path();
    return path.empty() ? file_ + ": " + message : file_ + ": " + path + ": " + message;
}

void ContentContext::Error(const std::string& message) {
    ++errors_;
    Log::Error(Where(message));
}

void ContentContext::Warning(const std::string& message) {
    Log::Warning(Where(message));
}

Object* ContentContext::ResolveReference(const Json& j, const std::type_info& expected) {
    if (resolver_) return resolver_(j, expected);
    Error("references are not allowed here");
    return nullptr;
}

std::optional<Json> ParseContentJson(std::string_view text, const std::string& file, std::string* error) {
    JsonReadError e;
    std::optional<Json> doc = ReadJson(text, kMaxContentDepth, &e);
    if (doc) return doc;
    std::string what = "malformed JSON: " + e.message;
    if (!e.path.empty()) what += " at " + e.path;
    // A caller that passes `error` gets the text without the file name and nothing is logged, so
    // it can put the text into a message of its own.
    if (error)
        *error = std::move(what);
    else
        Log::Error(file + ": " + what);
    return std::nullopt;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::error_code ec;
    // Turns away folders and missing files; the error code keeps a failed lookup from throwing.
    // Binary mode below leaves line endings as they are.
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

}  // namespace engine
