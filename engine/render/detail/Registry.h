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

// Insertion-ordered and flat: reading walks a plain array, adding and removing are O(1) (removal
// leaves a hole that a later compaction closes).
template <class T>
class LiveList {
  public:
    void Add(T* item) {
        if (!item) return;
        auto [it, added] = members_.try_emplace(Key(item->Id()), items_.size());
        if (!added) return;
        items_.emplace_back(item);
    }
    void Remove(T* item) {
        if (!item) return;
        auto it = members_.find(Key(item->Id()));
        if (it == members_.end()) return;
        items_[it->second].Reset();
        members_.erase(it);
        if (++stale_ > 32 && stale_ * 2 > items_.size()) Compact();
    }
    // Live entries in insertion order.
    template <class F>
    void ForEach(F&& f) const {
        for (const Ref<T>& e : items_)
            if (T* t = e.Get()) f(t);
    }
    std::vector<T*> Items() const {
        std::vector<T*> out;
        out.reserve(items_.size());
        ForEach([&out](T* t) { out.push_back(t); });
        return out;
    }
    size_t Size() const { return members_.size(); }

  private:
    static uint64_t Key(ObjectId id) { return (uint64_t(id.index) << 32) | id.generation; }
    void Compact() {
        size_t kept = 0;
        for (size_t i = 0; i < items_.size(); ++i) {
            const Ref<T>& e = items_[i];
            if (!e.WasSet()) continue;
            auto it = members_.find(Key(e.Id()));
            if (!e.Get()) {
                // Died without leaving: forget it so the map does not grow.
                if (it != members_.end()) members_.erase(it);
                continue;
            }
            it->second = kept;
            items_[kept++] = e;
        }
        items_.resize(kept);
        stale_ = 0;
    }

    std::vector<Ref<T>> items_;
    std::unordered_map<uint64_t, size_t> members_;  // object key -> index in items_
    size_t stale_ = 0;
};

struct Registry {
    LiveList<Camera> cameras;
    LiveList<Renderer> renderers;
    LiveList<Light> lights;
    LiveList<ParticleSystem> particles;
    LiveList<TrailRenderer> trails;
    LiveList<Projector> projectors;
    // Counts drawn frames; a renderer seen in the current one carries its number.
    uint64_t frame = 0;
    // Headless nothing is drawn: a renderer works out whether a camera sees it only when asked.
    bool visibilityOnDemand = true;
};

Registry& GetRegistry();

// Keeps objects made in code by the renderer (materials, meshes, textures, sprites) reachable
// until the process ends; Destroy() frees them earlier as usual.
void Own(Object* object);

}  // namespace render_detail
}  // namespace engine
