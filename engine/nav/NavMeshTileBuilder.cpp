/*
 * Turns a triangle soup into tile-cache layers, one tile at a time. The constructor checks the
 * settings, converts metres to cells, lays a tile grid from the low corner of the bounds and lists
 * the triangles that can reach each tile. It stops at the first problem with the error text set,
 * so Valid() has to be checked before tiles are built. BuildTile then takes one tile through
 * Recast's steps, whose order matters. The geometry is held by reference and must outlive the
 * builder.
 */
#include "engine/nav/NavMeshTileBuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/nav/NavMeshWorld.h"

namespace engine {

namespace {

// The pointer type selects the matching Recast free function, so each early return in BuildTile
// releases what it had allocated.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, HeightfieldDeleter>;

}  // namespace

NavMeshTileBuilder::NavMeshTileBuilder(const NavMeshSourceGeometry& geometry, const NavMeshBuildSettings& settings)
    : geometry_(geometry), settings_(settings) {
    const NavMeshBuildSettings& s = settings_;
    // The comparisons are negated so that a NaN setting is rejected too.
    if (!(s.cellSize > 0) || !(s.cellHeight > 0) || !(s.agentRadius >= 0) || !(s.agentHeight > 0)) {
        error_ = "cell sizes and agent height must be positive";
        return;
    }
    // Layer sizes are stored in a byte.
    if (s.tileSize < 8 || s.tileSize > 250) {
        error_ = "tile size must be 8 to 250 cells";
        return;
    }
    if (geometry.Empty()) {
        error_ = "no geometry";
        return;
    }
    // Later steps take areas_.size() as the triangle count and read three indices for each, so a
    // mismatch would run past the index list.
    if (geometry.indices.size() != geometry.areas.size() * 3) {
        error_ = "triangle indices and areas do not match";
        return;
    }

    config_.cs = s.cellSize;
    config_.ch = s.cellHeight;
    config_.walkableSlopeAngle = s.agentSlope;
    // Height and radius round up and climb rounds down, so rounding never lets an agent through
    // where it would not fit. The default settings give a height of 10 cells, a climb of 2 and a
    // radius of 2.
    config_.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    config_.walkableClimb = static_cast<int>(std::floor(s.agentClimb / s.cellHeight));
    config_.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    config_.maxEdgeLen = static_cast<int>(s.edgeMaxLength / s.cellSize);
    config_.maxSimplificationError = s.edgeMaxError;
    config_.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    config_.tileSize = s.tileSize;
    // Each tile is voxelised with a margin of its neighbours' geometry. Without it, the ledge
    // filter and the erosion would treat the tile's edge as a drop or a wall and leave gaps
    // between tiles. The default radius of 2 cells gives a border of 5 and a width of 64 + 10 =
    // 74.
    config_.borderSize = config_.walkableRadius + 3;
    config_.width = config_.tileSize + config_.borderSize * 2;
    config_.height = config_.width;
    if (config_.walkableHeight < 3) {
        error_ = "agent height must be at least three cells";
        return;
    }

    const Bounds b = geometry.GetBounds();
    const Vector3 lo = b.Min(), hi = b.Max();
    bmin_[0] = lo.x, bmin_[1] = lo.y, bmin_[2] = lo.z;
    // Headroom above the highest floor, so that its spans get a full open height.
    bmax_[0] = hi.x, bmax_[1] = hi.y + s.agentHeight, bmax_[2] = hi.z;
    rcVcopy(config_.bmin, bmin_);
    rcVcopy(config_.bmax, bmax_);
    const float tileWorld = TileWorldSize();
    // A started tile counts as a whole one: 40 metres at 16 metres per tile gives ceil(2.5) = 3.
    // Geometry with no extent on an axis still gets one tile.
    tilesX_ = std::max(1, static_cast<int>(std::ceil((bmax_[0] - bmin_[0]) / tileWorld)));
    tilesZ_ = std::max(1, static_cast<int>(std::ceil((bmax_[2] - bmin_[2]) / tileWorld)));

    vertices_.reserve(geometry.vertices.size() * 3);
    for (const Vector3& v : geometry.vertices) vertices_.insert(vertices_.end(), {v.x, v.y, v.z});
    areas_.resize(geometry.areas.size());
    for (size_t i = 0; i < areas_.size(); ++i) areas_[i] = RecastAreaOf(geometry.areas[i]);
    // Steep triangles only lose their area here. They stay in the lists and are still rasterised,
    // so they go on blocking.
    rcClearUnwalkableTriangles(&context_, config_.walkableSlopeAngle, vertices_.data(),
                               static_cast<int>(geometry.vertices.size()), geometry.indices.data(),
                               static_cast<int>(areas_.size()), areas_.data());
    BinTriangles();
}

void NavMeshTileBuilder::BinTriangles() {
    tileTriangles_.assign(static_cast<size_t>(tilesX_) * tilesZ_, {});
    const float tileWorld = TileWorldSize();
    const float border = static_cast<float>(config_.borderSize) * config_.cs;
    const int nt = static_cast<int>(areas_.size());
    for (int t = 0; t < nt; ++t) {
        float minX = INFINITY, maxX = -INFINITY, minZ = INFINITY, maxZ = -INFINITY;
        for (int k = 0; k < 3; ++k) {
            const float* v = &vertices_[static_cast<size_t>(geometry_.indices[t * 3 + k]) * 3];
            minX = std::min(minX, v[0]), maxX = std::max(maxX, v[0]);
            minZ = std::min(minZ, v[2]), maxZ = std::max(maxZ, v[2]);
        }
        // Bounds are widened by the border because a tile also voxelises that margin. With 16
        // metre tiles and a 1.25 metre border, a triangle from 15 to 15.5 metres past the origin
        // covers 13.75 to 16.75 and goes to tiles 0 and 1. Clamping brings indices just outside
        // the grid, such as -1, back to the edge tile.
        const int x0 = std::clamp(static_cast<int>(std::floor((minX - border - bmin_[0]) / tileWorld)), 0, tilesX_ - 1);
        const int x1 = std::clamp(static_cast<int>(std::floor((maxX + border - bmin_[0]) / tileWorld)), 0, tilesX_ - 1);
        const int z0 = std::clamp(static_cast<int>(std::floor((minZ - border - bmin_[2]) / tileWorld)), 0, tilesZ_ - 1);
        const int z1 = std::clamp(static_cast<int>(std::floor((maxZ + border - bmin_[2]) / tileWorld)), 0, tilesZ_ - 1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) tileTriangles_[static_cast<size_t>(z) * tilesX_ + x].push_back(t);
    }
}

// A tile without triangles succeeds and adds nothing. After a failure, `out` may already hold some
// of this tile's layers, which the caller still has to free.
bool NavMeshTileBuilder::BuildTile(int tx, int tz, dtTileCacheCompressor* compressor, std::vector<Layer>& out) {
    const std::vector<int>& tris = tileTriangles_[static_cast<size_t>(tz) * tilesX_ + tx];
    if (tris.empty()) return true;

    rcConfig cfg = config_;
    const float tileWorld = TileWorldSize();
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    // Only x and z are set per tile. The height range stays that of the whole geometry, so voxel
    // heights line up between neighbouring tiles.
    cfg.bmin[0] = bmin_[0] + static_cast<float>(tx) * tileWorld - border;
    cfg.bmin[2] = bmin_[2] + static_cast<float>(tz) * tileWorld - border;
    cfg.bmax[0] = bmin_[0] + static_cast<float>(tx + 1) * tileWorld + border;
    cfg.bmax[2] = bmin_[2] + static_cast<float>(tz + 1) * tileWorld + border;

    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&context_, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return false;
    std::vector<int> localTris;
    std::vector<unsigned char> localAreas;
    localTris.reserve(tris.size() * 3);
    localAreas.reserve(tris.size());
    for (int t : tris) {
        // The copied indices still refer to the full vertex array, which is why all vertices are
        // passed to the rasteriser.
        localTris.insert(localTris.end(), geometry_.indices.begin() + t * 3, geometry_.indices.begin() + t * 3 + 3);
        localAreas.push_back(areas_[t]);
    }
    if (!rcRasterizeTriangles(&context_, vertices_.data(), static_cast<int>(geometry_.vertices.size()),
                              localTris.data(), localAreas.data(), static_cast<int>(localAreas.size()), *solid,
                              cfg.walkableClimb))
        return false;
    // This filter has to run before the ledge filter: it makes low steps such as kerbs walkable,
    // and would otherwise bring back spans the ledge filter had ruled out.
    rcFilterLowHangingWalkableObstacles(&context_, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&context_, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context_, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&context_, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return false;
    // The compact heightfield no longer needs the solid one, so its memory is released before the
    // remaining steps.
    solid.reset();
    if (!rcErodeWalkableArea(&context_, cfg.walkableRadius, *chf)) return false;

    std::vector<float> outline;
    // Marking follows the erosion, so a volume covers its own outline and is not widened by the
    // agent radius. Cells that are already unwalkable stay so, and where volumes overlap, the
    // later one wins.
    for (const NavMeshSourceGeometry::AreaVolume& v : geometry_.volumes) {
        float minX = INFINITY, maxX = -INFINITY, minZ = INFINITY, maxZ = -INFINITY;
        outline.clear();
        for (const Vector3& p : v.footprint) {
            outline.insert(outline.end(), {p.x, v.minY, p.z});
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
        }
        if (maxX < cfg.bmin[0] || minX > cfg.bmax[0] || maxZ < cfg.bmin[2] || minZ > cfg.bmax[2]) continue;
        rcMarkConvexPolyArea(&context_, outline.data(), static_cast<int>(v.footprint.size()), v.minY, v.maxY,
                             RecastAreaOf(v.area), *chf);
    }

    RecastPtr<rcHeightfieldLayerSet> layers(rcAllocHeightfieldLayerSet());
    if (!layers || !rcBuildHeightfieldLayers(&context_, *chf, cfg.borderSize, cfg.walkableHeight, *layers)) return false;
    for (int i = 0; i < layers->nlayers; ++i) {
        const rcHeightfieldLayer& l = layers->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        // The tile cache calls its second grid axis y; here it runs along world z.
        header.tx = tx;
        header.ty = tz;
        header.tlayer = i;
        rcVcopy(header.bmin, l.bmin);
        rcVcopy(header.bmax, l.bmax);
        // A span ends at least one cell above the triangle that made it; lowering the layer a cell
        // puts floors at round heights back where they are.
        header.bmin[1] -= cfg.ch;
        header.bmax[1] -= cfg.ch;
        // The layer builder has cut the border off, so a layer is tileSize cells wide; the
        // constructor's limit of 250 makes it fit a byte.
        header.width = static_cast<unsigned char>(l.width);
        header.height = static_cast<unsigned char>(l.height);
        header.minx = static_cast<unsigned char>(l.minx);
        header.maxx = static_cast<unsigned char>(l.maxx);
        header.miny = static_cast<unsigned char>(l.miny);
        header.maxy = static_cast<unsigned char>(l.maxy);
        header.hmin = static_cast<unsigned short>(l.hmin);
        header.hmax = static_cast<unsigned short>(l.hmax);
        Layer layer;
        if (dtStatusFailed(dtBuildTileCacheLayer(compressor, &header, l.heights, l.areas, l.cons, &layer.data,
                                                 &layer.size)))
            return false;
        out.push_back(layer);
    }
    return true;
}

dtTileCacheParams NavMeshTileBuilder::CacheParams(int maxTiles) const {
    dtTileCacheParams p{};
    rcVcopy(p.orig, bmin_);
    p.cs = config_.cs;
    p.ch = config_.ch;
    p.width = config_.tileSize;
    p.height = config_.tileSize;
    // The tile cache takes the agent's sizes in metres, so these come from the settings and not
    // from the cell counts in config_.
    p.walkableHeight = settings_.agentHeight;
    p.walkableRadius = settings_.agentRadius;
    p.walkableClimb = settings_.agentClimb;
    p.maxSimplificationError = settings_.edgeMaxError;
    p.maxTiles = maxTiles;
    p.maxObstacles = std::max(1, settings_.maxObstacles);
    return p;
}

}  // namespace engine
