#pragma once

#include <string>

#include "engine/core/Layers.h"
#include "engine/core/Routine.h"
#include "game/weapons/kinds/AmmoContainers.h"
#include "game/weapons/kinds/Weapon.h"
#include "game/weapons/kinds/WeaponServices.h"

namespace DunorGame::Character {
class Player;
struct CastResult;
namespace CharacterController {
class GunSFX;
}
}  // namespace DunorGame::Character

namespace DunorGame::Weapon {

// Every firearm, laser gun, launcher and vehicle gun: a cartridge and a reserve (or a shared
// container, or the player's stamina), a fire state asked for each frame, a timed reload, and hitscan
// shots through the targeting service. The shot's damage is applied by whoever listens to
// InflictDamageEvent.
class RangedWeapon : public Weapon {
  public:
    using RangedAttackState = Character::CharacterController::RangedAttackState;

    static constexpr float SaveAmmoTime = 5;
    static constexpr float TimeToDisableBigGunModel = 1;
    static constexpr const char* MuzzleName = "Muzzle";

    ::DunorGame::Weapon::RangedWeaponType RangedWeaponType = ::DunorGame::Weapon::RangedWeaponType::Pistol;
    // Its models show only while it is in use.
    bool BigGun = false;
    // The muzzle flash, handed to the shot visuals.
    engine::Ref<Character::CharacterController::GunSFX> GunSfx;
    // The trace template; no trace when empty.
    engine::Ref<engine::GameObject> Tracer;
    engine::Ref<engine::AudioClip> RechargeSound;
    int ShotgunBulletsCount = 8;
    float RechargeDelay = 1;
    float ScatterLevel = 0;
    // Degrees of the camera kick of the player's shot.
    float FireKickPower = 0;
    // False: the cartridge refills without using any reserve.
    bool IsFiniteAmmo = true;
    // Metres; 0 or less raises no alarm.
    float ShootAlarmRange = 10;
    engine::Ref<engine::Transform> Muzzle;
    bool IsRecharging = false;
    engine::Ref<JointAmmoContainer> AmmoContainer;
    int AmmoCartridgeCapacity = 1;
    int ammoInCartridgeCount = 1;
    int AmmoOutOfCartridgeCount = 1;
    // The player's shots cost stamina instead of bullets.
    bool HasEnergyCost = false;
    float EnergyCost = 0;
    engine::Vector3 LastHitDirectionVector;
    engine::Vector3 LastHitPosition;
    float LastGetStateTime = 0;
    engine::Ref<WeaponAmmoStore> playerProfile;
    float rechargeStartTime = 0;
    float saveAmmoTimer = SaveAmmoTime;
    bool scatterCalculateFromMuzzle = false;
    engine::Ref<Character::Player> player;
    AttackEvent AmmoChangedEvent;
    AttackEvent RechargeStartedEvent;
    AttackEvent RechargeSuccessfullEvent;
    AttackEvent AfterAttackEvent;

    // Shared by all ranged weapons, looked up on the first Init.
    static inline int charactetLayerNumber = -1;
    static inline engine::LayerMask characterLayerMask = engine::LayerMask::None();

    void Start() override;
    void Update() override;
    // Fills the cartridge at once.
    void Init() override;
    void DeInit() override { Discharge(); }
    // The player's shot, from the camera through the crosshair.
    void Attack(Character::HitEntity* owner) override;
    void Attack(Character::HitEntity* owner, const engine::Vector3& direction) override;
    void Attack(Character::HitEntity* owner, Character::HitEntity* victim) override;

    virtual int AmmoInCartridgeCount() const;
    virtual void SetAmmoInCartridgeCount(int count) { ammoInCartridgeCount = count; }
    // The cartridge and the container, or the reserve.
    virtual int AmmoCount() const;
    // "cartridge / reserve".
    virtual std::string AmmoCountText() const;
    bool IsCartridgeEmpty() const { return AmmoInCartridgeCount() <= 0; }
    virtual RangedAttackState GetRangedAttackState();
    virtual void ChangeAmmo(int amount);
    // True only on Shoot; then the bullet is spent and PerformAttackEvent raised.
    bool PrepareAttack();
    engine::Vector3 GetScatterVector();
    void SetScatterCalculateFromMuzzle() { scatterCalculateFromMuzzle = true; }
    void MakeShootTrace(const engine::Vector3& direction, float traceLength);
    void OnShootAlarm();

    void CheckRecharge();
    // Starts a reload whatever the cartridge holds (vehicle guns, after each shot).
    void RechargeCall();
    void RechargeFinish();
    // Puts the cartridge back into the reserve.
    void Discharge();
    // Not clamped: passes 1 when the reload ends.
    float GetRechargeStatus() const;
    void PlayRechargeSound(engine::AudioSource* source) const;

    static void Register(engine::TypeRegistry& registry);

  protected:
    // The cast's damage event and hit sound; a copy, since a listener may cast again.
    void ApplyCast(Character::HitEntity* owner, const Character::CastResult& result);
    // A friend of the owner on the "Character" layer in the line of fire.
    bool FriendInLineOfFire(bool humansOnly);
    RangedAttackState BaseAttackState(bool humansOnly);
    int Available() const;
    void StoreAmmo(int count);
    engine::Transform* MuzzleOrSelf() const { return Muzzle ? Muzzle.Get() : GetTransform(); }

  private:
    engine::Routine Recharge();
    void RechargeStart();
    void OfferHelp();

    bool loggedNoTargeting_ = false;
    bool loggedNoVisuals_ = false;
};

}  // namespace DunorGame::Weapon

#include "game/weapons/kinds/RangedVariants.h"
