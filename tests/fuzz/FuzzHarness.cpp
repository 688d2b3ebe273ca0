// Loads hostile content the way the game does and must come back from each input, however broken:
// reads "<kind> <path>" lines on stdin, kinds "scene", "template", "project" and "graph", paths
// relative to the asset root given with --root. Before each input it prints "fuzz: <kind> <path>",
// after it "fuzz: ok", so that the driver can name the input a crash or hang happened on.
#include <cstdio>
#include <iostream>
#include <string>

#include "app/Boot.h"
#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/ContentContext.h"
#include "engine/data/ContentLoader.h"
#include "engine/data/JsonGraph.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"

namespace {

using namespace engine;

// Frames after a load, so that Awake, Start and a few updates meet what was loaded.
constexpr int kFrames = 3;

void LoadGraph(const std::string& text) {
    try {
        AnyValue v = JsonGraph::Deserialize(text);
        // What was read must write again, or be refused as unwritable.
        if (!v.IsNull()) JsonGraph::Serialize(v);
    } catch (const JsonException&) {
        // refused text: what the reader is for
    }
}

void LoadContent(const std::string& kind, const std::string& path, const std::string& text) {
    Runtime runtime;
    app::BootOptions boot;
    boot.headless = true;
    app::InstallModules(runtime, boot);
    if (kind == "scene") {
        Scene* scene = runtime.CreateScene("Fuzz", 0);
        ContentLoader::LoadScene(path, *scene);
    } else if (kind == "template") {
        if (GameObject* root = ContentLoader::LoadTemplate(path)) runtime.Instantiate(root, nullptr, false);
    } else if (kind == "project") {
        if (ProjectSettings::LoadFromText(text, path)) ProjectSettings::Apply();
    }
    for (int i = 0; i < kFrames; ++i) runtime.Tick(1.0 / 60.0);
    runtime.Shutdown();
}

}  // namespace

int main(int argc, char** argv) {
    std::string root;
    bool log = false;  // --log: the game's log on stderr too, to see what an input did
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--root" && i + 1 < argc) root = argv[++i];
        if (std::string(argv[i]) == "--log") log = true;
    }
    if (root.empty()) {
        std::fprintf(stderr, "usage: dunor_fuzz --root ASSET_ROOT [--log] < inputs\n");
        return 2;
    }
    Assets::SetRoot(root);
    Log::SetStderrEnabled(log);
    app::RegisterAllTypes();
    TypeRegistry::Instance().Freeze();
    app::ApplyProjectSettings();

    std::string kind, path;
    while (std::cin >> kind >> path) {
        std::fprintf(stderr, "fuzz: %s %s\n", kind.c_str(), path.c_str());
        std::fflush(stderr);
        const std::string text = ReadWholeFile(Assets::FullPath(path)).value_or("");
        if (kind == "graph")
            LoadGraph(text);
        else
            LoadContent(kind, path, text);
        Assets::ClearCache();
        // Each input starts from the committed project settings.
        if (kind == "project") app::ApplyProjectSettings();
        std::fprintf(stderr, "fuzz: ok\n");
        std::fflush(stderr);
    }
    return 0;
}
