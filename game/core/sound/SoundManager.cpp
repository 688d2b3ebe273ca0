/*
 * Turns volume and mute changes into calls on three listener lists and keeps the two volumes in
 * the profile. Reads go straight to the profile, while the copies held in memory serve the mute
 * setters, which send the current volume again through the volume setters once the flag has
 * changed. Those setters store the plain volume, so a mute reaches the listeners as 0 but never
 * the profile.
 */
#include "game/core/sound/SoundManager.h"

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Reflect.h"
#include "game/core/profile/BaseProfile.h"

namespace {

std::unique_ptr<SoundManager>& TheInstance() {
    static std::unique_ptr<SoundManager> instance;
    return instance;
}

}  // namespace

using DunorGame::GlobalComponent::BaseProfile;

SoundManager& SoundManager::instance() {
    auto& p = TheInstance();
    if (!p) p.reset(new SoundManager());
    return *p;
}

// References obtained from instance() dangle after this and the added listeners are gone; the next
// instance() reads the profile again.
void SoundManager::ResetInstance() {
    TheInstance().reset();
}

// The copies have to start at the stored volumes, because a mute switched before any volume change
// sends and stores them again.
SoundManager::SoundManager()
    : soundValue_(BaseProfile::SoundVolume()), musicValue_(BaseProfile::MusicVolume()) {}

float SoundManager::GetSoundValue() const {
    return BaseProfile::SoundVolume();
}

float SoundManager::GetMusicValue() const {
    return BaseProfile::MusicVolume();
}

// One volume feeds two lists, each with its own mute: setting 0.8 with only the game sound muted
// sends 0.8 to SoundChanged and 0 to GameSoundChanged.
void SoundManager::SetSoundValue(float value) {
    SoundChanged.Invoke(soundMuted_ ? 0.0f : value);
    GameSoundChanged.Invoke(gameSoundMuted_ ? 0.0f : value);
    soundValue_ = value;
    BaseProfile::SetSoundVolume(value);
}

void SoundManager::SetMusicValue(float value) {
    MusicChanged.Invoke(musicMuted_ ? 0.0f : value);
    musicValue_ = value;
    BaseProfile::SetMusicVolume(value);
}

float SoundManager::GetValueByType(SoundType type) const {
    return type == SoundType::Music ? GetMusicValue() : GetSoundValue();
}

void SoundManager::SetValueByType(float value, SoundType type) {
    if (type == SoundType::Music)
        SetMusicValue(value);
    else
        SetSoundValue(value);
}

SoundManager::ValueChanged& SoundManager::AddValueChangeByType(SoundType type, Listener listener,
                                                               const engine::Object* owner) {
    switch (type) {
        case SoundType::Sound:
            SoundChanged.Add(std::move(listener), owner);
            break;
        case SoundType::Music:
            MusicChanged.Add(std::move(listener), owner);
            break;
        case SoundType::GameSound:
            GameSoundChanged.Add(std::move(listener), owner);
            break;
    }
    return SoundChanged;
}

void SoundManager::SetSoundMuted(bool muted) {
    soundMuted_ = muted;
    SetSoundValue(soundValue_);
}

void SoundManager::SetGameSoundMuted(bool muted) {
    gameSoundMuted_ = muted;
    SetSoundValue(soundValue_);
}

void SoundManager::SetMusicMuted(bool muted) {
    musicMuted_ = muted;
    SetMusicValue(musicValue_);
}

void SoundManager::PlaySoundAtPosition(engine::AudioClip* clip, const engine::Vector3& position,
                                       SoundType type) {
    engine::AudioSource::PlayClipAtPoint(clip, position, instance().GetValueByType(type));
}

void SoundManager::Register(engine::TypeRegistry& r) {
    r.Enum<SoundType>(
        "SoundManager.SoundType",
        {{"Sound", SoundType::Sound}, {"Music", SoundType::Music}, {"GameSound", SoundType::GameSound}});
}
