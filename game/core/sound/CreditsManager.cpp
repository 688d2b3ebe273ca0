/*
 * Runs a looping roll of text lines cloned from a template. Awake completes the list of lines and
 * measures the fade time that Update later divides by, so it has to come before the first Update.
 * OnEnable restarts the roll with its first line, Update adds lines, moves and fades them, and
 * OnDisable destroys those still tracked. The tracked list pairs each text with its creation time,
 * and the fade is computed from that time.
 */
#include "game/core/sound/CreditsManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/sound/BackgroundMusic.h"
#include "game/core/sound/RadioManager.h"

namespace DunorGame::GlobalComponent {

void CreditsManager::Awake() {
    AppendMusicNames();
    const engine::RectTransform* start = StartTextPosition.Get();
    const engine::RectTransform* end = EndTextPosition.Get();
    const float distance =
        start && end ? engine::Vector3::Distance(start->Position(), end->Position()) : 0.0f;
    // Made while paused the frame time is 0, which would give every line a fade time of 0.
    float dt = engine::Time::DeltaTime();
    if (!(dt > 0)) dt = kNominalFrameTime;
    // ScrollSpeed / dt turns units per frame into units per second. A distance of 600 at speed 1
    // and a frame time of 1/60 s gives 60 units per second, so 10 seconds.
    textLifeTime_ = distance / (ScrollSpeed / dt);
}

// The heading and the blank lines are added even when no clip is found. The clip set on the music
// source is listed first, and its name is then skipped in both lists below; other repeated names
// stay in. The comparison is by name, so a different clip with the same name is skipped too.
void CreditsManager::AppendMusicNames() {
    CreditsLines.emplace_back(" ");
    CreditsLines.emplace_back("Used music:");
    std::string current;
    bool hasCurrent = false;
    if (BackgroundMusic* music = engine::FindObjectOfType<BackgroundMusic>()) {
        const engine::AudioSource* source = music->GetAudioSource();
        if (const engine::AudioClip* clip = source ? source->Clip() : nullptr) {
            current = clip->GetName();
            hasCurrent = true;
            CreditsLines.push_back(current);
        }
        for (const auto& c : music->Clips)
            if (c && (!hasCurrent || c->GetName() != current)) CreditsLines.push_back(c->GetName());
    }
    if (const RadioManager* radio = RadioManagerPrefub.Get()) {
        for (const RadioManager::RadioStation& station : radio->RadioStations)
            for (const auto& c : station.AudioClips)
                if (c && (!hasCurrent || c->GetName() != current)) CreditsLines.push_back(c->GetName());
    }
    CreditsLines.emplace_back(" ");
}

void CreditsManager::OnEnable() {
    lastInitedText_.Reset();
    waitTimer_ = 0;
    currentLineIndex_ = 0;
    if (CreditsLines.empty()) return;
    CreateLine(CreditsLines[0]);
    currentLineIndex_ = CreditsLines.size() > 1 ? 1 : 0;
}

// Clearing the list along with the objects lets the next OnEnable start without leftovers.
void CreditsManager::OnDisable() {
    for (auto& [text, created] : initedTexts_)
        if (engine::Text* t = text.Get()) engine::Destroy(t->GetGameObject());
    initedTexts_.clear();
}

void CreditsManager::CreateLine(const std::string& text) {
    const engine::RectTransform* sample = TextSample.Get();
    if (!sample) return;
    engine::GameObject* panel = CreditsPanel.Get();
    auto* line = engine::Instantiate(sample, panel ? panel->GetTransform() : nullptr, false);
    if (!line) return;
    // The clone is switched on explicitly, so the template itself may stay inactive in the scene.
    line->GetGameObject()->SetActive(true);
    line->SetLocalScale(engine::Vector3::One());
    if (const engine::RectTransform* start = StartTextPosition.Get())
        line->SetAnchoredPosition(start->AnchoredPosition());
    engine::Text* t = line->GetGameObject()->GetComponent<engine::Text>();
    if (t) {
        t->text = text;
        initedTexts_.emplace_back(t, engine::Time::GameTime());
    }
    lastInitedText_ = line;
}

// Spacing depends on distance, not time: with a template height of 30, the next line waits until
// the last one is more than 30 away from the start.
bool CreditsManager::NextLineDue() const {
    const engine::RectTransform* last = lastInitedText_.Get();
    // The last line faded out before the next was due (a short fade time): it counts as gone by.
    if (!last) return true;
    const engine::RectTransform* start = StartTextPosition.Get();
    const engine::RectTransform* sample = TextSample.Get();
    if (!start || !sample) return false;
    return engine::Vector2::Distance(last->AnchoredPosition(), start->AnchoredPosition()) >
           sample->GetRect().height;
}

void CreditsManager::Update() {
    const float dt = engine::Time::DeltaTime();
    // The pause only holds back new lines. The pass below still runs, so lines already on screen
    // keep rising and fading.
    if (waitTimer_ > 0) {
        waitTimer_ -= dt;
    } else if (!CreditsLines.empty() && NextLineDue()) {
        // CreditsLines is public and may have shrunk since the last frame, so the index is checked
        // before use.
        if (currentLineIndex_ >= static_cast<int>(CreditsLines.size())) currentLineIndex_ = 0;
        CreateLine(CreditsLines[currentLineIndex_]);
        if (++currentLineIndex_ >= static_cast<int>(CreditsLines.size())) {
            currentLineIndex_ = 0;
            waitTimer_ = WaitTimeAfterFinishedLines;
        }
    }

    const float now = engine::Time::GameTime();
    std::vector<size_t> faded;
    for (size_t i = 0; i < initedTexts_.size(); ++i) {
        engine::Text* t = initedTexts_[i].first.Get();
        if (!t) {
            faded.push_back(i);
            continue;
        }
        t->GetTransform()->Translate(engine::Vector3(0, ScrollSpeed, 0));
        engine::Color c = t->color;
        // Opacity falls linearly with age. With a fade time of 10 s it is 0.5 after 5 s, and the
        // line is removed just after 9 s, when it drops below 0.1.
        c.a = 1.0f - (now - initedTexts_[i].second) / textLifeTime_;
        t->color = c;
        if (c.a < 0.1f) faded.push_back(i);
    }
    // Removed after the pass, so that the pass is not disturbed.
    for (auto it = faded.rbegin(); it != faded.rend(); ++it) {
        // Going from the highest index down keeps the remaining ones valid: erasing entry 4 does
        // not shift entry 1.
        if (engine::Text* t = initedTexts_[*it].first.Get()) engine::Destroy(t->GetGameObject());
        initedTexts_.erase(initedTexts_.begin() + static_cast<std::ptrdiff_t>(*it));
    }
}

void CreditsManager::Register(engine::TypeRegistry& r) {
    r.Type<CreditsManager>("DunorGame.GlobalComponent.CreditsManager")
        .Base<engine::Behaviour>()
        .Field("CreditsLines", &CreditsManager::CreditsLines)
        .Field("ScrollSpeed", &CreditsManager::ScrollSpeed)
        .Field("TextSample", &CreditsManager::TextSample)
        .Field("StartTextPosition", &CreditsManager::StartTextPosition)
        .Field("EndTextPosition", &CreditsManager::EndTextPosition)
        .Field("CreditsPanel", &CreditsManager::CreditsPanel)
        .Field("RadioManagerPrefub", &CreditsManager::RadioManagerPrefub);
}

}  // namespace DunorGame::GlobalComponent
