/*
 * Plays a random clip of a requested phrase kind, with one quiet period shared by all kinds. A
 * request must pass the time gate, find a phrase of its kind with a usable clip, and then win the
 * chance roll. Whether or not it is heard, the picked clip's length decides when the next request
 * may pass. The greeting check does not look at this timer and only asks which controller the
 * parent NPC runs.
 */
#include "game/npc/base/TalkingObject.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "game/npc/base/BaseNPC.h"

namespace DunorGame::Enemy {

void TalkingObject::Awake() {
    audioSource = GetComponent<engine::AudioSource>();
}

void TalkingObject::TalkPhraseOfType(PhraseType type) {
    const float now = engine::Time::GameTime();
    // A greeting just spoken also holds back an alarm, because the timer is not kept per kind.
    if (now < nextAvaibleTalkTime) return;
    const Phrase* phrase = nullptr;
    for (const Phrase& p : Phrases)
        if (p.Type == type) {
            phrase = &p;
            // The first entry of a kind wins, so variations belong in its clip list and not in a
            // second entry.
            break;
        }
    // Leaving here does not touch the timer, so the next request is tried at once.
    if (!phrase || phrase->Clips.empty()) return;
    const int pick = engine::Random::Range(0, static_cast<int>(phrase->Clips.size()));
    engine::AudioClip* clip = phrase->Clips[static_cast<size_t>(pick)].Get();
    if (!clip) return;
    // With a 3 s clip, a won roll blocks requests for 6 s and a lost one for 3 s.
    if (engine::Random::Value() <= phrase->ChanceToProc) {
        if (engine::AudioSource* source = audioSource.Get()) source->PlayOneShot(clip);
        nextAvaibleTalkTime = now + SuccessfulPhraseCooldownCounter * clip->Length();
    } else {
        nextAvaibleTalkTime = now + clip->Length();
    }
}

// False when no NPC is found above this object; that search runs only once, whatever its result.
bool TalkingObject::IsGreetingAvaible() {
    if (!parentSearched_) {
        parentNPC = GetComponentInParent<BaseNPC>(true);
        parentSearched_ = true;
    }
    const BaseNPC* npc = parentNPC.Get();
    return npc && npc->CurrentControllerType() == BaseNPC::NPCControllerType::Simple;
}

void TalkingObject::Register(engine::TypeRegistry& r) {
    r.Enum<PhraseType>("DunorGame.Enemy.TalkingObject.PhraseType", {{"Greeting", PhraseType::Greeting},
                                                                    {"Alarm", PhraseType::Alarm},
                                                                    {"RunOut", PhraseType::RunOut},
                                                                    {"Attack", PhraseType::Attack}});
    r.Type<Phrase>("DunorGame.Enemy.TalkingObject.Phrase")
        .Field("Type", &Phrase::Type)
        .Field("Clips", &Phrase::Clips)
        .Field("ChanceToProc", &Phrase::ChanceToProc);
    r.Type<TalkingObject>("DunorGame.Enemy.TalkingObject")
        .Base<engine::Behaviour>()
        .Field("Phrases", &TalkingObject::Phrases);
}

}  // namespace DunorGame::Enemy
