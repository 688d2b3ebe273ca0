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
    Scene(std::string name, int buildIndex, SceneKind kind) : name_(std::move(name)), buildIndex_(buildIndex), kind_(kind) {}

    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }
    SceneKind Kind() const { return kind_; }
    bool IsLive() const { return kind_ != SceneKind::Assets; }
    bool IsLoaded() const { return loaded_; }
    void SetLoaded(bool loaded) { loaded_ = loaded; }
    // Roots in creation order (alive only).
    const std::vector<GameObject*>& Roots() const { return roots_; }
    size_t RootCount() const { return roots_.size(); }

private:
    friend class Runtime;
    friend class GameObject;
    friend class Transform;
    std::string name_;
    int buildIndex_;
    SceneKind kind_;
    bool loaded_ = true;
    std::vector<GameObject*> roots_;
};

}  // namespace engine
