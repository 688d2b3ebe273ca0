/*
 * Turns the simulated sources into OpenAL voices and buffers. Sync makes the context current,
 * places the listener, brings the voices of the given sources into line and then deletes buffers
 * that were replaced. Voices are made on demand and recorded in voiceBuffer_ until freed; buffers
 * are shared by the voices of a clip and replaced when the clip's version changes. A voice must
 * let go of its buffer before OpenAL will delete it, which governs the order of the teardown and
 * release steps. Clip deletions arrive through g_device and the release hook.
 */
#include "engine/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// The device opened last; the clip release hook reaches it through this, as a plain function
// pointer can carry no state.
AudioDevice* g_device = nullptr;

ALCdevice* Dev(void* p) {
    return static_cast<ALCdevice*>(p);
}

// The index fills the high half and the generation the low one, so clips sharing an index but not
// a generation stay apart: index 3, generation 2 gives 0x300000002.
uint64_t ClipKey(ObjectId id) {
    return (uint64_t(id.index) << 32) | id.generation;
}

// Our frame is left-handed (+z forward), OpenAL's right-handed (-z forward): mirror z.
void ToAl(const Vector3& v, ALfloat* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

// Opening the default device on a machine without sound hardware fails after printing a page of
// ALSA complaints; look first. An explicit driver choice is always honoured.
bool SoundHardwareLikely() {
    if (std::getenv("ALSOFT_DRIVERS") || std::getenv("PULSE_SERVER")) return true;
    namespace fs = std::filesystem;
    std::error_code ec;
    for (fs::directory_iterator it("/dev/snd", ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().rfind("pcm", 0) == 0) return true;
    if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg)
        for (const char* socket : {"/pulse/native", "/pipewire-0"})
            if (fs::exists(std::string(xdg) + socket, ec)) return true;
    return false;
}

}  // namespace

// On success nameOrReason carries the device name, on failure the cause. Early returns rely on the
// destructor to close whatever was opened so far.
std::unique_ptr<AudioDevice> AudioDevice::Open(AudioOutput output, std::string& nameOrReason) {
    if (output == AudioOutput::None) {
        nameOrReason = "output disabled";
        return nullptr;
    }
    std::unique_ptr<AudioDevice> d(new AudioDevice());
    if (output == AudioOutput::Loopback) {
        // Loopback is an optional extension, so its functions are looked up at run time, and
        // either one missing ends the attempt.
        auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        auto render = alcGetProcAddress(nullptr, "alcRenderSamplesSOFT");
        if (!open || !render || !(d->device_ = open(nullptr))) {
            nameOrReason = "no loopback device (ALC_SOFT_loopback missing)";
            return nullptr;
        }
        d->renderSamples_ = render;
        // A loopback device has no hardware format to adopt, so the mix is fixed here as stereo
        // float, the layout Render writes.
        const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                                ALC_STEREO_SOFT,
                                ALC_FORMAT_TYPE_SOFT,
                                ALC_FLOAT_SOFT,
                                ALC_FREQUENCY,
                                AudioModule::kLoopbackFrequency,
                                0};
        d->context_ = alcCreateContext(Dev(d->device_), attrs);
    } else {
        if (!SoundHardwareLikely()) {
            nameOrReason = "no sound hardware found";
            return nullptr;
        }
        if (!(d->device_ = alcOpenDevice(nullptr))) {
            nameOrReason = "the default output device could not be opened";
            return nullptr;
        }
        d->context_ = alcCreateContext(Dev(d->device_), nullptr);
    }
    if (!d->context_) {
        nameOrReason = "no OpenAL context could be made";
        return nullptr;  // the destructor closes the device
    }
    d->MakeCurrent();
    alDistanceModel(AL_NONE);  // sources compute their own attenuation
    const ALCchar* name = alcGetString(Dev(d->device_), ALC_DEVICE_SPECIFIER);
    nameOrReason = name ? name : "OpenAL";
    g_device = d.get();
    audio_detail::SetClipReleaseHook([](ObjectId clip) {
        if (g_device) g_device->ForgetClip(clip);
    });
    return d;
}

// Sources go before buffers, as a buffer still attached can't be deleted; the context is released
// before it is destroyed, and the device closes last. The hook is cleared only if this device is
// still the one it serves.
AudioDevice::~AudioDevice() {
    if (context_) {
        MakeCurrent();
        for (const auto& [voice, buffer] : voiceBuffer_) {
            ALuint v = voice;
            alSourceStop(v);
            alDeleteSources(1, &v);
        }
        for (const auto& [key, b] : buffers_) alDeleteBuffers(1, &b.id);
        for (ALuint b : retiredBuffers_) alDeleteBuffers(1, &b);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(context_));
    }
    if (device_) alcCloseDevice(Dev(device_));
    if (g_device == this) {
        g_device = nullptr;
        audio_detail::SetClipReleaseHook(nullptr);
    }
}

void AudioDevice::MakeCurrent() {
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(static_cast<ALCcontext*>(context_));
}

int AudioDevice::Frequency() const {
    ALCint f = 0;
    alcGetIntegerv(Dev(device_), ALC_FREQUENCY, 1, &f);
    return f;
}

bool AudioDevice::Render(float* interleavedStereo, int frames) {
    if (!renderSamples_ || frames <= 0) return false;
    MakeCurrent();
    reinterpret_cast<LPALCRENDERSAMPLESSOFT>(renderSamples_)(Dev(device_), interleavedStereo, frames);
    return true;
}

void AudioDevice::Sync(const std::vector<AudioSource*>& sources, bool listenerPaused) {
    MakeCurrent();
    SyncListener();
    for (AudioSource* s : sources) SyncSource(*s, listenerPaused);
    // Retired buffers go last, because syncing the sources is what detaches them.
    DeleteRetiredBuffers();
}

void AudioDevice::SyncListener() {
    ALfloat pos[3], orientation[6];
    const Quaternion rot = AudioListener::ActiveRotation();
    ToAl(AudioListener::ActivePosition(), pos);
    ToAl(rot * Vector3::Forward(), orientation);
    ToAl(rot * Vector3::Up(), orientation + 3);
    alListenerfv(AL_POSITION, pos);
    alListenerfv(AL_ORIENTATION, orientation);
}

void AudioDevice::SyncSource(AudioSource& s, bool listenerPaused) {
    for (uint32_t v : s.retiredVoices_) FreeVoice(v);
    s.retiredVoices_.clear();

    const bool frozen = s.paused_ || (listenerPaused && !s.ignoreListenerPause) || s.PlaybackRate() <= 0;
    const float gain = s.EffectiveVolume();
    AudioClip* clip = s.clip_.Get();
    // A start still waiting for its scheduled time is silent like a stopped source; the voice is
    // kept for the next start.
    if (!(s.playing_ && s.scheduledDsp_ < 0 && clip)) {
        if (s.voice_) alSourceStop(s.voice_);
    } else if (s.voice_ || (s.voice_ = NewVoice())) {
        // Differs when the clip was swapped or its samples changed; resetting the serial makes the
        // new buffer start at the simulated position.
        if (voiceBuffer_[s.voice_] != BufferFor(*clip)) {
            Attach(s.voice_, *clip);
            s.syncedSerial_ = 0;
        }
        Configure(s.voice_, s, gain, s.loop);
        if (frozen) {
            alSourcePause(s.voice_);
        } else if (s.syncedSerial_ != s.playSerial_) {
            alSourceStop(s.voice_);
            Resume(s.voice_, s.position_);
            s.syncedSerial_ = s.playSerial_;
        } else {
            // A voice that ran out a moment before the simulated clip is left alone: restarting
            // its tail would be heard as a click.
            ALint state = AL_STOPPED;
            alGetSourcei(s.voice_, AL_SOURCE_STATE, &state);
            if (state == AL_PAUSED || state == AL_INITIAL) Resume(s.voice_, s.position_);
        }
    }

    for (auto& shot : s.oneShots_) {
        AudioClip* c = shot.clip.Get();
        if (!c) continue;
        if (!shot.voice) {
            // Without a voice the shot still runs out in the simulation, and a new try is made at
            // the next sync.
            if (!(shot.voice = NewVoice())) continue;
            Attach(shot.voice, *c);
        }
        Configure(shot.voice, s, gain * std::max(0.0f, shot.volumeScale), false);
        if (frozen) {
            alSourcePause(shot.voice);
        } else {
            ALint state = AL_STOPPED;
            alGetSourcei(shot.voice, AL_SOURCE_STATE, &state);
            if (state == AL_PAUSED || state == AL_INITIAL) Resume(shot.voice, shot.position);
        }
    }
}

void AudioDevice::Configure(uint32_t voice, const AudioSource& s, float gain, bool loop) {
    alSourcef(voice, AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
    // OpenAL needs a positive pitch; a rate of 0 is handled by pausing, so the floor of 0.01 is
    // not heard then.
    alSourcef(voice, AL_PITCH, std::max(s.PlaybackRate(), 0.01f));
    alSourcei(voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    if (s.spatialBlend > 0) {
        ALfloat pos[3];
        ToAl(s.GetTransform()->Position(), pos);
        alSourcei(voice, AL_SOURCE_RELATIVE, AL_FALSE);
        alSourcefv(voice, AL_POSITION, pos);
    } else {
        // Relative to the listener at offset zero, so the sound stays centred wherever the
        // listener goes.
        alSourcei(voice, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(voice, AL_POSITION, 0, 0, 0);
    }
}

void AudioDevice::Resume(uint32_t voice, double position) {
    ALint state = AL_STOPPED;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    if (state != AL_PAUSED) alSourcef(voice, AL_SEC_OFFSET, static_cast<ALfloat>(position));
    alSourcePlay(voice);
}

uint32_t AudioDevice::NewVoice() {
    // Clears any older error so that the check below reports on this call alone.
    alGetError();
    ALuint v = 0;
    alGenSources(1, &v);
    if (alGetError() != AL_NO_ERROR) return 0;  // out of voices: the sound is simulated unheard
    alSourcef(v, AL_ROLLOFF_FACTOR, 0.0f);
    voiceBuffer_[v] = 0;
    return v;
}

void AudioDevice::FreeVoice(uint32_t voice) {
    // Zero, unknown and already freed voices are ignored, so freeing twice does no harm.
    if (!voice || !voiceBuffer_.erase(voice)) return;
    ALuint v = voice;
    alSourceStop(v);
    alSourcei(v, AL_BUFFER, 0);
    alDeleteSources(1, &v);
}

void AudioDevice::Attach(uint32_t voice, const AudioClip& clip) {
    const uint32_t buffer = BufferFor(clip);
    // OpenAL refuses a new buffer on a playing or paused source.
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
    voiceBuffer_[voice] = buffer;
}

// Returns the clip's buffer, converting to 16-bit samples when there is none yet or the version
// moved on: a buffer at version 4 is retired once SetData makes it 5. It is retired, not deleted,
// as voices may still hold it. Empty clips and failed uploads give 0 and are tried again on the
// next call.
uint32_t AudioDevice::BufferFor(const AudioClip& clip) {
    Buffer& b = buffers_[ClipKey(clip.Id())];
    if (b.id && b.version == clip.Version()) return b.id;
    if (b.id) retiredBuffers_.push_back(b.id);
    b = Buffer{};
    const std::vector<float>& data = clip.Data();
    if (data.empty()) return 0;
    std::vector<int16_t> pcm(data.size());
    std::transform(data.begin(), data.end(), pcm.begin(), WavFile::ToPcm16);
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    alBufferData(id, clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip.Frequency());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &id);
        return 0;
    }
    b = Buffer{id, clip.Version()};
    return id;
}

void AudioDevice::DeleteRetiredBuffers() {
    std::erase_if(retiredBuffers_, [](ALuint b) {
        alGetError();
        alDeleteBuffers(1, &b);
        return alGetError() == AL_NO_ERROR;  // still attached to a paused voice: try again later
    });
}

void AudioDevice::Release(AudioSource& s) {
    MakeCurrent();
    FreeVoice(s.voice_);
    s.voice_ = 0;
    // Makes a later start seek and play on its fresh voice.
    s.syncedSerial_ = 0;
    for (auto& shot : s.oneShots_) {
        FreeVoice(shot.voice);
        shot.voice = 0;
    }
    for (uint32_t v : s.retiredVoices_) FreeVoice(v);
    s.retiredVoices_.clear();
}

void AudioDevice::ForgetClip(ObjectId clip) {
    auto it = buffers_.find(ClipKey(clip));
    if (it == buffers_.end()) return;
    MakeCurrent();
    // Detaches the buffer from the voices using it and records that they hold none, so that the
    // deletion below can succeed.
    for (auto& [voice, buffer] : voiceBuffer_) {
        if (buffer != it->second.id) continue;
        alSourceStop(voice);
        alSourcei(voice, AL_BUFFER, 0);
        buffer = 0;
    }
    alDeleteBuffers(1, &it->second.id);
    buffers_.erase(it);
}

}  // namespace engine
