#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "game/characters/animation/AttackState.h"
#include "game/characters/human/Human.h"
#include "game/characters/stats/StatsManager.h"
#include "game/input/manager/InputFilter.h"

namespace engine {
class AudioSource;
class Collider;
class Material;
class NavMeshAgent;
class Renderer;
class Rigidbody;
class Transform;
}  // namespace engine

namespace DunorGame::Weapon {
class Weapon;
class WeaponController;
}  // namespace DunorGame::Weapon

namespace DunorGame::Shop {
class PlayerStoreProfile;
}  // namespace DunorGame::Shop

namespace DunorGame::InputSystem {
class InputManager;
}

namespace DunorGame::CameraSystem {
class CameraMode;
}

namespace DunorGame::Character {

namespace CharacterController {
class AnimationController;
}
class PlayerInteractionsManager;

enum class MoveState { Default = 0, Aim = 1, Crouch = 2, Sprint = 3, Fly = 4, FlySprint = 5, FlyAim = 6 };

// The one player character: each physics step it reads the input slots, spends and refills stamina,
// checks the water and the flight ceiling, switches weapons, picks its move state and the camera's
// parameter set, and hands one input record to its animation controller, which moves the body.
class Player : public Human {
  public:
    struct Inputs {
        bool crouch = false;
        engine::Vector2 moveInput;
        bool sprint = false, reset = false, jump = false, shootRope = false, fly = false;
    };
    struct PlayerSkin {
        engine::Ref<engine::Renderer> renderer;
        engine::Ref<engine::Material> highMaterial;
        engine::Ref<engine::Material> lowMaterial;
    };
    using PlayerGetInOutVehicle = engine::Event<bool>;

    static constexpr float FallVelocityTreshhold = 9;
    static constexpr float MoveToCarTimeout = 10;
    static constexpr float BlocketMoveToCarSpeed = 7;
    static constexpr float StaminaRefillDelayTimeout = 1.5f;
    static constexpr float RangeToStop = 15;
    static constexpr float DistanceForDoor = 0.5f;

    Stats::StatsManager stats;
    PlayerSkin playerSkin;
    engine::Ref<engine::AudioSource> StaminaAduioSource;
    bool WalkByDefault = false;
    bool LookInCameraDirection = true;
    bool MoveToCar = false;
    engine::Ref<engine::Transform> CarToMove;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Collider> collider;
    engine::Ref<engine::Rigidbody> rigidbody;
    engine::LayerMask BlockedLayerMask;
    float StaminaPerSprint = 0.4f;
    float StaminaPerFlySprint = 0.4f;
    float StaminaPerSwim = 0.4f;
    float DamagePerDrow = 10;
    float StaminaPerJump = 5;
    float StaminaRefillDelay = 1.5f;
    engine::Ref<engine::GameObject> LandingExplosionPrefab;
    // The ground smash the smash button plays (the animation controller's smash template meanwhile).
    engine::Ref<engine::GameObject> SmashPrefab;
    std::string StartingWeaponName = "M4MB";
    PlayerGetInOutVehicle PlayerGetInOutVehicleEvent;

    MoveState state = MoveState::Default;
    MoveState defMoveState = MoveState::Default;
    Inputs inputs;

    bool IsFlying() const { return defMoveState == MoveState::Fly; }
    bool IsSprinting() const { return state == MoveState::Sprint || state == MoveState::FlySprint; }
    bool ToHighToFly() const;
    Weapon::WeaponController* WeaponController();
    CharacterController::AnimationController* Controller();
    const engine::Vector3& LookPos() const { return lookPos; }
    const engine::Vector3& MoveVector() const { return move; }

    void Start() override;
    void Initialization(bool setUpHealth) override;
    void UpdateStats();
    void FixedUpdate() override;
    void ChangeStaminaForJump();
    engine::Vector3 SmoothVelocityVector(const engine::Vector3& v);
    bool CheckSwiming();
    bool CheckDrowning();
    void ResetMoveState();

    // Damage, death and coming back (PlayerDamage.cpp). A hit that would kill is held for a help offer.
    void OnHit(DamageType damageType, HitEntity* owner, float damage, const engine::Vector3& hitPos,
               const engine::Vector3& hitVector) override;
    void AddHPBeforAds();
    // Landing: the speed at touchdown becomes fall damage above the threshold.
    void OnFallImpact(float velocity);
    void OnFallImpactSuperhero(float velocity);
    void LandingExplosion();
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionSpecific(const engine::Collision& collision) override;
    void VelocityCheck() override;
    using Human::ReplaceOnRagdoll;
    void ReplaceOnRagdoll(bool canWakeUp, engine::GameObject*& initRagdoll, bool isDrowning) override;
    void Drowning(float waterHight, float damageCounter) override;
    void OnDie() override;
    void OnDieEventCaller() override;
    void OnDieAction(bool notDie);
    void OnDieSpecific() override;
    // The player leaves nothing behind.
    void DropPickup() override {}
    void Resurrect() override;
    void ChangeMoney(int count);
    void AddHealth(float amount);
    void AddAmmo(Weapon::RangedWeaponType type);
    void AddAmmoForCurrentWeapon();
    bool CheckIsPlayerWeapon(Weapon::Weapon* weapon);
    void LostHalfOfAllWeapon();
    void LostCurrentWeapon();
    void BakeRootModelOnPose(engine::GameObject* newPose);
    // The walking clips' footstep event: the human's footsteps, except in flight.
    void Footsteps() override;
    // The human's swim, and the check's result kept.
    void Swim() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    void ReadInputs();
    void UpdateStamina(float dt);
    void MoveToCarFunction(const engine::Vector2& moveInput);
    void SwitchWeapons();
    void ChooseMoveState(bool rangedAim);
    void ApplyMoveStateChange(MoveState previous);
    void SetCameraConfig(const char* name);
    float WaterHeight() const;

    engine::Vector3 lookPos;
    engine::Ref<engine::Transform> cam;
    engine::Vector3 camForward;
    engine::Vector3 move;
    engine::Ref<InputSystem::InputManager> inputManager;
    InputSystem::InputFilter velocityFilter{10, 1};
    bool needToSwitchDefMoveState = false;
    float moveStateSwitchTime = -1e9f;
    bool nearWalls = false;
    float MoveToCarTimer = 0;
    engine::Ref<CameraSystem::CameraMode> mode;
    engine::Ref<PlayerInteractionsManager> playerInteractionsManager;
    float prevSwitchWeapon = 0;
    engine::Ref<Shop::PlayerStoreProfile> playerProfile;
    engine::Ref<Weapon::WeaponController> weaponController_;
    engine::Ref<CharacterController::AnimationController> controller_;
    CharacterController::AttackState attackState_;
    bool initialized_ = false;

    // The lethal hit kept while its help offer is open.
    struct HeldHit {
        DamageType type = DamageType::Instant;
        engine::Ref<HitEntity> owner;
        float damage = 0;
        engine::Vector3 position, vector;
    };
    void AnswerHeldHit(bool accepted);
    HeldHit heldHit_;
};

}  // namespace DunorGame::Character
