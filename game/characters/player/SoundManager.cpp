/*
 * Plays one-shot character sounds through a single helper, with the clips taken from this
 * component's registered fields. Awake puts the object into a shared static slot, replacing
 * whichever was there, and OnDestroy empties the slot again, so callers that fetch the instance
 * must be ready for null.
 */
#include "game/characters/player/SoundManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Reflect.h"

namespace DunorGame::Character::CharacterController {

namespace {
// Both the source and the clip are optional: a character without a source, or a sound left
// unassigned, is silent and raises no error.
void PlayOnce(engine::AudioSource* source, engine::AudioClip* clip) {
    if (source && clip) source->PlayOneShot(clip);
}
}  // namespace

void SoundManager::PlayShoot(engine::AudioSource* source) const {
    PlayOnce(source, ShootClip.Get());
}
void SoundManager::PlayFootStep(engine::AudioSource* source) const {
    PlayOnce(source, FootStepClip.Get());
}
void SoundManager::PlayReload(engine::AudioSource* source) const {
    PlayOnce(source, ReloadClip.Get());
}
void SoundManager::PlayHit(engine::AudioSource* source) const {
    PlayOnce(source, HitClip.Get());
}
void SoundManager::PlayHealthPickUp(engine::AudioSource* source) const {
    PlayOnce(source, HealthPickUpClip.Get());
}

void SoundManager::Awake() {
    instance = this;
}

void SoundManager::OnDestroy() {
    // A later instance may have taken the slot by now, and the destruction of an older one must
    // not remove it.
    if (instance.Get() == this) instance = nullptr;
}

void SoundManager::Register(engine::TypeRegistry& r) {
    r.Type<SoundManager>("DunorGame.Character.CharacterController.SoundManager")
        .Base<engine::Behaviour>()
        .Field("ShootClip", &SoundManager::ShootClip)
        .Field("HitClip", &SoundManager::HitClip)
        .Field("FootStepClip", &SoundManager::FootStepClip)
        .Field("ReloadClip", &SoundManager::ReloadClip)
        .Field("HealthPickUpClip", &SoundManager::HealthPickUpClip);
}

}  // namespace DunorGame::Character::CharacterController
