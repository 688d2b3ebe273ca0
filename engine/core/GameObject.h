#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Scene;
class TypeInfo;
class Transform;

class GameObject final : public Object {
  public:
    // A new active object at the root of the given scene (the active scene by default).
    static GameObject* Create(std::string name = "New Game Object", Scene* scene = nullptr);
    // Same, with a transform of a derived type (the UI's rectangle transform).
    static GameObject* CreateWithTransform(std::string name, const TypeInfo& transformType,
                                           Scene* scene = nullptr);

    ~GameObject() override;

    Transform* GetTransform() const { return transform_; }
    Scene* GetScene() const { return scene_; }

    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer);
    // Counts SetLayer calls on every object, so that per-step layer checks can be skipped.
    static uint64_t LayerChanges() { return layerChanges_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    template <class T>
    T* AddComponent() {
        static_assert(std::is_base_of_v<Component, T>);
        T* c = new T();
        Attach(c);
        return c;
    }
    // By registered type; null (with an error logged) when it cannot be created.
    Component* AddComponent(const TypeInfo& type);

    template <class T>
    T* GetComponent() const {
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c); t && c->IsAlive()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c); t && c->IsAlive()) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitHierarchy(includeInactive, [&](const GameObject* go) {
            found = go->GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitHierarchy(includeInactive, [&](const GameObject* go) {
            for (T* t : go->GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* go = this; go; go = go->ParentObject())
            if (includeInactive || go->ActiveInHierarchy())
                if (T* t = go->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const GameObject* go = this; go; go = go->ParentObject())
            if (includeInactive || go->ActiveInHierarchy())
                for (T* t : go->GetComponents<T>()) out.push_back(t);
        return out;
    }
    Component* GetComponent(const TypeInfo& type) const;
    // In component order; the transform comes first.
    const std::vector<Component*>& Components() const { return components_; }
    // Changes whenever a component joins or leaves the list, so that callers may keep what they
    // derived from it.
    uint32_t ComponentsVersion() const { return componentsVersion_; }
    // Whether any component may handle physics messages; pairs of objects without one are left to
    // the simulation. ReceiverGains counts every object's gain of its first such component, and
    // ReceiversGainedAt is that count at this object's latest gain.
    bool HasPhysicsReceivers() const { return physicsReceivers_ > 0; }
    uint64_t ReceiversGainedAt() const { return receiversGainedAt_; }
    static uint64_t ReceiverGains() { return receiverGains_; }

    // Calls a registered method on every component that has it.
    void SendMessage(std::string_view method, const Args& args = {}, bool requireReceiver = true);
    void BroadcastMessage(std::string_view method, const Args& args = {}, bool requireReceiver = true);

    GameObject* ParentObject() const;
    // Active objects of live scenes. A name with '/' is a path from a root ("UI/Canvas/Game").
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Pre-order walk of this object and its descendants; return false from fn to stop.
    template <class Fn>
    bool VisitHierarchy(bool includeInactive, Fn&& fn) const;
    int ChildObjectCount() const;
    GameObject* ChildObject(int index) const;

  private:
    friend class Runtime;
    friend class Transform;
    friend class Scene;
    GameObject() = default;
    void Attach(Component* c);

    // What the activation walks read, together in one cache line.
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<Component*> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    uint32_t componentsVersion_ = 0;
    uint32_t rootIndex_ = 0;  // its place in the scene's root list while it is a root
    int physicsReceivers_ = 0;
    uint64_t receiversGainedAt_ = 0;
    static inline uint64_t receiverGains_ = 0;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    static inline uint64_t layerChanges_ = 0;
};

template <class Fn>
bool GameObject::VisitHierarchy(bool includeInactive, Fn&& fn) const {
    if (!includeInactive && !activeInHierarchy_) return true;
    if (!fn(this)) return false;
    const int n = ChildObjectCount();
    for (int i = 0; i < n; ++i)
        if (!ChildObject(i)->VisitHierarchy(includeInactive, fn)) return false;
    return true;
}

Transform* Component::GetTransform() const {
    return gameObject_ ? gameObject_->GetTransform() : nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_ ? gameObject_->GetComponents<T>() : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInParent<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponentsInParent(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentsInParent<T>(includeInactive) : std::vector<T*>{};
}

}  // namespace engine

#include "engine/core/Transform.h"
