/*
 * Loads the quality presets from the project settings and makes them the current list, leaving the
 * present ones alone until a non-empty list has been read.
 */
#include "engine/core/Reflect.h"
#include "engine/data/ContentContext.h"
#include "engine/data/ProjectSettings.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderTypes.h"

namespace engine {

bool QualitySettings::ApplyProjectSettings() {
    RegisterRenderTypes();
    const Json* levels = ProjectSettings::Section("qualityLevels");
    if (!levels || !levels->is_array() || levels->empty()) return false;
    ContentContext ctx("project.json");
    std::vector<Preset> presets;
    {
        PathScope scope(ctx, "qualityLevels");
        CodecFor<std::vector<Preset>>().Read(&presets, *levels, ctx);
    }
    if (presets.empty()) return false;
    // The list goes in first because SetQualityLevel clamps the index against it; each call raises
    // Changed.
    SetPresets(std::move(presets));
    SetQualityLevel(ProjectSettings::Data().defaultQualityLevel);
    return true;
}

}  // namespace engine
