// The map's and the shop's accessors and the two operations the characters call on them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Exceptions.h"
#include "game/progression/ProgressionTypes.h"
#include "game/progression/map/MiniMap.h"
#include "game/progression/shop/ShopManager.h"
#include "tests/support/RuntimeFixture.h"

namespace {

// Checks the map and the shop manager through their static accessors, which throw when no instance
// exists instead of creating one. With an instance present, the map can return to the target it
// started with, and the shop manager disables the player component while a shop is open and
// enables it again on closing. The fixture only registers the types; each test builds its own
// objects.
class MapAndShopTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        DunorGame::RegisterProgressionTypes();
    }
};

TEST_F(MapAndShopTest, MissingManagersFailWithTheirOwnTexts) {
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[] { DunorGame::MiniMap::MiniMap::Instance(); }, "MiniMap is not initialized"},
        {[] { DunorGame::Shop::ShopManager::Instance(); }, "Shop manager not find"},
    };
    // Each accessor must throw its own text, and a missing exception is reported without ending
    // the loop.
    for (const auto& [call, text] : cases) {
        try {
            call();
            ADD_FAILURE() << "no exception: " << text;
        } catch (const engine::InvalidOperationException& e) {
            EXPECT_EQ(std::string(e.what()), text);
        }
    }
}

TEST_F(MapAndShopTest, TheMapGoesBackToItsFirstTarget) {
    engine::GameObject* player = engine::GameObject::Create("Player");
    engine::GameObject* car = engine::GameObject::Create("Car");
    engine::GameObject* host = engine::GameObject::Create("Map");
    // Target is set before activation, so the map starts with the player as its first target, the
    // one ResetTarget must bring back.
    host->SetActive(false);
    auto* map = host->AddComponent<DunorGame::MiniMap::MiniMap>();
    map->Target = player;
    host->SetActive(true);
    ASSERT_EQ(&DunorGame::MiniMap::MiniMap::Instance(), map);
    // Moves the target away first; otherwise the reset would have nothing to undo.
    map->Target = car;
    map->ResetTarget();
    EXPECT_EQ(map->Target.Get(), player);
}

TEST_F(MapAndShopTest, ClosingAnOpenShopGivesThePlayerBackItsControl) {
    auto* shops = engine::GameObject::Create("Shop")->AddComponent<DunorGame::Shop::ShopManager>();
    auto* shop = engine::GameObject::Create("GunShop")->AddComponent<DunorGame::Shop::AmmoShop>();
    auto* player =
        engine::GameObject::Create("Player")->AddComponent<DunorGame::Shop::AmmoShop>();  // any component
    // Closing with no shop open must be harmless and leave the player enabled.
    shops->DeInitShop();
    EXPECT_TRUE(player->Enabled()) << "nothing open, nothing changes";
    shops->OpenShop(shop, player);
    EXPECT_FALSE(player->Enabled());
    // Closes through the accessor rather than the local pointer, which shows that both reach the
    // same manager.
    DunorGame::Shop::ShopManager::Instance().DeInitShop();
    EXPECT_TRUE(player->Enabled());
    EXPECT_EQ(shops->CurrentShop(), nullptr);
}

}  // namespace
