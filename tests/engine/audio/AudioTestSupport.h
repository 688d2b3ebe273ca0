#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "tests/support/RuntimeFixture.h"

namespace engine {

inline void PrintTo(AudioOutput o, std::ostream* os) {
    *os << (o == AudioOutput::None ? "None" : o == AudioOutput::Loopback ? "Loopback" : "Default");
}

}  // namespace engine

namespace engine::audio_test {

// A clip of `seconds` at 1000 Hz, so that times and sample counts read plainly, holding a soft
// tone (an output device would otherwise mix silence).
inline AudioClip* ToneClip(std::string name, double seconds, int frequency = 1000, float hz = 110.0f) {
    const int frames = static_cast<int>(std::lround(seconds * frequency));
    AudioClip* clip = AudioClip::Create(std::move(name), frames, 1, frequency);
    std::vector<float> data(frames);
    for (int i = 0; i < frames; ++i) data[i] = 0.5f * std::sin(6.2831853f * hz * i / frequency);
    clip->SetData(data, 0);
    return clip;
}

// A runtime with the audio module on the given output; sources are made with playOnAwake off so
// that each test starts them itself.
class AudioFixture : public testing_support::RuntimeTest {
  protected:
    void InstallAudio(AudioOutput output) {
        RegisterAudioTypes();
        module_ = AudioModule::Install(Rt(), output);
    }
    AudioSource* MakeSource(AudioClip* clip, const std::string& name = "Source") {
        GameObject* go = GameObject::Create(name);
        auto* s = go->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->SetClip(clip);
        return s;
    }
    AudioModule* module_ = nullptr;
};

}  // namespace engine::audio_test
