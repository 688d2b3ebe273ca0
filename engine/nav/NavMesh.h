#pragma once

#include <string>
#include <string_view>

#include "engine/core/Vector3.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavMeshSourceGeometry.h"
#include "engine/nav/NavMeshTypes.h"

namespace engine {

class Scene;

// Queries on the running runtime's navigation mesh, and its building. Area masks have one bit per
// area (bit i = area i); areas 0..15 exist: "Walkable" 0, "Not Walkable" 1, "Jump" 2, "Water" 3, the
// rest named by the project. Points count as on the mesh within 1 m sideways and 2 m up or down.
class NavMesh {
public:
    static constexpr int kAllAreas = -1;

    // The nearest point of the mesh within maxDistance of source. False (hit.hit false, position
    // infinite) when there is none.
    static bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask);
    // Walks the surface from source towards target. True when something stopped it short: a wall, an
    // area outside the mask, or source not being on the mesh (then hit.mask is 0 and hit.position is
    // source). When clear, hit.position is the target's point on the surface.
    static bool Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit, int areaMask);
    // True when a path (complete or partial) was found; its status says which.
    static bool CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path);
    // The nearest boundary of the walkable surface around source, within 100 m.
    static bool FindClosestEdge(const Vector3& source, NavMeshHit& hit, int areaMask);

    // -1 for an unknown name.
    static int GetAreaFromName(std::string_view name);
    static void SetAreaName(int area, std::string name);
    static float GetAreaCost(int area);
    // Costs below 1 are raised to 1.
    static void SetAreaCost(int area, float cost);

    // Replaces the mesh. False, with the reason logged, when nothing can be built.
    static bool Build(const NavMeshSourceGeometry& geometry, const NavMeshBuildSettings& settings = {});
    // The scene's baked mesh (assets/nav/<scene>.bin) when there is one, else its static colliders.
    // Null means the active scene. Without a call the mesh is built on first use after a load, and a
    // scene's mesh is built anew on first use once another scene is active.
    static bool BuildForScene(Scene* scene = nullptr);
    static bool SaveBaked(const std::string& file);
    static bool LoadBaked(const std::string& file);
    static void Clear();
    static bool HasMesh();
    // Settings used by BuildForScene.
    static NavMeshBuildSettings& SceneBuildSettings();
    // Applies obstacle changes now instead of after this frame's updates.
    static void UpdateCarving();
};

}  // namespace engine
