/*
 * Gives a human its reactions to hits, water, movement and death, and passes weapon orders on to
 * the weapon controller, if there is one. A hard collision or a sudden high speed swaps the human
 * for a pooled ragdoll that can wake up; death drops pickups, leaves a ragdoll that stays down and
 * returns the human to the pool. Both ways meet in ReplaceOnRagdoll, where currentRagdoll keeps a
 * human from having two bodies at once. The last hit's damage and direction set how fast that body
 * is thrown, so a hit has to be recorded before the swap.
 */
#include "game/characters/human/Human.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/camera/manager/CameraManager.h"
#include "game/characters/death/PlayerDieManager.h"
#include "game/characters/interactions/PlayerInteractionsManager.h"
#include "game/characters/player/Player.h"
#include "game/characters/registry/EntityManager.h"
#include "game/characters/sensing/SurfaceSensor.h"
#include "game/core/pool/PoolManager.h"
#include "game/npc/ragdoll/RagdollDrowning.h"
#include "game/npc/ragdoll/RagdollStatus.h"
#include "game/progression/pickups/PickUpManager.h"
#include "game/vehicles/status/VehicleStatus.h"
#include "game/weapons/controller/WeaponController.h"

namespace DunorGame::Character {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using GlobalComponent::PoolManager;

namespace {

// Height is dropped so that falling or jumping does not count as running speed in VelocityCheck.
Vector3 Horizontal(const Vector3& v) {
    return {v.x, 0, v.z};
}

// The driver of the vehicle that hit, when the other side is one.
HitEntity* FindCollisionDriver(const engine::Collision& collision) {
    if (!collision.gameObject) return nullptr;
    auto* vehicle = collision.gameObject->GetComponentInChildren<Vehicle::VehicleStatus>();
    return vehicle ? vehicle->GetVehicleDriver() : nullptr;
}

}  // namespace

// The base's creation hook (the defence table's reservation) does not run for humans.
void Human::Awake() {
    WaterEffect = GetComponentInChildren<engine::ParticleSystem>(true);
    // VelocityCheck runs about once a second from FixedUpdate, not every step, and works with the
    // time that really passed between two runs.
    slowUpdateProc.emplace([this] { VelocityCheck(); }, 1.0f);
    lastPosition = GetTransform()->Position();
    // -1 stands for a layer that has not been looked up yet.
    if (chatacterLayerNumber == -1) chatacterLayerNumber = engine::Layers::NameToLayer("Character");
    if (bigDynamicLayerNumber == -1) bigDynamicLayerNumber = engine::Layers::NameToLayer("BigDynamic");
    if (Ragdoll || RagdollWakeUper) {
        if (!PoolManager::HasInstance()) {
            engine::Log::Warning("no pool in the scene: the human's ragdolls are not prepared", this);
        } else {
            if (Ragdoll) PoolManager::Instance()->InitPoolingPrefab(Ragdoll.Get(), 2);
            if (RagdollWakeUper) PoolManager::Instance()->InitPoolingPrefab(RagdollWakeUper.Get(), 2);
        }
    }
    surfaceSensor_ = GetComponentInChildren<SurfaceSensor>(true);
}

void Human::Start() {
    // Whoever creates the human may have initialized it already; a second pass would set up its
    // health again.
    if (!initialized_) Initialization(true);
}

void Human::OnEnable() {
    // The human may be switched on far from where it was switched off. Without a fresh
    // lastPosition that jump would read as speed, 50 m in one second as 50 m/s, and knock the
    // human down; the timer adds a grace period on top.
    lastPosition = GetTransform()->Position();
    checkSpeedTimer = CheckSpeedTime;
}

void Human::Initialization(bool setUpHealth) {
    initialized_ = true;
    HitEntity::Initialization(setUpHealth);
    rootModel = nullptr;
    engine::Animator* own = GetComponent<engine::Animator>();
    // The loop does not stop at the first match, so with several animated children the last one
    // becomes the model.
    for (engine::Animator* a : GetComponentsInChildren<engine::Animator>(true))
        if (a != own) rootModel = a->GetGameObject();
    // The player's skeleton hangs under its own animated object: it is its own model, or its ragdoll
    // would take the template's pose instead of the player's.
    if (!rootModel && own && GetTransform()->Find("metarig")) rootModel = GetGameObject();
    InitializationWithoutHPAndAnimator();
    AudioSource = GetComponent<engine::AudioSource>();
    if (!AudioSource) AudioSource = GetGameObject()->AddComponent<engine::AudioSource>();
}

void Human::InitializationWithoutHPAndAnimator() {
    weaponController = GetComponent<Weapon::WeaponController>();
    // Awake normally finds the sensor; this second search serves a human whose sensor was added
    // later or that is initialized before Awake.
    if (!surfaceSensor_) surfaceSensor_ = GetComponentInChildren<SurfaceSensor>(true);
}

void Human::Init() {
    Health.Setup();
    // Starts a new life on the same object. Listeners of the previous life are dropped here, so
    // anyone who wants to hear of this death has to subscribe after Init.
    DiedEvent.Clear();
    Dead = false;
    KilledByAbillity = Shop::WeaponNameList::None;
    EntityManager::Instance().Register(this);
}

void Human::DeInit() {
    // Lets go of the old body without returning it to the pool, so that the next life draws its
    // own ragdoll.
    currentRagdoll = nullptr;
}

SurfaceSensor* Human::Sensor() const {
    return surfaceSensor_.Get();
}

engine::Rigidbody* Human::MainRigidbody() {
    if (!mainRigidbody) mainRigidbody = GetComponent<engine::Rigidbody>();
    return mainRigidbody.Get();
}

void Human::FixedUpdate() {
    if (slowUpdateProc) slowUpdateProc->ProceedOnFixedUpdate();
    // Without a sensor IsInWater keeps its last value.
    if (SurfaceSensor* sensor = surfaceSensor_.Get()) IsInWater = sensor->InWater();
}

void Human::OnHit(DamageType damageType, HitEntity* owner, float damage, const Vector3& hitPos,
                  const Vector3& hitVector) {
    HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector);
    // Only a hit with a known owner raises the alarm: drowning passes none, and neither does a
    // collision without a driver.
    if (owner) EntityManager::Instance().OverallAlarm(owner, GetTransform()->Position(), AlarmShoutRange);
}

void Human::Drowning(float waterHight, float drowningDamageCounter) {
    // The damage grows with the caller's counter: a counter of 3 takes three times
    // DeductedHpForDrowning.
    OnHit(DamageType::Water, nullptr, drowningDamageCounter * DeductedHpForDrowning, Vector3::Zero(),
          Vector3::Zero());
    WaterHight = waterHight;
}

void Human::Swim() {
    if (!surfaceSensor_) return;
    // The share of the gap to close in this step: a multiplier of 5 at 0.02 s closes a tenth of
    // it. The upper limit of 1 keeps a long step from shooting past the surface.
    const float t = std::clamp(SwimLerpMult * engine::Time::DeltaTime(), 0.0f, 1.0f);
    Transform* tr = GetTransform();
    Vector3 p = tr->Position();
    const float target = surfaceSensor_->CurrWaterSurfaceHeight() + SwimOffset;
    p.y = p.y + (target - p.y) * t;
    tr->SetPosition(p);
    Weapon::WeaponController* weapons = weaponController.Get();
    Weapon::Weapon* current = weapons ? weapons->CurrentWeapon() : nullptr;
    // Swimming is done with bare hands. The name check keeps the weapon from being set up again on
    // each call.
    if (current && current->GetGameObject()->GetName() != "Fist") InitWeapon("Fist");
}

float Human::MoveAmount() const {
    engine::Animator* animator = GetComponent<engine::Animator>();
    if (!animator) return 0;
    // Absolute values make walking backwards and sidestepping count as much as walking forwards.
    return std::max(std::fabs(animator->GetFloat("Forward")), std::fabs(animator->GetFloat("StrafeDir")));
}

void Human::Footsteps() {
    SurfaceSensor* sensor = surfaceSensor_.Get();
    engine::AudioSource* source = AudioSource.Get();
    if (!sensor || !source || !(sensor->AboveGround() || sensor->InWater())) return;
    // The pace works as a clock rate for timeToClipEnd: at full input a is 2, so a clip of 0.5 s
    // is followed by the next step after 0.25 s. Slow input is rescaled by lowInputMultiplier, and
    // what is then still 0.1 or less makes no sound.
    float a = 2 * MoveAmount();
    if (a <= 0.6f) a /= lowInputMultiplier;
    if (a <= 0.1f) return;
    if (footsteps.empty()) return;
    // Brings the index back into range in case the list has become shorter since the last step.
    footstepIndex %= static_cast<int>(footsteps.size());
    if (!source->IsPlaying()) {
        engine::AudioClip* clip = footsteps[static_cast<size_t>(footstepIndex)].Get();
        source->SetClip(clip);
        timeToClipEnd = clip ? clip->Length() : 0;
        source->Play();
        return;
    }
    timeToClipEnd -= a * engine::Time::DeltaTime();
    if (timeToClipEnd > 0) return;
    footstepIndex = (footstepIndex + 1) % static_cast<int>(footsteps.size());
    if (!SwimSplashes.empty()) SplashIndex = (SplashIndex + 1) % static_cast<int>(SwimSplashes.size());
    // The wait is measured by the clip set on the source when it last started, not by the one-shot
    // played below, so splashes keep the rhythm of the footsteps.
    timeToClipEnd = source->Clip() ? source->Clip()->Length() : 0;
    if (IsInWater && !SwimSplashes.empty())
        source->PlayOneShot(SwimSplashes[static_cast<size_t>(SplashIndex)].Get());
    else
        source->PlayOneShot(footsteps[static_cast<size_t>(footstepIndex)].Get());
}

void Human::OnCollisionEnter(const engine::Collision& collision) {
    // A human without a wake-up prefab, or one in water, takes neither damage nor a fall from
    // collisions.
    if (!RagdollWakeUper || IsInWater || collision.contacts.empty()) return;
    const Vector3 v = collision.relativeVelocity;
    const Vector3 n = collision.contacts.front().normal;
    // Only the speed along the contact normal counts, so a graze weighs little: (3, 0, 4) against
    // a normal of (1, 0, 0) gives 3, not 5. The sign depends on the direction of the normal, which
    // is why the threshold test uses the absolute value.
    float value = Vector3::Dot(v, n);
    const bool player = dynamic_cast<Player*>(this) != nullptr;
    if (collision.gameObject && collision.gameObject->Layer() == bigDynamicLayerNumber && !player)
        value *= OnBigDynamicCollisionForceCounter;
    // 0.2 is the cosine of about 78 degrees: the factor applies when the relative velocity points
    // roughly the way the human faces. It multiplies with the factor for big objects if both
    // apply.
    if (Vector3::Dot(GetTransform()->Forward(), v.Normalized()) > 0.2f)
        value *= OnBackCollisionRelativeForceCouter;
    if (std::fabs(value) < OnCollisionKnockingTreshold) return;
    HitEntity* owner = FindCollisionDriver(collision);
    // The size of the blow is the damage whichever way the contact reports it: a collision never heals.
    OnHit(DamageType::Collision, owner, std::fabs(value) * OnCollisionDamageCounter,
          collision.contacts.front().point, n.Normalized());
    OnCollisionSpecific(collision);
}

void Human::OnCollisionSpecific(const engine::Collision&) {
    // The blow has already been dealt and may have killed. A dead human gets its ragdoll from
    // OnDieSpecific, so only the living are knocked down here.
    if (!Dead && !rdCollInvul) ReplaceOnRagdoll(true, false);
}

void Human::VelocityCheck() {
    const Vector3 here = GetTransform()->Position();
    const float elapsed = slowUpdateProc ? slowUpdateProc->DeltaTime() : 1.0f;
    const float d = Horizontal(here - lastPosition).Magnitude();
    const float speed = elapsed > 0 ? d / elapsed : 0;
    // Updated even during the grace period, so that the first check after it measures one interval
    // and not the whole wait.
    lastPosition = here;
    if (checkSpeedTimer > 0) {
        checkSpeedTimer -= elapsed;
        return;
    }
    if (speed > MinVelocityToFall && !rdCollInvul) ReplaceOnRagdoll(true, false);
}

void Human::SetRDCollInvul(bool value) {
    // Holds are counted, so overlapping effects do not cancel each other: on, on, off leaves a
    // count of 1 and the human still protected. Stopping at 0 keeps a surplus release from
    // swallowing the next hold.
    rdCollInvulCount = std::max(0, rdCollInvulCount + (value ? 1 : -1));
    rdCollInvul = rdCollInvulCount > 0;
}

void Human::SetRDExpInvul(bool value) {
    rdExpInvulCount = std::max(0, rdExpInvulCount + (value ? 1 : -1));
    rdExpInvul = rdExpInvulCount > 0;
}

void Human::SetRDFullInvul(bool value) {
    // Takes or releases one hold on both counters, so each true needs a matching false.
    SetRDCollInvul(value);
    SetRDExpInvul(value);
}

void Human::ReplaceOnRagdoll(bool canWakeUp, bool isDrowning) {
    // A transformer is never knocked down for a while; it gives way to a ragdoll only when it is
    // not to wake up.
    if (IsTransformer && canWakeUp) return;
    GameObject* ragdoll = nullptr;
    ReplaceOnRagdoll(canWakeUp, ragdoll, isDrowning);
}

void Human::ReplaceOnRagdoll(bool canWakeUp, const Vector3& force, bool isDrowning) {
    if (IsTransformer && canWakeUp) return;
    GameObject* ragdoll = nullptr;
    ReplaceOnRagdoll(canWakeUp, ragdoll, isDrowning);
    // Null means that the swap failed and the human is still standing, so there is nothing to
    // push.
    if (!ragdoll) return;
    Transform* hips = ragdoll->GetTransform()->Find("hips");
    if (!hips) hips = ragdoll->GetTransform()->Find("metarig/hips");
    engine::Rigidbody* body = hips ? hips->GetGameObject()->GetComponent<engine::Rigidbody>() : nullptr;
    if (!body) {
        engine::Log::Warning("the ragdoll has no hips body: the push is skipped", this);
        return;
    }
    // An impulse acts at once and is divided by the mass of the body: 100 on hips of 10 kg adds 10
    // m/s.
    body->AddForce(force, engine::ForceMode::Impulse);
}

GameObject* Human::SpecificRagdoll() const {
    // The death manager picks a ragdoll per kind of death; without one the human's own serves.
    if (PlayerDieManager* deaths = PlayerDieManager::Instance())
        return deaths->GetSpecificRagdoll(LastDamageType);
    engine::Log::Info("no PlayerDieManager: the human's own ragdoll is used", this);
    return nullptr;
}

void Human::ReplaceOnRagdoll(bool canWakeUp, GameObject*& initRagdoll, bool isDrowning) {
    // Cleared first, so that each early return below tells the caller that no swap took place.
    initRagdoll = nullptr;
    if (!Ragdoll) return;
    GameObject* prefab = Ragdoll.Get();
    // The kind of death picks the ragdoll only for a fall without waking up; a knock-down and a
    // transformer use the human's own.
    if (!canWakeUp && !IsTransformer)
        if (GameObject* specific = SpecificRagdoll()) prefab = specific;
    // A ragdoll that is already out is used again, whichever prefab was picked above.
    GameObject* ragdoll = currentRagdoll.Get();
    if (!ragdoll) {
        if (!PoolManager::HasInstance()) {
            engine::Log::Warning("no pool: the human is not replaced by a ragdoll", this);
            return;
        }
        PoolManager* pool = PoolManager::Instance();
        ragdoll = pool->GetFromPool(prefab);
        if (!ragdoll) {
            engine::Log::Warning("the ragdoll pool gave nothing: the human is not replaced", this);
            return;
        }
        currentRagdoll = ragdoll;
        // The pool may hand the ragdoll back after the human is gone, hence a Ref and not a bare
        // pointer. The comparison keeps a late return of an old ragdoll from clearing a newer one.
        engine::Ref<Human> self = this;
        pool->AddBeforeReturnEvent(ragdoll, PoolManager::PoolEvent(
                                                [self](GameObject* back) {
                                                    Human* h = self.Get();
                                                    if (h && h->currentRagdoll.Get() == back)
                                                        h->currentRagdoll = nullptr;
                                                },
                                                this));
    }
    Transform* t = GetTransform();
    ragdoll->GetTransform()->SetPositionAndRotation(t->Position(), t->Rotation());
    // Damage above VelocityTreshold throws the body no further: with a limit of 50 and a reduction
    // of 10, damage of 80 counts as 50 and gives five times the hit vector. CopyTransformRecurse
    // hands this velocity to the bodies.
    velocityDamage = LastHitVector * (std::min(LastDamage, VelocityTreshold) / VelocityReduction);
    if (LastDamage > VelocityTreshold) LastDamage = VelocityTreshold;
    // The ragdoll is posed while switched off and comes back on with the whole skeleton in place,
    // since one from the pool may still lie in an earlier pose.
    ragdoll->SetActive(false);
    if (GameObject* model = rootModel.Get())
        CopyTransformRecurse(model->GetTransform(), ragdoll);
    else
        engine::Log::Warning("the human has no model: the ragdoll keeps its own pose", this);
    ragdoll->SetActive(true);
    ragdoll->GetTransform()->SetParent(t->Parent());
    initRagdoll = ragdoll;
    // From here on the ragdoll stands in for the human, whose own object stays inactive until
    // something switches it on again.
    GetGameObject()->SetActive(false);
    if (isDrowning) {
        Transform* hips = ragdoll->GetTransform()->Find("metarig/hips");
        auto* drowning = ragdoll->AddComponent<Enemy::RagdollDrowning>();
        drowning->Init(hips, WaterHight);
        engine::Ref<Enemy::RagdollDrowning> added = drowning;
        // The component was added for this one death. It is removed before the ragdoll goes back,
        // or the next human to draw that ragdoll would get it too.
        if (PoolManager::HasInstance())
            PoolManager::Instance()->AddBeforeReturnEvent(ragdoll,
                                                          PoolManager::PoolEvent([added](GameObject*) {
                                                              if (Enemy::RagdollDrowning* d = added.Get())
                                                                  engine::Destroy(d);
                                                          }));
    }
    FollowRagdollWithCamera(ragdoll, canWakeUp);
    if (canWakeUp && RagdollWakeUper) StartWakeUp(ragdoll);
    // A DestroyTime of 0 or less schedules no return. A ragdoll that can wake up is not timed here
    // at all.
    if (!canWakeUp && DestroyTime > 0 && PoolManager::HasInstance())
        PoolManager::Instance()->ReturnToPoolWithDelay(ragdoll, DestroyTime);
}

void Human::FollowRagdollWithCamera(GameObject* ragdoll, bool canWakeUp) {
    // Only the player's fall moves the camera. It follows the ragdoll's hips, because the player's
    // own object has just been switched off; a final fall also changes the camera mode, while a
    // knock-down only changes the settings of the current one.
    if (!dynamic_cast<Player*>(this)) return;
    CameraSystem::CameraManager* camera = CameraSystem::CameraManager::Instance();
    if (!camera) return;
    if (Transform* hips = ragdoll->GetTransform()->Find("metarig/hips")) camera->SetCameraTarget(hips);
    if (!canWakeUp) {
        if (CameraSystem::CameraMode* dead = camera->CameraModeOnDead.Get()) camera->SetMode(dead, false);
    } else if (CameraSystem::CameraMode* mode = camera->GetCameraMode()) {
        mode->SetCameraConfigMode("Ragdoll");
    }
}

void Human::StartWakeUp(GameObject* ragdoll) {
    // A ragdoll may already carry a wake-up, possibly an inactive one; another is drawn from the
    // pool only if it has none.
    auto* wakeUper = ragdoll->GetComponentInChildren<Enemy::RagdollWakeUper>(true);
    if (!wakeUper && PoolManager::HasInstance()) {
        wakeUper = PoolManager::Instance()->GetFromPool<Enemy::RagdollWakeUper>(RagdollWakeUper.Get());
        if (wakeUper) wakeUper->GetTransform()->SetParent(ragdoll->GetTransform());
    }
    if (!wakeUper) {
        engine::Log::Warning("no wake-up for the ragdoll: it stays down", this);
        return;
    }
    // Passes on the switched-off human together with its health as it stands at the moment of the
    // fall.
    wakeUper->Init(GetGameObject(), Health.Max, Health.Current, Faction);
}

void Human::CopyTransformRecurse(Transform* source, GameObject* ragdoll) {
    Transform* target = ragdoll->GetTransform();
    // The parent is placed before its children: positions and rotations are in world space, so
    // moving it later would drag the finished bones along.
    target->SetPositionAndRotation(source->Position(), source->Rotation());
    target->SetLocalScale(source->LocalScale());
    ragdoll->SetLayer(LayerNumber);
    if (auto* body = ragdoll->GetComponent<engine::Rigidbody>()) body->SetVelocity(velocityDamage);
    for (Transform* child : std::vector<Transform*>(target->Children())) {
        // Bones are paired by name, and the first match wins. A ragdoll bone without a namesake
        // keeps its pose, and its whole branch gets neither the layer nor the velocity.
        for (Transform* from : source->Children())
            if (from->GetGameObject()->GetName() == child->GetGameObject()->GetName()) {
                CopyTransformRecurse(from, child->GetGameObject());
                break;
            }
    }
}

void Human::OnDie() {
    HitEntity::OnDie();
    // A human parked in the pool is only being cleared away.
    if (GetComponentInParent<PoolManager>(true)) return;
    // The drop needs the human's position, facing and weapon, so it comes before OnDieSpecific
    // gives the object back to the pool.
    DropPickup();
    OnDieSpecific();
}

void Human::OnDieSpecific() {
    // A human who dies while knocked down keeps the ragdoll already lying there.
    if (!currentRagdoll) ReplaceOnRagdoll(false, IsInWater);
    if (PoolManager::HasInstance()) PoolManager::Instance()->ReturnToPool(GetGameObject());
}

void Human::DropPickup() {
    // A manager without its templates throws its own message; the death goes on without the drop.
    try {
        Drop();
    } catch (const std::exception& e) {
        engine::Log::Error(e.what(), this);
    }
}

void Human::Drop() {
    PickUps::PickUpManager* pickups = PickUps::PickUpManager::Instance();
    const Transform* t = GetTransform();
    // Money falls one unit behind the body and the second pickup one unit in front, so the two do
    // not lie on top of each other.
    pickups->GenerateMoneyOnPoint(t->Position() - t->Forward());
    Player* player =
        PlayerInteractionsManager::HasInstance() ? PlayerInteractionsManager::Instance().Player() : nullptr;
    if (!player) {
        engine::Log::Warning("no player: the drop stops at the money", this);
        return;
    }
    // A player above the health limit gets bullets for the dead human's weapon, and only if it was
    // a ranged one; at or below the limit a health pack falls instead, whatever the weapon.
    if (player->Health.Current > MinPlayerHealthToHealthPack) {
        if (GetWeaponType() != Weapon::WeaponType::Ranged) return;
        Weapon::Weapon* current = weaponController ? weaponController->CurrentWeapon() : nullptr;
        if (current) pickups->GenerateBulletsOnPoint(t->Position() + t->Forward(), current->WeaponNameInList);
        return;
    }
    pickups->GenerateHealthPackOnPoint(t->Position() + t->Forward(),
                                       PickUps::PickUpManager::HealthPackType::Random);
}

engine::Transform* Human::GetHips() const {
    return rootModel ? rootModel->GetTransform()->Find("metarig/hips") : nullptr;
}

engine::Transform* Human::GetMetarig() const {
    return rootModel ? rootModel->GetTransform()->Find("metarig") : nullptr;
}

engine::Transform* Human::GetRagdollHips() const {
    // Null unless a ragdoll is out; its return to the pool clears currentRagdoll and so ends this
    // too.
    return currentRagdoll ? currentRagdoll->GetTransform()->Find("metarig/hips") : nullptr;
}

void Human::InitWeapon(const std::string& name) {
    if (weaponController) weaponController->InitWeapon(name);
}

void Human::Aim(bool status) {
    if (!weaponController) return;
    if (status)
        weaponController->Aim();
    else
        weaponController->Hold();
}

void Human::Attack() {
    if (weaponController) weaponController->Attack();
}

void Human::Attack(HitEntity* entity) {
    if (weaponController) weaponController->Attack(entity);
}

void Human::Attack(const Vector3& direction) {
    if (weaponController) weaponController->Attack(direction);
}

bool Human::ChangeTypeOfWeapon(Weapon::WeaponType type) {
    // False also when there is no controller, so the caller cannot tell that apart from a refused
    // change.
    return weaponController && weaponController->ActivateWeaponByType(type);
}

void Human::CheckReloadOnWakeUp() {
    if (weaponController) weaponController->CheckReloadOnWakeUp();
}

Weapon::WeaponType Human::GetWeaponType() {
    Weapon::Weapon* current = weaponController ? weaponController->CurrentWeapon() : nullptr;
    // Empty hands count as melee, which is why Drop leaves no bullets for an unarmed human.
    return current ? current->WeaponType : Weapon::WeaponType::Melee;
}

Weapon::RangedWeaponType Human::GetRangedWeaponType() {
    Weapon::Weapon* current = weaponController ? weaponController->CurrentWeapon() : nullptr;
    auto* ranged = current ? current->GetComponent<Weapon::RangedWeapon>() : nullptr;
    return ranged ? ranged->RangedWeaponType : Weapon::RangedWeaponType::None;
}

bool Human::CheckWeaponAmmoExist() {
    Weapon::Weapon* current = weaponController ? weaponController->CurrentWeapon() : nullptr;
    // Fists, melee weapons and empty hands need no ammunition, so they count as supplied.
    if (!current || current->WeaponType != Weapon::WeaponType::Ranged) return true;
    auto* ranged = dynamic_cast<Weapon::RangedWeapon*>(current);
    return ranged && ranged->AmmoCount() > 0;
}

CharacterController::AttackState Human::UpdateAttackState(bool attack) {
    using CharacterController::MeleeAttackState;
    using CharacterController::RangedAttackState;
    CharacterController::AttackState state;
    Weapon::Weapon* current = weaponController ? weaponController->CurrentWeapon() : nullptr;
    auto* ranged = dynamic_cast<Weapon::RangedWeapon*>(current);
    if (ranged) state.RangedWeaponType = ranged->RangedWeaponType;
    // Without an attack only the ranged weapon type is filled in, and the rest keeps its defaults.
    if (!attack) return state;
    if (ranged) {
        // A ranged weapon stays aimed whatever its state, but may fire only while it reports
        // Shoot.
        state.Aim = true;
        state.RangedAttackState = ranged->GetRangedAttackState();
        state.CanAttack = state.RangedAttackState == RangedAttackState::Shoot;
    } else if (auto* melee = dynamic_cast<Weapon::MeleeWeapon*>(current)) {
        state.MeleeWeaponType = melee->MeleeType;
        // During the cooldown the human holds its fighting stance but cannot strike. Once it is
        // over, a weapon that reports None or Idle gives neither stance nor strike.
        if (melee->IsOnCooldown()) {
            state.Aim = true;
            state.MeleeAttackState = MeleeAttackState::Idle;
        } else {
            state.MeleeAttackState = melee->GetMeleeAttackState();
            if (state.MeleeAttackState != MeleeAttackState::None &&
                state.MeleeAttackState != MeleeAttackState::Idle) {
                state.Aim = true;
                state.CanAttack = true;
            }
        }
    }
    return state;
}

void Human::Register(engine::TypeRegistry& r) {
    // The registered names are plain strings: renaming a member in the class leaves them as they
    // are.
    r.Type<Human>("DunorGame.Character.Human")
        .Base<HitEntity>()
        .Field("footsteps", &Human::footsteps)
        .Field("SwimSplashes", &Human::SwimSplashes)
        .Field("SwimOffset", &Human::SwimOffset)
        .Field("SwimLerpMult", &Human::SwimLerpMult)
        .Field("Ragdoll", &Human::Ragdoll)
        .Field("RagdollWakeUper", &Human::RagdollWakeUper)
        .Field("DestroyTime", &Human::DestroyTime)
        .Field("LayerNumber", &Human::LayerNumber)
        .Field("IsTransformer", &Human::IsTransformer)
        .Field("OnCollisionKnockingTreshold", &Human::OnCollisionKnockingTreshold)
        .Method("Footsteps", &Human::Footsteps);
}

}  // namespace DunorGame::Character
