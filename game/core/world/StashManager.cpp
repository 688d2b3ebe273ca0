#include "game/core/world/StashManager.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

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
        const engine::Vector3 at = go->GetTransform()->Position();
        const int s = sectors->GetSector(at);
        const size_t slot = static_cast<size_t>(s + 1);
        if (slot >= bySector_.size()) {
            bySector_.resize(slot + 1);
            wanted_.resize(slot + 1, 0);
        }
        bySector_[slot].push_back({ref, at});
        const bool on = std::find(active.begin(), active.end(), s) != active.end();
        wanted_[slot] = on;
        go->SetActive(on);
    }
    sectors->AddOnActivateListener([this](const std::vector<int>& s) { QueueSectors(s, true); }, this);
    sectors->AddOnDeactivateListener([this](const std::vector<int>& s) { QueueSectors(s, false); }, this);
    ObjectsToManage.clear();
}

const std::vector<StashManager::Filed>* StashManager::FiledIn(int sector) const {
    if (sector < -1 || static_cast<size_t>(sector + 1) >= bySector_.size()) return nullptr;
    const std::vector<Filed>& list = bySector_[static_cast<size_t>(sector + 1)];
    return list.empty() ? nullptr : &list;
}

void StashManager::ToggleSectorsObjects(const std::vector<int>& sectors, bool toggle) {
    for (int s : sectors) {
        const std::vector<Filed>* list = FiledIn(s);
        if (!list) continue;
        wanted_[static_cast<size_t>(s + 1)] = toggle;
        DropPending(s);
        for (const Filed& f : *list)
            if (GameObject* go = f.object.Get()) go->SetActive(toggle);
    }
}

void StashManager::QueueSectors(const std::vector<int>& sectors, bool toggle) {
    // Without a budget, or without the frame callback that spends it, the switch happens now.
    if (SwitchesPerFrame <= 0 || !IsActiveAndEnabled()) {
        ToggleSectorsObjects(sectors, toggle);
        return;
    }
    for (int s : sectors) {
        const std::vector<Filed>* list = FiledIn(s);
        if (!list) continue;
        wanted_[static_cast<size_t>(s + 1)] = toggle;
        // A sector queued again (it changed back) is queued once: its objects reach its latest state.
        DropPending(s);
        for (const Filed& f : *list) pending_.push_back({f.object, f.position, s, toggle, 0.0f});
        pendingSorted_ = false;
    }
}

bool StashManager::Wanted(int sector) const {
    const size_t slot = static_cast<size_t>(sector + 1);
    return sector >= -1 && slot < wanted_.size() && wanted_[slot];
}

void StashManager::DropPending(int sector) {
    std::erase_if(pending_, [sector](const PendingSwitch& p) { return p.sector == sector; });
}

void StashManager::SortPending() {
    if (pendingSorted_) return;
    pendingSorted_ = true;
    engine::Vector3 viewer;
    if (SectorManager::HasInstance()) viewer = SectorManager::Instance()->DynamicWorldCenter();
    // What the viewer is coming to see goes first, nearest first; what it leaves behind can wait. The
    // order is sorted as whole-number keys with the queue position last, which keeps equal distances in
    // queue order and leaves no room for a distance that is not a number to upset the sort.
    order_.clear();
    for (size_t i = 0; i < pending_.size(); ++i) {
        PendingSwitch& p = pending_[i];
        p.on = Wanted(p.sector);
        p.distance = (p.position - viewer).SqrMagnitude();
        const uint64_t key = (uint64_t{p.on ? 0u : 1u} << 32) | std::bit_cast<uint32_t>(p.distance);
        order_.push_back({key, static_cast<uint32_t>(i)});
    }
    std::sort(order_.begin(), order_.end());
    sorted_.clear();
    for (const auto& [key, index] : order_) sorted_.push_back(pending_[index]);
    pending_.swap(sorted_);
}

void StashManager::Update() {
    if (pending_.empty()) return;
    const int viewer = SectorManager::HasInstance() ? SectorManager::Instance()->ViewerSector() : -1;
    // Objects of the viewer's sector may sit anywhere in the queue only after it changed or the viewer
    // moved; otherwise this frame's share is the front of the queue.
    const bool ordering = !pendingSorted_;
    const bool wholeQueue = ordering || viewer != scannedViewer_;
    SortPending();
    scannedViewer_ = viewer;
    // The frame that orders a new change has spent about two switches on it already (the first switches
    // after a crossing also reach colder memory than the rest), so it switches half as many.
    int budget = std::numeric_limits<int>::max();
    if (SwitchesPerFrame > 0) budget = ordering ? (SwitchesPerFrame + 1) / 2 : SwitchesPerFrame;
    // This frame's switches are taken out first: their callbacks may queue or toggle sectors again. An
    // object is looked at only when its turn has come, so that going through the queue for the viewer's
    // sector reads nothing but the queue.
    batch_.clear();
    size_t kept = 0, next = 0;
    for (; next < pending_.size() && (wholeQueue || budget > 0); ++next) {
        const PendingSwitch& p = pending_[next];
        const bool now =
            viewer >= 0 && p.sector == viewer;  // the viewer's own sector is never left for later
        if (!now && budget <= 0) {
            pending_[kept++] = p;
            continue;
        }
        const GameObject* go = p.object.Get();
        if (!go || go->ActiveSelf() == p.on) continue;  // gone, or nothing to switch
        batch_.push_back(p);
        if (!now) --budget;
    }
    pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(kept),
                   pending_.begin() + static_cast<std::ptrdiff_t>(next));
    for (const PendingSwitch& p : batch_)
        if (GameObject* go = p.object.Get()) go->SetActive(Wanted(p.sector));
    batch_.clear();
}

std::vector<GameObject*> StashManager::ObjectsOf(int sector) const {
    std::vector<GameObject*> out;
    if (const std::vector<Filed>* list = FiledIn(sector))
        for (const Filed& f : *list)
            if (GameObject* go = f.object.Get()) out.push_back(go);
    return out;
}

int StashManager::ActiveObjectCount() const {
    int n = 0;
    for (const std::vector<Filed>& list : bySector_)
        for (const Filed& f : list)
            if (GameObject* go = f.object.Get(); go && go->ActiveSelf()) ++n;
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
        .Field("SwitchesPerFrame", &StashManager::SwitchesPerFrame)
        .Method("UpdateObjects", &StashManager::UpdateObjects)
        .ExecutionOrder(-90);
}

void StashHelper::Register(engine::TypeRegistry& r) {
    r.Type<StashHelper>("DunorGame.GlobalComponent.StashHelper")
        .Base<engine::Behaviour>()
        .Method("UpdateObjects", &StashHelper::UpdateObjects);
}

}  // namespace DunorGame::GlobalComponent
