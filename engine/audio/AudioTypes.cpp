/*
 * Makes the audio classes known to the type registry and tells the asset system how to turn a .wav
 * path into an AudioClip. RegisterAudioTypes has to run before a clip is requested by path,
 * because Assets::TryLoad refuses a type without a loader. From then on a request that misses the
 * cache reaches LoadClip, which lets WavFile decode the file and moves the samples into a new clip
 * that TryLoad caches.
 */
#include "engine/audio/AudioTypes.h"

#include <cctype>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/WavFile.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Reflect.h"

namespace engine {

namespace {

// The length test comes first because s.size() - suffix.size() is unsigned and would wrap around
// for a shorter string.
bool EndsWith(const std::string& s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Lower-cases a copy for the extension test, so "Hit.WAV" is accepted while the file is still
// opened under its original spelling.
Object* LoadClip(const std::string& path, std::string& error) {
    std::string lower = path;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!EndsWith(lower, ".wav")) {
        error = "audio clips are read from .wav files only";
        return nullptr;
    }
    // The clip is allocated after decoding has succeeded, so a failed read returns null with
    // nothing to free.
    WavData wav;
    if (!WavFile::Read(Assets::FullPath(path), wav, error)) return nullptr;
    auto* clip = new AudioClip();
    const size_t slash = path.find_last_of('/');
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    // Names the clip after the file without folder or extension: "sfx/Hit.wav" gives "Hit.wav",
    // and dropping 4 of its 7 characters leaves "Hit". The suffix test above guarantees those 4
    // characters exist.
    clip->SetName(file.substr(0, file.size() - 4));
    clip->Assign(std::move(wav.samples), wav.channels, wav.frequency);
    return clip;
}

}  // namespace

void RegisterAudioTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterCoreTypes();
    TypeRegistry& r = TypeRegistry::Instance();
    r.Enum<AudioRolloffMode>("Engine.AudioRolloffMode", {{"Logarithmic", AudioRolloffMode::Logarithmic},
                                                         {"Linear", AudioRolloffMode::Linear},
                                                         {"Custom", AudioRolloffMode::Custom}});
    r.Type<AudioClip>("Engine.AudioClip");
    r.Type<AudioMixer>("Engine.AudioMixer");
    r.Type<AudioMixerGroup>("Engine.AudioMixerGroup").Field("volume", &AudioMixerGroup::volume);
    // The clip is exposed as a property, not a field, so that a write through the registry goes
    // through SetClip, which stops and rewinds the playback of the previous clip.
    r.Type<AudioSource>("Engine.AudioSource")
        .Base<Behaviour>()
        .Property<Ref<AudioClip>>(
            "clip", [](const AudioSource& s) { return Ref<AudioClip>(s.Clip()); },
            [](AudioSource& s, const Ref<AudioClip>& c) { s.SetClip(c.Get()); })
        .Field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Field("rolloffMode", &AudioSource::rolloffMode)
        .Field("dopplerLevel", &AudioSource::dopplerLevel)
        .Field("priority", &AudioSource::priority)
        .Field("spread", &AudioSource::spread)
        .Field("bypassEffects", &AudioSource::bypassEffects)
        .Field("bypassListenerEffects", &AudioSource::bypassListenerEffects)
        .Field("bypassReverbZones", &AudioSource::bypassReverbZones)
        .Field("ignoreListenerVolume", &AudioSource::ignoreListenerVolume)
        .Field("ignoreListenerPause", &AudioSource::ignoreListenerPause)
        .Method("Play", &AudioSource::Play)
        .Method("PlayDelayed", &AudioSource::PlayDelayed)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause);
    r.Type<AudioListener>("Engine.AudioListener").Base<Behaviour>();
    Assets::RegisterLoader(typeid(AudioClip), LoadClip);
    RegisterAudioMixerLoaders();
}

}  // namespace engine
