#pragma once

#include <deque>
#include <unordered_set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "game/progression/pickups/PickUp.h"

namespace engine {
class AudioClip;
}

namespace DunorGame::PickUps {

// The scene's registry of pick-up templates and of placed items. At most MaxPlacedPickups are
// placed at once: the oldest goes back to the pool and counts as taken.
class PickUpManager : public engine::Behaviour {
  public:
    using HealthPackType = PickUps::HealthPackType;
    enum class PickupType { Money = 0, Bullets = 1, HealthPack = 2, QuestItem = 3, EnegryPack = 4 };

    static constexpr int MaxPlacedPickups = 20;
    // Both ends included.
    static inline int MinMoney = 80;
    static inline int MaxMoney = 120;

    // Templates of money, ammunition, health and energy pick-ups.
    std::vector<engine::Ref<PickUp>> Pickups;
    engine::Ref<engine::AudioClip> moneyPickupSound;
    engine::Ref<engine::AudioClip> bulletsPickupSound;
    engine::Ref<engine::AudioClip> healthPackPickupSound;
    engine::Ref<engine::AudioClip> questItemPickupSound;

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
    // The clip of the pick-up's kind at its position; energy and other kinds play nothing.
    void PickupSound(PickUp* pickup);
    size_t PlacedCount() const { return dropedPickup_.size(); }
    bool IsPlaced(const PickUp* pickUp) const;

    // Told by every pick-up that goes back, for whatever reason: a listed entry must never outlive the
    // copy it stands for, or the cap would later send back whoever holds that copy next.
    static void OnPickupReturned(PickUp* pickUp);
    // Told by a copy the pool hands out again.
    static void OnPickupReused(PickUp* pickUp);

    void Awake() override;
    void OnDestroy() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    void ControllPickupsCount();
    void Forget(const PickUp* pickUp);

    std::vector<engine::Ref<MoneyPickup>> moneyPickupPrefabs_;
    std::vector<engine::Ref<BulletsPickup>> bulletsPickupPrefabs_;
    std::vector<engine::Ref<HealthPickup>> healthPackPrefabs_;
    std::vector<engine::Ref<EnergyPickup>> energyPackPrefabs_;
    std::deque<engine::Ref<PickUp>> dropedPickup_;
    std::unordered_set<engine::Ref<PickUp>> takedPickup_;
};

}  // namespace DunorGame::PickUps
