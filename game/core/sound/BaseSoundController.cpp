/*
 * Sets the volume of the audio source on its own object in Awake, and again whenever the chosen
 * SoundManager channel reports a change. An object without an audio source subscribes to nothing.
 */
#include "game/core/sound/BaseSoundController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Reflect.h"
#include "game/core/sound/SoundManager.h"

namespace DunorGame::GlobalComponent {

void BaseSoundController::Awake() {
    engine::AudioSource* source = GetComponent<engine::AudioSource>();
    if (!source) return;
    SoundManager& sounds = SoundManager::instance();
    source->volume = sounds.GetSoundValue() * VolumeEffect;
    engine::Ref<engine::AudioSource> sourceRef(source);
    engine::Ref<BaseSoundController> self(this);
    // Both handles are tested on every call, so nothing happens once either object is gone.
    // VolumeEffect is read at call time: factor 0.5 and channel 0.8 give 0.4.
    auto listener = [sourceRef, self](float v) {
        engine::AudioSource* s = sourceRef.Get();
        BaseSoundController* c = self.Get();
        if (s && c) s->volume = c->VolumeEffect * v;
    };
    // Read only here, so flipping the flag later does not move the listener.
    if (IsInGameSound)
        sounds.GameSoundChanged.Add(listener, this);
    else
        sounds.SoundChanged.Add(listener, this);
}

void BaseSoundController::Register(engine::TypeRegistry& r) {
    r.Type<BaseSoundController>("DunorGame.GlobalComponent.BaseSoundController")
        .Base<engine::Behaviour>()
        .Field("VolumeEffect", &BaseSoundController::VolumeEffect)
        .Field("IsInGameSound", &BaseSoundController::IsInGameSound);
}

}  // namespace DunorGame::GlobalComponent
