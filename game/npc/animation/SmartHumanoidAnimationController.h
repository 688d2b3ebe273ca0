#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "game/characters/animation/AnimationControllerTypes.h"
#include "game/characters/animation/AttackState.h"
#include "game/npc/base/NPCBodyDriver.h"

namespace engine {
class Animator;
class Collider;
class GameObject;
class PhysicMaterial;
class Rigidbody;
class Transform;
struct RaycastHit;
}  // namespace engine

namespace DunorGame::Vehicle {
enum class VehicleType;
}

namespace DunorGame::Enemy {

class BaseNPC;

// The body of a combat NPC. Each frame the brain hands it one movement record; it turns the body,
// keeps it on the ground, picks the friction, sets the body's velocity and drives the model's animator,
// whose root motion then carries the body. A robot (tag "Robot") smashes the ground instead of
// punching when nothing stands right in front of it. It also seats drivers in their vehicles.
class SmartHumanoidAnimationController : public engine::Behaviour, public NPCBodyDriver {
  public:
    struct Input {
        // World movement, scaled by speed.
        engine::Vector3 CamMove;
        // x strafes and y moves forward while aiming.
        engine::Vector3 InputMove;
        engine::Vector3 LookPos;
        bool SmoothAimRotation = false;
        bool AimTurn = false;
        Character::CharacterController::AttackState AttackState;
    };

    // Takes the landing speed.
    using OnFallImpact = std::function<void(float)>;

    // Nearest first.
    struct RayHitComparer {
        bool operator()(const engine::RaycastHit& a, const engine::RaycastHit& b) const;
    };

    // The ground check runs below half of it.
    static constexpr float MaxCheckGroundVerticalVelocity = 5;
    static constexpr float AirSpeed = 6;
    static constexpr float AirControl = 2;
    static constexpr float AnimSpeedMultiplier = 1;

    bool DebugLog = false;
    // Degrees.
    float AutoTurnThresholdAngle = 100;
    float AutoTurnSpeed = 2;
    // Degrees per second per unit of turn.
    float StationaryTurnSpeed = 180;
    float MovingTurnSpeed = 360;
    float MoveSpeedMultiplier = 1;
    engine::LayerMask GroundLayerMask;
    float GroundStickyEffect = 1;
    engine::Ref<engine::PhysicMaterial> ZeroFrictionMaterial;
    engine::Ref<engine::PhysicMaterial> HighFrictionMaterial;
    float GravityMultiplier = 2;
    Character::CharacterController::LookAtWeights LookAtWeights;
    OnFallImpact OnFallImpactCallback;
    // The robot's smash blast, an explosion template.
    engine::Ref<engine::GameObject> SmashPrefab;
    // When set, the head follows it instead of the brain's look point.
    engine::Ref<engine::Transform> LookTarget;

    void Init(BaseNPC* controlledNPC);
    void DeInit();
    // The per-frame step; does nothing before Init.
    void Move(const Input& newInput);
    void StartInCar(Vehicle::VehicleType vehicleType, bool force, bool driverDead);
    void Smash(Character::HitEntity* owner, const std::vector<engine::GameObject*>& ignored) override;
    // A player or another robot right in front, at chest height of a robot.
    bool HasRobotInFront() const;

    // The model's animator hands these on (NPCBodyDriver).
    bool BodyAnimatorMove(engine::Animator& animator) override;
    void BodyAnimatorIK(engine::Animator& animator, int layerIndex) override;

    bool OnGround() const { return onGround; }
    float TurnAmount() const { return turnAmount; }
    float ForwardAmount() const { return forwardAmount; }
    float StrafeAmount() const { return strafeAmount; }
    const engine::Vector3& Velocity() const { return velocity; }
    const Input& CurrentInput() const { return input; }
    bool IsInited() const { return inited_; }

    static void Register(engine::TypeRegistry& registry);

  private:
    void ConvertInput();
    void TurnTowardsLookPoint();
    void ApplyExtraTurnRotation();
    void CheckGroundStatus();
    void SetFriction();
    void HandleVelocity();
    void UpdateAnimator();
    engine::Transform* Body() const;

    engine::Ref<engine::Animator> controlledAnimator;
    engine::Ref<engine::Rigidbody> rbody;
    engine::Ref<engine::Collider> mainCollider;
    engine::Ref<engine::Transform> rootTransform;
    Input input;
    RayHitComparer rayHitComparer;
    engine::Vector3 velocity;
    engine::Vector3 lookPos;
    float turnAmount = 0;
    float forwardAmount = 0;
    float strafeAmount = 0;
    bool onGround = false;
    bool inited_ = false;
};

}  // namespace DunorGame::Enemy
