#include "game/core/pool/PoolManager.h"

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

// UI objects (rectangle transforms) are re-parented without keeping their world placement.
void Park(GameObject* o, engine::Transform* parent) {
    engine::Transform* t = o->GetTransform();
    const bool plain = t->GetType() == engine::TypeRegistry::Of<engine::Transform>();
    t->SetParent(parent, plain);
}

// A component "of that type or derived from it", by registered type where known.
bool Matches(const engine::Component* c, std::type_index type) {
    if (std::type_index(typeid(*c)) == type) return true;
    const engine::TypeInfo* wanted = engine::TypeRegistry::Find(type);
    const engine::TypeInfo* actual = c->GetType();
    return wanted && actual && actual->IsA(wanted);
}

// A body spun or reshaped by its last owner starts the next take with the inertia of its colliders.
void ResetInertia(GameObject* o) {
    if (auto* body = o->GetComponent<engine::Rigidbody>()) body->ResetInertiaTensor();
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
    if (poolConfigsByName_.count(name)) return;
    if (name.find("(Clone)") != std::string::npos)
        throw engine::ArgumentException("Prefab based objects are only allowed");

    PoolConfig config(prefab, initialCount);
    for (const engine::Component* c : prefab->Components())
        if (dynamic_cast<const IInitable*>(c)) config.InitableComponents.emplace_back(typeid(*c));

    GameObject* holder = GameObject::Create(name + "_Pool", GetGameObject()->GetScene());
    holder->GetTransform()->SetParent(GetTransform(), false);
    holder->GetTransform()->SetPosition(engine::Vector3::Zero());
    config.SetWrapper(holder);

    std::vector<Ref<GameObject>>& freeList = storage_[name];
    for (int i = 0; i < initialCount; ++i) InitObject(config, freeList);
    poolConfigsByName_.insert_or_assign(name, std::move(config));
}

void PoolManager::InitObject(PoolConfig& config, std::vector<Ref<GameObject>>& freeList) {
    GameObject* prefab = config.Prefab.Get();
    GameObject* holder = config.Wrapper();
    if (!prefab || !holder) return;
    GameObject* o =
        engine::Instantiate(prefab);  // its creation callbacks run now when the template is active
    Park(o, holder->GetTransform());
    o->GetTransform()->SetPosition(engine::Vector3::Zero());
    o->SetActive(false);
    freeList.push_back(o);
    ++TotalItemsCount;
}

GameObject* PoolManager::GetFromPool(GameObject* prefab) {
    return GetFromPool(prefab, engine::Vector3::Zero(), engine::Quaternion::Identity());
}

GameObject* PoolManager::GetFromPool(GameObject* prefab, const engine::Vector3& position,
                                     const engine::Quaternion& rotation) {
    InitPoolingPrefab(prefab, 2);
    return GetFromPoolNotInitable(prefab->GetName(), position, rotation);
}

GameObject* PoolManager::GetFromPoolNotInitable(const std::string& poolName, const engine::Vector3& position,
                                                const engine::Quaternion& rotation) {
    auto cfg = poolConfigsByName_.find(poolName);
    if (cfg == poolConfigsByName_.end()) throw engine::ArgumentException("No such pool named " + poolName);
    PoolConfig& config = cfg->second;
    std::vector<Ref<GameObject>>& freeList = storage_[poolName];
    // Idle objects destroyed behind the pool's back are forgotten.
    std::erase_if(freeList, [](const Ref<GameObject>& r) { return !r; });
    if (freeList.empty()) {
        const int used = config.ItemsInUse();
        const int maximum = config.MaximumCount;
        if (used >= maximum) {
            engine::Log::Warning(engine::Format(
                "PoolManager: pool, named {0} exceed maximum object count {1}", poolName, maximum));
            return nullptr;
        }
        for (int i = used, target = std::min(maximum, 2 * used); i < target; ++i)
            InitObject(config, freeList);
        // A pool made with no objects and nothing in use: grow by one rather than fail.
        if (freeList.empty() && used == 0) InitObject(config, freeList);
        if (freeList.empty()) throw engine::ArgumentException("No such pool named " + poolName);
    }

    GameObject* o = freeList.back().Get();
    Park(o, nullptr);
    o->GetTransform()->SetPositionAndRotation(position, rotation);
    const float takenAt = IsDebug ? engine::Time::TimeSinceLevelLoad() : 0.0f;
    itemsInUse_[Key(o)] = InUse{poolName, ++takes_, o, takenAt};
    freeList.pop_back();
    config.SetItemsInUse(config.ItemsInUse() + 1);
    o->SetActive(true);  // activation callbacks run before Init
    CallInitables(config, o, true);
    ++ItemInUseCount;
    return o;
}

// Once per IInitable component of the object, in component order: a root holding two components of one
// type, or of a type and its subclass, must not be initialised twice.
void PoolManager::CallInitables(const PoolConfig& config, GameObject* o, bool init) {
    if (config.InitableComponents.empty()) return;
    for (engine::Component* c : std::vector<engine::Component*>(o->Components())) {
        if (!engine::IsAlive(c)) continue;
        auto* initable = dynamic_cast<IInitable*>(c);
        if (!initable) continue;
        bool listed = false;
        for (std::type_index t : config.InitableComponents) listed = listed || Matches(c, t);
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
    const uint64_t key = Key(o);
    auto it = itemsInUse_.find(key);
    if (it == itemsInUse_.end()) return false;
    // Asked again from one of its own before-return callbacks: it must not reach the free list twice.
    if (!returning_.insert(key).second) return false;

    ResetInertia(o);
    eventProcessor_.InvokeBeforeReturnToPoolEvents(o);
    returning_.erase(key);
    // Callbacks may take and return other objects: look the entry up again.
    const std::string pool = itemsInUse_.at(key).pool;
    PoolConfig& config = poolConfigsByName_.at(pool);
    if (!engine::IsAlive(o)) {  // a callback destroyed it: nothing left to park
        config.SetItemsInUse(config.ItemsInUse() - 1);
        itemsInUse_.erase(key);
        --ItemInUseCount;
        return false;
    }
    o->SetActive(false);  // deactivation callbacks run now
    config.SetItemsInUse(config.ItemsInUse() - 1);
    CallInitables(config, o, false);
    itemsInUse_.erase(key);
    storage_[pool].push_back(o);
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
    auto it = itemsInUse_.find(Key(o));
    if (it == itemsInUse_.end()) return false;
    StartRoutine(DelayedReturn(o, it->second.take, timeDelay));
    return true;
}

engine::Routine PoolManager::DelayedReturn(Ref<GameObject> o, uint64_t take, float delay) {
    co_await engine::WaitForSeconds{delay};
    GameObject* go = o.Get();
    if (!go) co_return;
    auto it = itemsInUse_.find(Key(go));
    if (it != itemsInUse_.end() && it->second.take == take) ReturnToPool(go);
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
    if (!IsInUse(o)) return nullptr;
    auto cfg = poolConfigsByName_.find(itemsInUse_.at(Key(o)).pool);
    return cfg == poolConfigsByName_.end() ? nullptr : cfg->second.Prefab.Get();
}

PoolConfig* PoolManager::GetConfig(const GameObject* prefab) {
    return prefab ? GetConfig(prefab->GetName()) : nullptr;
}

PoolConfig* PoolManager::GetConfig(const std::string& poolName) {
    auto it = poolConfigsByName_.find(poolName);
    return it == poolConfigsByName_.end() ? nullptr : &it->second;
}

size_t PoolManager::IdleCount(const std::string& poolName) const {
    auto it = storage_.find(poolName);
    return it == storage_.end() ? 0 : it->second.size();
}

void PoolManager::Report() {
    if (!IsDebug) return;
    DebugArray.clear();
    for (const auto& [key, use] : itemsInUse_) {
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
