// The baked mesh file: the build settings, the cache and mesh parameters and every tile-cache layer.
// Loading rebuilds the polygons from the layers, so that carving works on a baked mesh too.
#include <cstdio>
#include <cstring>
#include <memory>
#include <type_traits>

#include "engine/nav/NavMeshWorld.h"

namespace engine {

namespace {

constexpr char kMagic[4] = {'D', 'N', 'A', 'V'};
constexpr int kVersion = 1;

// Goes to disk byte for byte, so the layout is that of the platform that wrote it. A change to any
// nested struct needs a new kVersion, since Load compares only the magic and the version before
// using the rest.
struct FileHeader {
    char magic[4];
    int version;
    NavMeshBuildSettings settings;
    dtTileCacheParams cacheParams;
    dtNavMeshParams meshParams;
    int layerCount;
};
// Raw reads and writes are defined only for trivially copyable types; a string or vector in the
// settings would fail here.
static_assert(std::is_trivially_copyable_v<FileHeader>);

// Closes the file on each way out. unique_ptr does not call it for null, so a failed fopen never
// reaches fclose.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

bool NavMeshWorld::Save(const std::string& file, std::string& error) const {
    if (!cache_ || !mesh_) {
        error = "there is no navigation mesh to save";
        return false;
    }
    FileHeader header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.version = kVersion;
    header.settings = settings_;
    header.cacheParams = *cache_->getParams();
    header.meshParams = *mesh_->getParams();
    const dtTileCache* cache = cache_;
    // The tile count covers empty slots too, which have no header. The writing loop must skip by
    // the same test, or layerCount would not match the records that follow.
    for (int i = 0; i < cache->getTileCount(); ++i)
        if (const dtCompressedTile* t = cache->getTile(i); t->header && t->dataSize > 0) ++header.layerCount;

    File f(std::fopen(file.c_str(), "wb"));
    if (!f) {
        error = "cannot write " + file;
        return false;
    }
    bool ok = std::fwrite(&header, sizeof header, 1, f.get()) == 1;
    for (int i = 0; ok && i < cache->getTileCount(); ++i) {
        const dtCompressedTile* t = cache->getTile(i);
        if (!t->header || t->dataSize <= 0) continue;
        // Each layer is its size followed by that many bytes, the order in which Load reads them.
        ok = std::fwrite(&t->dataSize, sizeof t->dataSize, 1, f.get()) == 1 &&
             std::fwrite(t->data, static_cast<size_t>(t->dataSize), 1, f.get()) == 1;
    }
    if (!ok) error = "write to " + file + " failed";
    return ok;
}

// Failures up to the header check leave the current mesh untouched; later ones end in Release, so
// that no half-loaded mesh remains.
bool NavMeshWorld::Load(const std::string& file, std::string& error) {
    File f(std::fopen(file.c_str(), "rb"));
    if (!f) {
        error = "cannot open " + file;
        return false;
    }
    FileHeader header{};
    if (std::fread(&header, sizeof header, 1, f.get()) != 1 || std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 ||
        header.version != kVersion || header.layerCount < 0) {
        error = file + " is not a baked navigation mesh of this version";
        return false;
    }
    if (!InitDetour(header.cacheParams, header.meshParams, error)) {
        Release();
        return false;
    }
    settings_ = header.settings;
    for (int i = 0; i < header.layerCount; ++i) {
        int size = 0;
        // The upper bound is 64 MiB, so a damaged size cannot ask for a huge allocation.
        if (std::fread(&size, sizeof size, 1, f.get()) != 1 || size <= 0 || size > (1 << 26)) {
            error = file + " is truncated";
            Release();
            return false;
        }
        // Taken from Detour's allocator because the cache frees the layer with dtFree once it owns
        // it.
        auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<size_t>(size), DT_ALLOC_PERM));
        if (!data || std::fread(data, static_cast<size_t>(size), 1, f.get()) != 1) {
            dtFree(data);
            error = file + " is truncated";
            Release();
            return false;
        }
        dtCompressedTileRef ref = 0;
        if (dtStatusFailed(cache_->addTile(data, size, DT_COMPRESSEDTILE_FREE_DATA, &ref))) {
            // A rejected layer was not taken over by the cache, so it is still ours to free. After
            // success it must not be freed here.
            dtFree(data);
            error = file + " holds a layer the cache rejects";
            Release();
            return false;
        }
        cache_->buildNavMeshTile(ref, mesh_);
    }
    return true;
}

}  // namespace engine
