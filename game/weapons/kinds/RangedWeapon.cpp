/*
 * Decides when a gun may fire and moves its rounds between reserve and cartridge. An attack begins
 * with PrepareAttack, which asks for the fire state and, only on Shoot, spends a round through
 * ChangeAmmo. Asking for the state of an empty gun can also start a reload: Recharge sets
 * IsRecharging, waits, and lets RechargeFinish fill the cartridge. The reserve is AmmoContainer
 * when one is set and AmmoOutOfCartridgeCount otherwise, so code that changes it must handle both.
 * Ammunition totals go to the store found among the parents, on a timer, after a reload and on
 * discharge.
 */
#include "game/weapons/kinds/RangedWeapon.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "game/ads/helpoffers/HelpfullAdsManager.h"
#include "game/characters/damage/HitEntity.h"
#include "game/characters/player/Player.h"
#include "game/characters/registry/EntityManager.h"
// Only the type of the flash field: the shot visuals are built on the weapons.
#include "game/weapons/visuals/ShotVisuals.h"

namespace DunorGame::Weapon {

using RangedAttackState = RangedWeapon::RangedAttackState;

void RangedWeapon::Start() {
    Weapon::Start();
    if (!Muzzle) Muzzle = GetTransform()->FindDeep(MuzzleName);
    // The gun still works without one: MuzzleOrSelf then gives its own transform.
    if (!Muzzle) engine::Log::Error("Can't find Muzzle", this);
    WeaponType = ::DunorGame::Weapon::WeaponType::Ranged;
    // May find nothing; StoreAmmo checks for that on each save.
    playerProfile = GetComponentInParent<WeaponAmmoStore>(true);
    if (WeaponObjects.empty()) WeaponObjects.emplace_back(GetGameObject());
}

void RangedWeapon::Init() {
    // Must come first: it finds BaseEntity, from which player is taken below.
    Weapon::Init();
    // Also clears IsRecharging, so a reload flag left from earlier use does not block the gun.
    RechargeFinish();
    // -1 marks a layer not yet looked up. Layer 8, for example, gives the mask 1 << 8 = 256. If
    // the lookup gives a negative number the mask is empty, and the friend check finds nobody.
    if (charactetLayerNumber == -1) {
        charactetLayerNumber = engine::Layers::NameToLayer("Character");
        characterLayerMask = charactetLayerNumber >= 0 ? engine::LayerMask(1u << charactetLayerNumber)
                                                       : engine::LayerMask::None();
    }
    // Null when the owner is not a player or there is no owner; the stamina cost, the scatter
    // stat, the help offer and the timed save are then skipped.
    player = dynamic_cast<Character::Player*>(BaseEntity.Get());
}

void RangedWeapon::Update() {
    if (BaseEntity && player) {
        // Runs down from SaveAmmoTime, so a player's total is stored about every 5 seconds, which
        // covers shots fired since the last reload.
        if (saveAmmoTimer > 0) {
            saveAmmoTimer -= engine::Time::DeltaTime();
        } else {
            StoreAmmo(AmmoCount());
            saveAmmoTimer = SaveAmmoTime;
        }
    }
    // Left alone during a reload: RechargeStart has shown the models, and they must stay visible
    // even if nobody asks for the fire state meanwhile.
    if (BigGun && !IsRecharging) {
        // Hidden a second after the fire state was last asked for.
        const bool show = !(engine::Time::GameTime() > LastGetStateTime + TimeToDisableBigGunModel);
        for (const engine::Ref<engine::GameObject>& model : WeaponObjects)
            if (model) model->SetActive(show);
    }
}

int RangedWeapon::AmmoInCartridgeCount() const {
    const Character::Player* p = player.Get();
    if (!p || !p->IsTransformer) return ammoInCartridgeCount;
    // The robot's bullets are its stamina; a shot that costs nothing counts as one unit, so the count
    // stays finite.
    const float perBullet = EnergyCost > 0 ? EnergyCost : 1.0f;
    // Rounded down: 45 stamina at 10 per bullet counts as 4.
    return static_cast<int>(p->stats.stamina.Current / perBullet);
}

int RangedWeapon::Available() const {
    return AmmoContainer ? AmmoContainer->AmmoCount() : AmmoOutOfCartridgeCount;
}

// Adds the cartridge field itself and not AmmoInCartridgeCount(), so a transformer's stamina is
// not counted as bullets here.
int RangedWeapon::AmmoCount() const {
    return ammoInCartridgeCount + Available();
}

std::string RangedWeapon::AmmoCountText() const {
    return std::to_string(ammoInCartridgeCount) + " / " + std::to_string(Available());
}

RangedAttackState RangedWeapon::GetRangedAttackState() {
    return BaseAttackState(false);
}

// The order of the tests is the order of priority: a friend in the way wins over the cooldown, and
// the cooldown over a reload. An empty gun reaches CheckRecharge only when it is neither cooling
// down nor reloading.
RangedAttackState RangedWeapon::BaseAttackState(bool humansOnly) {
    LastGetStateTime = engine::Time::GameTime();
    if (BaseEntity && FriendInLineOfFire(humansOnly)) return RangedAttackState::ShootInFriendly;
    if (IsOnCooldown()) return RangedAttackState::Idle;
    if (IsRecharging) return RangedAttackState::Recharge;
    if (AmmoInCartridgeCount() > 0) return RangedAttackState::Shoot;
    CheckRecharge();
    // Tested a second time because CheckRecharge may just have started a reload.
    if (IsRecharging) return HasEnergyCost ? RangedAttackState::Idle : RangedAttackState::Recharge;
    return RangedAttackState::Idle;
}

bool RangedWeapon::PrepareAttack() {
    if (GetRangedAttackState() != RangedAttackState::Shoot) return false;
    // The time and the round are settled before the event, so a listener sees the gun already
    // cooling down and the new count.
    lastAttackTime = engine::Time::GameTime();
    ChangeAmmo(-1);
    if (PerformAttackEvent) PerformAttackEvent(this);
    return true;
}

// The sign picks the place: zero or less changes the cartridge, more than zero the reserve. From 5
// / 20, a change of -1 gives 4 / 20, and then +10 gives 4 / 30.
void RangedWeapon::ChangeAmmo(int amount) {
    if (amount <= 0) {
        // Costs one EnergyCost whatever the amount. Without a player the gun spends bullets even
        // when HasEnergyCost is set.
        if (HasEnergyCost && player)
            player->stats.stamina.Change(-EnergyCost);
        else
            ammoInCartridgeCount += amount;
    } else if (AmmoContainer) {
        AmmoContainer->SetAmmoCount(AmmoContainer->AmmoCount() + amount);
    } else {
        AmmoOutOfCartridgeCount += amount;
    }
    if (AmmoChangedEvent) AmmoChangedEvent(this);
}

// Gives a random sideways and upward offset for the caller to add to its direction; calling it
// once per cast spreads a shotgun's pellets. A ScatterLevel of 0.1 with a player stat of 0.5 gives
// at most 0.05 either way on each axis.
engine::Vector3 RangedWeapon::GetScatterVector() {
    if (ScatterLevel == 0) return engine::Vector3::Zero();
    float s = ScatterLevel;
    if (const Character::Player* p = player.Get())
        s *= p->stats.GetStat(Character::Stats::StatsList::ScatterBullets);
    const float a = engine::Random::Range(-s, s);
    const float b = engine::Random::Range(-s, s);
    // The muzzle's axes are used only on request, then the owner's, then the gun's own.
    const engine::Transform* axes = scatterCalculateFromMuzzle && Muzzle ? Muzzle.Get()
                                    : BaseEntity                         ? BaseEntity->GetTransform()
                                                                         : GetTransform();
    return axes->Right() * a + axes->Up() * b;
}

void RangedWeapon::MakeShootTrace(const engine::Vector3& direction, float traceLength) {
    // Checked before the visuals, so a gun without a trace does not cause the warning below.
    if (!Tracer) return;
    ShotTraceVisuals* visuals = ShotTraceVisuals::Instance();
    if (!visuals) {
        if (!loggedNoVisuals_)
            engine::Log::Warning("No shot visuals in the scene: shots draw no trace", this);
        loggedNoVisuals_ = true;
        return;
    }
    visuals->StartTraceSfx(Muzzle.Get(), Tracer.Get(), direction, traceLength);
}

void RangedWeapon::OnShootAlarm() {
    if (ShootAlarmRange <= 0 || !BaseEntity) return;
    Character::EntityManager::Instance().OverallAlarm(BaseEntity.Get(), MuzzleOrSelf()->Position(),
                                                      ShootAlarmRange);
}

// Starts a reload only if none is running, there is something to load and the cartridge has room.
// The room is judged by the cartridge field, so a transformer out of stamina but with a full
// cartridge starts none.
void RangedWeapon::CheckRecharge() {
    const int available = Available();
    if (!IsRecharging && (available > 0 || !IsFiniteAmmo) && ammoInCartridgeCount < AmmoCartridgeCapacity)
        StartRoutine(Recharge());
    // A gun that refills by itself needs no ammunition, so only stamina is offered for it.
    if (available <= 0 && player && (HasEnergyCost || IsFiniteAmmo)) OfferHelp();
}

void RangedWeapon::OfferHelp() {
    using GlobalComponent::HelpfulAds::HelpfullAdsManager;
    using GlobalComponent::HelpfulAds::HelpfullAdsType;
    if (!HelpfullAdsManager::HasInstance()) return;
    HelpfullAdsManager::Instance()->OfferAssistance(
        HasEnergyCost ? HelpfullAdsType::Stamina : HelpfullAdsType::Ammo, {});
}

void RangedWeapon::RechargeCall() {
    StartRoutine(Recharge());
}

void RangedWeapon::RechargeStart() {
    IsRecharging = true;
    rechargeStartTime = engine::Time::GameTime();
    if (RechargeStartedEvent) RechargeStartedEvent(this);
    if (BigGun)
        for (const engine::Ref<engine::GameObject>& model : WeaponObjects)
            if (model) model->SetActive(true);
}

// Rounds move only in RechargeFinish, so the reserve stays whole during the wait.
engine::Routine RangedWeapon::Recharge() {
    RechargeStart();
    co_await engine::WaitForSeconds{RechargeDelay};
    RechargeFinish();
}

void RangedWeapon::RechargeFinish() {
    IsRecharging = false;
    if (IsFiniteAmmo) {
        // Moves what fits and is available: capacity 30 with 12 loaded and 10 in reserve has room
        // for 18, so 10 move and the result is 22 / 0. The inner max keeps the upper bound from
        // going below 0 when the cartridge is overfull, since std::clamp needs its bounds in
        // order.
        const int moved =
            std::clamp(Available(), 0, std::max(0, AmmoCartridgeCapacity - ammoInCartridgeCount));
        ammoInCartridgeCount += moved;
        if (AmmoContainer)
            AmmoContainer->SetAmmoCount(AmmoContainer->AmmoCount() - moved);
        else
            AmmoOutOfCartridgeCount -= moved;
    } else {
        ammoInCartridgeCount = AmmoCartridgeCapacity;
    }
    if (AmmoChangedEvent) AmmoChangedEvent(this);
    if (RechargeSuccessfullEvent) RechargeSuccessfullEvent(this);
    StoreAmmo(AmmoCount());
}

void RangedWeapon::Discharge() {
    // This cartridge was filled without taking from the reserve, so it is emptied and not handed
    // back; otherwise each draw and holster would add rounds.
    if (!IsFiniteAmmo) {
        ammoInCartridgeCount = 0;
        return;
    }
    if (AmmoContainer)
        AmmoContainer->SetAmmoCount(AmmoContainer->AmmoCount() + ammoInCartridgeCount);
    else
        AmmoOutOfCartridgeCount += ammoInCartridgeCount;
    ammoInCartridgeCount = 0;
    // The cartridge is empty by now, so the reserve alone is the total.
    StoreAmmo(Available());
}

void RangedWeapon::StoreAmmo(int count) {
    if (WeaponAmmoStore* store = playerProfile.Get()) store->SaveWeaponsAmmo(this, count);
}

void RangedWeapon::PlayRechargeSound(engine::AudioSource* source) const {
    PlaySound(source, RechargeSound.Get());
}

// The share of the reload that has passed: half a second into a 2 second reload gives 0.25.
float RangedWeapon::GetRechargeStatus() const {
    return (engine::Time::GameTime() - rechargeStartTime) / RechargeDelay;
}

void RangedWeapon::Register(engine::TypeRegistry& r) {
    r.Type<RangedWeapon>("DunorGame.Weapon.RangedWeapon")
        .Base<Weapon>()
        .Field("RangedWeaponType", &RangedWeapon::RangedWeaponType)
        .Field("BigGun", &RangedWeapon::BigGun)
        .Field("GunSfx", &RangedWeapon::GunSfx)
        .Field("Tracer", &RangedWeapon::Tracer)
        .Field("RechargeSound", &RangedWeapon::RechargeSound)
        .Field("ShotgunBulletsCount", &RangedWeapon::ShotgunBulletsCount)
        .Field("RechargeDelay", &RangedWeapon::RechargeDelay)
        .Field("ScatterLevel", &RangedWeapon::ScatterLevel)
        .Field("FireKickPower", &RangedWeapon::FireKickPower)
        .Field("IsFiniteAmmo", &RangedWeapon::IsFiniteAmmo)
        .Field("ShootAlarmRange", &RangedWeapon::ShootAlarmRange)
        .Field("Muzzle", &RangedWeapon::Muzzle)
        .Field("AmmoContainer", &RangedWeapon::AmmoContainer)
        .Field("AmmoCartridgeCapacity", &RangedWeapon::AmmoCartridgeCapacity)
        .Field("ammoInCartridgeCount", &RangedWeapon::ammoInCartridgeCount)
        .Field("AmmoOutOfCartridgeCount", &RangedWeapon::AmmoOutOfCartridgeCount)
        .Field("HasEnergyCost", &RangedWeapon::HasEnergyCost)
        .Field("EnergyCost", &RangedWeapon::EnergyCost);
    // The variants register from here, after the type they name as their base.
    MinigunRangedWeapon::Register(r);
    EnergyAmmoRangedWeapon::Register(r);
}

}  // namespace DunorGame::Weapon
