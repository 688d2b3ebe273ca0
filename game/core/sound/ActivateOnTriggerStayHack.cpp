/*
 * Registers a behaviour whose stay handler does nothing; AmbientSoundPoint adds it to a box zone's
 * object during Init.
 */
#include "game/core/sound/ActivateOnTriggerStayHack.h"

#include "engine/core/Reflect.h"

namespace DunorGame::GlobalComponent {

void ActivateOnTriggerStayHack::OnTriggerStay(engine::Collider*) {}

void ActivateOnTriggerStayHack::Register(engine::TypeRegistry& r) {
    r.Type<ActivateOnTriggerStayHack>("DunorGame.GlobalComponent.ActivateOnTriggerStayHack")
        .Base<engine::Behaviour>();
}

}  // namespace DunorGame::GlobalComponent
