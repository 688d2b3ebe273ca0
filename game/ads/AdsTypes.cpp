/*
 * Hands the shared type registry to HelpfullAdsManager, which adds its own enum, record and
 * component.
 */
#include "game/ads/AdsTypes.h"

#include "engine/core/Reflect.h"
#include "game/ads/helpoffers/HelpfullAdsManager.h"

namespace DunorGame {

void RegisterAdsTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    GlobalComponent::HelpfulAds::HelpfullAdsManager::Register(r);
}

}  // namespace DunorGame
