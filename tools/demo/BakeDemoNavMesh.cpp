// dunor_demo_navmesh [SCENE]: bakes the navigation mesh of a scene (the demo arena, "Demo", by default)
// from its static colliders into assets/nav/<scene>.bin, where the game loads it instead of building
// the mesh at run time. Run it after tools/demo/gen_demo.py whenever the arena's walls change.
// Exit status: 0 when the mesh was written.

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/Boot.h"
#include "engine/core/Asset.h"
#include "engine/core/Runtime.h"
#include "engine/data/ContentLoader.h"
#include "engine/nav/NavMesh.h"

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
        std::fprintf(stderr, "usage: dunor_demo_navmesh [SCENE]\n");
        return argc == 2 && std::string(argv[1]) == "--help" ? 0 : 2;
    }
    const std::string name = argc > 1 ? argv[1] : "Demo";
    app::RegisterAllTypes();
    app::ApplyProjectSettings();
    engine::Runtime runtime;
    app::BootOptions options;
    options.headless = true;
    app::InstallModules(runtime, options);
    const std::filesystem::path out = std::filesystem::path(engine::Assets::Root()) / "nav" / (name + ".bin");
    // The old bake would be loaded in place of the scene's colliders.
    std::error_code ec;
    std::filesystem::remove(out, ec);
    engine::Scene* scene = runtime.CreateScene(name, 0);
    if (!engine::ContentLoader::LoadScene("scenes/" + name + ".json", *scene)) {
        std::fprintf(stderr, "dunor_demo_navmesh: cannot load scenes/%s.json\n", name.c_str());
        return 1;
    }
    if (!engine::NavMesh::BuildForScene(scene)) {
        std::fprintf(stderr, "dunor_demo_navmesh: no navigation mesh for %s\n", name.c_str());
        return 1;
    }
    std::filesystem::create_directories(out.parent_path());
    if (!engine::NavMesh::SaveBaked(out.string())) return 1;
    std::printf("dunor_demo_navmesh: wrote %s\n", out.string().c_str());
    return 0;
}
