#pragma once

#include <string>
#include <string_view>

#include "engine/core/TypeRegistry.h"

namespace engine {

class GameObject;
class Scene;

// Scene and template files (JSON under assets/, format in assets/README.md). Objects and components
// are created inside one creation batch; plain values are assigned next, references after that (so a
// reference may name an object declared later in the file), and only then do the creation callbacks
// run. An unknown type or field, a value of the wrong kind, a broken reference or a missing template
// is logged with the file and JSON path, and loading goes on.
class ContentLoader {
  public:
    // Builds the objects of a scene file into `scene`, roots in file order. False (error logged, nothing
    // built) when the file cannot be read or is not JSON.
    static bool LoadScene(std::string_view path, Scene& scene);
    // The same from a parsed document; `file` names it in errors. The scene is the active one on return.
    static bool BuildScene(const Json& document, const std::string& file, Scene& scene);

    // A template, loaded once into the runtime's asset scene (inactive, never called back): its root,
    // or null with the error logged.
    static GameObject* LoadTemplate(std::string_view path);

    // Lets Assets load templates (typeid(GameObject)). Idempotent.
    static void RegisterLoaders();
};

}  // namespace engine
