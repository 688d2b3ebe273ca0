#include "engine/core/Runtime.h"

#include <algorithm>

#include "engine/core/DebugDraw.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {

// Execution order first, then creation order.
bool EntryLess(int ao, uint64_t as, int bo, uint64_t bs) {
    return ao != bo ? ao < bo : as < bs;
}

int OrderOf(const Component* c) {
    const TypeInfo* t = c->GetType();
    return t ? t->ExecutionOrder() : 0;
}

template <class Entry>
bool EntryBefore(const Entry& a, const Entry& b) {
    return EntryLess(a.order, a.seq, b.order, b.seq);
}

constexpr uint8_t kAllCallLists = kUpdateList | kFixedUpdateList | kLateUpdateList | kGuiList;

bool IsActiveUnder(const GameObject* go, bool parentActive) {
    return parentActive && go->ActiveSelf() && go->GetScene() && go->GetScene()->IsLive() && go->IsAlive();
}

}  // namespace

template <class... P>
void Runtime::CallModules(void (RuntimeModule::*hook)(P...), std::type_identity_t<P>... args) {
    for (auto& m : modules_) SafeCall(nullptr, m.module->Name(), [&] { (m.module.get()->*hook)(args...); });
}

Runtime::Runtime() {
    if (current_) throw InvalidOperationException("only one runtime may exist at a time");
    current_ = this;
    scenes_.push_back(std::make_unique<Scene>("DontDestroyOnLoad", -1, SceneKind::Persistent));
    persistentScene_ = scenes_.back().get();
    scenes_.push_back(std::make_unique<Scene>("Assets", -1, SceneKind::Assets));
    assetScene_ = scenes_.back().get();
    scenes_.push_back(std::make_unique<Scene>("Untitled", -1, SceneKind::Normal));
    activeScene_ = scenes_.back().get();
}

Runtime::~Runtime() {
    // Objects go first while modules still exist, then modules in reverse order.
    for (auto& s : scenes_) {
        std::vector<GameObject*> roots = s->Roots();
        for (GameObject* go : roots) DestroyTree(go);
    }
    for (auto& t : tasks_) FinishTask(*t);
    tasks_.clear();
    FreePending();
    while (!modules_.empty()) modules_.pop_back();
    current_ = nullptr;
}

Runtime& Runtime::Get() {
    if (!current_) throw InvalidOperationException("no runtime is running");
    return *current_;
}

RuntimeModule* Runtime::AddModule(std::unique_ptr<RuntimeModule> module, int order) {
    RuntimeModule* raw = module.get();
    auto it = std::upper_bound(modules_.begin(), modules_.end(), order,
                               [](int o, const ModuleEntry& e) { return o < e.order; });
    modules_.insert(it, ModuleEntry{std::move(module), order});
    return raw;
}

void Runtime::ReportException(const Object* c, const char* callback, const char* what) {
    std::string who = c ? c->DebugName() : std::string("<none>");
    Log::Error(std::string("Exception in ") + callback + " of " + who + ": " + what);
}

void Runtime::Tick(double realDeltaTime) {
    FramePlan plan = time_.clock.Advance(realDeltaTime);
    if (plan.capped) {
        if (!cappedLogged_)
            Log::Warning("frame took too long: fixed steps capped and the rest of the time dropped");
        cappedLogged_ = true;
    } else {
        cappedLogged_ = false;
    }
    time_.deltaTime = plan.deltaTime;
    time_.unscaledDeltaTime = plan.unscaledDeltaTime;
    time_.gameTime += plan.deltaTime;
    time_.droppedTime += static_cast<double>(plan.droppedMicros) / 1e6;
    time_.unscaledTime += plan.unscaledDeltaTime;
    time_.realTime += realDeltaTime > 0 ? realDeltaTime : 0;
    ++time_.frameCount;

    CallModules(&RuntimeModule::BeginFrame);

    for (int i = 0; i < plan.fixedSteps; ++i) FixedStep();

    RunPendingStarts();
    RunList(
        update_, [](Component* c) { c->Update(); }, "Update");
    ResumeRoutines(WaitKind::NextFrame);
    RunInvokes();
    RunTimedDestroys();
    CallModules(&RuntimeModule::AfterUpdate);

    CallModules(&RuntimeModule::Animate, time_.deltaTime);

    RunList(
        lateUpdate_, [](Component* c) { c->LateUpdate(); }, "LateUpdate");

    if (gizmos) {
        DebugDraw::SetEnabled(true);
        ForEachObject(false, [&](GameObject* go) {
            for (Component* c : std::vector<Component*>(go->components_))
                if (c->IsAlive() && c->enableDelivered_)
                    SafeCall(c, "OnDrawGizmos", [&] { c->OnDrawGizmos(); });
            return true;
        });
    }
    CallModules(&RuntimeModule::Render);
    if (!guiDrivenByModule) RunGuiCallbacks();
    DebugDraw::EndFrame();

    ResumeRoutines(WaitKind::EndOfFrame);
    CallModules(&RuntimeModule::EndFrame);
    FreePending();
    CallModules(&RuntimeModule::AfterDestruction);
}

void Runtime::FixedStep() {
    struct FixedScope {
        TimeState& t;
        explicit FixedScope(TimeState& s) : t(s) { t.inFixedStep = true; }
        ~FixedScope() { t.inFixedStep = false; }
    } scope(time_);
    ++time_.fixedStepCount;
    time_.fixedTime = static_cast<double>(time_.fixedStepCount) * Time::kFixedDeltaTime + time_.droppedTime;
    RunPendingStarts();
    RunList(
        fixedUpdate_, [](Component* c) { c->FixedUpdate(); }, "FixedUpdate");
    // What FixedUpdate spawned or enabled starts before the step, and so before its contacts.
    RunPendingStarts();
    CallModules(&RuntimeModule::PhysicsStep, Time::kFixedDeltaTime);
    CallModules(&RuntimeModule::AfterPhysicsStep);
    ResumeRoutines(WaitKind::FixedStep);
}

void Runtime::RunGuiCallbacks() {
    RunList(
        gui_, [](Component* c) { c->OnGUI(); }, "OnGUI");
}

void Runtime::RunPendingStarts() {
    while (!pendingStarts_.empty()) {
        std::vector<ListEntry> batch;
        batch.swap(pendingStarts_);
        std::stable_sort(batch.begin(), batch.end(), EntryBefore<ListEntry>);
        for (const ListEntry& e : batch) {
            if (ObjectTable::Lookup(e.id) != e.c) continue;
            Component* c = e.c;
            c->startQueued_ = false;
            if (c->started_ || !c->enableDelivered_) continue;  // disabled before its start: starts on enable
            c->started_ = true;
            SafeCall(c, "Start", [&] { c->Start(); });
        }
    }
}

bool Runtime::StartBeforeMessage(Component* c) {
    if (!c->IsAlive()) return false;
    if (!c->started_ && c->startQueued_) RunPendingStarts();
    return c->IsAlive();
}

// A destroyed component has its member bits cleared as it dies and stays in memory until the lists
// are compacted at the frame end, so the bit test alone tells which entries to call.
template <class Call>
void Runtime::RunList(CallListData& list, Call call, const char* name) {
    list.iterating = true;
    const uint8_t bit = list.bit;
    const size_t n = list.calls.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list.calls[i];  // insertions wait in `pending`, so the array stays put
        if (!(c->listMember_ & bit) || !c->started_) continue;
        SafeCall(c, name, [&] { call(c); });
        if (c->markers_ & bit) {
            c->listMember_ &= ~bit;
            list.dirty = true;
        }
    }
    list.iterating = false;
    for (const ListEntry& e : list.pending) Insert(list, e);
    list.pending.clear();
    if (list.dirty) CompactList(list);
}

void Runtime::Insert(CallListData& list, const ListEntry& e) {
    const ListKey key{e.order, e.seq};
    auto before = [](const ListKey& a, const ListKey& b) {
        return EntryLess(a.order, a.seq, b.order, b.seq);
    };
    auto at = std::upper_bound(list.keys.begin(), list.keys.end(), key, before);
    const auto index = at - list.keys.begin();
    list.keys.insert(at, key);
    list.calls.insert(list.calls.begin() + index, e.c);
}

void Runtime::AddToList(CallListData& list, Component* c) {
    if (c->markers_ & list.bit) return;
    c->listMember_ |= list.bit;
    if (c->listPresent_ & list.bit) return;
    c->listPresent_ |= list.bit;
    const ListEntry e{c, c->Id(), OrderOf(c), c->sequence_};
    if (list.iterating)
        list.pending.push_back(e);
    else
        Insert(list, e);
}

// A disabled or deactivated component keeps its place: enabling it again (a pooled object's next
// take) only sets its bit, with nothing to insert or sort.
void Runtime::RemoveFromList(CallListData& list, Component* c) {
    c->listMember_ &= ~list.bit;
}

void Runtime::CompactList(CallListData& list) {
    if (list.iterating) return;
    // Idle entries cost a bit test per frame; only a list mostly made of them sheds them.
    size_t idle = 0;
    for (const Component* c : list.calls) idle += (c->listMember_ & list.bit) ? 0 : 1;
    const bool shedIdle = idle > kIdleEntriesKept && idle * 4 > list.calls.size() * 3;
    // Memory of the dead is still valid until the end of the frame, which compacts before it frees.
    auto keep = [&](Component* c) {
        const bool alive = c->IsAlive();
        if (alive && (c->listMember_ & list.bit)) return true;
        if (alive && !shedIdle && !(c->markers_ & list.bit)) return true;
        c->listPresent_ &= ~list.bit;
        return false;
    };
    size_t out = 0;
    for (size_t i = 0; i < list.calls.size(); ++i) {
        if (!keep(list.calls[i])) continue;
        list.calls[out] = list.calls[i];
        list.keys[out] = list.keys[i];
        ++out;
    }
    list.calls.resize(out);
    list.keys.resize(out);
    std::erase_if(list.pending, [&](const ListEntry& e) { return !keep(e.c); });
    list.dirty = false;
}

// Callers pass live components. Kept small and inlined into the activation walks: a pooled
// object's next take only sets bits here.
[[gnu::always_inline]] inline void Runtime::EnterEnabled(Component* c) {
    if (c->inert_ || c->enableDelivered_) return;
    c->enableDelivered_ = true;
    // A component enabled before (a pooled object's next take) is still in every list it needs:
    // only its bits change.
    const uint8_t wanted = static_cast<uint8_t>(~c->markers_ & kAllCallLists);
    if ((c->listPresent_ & wanted) == wanted)
        c->listMember_ |= wanted;
    else
        JoinLists(c);
    if (!c->started_ && !c->startQueued_) QueueStart(c);
    SafeCall(c, "OnEnable", [&] { c->OnEnable(); });
}

// Out of line, so that the common path above stays small.
[[gnu::noinline]] void Runtime::JoinLists(Component* c) {
    AddToList(update_, c);
    AddToList(fixedUpdate_, c);
    AddToList(lateUpdate_, c);
    AddToList(gui_, c);
}

[[gnu::noinline]] void Runtime::QueueStart(Component* c) {
    c->startQueued_ = true;
    pendingStarts_.push_back(ListEntry{c, c->Id(), OrderOf(c), c->sequence_});
}

void Runtime::LeaveEnabled(Component* c) {
    if (!c->enableDelivered_) return;
    c->enableDelivered_ = false;
    c->listMember_ &= static_cast<uint8_t>(~kAllCallLists);  // RemoveFromList for every list
    SafeCall(c, "OnDisable", [&] { c->OnDisable(); });
}

void Runtime::Awaken(Component* c) {
    if (c->awoken_ || c->inert_) return;
    c->awoken_ = true;
    SafeCall(c, "Awake", [&] { c->Awake(); });
}

// Callers pass live components; only Awake can end one here.
[[gnu::always_inline]] inline void Runtime::Wake(Component* c) {
    if (!c->awoken_ && !c->inert_) {
        Awaken(c);
        if (!c->IsAlive()) return;
    }
    if (c->enabled_ && c->gameObject_->activeInHierarchy_) EnterEnabled(c);
}

// A callback may destroy or deactivate components later in the list; a destroyed one stays in
// memory until the frame ends, so its own flag tells.
void Runtime::WakeAll(const std::vector<Component*>& comps) {
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i];
        if (c->IsAlive() && c->gameObject_->activeInHierarchy_) Wake(c);
    }
}

void Runtime::WakeSorted(std::vector<Component*>& comps) {
    struct Keyed {
        int order;
        uint64_t seq;
        Component* c;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(comps.size());
    for (Component* c : comps) keyed.push_back({OrderOf(c), c->sequence_, c});
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return EntryLess(a.order, a.seq, b.order, b.seq);
    });
    for (size_t i = 0; i < comps.size(); ++i) comps[i] = keyed[i].c;
    WakeAll(comps);
}

void Runtime::OnComponentAttached(Component* c) {
    if (batchDepth_ > 0) {
        c->pendingBatch_ = true;
        batchCreated_.push_back(c);
        return;
    }
    if (c->gameObject_->activeInHierarchy_) Wake(c);
}

void Runtime::OnComponentEnabledChanged(Component* c) {
    if (!c->IsAlive() || c->pendingBatch_ || !c->awoken_ || !c->gameObject_->activeInHierarchy_) return;
    if (c->enabled_)
        EnterEnabled(c);
    else
        LeaveEnabled(c);
}

void Runtime::BeginCreationBatch() {
    ++batchDepth_;
}

void Runtime::EndCreationBatch() {
    if (batchDepth_ <= 0) return;
    if (--batchDepth_ > 0) return;
    std::vector<Component*> created;
    created.swap(batchCreated_);
    std::vector<Component*> toWake;
    for (Component* c : created) {
        if (!c->IsAlive()) continue;
        c->pendingBatch_ = false;
        if (c->gameObject_->activeInHierarchy_) toWake.push_back(c);
    }
    WakeSorted(toWake);
}

// Pre-order over the objects whose state changes, by an explicit stack (children pushed in
// reverse), so that a walk costs a few loads per object rather than a call frame each. Every flag
// is set before any callback runs, so setting a child's as it is pushed changes nothing.
void Runtime::RecomputeActive(GameObject* go, bool parentActive, ActivationScratch& s) {
    const bool now = IsActiveUnder(go, parentActive);
    if (now == go->activeInHierarchy_) return;
    go->activeInHierarchy_ = now;
    std::vector<GameObject*>& stack = s.stack;
    stack.push_back(go);
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        const bool on = g->activeInHierarchy_;
        if (on) {
            // Inert components (transforms) have no callbacks to wake; the transform is told apart
            // without reading it.
            for (Component* c : g->components_)
                if (c != g->transform_ && !c->pendingBatch_ && !c->inert_) s.toWake.push_back(c);
        } else {
            s.deactivated.push_back(g);
        }
        const std::vector<Transform*>& children = g->transform_->children_;
        for (size_t i = children.size(); i-- > 0;) {
            GameObject* child = children[i]->gameObject_;
            // A child whose own state stays (off by itself, or already there) keeps its subtree.
            // Children share their parent's scene, which is live when the parent is active.
            const bool childOn = on && child->activeSelf_ && child->IsAlive();
            if (childOn == child->activeInHierarchy_) continue;
            child->activeInHierarchy_ = childOn;
            stack.push_back(child);
        }
    }
}

void Runtime::ApplyActivation(std::vector<Component*>& toWake, std::vector<GameObject*>& deactivated) {
    for (GameObject* go : deactivated) {
        if (!go->IsAlive()) continue;
        if (!tasks_.empty()) StopRoutinesOfObject(go->Id());
        // By index over the components it had: an OnDisable may add components to the object.
        const size_t n = go->components_.size();
        for (size_t i = 0; i < n && i < go->components_.size(); ++i) {
            Component* c = go->components_[i];
            if (c->enableDelivered_ && c->IsAlive() && !go->activeInHierarchy_) LeaveEnabled(c);
        }
    }
    if (!toWake.empty()) WakeAll(toWake);
}

void Runtime::OnActiveChanged(GameObject* go) {
    Transform* parent = go->transform_->parent_;
    bool parentActive = parent ? parent->gameObject_->activeInHierarchy_ : true;
    // Nothing below changes when the object itself does not (a parked object moved between parents).
    if (IsActiveUnder(go, parentActive) == go->activeInHierarchy_) return;
    if (activationDepth_ == activationScratch_.size())
        activationScratch_.push_back(std::make_unique<ActivationScratch>());
    ActivationScratch& s = *activationScratch_[activationDepth_++];
    struct Release {
        ActivationScratch& s;
        size_t& depth;
        ~Release() {
            s.toWake.clear();
            s.deactivated.clear();
            s.stack.clear();
            --depth;
        }
    } release{s, activationDepth_};
    RecomputeActive(go, parentActive, s);
    ApplyActivation(s.toWake, s.deactivated);
}

void Runtime::NotifyParentChanged(GameObject* go) {
    // An object inactive by itself stays inactive under any parent (a parked pooled object).
    if (go->activeSelf_ || go->activeInHierarchy_) OnActiveChanged(go);
    if (!go->IsAlive()) return;
    // The components it had, by index: a callback may add some.
    const size_t n = go->components_.size();
    for (size_t i = 0; i < n && i < go->components_.size(); ++i) {
        Component* c = go->components_[i];
        // A type that does not override the callback has reached the base version once.
        if (c->awoken_ && c->IsAlive() && !(c->markers_ & Component::kParentChangedMarker))
            SafeCall(c, "OnTransformParentChanged", [&] { c->OnTransformParentChanged(); });
    }
}

Scene* Runtime::CreateScene(std::string name, int buildIndex) {
    scenes_.push_back(std::make_unique<Scene>(std::move(name), buildIndex, SceneKind::Normal));
    return scenes_.back().get();
}

std::vector<Scene*> Runtime::LiveScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_)
        if (s->IsLive()) out.push_back(s.get());
    return out;
}

void Runtime::UnloadScene(Scene* scene) {
    if (!scene || scene == persistentScene_ || scene == assetScene_) return;
    CallModules(&RuntimeModule::OnSceneUnloading, *scene);
    std::vector<GameObject*> roots = scene->Roots();
    for (GameObject* go : roots) DestroyTree(go);
    scene->loaded_ = false;
    if (activeScene_ == scene) activeScene_ = nullptr;
    // The Scene object stays until the frame's destruction, so that raw pointers held by objects
    // still in memory remain valid.
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == scene; });
    if (it != scenes_.end()) {
        deadScenes_.push_back(std::move(*it));
        scenes_.erase(it);
    }
}

void Runtime::MoveToScene(GameObject* root, Scene* scene) {
    if (!root || !scene || root->transform_->parent_ || root->scene_ == scene) return;
    if (root->scene_) root->scene_->RemoveRoot(root);
    scene->AddRoot(root);
    root->VisitHierarchy(true, [&](const GameObject* g) {
        const_cast<GameObject*>(g)->scene_ = scene;
        return true;
    });
    OnActiveChanged(root);
}

void Runtime::DontDestroyOnLoad(GameObject* go) {
    if (!go || !go->IsAlive()) return;
    GameObject* root = go->transform_->Root()->gameObject_;
    if (root != go)
        Log::Warning("DontDestroyOnLoad only works for root objects: keeping the whole hierarchy of " +
                     root->GetName());
    MoveToScene(root, persistentScene_);
}

void Runtime::ForEachObject(bool includeInactive, const std::function<bool(GameObject*)>& fn) const {
    for (const auto& s : scenes_) {
        if (!s->IsLive()) continue;
        std::vector<GameObject*> roots = s->Roots();
        for (GameObject* r : roots) {
            if (!r->IsAlive()) continue;
            if (!r->VisitHierarchy(includeInactive,
                                   [&](const GameObject* g) { return fn(const_cast<GameObject*>(g)); }))
                return;
        }
    }
}

void Runtime::RequestQuit() {
    quitRequested_ = true;
}

void Runtime::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    ForEachObject(false, [&](GameObject* go) {
        for (Component* c : go->components_)
            if (c->IsAlive() && c->enableDelivered_)
                SafeCall(c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
        return true;
    });
    CallModules(&RuntimeModule::OnQuit);
}

}  // namespace engine
