/*
 * Holds one navigation mesh at a time, decides when it is built, replaced or dropped, and runs
 * carving and agent movement on it each frame. A new mesh or a failed build goes through Adopt,
 * which resets the scene flags and raises the generation; BuildForScene then sets its own flags
 * again. World builds lazily, when a build is due or the active scene has changed, while an unload
 * drops the mesh and marks a build as due. AfterUpdate applies carving before it steps the agents,
 * so they move on the mesh as just carved.
 */
#include "engine/nav/NavModule.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshWorld.h"
#ifdef DUNOR_NAV_SCENE_COLLIDERS
#include "engine/nav/NavSceneGeometry.h"
#endif

namespace engine {

namespace {

// Matches by object id and drops dead references in the same pass. The item must not be null, as
// its id is read first.
template <class T>
void Erase(std::vector<Ref<T>>& list, T* item) {
    const ObjectId id = item->Id();
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Ref<T>& r) { return r.Id() == id || !r; }),
               list.end());
}

template <class T>
void Compact(std::vector<Ref<T>>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<T>& r) { return !r; }), list.end());
}

}  // namespace

NavModule* NavModule::Install(Runtime& runtime) {
    if (auto* existing = runtime.GetModule<NavModule>()) return existing;
    return static_cast<NavModule*>(runtime.AddModule(std::make_unique<NavModule>(), kOrder));
}

NavModule* NavModule::Require() {
    Runtime* rt = Runtime::Current();
    return rt ? Install(*rt) : nullptr;
}

NavModule::NavModule() {
    // An area's index is also its bit in the masks FillFilter takes, so the order counts: index 1
    // has to stay the area RecastAreaOf stores as 0. The other twelve names stay empty.
    areaNames_ = {"Walkable", "Not Walkable", "Jump", "Water"};
    areaCosts_.fill(1.0f);
    areaCosts_[2] = 2.0f;
#ifdef DUNOR_NAV_SCENE_COLLIDERS
    geometrySource_ = [](Scene& scene, const NavMeshBuildSettings&) { return GatherSceneGeometry(scene); };
#endif
}

// Defined here because unique_ptr needs the complete NavMeshWorld to delete it, and the header
// only declares that class.
NavModule::~NavModule() = default;

bool NavModule::HasMesh() const { return world_ != nullptr; }

// Clearing sceneBuildDue_ even for a null world keeps World from repeating a failed build every
// frame.
void NavModule::Adopt(std::unique_ptr<NavMeshWorld> world, Scene* scene) {
    world_ = std::move(world);
    builtFor_ = scene;
    sceneMesh_ = false;
    sceneBuildDue_ = false;
    ++generation_;
}

bool NavModule::Build(const NavMeshSourceGeometry& geometry, const NavMeshBuildSettings& buildSettings) {
    auto world = std::make_unique<NavMeshWorld>();
    std::string error;
    Runtime* rt = Runtime::Current();
    if (!world->Build(geometry, buildSettings, error)) {
        Log::Error("navigation mesh build failed: " + error);
        Adopt(nullptr, rt ? rt->ActiveScene() : nullptr);
        return false;
    }
    Adopt(std::move(world), rt ? rt->ActiveScene() : nullptr);
    return true;
}

bool NavModule::BuildForScene(Scene* scene) {
    if (!scene) {
        Runtime* rt = Runtime::Current();
        scene = rt ? rt->ActiveScene() : nullptr;
    }
    if (!scene) return false;
    const std::string baked = Assets::FullPath("nav/" + scene->Name() + ".bin");
    // Probed first so that a scene without a baked file stays quiet, since LoadBaked logs an
    // error. A file that exists but fails to load falls through to the geometry.
    if (std::FILE* f = std::fopen(baked.c_str(), "rb")) {
        std::fclose(f);
        if (LoadBaked(baked)) {
            // LoadBaked has adopted the mesh for the active scene and cleared sceneMesh_, so both
            // are set again for the scene asked for.
            builtFor_ = scene;
            sceneMesh_ = true;
            return true;
        }
    }
    NavMeshSourceGeometry geometry;
    if (geometrySource_) geometry = geometrySource_(*scene, settings);
    bool ok = false;
    if (geometry.Empty()) {
        Log::Warning("navigation mesh: scene \"" + scene->Name() + "\" has no static geometry to walk on");
        Adopt(nullptr, scene);
    } else {
        ok = Build(geometry, settings);
    }
    // Set after a failure too: World then takes this scene as handled instead of trying again on
    // each call.
    builtFor_ = scene;
    sceneMesh_ = true;
    return ok;
}

bool NavModule::SaveBaked(const std::string& file) const {
    std::string error;
    if (!world_) error = "there is no navigation mesh to save";
    if (world_ && world_->Save(file, error)) return true;
    Log::Error("navigation mesh bake failed: " + error);
    return false;
}

bool NavModule::LoadBaked(const std::string& file) {
    auto world = std::make_unique<NavMeshWorld>();
    std::string error;
    Runtime* rt = Runtime::Current();
    // Unlike Build, a failure here keeps the current mesh and its generation.
    if (!world->Load(file, error)) {
        Log::Error("navigation mesh load failed: " + error);
        return false;
    }
    Adopt(std::move(world), rt ? rt->ActiveScene() : nullptr);
    return true;
}

// Leaves no build due, so World does not bring the mesh back by itself until the scene it was
// built for unloads.
void NavModule::Clear() { Adopt(nullptr, builtFor_); }

NavMeshWorld* NavModule::World() {
    Runtime* rt = Runtime::Current();
    Scene* active = rt ? rt->ActiveScene() : nullptr;
    // Only a mesh from BuildForScene follows the active scene; one given through Build or
    // LoadBaked outlasts such a switch.
    if (sceneMesh_ && active && active != builtFor_) sceneBuildDue_ = true;
    if (sceneBuildDue_ && active) {
        sceneBuildDue_ = false;
        BuildForScene(active);
    }
    return world_.get();
}

void NavModule::OnSceneUnloading(Scene& scene) {
    if (&scene != builtFor_) return;
    // Does not go through Adopt, which would clear the build flag that has to be set here.
    world_.reset();
    builtFor_ = nullptr;
    sceneMesh_ = false;
    sceneBuildDue_ = true;
    ++generation_;
}

void NavModule::ApplyCarving(float dt) {
    NavMeshWorld* world = world_.get();
    if (!world) return;
    Compact(obstacles_);
    // Walks a copy, so the loop stays valid if an obstacle's update registers or unregisters one.
    // Get is tested again for those gone since Compact.
    for (const Ref<NavMeshObstacle>& o : std::vector<Ref<NavMeshObstacle>>(obstacles_))
        if (NavMeshObstacle* obstacle = o.Get()) obstacle->UpdateCarving(*this, *world, dt);
    if (world->ApplyCarving()) ++carveVersion_;
}

void NavModule::AfterUpdate() {
    // Only agents and obstacles make a scene's mesh worth building; a removal still has to land.
    NavMeshWorld* world = agents_.empty() && obstacles_.empty() ? world_.get() : World();
    if (!world) return;
    const float dt = Time::DeltaTime();
    ApplyCarving(dt);
    Compact(agents_);
    for (const Ref<NavMeshAgent>& a : std::vector<Ref<NavMeshAgent>>(agents_))
        if (NavMeshAgent* agent = a.Get(); agent && agent->IsActiveAndEnabled()) agent->Step(dt);
}

int NavModule::AreaFromName(std::string_view name) const {
    // The lowest matching index wins; unnamed areas are skipped.
    for (int i = 0; i < kAreaCount; ++i)
        if (!areaNames_[i].empty() && areaNames_[i] == name) return i;
    return -1;
}

const std::string& NavModule::AreaName(int area) const {
    static const std::string kNone;
    return area >= 0 && area < kAreaCount ? areaNames_[area] : kNone;
}

void NavModule::SetAreaName(int area, std::string name) {
    if (area >= 0 && area < kAreaCount) areaNames_[area] = std::move(name);
}

float NavModule::AreaCost(int area) const { return area >= 0 && area < kAreaCount ? areaCosts_[area] : 0.0f; }

void NavModule::SetAreaCost(int area, float cost) {
    // The search's heuristic assumes no cost below 1.
    if (area >= 0 && area < kAreaCount) areaCosts_[area] = std::max(cost, 1.0f);
}

void NavModule::FillFilter(dtQueryFilter& filter, int areaMask) const {
    // One bit per area: mask 9 admits areas 0 and 3, and -1 becomes 0xffff, which admits all
    // sixteen.
    filter.setIncludeFlags(static_cast<unsigned short>(static_cast<uint32_t>(areaMask) & 0xffffu));
    filter.setExcludeFlags(0);
    for (int i = 0; i < kAreaCount; ++i) filter.setAreaCost(i, areaCosts_[i]);
}

void NavModule::Register(NavMeshAgent* agent) {
    // Erased first so that registering twice still leaves one entry, now at the end of the list.
    Erase(agents_, agent);
    agents_.push_back(agent);
}

void NavModule::Unregister(NavMeshAgent* agent) { Erase(agents_, agent); }

void NavModule::Register(NavMeshObstacle* obstacle) {
    Erase(obstacles_, obstacle);
    obstacles_.push_back(obstacle);
}

void NavModule::Unregister(NavMeshObstacle* obstacle) { Erase(obstacles_, obstacle); }

}  // namespace engine
