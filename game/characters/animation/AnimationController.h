#pragma once

#include <functional>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Collision.h"
#include "game/characters/animation/AnimationControllerTypes.h"
#include "game/characters/obstacles/ObstacleHelper.h"
#include "game/characters/animation/RopeAbility.h"
#include "game/characters/animation/SuperFlyAbility.h"

namespace engine {
class Animator;
class CapsuleCollider;
class Collider;
class GameObject;
class Rigidbody;
class Transform;
}  // namespace engine

namespace DunorGame::Weapon {
class WeaponController;
}

namespace DunorGame::Character {
class Player;
}

namespace DunorGame::Enemy {
class BaseNPC;
}

namespace DunorGame::Vehicle {
class DrivableVehicle;
enum class VehicleType;
}  // namespace DunorGame::Vehicle

namespace DunorGame::Character::CharacterController {

class ClimbingSensors;

// Moves the player's character: once per physics step its owner hands it an input record through Move;
// between steps the animator's root motion becomes the body's velocity and rotation.
class AnimationController : public engine::Behaviour, public RopeAbility, public SuperFlyAbility {
  public:
    enum class RopeShootState { FlyStarting = 0, DragStarting = 1, Flying = 2, Default = 3 };

    struct Input {
        engine::Vector3 camMove;    // desired world direction, length 0..1
        engine::Vector3 inputMove;  // raw stick: x strafe, y forward
        engine::Vector3 lookPos;
        bool crouch = false, jump = false, die = false, reset = false, smoothAimRotation = false,
             aimTurn = false, sprint = false, shootRope = false, fly = false;
        CharacterController::AttackState* AttackState = nullptr;
    };

    struct RayHitComparer {
        bool operator()(const engine::RaycastHit& a, const engine::RaycastHit& b) const {
            return a.distance < b.distance;
        }
    };

    using OnFallImpact = std::function<void(float)>;
    using Jumping = engine::Event<>;

    static constexpr float MaxmaxHeightObstacle = 3.0f;
    static constexpr float ExitTimeMultipler = 0.7f;
    static constexpr int BaseLayer = 0;
    static constexpr float half = 0.5f;

    // Tunables.
    float jumpPower = 12;
    float airSpeed = 6;
    float airControl = 2;
    float gravityMultiplier = 1;
    float moveToSprintMultiplier = 0.8f;
    float moveSpeedMultiplier = 1;
    float animSpeedMultiplier = 1;
    float maxGlideAngle = 45;
    float fistsAttackSpeedMultipler = 1;
    float meleeWeaponAttackSpeedMultipler = 1;
    float defaultDrag = 1;
    bool useIKLook = true;
    bool DebugLog = false;
    engine::Ref<engine::GameObject> SmashPrefab;
    engine::Ref<engine::Animator> MainAnimator;
    engine::Ref<engine::GameObject> CharacterModel;
    bool EnableClimbWalls = false;
    bool useRope = false;
    bool useSuperheroLandings = false;
    bool UseSuperFly = false;
    CharacterController::AdvancedSettings advancedSettings;

    // Jumping and falling.
    bool useGravityMults = false;
    float jumpGravityMultiplier = 1;
    float fallGravityMultiplier = 1;
    float MaxFallSpeed = 110;
    float jumpToFallSpeed = 3;
    float fallToGlideSpeed = 10;
    float MinHeightForGlide = 5;
    float superheroAirSpeed = 5;
    float superheroFastAirSpeed = 10;
    // Flight limits the player reads.
    float MaxHigh = 100;
    float OverHighDamagePerTic = 25;

    OnFallImpact OnFallImpactCallback;
    Jumping JumpEvent;

    // Working state, public for the player and the steps of other components.
    bool AnimOnGround = true;
    bool isGetinOutState = false;
    bool meleePerformed = false;
    bool tweakStart = false;
    bool IsSuperFlying = false;
    bool ropeIsActive = false;
    bool climbTrigger = false;
    int climbTriggerHash = 0;

    // Vaulting and wall climbing.
    engine::LayerMask ObstaclesLayerMask;
    Obstacle obstacle;
    engine::Vector3 obstacleVelocity;
    float climbVelocity = 0;
    bool startClimbEvent = false;
    engine::Vector3 WallNormal;
    bool tweening = false;
    bool reverseTurn = false;
    float ClimbingSpeed = 2;
    float ClimbingForwardSpeed = 3;  // m/s into the wall
    float JumpOffTheWallForce = 500;
    float climbDotParameter = 0.5f;  // largest |normal . up| of a climbable surface

    // Set-up, in the order the player's start-up calls it.
    void Initialization();
    void InicializeWithoutDestroyChildAnimator();
    void ComponentInitialize();
    void SetUpAnimator();
    void SetAnimator(engine::Animator* animator);
    void GenerateAnimatorHashes();
    // The stat-driven flight and melee speeds.
    void UpdatePlayerStats();

    void Move(const Input& move);
    void Reset();

    engine::Vector2 SpeedMults() const { return {moveSpeedMultiplier, animSpeedMultiplier}; }
    void SetSpeedMults(const engine::Vector2& v) {
        moveSpeedMultiplier = v.x;
        animSpeedMultiplier = v.y;
    }
    float AirSpeed() const { return airSpeed; }
    void SetAirSpeed(float v) { airSpeed = v; }
    engine::Transform* lookTarget() const { return lookTarget_.Get(); }
    void SetLookTarget(engine::Transform* t);
    AnimState CurAnimState() const { return animState; }
    float GetForwardAmount() const { return forwardAmount; }
    float GetStrafeAmount() const { return strafeAmount; }
    float GetTurnAmount() const { return turnAmount; }
    bool IsWallClimbing() const { return animState == AnimState::WallClimb; }
    bool IsRopeFlying() const { return ropeIsActive; }
    bool CanStartSuperFly() const { return animState != AnimState::WallClimb && !ropeIsActive; }
    bool CanShootInCurrentState() const;
    bool NeedSpeedCheckInCurrentState() const;
    bool NeedCollisionCheckInCurrentState() const;
    bool IsGliding() const { return _gliding; }
    void SetIsGliding(bool v) { _gliding = v; }
    bool FlyNearWalls() const { return flyNearWalls; }
    bool hasWall() const { return hasWall_; }
    // Switches the camera's parameter set between "WallClimb" and "Default".
    void SetHasWall(bool v);
    bool CanRotate() const;
    bool CanClimb() const;
    static bool LayerInLayerMask(int layer, engine::LayerMask mask) { return (mask.value >> layer) & 1u; }
    const Input& CurrentInput() const { return input; }
    const engine::Vector3& WorkingVelocity() const { return velocity; }
    float OriginalHeight() const { return originalHeight; }
    float LastAirTime() const { return lastAirTime; }

    // Part of the ground and air handling, public for the tests that drive one step at a time.
    void AnimOnGroundCheck();
    bool ShouldStickToTheGround() const;
    void HandleGroundedVelocities();
    bool CanJump() const;
    void HandleAirborneVelocities();
    bool EnoughHeightForGlide() const;
    void SetGliding(bool setGliding);
    bool HasRobotInFront() const;
    void PreventStandingInLowHeadroom();

    // Vaulting and wall climbing.
    void CheckForObstacles();
    void WallClimbCheck();
    void CheckClimbSensors();
    void JumpOffTheWall();
    bool IsClimbAngle(const engine::Vector3& normal) const;
    void FaceWall(const engine::Collision& collision);
    ClimbingSensors* climbingSensors() const;
    RopeShootState RopeState() const { return ropeState; }

    // The ground smash and the vehicle entry and exit animations.
    void GetInOutVehicle(Vehicle::VehicleType vehicleType, bool isGettingIn, bool force, bool isLeft,
                         bool jump, bool jumpInAir);
    void SetGetInTrigger(Vehicle::DrivableVehicle* vehicle);
    void StartInCar(Vehicle::VehicleType vehicleType, bool force, bool driverDead);
    void ExitAnimStart();
    void ExitAnimEnd();
    void ExitAnimEndDelay(float delay);

    // Clip events.
    void StartTweak() { tweakStart = true; }
    void ClimbStart();
    void ClimbEnd();
    void Smash();
    void NotAnimatedGetInOutVehicle(bool on, engine::GameObject* hidedObject);

    void OnCollisionStay(const engine::Collision& collision) override;

    // The grapple rope (AnimationControllerRope.cpp, AnimationControllerDrag.cpp).
    void HandleRopeStage();
    void HideShowButtons();
    void ActivateObjectWithDelay(engine::GameObject* object, float delay);
    void ShootRope();
    bool RopeAnimationsFinished() const;
    void BeginRopeFlyStage();
    void BeginDragStage();
    void RopeFlyStart();
    void RopeFlying();
    void RopeFlyFinish();
    void RopeFlyCancel();
    void RopeFlyReshoot();
    void Drag();
    // A dragged NPC turns its combat brain on the player before it falls.
    void TurnOnPlayer(Enemy::BaseNPC* npc);
    void Push(engine::Rigidbody* r, float directionMultiplier, float upMultiplier,
              const engine::Vector3& offset);
    static float ForceScale(float distance);
    engine::Vector3 targetDirection() const;
    float targetDistance() const;
    // How far a shot along direction reaches: maxRopeXZDistance across the ground, never past farClip.
    float RopeLength(const engine::Vector3& direction, float farClip) const;
    bool FlyCameraEnabled() const { return flyCameraEnabled; }

    // Super flight (AnimationControllerSuperFly.cpp).
    void StartStopSuperFly();
    void SuperFlyMovement(const engine::Vector3& lookDelta);
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;


    void OnAnimatorMove() override;
    void OnAnimatorIK(int layerIndex) override;

    static void Register(engine::TypeRegistry& registry);

  private:
    void UpdateAnimState();
    void ConvertMoveInput();
    void TurnTowardsCameraForward();
    void ApplyExtraTurnRotation();
    void ScaleCapsuleForCrouching();
    void SetFriction();
    void UpdateAnimator();
    // Ground and water under the feet this step.
    bool GroundBelow();
    void StickToGround();
    bool PlayerSwims() const;
    bool PlayerDrowns() const;
    bool PlayerIsTransformer() const;
    void SetGravity(bool on);
    float Dt() const;
    // Root motion of the vault (easing onto the top) and the climb (the clip's velocity on the wall).
    void ClimbRootMotion(float dt);
    void SetPlayerEnabled(bool on);
    float CurrentClipLength() const;
    void SetRopeActive(bool active);
    void PlayRopeSound() const;
    bool NearGroundOrWater() const;

    engine::Ref<engine::Rigidbody> rbody;
    engine::Ref<engine::Collider> coll;
    engine::Ref<engine::CapsuleCollider> capsule;
    engine::Ref<Weapon::WeaponController> weaponController;
    engine::Ref<Character::Player> player;
    engine::Ref<ClimbingSensors> climbingSensors_;
    bool isPlayer = false;
    engine::Ref<engine::Transform> cameraTransform;
    engine::Ref<engine::Transform> lookTarget_;
    RayHitComparer rayHitComparer;

    Input input;
    CharacterController::AttackState noAttack_;
    float forwardAmount = 0;
    float turnAmount = 0;
    float strafeAmount = 0;
    int turnAnimMult = 1;
    engine::Vector3 lookPos;
    engine::Vector3 velocity;
    AnimState animState = AnimState::Move;
    AnimState defAnimState = AnimState::Move;
    float originalHeight = 0;
    float lastAirTime = -std::numeric_limits<float>::infinity();
    RopeShootState ropeState = RopeShootState::Default;
    bool _gliding = false;
    bool flyCameraEnabled = false;
    bool flyNearWalls = false;
    bool hasWall_ = false;
    bool gravityOn_ = true;
    float groundHeight_ = -1000;
    bool surfaceChecked_ = false;
    // The rope's target outlives a frame: its transform is held weakly, not through target's raw pointers.
    engine::Ref<engine::Transform> targetTransform_;
    // What collisionNormal belongs to: a wall switched off or destroyed ends its contact without an exit.
    engine::Ref<engine::Collider> touchedStatic_;

    int ForwardHash = 0, TurnHash = 0, CrouchHash = 0, OnGroundHash = 0, JumpHash = 0, JumpLegHash = 0,
        StrafeHash = 0, StrafeDirHash = 0, SprintHash = 0, ResetHash = 0, DieHash = 0, ClimbLowHash = 0,
        ClimbMediumHash = 0, ClimbHighHash = 0, DoMeleeHash = 0, MeleeHash = 0, MeleeWeaponTypeHash = 0,
        MeleeWeaponAttackSpeedHash = 0, RangedWeaponTypeHash = 0, RangedWeaponShootHash = 0,
        RangedWeaponRechargeHash = 0, GetInVehicleHash = 0, GetOutVehicleHash = 0, JumpOutVehicleHash = 0,
        ForceGetVehicleHash = 0, VehicleTypeHash = 0, CharacterLeftFromVehicleHash = 0, StartInCarHash = 0,
        DeadInCarHash = 0, IsMovingHash = 0, NearWallHash = 0, IsOnWaterHash = 0, ShootRopeFlyHash = 0,
        ShootRopeDragHash = 0, RopeFailHash = 0, FlyingHash = 0, UseSuperheroLandingsHash = 0,
        GlidingHash = 0, IsFlyingHash = 0, GroundedSpeedMultiplierHash = 0, ReShootRopeHash = 0,
        CloakForwardHash = 0, CloakStrafeHash = 0;
};

}  // namespace DunorGame::Character::CharacterController
