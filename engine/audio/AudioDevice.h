#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioModule.h"
#include "engine/core/Object.h"

namespace engine {

class AudioClip;
class AudioSource;

// The OpenAL side of the audio module (internal to engine/audio). It mirrors the simulated state
// of the sources once per frame: voices start, seek, pause and stop when the simulation says so,
// and gains are computed by the sources themselves, so OpenAL's own distance model is off.
class AudioDevice {
  public:
    // Null with `reason` set when no device can be opened.
    static std::unique_ptr<AudioDevice> Open(AudioOutput output, std::string& nameOrReason);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    int Frequency() const;
    bool IsLoopback() const { return renderSamples_ != nullptr; }
    bool Render(float* interleavedStereo, int frames);

    void Sync(const std::vector<AudioSource*>& sources, bool listenerPaused);
    void Release(AudioSource& source);
    void ForgetClip(ObjectId clip);

  private:
    struct Buffer {
        uint32_t id = 0;
        uint64_t version = 0;
    };

    AudioDevice() = default;
    void MakeCurrent();
    void SyncListener();
    void SyncSource(AudioSource& s, bool listenerPaused);
    void Configure(uint32_t voice, const AudioSource& s, float gain, bool loop);
    // Starts a voice that is not running; paused voices resume where they are.
    void Resume(uint32_t voice, double position);
    uint32_t NewVoice();
    void FreeVoice(uint32_t voice);
    void Attach(uint32_t voice, const AudioClip& clip);
    uint32_t BufferFor(const AudioClip& clip);
    void DeleteRetiredBuffers();

    void* device_ = nullptr;   // ALCdevice
    void* context_ = nullptr;  // ALCcontext
    void* renderSamples_ = nullptr;
    std::unordered_map<uint64_t, Buffer> buffers_;        // by clip id
    std::unordered_map<uint32_t, uint32_t> voiceBuffer_;  // every live voice and its buffer
    std::vector<uint32_t> retiredBuffers_;
};

}  // namespace engine
