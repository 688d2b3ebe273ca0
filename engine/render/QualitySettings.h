#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

// Graphics presets by index. The project settings' list (engine/data) is copied in by the app.
class QualitySettings {
public:
    // One graphics preset. The renderer uses pixelLightCount (lights per object), antiAliasing (MSAA
    // samples of the scene pass), textureQuality (mip levels skipped), lodBias (small far objects
    // are culled sooner at lower bias), vSyncCount and shadowDistance (the far limit of particles,
    // trails and lines); the rest is stored for the game.
    struct Preset {
        std::string name;
        int pixelLightCount = 4;
        float shadowDistance = 150.0f;
        int antiAliasing = 0;
        float lodBias = 1.0f;
        int particleRaycastBudget = 256;
        int textureQuality = 0;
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
    // Replaces the list (project settings do); an empty list keeps the built-in one.
    static void SetPresets(std::vector<Preset> presets);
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
