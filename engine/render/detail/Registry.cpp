#include "engine/render/detail/Registry.h"

#include <utility>

namespace engine::render_detail {

Registry& GetRegistry() {
    static Registry* r = new Registry();
    return *r;
}

void Own(Object* object) {
    static auto* owned = new std::vector<std::pair<ObjectId, Object*>>();
    static size_t pruneAt = 256;
    if (!object) return;
    owned->emplace_back(object->Id(), object);
    // Destroyed ones were freed by the runtime; forget them now and then.
    if (owned->size() >= pruneAt) {
        std::erase_if(*owned, [](const auto& e) { return ObjectTable::Lookup(e.first) != e.second; });
        pruneAt = std::max<size_t>(256, owned->size() * 2);
    }
}

}  // namespace engine::render_detail
