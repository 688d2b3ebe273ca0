#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/data/AnyValue.h"
#include "engine/data/JsonGraph.h"

namespace DunorGame::GlobalComponent {

// The one place where the game turns values into JSON text and back. Every value is written declared as
// "any value", so its runtime type is always recorded ("$type", with "$content" around non-objects).
// Safe on the save worker while the main thread uses it: each call stands alone.
class DunorSerializier {
  public:
    // Throws engine::JsonException for a value the writer cannot write.
    static std::string JSONSerialize(const engine::AnyValue& obj);
    template <class T>
    static std::string JSONSerialize(const T& obj) {
        return JSONSerialize(engine::JsonGraph::ToAny(obj));
    }

    // The value the text records, or nothing (Null) when it cannot be built. Throws
    // engine::JsonException for empty or malformed text.
    static engine::AnyValue JSONDeserialize(std::string_view str);
    // The value built as a T; the zero value (empty for containers, null for records) when the text does
    // not fit T. Throws as the untyped form.
    template <class T>
    static T JSONDeserialize(std::string_view str) {
        std::optional<T> v = engine::JsonGraph::DeserializeAs<T>(str);
        return v ? std::move(*v) : T{};
    }
};

}  // namespace DunorGame::GlobalComponent
