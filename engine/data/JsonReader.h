#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/ReflectContext.h"

namespace engine {

// Why a text did not read: the message and the JSON path ("objects[2].children[0]", empty at the
// top) where reading stopped.
struct JsonReadError {
    std::string message;
    std::string path;
};

// Parses JSON text in time linear in its size, keeping object members in text order (a repeated key
// keeps its first place and its last value). Nesting deeper than `maxDepth` arrays and objects, numbers
// out of double range and malformed text are refused: nothing is returned and `error` (when given)
// says why and where. Never throws for bad input.
std::optional<Json> ReadJson(std::string_view text, int maxDepth, JsonReadError* error = nullptr);

}  // namespace engine
