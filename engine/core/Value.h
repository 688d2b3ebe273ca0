#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/core/Object.h"

namespace engine {

// The one argument a method called by name can take: from scene data (UI bindings, animation
// events), delayed calls and messages.
using Value = std::variant<std::monostate, bool, int, float, std::string, ObjectId>;

inline Value ObjectValue(const Object* o) { return o ? Value(o->Id()) : Value(ObjectId{}); }

// The arguments of a call by name: none, one or two. One value converts to it, so one-argument
// callers pass their value as before; two go in braces: `{true, ObjectValue(o)}`.
struct Args {
    Value first;
    Value second;

    Args() = default;
    template <class A>
    requires(!std::is_same_v<std::remove_cvref_t<A>, Args> && std::is_constructible_v<Value, A&&>) Args(A&& a)
        : first(std::forward<A>(a)) {}
    template <class A, class B>
    requires(std::is_constructible_v<Value, A&&>&& std::is_constructible_v<Value, B&&>) Args(A&& a, B&& b)
        : first(std::forward<A>(a)), second(std::forward<B>(b)) {}
};

}  // namespace engine
