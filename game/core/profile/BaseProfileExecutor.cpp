#include "game/core/profile/BaseProfileExecutor.h"

#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "game/core/profile/BaseProfile.h"

namespace DunorGame::GlobalComponent {

bool BaseProfileExecutor::awaken = false;

void BaseProfileExecutor::Awake() {
    if (awaken) return;  // a later copy neither loads nor survives: it ends with its scene
    BaseProfile::Load();
    awaken = true;
    engine::DontDestroyOnLoad(GetGameObject());
}

void BaseProfileExecutor::FixedUpdate() {
    BaseProfile::ProceedOnFixedUpdate();
}

void BaseProfileExecutor::Register(engine::TypeRegistry& r) {
    // Loads before anything else of its scene can read the profile.
    r.Type<BaseProfileExecutor>("DunorGame.GlobalComponent.BaseProfileExecutor")
        .Base<engine::Behaviour>()
        .ExecutionOrder(-1000);
}

}  // namespace DunorGame::GlobalComponent
