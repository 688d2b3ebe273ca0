#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

// Physics world settings; the app hands them to the physics modules.
struct PhysicsSettings {
    Vector3 gravity = Vector3(0, -9.81f, 0);
    Vector2 gravity2D = Vector2(0, -9.81f);
    float defaultContactOffset = 0.01f;
    float bounceThreshold = 2;  // m/s
    float sleepThreshold = 0.005f;
    int solverIterations = 6;
    int solverVelocityIterations = 1;
    bool queriesHitTriggers = true;
    bool queriesHitBackfaces = false;
};

// The listed layer collides only with these layers (and they with it); unlisted pairs collide.
struct LayerCollision {
    std::string layer;
    std::vector<std::string> collidesWith;
};

struct SceneEntry {
    std::string name;
    std::string path;  // under the asset root; scenes/<name>.json when empty
    int buildIndex = -1;
};

// The parsed assets/project.json.
struct ProjectData {
    std::string productName;
    std::string version;
    std::map<std::string, int> layers;
    std::vector<std::string> tags;
    std::vector<LayerCollision> layerCollisions;
    int defaultQualityLevel = 0;
    PhysicsSettings physics;
    // Overrides of the registered execution orders, by full or short type name.
    std::map<std::string, int> executionOrder;
    std::vector<SceneEntry> scenes;
    std::string firstScene;
};

// Project-wide settings, loaded once at start-up before any object exists.
class ProjectSettings {
  public:
    // Reads a file under the asset root. Errors name the file and the JSON path; what could be read is
    // kept. False when the file is missing or is not JSON.
    static bool Load(std::string_view path = "project.json");
    static bool LoadFromText(std::string_view text, const std::string& fileName);
    static bool IsLoaded();
    static const ProjectData& Data();
    // Sections that their modules read themselves, as written: "qualityLevels" (the renderer's
    // presets by index) and "inputAxes" (the input module's axes and buttons). Null when absent.
    static const Json* Section(std::string_view name);
    // Back to nothing loaded (tests).
    static void Reset();

    // Layer names, the collision matrix and the execution-order overrides, into the engine.
    static void Apply();

    static const SceneEntry* FindScene(std::string_view name);
    static const SceneEntry* FindScene(int buildIndex);
    // The scene the build starts with: `firstScene`, else the lowest build index.
    static const SceneEntry* FirstScene();
    static std::string ScenePath(const SceneEntry& scene);
    // True for listed tags, and for any tag while nothing is loaded.
    static bool HasTag(std::string_view tag);
};

}  // namespace engine
