/*
 * Loads mixers and mixer groups as assets with optional JSON settings. Both Get methods prepend
 * the folder and go through the asset system, and the registered loaders read the settings and
 * build the object, so registration has to come first. A missing file gives defaults, a malformed
 * one an error and no object.
 */
#include "engine/audio/AudioMixerGroup.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr const char* kFolder = "mixers/";

// Works without a slash too, as npos + 1 wraps to 0. Both "mixers/Music" and "mixers/Music.json"
// give "Music".
std::string LastSegment(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    if (auto dot = name.rfind(".json"); dot != std::string::npos && dot + 5 == name.size()) name.resize(dot);
    return name;
}

// The optional settings file of a mixer or group; an empty object when there is none.
bool ReadSettings(const std::string& path, nlohmann::json& out, std::string& error) {
    std::string file = Assets::FullPath(path);
    // The length test comes first because size() - 5 would wrap on a shorter path.
    if (file.size() < 5 || file.compare(file.size() - 5, 5, ".json") != 0) file += ".json";
    out = nlohmann::json::object();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return true;
    std::ifstream in(file);
    // With exceptions off, a parse error comes back as a discarded value, tested below.
    out = nlohmann::json::parse(in, nullptr, false);
    if (out.is_discarded() || !out.is_object()) {
        error = "malformed mixer settings in " + file;
        return false;
    }
    return true;
}

}  // namespace

AudioMixer* AudioMixer::Get(std::string_view name) {
    return Assets::Load<AudioMixer>(kFolder + std::string(name));
}

AudioMixerGroup* AudioMixerGroup::Get(std::string_view name) {
    return Assets::Load<AudioMixerGroup>(kFolder + std::string(name));
}

float AudioMixerGroup::EffectiveVolume() const {
    // The public field is unchecked: 1.5 counts as 1, NaN as 0.
    return volume != volume ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

void RegisterAudioMixerLoaders() {
    Assets::RegisterLoader(typeid(AudioMixer), [](const std::string& path, std::string& error) -> Object* {
        // A mixer takes no values from its file, but malformed settings still fail the load.
        nlohmann::json settings;
        if (!ReadSettings(path, settings, error)) return nullptr;
        auto* mixer = new AudioMixer();
        mixer->SetName(LastSegment(path));
        return mixer;
    });
    Assets::RegisterLoader(
        typeid(AudioMixerGroup), [](const std::string& path, std::string& error) -> Object* {
            nlohmann::json settings;
            if (!ReadSettings(path, settings, error)) return nullptr;
            auto* group = new AudioMixerGroup();
            group->SetName(LastSegment(path));
            if (auto v = settings.find("volume"); v != settings.end()) {
                if (!v->is_number()) {
                    error = "\"volume\" of mixer group " + group->GetName() + " is not a number";
                    // Not handed over yet, so it has to be freed here.
                    delete group;
                    return nullptr;
                }
                group->volume = v->get<float>();
            }
            if (auto m = settings.find("mixer"); m != settings.end() && m->is_string())
                group->audioMixer = AudioMixer::Get(m->get<std::string>());
            return group;
        });
}

}  // namespace engine
