#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

// Sampled sound: interleaved float frames in -1..1. Loaded from WAV files under assets/sounds
// (named after the file without its extension) or made in code.
class AudioClip : public Asset {
  public:
    AudioClip() = default;
    ~AudioClip() override;

    // A silent clip, kept alive until destroyed. Null (with an error logged) for
    // a non-positive length, channel count outside 1..2 or frequency.
    static AudioClip* Create(std::string name, int lengthSamples, int channels, int frequency);

    // Seconds at pitch 1.
    float Length() const;
    double LengthAsDouble() const;
    // Frames, i.e. samples per channel.
    int Samples() const { return frames_; }
    int Frequency() const { return frequency_; }
    int Channels() const { return channels_; }

    // Copies the interleaved samples from frame `offsetSamples` to the end; false when out of range.
    bool GetData(std::vector<float>& out, int offsetSamples) const;
    // Writes interleaved samples from frame `offsetSamples`, clamped to -1..1; false (nothing
    // written) when they do not fit.
    bool SetData(const std::vector<float>& samples, int offsetSamples);

    const std::vector<float>& Data() const { return data_; }
    // Replaces the whole content; used by the loader.
    void Assign(std::vector<float> interleaved, int channels, int frequency);
    // Grows whenever the samples change, so that an output device knows to upload them again.
    uint64_t Version() const { return version_; }

  private:
    std::vector<float> data_;
    int frames_ = 0;
    int channels_ = 1;
    int frequency_ = 44100;
    uint64_t version_ = 1;
};

namespace audio_detail {
// Called with the id of every clip being deleted, so that output buffers made from it go too.
using ClipReleaseHook = void (*)(ObjectId clip);
void SetClipReleaseHook(ClipReleaseHook hook);
}  // namespace audio_detail

}  // namespace engine
