#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

// Graphics presets by index: ten built-in ones until the project settings bring theirs.
class QualitySettings {
public:
    // One graphics preset. The renderer uses pixelLightCount (lights per object), antiAliasing (MSAA
    // samples of the scene pass), masterTextureLimit (mip levels skipped), lodBias (small far objects
    // are culled sooner at lower bias), vSyncCount and shadowDistance (the far limit of particles,
    // trails and lines); the rest is stored for the game.
    struct Preset {
        std::string name;
        int pixelLightCount = 4;
        float shadowDistance = 150.0f;
        int antiAliasing = 0;
        float lodBias = 1.0f;
        int particleRaycastBudget = 256;
        int masterTextureLimit = 0;
        int vSyncCount = 1;
        bool softParticles = false;
        int shadowCascades = 1;
    };

    static int GetQualityLevel();
    // Out of range indexes are clamped. Without applyExpensiveChanges the anti-aliasing change
    // waits for the next window resize.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    static std::vector<std::string> Names();
    static const Preset& Current();
    static const std::vector<Preset>& Presets();
    // Replaces the list; an empty list keeps the one there is.
    static void SetPresets(std::vector<Preset> presets);
    // The loaded project settings' "qualityLevels" list and default level; false (the built-in
    // presets kept) when the project has none. Errors name the file and the JSON path.
    static bool ApplyProjectSettings();
    // Back to the ten built-in presets at the default level.
    static void ResetToBuiltIn();
    static std::vector<Preset> BuiltInPresets();
    static constexpr int kDefaultLevel = 6;

    // Raised after the level or the list changes.
    static Event<int>& Changed();
    // Whether MSAA must be recreated with the window (set by SetQualityLevel).
    static bool ExpensiveChangesPending();
    static void ClearExpensiveChanges();
};

}  // namespace engine
