#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/weapons/WeaponNameList.h"

namespace DunorGame::PickUps {

enum class HealthPackType {
    Random = -1,
    Small = 0,
    Medium = 1,
    Large = 2,
};

// An item the player collects by walking into it; most are dropped by killed NPCs.
class PickUp : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> RotateCenter;

    // The base step: the manager lists it as taken and it goes back to the pool.
    virtual void TakePickUp();
    // Back to the pool; an item placed in the scene rather than taken from the pool is destroyed.
    void ReturnPickup();

    static void Register(engine::TypeRegistry& registry);
};

class MoneyPickup : public PickUp {};

class BulletsPickup : public PickUp {
  public:
    Shop::WeaponNameList BulletType = Shop::WeaponNameList::None;
};

class HealthPickup : public PickUp {
  public:
    PickUps::HealthPackType HealthPackType = PickUps::HealthPackType::Small;
};

class EnergyPickup : public PickUp {
  public:
    float enegryCountInPickUp = 35;
};

}  // namespace DunorGame::PickUps
