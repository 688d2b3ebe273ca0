#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/core/ReflectContext.h"

namespace engine {

// Reading one content file (scene, template, project settings): every error names the file and the
// JSON path where it was found, is logged, and loading goes on.
class ContentContext final : public ReadContext {
  public:
    using Resolver = std::function<Object*(const Json& j, const std::type_info& expected)>;

    explicit ContentContext(std::string file) : file_(std::move(file)) {}

    void Error(const std::string& message) override;
    void Warning(const std::string& message);
    // References are resolved by the resolver the loader sets; without one they are errors.
    Object* ResolveReference(const Json& j, const std::type_info& expected) override;
    void SetResolver(Resolver resolver) { resolver_ = std::move(resolver); }

    const std::string& File() const { return file_; }
    int ErrorCount() const { return errors_; }
    // "<file>: <path>: <message>", or without the path at the top level.
    std::string Where(const std::string& message) const;

  private:
    std::string file_;
    Resolver resolver_;
    int errors_ = 0;
};

// Content nests arrays and objects at most this deep; the loaders below it recurse per level.
inline constexpr int kMaxContentDepth = 256;

// Parses JSON text; on failure (malformed text, a number out of range, nesting deeper than
// kMaxContentDepth) logs "<file>: malformed JSON: <why> at <JSON path>" (or, given `error`, puts the
// text from "malformed" on there instead) and returns nothing.
std::optional<Json> ParseContentJson(std::string_view text, const std::string& file,
                                     std::string* error = nullptr);
// Reads a whole file; nothing when it cannot be opened.
std::optional<std::string> ReadWholeFile(const std::string& path);

}  // namespace engine
