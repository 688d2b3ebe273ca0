#pragma once

#include <string>
#include <typeinfo>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

using Json = nlohmann::ordered_json;
class Object;

// How field values meet the outside world while loading. The data layer implements it; references
// are read in a second pass, once every object of the file exists.
class ReadContext {
public:
    enum class Phase { Values, References };
    virtual ~ReadContext() = default;

    Phase phase = Phase::Values;

    // Reports an error at the current JSON path; loading goes on.
    virtual void Error(const std::string& message) = 0;
    // A scene object, component, template or asset named by `j`, or null (after reporting why).
    virtual Object* ResolveReference(const Json& j, const std::type_info& expected) = 0;

    void Push(std::string segment) { path_.push_back(std::move(segment)); }
    void Pop() { path_.pop_back(); }
    std::string Path() const;

private:
    std::vector<std::string> path_;
};

class WriteContext {
public:
    virtual ~WriteContext() = default;
    virtual Json WriteReference(const Object* target, const std::type_info& type) = 0;
};

// Deep copies: references into the copied hierarchy are remapped to the copy, others kept.
class CloneContext {
public:
    virtual ~CloneContext() = default;
    virtual Object* Remap(Object* original) = 0;
};

// RAII path segment.
class PathScope {
public:
    PathScope(ReadContext& ctx, std::string seg) : ctx_(ctx) { ctx_.Push(std::move(seg)); }
    ~PathScope() { ctx_.Pop(); }
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

private:
    ReadContext& ctx_;
};

}  // namespace engine
