#pragma once

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"
#include "game/core/pool/IInitable.h"
#include "game/core/pool/PoolConfig.h"
#include "game/core/pool/PoolEventProcessor.h"
#include "game/core/threads/SlowUpdateProc.h"

namespace engine {
class Rigidbody;
}

namespace DunorGame::GlobalComponent {

// Owns every object the game creates and removes during play: one pool per template, keyed by the
// template's name, made on first request with 2 objects and doubling up to 100 in use. Idle objects
// wait inactive at the origin under a holder "<template>_Pool" below the manager.
class PoolManager : public engine::Behaviour {
  public:
    using PoolEvent = PoolEventProcessor::PoolEvent;

    bool IsDebug = false;
    std::vector<engine::Ref<engine::GameObject>> DebugArray;
    int TotalItemsCount = 0;
    int ItemInUseCount = 0;

    // Throws "PoolManager is not initialized" when none is registered (a destroyed one counts as none).
    static PoolManager* Instance();
    static bool HasInstance();

    // Makes the pool unless one of the template's name exists.
    void InitPoolingPrefab(engine::GameObject* prefab, int initialCount);
    void InitPoolingPrefab(const engine::Component* prefab, int initialCount);

    // Takes from the template's pool (made on first request), placed at the origin unless a pose is
    // given; null when the pool is at its maximum.
    engine::GameObject* GetFromPool(engine::GameObject* prefab);
    engine::GameObject* GetFromPool(engine::GameObject* prefab, const engine::Vector3& position,
                                    const engine::Quaternion& rotation);
    // The copy's counterpart of a template's component.
    template <class T>
    requires std::is_base_of_v<engine::Component, T> T* GetFromPool(
        const T* prefab, const engine::Vector3& position = engine::Vector3::Zero(),
        const engine::Quaternion& rotation = engine::Quaternion::Identity()) {
        engine::GameObject* go = prefab ? GetFromPool(prefab->GetGameObject(), position, rotation) : nullptr;
        return go ? go->GetComponent<T>() : nullptr;
    }
    template <class T>
    T* GetFromPool(engine::GameObject* prefab, const engine::Vector3& position = engine::Vector3::Zero(),
                   const engine::Quaternion& rotation = engine::Quaternion::Identity()) {
        engine::GameObject* go = GetFromPool(prefab, position, rotation);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // From an existing pool; throws "No such pool named <name>" when there is none.
    engine::GameObject* GetFromPoolNotInitable(const std::string& poolName, const engine::Vector3& position,
                                               const engine::Quaternion& rotation);
    template <class T>
    T* GetFromPoolNotInitable(const std::string& poolName, const engine::Vector3& position,
                              const engine::Quaternion& rotation) {
        engine::GameObject* go = GetFromPoolNotInitable(poolName, position, rotation);
        return go ? go->GetComponent<T>() : nullptr;
    }

    // False when the object is not in use (never taken, already returned, or being returned).
    bool ReturnToPool(engine::GameObject* o);
    bool ReturnToPool(engine::Component* o);
    // The delayed return belongs to this take: if the object goes back and is taken again before the
    // delay ends, the new owner keeps it.
    bool ReturnToPoolWithDelay(engine::GameObject* o, float timeDelay);
    bool ReturnToPoolWithDelay(engine::Component* o, float timeDelay);
    bool AddBeforeReturnEvent(engine::GameObject* object, PoolEvent poolEvent);
    bool AddBeforeReturnEvent(engine::Component* object, PoolEvent poolEvent);

    engine::GameObject* PrefabOf(const engine::GameObject* o) const;
    PoolConfig* GetConfig(const engine::GameObject* prefab);
    PoolConfig* GetConfig(const std::string& poolName);
    bool IsInUse(const engine::GameObject* o) const { return o && FindUse(o) != nullptr; }
    size_t IdleCount(const std::string& poolName) const;

    void Awake() override;
    void FixedUpdate() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    // A template's pool. Pools live in a map by name, whose nodes never move, so that takes and
    // returns reach theirs through a pointer rather than a lookup by name.
    // The object's body as last found among its components, kept while they stay the same (their
    // version), so that a return needs no search; it travels with the object between lists.
    struct BodyCache {
        static constexpr uint32_t kUnknown = ~0u;
        uint32_t componentsVersion = kUnknown;
        engine::Rigidbody* body = nullptr;
    };
    struct Idle {
        engine::Ref<engine::GameObject> object;
        BodyCache body;
    };
    struct Pool {
        Pool(std::string n, PoolConfig c) : name(std::move(n)), config(std::move(c)) {}
        std::string name;
        PoolConfig config;
        std::vector<Idle> idle;
        std::vector<const engine::TypeInfo*> initableTypes;  // of config.InitableComponents, once known
    };
    struct InUse {
        uint64_t key = 0;  // the object's, as Key gives it
        Pool* pool = nullptr;
        uint64_t take = 0;  // serial of the take, for delayed returns
        engine::Ref<engine::GameObject> object;
        float takenAt = 0;       // with IsDebug: time since the scene was loaded
        bool returning = false;  // inside its before-return callbacks
        BodyCache body;
    };

    static uint64_t Key(const engine::GameObject* o) {
        return (uint64_t(o->Id().index) << 32) | o->Id().generation;
    }
    // The objects in use, by their slot in the object table: a take or a return touches two
    // arrays, with no hashing and nothing allocated once the arrays have grown.
    const InUse* FindUse(const engine::GameObject* o) const;
    InUse* FindUse(const engine::GameObject* o) {
        return const_cast<InUse*>(std::as_const(*this).FindUse(o));
    }
    void AddUse(const engine::GameObject* o, const InUse& use);
    void EraseUse(const engine::GameObject* o);
    void EraseAt(uint32_t index);
    Pool* FindPool(const std::string& name);
    // The template's pool, made on first request.
    Pool& PoolFor(engine::GameObject* prefab);
    engine::GameObject* Take(Pool& pool, const engine::Vector3& position, const engine::Quaternion& rotation);
    void InitObject(Pool& pool);
    void CallInitables(Pool& pool, engine::GameObject* o, bool init);
    void Report();
    engine::Routine DelayedReturn(engine::Ref<engine::GameObject> o, uint64_t take, float delay);

    std::map<std::string, Pool, std::less<>> pools_;
    std::unordered_map<uint64_t, Pool*> poolsByPrefab_;  // by template object, checked against the name
    uint64_t lastPrefab_ = 0;                            // the latest of them (no object has key 0)
    Pool* lastPool_ = nullptr;
    std::vector<InUse> itemsInUse_;    // packed, in no particular order
    std::vector<uint32_t> useBySlot_;  // 1 + index into itemsInUse_, 0 for none
    PoolEventProcessor eventProcessor_;
    std::optional<SlowUpdateProc> slowUpdateProc_;
    uint64_t takes_ = 0;
};

}  // namespace DunorGame::GlobalComponent
