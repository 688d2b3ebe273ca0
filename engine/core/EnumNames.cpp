/*
 * Keeps a process-wide table from enum type to its value and name pairs. Registration takes the
 * lock exclusively and lookups share it. Lookups scan the pairs in registration order, so the
 * first match wins, and an unknown type or member yields an empty result.
 */
#include "engine/core/EnumNames.h"

#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace engine {

namespace {

struct EnumTable {
    std::vector<std::pair<long long, std::string>> members;  // registration order
};

struct Registry {
    std::shared_mutex mutex;
    std::unordered_map<std::type_index, EnumTable> tables;
};

Registry& TheRegistry() {
    static Registry* registry = new Registry();  // never destroyed: logging during exit may format enums
    return *registry;
}

}  // namespace

void EnumNames::Register(std::type_index type, std::vector<std::pair<long long, std::string>> members) {
    Registry& r = TheRegistry();
    std::unique_lock lock(r.mutex);
    r.tables[type].members = std::move(members);
}

// The pointer outlives the lock: unordered_map does not move its elements when it grows, so
// registering other types leaves it valid.
const std::string* EnumNames::Name(std::type_index type, long long value) {
    Registry& r = TheRegistry();
    std::shared_lock lock(r.mutex);
    auto it = r.tables.find(type);
    if (it == r.tables.end()) return nullptr;
    for (const auto& [v, name] : it->second.members)
        if (v == value) return &name;
    return nullptr;
}

std::optional<long long> EnumNames::Value(std::type_index type, std::string_view name) {
    Registry& r = TheRegistry();
    std::shared_lock lock(r.mutex);
    auto it = r.tables.find(type);
    if (it == r.tables.end()) return std::nullopt;
    for (const auto& [v, n] : it->second.members)
        if (n == name) return v;
    return std::nullopt;
}

// True also for a type registered with no members.
bool EnumNames::IsRegistered(std::type_index type) {
    Registry& r = TheRegistry();
    std::shared_lock lock(r.mutex);
    return r.tables.count(type) != 0;
}

}  // namespace engine
