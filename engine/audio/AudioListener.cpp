/*
 * Keeps the global volume and pause flag and an ordered list of enabled listeners, whose front is
 * the one heard through. Enabling appends and disabling removes, so when the front goes the next
 * oldest takes over, and a listener enabled again joins at the back. The listed_ flag guards
 * against a double entry.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {

namespace {

struct ListenerGlobals {
    float volume = 1.0f;
    bool paused = false;
    std::vector<AudioListener*> enabled;
};

ListenerGlobals& Globals() {
    static ListenerGlobals g;
    return g;
}

}  // namespace

AudioListener::~AudioListener() {
    // Covers a listener deleted without having been disabled.
    if (listed_) std::erase(Globals().enabled, this);
}

float AudioListener::Volume() {
    return Globals().volume;
}

void AudioListener::SetVolume(float volume) {
    // NaN differs from itself and becomes 0, as clamp would pass it on; 1.5 becomes 1.
    Globals().volume = volume != volume ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

bool AudioListener::Pause() {
    return Globals().paused;
}

void AudioListener::SetPause(bool paused) {
    Globals().paused = paused;
}

AudioListener* AudioListener::Active() {
    const auto& list = Globals().enabled;
    return list.empty() ? nullptr : list.front();
}

Vector3 AudioListener::ActivePosition() {
    AudioListener* l = Active();
    return l ? l->GetTransform()->Position() : Vector3::Zero();
}

Quaternion AudioListener::ActiveRotation() {
    AudioListener* l = Active();
    return l ? l->GetTransform()->Rotation() : Quaternion::Identity();
}

void AudioListener::ResetGlobals() {
    Globals().volume = 1.0f;
    Globals().paused = false;
}

void AudioListener::OnEnable() {
    if (listed_) return;
    listed_ = true;
    Globals().enabled.push_back(this);
}

void AudioListener::OnDisable() {
    if (!listed_) return;
    listed_ = false;
    std::erase(Globals().enabled, this);
}

}  // namespace engine
