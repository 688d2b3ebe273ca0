/*
 * Provides the scene's variant flag object through a static reference, searching the scene again
 * whenever that reference is empty, so a manager that appears later is still found.
 */
#include "game/vehicles/variant/GameManager.h"

#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"

namespace DunorGame::Game {

GameManager* GameManager::Instance() {
    static engine::Ref<GameManager> instance;
    if (!instance.Get()) instance = engine::FindObjectOfType<GameManager>();
    return instance.Get();
}

void GameManager::Register(engine::TypeRegistry& r) {
    r.Type<GameManager>("DunorGame.Game.GameManager")
        .Base<engine::Behaviour>()
        .Field("IsVexlonsGame", &GameManager::IsVexlonsGame);
}

}  // namespace DunorGame::Game
