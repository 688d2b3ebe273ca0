#pragma once

#include <string>
#include <string_view>

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"

namespace engine {

// A named mixer: only a grouping of output groups (no effects, no snapshots).
class AudioMixer : public Asset {
  public:
    // The mixer named so, loaded from assets/mixers/<name>.json or made on first use.
    static AudioMixer* Get(std::string_view name);
};

// An output group of sources with its own volume factor. Groups are assets addressed by path
// ("mixers/Music"); a file mixers/Music.json ({"volume": 0.8, "mixer": "Main"}) is optional and a
// group without one starts at volume 1.
class AudioMixerGroup : public Asset {
  public:
    // Linear, 0..1, applied on top of each source's own volume.
    float volume = 1.0f;
    Ref<AudioMixer> audioMixer;

    static AudioMixerGroup* Get(std::string_view name);

    // Clamped factor the output uses.
    float EffectiveVolume() const;
};

// Loaders for mixers and groups; part of registering the audio types.
void RegisterAudioMixerLoaders();

}  // namespace engine
