#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/ads/helpoffers/HelpfullAdsManager.h"
#include "tests/game/weapons/kinds/WeaponKindsFixture.h"

namespace characters_test {

using DunorGame::Weapon::RangedWeapon;
using RangedAttackState = DunorGame::Character::CharacterController::RangedAttackState;

// Keeps every ammunition write in order, as the store profile would receive them.
class RecordingAmmoStore : public DunorGame::Weapon::WeaponAmmoStore {
  public:
    void SaveWeaponsAmmo(const DunorGame::Weapon::Weapon* savedWeapon, int ammoCount) const override {
        saves.emplace_back(savedWeapon, ammoCount);
        if (log) log->push_back("store " + std::to_string(ammoCount));
    }
    mutable std::vector<std::pair<const DunorGame::Weapon::Weapon*, int>> saves;
    std::vector<std::string>* log = nullptr;
};

// Remembers the helps asked for instead of showing them.
class RecordingHelps : public DunorGame::GlobalComponent::HelpfulAds::HelpfullAdsManager {
  public:
    void OfferAssistance(DunorGame::GlobalComponent::HelpfulAds::HelpfullAdsType helpType,
                         HelpCallback) override {
        offered.push_back(helpType);
    }
    std::vector<DunorGame::GlobalComponent::HelpfulAds::HelpfullAdsType> offered;
};

// Counts the traces drawn.
class RecordingTraces : public DunorGame::Weapon::ShotTraceVisuals {
  public:
    RecordingTraces() { SetInstance(this); }
    ~RecordingTraces() override { SetInstance(nullptr); }
    void StartTraceSfx(engine::Transform*, engine::GameObject*, const Vector3& direction,
                       float length) override {
        directions.push_back(direction);
        lengths.push_back(length);
    }
    std::vector<Vector3> directions;
    std::vector<float> lengths;
};

class GunTest : public WeaponKindsTest {
  protected:
    // A gun with its muzzle 1.5 m up and 0.7 m ahead of the holder, taken up and set up; the
    // cartridge and the reserve are the case's.
    template <class T = RangedWeapon>
    T* Gun(HitEntity* holder, int cartridge, int reserve, int capacity = 7) {
        T* gun = Held<T>(holder, "Gun");
        engine::GameObject* muzzle = GameObject("Muzzle");
        muzzle->GetTransform()->SetParent(gun->GetTransform(), false);
        muzzle->GetTransform()->SetLocalPosition(Vector3(0, 1.5f, 0.7f));
        gun->AttackDelay = 0.1f;
        gun->AmmoCartridgeCapacity = capacity;
        gun->Init();
        Tick();  // set-up before the first frame
        gun->ammoInCartridgeCount = cartridge;
        gun->AmmoOutOfCartridgeCount = reserve;
        return gun;
    }
    RecordingAmmoStore* Store(HitEntity* holder) {
        return holder->GetGameObject()->AddComponent<RecordingAmmoStore>();
    }
};

}  // namespace characters_test
