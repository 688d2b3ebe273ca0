/*
 * Passes a button press on to BaseProfile::ClearProfile, and registers the handler under the name
 * Click so that it can be reached by name.
 */
#include "game/core/profile/ClearPrefsButton.h"

#include "engine/core/Reflect.h"
#include "game/core/profile/BaseProfile.h"

namespace DunorGame::GlobalComponent {

void ClearPrefsButton::Click() {
    BaseProfile::ClearProfile();
}

void ClearPrefsButton::Register(engine::TypeRegistry& r) {
    r.Type<ClearPrefsButton>("DunorGame.GlobalComponent.ClearPrefsButton")
        .Base<engine::Behaviour>()
        .Method("Click", &ClearPrefsButton::Click);
}

}  // namespace DunorGame::GlobalComponent
