#include "game/core/pool/PoolManager.h"

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace DunorGame::GlobalComponent {

using engine::GameObject;
using engine::Ref;

namespace {

Ref<PoolManager>& TheInstance() {
    static Ref<PoolManager> instance;
    return instance;
}

constexpr float kReportPeriod = 10.0f;

// Parked objects keep their local placement: the holder sits at the pool's origin, and a take sets
// the world pose anyway, so keeping the world pose through each move would only cost matrix walks.
void Park(GameObject* o, engine::Transform* parent) {
    o->GetTransform()->SetParent(parent, false);
}

// A component "of that type or derived from it", by registered type where known.
bool Matches(const engine::Component* c, std::type_index type, const engine::TypeInfo* wanted) {
    if (std::type_index(typeid(*c)) == type) return true;
    const engine::TypeInfo* actual = c->GetType();
    return wanted && actual && actual->IsA(wanted);
}

// A body spun or reshaped by its last owner starts the next take with the inertia of its colliders.
// The body is looked for only when the object's components changed since it was last found.
void ResetInertia(GameObject* o, engine::Rigidbody*& body, uint32_t& version) {
    if (version != o->ComponentsVersion()) {
        body = nullptr;
        for (engine::Component* c : o->Components())
            if (auto* b = dynamic_cast<engine::Rigidbody*>(c); b && b->IsAlive()) {
                body = b;
                break;
            }
        version = o->ComponentsVersion();
    }
    if (body && body->IsAlive()) body->ResetInertiaTensor();
}

}  // namespace

PoolManager* PoolManager::Instance() {
    PoolManager* m = TheInstance().Get();
    if (!m) throw engine::InvalidOperationException("PoolManager is not initialized");
    return m;
}

bool PoolManager::HasInstance() {
    return TheInstance().Get() != nullptr;
}

void PoolManager::Awake() {
    if (!TheInstance()) TheInstance() = this;
    slowUpdateProc_.emplace([this] { Report(); }, kReportPeriod);
}

void PoolManager::FixedUpdate() {
    slowUpdateProc_->ProceedOnFixedUpdate();
}

// ---- pools ----

void PoolManager::InitPoolingPrefab(const engine::Component* prefab, int initialCount) {
    if (prefab) InitPoolingPrefab(prefab->GetGameObject(), initialCount);
}

void PoolManager::InitPoolingPrefab(GameObject* prefab, int initialCount) {
    if (!engine::IsAlive(prefab)) throw engine::ArgumentException("PoolManager: no template to pool");
    const std::string& name = prefab->GetName();
    if (pools_.count(name)) return;
    if (name.find("(Clone)") != std::string::npos)
        throw engine::ArgumentException("Prefab based objects are only allowed");

    PoolConfig config(prefab, initialCount);
    for (const engine::Component* c : prefab->Components())
        if (dynamic_cast<const IInitable*>(c)) config.InitableComponents.emplace_back(typeid(*c));

    GameObject* holder = GameObject::Create(name + "_Pool", GetGameObject()->GetScene());
    holder->GetTransform()->SetParent(GetTransform(), false);
    holder->GetTransform()->SetPosition(engine::Vector3::Zero());
    config.SetWrapper(holder);

    Pool& pool = pools_.try_emplace(name, name, std::move(config)).first->second;
    for (int i = 0; i < initialCount; ++i) InitObject(pool);
}

void PoolManager::InitObject(Pool& pool) {
    GameObject* prefab = pool.config.Prefab.Get();
    GameObject* holder = pool.config.Wrapper();
    if (!prefab || !holder) return;
    GameObject* o =
        engine::Instantiate(prefab);  // its creation callbacks run now when the template is active
    Park(o, holder->GetTransform());
    o->GetTransform()->SetPosition(engine::Vector3::Zero());
    o->SetActive(false);
    pool.idle.push_back(Idle{o, {}});
    ++TotalItemsCount;
}

const PoolManager::InUse* PoolManager::FindUse(const GameObject* o) const {
    const uint32_t slot = o->Id().index;
    if (slot >= useBySlot_.size() || useBySlot_[slot] == 0) return nullptr;
    const InUse& use = itemsInUse_[useBySlot_[slot] - 1];
    return use.key == Key(o) ? &use : nullptr;  // a slot reused by a newer object is not it
}

void PoolManager::AddUse(const GameObject* o, const InUse& use) {
    if (InUse* known = FindUse(o)) {
        *known = use;
        return;
    }
    const uint32_t slot = o->Id().index;
    if (slot >= useBySlot_.size()) useBySlot_.resize(std::max<size_t>(slot + 1, useBySlot_.size() * 2), 0);
    // A stale mark of a destroyed object in this slot is simply overwritten; its entry is dropped.
    if (useBySlot_[slot] != 0) {
        const uint32_t stale = useBySlot_[slot];
        useBySlot_[slot] = 0;
        EraseAt(stale - 1);
    }
    itemsInUse_.push_back(use);
    useBySlot_[slot] = static_cast<uint32_t>(itemsInUse_.size());
}

void PoolManager::EraseUse(const GameObject* o) {
    if (!FindUse(o)) return;
    const uint32_t slot = o->Id().index;
    const uint32_t index = useBySlot_[slot] - 1;
    useBySlot_[slot] = 0;
    EraseAt(index);
}

void PoolManager::EraseAt(uint32_t index) {
    if (index + 1 != itemsInUse_.size()) {
        itemsInUse_[index] = std::move(itemsInUse_.back());
        useBySlot_[static_cast<uint32_t>(itemsInUse_[index].key >> 32)] = index + 1;
    }
    itemsInUse_.pop_back();
}

PoolManager::Pool* PoolManager::FindPool(const std::string& name) {
    auto it = pools_.find(name);
    return it == pools_.end() ? nullptr : &it->second;
}

PoolManager::Pool& PoolManager::PoolFor(GameObject* prefab) {
    if (!engine::IsAlive(prefab)) throw engine::ArgumentException("PoolManager: no template to pool");
    // Pools are the templates' names': a template renamed since, or another of the same name, is
    // looked up by name again.
    const uint64_t key = Key(prefab);
    // Takes come in runs of one template.
    if (key == lastPrefab_ && lastPool_->name == prefab->GetName()) return *lastPool_;
    auto known = poolsByPrefab_.find(key);
    Pool* pool = nullptr;
    if (known != poolsByPrefab_.end() && known->second->name == prefab->GetName()) {
        pool = known->second;
    } else {
        InitPoolingPrefab(prefab, 2);
        pool = FindPool(prefab->GetName());
        poolsByPrefab_.insert_or_assign(key, pool);
    }
    lastPrefab_ = key;
    lastPool_ = pool;
    return *pool;
}

GameObject* PoolManager::GetFromPool(GameObject* prefab) {
    return GetFromPool(prefab, engine::Vector3::Zero(), engine::Quaternion::Identity());
}

GameObject* PoolManager::GetFromPool(GameObject* prefab, const engine::Vector3& position,
                                     const engine::Quaternion& rotation) {
    return Take(PoolFor(prefab), position, rotation);
}

GameObject* PoolManager::GetFromPoolNotInitable(const std::string& poolName, const engine::Vector3& position,
                                                const engine::Quaternion& rotation) {
    Pool* pool = FindPool(poolName);
    if (!pool) throw engine::ArgumentException("No such pool named " + poolName);
    return Take(*pool, position, rotation);
}

GameObject* PoolManager::Take(Pool& pool, const engine::Vector3& position,
                              const engine::Quaternion& rotation) {
    PoolConfig& config = pool.config;
    std::vector<Idle>& freeList = pool.idle;
    // Idle objects destroyed behind the pool's back are forgotten as the take reaches them.
    GameObject* o = nullptr;
    while (!freeList.empty() && !(o = freeList.back().object.Get())) freeList.pop_back();
    if (freeList.empty()) {
        const int used = config.ItemsInUse();
        const int maximum = config.MaximumCount;
        if (used >= maximum) {
            engine::Log::Warning(engine::Format(
                "PoolManager: pool, named {0} exceed maximum object count {1}", pool.name, maximum));
            return nullptr;
        }
        for (int i = used, target = std::min(maximum, 2 * used); i < target; ++i) InitObject(pool);
        // A pool made with no objects and nothing in use: grow by one rather than fail.
        if (freeList.empty() && used == 0) InitObject(pool);
        if (freeList.empty()) throw engine::ArgumentException("No such pool named " + pool.name);
        o = freeList.back().object.Get();
    }

    const BodyCache body = freeList.back().body;
    Park(o, nullptr);
    o->GetTransform()->SetPositionAndRotation(position, rotation);
    const float takenAt = IsDebug ? engine::Time::TimeSinceLevelLoad() : 0.0f;
    AddUse(o, InUse{Key(o), &pool, ++takes_, o, takenAt, false, body});
    freeList.pop_back();
    config.SetItemsInUse(config.ItemsInUse() + 1);
    o->SetActive(true);  // activation callbacks run before Init
    if (!config.InitableComponents.empty()) CallInitables(pool, o, true);
    ++ItemInUseCount;
    return o;
}

// Once per IInitable component of the object, in component order: a root holding two components of one
// type, or of a type and its subclass, must not be initialised twice.
void PoolManager::CallInitables(Pool& pool, GameObject* o, bool init) {
    const PoolConfig& config = pool.config;
    if (config.InitableComponents.empty()) return;
    if (pool.initableTypes.size() != config.InitableComponents.size() ||
        std::find(pool.initableTypes.begin(), pool.initableTypes.end(), nullptr) !=
            pool.initableTypes.end()) {
        pool.initableTypes.clear();
        for (std::type_index t : config.InitableComponents)
            pool.initableTypes.push_back(engine::TypeRegistry::Find(t));
    }
    for (engine::Component* c : std::vector<engine::Component*>(o->Components())) {
        if (!engine::IsAlive(c)) continue;
        auto* initable = dynamic_cast<IInitable*>(c);
        if (!initable) continue;
        bool listed = false;
        for (size_t i = 0; i < config.InitableComponents.size() && !listed; ++i)
            listed = Matches(c, config.InitableComponents[i], pool.initableTypes[i]);
        if (!listed) continue;
        engine::Runtime::SafeCall(c, init ? "Init" : "DeInit",
                                  [&] { init ? initable->Init() : initable->DeInit(); });
    }
}

// ---- returns ----

bool PoolManager::ReturnToPool(engine::Component* o) {
    return o && ReturnToPool(o->GetGameObject());
}

bool PoolManager::ReturnToPool(GameObject* o) {
    if (!engine::IsAlive(o)) return false;
    InUse* use = FindUse(o);
    if (!use) return false;
    // Asked again from one of its own before-return callbacks: it must not reach the free list twice.
    if (use->returning) return false;
    use->returning = true;

    ResetInertia(o, use->body.body, use->body.componentsVersion);
    if (eventProcessor_.InvokeBeforeReturnToPoolEvents(o)) {
        // Callbacks may take and return other objects: look the entry up again.
        use = FindUse(o);
        if (!use) return false;
    }
    use->returning = false;
    Pool& pool = *use->pool;
    PoolConfig& config = pool.config;
    if (!engine::IsAlive(o)) {  // a callback destroyed it: nothing left to park
        config.SetItemsInUse(config.ItemsInUse() - 1);
        EraseUse(o);
        --ItemInUseCount;
        return false;
    }
    o->SetActive(false);  // deactivation callbacks run now
    config.SetItemsInUse(config.ItemsInUse() - 1);
    if (!config.InitableComponents.empty()) CallInitables(pool, o, false);
    // DeInit may have taken others, so the entry is looked up again.
    BodyCache body;
    if (const InUse* now = FindUse(o)) body = now->body;
    EraseUse(o);
    pool.idle.push_back(Idle{o, body});
    if (GameObject* holder = config.Wrapper()) Park(o, holder->GetTransform());
    o->GetTransform()->SetPosition(engine::Vector3::Zero());
    --ItemInUseCount;
    return true;
}

bool PoolManager::ReturnToPoolWithDelay(engine::Component* o, float timeDelay) {
    return o && ReturnToPoolWithDelay(o->GetGameObject(), timeDelay);
}

bool PoolManager::ReturnToPoolWithDelay(GameObject* o, float timeDelay) {
    if (!engine::IsAlive(o)) return false;
    const InUse* use = FindUse(o);
    if (!use) return false;
    StartRoutine(DelayedReturn(o, use->take, timeDelay));
    return true;
}

engine::Routine PoolManager::DelayedReturn(Ref<GameObject> o, uint64_t take, float delay) {
    co_await engine::WaitForSeconds{delay};
    GameObject* go = o.Get();
    if (!go) co_return;
    const InUse* use = FindUse(go);
    if (use && use->take == take) ReturnToPool(go);
}

bool PoolManager::AddBeforeReturnEvent(engine::Component* object, PoolEvent poolEvent) {
    return object && AddBeforeReturnEvent(object->GetGameObject(), std::move(poolEvent));
}

bool PoolManager::AddBeforeReturnEvent(GameObject* object, PoolEvent poolEvent) {
    if (!IsInUse(object) || !engine::IsAlive(object)) return false;
    eventProcessor_.AddBeforeReturnToPoolEvent(object, std::move(poolEvent));
    return true;
}

// ---- lookups ----

GameObject* PoolManager::PrefabOf(const GameObject* o) const {
    const InUse* use = o ? FindUse(o) : nullptr;
    return use ? use->pool->config.Prefab.Get() : nullptr;
}

PoolConfig* PoolManager::GetConfig(const GameObject* prefab) {
    return prefab ? GetConfig(prefab->GetName()) : nullptr;
}

PoolConfig* PoolManager::GetConfig(const std::string& poolName) {
    Pool* pool = FindPool(poolName);
    return pool ? &pool->config : nullptr;
}

size_t PoolManager::IdleCount(const std::string& poolName) const {
    auto it = pools_.find(poolName);
    if (it == pools_.end()) return 0;
    const auto& idle = it->second.idle;
    return static_cast<size_t>(
        std::count_if(idle.begin(), idle.end(), [](const Idle& i) { return bool(i.object); }));
}

void PoolManager::Report() {
    if (!IsDebug) return;
    DebugArray.clear();
    for (const InUse& use : itemsInUse_) {
        GameObject* go = use.object.Get();
        if (!go) continue;
        DebugArray.push_back(go);
        engine::Log::Info(engine::Format("{0} {1}\n", use.takenAt, go->DebugName()), this);
    }
}

void PoolManager::Register(engine::TypeRegistry& r) {
    r.Type<PoolManager>("DunorGame.GlobalComponent.PoolManager")
        .Base<engine::Behaviour>()
        .Field("IsDebug", &PoolManager::IsDebug)
        .ExecutionOrder(-100);
}

}  // namespace DunorGame::GlobalComponent
