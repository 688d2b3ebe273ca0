#pragma once

#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "game/characters/animation/AttackState.h"
#include "game/characters/damage/HitEntity.h"
#include "game/input/manager/InputFilter.h"
#include "game/npc/animation/SmartHumanoidAnimationController.h"
#include "game/npc/base/BaseControllerNPC.h"
#include "game/npc/brain/ActionState.h"
#include "game/npc/brain/SmartHumanoidCollisionTrigger.h"
#include "game/npc/status/SpecificNPCLinks.h"
#include "game/weapons/kinds/WeaponKinds.h"

namespace engine {
class Collider;
class NavMeshAgent;
class NavMeshPath;
class Transform;
}  // namespace engine

namespace DunorGame::Enemy {

class BaseStatusNPC;
class SmartHumanoidWeaponController;

// The controller of an NPC that fights or flees. Each frame it takes the nearest visible target its
// sight trigger has seen, filtered by faction, and by temperament chases and attacks it along a
// navigation path or runs from it; it picks the weapon by distance, sidesteps what its three body
// triggers touch, and hands one movement record to the body. Started by a hit or an alarm, it gives
// the NPC back to its quiet controller after 5 s without a target.
class SmartHumanoidController : public BaseControllerNPC {
  public:
    using Input = SmartHumanoidAnimationController::Input;
    using AttackState = Character::CharacterController::AttackState;

    static constexpr float TargetHeightOffset = 1.4f;
    // Per second.
    static constexpr float LerpMult = 2;
    static constexpr float RunOutSpeedCounter = 2.5f;
    static constexpr float TargetChangeTolerance = 1;
    // Squared metres.
    static constexpr float TargetCornersError = 1;
    // Seconds, as are the four after it.
    static constexpr float AimDelay = 2;
    static constexpr float StrafeTime = 1;
    static constexpr float BackToDummyTime = 5;
    static constexpr float EvadeTime = 1;
    static constexpr float RunOutEvadeTime = 5;
    static constexpr float AirAttackDistanceCounter = 3;

    // Overwritten at Init from the NPC's links, as is SprintDurationTime.
    ActionType NPCActionType = ActionType::Neutral;
    float WalkSpeed = 0.5f;
    float RunSpeed = 1;
    float SprintDurationTime = 2;
    // Metres.
    float RangeAttackDistance = 15;
    float MeleeWeaponDistance = 2;
    float MeleeAttackDistance = 3.4f;
    // Aggressive NPCs attack everyone not friendly; the others only the hostile. A pooled controller
    // keeps it from its last use until something sets it.
    bool IsAgressive = false;
    engine::Ref<SmartHumanoidAnimationController> AnimationController;
    engine::Ref<SmartHumanoidWeaponController> WeaponController;
    engine::Ref<engine::Collider> AutoAimTrigger;
    // Steering only: the body and the animator move the NPC.
    engine::Ref<engine::NavMeshAgent> NavMeshAgent;

    SmartHumanoidController();

    void Init(BaseNPC* controlledNPC) override;
    void DeInit() override;
    void Update() override;

    // Arms the hand-back to the quiet controller; only while initialised.
    void InitBackToDummyLogic();
    void AddTarget(Character::HitEntity* newTarget);
    // Kept while fleeing.
    void RemoveTarget(Character::HitEntity* oldTarget);
    void UpdateSensorInfo(SmartHumanoidCollisionTrigger::HumanoidSensorType sensorType);
    void DropSensorStatus();
    void ChangeWeaponType(Weapon::WeaponType newWeaponType, const std::function<void()>& actionIfSuccess);
    // Squared horizontal metres from the NPC.
    float RangeToPoint(const engine::Vector3& point) const;
    // False off the navigation mesh or when no path can be had.
    bool CalculatePathToPoint(const engine::Vector3& toPoint, engine::NavMeshPath& path);
    void SetNavMeshPath(const engine::NavMeshPath& path);
    float FollowDistance() const { return attackDistance - 2; }

    ActionState CurrentActionState() const { return currentActionState; }
    Character::HitEntity* EnemyTarget() const { return enemyTarget.Get(); }
    const std::vector<engine::Ref<Character::HitEntity>>& TargetsInSight() const {
        return targetInSightSensor;
    }
    const Input& LastInput() const { return input; }
    bool AttackEnemy() const { return attackEnemy; }
    bool MoveToDestination() const { return moveToDestination; }
    float AttackDistance() const { return attackDistance; }
    float BackToDummyTimer() const { return backToDummyTimer; }
    bool ChangeOnDummy() const { return changeOnDummy; }
    float StrafeTimer() const { return strafeTimer; }

    static void Register(engine::TypeRegistry& registry);

  private:
    Character::HitEntity* FindNearesEnemyTarget(float& minRange);
    void UpdateEnemyState(float minRange);
    void UpdateEnemyLostState();
    void RunAwayFromTarget(Character::HitEntity* target);
    void SwitchOnComfortWeapon(float range);
    void UpdateAttack(AttackState& attackState);
    void ProceedMove();
    engine::Vector3 SmoothVelocityVector(const engine::Vector3& v);
    engine::Vector3 CalculateMoveVectorWithObstaclesAvoid(engine::Vector3 v, bool resetEvade,
                                                          float evadeTime);
    bool InSight(const Character::HitEntity* candidate) const;
    // The next corner and the end of the path being followed. A path given this frame is read
    // directly: the agent only steers along a new path once the navigation module has run.
    engine::Vector3 SteeringTarget() const;
    engine::Vector3 Destination() const;
    void AggroOnAlarmEvent(Character::HitEntity* disturber);
    void DropGunOnDeath();
    void ResetDummyTimerOnHit();
    void Unsubscribe();
    float Now() const;

    std::vector<engine::Ref<Character::HitEntity>> targetInSightSensor;
    engine::Ref<BaseStatusNPC> currentStatus;
    engine::Ref<engine::Transform> rootTransform;
    ActionState currentActionState = ActionState::None;
    bool attackEnemy = false;
    bool moveToDestination = false;
    engine::Ref<Character::HitEntity> enemyTarget;
    InputSystem::InputFilter velocityFilter;
    float moveSpeed = 1;
    float smoothedSpeed = 0;
    Input input;
    float startRunTime = 0;
    engine::Vector3 enemyTargetPosition;
    float attackDistance = 0;
    bool previousAim = false;
    bool smoothAim = false;
    float lastAimTime = 0;
    AttackState currentAttackState;
    float strafeTimer = 0;
    float backToDummyTimer = 0;
    bool changeOnDummy = false;
    bool frontBlocked = false;
    bool rightBlocked = false;
    bool leftBlocked = false;
    engine::Vector3 stashedMoveVector;
    float evadeTimer = 0;

    // The status whose events this controller listens to, and whether the hit handler of the
    // hand-back is among them.
    engine::Ref<BaseStatusNPC> subscribed_;
    bool dummyTimerSubscribed_ = false;
    std::vector<engine::Vector3> framePath_;
    // The obstacle sidestep's timer runs down once a frame however often the move asks.
    bool evadeLoweredThisFrame_ = false;
};

}  // namespace DunorGame::Enemy
