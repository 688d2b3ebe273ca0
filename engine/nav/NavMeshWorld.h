#pragma once

// Internal to engine/nav: the Detour objects behind the navigation mesh. Only the module's own
// sources include this header.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourTileCache.h>

#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavMeshSourceGeometry.h"
#include "engine/nav/NavMeshTypes.h"
#include "engine/nav/NavModule.h"

namespace engine {

static_assert(sizeof(dtPolyRef) == sizeof(uint32_t), "paths store 32-bit polygon references");

// Polygon flags carry one bit per area, and Detour's flags are 16 bits wide.
constexpr int kNavAreaCount = NavModule::kAreaCount;
constexpr int kNotWalkableArea = 1;

// Recast area ids: 0 means "no surface", so area i is stored as i + 1 and "Not Walkable" as 0.
inline unsigned char RecastAreaOf(int area) {
    if (area == kNotWalkableArea || area < 0 || area >= kNavAreaCount) return 0;
    return static_cast<unsigned char>(area + 1);
}

inline const float* Raw(const Vector3& v) { return &v.x; }
inline Vector3 FromRaw(const float* p) { return {p[0], p[1], p[2]}; }

class NavMeshWorld {
public:
    NavMeshWorld();
    ~NavMeshWorld();
    NavMeshWorld(const NavMeshWorld&) = delete;
    NavMeshWorld& operator=(const NavMeshWorld&) = delete;

    bool Build(const NavMeshSourceGeometry& geometry, const NavMeshBuildSettings& settings, std::string& error);
    bool Save(const std::string& file, std::string& error) const;
    bool Load(const std::string& file, std::string& error);

    const NavMeshBuildSettings& Settings() const { return settings_; }
    dtNavMesh* Mesh() const { return mesh_; }
    dtNavMeshQuery* Query() const { return query_; }
    int TileCount() const;
    int PolygonCount() const;

    // Carving: shapes are in world space and already grown by the agent radius. A zero reference
    // means the cache is full.
    dtObstacleRef AddCylinder(const Vector3& bottom, float radius, float height);
    dtObstacleRef AddBox(const Vector3& center, const Vector3& halfExtents, float yRadians);
    dtObstacleRef AddAabb(const Vector3& min, const Vector3& max);
    void RemoveObstacle(dtObstacleRef ref);
    // Rebuilds the tiles touched by queued carving; true when any tile changed.
    bool ApplyCarving();

    // The polygon nearest to p inside the box, or 0.
    dtPolyRef FindNearest(const Vector3& p, const Vector3& halfExtents, const dtQueryFilter& filter,
                          Vector3& nearest) const;
    int AreaOf(dtPolyRef ref) const;  // -1 for a stale reference
    int AreaMaskOf(dtPolyRef ref) const;  // the area's bit, 0 for a stale reference
    Vector3 PolygonNormal(dtPolyRef ref) const;
    bool IsValid(dtPolyRef ref) const;

    // Plans from a placed start to the polygon at the target. The status follows Detour's: a search
    // that ends on another polygon than the target's, or runs out of nodes or room, is partial.
    // `reached` is the end point actually reached.
    NavMeshPathStatus PlanPolygons(dtPolyRef startRef, const Vector3& start, dtPolyRef endRef, const Vector3& end,
                                   const dtQueryFilter& filter, std::vector<dtPolyRef>& polys, Vector3& reached) const;
    // Corners along polygons; the first is the start, the last the end.
    bool Corners(const Vector3& start, const Vector3& end, const dtPolyRef* polys, int count,
                 std::vector<Vector3>& corners) const;
    // Plans between two free points and fills `path`; false when no path exists at all.
    bool PlanPath(const Vector3& source, const Vector3& target, const dtQueryFilter& filter, uint64_t generation,
                  NavMeshPath& path) const;
    bool PlanPathFrom(dtPolyRef startRef, const Vector3& start, const Vector3& target, const dtQueryFilter& filter,
                      uint64_t generation, NavMeshPath& path) const;

    static constexpr int kMaxPathPolys = 2048;
    static constexpr int kMaxSearchNodes = 32768;
    // How far from the surface a point may be and still count as on it.
    static constexpr Vector3 kQueryExtents{1.0f, 2.0f, 1.0f};
    // Carving requests queued before they are applied; the cache itself holds 64.
    static constexpr int kMaxQueuedRequests = 48;

private:
    struct Compressor;
    struct MeshProcess;

    bool InitDetour(const dtTileCacheParams& cacheParams, const dtNavMeshParams& meshParams, std::string& error);
    void Release();
    void MakeRoom();
    dtObstacleRef Track(dtStatus status, dtObstacleRef ref);

    NavMeshBuildSettings settings_;
    std::unique_ptr<dtTileCacheAlloc> alloc_;
    std::unique_ptr<Compressor> compressor_;
    std::unique_ptr<MeshProcess> process_;
    dtTileCache* cache_ = nullptr;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    int queuedRequests_ = 0;
};

}  // namespace engine
