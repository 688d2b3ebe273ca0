#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace DunorGame::Shop {

// A gun shop in the city; the player's proximity sensor recognises it by kind.
class AmmoShop : public engine::Behaviour {
  public:
    static void Register(engine::TypeRegistry& registry);
};

// The shop screen; here what the characters call: closing an open shop.
class ShopManager : public engine::Behaviour {
  public:
    // Throws "Shop manager not find" when none is registered.
    static ShopManager& Instance();
    static bool HasInstance();

    // Opening is the shop screen's; the player component is switched off while a shop is open.
    void OpenShop(AmmoShop* shop, engine::Behaviour* playerComponent);
    // When a shop is open: closes it, switches the player component back on and forgets the shop.
    void DeInitShop();
    AmmoShop* CurrentShop() const { return currentShop_.Get(); }

    void Awake() override;
    void OnDestroy() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    engine::Ref<AmmoShop> currentShop_;
    engine::Ref<engine::Behaviour> player_;
};

}  // namespace DunorGame::Shop
