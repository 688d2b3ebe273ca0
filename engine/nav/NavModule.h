#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavMeshSourceGeometry.h"
#include "engine/nav/NavMeshTypes.h"

class dtQueryFilter;

namespace engine {

class NavMeshAgent;
class NavMeshObstacle;
class NavMeshWorld;
class Scene;

// The navigation service of a runtime: owns the mesh of the loaded scene, applies carving, and
// moves the agents once the frame's updates have run. Game code goes through NavMesh and the
// components; this class is their back end.
class NavModule final : public RuntimeModule {
public:
    static constexpr int kOrder = 350;
    static constexpr int kAreaCount = 16;

    // Idempotent: returns the module already installed.
    static NavModule* Install(Runtime& runtime);
    // The running runtime's module, installed on first use; null when no runtime exists.
    static NavModule* Require();

    NavModule();
    ~NavModule() override;

    const char* Name() const override { return "nav"; }
    void AfterUpdate() override;
    void OnSceneUnloading(Scene& scene) override;

    // Building. A failed build logs why and leaves no mesh.
    bool Build(const NavMeshSourceGeometry& geometry, const NavMeshBuildSettings& buildSettings);
    // The baked file assets/nav/<scene>.bin when there is one, else the scene's static geometry.
    bool BuildForScene(Scene* scene);
    bool SaveBaked(const std::string& file) const;
    bool LoadBaked(const std::string& file);
    void Clear();
    bool HasMesh() const;
    // What BuildForScene builds from when there is no baked file.
    using GeometrySource = std::function<NavMeshSourceGeometry(Scene&, const NavMeshBuildSettings&)>;
    void SetGeometrySource(GeometrySource source) { geometrySource_ = std::move(source); }
    NavMeshBuildSettings settings;

    // The mesh. Before any build, after the scene's unload, or when the active scene is no longer
    // the one a scene mesh was built for, the active scene's mesh is built first.
    NavMeshWorld* World();
    // The mesh as it is, without building.
    NavMeshWorld* CurrentWorld() const { return world_.get(); }
    // Grows with every new mesh, so that holders of polygon references know to let go.
    uint64_t Generation() const { return generation_; }
    // Grows whenever carving rebuilt tiles.
    uint64_t CarveVersion() const { return carveVersion_; }
    // Applies obstacle changes now rather than after the frame's updates; dt feeds the obstacles'
    // rest timers.
    void ApplyCarving(float dt = 0);

    int AreaFromName(std::string_view name) const;
    const std::string& AreaName(int area) const;
    void SetAreaName(int area, std::string name);
    float AreaCost(int area) const;
    void SetAreaCost(int area, float cost);
    // Polygons of the areas in the mask pass, at the areas' costs.
    void FillFilter(dtQueryFilter& filter, int areaMask) const;

    void Register(NavMeshAgent* agent);
    void Unregister(NavMeshAgent* agent);
    void Register(NavMeshObstacle* obstacle);
    void Unregister(NavMeshObstacle* obstacle);

private:
    void Adopt(std::unique_ptr<NavMeshWorld> world, Scene* scene);

    std::unique_ptr<NavMeshWorld> world_;
    Scene* builtFor_ = nullptr;
    bool sceneMesh_ = false;  // built by BuildForScene rather than from given geometry or a file
    bool sceneBuildDue_ = true;
    uint64_t generation_ = 0;
    uint64_t carveVersion_ = 0;
    GeometrySource geometrySource_;
    std::array<std::string, kAreaCount> areaNames_;
    std::array<float, kAreaCount> areaCosts_;
    std::vector<Ref<NavMeshAgent>> agents_;
    std::vector<Ref<NavMeshObstacle>> obstacles_;
};

}  // namespace engine
