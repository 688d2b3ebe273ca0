#include "engine/data/ContentContext.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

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
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        std::string what = e.what();
        // Drop the library's "[json.exception.parse_error.101] " prefix.
        if (auto close = what.find("] "); what.rfind("[json.", 0) == 0 && close != std::string::npos)
            what.erase(0, close + 2);
        if (error)
            *error = "malformed JSON: " + what;
        else
            Log::Error(file + ": malformed JSON: " + what);
    }
    return std::nullopt;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

}  // namespace engine
