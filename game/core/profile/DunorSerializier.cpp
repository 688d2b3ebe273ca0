/*
 * Forwards both untyped directions to JsonGraph and keeps no state; what JsonGraph throws passes
 * through to the caller.
 */
#include "game/core/profile/DunorSerializier.h"

namespace DunorGame::GlobalComponent {

std::string DunorSerializier::JSONSerialize(const engine::AnyValue& obj) {
    return engine::JsonGraph::Serialize(obj);
}

engine::AnyValue DunorSerializier::JSONDeserialize(std::string_view str) {
    return engine::JsonGraph::Deserialize(str);
}

}  // namespace DunorGame::GlobalComponent
