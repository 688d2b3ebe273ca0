/*
 * Decides each frame whom an NPC fights or flees and whether it should move. Init binds the
 * controller to an NPC and its status events; the sight trigger and alarms then fill a target
 * list, from which Update picks one enemy. The NPC's temperament turns that choice into attack and
 * move flags, the weapon controller turns the attack flag into an attack state, and the movement
 * step comes last. Without a target the NPC runs to where the enemy was last seen, and once armed
 * the hand-back to the quiet controller counts down. DeInit drops the bindings, so the same object
 * can serve another NPC.
 */
#include "game/npc/brain/SmartHumanoidController.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/characters/factions/FactionsManager.h"
#include "game/core/world/SectorManager.h"
#include "game/npc/base/BaseNPC.h"
#include "game/npc/status/BaseStatusNPC.h"
#include "game/npc/weapons/SmartHumanoidWeaponController.h"
#include "game/progression/pickups/PickUpManager.h"
#include "game/vehicles/drivable/DrivableVehicle.h"
#include "game/vehicles/status/VehicleStatus.h"
#include "game/vehicles/variant/GameManager.h"
#include "game/weapons/kinds/Weapon.h"

namespace DunorGame::Enemy {

using Character::FactionsManager;
using Character::HitEntity;
using Character::Relations;
using engine::Vector3;
using Type = BaseNPC::NPCControllerType;

SmartHumanoidController::SmartHumanoidController() : velocityFilter(10, 1) {}

float SmartHumanoidController::Now() const {
    return engine::Time::GameTime();
}

void SmartHumanoidController::Init(BaseNPC* controlledNPC) {
    BaseControllerNPC::Init(controlledNPC);
    // Without links the action type and sprint time keep the values they already have.
    if (SpecificNPCLinks* links = controlledNPC->SpecificNpcLinks.Get()) {
        NPCActionType = links->SmartActionType;
        SprintDurationTime = links->SmartSprintTime;
    }
    currentStatus = controlledNPC->StatusNpc.Get();
    // Handlers left from an earlier Init must go first, or the same event would reach this
    // controller twice.
    Unsubscribe();
    if (BaseStatusNPC* status = currentStatus.Get()) {
        status->OnHitAlarmEvent.Add(this, &SmartHumanoidController::AggroOnAlarmEvent);
        status->DiedEvent.Add(this, &SmartHumanoidController::DropGunOnDeath);
        subscribed_ = status;
    }
    rootTransform = controlledNPC->GetTransform();
    if (SmartHumanoidAnimationController* body = AnimationController.Get()) body->Init(controlledNPC);
    if (SmartHumanoidWeaponController* weapons = WeaponController.Get()) weapons->Init(controlledNPC);
    SwitchOnComfortWeapon(RangeAttackDistance);
    if (engine::Collider* aim = AutoAimTrigger.Get()) aim->SetEnabled(true);
}

void SmartHumanoidController::DeInit() {
    // The flag and timer must not survive into the next use: with the hand-back still armed and
    // the timer run out, the next NPC would be given away in its first frame without a target.
    if (changeOnDummy || dummyTimerSubscribed_) {
        if (BaseStatusNPC* status = subscribed_.Get())
            status->HitEvent.Remove(this, &SmartHumanoidController::ResetDummyTimerOnHit);
        dummyTimerSubscribed_ = false;
        changeOnDummy = false;
        backToDummyTimer = 0;
    }
    Unsubscribe();
    currentStatus = nullptr;
    rootTransform = nullptr;
    previousAim = false;
    stashedMoveVector = Vector3::Zero();
    evadeTimer = 0;
    targetInSightSensor.clear();
    enemyTarget = nullptr;
    currentActionState = ActionState::None;
    if (SmartHumanoidAnimationController* body = AnimationController.Get()) body->DeInit();
    if (SmartHumanoidWeaponController* weapons = WeaponController.Get()) weapons->DeInit();
    if (engine::Collider* aim = AutoAimTrigger.Get()) aim->SetEnabled(false);
    BaseControllerNPC::DeInit();
}

// Works on the status that was really subscribed to. Init has already pointed currentStatus at the
// new NPC when it calls this, so that reference would miss the old handlers.
void SmartHumanoidController::Unsubscribe() {
    if (BaseStatusNPC* status = subscribed_.Get()) {
        status->OnHitAlarmEvent.Remove(this, &SmartHumanoidController::AggroOnAlarmEvent);
        status->DiedEvent.Remove(this, &SmartHumanoidController::DropGunOnDeath);
        status->HitEvent.Remove(this, &SmartHumanoidController::ResetDummyTimerOnHit);
    }
    subscribed_ = nullptr;
    dummyTimerSubscribed_ = false;
}

void SmartHumanoidController::InitBackToDummyLogic() {
    if (!IsInited) return;
    BaseStatusNPC* status = currentStatus.Get();
    // A second call only restarts the timer; the flag keeps the hit handler from being added
    // again.
    if (status && !dummyTimerSubscribed_) {
        status->HitEvent.Add(this, &SmartHumanoidController::ResetDummyTimerOnHit);
        dummyTimerSubscribed_ = true;
    }
    backToDummyTimer = BackToDummyTime;
    changeOnDummy = true;
}

// A hit with 1 s left on the timer puts it back to the full 5 s.
void SmartHumanoidController::ResetDummyTimerOnHit() {
    backToDummyTimer = BackToDummyTime;
}

// The raised flag widens the enemy filter from hostile factions to everyone not friendly, so a
// neutral attacker can be chosen too. A null disturber adds no target but still raises it.
void SmartHumanoidController::AggroOnAlarmEvent(HitEntity* disturber) {
    AddTarget(disturber);
    IsAgressive = true;
}

// Keeps each entity in the list once, however many of its colliders enter the sight trigger.
void SmartHumanoidController::AddTarget(HitEntity* newTarget) {
    if (!newTarget) return;
    for (const auto& t : targetInSightSensor)
        if (t.Get() == newTarget) return;
    targetInSightSensor.emplace_back(newTarget);
}

void SmartHumanoidController::RemoveTarget(HitEntity* oldTarget) {
    // Fleeing carries the pursuer out of the sight trigger, and forgetting it then would cut the
    // flight short.
    if (currentActionState == ActionState::RunOut) return;
    std::erase_if(targetInSightSensor, [&](const engine::Ref<HitEntity>& t) { return t.Get() == oldTarget; });
}

// Flags are only raised here and add up over the callbacks; DropSensorStatus lowers all three
// together.
void SmartHumanoidController::UpdateSensorInfo(SmartHumanoidCollisionTrigger::HumanoidSensorType sensorType) {
    using S = SmartHumanoidCollisionTrigger::HumanoidSensorType;
    switch (sensorType) {
        case S::Front:
            frontBlocked = true;
            break;
        case S::Right:
            rightBlocked = true;
            break;
        case S::Left:
            leftBlocked = true;
            break;
    }
}

void SmartHumanoidController::DropSensorStatus() {
    frontBlocked = rightBlocked = leftBlocked = false;
}

void SmartHumanoidController::ChangeWeaponType(Weapon::WeaponType newWeaponType,
                                               const std::function<void()>& actionIfSuccess) {
    SmartHumanoidWeaponController* weapons = WeaponController.Get();
    // The callback runs only after the weapon was activated, so attackDistance is never set for a
    // weapon the NPC could not take.
    if (weapons && weapons->ActivateWeaponByType(newWeaponType) && actionIfSuccess) actionIfSuccess();
}

// With the NPC at x 0, z 0, a point at x 3, z 4 gives 25, not 5, whatever its height. Compare the
// result with squares or take its root. Before Init and after DeInit the controller's own position
// stands in for the NPC's.
float SmartHumanoidController::RangeToPoint(const Vector3& point) const {
    const engine::Transform* t = rootTransform.Get();
    const Vector3 at = t ? t->Position() : GetTransform()->Position();
    const float dx = point.x - at.x;
    const float dz = point.z - at.z;
    return dx * dx + dz * dz;
}

bool SmartHumanoidController::CalculatePathToPoint(const Vector3& toPoint, engine::NavMeshPath& path) {
    engine::NavMeshAgent* agent = NavMeshAgent.Get();
    // The agent is asked for a path only while it is active and on the mesh; on this early return
    // the path object is left as it was.
    if (!agent || !agent->IsActiveAndEnabled() || !agent->IsOnNavMesh()) return false;
    agent->CalculatePath(toPoint, path);
    return path.Status() != engine::NavMeshPathStatus::PathInvalid;
}

void SmartHumanoidController::SetNavMeshPath(const engine::NavMeshPath& path) {
    if (engine::NavMeshAgent* agent = NavMeshAgent.Get()) {
        // A stop while the NPC stood to shoot must not outlast the next chase.
        agent->SetIsStopped(false);
        // The corners are kept only if the agent accepts the path. Otherwise SteeringTarget and
        // Destination fall back on the agent's own values.
        if (agent->SetPath(path)) framePath_ = path.Corners();
    }
    moveToDestination = true;
    moveSpeed = RunSpeed;
}

void SmartHumanoidController::Update() {
    BaseNPC* npc = CurrentControlledNpc.Get();
    if (!IsInited || !npc) return;
    // Written only when off: every write moves the agent on this object anew.
    engine::Transform* own = GetTransform();
    // The agent only steers, so any shift of this object away from its parent is undone here.
    if (own->LocalPosition() != Vector3::Zero()) own->SetLocalPosition(Vector3::Zero());
    if (own->LocalRotation() != engine::Quaternion::Identity())
        own->SetLocalRotation(engine::Quaternion::Identity());
    // These flags hold for one frame and must be raised again by the branches below, otherwise an
    // old decision would go on after its target is gone. The stored corners are dropped for the
    // same reason.
    attackEnemy = moveToDestination = false;
    evadeLoweredThisFrame_ = false;
    framePath_.clear();

    float minRange = 0;
    enemyTarget = FindNearesEnemyTarget(minRange);
    if (HitEntity* target = enemyTarget.Get()) {
        switch (NPCActionType) {
            case ActionType::Agressive:
                UpdateEnemyState(minRange);
                break;
            case ActionType::Neutral:
                // With a maximum of 100, a neutral NPC fights above 30 health and flees at 30 or
                // less. It also flees when it has no status.
                if (currentStatus && currentStatus->Health.Current > 0.3f * currentStatus->Health.Max)
                    UpdateEnemyState(minRange);
                else
                    RunAwayFromTarget(target);
                break;
            case ActionType::Coward:
                RunAwayFromTarget(target);
                break;
        }
    } else {
        if (changeOnDummy && backToDummyTimer <= 0) {
            npc->ChangeController(npc->QuietControllerType);
            // The change can release this controller, so nothing below may run on it afterwards.
            return;
        }
        // Time runs only in frames without a target. A target pauses the count and does not
        // restart it: 3 s left before a fight are still 3 s after it, unless a hit resets the
        // timer.
        if (backToDummyTimer > 0) backToDummyTimer -= engine::Time::DeltaTime();
        // A chased enemy that drops out of sight is followed to its last known place before the
        // state returns to None.
        if (currentActionState == ActionState::Enemy)
            UpdateEnemyLostState();
        else
            currentActionState = ActionState::None;
    }
    SmartHumanoidWeaponController* weapons = WeaponController.Get();
    // Asked even when attackEnemy is false, so that UpdateAttack can see the aim being lowered.
    currentAttackState = weapons ? weapons->UpdateAttackState(attackEnemy) : AttackState{};
    UpdateAttack(currentAttackState);
    ProceedMove();
}

// Only the ground layers can block the view; without an animation controller the mask is empty and
// nothing blocks it. The line starts at twice the NPC's shoot offset and ends at the target's own
// offset.
bool SmartHumanoidController::InSight(const HitEntity* candidate) const {
    const engine::LayerMask mask =
        AnimationController ? AnimationController->GroundLayerMask : engine::LayerMask::None();
    const Vector3 offset = currentStatus ? currentStatus->NPCShootVectorOffset() : Vector3::Zero();
    const Vector3 from = GetTransform()->Position() + offset * 2;
    const Vector3 to = candidate->GetTransform()->Position() + candidate->NPCShootVectorOffset();
    return !engine::Physics::Linecast(from, to, mask);
}

HitEntity* SmartHumanoidController::FindNearesEnemyTarget(float& minRange) {
    minRange = std::numeric_limits<float>::infinity();
    if (targetInSightSensor.empty()) return nullptr;
    const Character::Faction own = currentStatus ? currentStatus->Faction : Character::Faction::NoneFaction;
    FactionsManager* factions = FactionsManager::HasInstance() ? &FactionsManager::Instance() : nullptr;
    HitEntity* result = nullptr;
    // The loop walks a copy because ref is compared inside erase_if, which shifts the entries of
    // the real list while it works.
    const auto snapshot = targetInSightSensor;
    for (const engine::Ref<HitEntity>& ref : snapshot) {
        HitEntity* candidate = ref.Get();
        if (candidate && factions) {
            const Relations relation = factions->GetRelations(own, candidate->Faction);
            const bool wanted =
                IsAgressive ? relation != Relations::Friendly : relation == Relations::Hostile;
            if (!wanted) continue;
        } else if (candidate) {
            continue;  // without a factions manager nobody is an enemy
        }
        // A stale entry is removed and the search ends without a target for this frame; the next
        // frame searches the shorter list. The faction filter comes first, so entries it rejects
        // are not cleaned out here.
        if (!candidate || !candidate->GetGameObject()->ActiveInHierarchy() || candidate->Dead) {
            std::erase_if(targetInSightSensor, [&](const engine::Ref<HitEntity>& t) { return t == ref; });
            minRange = std::numeric_limits<float>::infinity();
            return nullptr;
        }
        if (!InSight(candidate)) continue;
        const Vector3 from = GetTransform()->Position();
        const engine::Collider* main = candidate->MainCollider.Get();
        // Measured to the near side of the collider's bounds, so large bodies count as closer. One
        // centred 10 away that reaches 2 towards the NPC is taken at 8, held as the square 64.
        const float range =
            RangeToPoint(main ? main->ClosestPointOnBounds(from) : candidate->GetTransform()->Position());
        // On equal range the entity that was listed first is kept.
        if (range >= minRange) continue;
        minRange = range;
        result = candidate;
        // A candidate whose component is disabled and that sits under a vehicle is replaced by the
        // vehicle's status. The range is measured again to the vehicle's shoot point, and later
        // candidates have to beat that value.
        if (!candidate->Enabled())
            if (auto* vehicle = candidate->GetComponentInParent<Vehicle::DrivableVehicle>())
                if (Vehicle::VehicleStatus* status = vehicle->vehStatus()) {
                    result = status;
                    minRange =
                        RangeToPoint(vehicle->GetTransform()->TransformPoint(status->NpcShootVectorOffset));
                }
    }
    return result;
}

// Needs a non-null enemyTarget and a bound rootTransform; neither is checked here. The range
// passed in is squared.
void SmartHumanoidController::UpdateEnemyState(float minRange) {
    HitEntity* target = enemyTarget.Get();
    const Vector3 npcAt = rootTransform->Position();
    enemyTargetPosition = target->GetTransform()->Position();
    const float distance = Vector3::Distance(npcAt, enemyTargetPosition);
    const Vector3 targetAt = enemyTargetPosition;
    // The remembered position is levelled to the NPC's height, which serves the path below a high
    // target and the later check for having reached it. The true height stays in targetAt.
    enemyTargetPosition.y = npcAt.y;

    bool targetAbove = false;
    engine::NavMeshPath path;
    if (CalculatePathToPoint(targetAt, path)) {
        SetNavMeshPath(path);
        moveToDestination = true;
    } else {
        moveToDestination = false;
        // With the NPC at height 3, an unreachable target at 9 counts as above, being 6 higher.
        // The NPC then heads for the point beneath it, if a path leads there.
        if (targetAt.y - npcAt.y > 5) {
            targetAbove = true;
            if (CalculatePathToPoint(enemyTargetPosition, path)) SetNavMeshPath(path);
        }
    }
    SwitchOnComfortWeapon(distance);
    SmartHumanoidWeaponController* weapons = WeaponController.Get();
    // Must follow the weapon switch, whose callback also sets attackDistance. With the default 15
    // the reach becomes 45 against a target above, and writing it each frame brings it back to 15
    // once the target is lower.
    if (weapons && weapons->CurrentWeapon() && weapons->CurrentWeaponType() == Weapon::WeaponType::Ranged)
        attackDistance = RangeAttackDistance * (targetAbove ? AirAttackDistanceCounter : 1.0f);

    // 144 becomes 12. This is the range to the target's near side, while the weapon was chosen by
    // the distance to its position.
    const float range = std::sqrt(minRange);
    if (range < attackDistance) {
        bool straight = false;
        // When the next corner is less than 1 from the end of the path, no real bend lies between
        // the NPC and the target. A path of just two corners gives 0.
        if (NavMeshAgent) straight = (SteeringTarget() - Destination()).SqrMagnitude() < TargetCornersError;
        attackEnemy = targetAbove || straight;
        // With a reach of 15 the NPC attacks while still closing in between 13 and 15, and stands
        // still below 13. Behind a bend it keeps moving, however near the target is.
        if (range < FollowDistance() && attackEnemy) moveToDestination = false;
        if (CurrentControlledNpc) CurrentControlledNpc->TryTalk(TalkingObject::PhraseType::Attack);
    } else if (CurrentControlledNpc) {
        CurrentControlledNpc->TryTalk(TalkingObject::PhraseType::Alarm);
    }
    currentActionState = ActionState::Enemy;
}

Vector3 SmartHumanoidController::SteeringTarget() const {
    // The path starts where the NPC stands; its next corner is where it heads.
    if (!framePath_.empty()) return framePath_[framePath_.size() > 1 ? 1 : 0];
    const engine::NavMeshAgent* agent = NavMeshAgent.Get();
    return agent ? agent->SteeringTarget() : GetTransform()->Position();
}

Vector3 SmartHumanoidController::Destination() const {
    if (!framePath_.empty()) return framePath_.back();
    const engine::NavMeshAgent* agent = NavMeshAgent.Get();
    return agent ? agent->Destination() : GetTransform()->Position();
}

// With the defaults, a range of 8 asks for the ranged weapon and 1.5 for melee. At exactly 2, and
// from 15 upwards, the current weapon stays.
void SmartHumanoidController::SwitchOnComfortWeapon(float range) {
    if (MeleeWeaponDistance < range && range < RangeAttackDistance) {
        ChangeWeaponType(Weapon::WeaponType::Ranged, [this] { attackDistance = RangeAttackDistance; });
    } else if (range < MeleeWeaponDistance) {
        ChangeWeaponType(Weapon::WeaponType::Melee, [this] {
            attackDistance = MeleeAttackDistance;
            // Otherwise UpdateAttack would take the change for a lowered aim and hold the aim for
            // AimDelay seconds.
            previousAim = false;
        });
    }
}

// No new path is set, so the agent goes on with the last one it accepted. The state ends within 1
// of the remembered position.
void SmartHumanoidController::UpdateEnemyLostState() {
    if ((rootTransform->Position() - enemyTargetPosition).SqrMagnitude() > 1) {
        moveToDestination = true;
        moveSpeed = RunSpeed;
    } else {
        currentActionState = ActionState::None;
    }
}

void SmartHumanoidController::RunAwayFromTarget(HitEntity* target) {
    // The start time is taken only on entering the flight; taking it every frame would make the
    // sprint endless.
    if (currentActionState != ActionState::RunOut) {
        startRunTime = Now();
        if (CurrentControlledNpc) CurrentControlledNpc->TryTalk(TalkingObject::PhraseType::RunOut);
    }
    // The flight lasts as long as the NPC stands in an active sector. Without a sector manager it
    // ends at once.
    const bool inWorld =
        GlobalComponent::SectorManager::HasInstance() &&
        GlobalComponent::SectorManager::Instance()->IsInActiveSector(rootTransform->Position());
    if (inWorld) {
        moveToDestination = true;
        previousAim = false;
        currentActionState = ActionState::RunOut;
        // With the defaults this gives 2.5 for the first 2 s and 1 after that.
        moveSpeed = RunSpeed * (Now() - startRunTime < SprintDurationTime ? RunOutSpeedCounter : 1.0f);
    } else {
        // Straight off the list: the sight trigger's exits are ignored while fleeing, and this is
        // where the flight ends.
        std::erase_if(targetInSightSensor,
                      [&](const engine::Ref<HitEntity>& t) { return t.Get() == target; });
        IsAgressive = false;
        moveSpeed = WalkSpeed;
    }
}

void SmartHumanoidController::UpdateAttack(AttackState& attackState) {
    const bool aim = attackState.Aim;
    if (previousAim && !aim) {
        smoothAim = true;
        lastAimTime = Now();
    }
    // Stores the aim as the weapons reported it, before the delay below can change it. Storing the
    // held aim would look like a fresh lowering each frame and never let it end.
    previousAim = aim;
    if (smoothAim) {
        // An aim lowered at 10 s stays up until 12 s, so short breaks in an attack don't drop the
        // pose.
        if (Now() < lastAimTime + AimDelay)
            attackState.Aim = true;
        else
            smoothAim = false;
    }
    using Character::CharacterController::RangedAttackState;
    // Each frame with a friend in the line of fire sets the strafe back to its full second.
    if (attackState.RangedAttackState == RangedAttackState::ShootInFriendly) strafeTimer = StrafeTime;
    SmartHumanoidWeaponController* weapons = WeaponController.Get();
    if (!weapons) return;
    // Without ammunition the NPC falls back on melee whatever the distance, and its reach shrinks
    // to match.
    if (!weapons->CheckCurrentWeaponAmmoExist())
        ChangeWeaponType(Weapon::WeaponType::Melee, [this] {
            previousAim = false;
            attackDistance = MeleeAttackDistance;
        });
    if (attackState.CanAttack) weapons->Attack(enemyTarget.Get());
}

void SmartHumanoidController::DropGunOnDeath() {
    BaseStatusNPC* status = currentStatus.Get();
    if (!status) return;
    const engine::Transform* t = status->GetTransform();
    // One unit to the left of the body, so the drop does not lie inside it.
    const Vector3 at = t->Position() - t->Right();
    const Game::GameManager* game = Game::GameManager::Instance();
    const bool variant = game && game->IsVexlonsGame;
    // A manager without the template throws its own message; the death goes on without the drop.
    try {
        PickUps::PickUpManager* pickups = PickUps::PickUpManager::Instance();
        // In the variant game only transformers leave something, and that is energy. Otherwise a
        // ranged weapon in hand leaves bullets of its own kind and a melee weapon leaves nothing.
        if (status->IsTransformerNPC() && variant) pickups->GenerateEnergyOnPoint(at);
        if (variant) return;
        SmartHumanoidWeaponController* weapons = WeaponController.Get();
        Weapon::Weapon* current = weapons ? weapons->CurrentWeapon() : nullptr;
        if (current && current->WeaponType == Weapon::WeaponType::Ranged)
            pickups->GenerateBulletsOnPoint(at, current->WeaponNameInList);
    } catch (const std::exception& e) {
        engine::Log::Error(e.what(), this);
    }
}

// Settings and links are registered as fields; the target list, the timers and the move and attack
// flags are not.
void SmartHumanoidController::Register(engine::TypeRegistry& r) {
    r.Enum<ActionState>("DunorGame.Enemy.ActionState", {{"None", ActionState::None},
                                                        {"Waypoints", ActionState::Waypoints},
                                                        {"Enemy", ActionState::Enemy},
                                                        {"RunOut", ActionState::RunOut}});
    r.Type<SmartHumanoidController>("DunorGame.Enemy.SmartHumanoidController")
        .Base<BaseControllerNPC>()
        .Field("NPCActionType", &SmartHumanoidController::NPCActionType)
        .Field("WalkSpeed", &SmartHumanoidController::WalkSpeed)
        .Field("RunSpeed", &SmartHumanoidController::RunSpeed)
        .Field("SprintDurationTime", &SmartHumanoidController::SprintDurationTime)
        .Field("RangeAttackDistance", &SmartHumanoidController::RangeAttackDistance)
        .Field("MeleeWeaponDistance", &SmartHumanoidController::MeleeWeaponDistance)
        .Field("MeleeAttackDistance", &SmartHumanoidController::MeleeAttackDistance)
        .Field("IsAgressive", &SmartHumanoidController::IsAgressive)
        .Field("AnimationController", &SmartHumanoidController::AnimationController)
        .Field("WeaponController", &SmartHumanoidController::WeaponController)
        .Field("AutoAimTrigger", &SmartHumanoidController::AutoAimTrigger)
        .Field("NavMeshAgent", &SmartHumanoidController::NavMeshAgent);
}

}  // namespace DunorGame::Enemy
