#include "game/progression/pickups/PickUpManager.h"

#include <algorithm>

#include "engine/core/EnumNames.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "game/core/pool/PoolManager.h"

namespace DunorGame::PickUps {

using GlobalComponent::PoolManager;

namespace {

engine::Ref<PickUpManager>& TheInstance() {
    static engine::Ref<PickUpManager> instance;
    return instance;
}

template <class E>
std::string NameOf(E value) {
    const std::string* name = engine::EnumNames::NameOf(value);
    return name ? *name : std::to_string(static_cast<int>(value));
}

}  // namespace

void PickUp::TakePickUp() {
    PickUpManager::Instance()->OnTakedPickup(this);
    ReturnPickup();
}

void PickUp::ReturnPickup() {
    if (PoolManager::HasInstance() && PoolManager::Instance()->ReturnToPool(GetGameObject())) return;
    engine::Destroy(GetGameObject());
}

PickUpManager* PickUpManager::Instance() {
    if (PickUpManager* m = TheInstance().Get()) return m;
    auto* bare = engine::GameObject::Create("PickUpManager")->AddComponent<PickUpManager>();
    TheInstance() = bare;
    return bare;
}

void PickUpManager::Awake() {
    TheInstance() = this;
    for (const engine::Ref<PickUp>& ref : Pickups) {
        PickUp* p = ref.Get();
        if (auto* bullets = dynamic_cast<BulletsPickup*>(p))
            bulletsPickupPrefabs_.push_back(bullets);
        else if (auto* health = dynamic_cast<HealthPickup*>(p))
            healthPackPrefabs_.push_back(health);
        else if (auto* money = dynamic_cast<MoneyPickup*>(p))
            moneyPickupPrefabs_.push_back(money);
        else if (auto* energy = dynamic_cast<EnergyPickup*>(p))
            energyPackPrefabs_.push_back(energy);
    }
}

void PickUpManager::OnDestroy() {
    if (TheInstance().Get() == this) TheInstance().Reset();
}

void PickUpManager::GenerateMoneyOnPoint(const engine::Vector3& position) {
    for (const auto& t : moneyPickupPrefabs_)
        if (t.Get()) {
            PlacePickupPrefab(t.Get(), position);
            return;
        }
    throw engine::InvalidOperationException("Pickup Money not assigned!");
}

void PickUpManager::GenerateBulletsOnPoint(const engine::Vector3& position,
                                           Shop::WeaponNameList bulletsType) {
    for (const auto& t : bulletsPickupPrefabs_)
        if (t.Get() && t->BulletType == bulletsType) {
            PlacePickupPrefab(t.Get(), position);
            return;
        }
    throw engine::InvalidOperationException("Pickup bullets for weapon " + NameOf(bulletsType) +
                                            " not assigned!");
}

void PickUpManager::GenerateHealthPackOnPoint(const engine::Vector3& position,
                                              HealthPackType healthPackType) {
    const HealthPackType size = healthPackType == HealthPackType::Random
                                    ? static_cast<HealthPackType>(engine::Random::Range(0, 3))
                                    : healthPackType;
    for (const auto& t : healthPackPrefabs_)
        if (t.Get() && t->HealthPackType == size) {
            PlacePickupPrefab(t.Get(), position);
            return;
        }
    throw engine::InvalidOperationException("Pickup for Helathpack type of " + NameOf(healthPackType) +
                                            " not assigned!");
}

void PickUpManager::GenerateEnergyOnPoint(const engine::Vector3& position) {
    for (auto it = energyPackPrefabs_.rbegin(); it != energyPackPrefabs_.rend(); ++it)
        if (it->Get()) {
            PlacePickupPrefab(it->Get(), position);
            return;
        }
    throw engine::InvalidOperationException("Energy prefab not assigned!");
}

PickUp* PickUpManager::PlacePickupPrefab(PickUp* pickupPrefab, const engine::Vector3& position) {
    PickUp* placed =
        PoolManager::Instance()->GetFromPool<PickUp>(pickupPrefab, position, engine::Quaternion::Identity());
    if (placed) RegisterPickup(placed);
    return placed;
}

void PickUpManager::ControllPickupsCount() {
    while (static_cast<int>(dropedPickup_.size()) >= MaxPlacedPickups) {
        engine::Ref<PickUp> oldest = dropedPickup_.front();
        dropedPickup_.pop_front();
        if (PickUp* p = oldest.Get()) p->ReturnPickup();
        takedPickup_.insert(oldest);
    }
}

void PickUpManager::RegisterPickup(PickUp* pickUp) {
    ControllPickupsCount();
    dropedPickup_.push_back(pickUp);
    takedPickup_.erase(pickUp);
}

void PickUpManager::OnTakedPickup(PickUp* pickUp) {
    takedPickup_.insert(pickUp);
    std::erase_if(dropedPickup_, [&](const engine::Ref<PickUp>& p) { return p.Get() == pickUp; });
}

bool PickUpManager::PickupWasTaked(PickUp* pickUp) const {
    return takedPickup_.count(pickUp) != 0;
}

void PickUp::Register(engine::TypeRegistry& r) {
    r.Enum<HealthPackType>("DunorGame.PickUps.PickUpManager.HealthPackType",
                           {{"Random", HealthPackType::Random},
                            {"Small", HealthPackType::Small},
                            {"Medium", HealthPackType::Medium},
                            {"Large", HealthPackType::Large}});
    r.Type<PickUp>("DunorGame.PickUps.PickUp")
        .Base<engine::Behaviour>()
        .Field("RotateCenter", &PickUp::RotateCenter);
    r.Type<MoneyPickup>("DunorGame.PickUps.MoneyPickup").Base<PickUp>();
    r.Type<BulletsPickup>("DunorGame.PickUps.BulletsPickup")
        .Base<PickUp>()
        .Field("BulletType", &BulletsPickup::BulletType);
    r.Type<HealthPickup>("DunorGame.PickUps.HealthPickup")
        .Base<PickUp>()
        .Field("HealthPackType", &HealthPickup::HealthPackType);
    r.Type<EnergyPickup>("DunorGame.PickUps.EnergyPickup")
        .Base<PickUp>()
        .Field("enegryCountInPickUp", &EnergyPickup::enegryCountInPickUp);
}

void PickUpManager::Register(engine::TypeRegistry& r) {
    PickUp::Register(r);
    r.Type<PickUpManager>("DunorGame.PickUps.PickUpManager")
        .Base<engine::Behaviour>()
        .Field("Pickups", &PickUpManager::Pickups)
        .ExecutionOrder(-80);
}

}  // namespace DunorGame::PickUps
