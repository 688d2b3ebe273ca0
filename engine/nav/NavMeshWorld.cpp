/*
 * Owns a Detour navigation mesh with its tile cache and query object, and answers path and point
 * queries on them. Build voxelises the geometry, sizes the Detour objects by the number of layers
 * and fills them. Obstacle calls only queue requests, which ApplyCarving turns into rebuilt tiles.
 * Planning snaps both ends to polygons, finds the chain of polygons between them and then pulls
 * the corners tight through it. The Detour objects are created and freed together; until a build
 * succeeds they are null, and queries find nothing.
 */
#include "engine/nav/NavMeshWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMeshBuilder.h>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshTileBuilder.h"

namespace engine {

// Layers are kept as they are: they are small, and the cache then needs no codec.
struct NavMeshWorld::Compressor final : dtTileCacheCompressor {
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override {
        // Sizes do not change, so a buffer sized by maxCompressedSize always fits exactly; the
        // check covers other callers' buffers.
        if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(compressed, buffer, static_cast<size_t>(bufferSize));
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override {
        if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(buffer, compressed, static_cast<size_t>(compressedSize));
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

// Turns Recast area ids back into navigation areas and gives each polygon its area's flag bit, which
// the query filters select on.
struct NavMeshWorld::MeshProcess final : dtTileCacheMeshProcess {
    int maxPolys = 0;
    bool overflowReported = false;
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
        for (int i = 0; i < params->polyCount; ++i) {
            // Recast ids lie one above the navigation areas because Recast's zero means
            // unwalkable: id 5 becomes area 4 with flag 1 << 4 = 16. Flags are 16 bits wide, so
            // areas above 15 would get no bit.
            const int area = std::clamp(static_cast<int>(polyAreas[i]) - 1, 0, kNavAreaCount - 1);
            polyAreas[i] = static_cast<unsigned char>(area);
            polyFlags[i] = static_cast<unsigned short>(1u << area);
        }
        // Carving runs this again for every rebuilt tile, so the flag limits the message to one
        // until the next InitDetour.
        if (params->polyCount > maxPolys && !overflowReported) {
            overflowReported = true;
            Log::Error("navigation mesh: a tile has more polygons than its references can hold; use smaller tiles");
        }
    }
};

NavMeshWorld::NavMeshWorld()
    : alloc_(std::make_unique<dtTileCacheAlloc>()),
      compressor_(std::make_unique<Compressor>()),
      process_(std::make_unique<MeshProcess>()) {}

NavMeshWorld::~NavMeshWorld() { Release(); }

// Obstacle and polygon references handed out earlier mean nothing after this. The cache also frees
// the layer data it took over in Build. Detour's free functions accept null, so calling this twice
// does no harm.
void NavMeshWorld::Release() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
    dtFreeTileCache(cache_);
    query_ = nullptr;
    mesh_ = nullptr;
    cache_ = nullptr;
    queuedRequests_ = 0;
}

bool NavMeshWorld::InitDetour(const dtTileCacheParams& cacheParams, const dtNavMeshParams& meshParams,
                              std::string& error) {
    Release();
    cache_ = dtAllocTileCache();
    mesh_ = dtAllocNavMesh();
    query_ = dtAllocNavMeshQuery();
    if (!cache_ || !mesh_ || !query_) {
        error = "out of memory";
        return false;
    }
    // The cache keeps these three pointers, so the helper objects must outlive it; the destructor
    // frees the cache before its members go.
    if (dtStatusFailed(cache_->init(&cacheParams, alloc_.get(), compressor_.get(), process_.get()))) {
        error = "tile cache rejected its parameters";
        return false;
    }
    if (dtStatusFailed(mesh_->init(&meshParams))) {
        error = "navigation mesh rejected its parameters";
        return false;
    }
    if (dtStatusFailed(query_->init(mesh_, kMaxSearchNodes))) {
        error = "query init failed";
        return false;
    }
    process_->maxPolys = meshParams.maxPolys;
    process_->overflowReported = false;
    return true;
}

// The old mesh is dropped first, so a failed build leaves no mesh at all rather than the previous
// one.
bool NavMeshWorld::Build(const NavMeshSourceGeometry& geometry, const NavMeshBuildSettings& settings,
                         std::string& error) {
    Release();
    settings_ = settings;
    NavMeshTileBuilder builder(geometry, settings);
    if (!builder.Valid()) {
        error = builder.Error();
        return false;
    }
    // The layers of all tiles are gathered before Detour is set up, because their number decides
    // how many tile slots the mesh needs.
    std::vector<NavMeshTileBuilder::Layer> layers;
    auto freeLayers = [&] {
        for (auto& l : layers) dtFree(l.data);
        layers.clear();
    };
    for (int z = 0; z < builder.TilesZ(); ++z)
        for (int x = 0; x < builder.TilesX(); ++x)
            if (!builder.BuildTile(x, z, compressor_.get(), layers)) {
                freeLayers();
                error = "voxelisation of a tile failed";
                return false;
            }

    // A polygon reference packs tile, polygon and salt into 32 bits, and the salt needs 10.
    const int maxTiles = static_cast<int>(dtNextPow2(static_cast<unsigned>(std::max<size_t>(1, layers.size()))));
    const int tileBits = static_cast<int>(dtIlog2(static_cast<unsigned>(maxTiles)));
    // For example, 100 layers round up to 128 tiles, which take 7 bits and leave 15, or 32768
    // polygons per tile. At 65536 tiles 6 bits remain, the least that is accepted; the next power
    // of two is refused.
    const int polyBits = 22 - tileBits;
    if (polyBits < 6) {
        freeLayers();
        error = "too many tiles for 32-bit polygon references; use larger tiles";
        return false;
    }
    dtNavMeshParams meshParams{};
    rcVcopy(meshParams.orig, builder.Origin());
    meshParams.tileWidth = builder.TileWorldSize();
    meshParams.tileHeight = builder.TileWorldSize();
    meshParams.maxTiles = maxTiles;
    meshParams.maxPolys = 1 << polyBits;
    if (!InitDetour(builder.CacheParams(maxTiles), meshParams, error)) {
        freeLayers();
        Release();
        return false;
    }
    for (auto& l : layers) {
        // With this flag the cache owns the data once the call succeeds. A refused layer still
        // belongs to this loop and is freed here, and the build goes on without it.
        if (dtStatusFailed(cache_->addTile(l.data, l.size, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) dtFree(l.data);
        l.data = nullptr;
    }
    layers.clear();
    // No obstacles exist yet, so this produces the uncarved mesh. Later changes rebuild only the
    // tiles an obstacle touches, from the layers kept in the cache.
    for (int z = 0; z < builder.TilesZ(); ++z)
        for (int x = 0; x < builder.TilesX(); ++x) cache_->buildNavMeshTilesAt(x, z, mesh_);
    return true;
}

int NavMeshWorld::TileCount() const {
    if (!mesh_) return 0;
    int n = 0;
    // The const pointer is needed: Detour's non-const getTile is private. Unused slots have no
    // header and are skipped.
    const dtNavMesh* m = mesh_;
    for (int i = 0; i < m->getMaxTiles(); ++i)
        if (const dtMeshTile* t = m->getTile(i); t && t->header) ++n;
    return n;
}

int NavMeshWorld::PolygonCount() const {
    if (!mesh_) return 0;
    int n = 0;
    const dtNavMesh* m = mesh_;
    for (int i = 0; i < m->getMaxTiles(); ++i)
        if (const dtMeshTile* t = m->getTile(i); t && t->header) n += t->header->polyCount;
    return n;
}

// Counts only accepted requests, so that queuedRequests_ matches what waits in the cache. A
// refused request gives reference 0, which RemoveObstacle ignores.
dtObstacleRef NavMeshWorld::Track(dtStatus status, dtObstacleRef ref) {
    if (dtStatusFailed(status)) return 0;
    ++queuedRequests_;
    return ref;
}

// The cache takes a bounded number of requests between updates; a full queue is drained first.
void NavMeshWorld::MakeRoom() {
    // This rebuilds tiles in the middle of an add or remove call, so polygon references held
    // across such a call can go stale.
    if (queuedRequests_ >= kMaxQueuedRequests) ApplyCarving();
}

// The reference can be used at once, but the hole appears only when the queue is applied. The
// result is 0 without a mesh or when the cache refuses, for instance because all maxObstacles
// slots are taken.
dtObstacleRef NavMeshWorld::AddCylinder(const Vector3& bottom, float radius, float height) {
    if (!cache_) return 0;
    MakeRoom();
    dtObstacleRef ref = 0;
    const dtStatus status = cache_->addObstacle(Raw(bottom), radius, height, &ref);
    return Track(status, ref);
}

dtObstacleRef NavMeshWorld::AddBox(const Vector3& center, const Vector3& halfExtents, float yRadians) {
    if (!cache_) return 0;
    MakeRoom();
    dtObstacleRef ref = 0;
    const dtStatus status = cache_->addBoxObstacle(Raw(center), Raw(halfExtents), yRadians, &ref);
    return Track(status, ref);
}

dtObstacleRef NavMeshWorld::AddAabb(const Vector3& min, const Vector3& max) {
    if (!cache_) return 0;
    MakeRoom();
    dtObstacleRef ref = 0;
    const dtStatus status = cache_->addBoxObstacle(Raw(min), Raw(max), &ref);
    return Track(status, ref);
}

void NavMeshWorld::RemoveObstacle(dtObstacleRef ref) {
    if (!cache_ || !ref) return;
    MakeRoom();
    if (dtStatusSucceed(cache_->removeObstacle(ref))) ++queuedRequests_;
}

// True means that requests were waiting and tiles may have been rebuilt. Rebuilt tiles give their
// polygons new references, so stored ones need IsValid before further use.
bool NavMeshWorld::ApplyCarving() {
    if (!cache_ || queuedRequests_ == 0) return false;
    queuedRequests_ = 0;
    // Each update takes the queued requests and rebuilds one touched tile.
    bool upToDate = false;
    // The limit of 1 << 20 rounds ends the loop even if the cache never reports being up to date.
    for (int guard = 0; guard < 1 << 20 && !upToDate; ++guard)
        if (dtStatusFailed(cache_->update(0, mesh_, &upToDate))) break;
    return true;
}

dtPolyRef NavMeshWorld::FindNearest(const Vector3& p, const Vector3& halfExtents, const dtQueryFilter& filter,
                                    Vector3& nearest) const {
    if (!query_) return 0;
    dtPolyRef ref = 0;
    float out[3];
    // The search also succeeds when the box holds no matching polygon. The reference is then 0 and
    // `nearest` is left unchanged, so both have to be checked.
    if (dtStatusFailed(query_->findNearestPoly(Raw(p), Raw(halfExtents), &filter, &ref, out)) || !ref) return 0;
    nearest = FromRaw(out);
    return ref;
}

int NavMeshWorld::AreaOf(dtPolyRef ref) const {
    unsigned char area = 0;
    if (!mesh_ || dtStatusFailed(mesh_->getPolyArea(ref, &area))) return -1;
    return area;
}

int NavMeshWorld::AreaMaskOf(dtPolyRef ref) const {
    const int area = AreaOf(ref);
    // Area 3 gives mask 8; an unknown reference gives 0, which matches no area.
    return area >= 0 ? 1 << area : 0;
}

bool NavMeshWorld::IsValid(dtPolyRef ref) const { return mesh_ && ref && mesh_->isValidPolyRef(ref); }

Vector3 NavMeshWorld::PolygonNormal(dtPolyRef ref) const {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (!mesh_ || dtStatusFailed(mesh_->getTileAndPolyByRef(ref, &tile, &poly))) return Vector3::Up();
    // Newell's method, tolerant of nearly collinear corners.
    Vector3 n;
    // Each edge adds its share, and n.y comes to twice the area seen from above. For the corners
    // (0,0,0), (0,0,1), (1,0,1), (1,0,0) only the third edge counts: (1 - 0) * (1 + 1) = 2.
    for (int i = 0; i < poly->vertCount; ++i) {
        const Vector3 a = FromRaw(&tile->verts[poly->verts[i] * 3]);
        const Vector3 b = FromRaw(&tile->verts[poly->verts[(i + 1) % poly->vertCount] * 3]);
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    // The corner order may give either side, so the normal is turned upwards. A polygon without
    // area has no direction and falls back to straight up.
    if (n.y < 0) n = -n;
    const Vector3 unit = n.Normalized();
    return unit == Vector3::Zero() ? Vector3::Up() : unit;
}

// query_ is not checked here. PlanPathFrom calls this only after FindNearest has returned a target
// polygon, which takes a working query.
NavMeshPathStatus NavMeshWorld::PlanPolygons(dtPolyRef startRef, const Vector3& start, dtPolyRef endRef,
                                             const Vector3& end, const dtQueryFilter& filter,
                                             std::vector<dtPolyRef>& polys, Vector3& reached) const {
    polys.assign(kMaxPathPolys, 0);
    int count = 0;
    const dtStatus status = query_->findPath(startRef, endRef, Raw(start), Raw(end), &filter, polys.data(), &count,
                                             kMaxPathPolys);
    polys.resize(static_cast<size_t>(std::max(count, 0)));
    if (dtStatusFailed(status) || count == 0) {
        polys.clear();
        return NavMeshPathStatus::PathInvalid;
    }
    // The flag alone is not enough: a chain longer than kMaxPathPolys is cut at its far end
    // without being flagged as partial, and shows only by its last polygon not being endRef.
    const bool partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || polys.back() != endRef;
    reached = end;
    if (partial) {
        float closest[3];
        // The route then ends at the point of its last polygon closest to the target; if that
        // lookup fails, `reached` stays at the target.
        if (dtStatusSucceed(query_->closestPointOnPoly(polys.back(), Raw(end), closest, nullptr)))
            reached = FromRaw(closest);
        return NavMeshPathStatus::PathPartial;
    }
    return NavMeshPathStatus::PathComplete;
}

bool NavMeshWorld::Corners(const Vector3& start, const Vector3& end, const dtPolyRef* polys, int count,
                           std::vector<Vector3>& corners) const {
    corners.clear();
    if (!query_ || count <= 0) return false;
    // Room for two points per polygon plus both ends, so 5 polygons get 12.
    const int capacity = count * 2 + 2;
    std::vector<float> verts(static_cast<size_t>(capacity) * 3);
    int n = 0;
    if (dtStatusFailed(query_->findStraightPath(Raw(start), Raw(end), polys, count, verts.data(), nullptr, nullptr,
                                                &n, capacity)))
        return false;
    corners.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) corners.push_back(FromRaw(&verts[static_cast<size_t>(i) * 3]));
    return n > 0;
}

bool NavMeshWorld::PlanPath(const Vector3& source, const Vector3& target, const dtQueryFilter& filter,
                            uint64_t generation, NavMeshPath& path) const {
    path.ClearCorners();
    Vector3 start;
    // The route starts at the snapped point, which can lie some way from `source`, within
    // kQueryExtents.
    const dtPolyRef startRef = FindNearest(source, kQueryExtents, filter, start);
    if (!startRef) return false;
    return PlanPathFrom(startRef, start, target, filter, generation, path);
}

// `start` has to lie on startRef. A caller that already knows its polygon can come here directly,
// which is why the path is cleared again.
bool NavMeshWorld::PlanPathFrom(dtPolyRef startRef, const Vector3& start, const Vector3& target,
                                const dtQueryFilter& filter, uint64_t generation, NavMeshPath& path) const {
    path.ClearCorners();
    Vector3 end;
    const dtPolyRef endRef = FindNearest(target, kQueryExtents, filter, end);
    if (!startRef || !endRef) return false;
    std::vector<dtPolyRef> polys;
    Vector3 reached;
    const NavMeshPathStatus status = PlanPolygons(startRef, start, endRef, end, filter, polys, reached);
    if (status == NavMeshPathStatus::PathInvalid) return false;
    // Corners leaves the list empty when it fails, and the other fields are set only after it
    // succeeds, so every failed plan ends as an empty path with status PathInvalid.
    if (!Corners(start, reached, polys.data(), static_cast<int>(polys.size()), path.corners_)) return false;
    path.polygons_.assign(polys.begin(), polys.end());
    path.status_ = status;
    path.meshGeneration_ = generation;
    return true;
}

}  // namespace engine
