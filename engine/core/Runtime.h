#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Value.h"
#include "engine/core/Vector3.h"

namespace engine {

// A platform service that takes part in the frame: input, physics, animation, rendering, audio,
// scene loading. Hooks run in this order within a frame.
class RuntimeModule {
  public:
    virtual ~RuntimeModule() = default;
    virtual const char* Name() const = 0;
    virtual void BeginFrame() {}        // 1: input
    virtual void PhysicsStep(float) {}  // 2: after FixedUpdate, per step
    virtual void AfterPhysicsStep() {}  // 2: contacts and triggers, per step
    virtual void AfterUpdate() {}       // 3: after updates, routines and delayed calls
    virtual void Animate(float) {}      // 4: animators
    virtual void Render() {}            // 6: render, UI, immediate GUI
    virtual void EndFrame() {}          // 7: after end-of-frame routines, before destruction
    virtual void AfterDestruction() {}  // 7: last; requested scene loads happen here
    virtual void OnSceneUnloading(Scene&) {}
    virtual void OnQuit() {}
};

// Owns scenes, objects and the frame. One exists at a time; tests make a fresh one per test.
class Runtime {
  public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Get();
    static Runtime* Current() { return current_; }

    // One frame fed with this real frame time (seconds).
    void Tick(double realDeltaTime);
    TimeState& TimeData() { return time_; }

    // Modules are called in the order of `order`, lower first. The runtime owns them.
    RuntimeModule* AddModule(std::unique_ptr<RuntimeModule> module, int order);
    template <class M>
    M* GetModule() const {
        for (const auto& m : modules_)
            if (auto* t = dynamic_cast<M*>(m.module.get())) return t;
        return nullptr;
    }

    // Scenes.
    Scene* CreateScene(std::string name, int buildIndex);
    Scene* ActiveScene() const { return activeScene_; }
    void SetActiveScene(Scene* scene) { activeScene_ = scene; }
    Scene* PersistentScene() const { return persistentScene_; }
    Scene* AssetScene() const { return assetScene_; }
    // Destroys every object of the scene at once and forgets it.
    void UnloadScene(Scene* scene);
    std::vector<Scene*> LiveScenes() const;
    void DontDestroyOnLoad(GameObject* go);
    void MoveToScene(GameObject* root, Scene* scene);

    // Objects created inside a batch get their creation callbacks only when the outermost batch
    // ends, sorted by execution order and creation order: scene loads and instantiation use this.
    void BeginCreationBatch();
    void EndCreationBatch();
    bool InCreationBatch() const { return batchDepth_ > 0; }

    void Destroy(Object* object, float delay = 0);
    void DestroyImmediate(Object* object);

    // Deep copy of a live object or a template: named original + "(Clone)", references inside the
    // copy remapped to the copy.
    GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                            bool worldPositionStays = false);
    GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);
    // Instantiates the component's object (its root's copy) and returns the copy of the component.
    Component* InstantiateComponent(const Component* component, Transform* parent = nullptr,
                                    bool worldPositionStays = false);
    // The runtime may create objects below a parent without touching scene roots.
    GameObject* NewObject(std::string name, Scene* scene, Transform* parent, const TypeInfo* transformType);
    // Set by the module that draws the immediate GUI; otherwise the runtime runs OnGUI itself.
    bool guiDrivenByModule = false;

    // Routines and delayed calls.
    RoutineHandle StartRoutine(Behaviour* owner, Routine routine);
    void StopRoutine(uint64_t id);
    void StopRoutinesOf(ObjectId owner);
    void StopRoutinesOfObject(ObjectId gameObject);
    bool IsRoutineRunning(uint64_t id) const;
    void Invoke(Behaviour* owner, std::string method, float delay, float rate, const Value& arg);
    void CancelInvoke(ObjectId owner, std::string_view method);  // empty name: all
    bool IsInvoking(ObjectId owner, std::string_view method) const;
    // Calls a registered method by name; false (with the error logged) when there is none.
    bool CallMethod(Object* target, std::string_view method, const Args& args, bool logMissing = true);

    // Queries over live scenes, in creation order.
    void ForEachObject(bool includeInactive, const std::function<bool(GameObject*)>& fn) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachObject(includeInactive, [&](GameObject* go) {
            found = go->GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachObject(includeInactive, [&](GameObject* go) {
            for (T* t : go->GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }

    // Runs a callback of `c`; an escaping exception is logged with the object and callback name and
    // the frame goes on.
    template <class Fn>
    static bool SafeCall(const Object* c, const char* callback, Fn&& fn) {
        try {
            fn();
            return true;
        } catch (const std::exception& e) {
            ReportException(c, callback, e.what());
        } catch (...) {
            ReportException(c, callback, "unknown exception");
        }
        return false;
    }
    static void ReportException(const Object* c, const char* callback, const char* what);

    // Runs the pending Starts when `c` has not had its own yet, so that a message delivered by a
    // module (contacts, triggers) never reaches a component before its Start. False when `c` did not
    // survive them.
    bool StartBeforeMessage(Component* c);

    void RequestQuit();
    bool QuitRequested() const { return quitRequested_; }
    // Sends OnApplicationQuit to live behaviours and the modules.
    void Shutdown();

    bool gizmos = false;
    int64_t FixedStepsRun() const { return time_.fixedStepCount; }

    // Internal: lifecycle hooks used by GameObject, Component and Transform.
    void OnComponentAttached(Component* c);
    void OnComponentEnabledChanged(Component* c);
    void OnActiveChanged(GameObject* go);
    void RunGuiCallbacks();
    void NotifyParentChanged(GameObject* go);
    uint64_t NextSequence() { return ++sequence_; }

  private:
    struct ListEntry {
        Component* c;
        ObjectId id;
        int order;
        uint64_t seq;
    };
    struct ListKey {
        int order;
        uint64_t seq;
    };
    // The frame walks `calls` alone, one pointer per entry; `keys` (same index) only places
    // insertions. A dead or disabled component keeps its place with its member bit cleared.
    struct CallListData {
        explicit CallListData(uint8_t b) : bit(b) {}
        uint8_t bit;
        std::vector<Component*> calls;
        std::vector<ListKey> keys;
        std::vector<ListEntry> pending;
        bool iterating = false;
        bool dirty = false;
    };
    struct ModuleEntry {
        std::unique_ptr<RuntimeModule> module;
        int order;
    };
    struct InvokeTask {
        ObjectId owner;
        std::string method;
        Value arg;
        double next;
        float rate;
        bool repeating;
        bool cancelled = false;
    };
    struct TimedDestroy {
        ObjectId target;
        double at;
    };

    // One hook of every module, in module order; an exception is logged and the others still run.
    template <class... P>
    void CallModules(void (RuntimeModule::*hook)(P...), std::type_identity_t<P>... args);
    void FixedStep();
    void RunPendingStarts();
    template <class Call>
    void RunList(CallListData& list, Call call, const char* name);
    void Insert(CallListData& list, const ListEntry& e);
    void AddToList(CallListData& list, Component* c);
    void RemoveFromList(CallListData& list, Component* c);
    void CompactList(CallListData& list);
    void EnterEnabled(Component* c);
    void JoinLists(Component* c);
    void QueueStart(Component* c);
    void LeaveEnabled(Component* c);
    void Awaken(Component* c);
    // Awake, then OnEnable when the component is enabled and still active.
    void Wake(Component* c);
    void WakeAll(const std::vector<Component*>& comps);
    void WakeSorted(std::vector<Component*>& comps);
    void DestroyTree(GameObject* go);
    void DestroyComponent(Component* c, bool fromObject);
    void FreePending();
    void ResumeRoutines(WaitKind phase);
    void ResumeTask(RoutineTask& task);
    void FinishTask(RoutineTask& task);
    void RunInvokes();
    void RunTimedDestroys();
    // Reused by activation changes, one set per nesting level, since a callback may activate or
    // deactivate others: taking a pooled object allocates nothing.
    struct ActivationScratch {
        std::vector<Component*> toWake;
        std::vector<GameObject*> deactivated;
        std::vector<GameObject*> stack;  // the walk's objects still to visit
    };
    void RecomputeActive(GameObject* go, bool parentActive, ActivationScratch& s);
    void ApplyActivation(std::vector<Component*>& toWake, std::vector<GameObject*>& deactivated);
    GameObject* InstantiateMapped(const GameObject* original, Transform* parent, bool worldPositionStays,
                                  const Vector3* position, const Quaternion* rotation, const Object* find,
                                  Object** found);
    friend struct RoutineAccess;

    static inline Runtime* current_ = nullptr;
    TimeState time_;
    std::vector<ModuleEntry> modules_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::vector<std::unique_ptr<Scene>> deadScenes_;
    Scene* activeScene_ = nullptr;
    Scene* persistentScene_ = nullptr;
    Scene* assetScene_ = nullptr;
    static constexpr size_t kIdleEntriesKept = 1024;
    CallListData update_{kUpdateList};
    CallListData fixedUpdate_{kFixedUpdateList};
    CallListData lateUpdate_{kLateUpdateList};
    CallListData gui_{kGuiList};
    std::vector<ListEntry> pendingStarts_;
    std::vector<Component*> batchCreated_;
    int batchDepth_ = 0;
    std::vector<std::unique_ptr<ActivationScratch>> activationScratch_;
    size_t activationDepth_ = 0;
    std::vector<Object*> pendingFree_;
    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    uint64_t nextTaskId_ = 0;
    int64_t fixedPoints_ = 0;
    int64_t endPoints_ = 0;
    std::vector<InvokeTask> invokes_;
    bool invokesIterating_ = false;
    std::vector<TimedDestroy> timedDestroys_;
    uint64_t sequence_ = 0;
    bool quitRequested_ = false;
    bool shutDown_ = false;
    bool cappedLogged_ = false;
};

// Shorthands for game code.
inline void Destroy(Object* o, float delay = 0) {
    Runtime::Get().Destroy(o, delay);
}
inline void DestroyImmediate(Object* o) {
    Runtime::Get().DestroyImmediate(o);
}
inline void DontDestroyOnLoad(GameObject* go) {
    Runtime::Get().DontDestroyOnLoad(go);
}
inline GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                               bool worldPositionStays = false) {
    return Runtime::Get().Instantiate(original, parent, worldPositionStays);
}
inline GameObject* Instantiate(const GameObject* original, const Vector3& p, const Quaternion& r,
                               Transform* parent = nullptr) {
    return Runtime::Get().Instantiate(original, p, r, parent);
}
// Instantiates the component's object and returns the copy's matching component.
template <class T>
T* Instantiate(const T* componentOfTemplate, Transform* parent = nullptr, bool worldPositionStays = false) {
    static_assert(std::is_base_of_v<Component, T>);
    return dynamic_cast<T*>(
        Runtime::Get().InstantiateComponent(componentOfTemplate, parent, worldPositionStays));
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return Runtime::Get().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Runtime::Get().FindObjectsOfType<T>(includeInactive);
}

}  // namespace engine
