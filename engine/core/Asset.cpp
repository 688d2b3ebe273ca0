/*
 * Loads assets by path and type, and keeps one shared cache of the results. TryLoad checks the
 * name, looks in the cache and otherwise calls the loader registered for that exact type, whose
 * result Remember stores; Put stores objects made in code the same way. The cache holds object ids
 * rather than pointers, while a separate list records the Asset objects that ClearCache deletes.
 * The root folder is worked out on first use unless SetRoot has set it.
 */
#include "engine/core/Asset.h"

#include <cstdlib>
#include <map>
#include <unordered_map>

#include "engine/core/Log.h"

namespace engine {

namespace {

struct AssetState {
    std::unordered_map<std::type_index, Assets::Loader> loaders;
    std::map<std::pair<std::string, std::type_index>, ObjectId> cache;
    std::vector<Object*> owned;
    std::string root;
};

AssetState& State() {
    // Allocated once and never deleted, so it stays usable while other static objects are
    // destroyed at exit.
    static AssetState* s = new AssetState();
    return *s;
}

// Caches `object` under the normalised key. Assets take the key as their path and are owned here;
// templates belong to the runtime's asset scene.
void Remember(AssetState& s, const std::string& key, const std::type_info& type, Object* object) {
    s.cache[std::make_pair(key, std::type_index(type))] = object->Id();
    if (auto* a = dynamic_cast<Asset*>(object)) {
        a->SetPath(key);
        s.owned.push_back(object);
    }
}

}  // namespace

std::string Assets::NormalizePath(std::string_view path) {
    std::string p(path);
    while (p.rfind("./", 0) == 0) p.erase(0, 2);
    while (!p.empty() && p.front() == '/') p.erase(0, 1);
    return p;
}

const std::string& Assets::Root() {
    AssetState& s = State();
    // An empty root means not yet decided, so SetRoot with an empty string makes the next call
    // choose again.
    if (s.root.empty()) {
        if (const char* env = std::getenv("DUNOR_ASSETS"); env && *env) s.root = env;
#ifdef DUNOR_SOURCE_DIR
        else s.root = std::string(DUNOR_SOURCE_DIR) + "/assets";
#else
        else s.root = "assets";
#endif
    }
    return s.root;
}

void Assets::SetRoot(std::string root) { State().root = std::move(root); }

std::string Assets::FullPath(std::string_view path) { return Root() + "/" + NormalizePath(path); }

void Assets::RegisterLoader(const std::type_info& type, Loader loader) {
    State().loaders[std::type_index(type)] = std::move(loader);
}

bool Assets::HasLoader(const std::type_info& type) { return State().loaders.count(std::type_index(type)) > 0; }

// Compares whole segments: "a/../b" is refused, but "a..b/c" passes. The loop ends because the
// last segment sets start to path.size() + 1.
bool Assets::StaysInRoot(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

Object* Assets::TryLoad(std::string_view path, const std::type_info& type, std::string& error) {
    AssetState& s = State();
    if (!StaysInRoot(path)) {
        error = "asset names are relative to the asset root and stay inside it";
        return nullptr;
    }
    const std::string key = NormalizePath(path);
    if (auto it = s.cache.find(std::make_pair(key, std::type_index(type))); it != s.cache.end()) {
        // An id that no longer resolves means the object is gone, so the stale entry is dropped
        // and the asset is loaded afresh.
        if (Object* o = Object::FromId(it->second)) return o;
        s.cache.erase(it);
    }
    auto lit = s.loaders.find(std::type_index(type));
    if (lit == s.loaders.end()) {
        error = std::string("no loader for assets of type ") + type.name();
        return nullptr;
    }
    // Loaders get the normalised key, not the full path, and resolve it against the root
    // themselves, as with Assets::FullPath.
    Object* o = lit->second(key, error);
    if (!o) {
        if (error.empty()) error = "cannot load " + key;
        return nullptr;
    }
    Remember(s, key, type, o);
    return o;
}

Object* Assets::Load(std::string_view path, const std::type_info& type) {
    std::string error;
    Object* o = TryLoad(path, type, error);
    if (!o) Log::Error("asset \"" + std::string(path) + "\": " + error);
    return o;
}

// Putting a second asset under the same path and type redirects later loads to it; the earlier one
// stays in the owned list until ClearCache.
void Assets::Put(std::string_view path, const std::type_info& type, Object* asset) {
    Remember(State(), NormalizePath(path), type, asset);
}

void Assets::ClearCache() {
    AssetState& s = State();
    s.cache.clear();
    // Pointers to these assets dangle from here on. Objects that are not Assets merely lose their
    // cache entry.
    for (Object* o : s.owned) delete o;
    s.owned.clear();
}

}  // namespace engine
