#include "game/characters/interactions/PlayerInteractionsManager.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "game/characters/player/Player.h"

namespace DunorGame::Character {

namespace {
engine::Ref<PlayerInteractionsManager>& TheInstance() {
    static engine::Ref<PlayerInteractionsManager> instance;
    return instance;
}
}  // namespace

PlayerInteractionsManager& PlayerInteractionsManager::Instance() {
    PlayerInteractionsManager* m = TheInstance().Get();
    if (!m) throw engine::InvalidOperationException("PlayerInteractionsManager is not initialized");
    return *m;
}

bool PlayerInteractionsManager::HasInstance() {
    return TheInstance().Get() != nullptr;
}

void PlayerInteractionsManager::Awake() {
    if (!TheInstance().Get()) TheInstance() = this;
}

void PlayerInteractionsManager::OnDestroy() {
    if (TheInstance().Get() == this) TheInstance().Reset();
}

Character::Player* PlayerInteractionsManager::Player() {
    if (!player.Get()) player = engine::FindObjectOfType<Character::Player>();
    return player.Get();
}

void PlayerInteractionsManager::Register(engine::TypeRegistry& r) {
    r.Type<PlayerInteractionsManager>("DunorGame.Character.PlayerInteractionsManager")
        .Base<engine::Behaviour>()
        .Field("player", &PlayerInteractionsManager::player)
        .ExecutionOrder(-80);
}

}  // namespace DunorGame::Character
