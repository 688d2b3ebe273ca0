#include "game/core/profile/ClearAllData.h"

#include "engine/core/Reflect.h"
#include "game/core/profile/BaseProfile.h"

namespace DunorGame::GlobalComponent {

// Through the profile, so that progress made after the erase is registered and saved again.
void ClearAllData::ClearAll() {
    BaseProfile::ClearProfile();
}

void ClearAllData::Register(engine::TypeRegistry& r) {
    r.Type<ClearAllData>("DunorGame.GlobalComponent.ClearAllData")
        .Base<engine::Behaviour>()
        .StaticMethod("ClearAll", &ClearAllData::ClearAll);
}

}  // namespace DunorGame::GlobalComponent
