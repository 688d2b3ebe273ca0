// dunor_camera_configs [FOLDER]: writes the built-in parameter sets of every camera configuration class
// as the files the game reads ("Config/<class>.json" under assets/resources by default), in the typed
// JSON form, indented so that they can be edited by hand. Exit status: 0 when all were written.
//
// Values of the shipped content that differ from the built-in sets: the near clip plane of the view
// collision is 0.1 rather than 0.01, because with the city's 650 m far plane a 0.01 near plane leaves
// too little depth precision and the road markings fight with the ground; the on-foot camera's offset
// over the shoulder; the first-person eye height; the wall-climb set standing further back.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/camera/CameraTypes.h"
#include "game/camera/config/ConfigClasses.h"
#include "game/camera/utils/IO.h"

namespace {

using namespace DunorGame::CameraSystem;

template <class C>
Config* Make() {
    engine::GameObject* go = engine::GameObject::Create("Config");
    return go->AddComponent<C>();
}

}  // namespace

int main(int argc, char** argv) {
    // An option is not a folder: answer with the usage rather than write files into "--help/".
    if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
        std::fprintf(stderr, "usage: dunor_camera_configs [FOLDER]\n");
        return argc == 2 && std::string(argv[1]) == "--help" ? 0 : 2;
    }
    const std::string out = argc > 1 ? argv[1] : std::string(DUNOR_SOURCE_DIR) + "/assets/resources/Config";
    engine::RegisterCoreTypes();
    RegisterCameraTypes();
    // An empty asset root: only the built-in sets, never the files being replaced.
    const std::filesystem::path empty = std::filesystem::temp_directory_path() / "dunor_camera_configs_empty";
    std::filesystem::create_directories(empty);
    engine::Assets::SetRoot(empty.string());
    engine::Runtime runtime;
    const std::vector<std::function<Config*()>> makers = {
        Make<ThirdPersonConfig>, Make<CarConfig>,   Make<FlyConfig>,   Make<CollisionConfig>,
        Make<DeadConfig>,        Make<DebugConfig>, Make<EmptyConfig>, Make<LookAtConfig>,
        Make<FPSConfig>,         Make<OrbitConfig>, Make<RPGConfig>,   Make<RTSConfig>};
    int failures = 0;
    for (const auto& make : makers) {
        Config* config = make();
        if (config->ClassName() == "CollisionConfig") config->SetFloat("Default", "NearClipPlane", 0.1f);
        // Over the right shoulder on foot: a crosshair ray from straight behind would run through the
        // player's own body and every shot would hit the shooter.
        if (config->ClassName() == "ThirdPersonConfig")
            for (const char* set : {"Default", "Crouch", "Aim", "Sprint", "MeleeAim"})
                config->SetVector3(set, "TargetOffset", {0.55f, 0, 0});
        // The first-person eye stands at the humanoid's eye height, not at its feet.
        if (config->ClassName() == "FPSConfig") {
            config->SetVector3("Default", "TargetOffset", {0, 1.6f, 0});
            config->SetVector3("Crouch", "TargetOffset", {0, 1.1f, 0});
        }
        // Further back on a wall, so that the climber and the edge above stay in view.
        if (config->ClassName() == "ThirdPersonConfig") config->SetFloat("WallClimb", "Distance", 3.5f);
        const std::string path = out + "/" + config->ClassName() + ".json";
        const std::string text = nlohmann::ordered_json::parse(config->SerializeToText()).dump(2) + "\n";
        if (IO::WriteTextFile(path, text)) {
            std::printf("wrote %s\n", path.c_str());
        } else {
            ++failures;
        }
    }
    std::filesystem::remove_all(empty);
    return failures == 0 ? 0 : 1;
}
