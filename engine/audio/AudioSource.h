#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace engine {

// How a 3D source fades between minDistance and maxDistance. Custom curves play as Linear.
enum class AudioRolloffMode { Logarithmic = 0, Linear = 1, Custom = 2 };

// Plays a clip, plus any number of one-shots, at its transform's position. Playback follows real
// time (it goes on at time scale 0) and is simulated the same way with or without an output
// device, so state and timing never depend on the machine. The audio module advances sources at
// the start of each frame and hands them to the device at its end.
class AudioSource : public Behaviour {
  public:
    ~AudioSource() override;

    // 0..1, before the mixer group and the listener.
    float volume = 1.0f;
    // Speed factor, 0..3; time advances by the real frame time × pitch.
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    // Plays whenever the source becomes enabled on an active object.
    bool playOnAwake = true;
    // 0 plays flat (2D), 1 fully positioned and attenuated (3D); values between blend the gains.
    float spatialBlend = 0.0f;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    // Stored for scene data: no Doppler shift, priorities, spread or effects are applied.
    float dopplerLevel = 1.0f;
    int priority = 128;
    float spread = 0.0f;
    bool bypassEffects = false;
    bool bypassListenerEffects = false;
    bool bypassReverbZones = false;
    bool ignoreListenerVolume = false;
    bool ignoreListenerPause = false;
    Ref<AudioMixerGroup> outputAudioMixerGroup;

    AudioClip* Clip() const { return clip_.Get(); }
    // A different clip stops the main playback and rewinds it; the same clip changes nothing.
    void SetClip(AudioClip* clip);

    // Restarts from the beginning when already playing or paused; otherwise starts at Time().
    void Play();
    // Starts after `delay` seconds of audio time.
    void PlayDelayed(float delay);
    // Starts when AudioSettings::DspTime() reaches `dspTime`; IsPlaying() is true while waiting.
    void PlayScheduled(double dspTime);
    // Plays the clip once on top of whatever plays, at volume × volumeScale.
    void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);
    // Ends the main playback and all one-shots and rewinds.
    void Stop();
    void Pause();
    void UnPause();
    // Main clip (or its schedule) or a one-shot running, and not paused.
    bool IsPlaying() const;
    bool IsPaused() const { return paused_; }

    // Seconds into the clip (at pitch 1); setting clamps into the clip and seeks.
    float Time() const { return static_cast<float>(position_); }
    double TimeAsDouble() const { return position_; }
    void SetTime(float seconds);
    int TimeSamples() const;
    void SetTimeSamples(int samples);

    // The gain the main clip reaches the listener with: volume, mute, group, listener volume and
    // distance attenuation.
    float EffectiveVolume() const;
    // Distance attenuation alone (1 for a 2D source) at `listenerPosition`.
    float DistanceGain(const Vector3& listenerPosition) const;
    int ActiveOneShotCount() const { return static_cast<int>(oneShots_.size()); }

    // A temporary 3D source at `position` playing the clip once; its object is destroyed when the
    // clip has played (real time). Null when there is no clip.
    static AudioSource* PlayClipAtPoint(AudioClip* clip, const Vector3& position, float volume = 1.0f);
    // Enabled sources on active objects, in the order they were enabled.
    static const std::vector<AudioSource*>& AllSources();

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class AudioModule;
    friend class AudioDevice;

    struct OneShot {
        Ref<AudioClip> clip;
        float volumeScale = 1.0f;
        double position = 0;
        uint32_t voice = 0;
    };

    void StartPlayback(double atDsp);
    void RewindMain();
    // Moves playback on by `dt` real seconds; the audio clock went from dspBefore to dspAfter.
    void Advance(double dspBefore, double dspAfter, double dt, bool listenerPaused);
    bool Finished() const { return !playing_ && oneShots_.empty(); }
    float PlaybackRate() const;

    Ref<AudioClip> clip_;
    bool playing_ = false;  // main clip started or scheduled
    bool paused_ = false;
    double position_ = 0;
    double scheduledDsp_ = -1;  // negative: not waiting
    uint64_t playSerial_ = 1;   // grows on every start and seek, so that the device re-syncs
    std::vector<OneShot> oneShots_;
    bool destroyWhenFinished_ = false;
    bool listed_ = false;

    // Device side, touched only by AudioDevice.
    uint32_t voice_ = 0;
    uint64_t syncedSerial_ = 0;
    std::vector<uint32_t> retiredVoices_;
};

}  // namespace engine
