/*
 * Drives one audio source that outlives scene changes. Awake keeps the first living copy,
 * subscribes it to volume changes and scene loads, and publishes it; each scene load decides again
 * whether the playlist may run and stops the source. FixedUpdate then polls for silence and starts
 * the next clip. Timed mission music takes over the same source and blocks the radio until
 * StopTimeQuestClip releases both.
 */
#include "game/core/sound/BackgroundMusic.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/data/SceneManager.h"
#include "game/core/profile/BaseProfile.h"
#include "game/core/profile/SystemSettingsList.h"
#include "game/core/sound/AudioSeams.h"
#include "game/core/sound/RadioManager.h"
#include "game/core/sound/SoundManager.h"

namespace DunorGame::GlobalComponent {

namespace {

// The handle reads null once its copy is destroyed, so a later one can take the place.
engine::Ref<BackgroundMusic>& TheInstance() {
    static engine::Ref<BackgroundMusic> instance;
    return instance;
}

}  // namespace

BackgroundMusic* BackgroundMusic::instance() {
    return TheInstance().Get();
}

bool BackgroundMusic::DecidePlayClips() {
    // The first launch goes to the performance check before any menu music.
    return engine::SceneManager::ActiveSceneName() == "Menu" &&
           BaseProfile::ResolveValue<bool>(SystemSettingsKey(SystemSettingsList::PerformanceDetected), false);
}

engine::AudioSource* BackgroundMusic::GetAudioSource() {
    // thisAudio_ is empty until Awake has run, and the component lookup covers that case.
    if (engine::AudioSource* s = thisAudio_.Get()) return s;
    return GetComponent<engine::AudioSource>();
}

void BackgroundMusic::Awake() {
    playClips_ = DecidePlayClips();
    // A duplicate leaves before any subscription, so the volume and scene handlers are attached
    // for the surviving copy alone.
    if (BackgroundMusic* living = TheInstance().Get(); living && living != this) {
        engine::Destroy(GetGameObject());
        return;
    }
    engine::DontDestroyOnLoad(GetGameObject());
    SoundManager& sounds = SoundManager::instance();
    thisAudio_ = GetComponent<engine::AudioSource>();
    if (engine::AudioSource* s = thisAudio_.Get()) s->volume = sounds.GetMusicValue();
    engine::Ref<BackgroundMusic> self(this);
    sounds.MusicChanged.Add(
        [self](float v) {
            BackgroundMusic* m = self.Get();
            if (engine::AudioSource* s = m ? m->thisAudio_.Get() : nullptr)
                s->volume = m->MusicVolumeFactor * v;
        },
        this);
    engine::SceneManager::sceneLoaded.Add(this, &BackgroundMusic::OnSceneLoaded);
    TheInstance() = this;
}

void BackgroundMusic::OnSceneLoaded(engine::Scene*) {
    playClips_ = DecidePlayClips();
    if (engine::AudioSource* s = thisAudio_.Get()) s->Stop();
}

void BackgroundMusic::FixedUpdate() {
    engine::AudioSource* s = thisAudio_.Get();
    if (!playClips_ || !s || s->IsPlaying() || Clips.empty()) return;
    const int n = static_cast<int>(Clips.size());
    int index = engine::Random::Range(0, n);
    // Steps past the clip that just played: with four clips, drawing 3 while it is current gives
    // 0. A single clip wraps to itself and repeats.
    if (Clips[index].Get() == s->Clip()) index = (index + 1) % n;
    s->SetClip(Clips[index].Get());
    s->Play();
}

void BackgroundMusic::PlayTimeQuestClip() {
    // The radio may be absent; the mission music still starts.
    if (RadioManager* radio = RadioManager::Instance()) {
        radio->DisableRadio();
        radio->BlockRadio = true;
    }
    engine::AudioSource* s = thisAudio_.Get();
    if (!s) return;
    s->SetClip(TimeQuestClip.Get());
    s->loop = true;
    if (!s->IsPlaying()) s->Play();
}

void BackgroundMusic::StopTimeQuestClip() {
    RadioManager* radio = RadioManager::Instance();
    if (radio) radio->BlockRadio = false;
    if (engine::AudioSource* s = thisAudio_.Get()) {
        // Stopped before the radio comes back, since the radio borrows this source. Looping must
        // go too, or the next playlist clip would never end and FixedUpdate would not advance.
        s->Stop();
        s->loop = false;
    }
    if (radio && AudioSeams::InVehicleWithRadio()) radio->EnableRadio();
}

void BackgroundMusic::Register(engine::TypeRegistry& r) {
    r.Type<BackgroundMusic>("DunorGame.GlobalComponent.BackgroundMusic")
        .Base<engine::Behaviour>()
        .Field("Clips", &BackgroundMusic::Clips)
        .Field("TimeQuestClip", &BackgroundMusic::TimeQuestClip)
        .Field("PlayBackgroundInGameScene", &BackgroundMusic::PlayBackgroundInGameScene)
        .Field("MusicVolumeFactor", &BackgroundMusic::MusicVolumeFactor)
        .Method("PlayTimeQuestClip", &BackgroundMusic::PlayTimeQuestClip)
        .Method("StopTimeQuestClip", &BackgroundMusic::StopTimeQuestClip);
}

}  // namespace DunorGame::GlobalComponent
