#pragma once

#include <deque>
#include <unordered_set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "game/progression/pickups/PickUp.h"

namespace DunorGame::PickUps {

// The scene's registry of pick-up templates and of placed items. At most MaxPlacedPickups are
// placed at once: the oldest goes back to the pool and counts as taken.
class PickUpManager : public engine::Behaviour {
  public:
    using HealthPackType = PickUps::HealthPackType;

    static constexpr int MaxPlacedPickups = 20;

    // Templates of money, ammunition, health and energy pick-ups.
    std::vector<engine::Ref<PickUp>> Pickups;

    // Never null: without a recorded manager a bare one is made, whose requests all fail.
    static PickUpManager* Instance();

    virtual void GenerateMoneyOnPoint(const engine::Vector3& position);
    virtual void GenerateBulletsOnPoint(const engine::Vector3& position, Shop::WeaponNameList bulletsType);
    virtual void GenerateEnergyOnPoint(const engine::Vector3& position);
    virtual void GenerateHealthPackOnPoint(const engine::Vector3& position, HealthPackType healthPackType);
    bool PickupWasTaked(PickUp* pickUp) const;

    PickUp* PlacePickupPrefab(PickUp* pickupPrefab, const engine::Vector3& position);
    void RegisterPickup(PickUp* pickUp);
    void OnTakedPickup(PickUp* pickUp);
    size_t PlacedCount() const { return dropedPickup_.size(); }

    void Awake() override;
    void OnDestroy() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    void ControllPickupsCount();

    std::vector<engine::Ref<MoneyPickup>> moneyPickupPrefabs_;
    std::vector<engine::Ref<BulletsPickup>> bulletsPickupPrefabs_;
    std::vector<engine::Ref<HealthPickup>> healthPackPrefabs_;
    std::vector<engine::Ref<EnergyPickup>> energyPackPrefabs_;
    std::deque<engine::Ref<PickUp>> dropedPickup_;
    std::unordered_set<engine::Ref<PickUp>> takedPickup_;
};

}  // namespace DunorGame::PickUps
