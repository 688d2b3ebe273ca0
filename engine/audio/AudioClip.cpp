/*
 * Holds interleaved samples and the counts derived from them. Assign sets the layout, SetData
 * overwrites samples inside it, and both raise the version that tells a device its uploaded copy
 * is stale. Clips from Create are also kept in a list, which the destructor takes them out of
 * after calling the release hook.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {

audio_detail::ClipReleaseHook g_releaseHook = nullptr;

// Clips made in code stay reachable here until destroyed; the list is never freed, so that no
// static destructor runs after the object table has gone.
std::vector<AudioClip*>& CreatedClips() {
    static auto* clips = new std::vector<AudioClip*>();
    return *clips;
}

}  // namespace

void audio_detail::SetClipReleaseHook(ClipReleaseHook hook) {
    g_releaseHook = hook;
}

AudioClip::~AudioClip() {
    if (g_releaseHook) g_releaseHook(Id());
    std::erase(CreatedClips(), this);
}

AudioClip* AudioClip::Create(std::string name, int lengthSamples, int channels, int frequency) {
    if (lengthSamples <= 0 || channels < 1 || channels > 2 || frequency <= 0) {
        Log::Error("AudioClip.Create: length, channels (1 or 2) and frequency must be positive (\"" + name +
                   "\")");
        return nullptr;
    }
    auto* clip = new AudioClip();
    clip->SetName(std::move(name));
    // Widening before the multiplication keeps long stereo clips from overflowing int.
    clip->Assign(std::vector<float>(size_t(lengthSamples) * channels, 0.0f), channels, frequency);
    CreatedClips().push_back(clip);
    return clip;
}

float AudioClip::Length() const {
    return static_cast<float>(LengthAsDouble());
}

double AudioClip::LengthAsDouble() const {
    return frequency_ > 0 ? double(frames_) / frequency_ : 0.0;
}

bool AudioClip::GetData(std::vector<float>& out, int offsetSamples) const {
    // An offset equal to the frame count is valid and yields an empty vector.
    if (offsetSamples < 0 || offsetSamples > frames_) return false;
    out.assign(data_.begin() + ptrdiff_t(offsetSamples) * channels_, data_.end());
    return true;
}

bool AudioClip::SetData(const std::vector<float>& samples, int offsetSamples) {
    // Whole frames only: in a 10-frame stereo clip, 4 samples at offset 8 fit (8 + 4 / 2 = 10), 6
    // do not.
    if (offsetSamples < 0 || samples.size() % channels_ != 0 ||
        offsetSamples + samples.size() / channels_ > size_t(frames_))
        return false;
    // NaN fails its own comparison and becomes silence, since clamp would let it through.
    std::transform(samples.begin(), samples.end(), data_.begin() + ptrdiff_t(offsetSamples) * channels_,
                   [](float s) { return s != s ? 0.0f : std::clamp(s, -1.0f, 1.0f); });
    ++version_;
    return true;
}

void AudioClip::Assign(std::vector<float> interleaved, int channels, int frequency) {
    channels_ = std::max(1, channels);
    frequency_ = frequency;
    // Drops an incomplete last frame: 7 stereo samples become 6, giving 3 frames.
    interleaved.resize(interleaved.size() - interleaved.size() % channels_);
    data_ = std::move(interleaved);
    frames_ = static_cast<int>(data_.size() / channels_);
    ++version_;
}

}  // namespace engine
