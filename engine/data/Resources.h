#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

class GameObject;

// Whole files under one root folder: the application data folder (the asset root, read-only while the
// game runs) or the persistent data folder. Paths are relative to the root, or absolute inside it; a
// path that would leave the root is refused with an error. A missing file reads as nothing, never as
// an empty text. Failures are logged and return false.
class DataFolder {
  public:
    DataFolder(std::string root, bool writable);
    // Application::DataPath(), read-only. Tools that write content make their own writable one.
    static DataFolder App();
    // Application::PersistentDataPath(), writable.
    static DataFolder Persistent();

    const std::string& Root() const { return root_; }
    bool Writable() const { return writable_; }
    // The full path, or nothing when `path` leaves the root.
    std::optional<std::string> Resolve(std::string_view path) const;

    std::optional<std::string> ReadText(std::string_view path) const;
    std::optional<std::vector<uint8_t>> ReadBytes(std::string_view path) const;
    // Creates missing parent folders; replaces the file as a whole.
    bool WriteText(std::string_view path, std::string_view text) const;
    bool WriteBytes(std::string_view path, const std::vector<uint8_t>& bytes) const;
    bool Exists(std::string_view path) const;  // file or folder
    bool DeleteFile(std::string_view path) const;
    bool DeleteDirectory(std::string_view path) const;  // with everything in it
    bool Rename(std::string_view from, std::string_view to) const;
    bool CopyFile(std::string_view from, std::string_view to, bool overwrite) const;
    bool CopyDirectory(std::string_view from, std::string_view to) const;  // recursive, overwrites files

  private:
    bool CheckWritable(std::string_view path) const;
    std::string root_;
    bool writable_;
};

// Resources by name, below assets/resources/. A name has no extension and no ".." segment
// ("Config/CameraConfig"); text resources are <name>.json, else <name>.txt.
class Resources {
  public:
    static std::optional<std::string> LoadText(std::string_view name);
    // resources/<name>.json as a template (see ContentLoader).
    static GameObject* LoadTemplate(std::string_view name);
    // The asset path (relative to the asset root) of the first resources/<name><extension> that exists.
    static std::optional<std::string> Find(std::string_view name,
                                           std::initializer_list<std::string_view> extensions);
    template <class T>
    static T* Load(std::string_view name, std::initializer_list<std::string_view> extensions) {
        std::optional<std::string> path = Find(name, extensions);
        return path ? Assets::Load<T>(*path) : nullptr;
    }
};

}  // namespace engine
