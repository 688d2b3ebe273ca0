/*
 * Registers the component's type and its Panels list under fixed names, and has no behaviour of
 * its own.
 */
#include "game/core/flow/UISetUpHelper.h"

#include "engine/core/Reflect.h"

namespace DunorGame::GlobalComponent {

void UISetUpHelper::Register(engine::TypeRegistry& r) {
    r.Type<UISetUpHelper>("DunorGame.GlobalComponent.UISetUpHelper")
        .Base<engine::Behaviour>()
        .Field("Panels", &UISetUpHelper::Panels);
}

}  // namespace DunorGame::GlobalComponent
