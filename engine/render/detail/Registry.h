#pragma once

// Live render components by kind, kept by the components themselves (OnEnable/OnDisable). Entries
// are handles, so a component that died without OnDisable simply drops out.

#include <algorithm>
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

template <class T>
class LiveList {
public:
    void Add(T* item) {
        if (!item) return;
        for (const Ref<T>& r : items_)
            if (r.Get() == item) return;
        items_.push_back(Ref<T>(item));
    }
    void Remove(T* item) {
        std::erase_if(items_, [&](const Ref<T>& r) { return r.Get() == item || !r; });
    }
    // Live entries in insertion order; prunes dead ones.
    std::vector<T*> Items() {
        std::vector<T*> out;
        out.reserve(items_.size());
        bool dead = false;
        for (const Ref<T>& r : items_) {
            if (T* t = r.Get()) out.push_back(t);
            else dead = true;
        }
        if (dead) std::erase_if(items_, [](const Ref<T>& r) { return !r; });
        return out;
    }
    size_t Size() const { return items_.size(); }

private:
    std::vector<Ref<T>> items_;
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
