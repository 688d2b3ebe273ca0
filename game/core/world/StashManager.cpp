#include "game/core/world/StashManager.h"

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "game/core/world/SectorManager.h"

namespace DunorGame::GlobalComponent {

using engine::GameObject;
using engine::Ref;

namespace {

Ref<StashManager>& TheInstance() {
    static Ref<StashManager> instance;
    return instance;
}

// The kinds gathered, by registered name: props, respawn points and traffic lights live in modules that
// may not be linked into every program.
constexpr const char* kPropType = "DunorGame.GlobalComponent.PseudoDynamicObject";
constexpr const char* kRespawnerType = "DunorGame.GlobalComponent.ObjectRespawner";
constexpr const char* kTrafficLightType = "DunorGame.Traffic.TrafficLight";

int CountOf(const GameObject* go, const engine::TypeInfo* type) {
    int n = 0;
    for (const engine::Component* c : go->Components())
        if (engine::IsAlive(c) && c->GetType() && c->GetType()->IsA(type)) ++n;
    return n;
}

bool HasActive(const GameObject* go, const engine::TypeInfo* type) {
    return type && go->ActiveInHierarchy() && CountOf(go, type) > 0;
}

}  // namespace

StashManager* StashManager::Instance() {
    StashManager* m = TheInstance().Get();
    if (!m) throw engine::InvalidOperationException("StashManager is not initialized");
    return m;
}

bool StashManager::HasInstance() {
    return TheInstance().Get() != nullptr;
}

void StashManager::Awake() {
    if (!TheInstance()) TheInstance() = this;
}

void StashManager::Start() {
    SectorManager* sectors = SectorManager::Instance();
    const std::vector<int> active = sectors->GetAllActiveSectors();
    for (const Ref<GameObject>& ref : ObjectsToManage) {
        GameObject* go = ref.Get();
        if (!go) continue;
        const int s = sectors->GetSector(go->GetTransform()->Position());
        objectsMap_[s].push_back(go);
        go->SetActive(std::find(active.begin(), active.end(), s) != active.end());
    }
    sectors->AddOnActivateListener([this](const std::vector<int>& s) { SectorsToUnstash(s); }, this);
    sectors->AddOnDeactivateListener([this](const std::vector<int>& s) { SectorsToStash(s); }, this);
    ObjectsToManage.clear();
}

void StashManager::ToggleSectorsObjects(const std::vector<int>& sectors, bool toggle) {
    for (int s : sectors) {
        auto it = objectsMap_.find(s);
        if (it == objectsMap_.end()) continue;
        for (const Ref<GameObject>& ref : it->second)
            if (GameObject* go = ref.Get()) go->SetActive(toggle);
    }
}

std::vector<GameObject*> StashManager::ObjectsOf(int sector) const {
    std::vector<GameObject*> out;
    auto it = objectsMap_.find(sector);
    if (it == objectsMap_.end()) return out;
    for (const Ref<GameObject>& ref : it->second)
        if (GameObject* go = ref.Get()) out.push_back(go);
    return out;
}

int StashManager::ActiveObjectCount() const {
    int n = 0;
    for (const auto& [sector, objects] : objectsMap_)
        for (const Ref<GameObject>& ref : objects)
            if (GameObject* go = ref.Get(); go && go->ActiveSelf()) ++n;
    return n;
}

void StashManager::UpdateObjects() {
    const engine::TypeInfo* prop = engine::TypeRegistry::FindByName(kPropType);
    const engine::TypeInfo* respawner = engine::TypeRegistry::FindByName(kRespawnerType);
    const engine::TypeInfo* light = engine::TypeRegistry::FindByName(kTrafficLightType);

    std::vector<GameObject*> found;
    int props = 0;
    if (GameObject* root = RootCity.Get(); root && prop) {
        root->VisitHierarchy(false, [&](const GameObject* go) {
            const int n = CountOf(go, prop);
            for (int i = 0; i < n; ++i) found.push_back(const_cast<GameObject*>(go));
            props += n;
            return true;
        });
    }
    engine::Scene* scene = GetGameObject()->GetScene();
    for (const engine::TypeInfo* type : {respawner, light}) {
        if (!type) continue;
        engine::Runtime::Get().ForEachObject(false, [&](GameObject* go) {
            if (go->GetScene() == scene && HasActive(go, type)) found.push_back(go);
            return true;
        });
    }

    std::vector<Ref<GameObject>> kept;
    for (const Ref<GameObject>& ref : ObjectsToManage) {
        GameObject* go = ref.Get();
        if (!go) continue;  // destroyed entries are dropped
        auto it = std::find(found.begin(), found.end(), go);
        if (it != found.end()) found.erase(it);
        kept.push_back(go);
    }
    const int added = static_cast<int>(found.size());
    for (GameObject* go : found) kept.push_back(go);
    ObjectsToManage = std::move(kept);
    engine::Log::Info(engine::Format("Added {0}/{1} Managing objects found. \nManaging objects: {2}", added,
                                     props, ObjectsToManage.size()),
                      this);
}

void StashHelper::UpdateObjects() {
    if (StashManager* m = GetComponent<StashManager>()) m->UpdateObjects();
}

void StashManager::Register(engine::TypeRegistry& r) {
    r.Type<StashManager>("DunorGame.GlobalComponent.StashManager")
        .Base<engine::Behaviour>()
        .Field("RootCity", &StashManager::RootCity)
        .Field("ObjectsToManage", &StashManager::ObjectsToManage)
        .Method("UpdateObjects", &StashManager::UpdateObjects)
        .ExecutionOrder(-90);
}

void StashHelper::Register(engine::TypeRegistry& r) {
    r.Type<StashHelper>("DunorGame.GlobalComponent.StashHelper")
        .Base<engine::Behaviour>()
        .Method("UpdateObjects", &StashHelper::UpdateObjects);
}

}  // namespace DunorGame::GlobalComponent
