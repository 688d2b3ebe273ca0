#pragma once

// Internal to engine/nav: voxelises source geometry, one tile at a time, into tile-cache layers.

#include <string>
#include <vector>

#include <recastnavigation/DetourTileCache.h>
#include <recastnavigation/DetourTileCacheBuilder.h>
#include <recastnavigation/Recast.h>

#include "engine/nav/NavMeshSourceGeometry.h"
#include "engine/nav/NavMeshTypes.h"

namespace engine {

class NavMeshTileBuilder {
public:
    // Compressed layer data, allocated with dtAlloc; whoever takes it frees it.
    struct Layer {
        unsigned char* data = nullptr;
        int size = 0;
    };

    NavMeshTileBuilder(const NavMeshSourceGeometry& geometry, const NavMeshBuildSettings& settings);

    // False (with Error()) when the settings or the geometry cannot make a mesh.
    bool Valid() const { return error_.empty(); }
    const std::string& Error() const { return error_; }
    int TilesX() const { return tilesX_; }
    int TilesZ() const { return tilesZ_; }

    // Appends the layers of tile (tx, tz); false on a Recast failure.
    bool BuildTile(int tx, int tz, dtTileCacheCompressor* compressor, std::vector<Layer>& out);
    dtTileCacheParams CacheParams(int maxTiles) const;
    float TileWorldSize() const { return static_cast<float>(config_.tileSize) * config_.cs; }
    const float* Origin() const { return bmin_; }

private:
    void BinTriangles();

    const NavMeshSourceGeometry& geometry_;
    NavMeshBuildSettings settings_;
    rcConfig config_{};
    rcContext context_{false};
    float bmin_[3] = {0, 0, 0};
    float bmax_[3] = {0, 0, 0};
    int tilesX_ = 0;
    int tilesZ_ = 0;
    std::vector<float> vertices_;
    std::vector<unsigned char> areas_;           // per triangle, Recast ids, steep ones cleared
    std::vector<std::vector<int>> tileTriangles_;  // per tile, triangles that may touch it
    std::string error_;
};

}  // namespace engine
