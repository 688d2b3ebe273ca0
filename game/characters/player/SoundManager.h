#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace DunorGame::Character::CharacterController {

// Five character sounds, played once on the source the caller gives. The last one created is the one
// characters reach.
class SoundManager : public engine::Behaviour {
  public:
    engine::Ref<engine::AudioClip> ShootClip;
    engine::Ref<engine::AudioClip> HitClip;
    engine::Ref<engine::AudioClip> FootStepClip;
    engine::Ref<engine::AudioClip> ReloadClip;
    engine::Ref<engine::AudioClip> HealthPickUpClip;

    // The last created instance, or none.
    static SoundManager* Instance() { return instance.Get(); }

    void PlayShoot(engine::AudioSource* source) const;
    void PlayFootStep(engine::AudioSource* source) const;
    void PlayReload(engine::AudioSource* source) const;
    void PlayHit(engine::AudioSource* source) const;
    // Nothing without a clip.
    void PlayHealthPickUp(engine::AudioSource* source) const;

    void Awake() override;
    void OnDestroy() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    static inline engine::Ref<SoundManager> instance;
};

}  // namespace DunorGame::Character::CharacterController
