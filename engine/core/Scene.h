#pragma once

#include <string>
#include <vector>

namespace engine {

class GameObject;

enum class SceneKind {
    Normal,
    Persistent,  // objects that survive scene loads
    Assets,      // loaded templates: never active, never called back
};

class Scene {
  public:
    Scene(std::string name, int buildIndex, SceneKind kind)
        : name_(std::move(name)), buildIndex_(buildIndex), kind_(kind) {}

    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }
    SceneKind Kind() const { return kind_; }
    bool IsLive() const { return kind_ != SceneKind::Assets; }
    bool IsLoaded() const { return loaded_; }
    void SetLoaded(bool loaded) { loaded_ = loaded; }
    // Roots in the order they became roots (alive only).
    const std::vector<GameObject*>& Roots() const {
        if (holes_) Compact();
        return roots_;
    }
    size_t RootCount() const { return roots_.size() - holes_; }

  private:
    friend class Runtime;
    friend class GameObject;
    friend class Transform;
    void AddRoot(GameObject* go);
    // Constant time: a root that leaves (a pooled object going back under its holder) leaves a
    // hole, filled in by the next read of the list or once holes are half of it.
    void RemoveRoot(GameObject* go);
    void MoveRoot(GameObject* go, int index);
    void Compact() const;
    void Reindex(size_t from) const;

    std::string name_;
    int buildIndex_;
    SceneKind kind_;
    bool loaded_ = true;
    mutable std::vector<GameObject*> roots_;  // null where a root left
    mutable size_t holes_ = 0;
};

}  // namespace engine
