#pragma once

#include "game/weapons/kinds/RangedWeapon.h"

namespace DunorGame::Weapon {

// A gun whose barrel must spin up before it fires, and spins down a second after its last shot.
class MinigunRangedWeapon : public RangedWeapon {
  public:
    engine::Ref<engine::Transform> RotatedObject;
    // Spins about this transform's up axis when set, else about the barrel's own x axis.
    engine::Ref<engine::Transform> RotationAxisY;
    // Degrees per physics step the barrel must reach before the first shot.
    float RotateToShooting = 10;
    float CrankingCounter = 1;
    float currentRotateSpeed = 0;

    void FixedUpdate() override;
    void DeInit() override;
    RangedAttackState GetRangedAttackState() override;

    static void Register(engine::TypeRegistry& registry);
};

// A gun fed by the player's stamina; other owners use the cartridge and never lose a bullet. It
// never reloads by itself and never offers a help.
class EnergyAmmoRangedWeapon : public RangedWeapon {
  public:
    float EnergyPerShot = 1;

    void DeInit() override {}
    int AmmoInCartridgeCount() const override;
    int AmmoCount() const override { return AmmoInCartridgeCount(); }
    std::string AmmoCountText() const override;
    void ChangeAmmo(int amount) override;
    RangedAttackState GetRangedAttackState() override;

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace DunorGame::Weapon
