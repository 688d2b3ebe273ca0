#include "engine/core/Asset.h"

#include <cstdlib>
#include <map>
#include <mutex>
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
    static AssetState* s = new AssetState();
    return *s;
}

std::string Normalize(std::string_view path) {
    std::string p(path);
    while (p.rfind("./", 0) == 0) p.erase(0, 2);
    while (!p.empty() && p.front() == '/') p.erase(0, 1);
    return p;
}

}  // namespace

const std::string& Assets::Root() {
    AssetState& s = State();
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

std::string Assets::FullPath(std::string_view path) { return Root() + "/" + Normalize(path); }

void Assets::RegisterLoader(const std::type_info& type, Loader loader) {
    State().loaders[std::type_index(type)] = std::move(loader);
}

bool Assets::HasLoader(const std::type_info& type) { return State().loaders.count(std::type_index(type)) > 0; }

Object* Assets::TryLoad(std::string_view path, const std::type_info& type, std::string& error) {
    AssetState& s = State();
    std::string key = Normalize(path);
    auto ck = std::make_pair(key, std::type_index(type));
    if (auto it = s.cache.find(ck); it != s.cache.end()) {
        if (Object* o = Object::FromId(it->second)) return o;
        s.cache.erase(it);
    }
    auto lit = s.loaders.find(std::type_index(type));
    if (lit == s.loaders.end()) {
        error = std::string("no loader for assets of type ") + type.name();
        return nullptr;
    }
    Object* o = lit->second(key, error);
    if (!o) {
        if (error.empty()) error = "cannot load " + key;
        return nullptr;
    }
    if (auto* a = dynamic_cast<Asset*>(o)) a->SetPath(key);
    s.cache[ck] = o->Id();
    if (dynamic_cast<Asset*>(o)) s.owned.push_back(o);  // templates belong to the runtime's asset scene
    return o;
}

Object* Assets::Load(std::string_view path, const std::type_info& type) {
    std::string error;
    Object* o = TryLoad(path, type, error);
    if (!o) Log::Error("asset \"" + std::string(path) + "\": " + error);
    return o;
}

void Assets::Put(std::string_view path, const std::type_info& type, Object* asset) {
    AssetState& s = State();
    if (auto* a = dynamic_cast<Asset*>(asset)) a->SetPath(Normalize(path));
    s.cache[std::make_pair(Normalize(path), std::type_index(type))] = asset->Id();
    if (dynamic_cast<Asset*>(asset)) s.owned.push_back(asset);
}

void Assets::ClearCache() {
    AssetState& s = State();
    s.cache.clear();
    for (Object* o : s.owned) delete o;
    s.owned.clear();
}

}  // namespace engine
