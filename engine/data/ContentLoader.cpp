/*
 * Loads scene and template files: text is read, parsed and handed to a ContentBuilder inside a
 * creation batch. Templates are registered as the asset loader for GameObject, so one file's build
 * can ask for another template and re-enter this code. InProgress lists the templates on that
 * chain and is what stops a cycle.
 */
#include "engine/data/ContentLoader.h"

#include <filesystem>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/ContentBuilder.h"

namespace engine {

namespace {

void BuildSceneEntries(const Json& document, ContentContext& ctx, ContentBuilder& builder);

// Templates being loaded, by path: their root once it exists (null before).
std::map<std::string, GameObject*>& InProgress() {
    static std::map<std::string, GameObject*> loading;
    return loading;
}

// Keeps the runtime's active scene as it was, whatever the build in between sets.
struct ActiveSceneGuard {
    Runtime& rt;
    Scene* previous;
    // The previous scene is read before the new one is set, so nested template loads unwind to the
    // right scene one by one.
    ActiveSceneGuard(Runtime& r, Scene* during) : rt(r), previous(r.ActiveScene()) {
        rt.SetActiveScene(during);
    }
    ~ActiveSceneGuard() { rt.SetActiveScene(previous); }
};

// Builds a template into the asset scene. Content errors reported along the way do not fail the
// load; null comes back when the file cannot be used, no root was made or the build threw.
Object* LoadTemplateAsset(const std::string& path, std::string& error) {
    Runtime* rt = Runtime::Current();
    if (!rt) {
        error = "no runtime is running";
        return nullptr;
    }
    std::optional<std::string> text = ReadWholeFile(Assets::FullPath(path));
    if (!text) {
        error = "cannot read the file";
        return nullptr;
    }
    std::optional<Json> doc = ParseContentJson(*text, path, &error);
    if (!doc) return nullptr;
    if (!doc->is_object()) {
        error = "a template is one object entry";
        return nullptr;
    }

    // The lookups below normalize their paths too, so different spellings of one path meet in the
    // same entry.
    const std::string key = Assets::NormalizePath(path);
    InProgress()[key] = nullptr;
    // Takes the entry out on every way out of the function. One left behind would make later
    // requests for this template look like a cycle.
    struct Done {
        std::string key;
        ~Done() { InProgress().erase(key); }
    } done{key};

    ContentContext ctx(path);
    Scene& assets = *rt->AssetScene();
    ActiveSceneGuard active(*rt, &assets);
    ContentBuilder builder(ctx, *rt, assets, true);
    rt->BeginCreationBatch();
    GameObject* root = nullptr;
    try {
        root = builder.BuildObject(*doc, nullptr);
        // The name comes from the last path part without its extension: "props/Lamp.json" gives
        // "Lamp".
        if (root) {
            // Unnamed templates take their file's name, so that instances read as the template.
            if (!doc->contains("name")) root->SetName(std::filesystem::path(key).stem().string());
            // Must come before the two passes below, so that a field referring to this same
            // template finds its root.
            InProgress()[key] = root;
            builder.AssignValues();
            builder.ResolveReferences();
        }
    } catch (const std::exception& e) {
        // The half-built objects go before the batch closes, and the batch must be closed on this
        // path as well as on the normal one.
        builder.DestroyBuilt();
        rt->EndCreationBatch();
        error = std::string("building it failed: ") + e.what();
        return nullptr;
    }
    rt->EndCreationBatch();
    if (!root) error = "the template holds no object";
    return root;
}

}  // namespace

GameObject* TemplateForReference(const std::string& path, std::string& error) {
    if (auto it = InProgress().find(Assets::NormalizePath(path)); it != InProgress().end()) {
        if (it->second) return it->second;
        error = "the template refers to itself before its root exists";
        return nullptr;
    }
    return dynamic_cast<GameObject*>(Assets::TryLoad(path, typeid(GameObject), error));
}

GameObject* TemplateForInstance(const std::string& path, std::string& error) {
    // Refused even when the root exists, since it is still being built. If A holds an instance of
    // B and B one of A, the inner request for A fails here, B reports it and loads without that
    // instance.
    if (InProgress().count(Assets::NormalizePath(path))) {
        error = "a template cannot contain an instance of itself";
        return nullptr;
    }
    return dynamic_cast<GameObject*>(Assets::TryLoad(path, typeid(GameObject), error));
}

void ContentLoader::RegisterLoaders() {
    // Called before every load, so it registers once and leaves a loader that is already there in
    // place.
    if (!Assets::HasLoader(typeid(GameObject)))
        Assets::RegisterLoader(typeid(GameObject), &LoadTemplateAsset);
}

GameObject* ContentLoader::LoadTemplate(std::string_view path) {
    RegisterLoaders();
    std::string error;
    GameObject* root = TemplateForReference(std::string(path), error);
    if (!root) Log::Error("cannot load template \"" + std::string(path) + "\": " + error);
    return root;
}

bool ContentLoader::LoadScene(std::string_view path, Scene& scene) {
    const std::string file(path);
    std::optional<std::string> text = ReadWholeFile(Assets::FullPath(file));
    if (!text) {
        Log::Error(file + ": cannot read the scene file");
        return false;
    }
    std::optional<Json> doc = ParseContentJson(*text, file);
    if (!doc) return false;
    return BuildScene(*doc, file, scene);
}

// True means the build ran to its end, even if single entries were reported as errors. All passes
// finish within this call, so the document need not outlive it.
bool ContentLoader::BuildScene(const Json& document, const std::string& file, Scene& scene) {
    RegisterLoaders();
    if (!document.is_object()) {
        Log::Error(file + ": a scene is a JSON object with \"objects\"");
        return false;
    }
    Runtime& rt = Runtime::Get();
    ContentContext ctx(file);
    // Unlike a template load, this leaves the given scene active afterwards.
    rt.SetActiveScene(&scene);
    ContentBuilder builder(ctx, rt, scene, false);
    rt.BeginCreationBatch();
    try {
        BuildSceneEntries(document, ctx, builder);
    } catch (const std::exception& e) {
        // Nothing half made stays behind, and the batch closes so that later objects wake as usual.
        builder.DestroyBuilt();
        rt.EndCreationBatch();
        Log::Error(file + ": building the scene failed: " + e.what());
        return false;
    }
    rt.EndCreationBatch();
    return true;
}

namespace {

// The path segments are pushed by hand so that the builder queues fields under paths such as
// objects, [0], components. A scene's "name" is only checked for its type here.
void BuildSceneEntries(const Json& document, ContentContext& ctx, ContentBuilder& builder) {
    for (auto it = document.begin(); it != document.end(); ++it) {
        builder.PushPath(it.key());
        if (it.key() == "name") {
            if (!it.value().is_string()) ctx.Error("expected a text");
        } else if (it.key() == "objects") {
            if (!it.value().is_array()) ctx.Error("expected an array of objects");
            for (size_t i = 0; it.value().is_array() && i < it.value().size(); ++i) {
                builder.PushPath("[" + std::to_string(i) + "]");
                builder.BuildObject(it.value()[i], nullptr);
                builder.PopPath();
            }
        } else {
            ctx.Error("unknown key of a scene");
        }
        builder.PopPath();
    }
    // Runs after the last key, so an object early in the list can refer to one that comes later.
    builder.AssignValues();
    builder.ResolveReferences();
}

}  // namespace

}  // namespace engine
