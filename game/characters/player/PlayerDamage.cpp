// The player's damage and death: the lethal hit held for a help offer, falls, knock-downs, the way its
// death goes, coming back to life in place, and its money, health and ammunition helpers.
#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/ads/helpoffers/HelpfullAdsManager.h"
#include "game/camera/effects/CameraEffect.h"
#include "game/camera/effects/CameraEffects.h"
#include "game/camera/manager/CameraManager.h"
#include "game/characters/animation/AnimationController.h"
#include "game/characters/death/PlayerDieManager.h"
#include "game/characters/interactions/PlayerInteractionsManager.h"
#include "game/characters/player/Player.h"
#include "game/characters/sensing/SurfaceSensor.h"
#include "game/core/pool/PoolManager.h"
#include "game/input/controls/Controls.h"
#include "game/npc/ragdoll/RagdollStatus.h"
#include "game/npc/ragdoll/RagdollWakeUper.h"
#include "game/progression/map/MiniMap.h"
#include "game/progression/shop/ShopManager.h"
#include "game/traffic/lanes/TrafficManager.h"
#include "game/vehicles/drivable/DrivableVehicle.h"
#include "game/vehicles/status/VehicleStatus.h"
#include "game/vehicles/variant/Transformer.h"
#include "game/weapons/controller/WeaponController.h"
#include "game/weapons/explosions/Explosion.h"
#include "game/weapons/store/PlayerStoreProfile.h"

namespace DunorGame::Character {

using CharacterController::AnimationController;
using GlobalComponent::PoolManager;
using GlobalComponent::HelpfulAds::HelpfullAdsManager;
using GlobalComponent::HelpfulAds::HelpfullAdsType;

namespace {

void PlayFallEffect(float velocity) {
    if (CameraSystem::EffectManager* fx = CameraSystem::EffectManager::Instance()) {
        auto* fall = fx->Create<CameraSystem::Fall>();
        fall->ImpactVelocity = velocity;
        fall->Play();
    }
}

// Prefers the collider's own object, whose layer can differ from that of the colliding object.
// Gives -1 when neither is there.
int LayerOf(const engine::Collision& collision) {
    if (collision.collider) return collision.collider->GetGameObject()->Layer();
    return collision.gameObject ? collision.gameObject->Layer() : -1;
}

}  // namespace

// Passes a hit that leaves health straight to the human's handling and holds a lethal one while
// help is offered. With 40 health a hit of 39 goes through, and a hit of 40 is held. The answer
// arrives in AnswerHeldHit, and until then the health is untouched.
void Player::OnHit(DamageType damageType, HitEntity* owner, float damage, const engine::Vector3& hitPos,
                   const engine::Vector3& hitVector) {
    // The raw damage decides, before any defence: a hit of exactly the health is lethal. A dead player
    // is offered nothing.
    if (Dead || Health.Current - damage > 0) {
        Human::OnHit(damageType, owner, damage, hitPos, hitVector);
        return;
    }
    // Drops a lethal hit on an immortal player. This also covers the time an offer is open, so a
    // second lethal hit cannot overwrite the held one or open another offer.
    if (Immortal) return;
    HelpfullAdsManager* ads = HelpfullAdsManager::Instance();
    // With nobody to make the offer, the hit lands at once.
    if (!ads) {
        Human::OnHit(damageType, owner, damage, hitPos, hitVector);
        return;
    }
    // Both are set before the offer goes out, so an answer given during that call already finds
    // the hit and can clear the immortality.
    Immortal = true;
    heldHit_ = {damageType, owner, damage, hitPos, hitVector};
    const bool inVehicle = playerInteractionsManager && playerInteractionsManager->inVehicle;
    // The answer may come after the player is gone; the reference then yields null and the answer
    // is ignored, which a captured raw pointer could not tell.
    engine::Ref<Player> self = this;
    ads->OfferAssistance(inVehicle ? HelpfullAdsType::VehicleRepair : HelpfullAdsType::Heal,
                         [self](bool accepted) {
                             if (Player* p = self.Get()) p->AnswerHeldHit(accepted);
                         });
}

// Closes the offer: accepted help heals or repairs and drops the held hit, refused help lets it
// land.
void Player::AnswerHeldHit(bool accepted) {
    // Cleared before the hit is replayed, so that it meets a mortal player again.
    Immortal = false;
    if (accepted) {
        AddHPBeforAds();
        return;
    }
    // A local copy, because position and vector are passed by reference and heldHit_ could change
    // while the hit is handled.
    const HeldHit hit = heldHit_;
    // Calls the human's version directly; going through the player's own OnHit would find the hit
    // lethal again and open another offer. The owner is null if it has disappeared in the
    // meantime.
    Human::OnHit(hit.type, hit.owner.Get(), hit.damage, hit.position, hit.vector);
    // A refused help does not count against the next one.
    if (HelpfullAdsManager::HasInstance()) {
        HelpfullAdsManager* ads = HelpfullAdsManager::Instance();
        // With a last help at 100 and a timer of 60, the stored time becomes 40.
        ads->lastHelpTime -= ads->HelpTimerLength;
    }
}

// Gives back half of the maximum, to the player on foot or to the vehicle being driven. On foot,
// 20 of 100 health becomes 70.
void Player::AddHPBeforAds() {
    const bool inVehicle = playerInteractionsManager && playerInteractionsManager->inVehicle;
    if (!inVehicle) {
        AddHealth(Health.Max / 2);
        return;
    }
    // The manager needs no test here, since inVehicle can be true only when it exists.
    Vehicle::DrivableVehicle* vehicle = playerInteractionsManager->LastDrivableVehicle.Get();
    Vehicle::VehicleStatus* status = vehicle ? vehicle->vehStatus() : nullptr;
    if (status)
        status->Repair(status->Health.Max / 2);
    else
        engine::Log::Warning("no vehicle to repair after the help", this);
}

// The landing speed itself is the damage: 12 costs 12 before defence, while 9 or less costs
// nothing. It goes through OnHit, so a fatal fall can be held for an offer too; the player is then
// not dead and still goes down as a ragdoll.
void Player::OnFallImpact(float velocity) {
    if (velocity > FallVelocityTreshhold && !IsInWater) {
        OnHit(DamageType::Collision, nullptr, velocity, GetTransform()->Position(), GetTransform()->Up());
        // A fall that killed leaves the body to the death's own ragdoll, which never gets up.
        if (!Dead && !RDCollInvul()) ReplaceOnRagdoll(true, false);
    }
    // Outside the damage test, so soft landings and landings in water play it too, but not during
    // the first five seconds of a level.
    if (engine::Time::TimeSinceLevelLoad() > 5) PlayFallEffect(velocity);
}

// Takes the place of OnFallImpact for superhero landings: no fall damage and no ragdoll, but an
// explosion from a speed of 5 upwards. Landings in water or within two seconds of loading do
// nothing.
void Player::OnFallImpactSuperhero(float velocity) {
    if (velocity < 5 || engine::Time::TimeSinceLevelLoad() <= 2 || IsInWater) return;
    PlayFallEffect(velocity);
    LandingExplosion();
}

void Player::LandingExplosion() {
    if (!LandingExplosionPrefab || !PoolManager::HasInstance()) return;
    engine::GameObject* go = PoolManager::Instance()->GetFromPool(
        LandingExplosionPrefab.Get(), GetTransform()->Position(), engine::Quaternion::Identity());
    auto* explosion = go ? go->GetComponent<Effects::Explosion>() : nullptr;
    if (!explosion) {
        engine::Log::Warning("the landing explosion template has no Explosion", this);
        return;
    }
    explosion->Init(this, {GetGameObject()});
}

// Filters collisions before the human's handling sees them. Small dynamic objects and anything met
// while swimming are ignored, and with superhero landings just the big dynamic layer gets through.
void Player::OnCollisionEnter(const engine::Collision& collision) {
    static const int smallDynamic = engine::Layers::NameToLayer("SmallDynamic");
    static const int bigDynamic = engine::Layers::NameToLayer("BigDynamic");
    const int layer = LayerOf(collision);
    if (layer == smallDynamic || IsSwiming) return;
    const AnimationController* c = Controller();
    if (c && c->useSuperheroLandings && layer != bigDynamic) return;
    Human::OnCollisionEnter(collision);
}

// Knocks the player down and turns the camera to the ragdoll's hips. Transformers, and players on
// the rope or gliding, are left standing.
void Player::OnCollisionSpecific(const engine::Collision&) {
    const AnimationController* c = Controller();
    if (IsTransformer || (c && (c->IsRopeFlying() || c->IsGliding()))) return;
    if (!Dead && !RDCollInvul()) ReplaceOnRagdoll(true, false);
    // Tested again after the replacement: during the invulnerable time the camera keeps its
    // present target.
    if (RDCollInvul()) return;
    if (CameraSystem::CameraManager* cm = CameraSystem::CameraManager::Instance())
        if (engine::Transform* hips = GetRagdollHips()) cm->SetCameraTarget(hips);
}

// The human's check runs for an ordinary player standing on the ground; flight, the rope and
// superhero landings skip it, as does a missing controller.
void Player::VelocityCheck() {
    const AnimationController* c = Controller();
    if (!c || c->IsSuperFlying || c->useSuperheroLandings || c->useRope || !c->AnimOnGround) return;
    Human::VelocityCheck();
}

void Player::ReplaceOnRagdoll(bool canWakeUp, engine::GameObject*& initRagdoll, bool isDrowning) {
    if (CameraSystem::EffectManager* fx = CameraSystem::EffectManager::Instance())
        fx->Create<CameraSystem::SprintShake>()->Stop();
    // Ends flight before the body is replaced, so IsFlying is already false during the knock-down
    // and after it.
    defMoveState = MoveState::Default;
    Human::ReplaceOnRagdoll(canWakeUp, initRagdoll, isDrowning);
}

// Applies to a living player in a vehicle. The caller's damage counter is ignored and 1 is passed
// on instead.
void Player::Drowning(float waterHight, float) {
    if (Dead || !playerInteractionsManager || !playerInteractionsManager->inVehicle) return;
    Human::Drowning(waterHight, 1);
}

void Player::OnDie() {
    if (Dead) return;
    OnDieAction(false);
}

void Player::OnDieEventCaller() {
    OnDieAction(false);
}

// Carries out a death, with notDie as a way to call it off. In a vehicle the interactions manager
// takes over; on foot the human's death runs first and the die manager is told afterwards. OnDie
// guards against a second death before coming here, while OnDieEventCaller comes straight in.
void Player::OnDieAction(bool notDie) {
    if (notDie) return;
    if (playerInteractionsManager && playerInteractionsManager->inVehicle) {
        playerInteractionsManager->DieInCar();
    } else {
        // The qualified call matters: a plain OnDie() would come back to the player's override.
        Human::OnDie();
        if (PlayerDieManager* deaths = PlayerDieManager::Instance())
            deaths->OnPlayerDie();
        else
            engine::Log::Warning("no PlayerDieManager: the player stays dead", this);
    }
    if (IsTransformer)
        if (auto* transformer = GetComponent<Mech::Transformer>()) transformer->DeInit();
}

// Gives the dead body its ragdoll. Without one, a ragdoll that cannot wake up is made, marked as
// drowning if the player was swimming. A player who was already knocked down keeps the present
// ragdoll, and its wake-up component is dealt with instead.
void Player::OnDieSpecific() {
    engine::GameObject* ragdoll = currentRagdoll.Get();
    if (!ragdoll) {
        ReplaceOnRagdoll(false, IsSwiming);
        return;
    }
    if (auto* wakeUper = ragdoll->GetComponentInChildren<Enemy::RagdollWakeUper>(true))
        wakeUper->DeInitRagdoll(true, false);
}

// Brings the player back where its object is, undoing what death and vehicles may have changed.
// The old ragdoll and pending work go first, then the body, health and animation are restored, and
// last the camera, map, traffic, shop and controls.
void Player::Resurrect() {
    HitEntity::Resurrect();
    // Must come before ClearCurrentRagdoll below, while the reference to the ragdoll is still
    // there to give back.
    if (engine::GameObject* ragdoll = currentRagdoll.Get())
        if (PoolManager::HasInstance()) PoolManager::Instance()->ReturnToPool(ragdoll);
    // Whatever the last life still had pending in a vehicle (a jump out, a delayed seat change) must not
    // land on this one.
    StopAllRoutines();
    // A delayed call made by name is cancelled separately from the routines.
    CancelInvoke("DelayedDriverStatusActivator");

    MoveToCar = false;
    engine::GameObject* go = GetGameObject();
    go->SetActive(true);
    // Detaches the player from whatever it was attached to, such as a vehicle.
    GetTransform()->SetParent(nullptr);
    if (collider) collider->SetEnabled(true);
    if (rigidbody) rigidbody->SetIsKinematic(false);
    SetEnabled(true);

    // OnDie, Drowning and the knock-downs test this flag, so the new life could neither die nor
    // fall while it stayed set.
    Dead = false;
    Health.Set(Health.Max);
    stats.stamina.Set(stats.stamina.Max);
    ClearCurrentRagdoll();
    CheckReloadOnWakeUp();

    if (auto* animator = GetComponent<engine::Animator>()) {
        animator->SetEnabled(true);
        animator->Rebind();
    }
    if (AnimationController* c = Controller()) {
        c->SetEnabled(true);
        // The rope is switched off before the reset, so the controller does not start the new life
        // hanging on it.
        c->ropeIsActive = false;
        c->Reset();
    }

    if (CameraSystem::CameraManager* cm = CameraSystem::CameraManager::Instance()) {
        // The on-foot camera follows the player's shoulder point when its rig has one.
        engine::Transform* point = GetTransform()->Find("CameraTarget");
        // Also takes the camera off the hips of the old ragdoll, where a knock-down may have left
        // it.
        cm->SetCameraTarget(point ? point : GetTransform());
        if (CameraSystem::CameraMode* start = cm->ActivateModeOnStart.Get()) {
            cm->SetMode(start, false);
            start->SetCameraConfigMode("Default");
            start->Reset();
        }
    }
    // The map, the traffic and the shop come with their own parts of the game; a scene without one
    // still brings the player back.
    if (MiniMap::MiniMap::HasInstance()) MiniMap::MiniMap::Instance().Target = go;
    if (Traffic::TrafficManager::HasInstance()) Traffic::TrafficManager::Instance().ResetVexlonsSpawnTime();
    if (Shop::ShopManager::HasInstance()) Shop::ShopManager::Instance().DeInitShop();

    // The same two steps as ResetMoveState, so a player who died flying returns on foot with the
    // first character sub-panel.
    defMoveState = MoveState::Default;
    InputSystem::Controls::SetControlsSubPanel(InputSystem::ControlsType::Character, 0);
    if (SurfaceSensor* sensor = Sensor()) sensor->Reset();

    // OnDieAction shut the transformer down, so it has to be initialized again, in robot form.
    if (IsTransformer)
        if (auto* transformer = GetComponent<Mech::Transformer>())
            transformer->Init(Mech::TransformerForm::Robot);
}

// A transformer has no use for money: a gain of 50 becomes 50 experience and a loss is ignored.
// Otherwise the stats change first and the store profile follows.
void Player::ChangeMoney(int count) {
    if (IsTransformer) {
        if (count >= 0) stats.AddExperience(static_cast<float>(count));
        return;
    }
    stats.ChangeMoney(count);
    // Saves the resulting balance rather than the change, so the profile matches the stats; the
    // cast cuts off any fraction.
    Shop::PlayerStoreProfile::SetMoney(static_cast<int>(stats.money.Current));
}

// Adds health up to the maximum: 80 of 100 plus 50 gives 100. A ragdoll lying in for the player
// has its own health, which receives the same full amount.
void Player::AddHealth(float amount) {
    Health.Change(amount);
    Health.Current = std::min(Health.Current, Health.Max);
    if (engine::GameObject* ragdoll = currentRagdoll.Get())
        if (auto* status = ragdoll->GetComponentInChildren<Enemy::RagdollStatus>(true))
            status->Health.Change(amount);
}

void Player::AddAmmo(Weapon::RangedWeaponType type) {
    if (Weapon::WeaponController* wc = WeaponController()) wc->AddAmmoByType(type);
}

void Player::AddAmmoForCurrentWeapon() {
    Weapon::WeaponController* wc = WeaponController();
    // The cast gives null for a weapon that is not ranged as well as for none at all; a non-null
    // result also proves that wc exists.
    auto* ranged = wc ? dynamic_cast<Weapon::RangedWeapon*>(wc->CurrentWeapon()) : nullptr;
    if (ranged) wc->AddAmmoSpecificWeapon(ranged);
}

bool Player::CheckIsPlayerWeapon(Weapon::Weapon* weapon) {
    Weapon::WeaponController* wc = WeaponController();
    // Without the null test, an empty slot in the list would match a null weapon and count as the
    // player's.
    if (!wc || !weapon) return false;
    // Compares the objects themselves, so another weapon of the same kind does not match.
    return std::any_of(wc->Weapons.begin(), wc->Weapons.end(),
                       [weapon](const engine::Ref<Weapon::Weapon>& w) { return w.Get() == weapon; });
}

void Player::LostHalfOfAllWeapon() {
    if (Weapon::WeaponController* wc = WeaponController()) wc->LostHalfOfAllWeapon();
}

void Player::LostCurrentWeapon() {
    if (Weapon::WeaponController* wc = WeaponController()) wc->LostCurrentWeapon();
}

void Player::BakeRootModelOnPose(engine::GameObject* newPose) {
    // With either the pose or the root model missing, nothing is copied.
    if (newPose && rootModel) CopyTransformRecurse(newPose->GetTransform(), rootModel.Get());
}

}  // namespace DunorGame::Character
