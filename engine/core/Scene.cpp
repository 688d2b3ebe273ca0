#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

void Scene::AddRoot(GameObject* go) {
    go->rootIndex_ = static_cast<uint32_t>(roots_.size());
    roots_.push_back(go);
}

void Scene::RemoveRoot(GameObject* go) {
    const size_t i = go->rootIndex_;
    if (i >= roots_.size() || roots_[i] != go) {
        // Not where it was placed, so not a root here (callers check): searched for all the same.
        Compact();
        auto it = std::find(roots_.begin(), roots_.end(), go);
        if (it == roots_.end()) return;
        Reindex(static_cast<size_t>(roots_.erase(it) - roots_.begin()));
        return;
    }
    roots_[i] = nullptr;
    ++holes_;
    // Holes at the end go at once (the latest root is the one most often leaving).
    while (!roots_.empty() && !roots_.back()) {
        roots_.pop_back();
        --holes_;
    }
    if (holes_ > 16 && holes_ * 2 > roots_.size()) Compact();
}

void Scene::MoveRoot(GameObject* go, int index) {
    Compact();
    std::erase(roots_, go);
    index = std::clamp(index, 0, static_cast<int>(roots_.size()));
    roots_.insert(roots_.begin() + index, go);
    Reindex(0);
}

void Scene::Reindex(size_t from) const {
    for (size_t i = from; i < roots_.size(); ++i) roots_[i]->rootIndex_ = static_cast<uint32_t>(i);
}

void Scene::Compact() const {
    if (!holes_) return;
    size_t out = 0;
    for (GameObject* go : roots_) {
        if (!go) continue;
        go->rootIndex_ = static_cast<uint32_t>(out);
        roots_[out++] = go;
    }
    roots_.resize(out);
    holes_ = 0;
}

}  // namespace engine
