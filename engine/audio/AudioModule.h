#pragma once

#include <memory>
#include <string>

#include "engine/core/Runtime.h"

namespace engine {

class AudioDevice;
class AudioSource;

enum class AudioOutput {
    Default,   // the system's device; silent simulation when there is none
    None,      // silent simulation only
    Loopback,  // an OpenAL device rendered on demand with RenderLoopback (tests)
};

// Advances every audio source at the start of the frame (real time, also at time scale 0) and
// hands the frame's state to the output device at its end.
class AudioModule : public RuntimeModule {
  public:
    static constexpr int kOrder = 500;
    static constexpr int kLoopbackFrequency = 22050;

    // Idempotent: returns the module already installed, whatever output it was made with.
    static AudioModule* Install(Runtime& runtime, AudioOutput output = AudioOutput::Default);
    // The module of the current runtime, or null.
    static AudioModule* Current();

    explicit AudioModule(AudioOutput output = AudioOutput::Default);
    ~AudioModule() override;

    const char* Name() const override { return "Audio"; }
    void BeginFrame() override;
    void EndFrame() override;

    bool HasDevice() const { return device_ != nullptr; }
    const std::string& DeviceName() const { return deviceName_; }
    int OutputFrequency() const;
    double DspTime() const { return dspTime_; }

    // Renders `frames` stereo float frames of a loopback device; false for any other output.
    bool RenderLoopback(float* interleavedStereo, int frames);

    // Stops and frees a source's device voices (sources call this when disabled).
    void ReleaseOutput(AudioSource& source);

  private:
    void Simulate(double dt);

    std::unique_ptr<AudioDevice> device_;
    std::string deviceName_;
    double dspTime_ = 0;
    double lastRealTime_ = 0;
};

}  // namespace engine
