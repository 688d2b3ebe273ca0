/*
 * Plays radio stations on an audio source borrowed from BackgroundMusic. EnableRadio fetches the
 * source and picks a station, and EnableStation shows it and chooses the clip and position. On a
 * station change, DisableStation first records the time and clip position, from which
 * EnableStation later works out where the station would be by now. FixedUpdate starts another clip
 * when one has ended, and Update turns axis input into station changes. Station methods index with
 * currentRadioIndex, so their callers first make sure that the list is not empty.
 */
#include "game/core/sound/RadioManager.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/hud/InGameLogManager.h"
#include "game/core/singleton/Singleton.h"
#include "game/core/sound/AudioSeams.h"
#include "game/core/sound/BackgroundMusic.h"

namespace DunorGame::GlobalComponent {

namespace {

using TheInstance = Singleton<RadioManager, SingletonRule::LastWins>;

// A missing clip counts as length 0, so EnableStation treats it as already over.
float ClipLength(const engine::AudioClip* clip) {
    return clip ? clip->Length() : 0.0f;
}

}  // namespace

RadioManager* RadioManager::Instance() {
    return TheInstance::Get();
}

void RadioManager::Awake() {
    TheInstance::Record(this);
}

// Draws until the index differs from the current one: count 3 and current 1 give 0 or 2. With a
// single entry the loop could never end, hence the early return.
int RadioManager::RandomOtherIndex(int count, int current) {
    if (count <= 1) return 0;
    int index = current;
    while (index == current) index = engine::Random::Range(0, count);
    return index;
}

// BlockRadio is tested only here, so setting it does not stop a radio already playing. With no
// stations the panel still opens and isPlay is set, which lets DisableRadio close it again.
void RadioManager::EnableRadio() {
    if (BlockRadio) return;
    if (engine::GameObject* panel = RadioPanel.Get()) panel->SetActive(true);
    isPlay = true;
    BackgroundMusic* music = BackgroundMusic::instance();
    audioSource = music ? music->GetAudioSource() : nullptr;
    if (RadioStations.empty()) return;
    currentRadioIndex = engine::Random::Range(0, static_cast<int>(RadioStations.size()));
    EnableStation();
}

void RadioManager::EnableStation() {
    RadioStation& s = RadioStations[currentRadioIndex];
    if (engine::Image* logo = RadioLogoImage.Get()) logo->sprite = s.LogoSprite;
    if (engine::Text* name = RadioNameText.Get()) name->text = s.Name;
    // A scene without a HUD log still plays the radio.
    if (InGameLogManager::HasInstance())
        InGameLogManager::Instance().RegisterNewMessage(MessageType::RadioName, s.Name);

    engine::AudioSource* source = audioSource.Get();
    if (s.AudioClips.empty()) {
        // The source may still be playing the previous station's clip, which must not go on under
        // this station's name.
        if (source && source->IsPlaying()) source->Stop();
        return;
    }
    const int n = static_cast<int>(s.AudioClips.size());
    const float elapsed = engine::Time::FixedTime() - s.LastTime;
    // A 200 s clip left at 150 s has 50 s to go. Back after 30 s, 31.5 < 50 holds and it resumes
    // at 180 s. Back after 49 s, 50.5 is too late and another clip is drawn.
    const float left = s.CurrentClipIndex >= 0 && s.CurrentClipIndex < n
                           ? ClipLength(s.AudioClips[s.CurrentClipIndex].Get()) - s.LastClipTime
                           : 0.0f;
    // The clip would still be playing, with time to spare: a station played before resumes it.
    const bool stillPlaying = elapsed + ClipOffset < left;
    // A station not played before draws a clip even when stillPlaying is true, which can happen
    // early on because its recorded times are 0. The offset passed on is then the elapsed time,
    // not a position in the drawn clip.
    if (!stillPlaying || !s.StationEnabled) s.CurrentClipIndex = RandomOtherIndex(n, s.CurrentClipIndex);
    PlayCurrentClip(stillPlaying ? s.LastClipTime + elapsed : 0.0f);
    s.StationEnabled = true;
}

void RadioManager::PlayCurrentClip(float offset) {
    RadioStation& s = RadioStations[currentRadioIndex];
    engine::AudioClip* clip = s.AudioClips[s.CurrentClipIndex].Get();
    engine::AudioSource* source = audioSource.Get();
    if (!source) return;
    // The offset may have been measured on another clip of the station: keep it inside this one.
    const float latest = std::max(0.0f, ClipLength(clip) - ClipOffset);
    // A 200 s clip starts somewhere up to 198.5 s; one shorter than ClipOffset starts at 0.
    if (offset == 0) offset = engine::Random::Range(0.0f, latest);
    offset = std::clamp(offset, 0.0f, latest);
    source->SetClip(clip);
    source->SetTime(offset);
    if (!source->IsPlaying()) source->Play();
}

// Only records and does not stop the source. It has to run before currentRadioIndex changes, or
// the times would land on the wrong station.
void RadioManager::DisableStation() {
    if (RadioStations.empty()) return;
    RadioStation& s = RadioStations[currentRadioIndex];
    s.LastTime = engine::Time::FixedTime();
    const engine::AudioSource* source = audioSource.Get();
    s.LastClipTime = source ? source->Time() : 0.0f;
}

void RadioManager::NextStation() {
    if (RadioStations.empty()) return;
    DisableStation();
    currentRadioIndex = (currentRadioIndex + 1) % static_cast<int>(RadioStations.size());
    EnableStation();
}

void RadioManager::PrevStation() {
    if (RadioStations.empty()) return;
    DisableStation();
    const int n = static_cast<int>(RadioStations.size());
    // Adding n avoids a negative remainder: from station 0 of 4, (0 - 1 + 4) % 4 is 3.
    currentRadioIndex = (currentRadioIndex - 1 + n) % n;
    EnableStation();
}

void RadioManager::DisableRadio() {
    // The source is shared with the background music, so a call while the radio is off must not
    // stop it.
    if (!isPlay) return;
    if (engine::GameObject* panel = RadioPanel.Get()) panel->SetActive(false);
    isPlay = false;
    engine::AudioSource* source = audioSource.Get();
    if (source && source->IsPlaying()) source->Stop();
}

// Moves on once the source has stopped by itself; a station with one clip repeats it.
void RadioManager::FixedUpdate() {
    if (!isPlay || RadioStations.empty()) return;
    engine::AudioSource* source = audioSource.Get();
    RadioStation& s = RadioStations[currentRadioIndex];
    if (!source || source->IsPlaying() || s.AudioClips.empty()) return;
    s.CurrentClipIndex = RandomOtherIndex(static_cast<int>(s.AudioClips.size()), s.CurrentClipIndex);
    source->SetClip(s.AudioClips[s.CurrentClipIndex].Get());
    // Set directly, because PlayCurrentClip takes 0 as a request for a random position.
    source->SetTime(0);
    source->Play();
}

void RadioManager::Update() {
    if (!isPlay) return;
    const float input = AudioSeams::GetAxis("Radio");
    // A station changes when the control is released, once per press.
    if (input == 0 && prevRadioInput > 0)
        NextStation();
    else if (input == 0 && prevRadioInput < 0)
        PrevStation();
    // Readings of 0, 1, 1, 0 change the station once, on the last one. A swing from 1 straight to
    // -1 and then 0 counts only as a step back.
    prevRadioInput = input;
}

void RadioManager::Register(engine::TypeRegistry& r) {
    r.Type<RadioStation>("DunorGame.GlobalComponent.RadioManager.RadioStation")
        .Field("Name", &RadioStation::Name)
        .Field("LogoSprite", &RadioStation::LogoSprite)
        .Field("AudioClips", &RadioStation::AudioClips);
    r.Type<RadioManager>("DunorGame.GlobalComponent.RadioManager")
        .Base<engine::Behaviour>()
        .Field("RadioPanel", &RadioManager::RadioPanel)
        .Field("RadioLogoImage", &RadioManager::RadioLogoImage)
        .Field("RadioNameText", &RadioManager::RadioNameText)
        .Field("RadioStations", &RadioManager::RadioStations)
        .Field("BlockRadio", &RadioManager::BlockRadio)
        .Method("EnableRadio", &RadioManager::EnableRadio)
        .Method("DisableRadio", &RadioManager::DisableRadio)
        .Method("NextStation", &RadioManager::NextStation)
        .Method("PrevStation", &RadioManager::PrevStation);
}

}  // namespace DunorGame::GlobalComponent
