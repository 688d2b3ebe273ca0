/*
 * Owns the audio clock and the output device, and ties both to the frame. BeginFrame advances the
 * clock and the enabled sources by real time, and EndFrame passes the resulting state to the
 * device, so changes made in between reach it in the same frame. Without a device the simulation
 * runs on alone, and frequency and loopback calls give 0 or false. AudioSettings reads from the
 * current runtime's module.
 */
#include "engine/audio/AudioModule.h"

#include <algorithm>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

namespace engine {

AudioModule* AudioModule::Install(Runtime& runtime, AudioOutput output) {
    if (auto* existing = runtime.GetModule<AudioModule>()) return existing;
    return static_cast<AudioModule*>(runtime.AddModule(std::make_unique<AudioModule>(output), kOrder));
}

AudioModule* AudioModule::Current() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->GetModule<AudioModule>() : nullptr;
}

AudioModule::AudioModule(AudioOutput output) {
    AudioListener::ResetGlobals();
    // Starting from the present keeps the first frame from adding the time that passed before
    // installation.
    if (Runtime* rt = Runtime::Current()) lastRealTime_ = rt->TimeData().realTime;
    std::string nameOrReason;
    device_ = AudioDevice::Open(output, nameOrReason);
    if (device_)
        deviceName_ = nameOrReason;
    else
        Log::Info("Audio: running without an output device (" + nameOrReason + "); sounds play silently");
}

// Defined here, where AudioDevice is complete, as the unique_ptr needs that to delete it.
AudioModule::~AudioModule() = default;

int AudioModule::OutputFrequency() const {
    return device_ ? device_->Frequency() : 0;
}

void AudioModule::BeginFrame() {
    // Real time, unclamped: a long frame is heard as long, whatever the game clock makes of it.
    const double now = Runtime::Get().TimeData().realTime;
    const double dt = std::max(0.0, now - lastRealTime_);
    lastRealTime_ = now;
    Simulate(dt);
}

void AudioModule::Simulate(double dt) {
    // Both ends of the step are passed on, so a source scheduled inside it can start at the exact
    // moment.
    const double before = dspTime_;
    dspTime_ += dt;
    const bool listenerPaused = AudioListener::Pause();
    // Advancing never enables or disables a source, so the list is stable here.
    const std::vector<AudioSource*> sources = AudioSource::AllSources();
    for (AudioSource* s : sources) s->Advance(before, dspTime_, dt, listenerPaused);
    // Destruction waits until the sources have all advanced, so it can't disturb that loop.
    for (AudioSource* s : sources)
        if (s->destroyWhenFinished_ && s->Finished() && s->IsAlive()) Destroy(s->GetGameObject());
}

void AudioModule::EndFrame() {
    if (device_) device_->Sync(AudioSource::AllSources(), AudioListener::Pause());
}

bool AudioModule::RenderLoopback(float* interleavedStereo, int frames) {
    return device_ && device_->IsLoopback() && device_->Render(interleavedStereo, frames);
}

void AudioModule::ReleaseOutput(AudioSource& source) {
    if (device_) device_->Release(source);
}

double AudioSettings::DspTime() {
    AudioModule* m = AudioModule::Current();
    return m ? m->DspTime() : 0.0;
}

int AudioSettings::OutputSampleRate() {
    AudioModule* m = AudioModule::Current();
    return m ? m->OutputFrequency() : 0;
}

}  // namespace engine
