/*
 * Loads the project JSON into one process-wide state, checks it and serves it to the rest of the
 * engine. LoadFromText takes the raw sections out of the document, reads the remaining keys by
 * reflection into a fresh ProjectData, validates both and only then replaces the shared state.
 * Loading does not touch the engine: Apply is a separate step that pushes layers, collisions and
 * execution orders from that state. The scene and tag lookups read the same state, and the
 * pointers they return point into it. RegisterProjectTypes supplies the field names that the
 * reflection reader matches against the JSON.
 */
#include "engine/data/ProjectSettings.h"

#include <algorithm>
#include <set>

#include "engine/core/Asset.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/data/ContentContext.h"
#include "engine/data/DataTypes.h"

namespace engine {

namespace {

// Read by their own modules, so kept as written.
constexpr const char* kSections[] = {"qualityLevels", "inputAxes"};

// `loaded` tells "nothing loaded" apart from settings that happen to be empty; HasTag answers
// differently for the two.
struct State {
    ProjectData data;
    std::map<std::string, Json, std::less<>> sections;
    bool loaded = false;
};

// A function-local static is built on the first call, so code that runs during static
// initialisation can use it too.
State& Settings() {
    static State s;
    return s;
}

// Reports every problem it finds instead of stopping at the first. Only bad layers are removed;
// bad collision and scene entries are reported and stay in the data. Layers go first because the
// collision check looks names up in what is left of them, so a collision entry naming a dropped
// layer is reported as well.
void Validate(ProjectData& d, ContentContext& ctx) {
    std::set<int> numbers;
    for (auto it = d.layers.begin(); it != d.layers.end();) {
        PathScope scope(ctx, "layers");
        PathScope key(ctx, it->first);
        if (it->second < 0 || it->second >= Layers::kCount) {
            ctx.Error("a layer number is 0 to 31");
            it = d.layers.erase(it);
        } else if (!numbers.insert(it->second).second) {
            // The map is walked in name order, so the alphabetically first name keeps a shared
            // number: with "Water" and "Enemy" both 4, "Enemy" stays and "Water" is dropped.
            ctx.Error("layer number " + std::to_string(it->second) + " is used twice");
            it = d.layers.erase(it);
        } else {
            // The iterator moves on only here, because the erasing branches already get the next
            // entry from erase.
            ++it;
        }
    }
    for (size_t i = 0; i < d.layerCollisions.size(); ++i) {
        PathScope scope(ctx, "layerCollisions");
        PathScope index(ctx, "[" + std::to_string(i) + "]");
        const LayerCollision& c = d.layerCollisions[i];
        if (!d.layers.count(c.layer)) ctx.Error("unknown layer \"" + c.layer + "\"");
        for (const std::string& other : c.collidesWith)
            if (!d.layers.count(other)) ctx.Error("unknown layer \"" + other + "\"");
    }
    // `names` also serves the firstScene check below.
    std::set<std::string> names;
    std::set<int> indices;
    for (size_t i = 0; i < d.scenes.size(); ++i) {
        PathScope scope(ctx, "scenes");
        PathScope index(ctx, "[" + std::to_string(i) + "]");
        const SceneEntry& s = d.scenes[i];
        if (s.name.empty()) ctx.Error("a scene needs a name");
        if (!names.insert(s.name).second) ctx.Error("scene \"" + s.name + "\" is listed twice");
        // A negative index is never put in the set, so several scenes left at the default of -1
        // get this error each, but not a misleading one about duplicates.
        if (s.buildIndex < 0)
            ctx.Error("a scene needs a build index of 0 or more");
        else if (!indices.insert(s.buildIndex).second)
            ctx.Error("build index " + std::to_string(s.buildIndex) + " is used twice");
    }
    // An empty firstScene is valid: FirstScene then picks by build index.
    if (!d.firstScene.empty() && !names.count(d.firstScene)) {
        PathScope scope(ctx, "firstScene");
        ctx.Error("\"" + d.firstScene + "\" is not in the scene list");
    }
}

void ValidateSections(const ProjectData& d, const std::map<std::string, Json, std::less<>>& sections,
                      ContentContext& ctx) {
    for (const auto& [name, section] : sections) {
        PathScope scope(ctx, name);
        if (!section.is_array()) ctx.Error("expected an array, got " + detail::JsonTypeName(section));
    }
    // A missing, empty or non-array section counts as 0 levels and skips the index check, which
    // would have nothing to compare with. With three levels, the indices 0 to 2 pass.
    auto levels = sections.find("qualityLevels");
    const int count =
        levels != sections.end() && levels->second.is_array() ? static_cast<int>(levels->second.size()) : 0;
    if (count > 0 && (d.defaultQualityLevel < 0 || d.defaultQualityLevel >= count)) {
        PathScope scope(ctx, "defaultQualityLevel");
        ctx.Error("no quality level with this index");
    }
}

}  // namespace

// Messages use the path as the caller gave it; only the read itself uses the full path.
bool ProjectSettings::Load(std::string_view path) {
    const std::string file(path);
    std::optional<std::string> text = ReadWholeFile(Assets::FullPath(file));
    if (!text) {
        Log::Error(file + ": cannot read the project settings");
        return false;
    }
    return LoadFromText(*text, file);
}

// Fails only on text that does not parse or whose top level is not an object, and then leaves the
// earlier settings in place. Errors found in single values or by validation are reported, but the
// load still succeeds.
bool ProjectSettings::LoadFromText(std::string_view text, const std::string& fileName) {
    RegisterDataTypes();
    std::optional<Json> j = ParseContentJson(text, fileName);
    if (!j) return false;
    ContentContext ctx(fileName);
    if (!j->is_object()) {
        ctx.Error("the project settings are a JSON object");
        return false;
    }
    std::map<std::string, Json, std::less<>> sections;
    for (const char* name : kSections) {
        if (auto it = j->find(name); it != j->end()) {
            // The value is moved out before the erase destroys it. These keys are not fields of
            // ProjectData, so they must be gone before the record reader gets the object.
            sections[name] = std::move(*it);
            j->erase(name);
        }
    }
    // Starting from a new object means that nothing carries over from a previous load.
    ProjectData data;
    ctx.phase = ReadContext::Phase::Values;
    detail::ReadRecordFields(*TypeRegistry::Of<ProjectData>(), &data, *j, ctx, false, nullptr);
    Validate(data, ctx);
    ValidateSections(data, sections, ctx);
    // Replacing the state invalidates pointers that Section, FindScene and FirstScene returned
    // earlier. The reference from Data stays valid but shows the new values.
    Settings().data = std::move(data);
    Settings().sections = std::move(sections);
    Settings().loaded = true;
    return true;
}

bool ProjectSettings::IsLoaded() {
    return Settings().loaded;
}

const ProjectData& ProjectSettings::Data() {
    return Settings().data;
}

// The pointer belongs to the shared state and holds until the next successful load or Reset.
const Json* ProjectSettings::Section(std::string_view name) {
    const auto& sections = Settings().sections;
    auto it = sections.find(name);
    return it == sections.end() ? nullptr : &it->second;
}

// Clears only the state kept here; what Apply has already pushed into the engine stays.
void ProjectSettings::Reset() {
    Settings().sections.clear();
    Settings().data = ProjectData();
    Settings().loaded = false;
}

// Names must be set before the collisions, which are resolved through NameToLayer. Layer names and
// collisions are rebuilt from scratch on each call, while execution orders are only overridden for
// the types listed.
void ProjectSettings::Apply() {
    const ProjectData& d = Data();
    Layers::ClearNames();
    for (const auto& [name, number] : d.layers) Layers::SetName(number, name);
    Layers::ResetCollisions();
    for (const LayerCollision& c : d.layerCollisions) {
        const int layer = Layers::NameToLayer(c.layer);
        // Validate leaves entries with unknown layers in the data, so they are skipped here.
        if (layer < 0) continue;
        // Everything is switched off first, then the listed layers are switched on again. A layer
        // therefore collides with itself only if it lists its own name, and a second entry for the
        // same layer replaces the first.
        for (int other = 0; other < Layers::kCount; ++other) Layers::SetCollide(layer, other, false);
        for (const std::string& name : c.collidesWith)
            if (int other = Layers::NameToLayer(name); other >= 0) Layers::SetCollide(layer, other, true);
    }
    for (const auto& [typeName, order] : d.executionOrder) {
        const TypeInfo* type = TypeRegistry::FindByName(typeName);
        if (!type || !type->IsComponent()) {
            // Settings may name types of modules that this program does not link.
            Log::Info("project settings: no component type \"" + typeName + "\" for its execution order");
            continue;
        }
        TypeRegistry::OverrideExecutionOrder(*type, order);
    }
}

// Both overloads search in file order and return the first match, or null.
const SceneEntry* ProjectSettings::FindScene(std::string_view name) {
    for (const SceneEntry& s : Data().scenes)
        if (s.name == name) return &s;
    return nullptr;
}

const SceneEntry* ProjectSettings::FindScene(int buildIndex) {
    for (const SceneEntry& s : Data().scenes)
        if (s.buildIndex == buildIndex) return &s;
    return nullptr;
}

// A firstScene that is not in the list falls through to the search by index. Indices 3, -1 and 1
// give the scene with 1; the result is null when no scene has an index of 0 or more.
const SceneEntry* ProjectSettings::FirstScene() {
    const ProjectData& d = Data();
    if (!d.firstScene.empty())
        if (const SceneEntry* s = FindScene(d.firstScene)) return s;
    const SceneEntry* best = nullptr;
    for (const SceneEntry& s : d.scenes)
        if (s.buildIndex >= 0 && (!best || s.buildIndex < best->buildIndex)) best = &s;
    return best;
}

// A scene named "Menu" without a path gives "scenes/Menu.json".
std::string ProjectSettings::ScenePath(const SceneEntry& scene) {
    return scene.path.empty() ? "scenes/" + scene.name + ".json" : scene.path;
}

bool ProjectSettings::HasTag(std::string_view tag) {
    if (!IsLoaded()) return true;
    // Once settings are loaded the match is exact, and an empty tag list accepts no tag.
    const auto& tags = Data().tags;
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// The strings are the keys used in the JSON, so changing one stops existing files from filling
// that field, whereas a C++ member can be renamed freely. The raw sections are absent here because
// LoadFromText removes them first.
void RegisterProjectTypes() {
    TypeRegistry& r = TypeRegistry::Instance();
    r.Type<PhysicsSettings>("Engine.PhysicsSettings")
        .Field("gravity", &PhysicsSettings::gravity)
        .Field("gravity2D", &PhysicsSettings::gravity2D)
        .Field("defaultContactOffset", &PhysicsSettings::defaultContactOffset)
        .Field("bounceThreshold", &PhysicsSettings::bounceThreshold)
        .Field("sleepThreshold", &PhysicsSettings::sleepThreshold)
        .Field("solverIterations", &PhysicsSettings::solverIterations)
        .Field("solverVelocityIterations", &PhysicsSettings::solverVelocityIterations)
        .Field("queriesHitTriggers", &PhysicsSettings::queriesHitTriggers)
        .Field("queriesHitBackfaces", &PhysicsSettings::queriesHitBackfaces);
    r.Type<LayerCollision>("Engine.LayerCollision")
        .Field("layer", &LayerCollision::layer)
        .Field("collidesWith", &LayerCollision::collidesWith);
    r.Type<SceneEntry>("Engine.SceneEntry")
        .Field("name", &SceneEntry::name)
        .Field("path", &SceneEntry::path)
        .Field("buildIndex", &SceneEntry::buildIndex);
    r.Type<ProjectData>("Engine.ProjectSettings")
        .Field("productName", &ProjectData::productName)
        .Field("version", &ProjectData::version)
        .Field("layers", &ProjectData::layers)
        .Field("tags", &ProjectData::tags)
        .Field("layerCollisions", &ProjectData::layerCollisions)
        .Field("defaultQualityLevel", &ProjectData::defaultQualityLevel)
        .Field("physics", &ProjectData::physics)
        .Field("executionOrder", &ProjectData::executionOrder)
        .Field("scenes", &ProjectData::scenes)
        .Field("firstScene", &ProjectData::firstScene);
}

}  // namespace engine
