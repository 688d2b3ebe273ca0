#pragma once

#include <string>
#include <variant>

#include "engine/core/Object.h"

namespace engine {

// The one argument a method called by name can take: from scene data (UI bindings, animation
// events), delayed calls and messages.
using Value = std::variant<std::monostate, bool, int, float, std::string, ObjectId>;

inline Value ObjectValue(const Object* o) { return o ? Value(o->Id()) : Value(ObjectId{}); }

}  // namespace engine
