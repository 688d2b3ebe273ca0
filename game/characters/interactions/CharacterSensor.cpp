/*
 * Makes an NPC speak a greeting when a collider of its own enters the trigger, provided the NPC
 * reports at that moment that a greeting is available.
 */
#include "game/characters/interactions/CharacterSensor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "game/npc/base/TalkingObject.h"

namespace DunorGame::Character {

void CharacterSensor::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    // The search covers parents too, so a collider on a child object still leads to the voice
    // above it.
    auto* voice = other->GetGameObject()->GetComponentInParent<Enemy::TalkingObject>();
    if (voice && voice->IsGreetingAvaible())
        voice->TalkPhraseOfType(Enemy::TalkingObject::PhraseType::Greeting);
}

void CharacterSensor::Register(engine::TypeRegistry& r) {
    r.Type<CharacterSensor>("DunorGame.Character.CharacterSensor").Base<engine::Behaviour>();
}

}  // namespace DunorGame::Character
