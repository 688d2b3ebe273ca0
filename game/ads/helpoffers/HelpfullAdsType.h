#pragma once

namespace DunorGame::GlobalComponent::HelpfulAds {

// The helps a rewarded ad can buy.
enum class HelpfullAdsType {
    None = 0,
    Heal = 1,
    Time = 2,
    Stamina = 3,
    VehicleRepair = 4,
    Money = 5,
    Ammo = 6,
    FreeMoney = 7,
};

}  // namespace DunorGame::GlobalComponent::HelpfulAds
