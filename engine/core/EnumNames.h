#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

// Member names of enum types, for text output and parsing. Filled at start-up, before other threads
// run; lookups afterwards are safe from any thread.
struct EnumNames {
    // Replaces any earlier registration of the type. When two members share a value, Name gives the first.
    static void Register(std::type_index type, std::vector<std::pair<long long, std::string>> members);
    // The pointer stays valid until the type is registered again.
    static const std::string* Name(std::type_index type, long long value);
    // Exact, case-sensitive match of a member name.
    static std::optional<long long> Value(std::type_index type, std::string_view name);
    static bool IsRegistered(std::type_index type);

    template <class E>
    static const std::string* NameOf(E value) {
        static_assert(std::is_enum_v<E>);
        return Name(typeid(E), static_cast<long long>(value));
    }
    template <class E>
    static std::optional<E> ValueOf(std::string_view name) {
        static_assert(std::is_enum_v<E>);
        std::optional<long long> v = Value(typeid(E), name);
        if (!v) return std::nullopt;
        return static_cast<E>(*v);
    }
};

template <class E>
void RegisterEnumNames(std::initializer_list<std::pair<E, const char*>> members) {
    static_assert(std::is_enum_v<E>);
    std::vector<std::pair<long long, std::string>> list;
    list.reserve(members.size());
    for (const auto& [value, name] : members) list.emplace_back(static_cast<long long>(value), name);
    EnumNames::Register(typeid(E), std::move(list));
}

}  // namespace engine
