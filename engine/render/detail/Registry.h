#pragma once

// Live render components by kind, kept by the components themselves (OnEnable/OnDisable). Entries
// are handles, so a component that died without OnDisable simply drops out.

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class Camera;
class Light;
class ParticleSystem;
class Projector;
class Renderer;
class TrailRenderer;
class Object;

namespace render_detail {

// Insertion-ordered; adding and removing are O(1), removal is lazy.
template <class T>
class LiveList {
public:
    void Add(T* item) {
        if (!item) return;
        auto [it, added] = members_.try_emplace(Key(item->Id()), 0);
        if (!added) return;
        it->second = ++serial_;
        items_.push_back(Entry{Ref<T>(item), it->second});
    }
    void Remove(T* item) {
        if (!item || !members_.erase(Key(item->Id()))) return;
        if (++stale_ > 32 && stale_ * 2 > items_.size()) Compact();
    }
    // Live entries in insertion order.
    std::vector<T*> Items() {
        std::vector<T*> out;
        out.reserve(items_.size());
        size_t dead = 0;
        for (const Entry& e : items_) {
            T* t = e.ref.Get();
            if (t && Current(e)) out.push_back(t);
            else ++dead;
        }
        if (dead > 32 && dead * 2 > items_.size()) Compact();
        return out;
    }
    size_t Size() const { return members_.size(); }

private:
    struct Entry {
        Ref<T> ref;
        uint64_t serial;
    };
    static uint64_t Key(ObjectId id) { return (uint64_t(id.index) << 32) | id.generation; }
    bool Current(const Entry& e) const {
        auto it = members_.find(Key(e.ref.Id()));
        return it != members_.end() && it->second == e.serial;
    }
    void Compact() {
        std::erase_if(items_, [this](const Entry& e) {
            if (e.ref.Get() && Current(e)) return false;
            // A dead object leaves no member behind to match a new one.
            if (!e.ref.Get()) {
                auto it = members_.find(Key(e.ref.Id()));
                if (it != members_.end() && it->second == e.serial) members_.erase(it);
            }
            return true;
        });
        stale_ = 0;
    }

    std::vector<Entry> items_;
    std::unordered_map<uint64_t, uint64_t> members_;  // object key -> serial of its live entry
    uint64_t serial_ = 0;
    size_t stale_ = 0;
};

struct Registry {
    LiveList<Camera> cameras;
    LiveList<Renderer> renderers;
    LiveList<Light> lights;
    LiveList<ParticleSystem> particles;
    LiveList<TrailRenderer> trails;
    LiveList<Projector> projectors;
};

Registry& GetRegistry();

// Keeps objects made in code by the renderer (materials, meshes, textures, sprites) reachable
// until the process ends; Destroy() frees them earlier as usual.
void Own(Object* object);

}  // namespace render_detail
}  // namespace engine
