#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

// Something loaded from assets/ by path (clip, sound, material, controller, template root...).
// Assets live until the process ends or the cache is cleared; they are never called back.
class Asset : public Object {
public:
    const std::string& Path() const { return path_; }
    void SetPath(std::string path) { path_ = std::move(path); }

private:
    std::string path_;
};

// Loaders by asset type; each module registers its kinds at start-up.
class Assets {
public:
    using Loader = std::function<Object*(const std::string& path, std::string& error)>;

    // Loads `path` (relative to the asset root) as `type`, or returns the cached one. Null with an
    // error logged when it cannot be loaded.
    static Object* Load(std::string_view path, const std::type_info& type);
    template <class T>
    static T* Load(std::string_view path) {
        return dynamic_cast<T*>(Load(path, typeid(T)));
    }
    // Same, without logging: the error text is returned instead. A name that could leave the asset
    // root (absolute, with a ".." segment or a backslash) is refused.
    static Object* TryLoad(std::string_view path, const std::type_info& type, std::string& error);
    static bool StaysInRoot(std::string_view path);

    // One loader per exact type. Objects that are not Assets (template roots) are cached but owned by
    // whoever made them.
    static void RegisterLoader(const std::type_info& type, Loader loader);
    static bool HasLoader(const std::type_info& type);

    // Where assets/ is: DUNOR_ASSETS, else the source tree's assets folder.
    static const std::string& Root();
    static void SetRoot(std::string root);
    static std::string FullPath(std::string_view path);
    // The path as the cache keys it: without leading "./" and "/".
    static std::string NormalizePath(std::string_view path);

    // Registers an asset made in code under a path so that later loads find it.
    static void Put(std::string_view path, const std::type_info& type, Object* asset);
    static void ClearCache();
};

}  // namespace engine
