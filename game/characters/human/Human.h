#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "game/characters/animation/AttackState.h"
#include "game/characters/damage/HitEntity.h"
#include "game/core/pool/IInitable.h"
#include "game/core/threads/SlowUpdateProc.h"
#include "game/weapons/kinds/WeaponKinds.h"

namespace engine {
class AudioClip;
class AudioSource;
class Collision;
class GameObject;
class ParticleSystem;
class Rigidbody;
class Transform;
}  // namespace engine

namespace DunorGame::Weapon {
class WeaponController;
}

namespace DunorGame::Character {

class SurfaceSensor;

// The damageable humanoid, base of the player: alarms on hits, drowning, swimming, footsteps, knock-
// downs by collisions and speed into a pooled ragdoll that takes over the model's pose, drops on
// death, and the attack state the animator plays.
class Human : public HitEntity, public GlobalComponent::IInitable {
  public:
    static constexpr float OnBackCollisionRelativeForceCouter = 2;
    static constexpr float OnBigDynamicCollisionForceCounter = 3;
    static constexpr float OnCollisionDamageCounter = 1;
    static constexpr float VelocityReduction = 5;
    static constexpr float VelocityTreshold = 35;
    static constexpr float AlarmShoutRange = 20;
    // Horizontal metres per second.
    static constexpr float MinVelocityToFall = 15;
    static constexpr float DeductedHpForDrowning = 12;
    static constexpr float CheckSpeedTime = 2;
    static constexpr float lowInputMultiplier = 4;
    static constexpr float MinPlayerHealthToHealthPack = 50;

    static inline int chatacterLayerNumber = -1;
    static inline int bigDynamicLayerNumber = -1;

    engine::Ref<engine::AudioSource> AudioSource;
    std::vector<engine::Ref<engine::AudioClip>> footsteps;
    bool IsSwiming = false;
    bool IsDrowning = false;
    std::vector<engine::Ref<engine::AudioClip>> SwimSplashes;
    // Height of the body below the surface while swimming.
    float SwimOffset = -1.6f;
    float SwimLerpMult = 5;
    engine::Ref<engine::ParticleSystem> WaterEffect;
    float WaterHight = 0;
    // None: the human never turns into a ragdoll.
    engine::Ref<engine::GameObject> Ragdoll;
    engine::Ref<engine::GameObject> RagdollWakeUper;
    // Seconds before a ragdoll that cannot get up goes back to the pool; 0 or less: it stays.
    float DestroyTime = 0;
    int LayerNumber = 12;
    engine::Ref<engine::GameObject> rootModel;
    bool IsTransformer = false;
    float OnCollisionKnockingTreshold = 10;
    engine::Ref<engine::GameObject> currentRagdoll;
    engine::Ref<Weapon::WeaponController> weaponController;

    // Driven from elsewhere: the registry's player lookup skips such a human. Nothing in the game sets
    // it.
    bool Remote() const { return remote_; }
    void SetRemote(bool remote) { remote_ = remote; }

    void Awake() override;
    // A human placed in a scene with no owner to set it up (the player's start-up does it for the
    // player) sets itself up before its first frame.
    void Start() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    void Initialization(bool setUpHealth) override;
    void InitializationWithoutHPAndAnimator();
    void Drowning(float waterHight, float drowningDamageCounter) override;
    void OnHit(DamageType damageType, HitEntity* owner, float damage, const engine::Vector3& hitPos,
               const engine::Vector3& hitVector) override;
    void OnDie() override;
    void Init() override;
    void DeInit() override;

    virtual engine::Rigidbody* MainRigidbody();
    // Called by name from the walking clips.
    virtual void Footsteps();
    virtual void Swim();
    virtual void OnDieSpecific();
    virtual void ReplaceOnRagdoll(bool canWakeUp, bool isDrowning);
    // The force goes as an impulse to the ragdoll's hips.
    virtual void ReplaceOnRagdoll(bool canWakeUp, const engine::Vector3& force, bool isDrowning);
    virtual void ReplaceOnRagdoll(bool canWakeUp, engine::GameObject*& initRagdoll, bool isDrowning);
    virtual void DropPickup();
    virtual void OnCollisionSpecific(const engine::Collision& collision);
    virtual void VelocityCheck();
    // A human does nothing on an alarm.
    virtual void OnHitAlarm(HitEntity*) {}

    void InitWeapon(const std::string& name);
    void Aim(bool status);
    void Attack();
    void Attack(HitEntity* entity);
    void Attack(const engine::Vector3& direction);
    bool ChangeTypeOfWeapon(Weapon::WeaponType type);
    void CheckReloadOnWakeUp();
    Weapon::WeaponType GetWeaponType();
    Weapon::RangedWeaponType GetRangedWeaponType();
    bool CheckWeaponAmmoExist();
    CharacterController::AttackState UpdateAttackState(bool attack);

    void SetRootModel(engine::GameObject* model) { rootModel = model; }
    engine::Transform* GetHips() const;
    engine::Transform* GetMetarig() const;
    engine::Transform* GetRagdollHips() const;
    engine::GameObject* GetCurrentRagdoll() const { return currentRagdoll.Get(); }
    void ClearCurrentRagdoll() { currentRagdoll = nullptr; }

    // Counted: every true adds a holder, every false removes one (never below none).
    bool RDCollInvul() const { return rdCollInvul; }
    void SetRDCollInvul(bool value);
    bool RDExpInvul() const { return rdExpInvul; }
    void SetRDExpInvul(bool value);
    bool RDFullInvul() const { return rdCollInvul && rdExpInvul; }
    void SetRDFullInvul(bool value);

    SurfaceSensor* Sensor() const;
    const engine::Vector3& VelocityDamage() const { return velocityDamage; }
    float CheckSpeedTimer() const { return checkSpeedTimer; }

    static void Register(engine::TypeRegistry& registry);

  protected:
    // The larger of the controller's forward and strafe amounts, which it hands the animator.
    virtual float MoveAmount() const;
    void CopyTransformRecurse(engine::Transform* source, engine::GameObject* ragdoll);

    bool rdCollInvul = false;
    int rdCollInvulCount = 0;
    bool rdExpInvul = false;
    int rdExpInvulCount = 0;
    float timeToClipEnd = 0;
    int footstepIndex = 0;
    int SplashIndex = 0;
    std::optional<GlobalComponent::SlowUpdateProc> slowUpdateProc;
    engine::Vector3 lastPosition;
    engine::Vector3 velocityDamage;
    float checkSpeedTimer = CheckSpeedTime;
    engine::Ref<engine::Rigidbody> mainRigidbody;

  private:
    void Drop();
    engine::GameObject* SpecificRagdoll() const;
    void FollowRagdollWithCamera(engine::GameObject* ragdoll, bool canWakeUp);
    void StartWakeUp(engine::GameObject* ragdoll);

    engine::Ref<SurfaceSensor> surfaceSensor_;
    bool remote_ = false;
    bool initialized_ = false;
};

}  // namespace DunorGame::Character
