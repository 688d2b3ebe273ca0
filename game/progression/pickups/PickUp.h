#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/pool/IInitable.h"
#include "game/core/threads/SlowUpdateProc.h"
#include "game/missions/quests/QwestPickupType.h"
#include "game/weapons/WeaponNameList.h"

namespace DunorGame::GlobalComponent::Qwest {
class BaseTask;
}

namespace DunorGame::PickUps {

enum class HealthPackType {
    Random = -1,
    Small = 0,
    Medium = 1,
    Large = 2,
};

// An item the player collects by walking into it; most are dropped by killed NPCs. It spins, and goes
// back to the pool once it is outside the active sectors.
class PickUp : public engine::Behaviour, public GlobalComponent::IInitable {
  public:
    static constexpr float SectorCheckPeriod = 2;
    // Degrees per frame.
    static constexpr float RotateSpeed = 1;

    engine::Ref<engine::GameObject> RotateCenter;
    std::optional<GlobalComponent::SlowUpdateProc> slowUpdateProc;

    // The base step: the manager lists it as taken and it goes back to the pool. The kinds add their
    // effect first; one that cannot apply leaves the item where it is.
    virtual void TakePickUp();
    // Back to the pool; an item placed in the scene rather than taken from the pool is destroyed.
    void ReturnPickup();

    // A copy handed out again by the pool is no longer a taken one, whoever placed it.
    void Init() override;
    // However it went back, the manager no longer lists the copy.
    void DeInit() override;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;

    static void Register(engine::TypeRegistry& registry);

  private:
    void CheckSector();
};

class MoneyPickup : public PickUp {
  public:
    void TakePickUp() override;
};

class BulletsPickup : public PickUp {
  public:
    Shop::WeaponNameList BulletType = Shop::WeaponNameList::None;

    void TakePickUp() override;
};

class HealthPickup : public PickUp {
  public:
    PickUps::HealthPackType HealthPackType = PickUps::HealthPackType::Small;

    // The share of the player's maximum health that a pack of a size gives; 0 for none.
    static float healthPacksValue(PickUps::HealthPackType type);

    // A player at full health leaves the pack where it lies.
    void TakePickUp() override;
};

class EnergyPickup : public PickUp {
  public:
    float enegryCountInPickUp = 35;

    // Taken at full stamina too: the stamina stays at its maximum.
    void TakePickUp() override;
};

class QuestPickUp : public PickUp {
  public:
    // Metres above a death point at which the collect task places its item.
    static constexpr float QuestItemSpawnY = 1.0f;

    GlobalComponent::Qwest::QwestPickupType type = GlobalComponent::Qwest::QwestPickupType::Phone;
    // The task that dropped the item; not owned, forgotten when the item goes back.
    GlobalComponent::Qwest::BaseTask* RelatedTask = nullptr;

    void TakePickUp() override;
    void DeInit() override;
};

}  // namespace DunorGame::PickUps
