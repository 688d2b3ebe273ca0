/*
 * Remembers the open shop and the player component switched off for it, so that closing can undo
 * the opening. Both references are set by OpenShop and cleared by DeInitShop. Callers reach the
 * manager through one shared reference, which Awake sets and OnDestroy clears.
 */
#include "game/progression/shop/ShopManager.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Reflect.h"

namespace DunorGame::Shop {

namespace {
engine::Ref<ShopManager>& TheInstance() {
    static engine::Ref<ShopManager> instance;
    return instance;
}
}  // namespace

ShopManager& ShopManager::Instance() {
    ShopManager* m = TheInstance().Get();
    if (!m) throw engine::InvalidOperationException("Shop manager not find");
    return *m;
}

bool ShopManager::HasInstance() {
    return TheInstance().Get() != nullptr;
}

void ShopManager::Awake() {
    TheInstance() = this;
}

void ShopManager::OnDestroy() {
    // A manager that has since been replaced must not clear its successor's entry.
    if (TheInstance().Get() == this) TheInstance().Reset();
}

void ShopManager::OpenShop(AmmoShop* shop, engine::Behaviour* playerComponent) {
    currentShop_ = shop;
    player_ = playerComponent;
    if (playerComponent) playerComponent->SetEnabled(false);
}

void ShopManager::DeInitShop() {
    // With no shop open the call does nothing, so a second close cannot enable a component that
    // was disabled for another reason.
    if (!currentShop_.WasSet()) return;
    if (engine::Behaviour* player = player_.Get()) player->SetEnabled(true);
    currentShop_.Reset();
    player_.Reset();
}

void AmmoShop::Register(engine::TypeRegistry& r) {
    r.Type<AmmoShop>("DunorGame.Shop.AmmoShop").Base<engine::Behaviour>();
}

void ShopManager::Register(engine::TypeRegistry& r) {
    AmmoShop::Register(r);
    r.Type<ShopManager>("DunorGame.Shop.ShopManager").Base<engine::Behaviour>();
}

}  // namespace DunorGame::Shop
