/*
 * Simulates playback: the main clip has a position, a playing flag and an optional scheduled
 * start, and one-shots run beside it with positions of their own. Control methods change this
 * state, and Advance moves it on by the frame's time. A start, rewind or seek raises playSerial_,
 * which tells the output device to reposition its voice, and voices of ended one-shots wait in
 * retiredVoices_ for the device to free them. One pause flag holds both the clip and the
 * one-shots.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"

namespace engine {

namespace {

constexpr float kMaxPitch = 3.0f;

std::vector<AudioSource*>& EnabledSources() {
    static std::vector<AudioSource*> list;
    return list;
}

float Clamp01Finite(float v) {
    return v != v ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

AudioSource::~AudioSource() {
    if (listed_) std::erase(EnabledSources(), this);
}

const std::vector<AudioSource*>& AudioSource::AllSources() {
    return EnabledSources();
}

void AudioSource::OnEnable() {
    if (!listed_) {
        listed_ = true;
        EnabledSources().push_back(this);
    }
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (listed_) {
        listed_ = false;
        std::erase(EnabledSources(), this);
    }
    // Leaving the list means no further sync, so the voices, including those Stop has just
    // retired, are freed now.
    if (AudioModule* m = AudioModule::Current()) m->ReleaseOutput(*this);
}

void AudioSource::SetClip(AudioClip* clip) {
    if (clip_.Get() == clip) return;
    clip_ = clip;
    RewindMain();
}

void AudioSource::RewindMain() {
    playing_ = false;
    // The pause survives a clip change only while one-shots are left for it to hold.
    paused_ = paused_ && !oneShots_.empty();
    scheduledDsp_ = -1;
    position_ = 0;
    ++playSerial_;
}

void AudioSource::Play() {
    StartPlayback(-1.0);
}

void AudioSource::PlayDelayed(float delay) {
    StartPlayback(AudioSettings::DspTime() + std::max(0.0f, delay));
}

void AudioSource::PlayScheduled(double dspTime) {
    StartPlayback(dspTime);
}

// A negative atDsp starts at once, other values on the audio clock. A source neither playing nor
// paused keeps its position, so a time set before Play is honoured; otherwise playback restarts at
// 0. Clearing the pause also releases one-shots that were held.
void AudioSource::StartPlayback(double atDsp) {
    if (!Enabled() || !GetGameObject() || !GetGameObject()->ActiveInHierarchy()) {
        Log::Warning("Can not play a disabled audio source", this);
        return;
    }
    if (!clip_) return;
    if (playing_ || paused_) position_ = 0;
    playing_ = true;
    paused_ = false;
    scheduledDsp_ = atDsp;
    ++playSerial_;
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    if (!clip) {
        Log::Warning("PlayOneShot was called with a null AudioClip.", this);
        return;
    }
    if (!Enabled() || !GetGameObject() || !GetGameObject()->ActiveInHierarchy()) {
        Log::Warning("Can not play a disabled audio source", this);
        return;
    }
    OneShot shot;
    shot.clip = clip;
    shot.volumeScale = volumeScale;
    oneShots_.push_back(shot);
}

void AudioSource::Stop() {
    for (const OneShot& s : oneShots_)
        if (s.voice) retiredVoices_.push_back(s.voice);
    oneShots_.clear();
    paused_ = false;
    RewindMain();
}

void AudioSource::Pause() {
    if (playing_ || !oneShots_.empty()) paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

bool AudioSource::IsPlaying() const {
    return (playing_ || !oneShots_.empty()) && !paused_;
}

void AudioSource::SetTime(float seconds) {
    AudioClip* c = clip_.Get();
    if (!c) return;
    position_ =
        std::clamp(static_cast<double>(seconds != seconds ? 0.0f : seconds), 0.0, c->LengthAsDouble());
    ++playSerial_;
}

int AudioSource::TimeSamples() const {
    AudioClip* c = clip_.Get();
    // The small bias undoes rounding: a position that works out as 2.9999999 frames reads as 3,
    // not 2.
    return c ? std::min(c->Samples(), static_cast<int>(std::floor(position_ * c->Frequency() + 1e-6))) : 0;
}

void AudioSource::SetTimeSamples(int samples) {
    AudioClip* c = clip_.Get();
    if (!c) return;
    position_ = double(std::clamp(samples, 0, c->Samples())) / c->Frequency();
    ++playSerial_;
}

float AudioSource::PlaybackRate() const {
    return pitch != pitch ? 0.0f : std::clamp(pitch, 0.0f, kMaxPitch);
}

// Distance gain is mixed with full gain by spatialBlend. With minDistance 1, maxDistance 500 and a
// distance of 4, the logarithmic mode gives 1 / 4 = 0.25, and a blend of 0.5 makes it 0.5 + 0.5 *
// 0.25 = 0.625. The other branch, from 1 to 11, gives 0.5 at 6.
float AudioSource::DistanceGain(const Vector3& listenerPosition) const {
    const float blend = Clamp01Finite(spatialBlend);
    if (blend <= 0) return 1.0f;
    const float d = (GetTransform()->Position() - listenerPosition).Magnitude();
    const float lo = std::max(0.0f, minDistance);
    const float hi = std::max(lo, maxDistance);
    float g;
    if (rolloffMode == AudioRolloffMode::Logarithmic) {
        // Inverse distance, held at its value from maxDistance on.
        const float clamped = std::min(d, hi);
        g = clamped <= lo || clamped <= 0 ? 1.0f : lo / clamped;
    } else {
        // Equal limits would divide by zero, so they make a hard edge: full gain up to it, none
        // beyond.
        g = hi > lo ? 1.0f - Mathf::Clamp01((d - lo) / (hi - lo)) : (d <= lo ? 1.0f : 0.0f);
    }
    return (1.0f - blend) + blend * g;
}

float AudioSource::EffectiveVolume() const {
    if (mute) return 0.0f;
    float v = Clamp01Finite(volume);
    if (AudioMixerGroup* g = outputAudioMixerGroup.Get()) v *= g->EffectiveVolume();
    if (!ignoreListenerVolume) v *= AudioListener::Volume();
    return v * DistanceGain(AudioListener::ActivePosition());
}

void AudioSource::Advance(double dspBefore, double dspAfter, double dt, bool listenerPaused) {
    if (paused_ || (listenerPaused && !ignoreListenerPause)) return;
    const double rate = PlaybackRate();
    if (playing_) {
        AudioClip* c = clip_.Get();
        double run = dt;
        if (scheduledDsp_ >= 0) {
            // Only the part of the step after the scheduled start counts: a start at 10.00 in a
            // step from 9.99 to 10.02 runs for 0.02. One already past runs the whole step, and one
            // still ahead gives -1, which leaves the position alone.
            run = dspAfter >= scheduledDsp_ ? dspAfter - std::max(scheduledDsp_, dspBefore) : -1.0;
            if (run >= 0) scheduledDsp_ = -1;
        }
        if (!c || c->Samples() == 0) {
            RewindMain();
        } else if (run >= 0) {
            position_ += run * rate;
            const double length = c->LengthAsDouble();
            // Modulo keeps the overshoot: 2.3 in a looping 2-second clip goes on at 0.3.
            if (position_ >= length) {
                if (loop)
                    position_ = std::fmod(position_, length);
                else
                    RewindMain();
            }
        }
    }
    // One-shots neither loop nor wait for a schedule, and one whose clip is gone is dropped as
    // well.
    for (auto it = oneShots_.begin(); it != oneShots_.end();) {
        AudioClip* c = it->clip.Get();
        it->position += dt * rate;
        if (!c || it->position >= c->LengthAsDouble()) {
            if (it->voice) retiredVoices_.push_back(it->voice);
            it = oneShots_.erase(it);
        } else {
            ++it;
        }
    }
}

AudioSource* AudioSource::PlayClipAtPoint(AudioClip* clip, const Vector3& position, float volume) {
    if (!clip) return nullptr;
    GameObject* go = GameObject::Create("One shot audio");
    go->GetTransform()->SetPosition(position);
    auto* source = go->AddComponent<AudioSource>();
    source->SetClip(clip);
    source->spatialBlend = 1.0f;
    source->volume = volume;
    // The audio module destroys the whole object once playback has finished, so callers must not
    // rely on the pointer beyond that.
    source->destroyWhenFinished_ = true;
    source->Play();
    return source;
}

}  // namespace engine
