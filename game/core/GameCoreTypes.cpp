#include "game/core/GameCoreTypes.h"

#include "engine/core/Reflect.h"
#include "game/core/MainThreadExecuter.h"
#include "game/core/BaseProfile.h"
#include "game/core/BaseProfileExecutor.h"
#include "game/core/ClearAllData.h"
#include "game/core/ClearPrefsButton.h"
#include "game/core/PoolManager.h"
#include "game/core/SectorManager.h"
#include "game/core/StashManager.h"

namespace DunorGame {

void RegisterGameCoreTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    Game::GlobalComponent::MainThreadExecuter::Register(r);
    DunorGame::GlobalComponent::BaseProfile::Register(r);
    DunorGame::GlobalComponent::BaseProfileExecutor::Register(r);
    DunorGame::GlobalComponent::ClearAllData::Register(r);
    DunorGame::GlobalComponent::ClearPrefsButton::Register(r);
    DunorGame::GlobalComponent::PoolManager::Register(r);
    DunorGame::GlobalComponent::SectorManager::Register(r);
    DunorGame::GlobalComponent::StashManager::Register(r);
    DunorGame::GlobalComponent::StashHelper::Register(r);
}

}  // namespace DunorGame
