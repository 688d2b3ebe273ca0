// GameObject and Component behaviour that touches the runtime: creation, activation, destruction.
#include <algorithm>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {

// Calls the registered method on every live component of go that has it; false when none has.
bool CallOnComponents(const GameObject& go, std::string_view method, const Args& args) {
    bool found = false;
    // Walks a copy of the list, because a called method may add or destroy components. Destroyed
    // ones are only queued for deletion, so the alive check below can still read them.
    for (Component* c : std::vector<Component*>(go.Components())) {
        if (!c->IsAlive()) continue;
        const TypeInfo* t = c->GetType();
        const MethodInfo* m = t ? t->FindMethod(method) : nullptr;
        if (!m) continue;
        found = true;
        Runtime::SafeCall(c, m->name.c_str(), [&] { m->call(c, args); });
    }
    return found;
}

}  // namespace

// ---- Component ----

const std::string& Component::GetName() const {
    static const std::string none;
    return gameObject_ ? gameObject_->GetName() : none;
}

void Component::SetName(std::string name) {
    if (gameObject_) gameObject_->SetName(std::move(name));
}

const std::string& Component::Tag() const {
    static const std::string none;
    return gameObject_ ? gameObject_->Tag() : none;
}

bool Component::CompareTag(std::string_view tag) const {
    return gameObject_ && gameObject_->CompareTag(tag);
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // The flag changes before the runtime is told, so that it reads the new value.
    enabled_ = enabled;
    if (Runtime* r = Runtime::Current()) r->OnComponentEnabledChanged(this);
}

bool Component::IsActiveAndEnabled() const {
    // Reads enableDelivered_ and not enabled_, so writing the flag alone does not change the
    // answer.
    return IsAlive() && enableDelivered_;
}

void Component::SendMessage(std::string_view method, const Args& args, bool requireReceiver) const {
    if (gameObject_) gameObject_->SendMessage(method, args, requireReceiver);
}

// This base version runs when a class does not override Update, and the bit it leaves records
// that. An override that calls it sets the bit too. The five handlers below work the same way,
// each with its own bit.
void Component::Update() {
    markers_ |= kUpdateList;
}
void Component::FixedUpdate() {
    markers_ |= kFixedUpdateList;
}
void Component::LateUpdate() {
    markers_ |= kLateUpdateList;
}
void Component::OnGUI() {
    markers_ |= kGuiList;
}
void Component::OnAnimatorMove() {
    markers_ |= kAnimatorMoveMarker;
}
void Component::OnTransformParentChanged() {
    markers_ |= kParentChangedMarker;
}

// ---- Behaviour ----

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    return Runtime::Get().StartRoutine(this, std::move(routine));
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
    if (handle) Runtime::Get().StopRoutine(handle.Id());
}

void Behaviour::StopAllRoutines() {
    Runtime::Get().StopRoutinesOf(Id());
}

void Behaviour::Invoke(std::string_view method, float delay, const Value& arg) {
    // The -1 stands where InvokeRepeating passes its rate. The name is copied into a string
    // because the caller's view may be gone when the delay ends.
    Runtime::Get().Invoke(this, std::string(method), delay, -1, arg);
}

void Behaviour::InvokeRepeating(std::string_view method, float delay, float rate) {
    Runtime::Get().Invoke(this, std::string(method), delay, rate, {});
}

void Behaviour::CancelInvoke() {
    Runtime::Get().CancelInvoke(Id(), {});
}
void Behaviour::CancelInvoke(std::string_view method) {
    // The runtime takes an empty name to mean every method, so an empty argument is stopped here
    // instead of cancelling all calls. IsInvoking guards its name likewise.
    if (!method.empty()) Runtime::Get().CancelInvoke(Id(), method);
}
bool Behaviour::IsInvoking() const {
    return Runtime::Get().IsInvoking(Id(), {});
}
bool Behaviour::IsInvoking(std::string_view method) const {
    return !method.empty() && Runtime::Get().IsInvoking(Id(), method);
}

bool RoutineHandle::IsRunning() const {
    // A handle may outlive the runtime, hence the test of Current() before use.
    return id_ && Runtime::Current() && Runtime::Current()->IsRoutineRunning(id_);
}

// ---- GameObject ----

GameObject* Runtime::NewObject(std::string name, Scene* scene, Transform* parent,
                               const TypeInfo* transformType) {
    auto* go = new GameObject();
    go->name_ = std::move(name);
    // A parent's scene overrides the argument. Without either, the active scene is used, then the
    // persistent one.
    if (parent) scene = parent->gameObject_->scene_;
    if (!scene) scene = activeScene_ ? activeScene_ : persistentScene_;
    go->scene_ = scene;
    Transform* t = nullptr;
    if (transformType) {
        t = dynamic_cast<Transform*>(transformType->CreateObject());
        if (!t) Log::Error("not a transform type: " + transformType->FullName());
    }
    // Falls back to a plain transform when the requested type fails, because the rest of the code
    // uses transform_ without a null check.
    if (!t) t = new Transform();
    // The transform does not go through Attach, so its state is set by hand: the four list bits
    // are preset and it counts as awoken from the start.
    t->markers_ = kUpdateList | kFixedUpdateList | kLateUpdateList | kGuiList;
    t->gameObject_ = go;
    t->sequence_ = NextSequence();
    t->awoken_ = true;
    t->inert_ = true;
    go->transform_ = t;
    go->components_.push_back(t);
    if (parent) {
        // A new object has activeSelf_ set, so its state in the hierarchy is simply that of its
        // parent, or for a root whether the scene is live.
        t->parent_ = parent;
        parent->children_.push_back(t);
        go->activeInHierarchy_ = parent->gameObject_->activeInHierarchy_;
    } else {
        scene->AddRoot(go);
        go->activeInHierarchy_ = scene->IsLive();
    }
    return go;
}

GameObject* GameObject::Create(std::string name, Scene* scene) {
    return Runtime::Get().NewObject(std::move(name), scene, nullptr, nullptr);
}

GameObject* GameObject::CreateWithTransform(std::string name, const TypeInfo& transformType, Scene* scene) {
    return Runtime::Get().NewObject(std::move(name), scene, nullptr, &transformType);
}

GameObject::~GameObject() {
    // The object owns its components. That is why DestroyTree queues only objects, and
    // DestroyComponent takes a component off this list before queuing it: otherwise it would be
    // deleted twice.
    for (Component* c : components_) delete c;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("A game object can only be in one layer. The layer needs to be in the range [0...31]");
        return;
    }
    layer_ = layer;
    // Counts every accepted call, even one that sets the same layer again.
    ++layerChanges_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || !IsAlive()) return;
    activeSelf_ = active;
    if (Runtime* r = Runtime::Current()) r->OnActiveChanged(this);
}

void GameObject::Attach(Component* c) {
    c->gameObject_ = this;
    Runtime& r = Runtime::Get();
    c->sequence_ = r.NextSequence();
    // The component is linked to its object and listed before OnComponentAttached, so code run
    // from there can already find it.
    components_.push_back(c);
    ++componentsVersion_;
    // Only the step from 0 to 1 receivers counts as a gain. If receiverGains_ is 7, the first
    // receiver sets it and receiversGainedAt_ to 8; a second one on the same object changes
    // neither.
    if (c->HandlesPhysicsMessages() && physicsReceivers_++ == 0) receiversGainedAt_ = ++receiverGains_;
    r.OnComponentAttached(c);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.IsComponent()) {
        Log::Error("AddComponent: " + type.FullName() + " is not a component type");
        return nullptr;
    }
    Object* o = type.CreateObject();
    auto* c = dynamic_cast<Component*>(o);
    if (!c) {
        delete o;
        Log::Error("AddComponent: " + type.FullName() + " cannot be created");
        return nullptr;
    }
    // NewObject has already made this object's transform. A second one is deleted before Attach,
    // so there is nothing to undo.
    if (dynamic_cast<Transform*>(c)) {
        delete c;
        Log::Error("AddComponent: an object has exactly one transform");
        return nullptr;
    }
    Attach(c);
    return c;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (Component* c : components_) {
        if (!c->IsAlive()) continue;
        const TypeInfo* t = c->GetType();
        if (t && t->IsA(&type)) return c;
    }
    return nullptr;
}

int GameObject::ChildObjectCount() const {
    return transform_->ChildCount();
}

GameObject* GameObject::ChildObject(int index) const {
    // The index is not checked and must be from 0 to ChildObjectCount() - 1.
    return transform_->Children()[index]->GetGameObject();
}

GameObject* GameObject::ParentObject() const {
    Transform* p = transform_->Parent();
    return p ? p->GetGameObject() : nullptr;
}

void GameObject::SendMessage(std::string_view method, const Args& args, bool requireReceiver) {
    // The call stands first in the condition, so it is made whether or not a receiver is required.
    if (!CallOnComponents(*this, method, args) && requireReceiver)
        Log::Error("SendMessage " + std::string(method) + " has no receiver!", this);
}

void GameObject::BroadcastMessage(std::string_view method, const Args& args, bool requireReceiver) {
    bool found = false;
    // Inactive objects are included, and one receiver anywhere in the tree is enough to avoid the
    // error.
    VisitHierarchy(true, [&](const GameObject* g) {
        if (CallOnComponents(*g, method, args)) found = true;
        return true;
    });
    if (!found && requireReceiver)
        Log::Error("BroadcastMessage " + std::string(method) + " has no receiver!", this);
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    Runtime* r = Runtime::Current();
    if (!r || nameOrPath.empty()) return nullptr;
    if (nameOrPath.find('/') != std::string_view::npos) {
        std::string_view path = nameOrPath;
        if (path.front() == '/') path.remove_prefix(1);
        auto slash = path.find('/');
        std::string_view rootName = path.substr(0, slash);
        // "UI/Canvas/Game" splits into the root "UI" and the rest "Canvas/Game". "/UI" loses its
        // leading slash and leaves an empty rest, which means the root itself.
        std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        for (Scene* s : r->LiveScenes()) {
            for (GameObject* root : s->Roots()) {
                if (!root->IsAlive() || root->GetName() != rootName) continue;
                Transform* t = rest.empty() ? root->GetTransform() : root->GetTransform()->Find(rest);
                // An inactive match does not end the search; another root of the same name may
                // still hold an active one.
                if (t && t->GetGameObject()->ActiveInHierarchy()) return t->GetGameObject();
            }
        }
        return nullptr;
    }
    GameObject* found = nullptr;
    r->ForEachObject(false, [&](GameObject* g) {
        if (g->GetName() == nameOrPath) found = g;
        // False ends the walk, so among objects of equal name the first one visited wins.
        return found == nullptr;
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    Runtime* r = Runtime::Current();
    GameObject* found = nullptr;
    if (r)
        r->ForEachObject(false, [&](GameObject* g) {
            if (g->CompareTag(tag)) found = g;
            return found == nullptr;
        });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    if (Runtime* r = Runtime::Current())
        r->ForEachObject(false, [&](GameObject* g) {
            if (g->CompareTag(tag)) out.push_back(g);
            return true;
        });
    return out;
}

// ---- Destruction ----

void Runtime::Destroy(Object* object, float delay) {
    if (!object || !object->IsAlive()) return;
    if (delay > 0) {
        // Keeps the id and not the pointer, because the object may be destroyed and freed before
        // its time. A delay of 2 at game time 10 falls due at 12.
        timedDestroys_.push_back(TimedDestroy{object->Id(), time_.gameTime + delay});
        return;
    }
    DestroyImmediate(object);
}

void Runtime::DestroyImmediate(Object* object) {
    if (!object || !object->IsAlive()) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyTree(go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("Destroying the transform of an object is not allowed: destroy the object instead", c);
            return;
        }
        DestroyComponent(c, false);
    } else {
        // The id dies at once, while the memory stays until FreePending, so pointers held during
        // the frame can still be tested.
        ObjectTable::Kill(object->Id());
        pendingFree_.push_back(object);
    }
}

void Runtime::DestroyComponent(Component* c, bool fromObject) {
    if (!c->IsAlive()) return;
    LeaveEnabled(c);
    // OnDestroy is called only on a component that was awoken, and after it has left the enabled
    // state.
    if (c->awoken_) SafeCall(c, "OnDestroy", [&] { c->OnDestroy(); });
    // If the callback led to this component's destruction, that inner call has done the rest;
    // going on would queue it for deletion twice.
    if (!c->IsAlive()) return;
    StopRoutinesOf(c->Id());
    CancelInvoke(c->Id(), {});
    c->listMember_ = 0;  // the frame's lists skip it by this bit alone, even if OnDestroy enabled it again
    ObjectTable::Kill(c->Id());
    // With fromObject set, the component stays in its object's list and is deleted along with the
    // object.
    if (!fromObject) {
        GameObject* go = c->gameObject_;
        ++go->componentsVersion_;
        // Mirrors the count in Attach, and only lowers it if the component was really in the list.
        if (std::erase(go->components_, c) && c->HandlesPhysicsMessages()) --go->physicsReceivers_;
        pendingFree_.push_back(c);
    }
}

void Runtime::DestroyTree(GameObject* root) {
    if (!root || !root->IsAlive()) return;
    std::vector<GameObject*> tree;
    // The tree is gathered up front, parents before children, because the callbacks below may
    // change the hierarchy.
    root->VisitHierarchy(true, [&](const GameObject* g) {
        tree.push_back(const_cast<GameObject*>(g));
        return true;
    });
    // Callbacks first, while the objects can still be reached, then the handles die.
    for (GameObject* g : tree) {
        if (!g->IsAlive()) continue;
        // Cleared before the components leave the enabled state, so their callbacks already see
        // the object as inactive.
        g->activeInHierarchy_ = false;
        StopRoutinesOfObject(g->Id());
        for (Component* c : std::vector<Component*>(g->components_))
            if (c->IsAlive()) LeaveEnabled(c);
    }
    for (GameObject* g : tree) {
        if (!g->IsAlive()) continue;
        // The transform has to be excluded by name here, since NewObject marks it as awoken. By
        // now every component still alive in the gathered tree has been through LeaveEnabled.
        for (Component* c : std::vector<Component*>(g->components_))
            if (c->IsAlive() && c->awoken_ && c != g->transform_)
                SafeCall(c, "OnDestroy", [&] { c->OnDestroy(); });
    }
    // A callback may have destroyed the root already, in which case the inner call unlinked it and
    // queued the objects.
    if (!root->IsAlive()) return;
    Transform* t = root->transform_;
    // Only the root is unlinked from outside; its descendants keep their links to each other and
    // go together.
    if (t->parent_) {
        t->parent_->RemoveChild(t);
        t->parent_ = nullptr;
    } else if (root->scene_) {
        root->scene_->RemoveRoot(root);
    }
    for (GameObject* g : tree) {
        // An object that a callback destroyed is already queued, and must not be queued again.
        if (!g->IsAlive()) continue;
        for (Component* c : g->components_) {
            if (!c->IsAlive()) continue;
            StopRoutinesOf(c->Id());
            CancelInvoke(c->Id(), {});
            c->listMember_ = 0;
            ObjectTable::Kill(c->Id());
        }
        ObjectTable::Kill(g->Id());
        pendingFree_.push_back(g);
    }
}

void Runtime::FreePending() {
    if (pendingFree_.empty() && deadScenes_.empty()) return;
    // The call lists, pending starts and batch list hold raw pointers, so dead entries must go
    // before the memory does. The batch check reads the component itself and would touch freed
    // memory if it ran after the deletes.
    for (CallListData* l : {&update_, &fixedUpdate_, &lateUpdate_, &gui_}) CompactList(*l);
    std::erase_if(pendingStarts_, [](const ListEntry& e) { return ObjectTable::Lookup(e.id) != e.c; });
    std::erase_if(batchCreated_, [](Component* c) { return !c->IsAlive(); });
    while (!pendingFree_.empty()) {
        std::vector<Object*> batch;
        // Swapped out so that a destructor may queue more objects without disturbing the loop; the
        // outer loop repeats until none are left.
        batch.swap(pendingFree_);
        for (Object* o : batch) delete o;
    }
    // Scenes go after the objects, which hold pointers to them.
    deadScenes_.clear();
}

void Runtime::RunTimedDestroys() {
    if (timedDestroys_.empty()) return;
    std::vector<TimedDestroy> due;
    // Due entries are moved out first, because destroying runs callbacks that may add to
    // timedDestroys_ while it is being walked. Entries whose target is already gone are dropped.
    std::erase_if(timedDestroys_, [&](const TimedDestroy& d) {
        if (!Object::IsAliveId(d.target)) return true;
        if (time_.gameTime >= d.at) {
            due.push_back(d);
            return true;
        }
        return false;
    });
    // The id is looked up again because an earlier entry may have destroyed this target, as when a
    // parent and its child fall due together.
    for (const TimedDestroy& d : due)
        if (Object* o = Object::FromId(d.target)) DestroyImmediate(o);
}

}  // namespace engine
