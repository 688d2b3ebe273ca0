#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace DunorGame::Enemy {

class BaseNPC;

// An NPC's voice: a phrase of a kind, picked at random, now and then.
class TalkingObject : public engine::Behaviour {
  public:
    enum class PhraseType { Greeting = 0, Alarm = 1, RunOut = 2, Attack = 3 };

    struct Phrase {
        PhraseType Type = PhraseType::Greeting;
        std::vector<engine::Ref<engine::AudioClip>> Clips;
        // 0..1: the chance that a try is heard.
        float ChanceToProc = 1;
    };

    // Times the clip's length that a spoken phrase keeps the NPC quiet; a silent try waits one length.
    static constexpr float SuccessfulPhraseCooldownCounter = 2;

    std::vector<Phrase> Phrases;

    void Awake() override;

    void TalkPhraseOfType(PhraseType type);
    // The player's proximity greets only NPCs that run their simple controller.
    bool IsGreetingAvaible();
    float NextAvaibleTalkTime() const { return nextAvaibleTalkTime; }

    static void Register(engine::TypeRegistry& registry);

  private:
    float nextAvaibleTalkTime = 0;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<BaseNPC> parentNPC;
    bool parentSearched_ = false;
};

}  // namespace DunorGame::Enemy
