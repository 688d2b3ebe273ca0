#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioClip;
class AudioSource;
class Scene;
}  // namespace engine

namespace DunorGame::GlobalComponent {

// Owns the one audio source that carries all music. Survives scene loads (a second copy destroys
// itself); plays its playlist in random order in the menu once the first-run check is done, plays
// the looping music of a timed mission, and lends its source to the vehicle radio.
class BackgroundMusic : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::AudioClip>> Clips;
    engine::Ref<engine::AudioClip> TimeQuestClip;
    bool PlayBackgroundInGameScene = false;
    // Applied on music volume changes (not at creation).
    float MusicVolumeFactor = 0.5f;

    // The surviving copy, or null.
    static BackgroundMusic* instance();

    // The playlist is active.
    bool PlayClips() const { return playClips_; }
    engine::AudioSource* GetAudioSource();

    // A timed mission starts: the radio goes off and stays blocked, the mission music loops.
    void PlayTimeQuestClip();
    // The timed mission is resolved or failed: the radio may play again.
    void StopTimeQuestClip();

    void Awake() override;
    void FixedUpdate() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    static bool DecidePlayClips();
    void OnSceneLoaded(engine::Scene* scene);

    engine::Ref<engine::AudioSource> thisAudio_;
    bool playClips_ = false;
};

}  // namespace DunorGame::GlobalComponent
