// dunor_stash_update [SCENE]: loads the scene (the "Game" scene by default), gathers the stash manager's
// managed objects with StashHelper.UpdateObjects, and writes them into the scene file as the
// StashManager's "ObjectsToManage" list of object paths. The rest of the file is left as it is.
// Exit status: 0 when written, 1 on any failure.

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/DataTypes.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderTypes.h"
#include "game/core/GameCoreTypes.h"
#include "game/core/world/StashManager.h"

namespace {

// The path from the scene root, as scene files name objects.
std::string PathOf(const engine::GameObject* go) {
    // Built from the leaf upwards, with each parent's name put in front: an object C under B under
    // root A gives "C", then "B/C", then "A/B/C". A root object gives its name alone.
    std::string path = go->GetName();
    for (const engine::Transform* t = go->GetTransform()->Parent(); t; t = t->Parent())
        path = t->GetGameObject()->GetName() + "/" + path;
    return path;
}

bool ReadFile(const std::string& path, std::string& text) {
    // Binary mode keeps the line endings as they are on disk, so the text outside the replaced
    // list goes back byte for byte.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// Replaces the list after "ObjectsToManage" in the text, one path per line.
bool ReplaceList(std::string& text, const std::vector<std::string>& paths) {
    const std::string key = "\"ObjectsToManage\":";
    const size_t at = text.find(key);
    // The key must occur exactly once. With none there is nothing to replace, and with two the
    // right list could not be told apart, so both cases return false with the text untouched. The
    // match is literal: no space may stand between the name and the colon.
    if (at == std::string::npos || text.find(key, at + 1) != std::string::npos) return false;
    const size_t open = text.find('[', at);
    // If no '[' was found, open is npos and this search gives npos too, so the check below covers
    // both.
    const size_t close = text.find(']', open);
    if (open == std::string::npos || close == std::string::npos) return false;
    std::string list = "[";
    // dump() adds the quotes and escapes special characters in a name. For the paths A and B/C the
    // list becomes "[", then "A", and "B/C" on lines of their own, then "]"; without paths it is
    // just "[]".
    for (size_t i = 0; i < paths.size(); ++i)
        list += (i ? ",\n    " : "\n    ") + nlohmann::json(paths[i]).dump();
    list += paths.empty() ? "]" : "\n  ]";
    // The + 1 takes in the closing bracket, since the new list brings both of its own.
    text.replace(open, close - open + 1, list);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string sceneName = argc > 1 ? argv[1] : "Game";
    engine::RegisterCoreTypes();
    engine::RegisterDataTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterRenderTypes();
    DunorGame::RegisterGameCoreTypes();
    engine::TypeRegistry::Instance().Freeze();
    if (!engine::ProjectSettings::Load()) return 1;
    engine::ProjectSettings::Apply();

    // Stays 1 unless the rewrite branch is reached. The inner block destroys the runtime before
    // main returns.
    int status = 1;
    {
        engine::Runtime runtime;
        engine::SceneManager::Install(runtime);
        const engine::SceneEntry* entry = engine::ProjectSettings::FindScene(sceneName);
        // An unknown scene name, a failed load and a scene without the manager all end as null
        // here. A non-null stash therefore implies a non-null entry, which the ScenePath call
        // below relies on.
        auto* stash = entry && engine::SceneManager::LoadImmediately(sceneName)
                          ? engine::FindObjectOfType<DunorGame::GlobalComponent::StashManager>(true)
                          : nullptr;
        if (!stash) {
            engine::Log::Error("stash-update: no StashManager in scene " + sceneName);
        } else {
            if (auto* helper = stash->GetComponent<DunorGame::GlobalComponent::StashHelper>())
                helper->UpdateObjects();
            else
                stash->UpdateObjects();
            std::vector<std::string> paths;
            bool unique = true;
            for (const auto& ref : stash->ObjectsToManage) {
                const engine::GameObject* go = ref.Get();
                if (!go) continue;
                paths.push_back(PathOf(go));
                // Looks the path up again to prove it leads back to the same object. Two siblings
                // with one name share a path, and Find can return only one of them, so the other
                // fails here. The loop goes on after a failure, so one run reports every bad path.
                if (engine::GameObject::Find(paths.back()) != go) {
                    engine::Log::Error("stash-update: the path " + paths.back() +
                                       " does not name one object");
                    unique = false;
                }
            }
            const std::string file = engine::Assets::FullPath(engine::ProjectSettings::ScenePath(*entry));
            std::string text;
            // The order matters: the edit is made in memory and parsed as JSON, with exceptions
            // off, before the file is opened for writing. Opening truncates it, so a failure in
            // any of these checks leaves the scene file as it was.
            if (unique && ReadFile(file, text) && ReplaceList(text, paths) &&
                !nlohmann::json::parse(text, nullptr, false).is_discarded()) {
                std::ofstream(file, std::ios::binary) << text;
                std::printf("stash-update: %s: %zu managed objects\n", file.c_str(), paths.size());
                status = 0;
            } else if (unique) {
                // Ambiguous paths were already logged in the loop, so only the other failures are
                // reported here.
                engine::Log::Error("stash-update: cannot rewrite the ObjectsToManage list of " + file);
            }
        }
        runtime.Shutdown();
    }
    return status;
}
