#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Value.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Collision;
class Collider2D;
class Collision2D;
class Routine;
class RoutineHandle;

// Which per-frame lists a component takes part in.
enum CallList : uint8_t {
    kUpdateList = 1,
    kFixedUpdateList = 2,
    kLateUpdateList = 4,
    kGuiList = 8,
};

// Base of everything attached to a GameObject. The callbacks are called by the runtime in the frame
// order; the per-frame ones (Update, FixedUpdate, LateUpdate, OnGUI) and OnTransformParentChanged
// cost nothing unless a type overrides them. Overrides must not call these base versions: they are
// markers.
class Component : public Object {
  public:
    Component() = default;
    ~Component() override = default;

    GameObject* GetGameObject() const { return gameObject_; }
    inline Transform* GetTransform() const;  // defined after GameObject
    const std::string& GetName() const override;
    void SetName(std::string name) override;
    const std::string& Tag() const;
    bool CompareTag(std::string_view tag) const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, created, and on an object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const;

    // Calls the registered method on every component of the object that has it, with up to two
    // arguments: SendMessage("Hide", {true, ObjectValue(o)}).
    void SendMessage(std::string_view method, const Args& args = {}, bool requireReceiver = true) const;

    // Lifecycle.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void OnDestroy() {}
    virtual void Update();
    virtual void FixedUpdate();
    virtual void LateUpdate();
    virtual void OnGUI();
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnTransformParentChanged();

    // Physics messages, delivered to every component of the body's object. Types that never
    // handle them (the engine's bodies, colliders, renderers, transforms) answer false, so that
    // contacts between objects made only of them cost no delivery.
    virtual bool HandlesPhysicsMessages() const { return true; }
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionStay2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D*) {}
    virtual void OnTriggerStay2D(Collider2D*) {}
    virtual void OnTriggerExit2D(Collider2D*) {}
    virtual void OnJointBreak(float) {}

    // Animator messages: a component that overrides OnAnimatorMove takes over root motion.
    virtual void OnAnimatorMove();
    virtual void OnAnimatorIK(int) {}
    bool ImplementsAnimatorMove() const { return !(markers_ & kAnimatorMoveMarker); }

    // Debug drawing when gizmos are switched on.
    virtual void OnDrawGizmos() {}

    bool IsAwake() const { return awoken_; }
    bool HasStarted() const { return started_; }

  private:
    friend class Runtime;
    friend class GameObject;
    friend class Transform;
    static constexpr uint8_t kAnimatorMoveMarker = 16;
    static constexpr uint8_t kParentChangedMarker = 32;

    GameObject* gameObject_ = nullptr;
    uint64_t sequence_ = 0;  // creation order: hierarchy and component order of loaded scenes
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enableDelivered_ = false;  // OnEnable has run and OnDisable has not
    bool pendingBatch_ = false;     // created inside a creation batch, callbacks still to come
    bool inert_ = false;            // transforms take no callbacks
    uint8_t listPresent_ = 0;       // physically in these lists (removal is lazy)
    uint8_t listMember_ = 0;        // logically in these lists
    uint8_t markers_ = 0;           // base versions reached: the type does not override them
};

// A component with the scripting conveniences: routines and calls by name.
class Behaviour : public Component {
  public:
    // Defined in Routine.h to keep this header light.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Calls by method name, on game time. They survive disabling and deactivation.
    void Invoke(std::string_view method, float delay, const Value& arg = {});
    void InvokeRepeating(std::string_view method, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view method) const;
};

}  // namespace engine

#include "engine/core/GameObject.h"
