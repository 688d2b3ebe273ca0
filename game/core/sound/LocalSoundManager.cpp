/*
 * Passes volume values on to SoundManager and keeps no state of its own. Both setters are
 * registered by name so that they can be bound from data.
 */
#include "game/core/sound/LocalSoundManager.h"

#include "engine/core/Reflect.h"
#include "game/core/sound/SoundManager.h"

namespace DunorGame::GlobalComponent {

void LocalSoundManager::SetSoundVolume(float value) {
    SoundManager::instance().SetSoundValue(value);
}

void LocalSoundManager::SetMusicVolume(float value) {
    SoundManager::instance().SetMusicValue(value);
}

// Each volume is set to the value just read, so the call serves to notify, not to pick a new
// level.
void LocalSoundManager::Start() {
    SetSoundVolume(SoundManager::instance().GetSoundValue());
    SetMusicVolume(SoundManager::instance().GetMusicValue());
}

void LocalSoundManager::Register(engine::TypeRegistry& r) {
    r.Type<LocalSoundManager>("DunorGame.GlobalComponent.LocalSoundManager")
        .Base<engine::Behaviour>()
        .Method("SetSoundVolume", &LocalSoundManager::SetSoundVolume)
        .Method("SetMusicVolume", &LocalSoundManager::SetMusicVolume);
}

}  // namespace DunorGame::GlobalComponent
