/*
 * Drives the avatar in three stages. Each frame Update turns a click or stick tilt into a target,
 * then chases a chosen enemy, then condenses the agent's path, the weapon's state and the camera
 * input into one pending move. FixedUpdate hands that move to the animation controller, which does
 * the walking. The stages talk through enemyTarget, attackEnemy and targetPos, so their order
 * matters. The navigation agent moves nothing itself and has to be told where the body got to.
 */
#include "game/demo/control/AIController.h"

#include <cstdio>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "game/camera/manager/CameraManager.h"
#include "game/camera/utils/Math.h"
#include "game/characters/human/Human.h"
#include "game/characters/registry/EntityManager.h"
#include "game/demo/control/RTSProjector.h"
#include "game/demo/hud/HealthBar.h"
#include "game/input/manager/InputManager.h"
#include "game/weapons/controller/WeaponController.h"
#include "game/weapons/kinds/RangedWeapon.h"

namespace DunorGame::Demo {

using CameraSystem::CameraManager;
using engine::Vector2;
using engine::Vector3;
using InputSystem::InputPreset;
using InputSystem::InputType;

namespace {
constexpr float kPickRadius = 2.0f;
// Horizontal distance to the destination at which walking ends.
constexpr float kArrived = 1.0f;
// How far ahead of the avatar a stick tilt puts its target, whatever the strength of the tilt.
constexpr float kStickReach = 10.0f;
constexpr float kAimHeight = 1.6f;

Vector3 Flat(const Vector3& v) {
    return {v.x, 0, v.z};
}
}  // namespace

void AIController::Awake() {
    agent = GetComponent<engine::NavMeshAgent>();
    // The character controller moves the body on its animation; the agent only plans and steers.
    if (engine::NavMeshAgent* a = agent.Get()) {
        a->SetEnabled(true);
        // With both updates off the agent leaves the transform alone, so Update has to feed it the
        // body's position.
        a->updatePosition = false;
        a->updateRotation = false;
    }
    animController = GetComponent<Character::CharacterController::AnimationController>();
    human = GetComponent<Character::Human>();
    velocityFilter = InputSystem::InputFilter(10, 1);
    // Starting from the avatar's own position makes a first click nearer than the tolerance count
    // as no new target.
    targetPos = GetTransform()->Position();
}

void AIController::Start() {
    inputManager = InputSystem::InputManager::Instance();
    // Nothing else sets up this character's controller (the player has its own start-up for that).
    if (auto* controller = animController.Get(); controller && !controller->MainAnimator)
        controller->Initialization();
    // The demo's enemies hunt this avatar as the player.
    if (Character::Human* h = human.Get()) Character::EntityManager::Instance().RegisterPlayer(h);
}

// Disabling this component also ends its FixedUpdate, so the empty move has to be sent from here.
// A controller without its MainAnimator has not been initialized yet and is passed over.
void AIController::Activate(bool status) {
    // A walk in progress must not carry on once nothing steers it any more.
    if (!status) {
        move_ = {};
        if (auto* controller = animController.Get(); controller && controller->MainAnimator)
            controller->Move(move_);
    }
    SetEnabled(status);
    if (engine::NavMeshAgent* a = agent.Get()) a->SetEnabled(status);
    // The old target is forgotten on both switches, so that the same point can be ordered again
    // later.
    targetPos = GetTransform()->Position();
}

bool AIController::SetTarget(const Vector3& target, bool groundClick) {
    // The distance is taken to the last accepted target, not to the avatar. With a tolerance of 1,
    // a target moved from (0, 0, 0) to (1, 0, 0) is still ignored, as the limit itself counts as
    // too close.
    if (Vector3::Distance(target, targetPos) <= TargetChangeTolerance) return false;
    targetPos = target;
    if (engine::NavMeshAgent* a = agent.Get(); a && a->IsOnNavMesh()) {
        // UpdateMove stops the agent while attacking; a new target has to release it.
        a->SetIsStopped(false);
        a->SetDestination(target);
    }
    // Only a click on open ground gets the white marker. Enemies get a red one from UpdateEnemy,
    // and stick moves get none.
    if (groundClick)
        if (RTSProjector* marker = RTSProjector::Instance()) marker->Project(target, engine::Color::White());
    char line[96];
    std::snprintf(line, sizeof line, "AIController: going to (%.1f, %.1f, %.1f)", target.x, target.y,
                  target.z);
    engine::Log::Info(line, this);
    return true;
}

void AIController::Update() {
    Character::Human* h = human.Get();
    // Comes before the stages below, so that they work with a path seen from where the animation
    // has really taken the body.
    if (engine::NavMeshAgent* a = agent.Get(); a && a->IsOnNavMesh())
        a->SetNextPosition(GetTransform()->Position());
    // A dead avatar takes no new orders, yet UpdateMove still runs for it and looks for the reset
    // that revives it.
    if (h && !h->Remote() && !h->IsDead()) ReadInput();
    UpdateEnemy();
    UpdateMove();
    if (HealthBar* bar = HealthBar::Instance(); bar && h) bar->SetHealth(h->Health.Current);
}

// A click outranks the stick: a valid waypoint returns before the stick is read.
void AIController::ReadInput() {
    InputSystem::InputManager* input = inputManager.Get();
    if (!input || !input->IsValid) return;
    stickMove = false;
    if (const auto& waypoint = input->GetInput(InputType::WaypointPos); waypoint.Valid) {
        const Vector3 p = waypoint.As<Vector3>({});
        Character::HitEntity* picked = Character::EntityManager::Instance().Find(p, kPickRadius, "Player");
        // The search around the click can find the avatar itself, which must not become its own
        // target.
        if (picked == human.Get()) picked = nullptr;
        // A click with no enemy near it stores null here, which is how the player breaks off an
        // attack.
        enemyTarget = picked;
        SetTarget(p, picked == nullptr);
        return;
    }
    if (input->InputPreset != InputPreset::RPG) return;
    const auto& move = input->GetInput(InputType::Move);
    const Vector2 m = move.As<Vector2>({});
    // The threshold is squared: tilts up to 0.01 count as a stick at rest.
    if (!move.Valid || m.SqrMagnitude() <= 1e-4f || !CameraManager::HasInstance()) return;
    const engine::Camera* camera = CameraManager::Instance()->KandroCamera.Get();
    if (!camera) return;
    const engine::Transform* c = camera->GetTransform();
    // Camera axes are flattened and normalized again, so a camera looking steeply down steers as
    // strongly as a level one.
    const Vector3 dir = CameraSystem::Math::VectorXZ(c->Right()).Normalized() * m.x +
                        CameraSystem::Math::VectorXZ(c->Forward()).Normalized() * m.y;
    stickMove = true;
    // The target runs ahead of the avatar, and SetTarget's tolerance thins out the updates. At a
    // tolerance of 1, walking 0.05 straight on shifts the point by only 0.05 and is ignored until
    // the shifts add up to more than 1. Turning on the spot passes the limit at about 6 degrees,
    // since the point lies 10 away.
    SetTarget(GetTransform()->Position() + dir.Normalized() * kStickReach, false);
}

// Recomputes attackEnemy from scratch every frame, so it holds only while a living enemy is in
// reach.
void AIController::UpdateEnemy() {
    attackEnemy = false;
    Character::HitEntity* enemy = enemyTarget.Get();
    if (!enemy) return;
    if (enemy->IsDead()) {
        enemyTarget = nullptr;
        if (engine::NavMeshAgent* a = agent.Get(); a && a->IsOnNavMesh()) a->ResetPath();
        // Setting the target to the current position lets the next order be measured from where
        // the avatar stands.
        targetPos = GetTransform()->Position();
        return;
    }
    const Vector3 at = enemy->GetTransform()->Position();
    if (RTSProjector* marker = RTSProjector::Instance()) marker->Project(at, engine::Color::Red());
    // The enemy may move, so its position goes to the agent each frame. This bypasses SetTarget,
    // whose tolerance would swallow small steps.
    if (engine::NavMeshAgent* a = agent.Get(); a && a->IsOnNavMesh()) a->SetDestination(at);
    attackEnemy = Vector3::Distance(at, GetTransform()->Position()) < AttackDistance;
}

// Builds the whole move afresh and stores it at the end, so nothing from the previous frame
// lingers in it.
void AIController::UpdateMove() {
    using Input = Character::CharacterController::AnimationController::Input;
    Input next;
    const engine::Transform* t = GetTransform();
    const Vector3 position = t->Position();
    Character::Human* h = human.Get();
    engine::NavMeshAgent* a = agent.Get();
    // The dead shoot no more.
    const bool attacking = attackEnemy && h && !h->IsDead() && enemyTarget;
    // Called with false as well, so that the weapon's state also follows the end of an attack.
    attackState_ = h ? h->UpdateAttackState(attacking) : Character::CharacterController::AttackState{};
    // The move carries a pointer to the member, not to a local, because FixedUpdate uses it after
    // this method has returned.
    next.AttackState = &attackState_;
    if (attacking) {
        if (a && a->IsOnNavMesh()) a->SetIsStopped(true);
        // The weapon says when a shot is ready; the shooting animation then fires it at the target.
        if (attackState_.CanAttack) h->Attack(enemyTarget.Get());
        next.lookPos = enemyTarget->GetTransform()->Position() + Vector3::Up() * kAimHeight;
    } else {
        Vector3 dir;
        // Height is left out: a destination offset by (0.6, 3, 0.6) is about 0.85 away on the flat
        // and counts as reached.
        const bool going =
            a && a->IsOnNavMesh() && a->HasPath() && Flat(a->Destination() - position).Magnitude() > kArrived;
        // The flattened unit direction to the next corner of the path.
        if (going) dir = CameraSystem::Math::VectorXZ(a->SteeringTarget() - position);
        // When not going, dir is zero and is still added, so the filter receives the stop as well
        // as the walk.
        velocityFilter.AddSample({dir.x, dir.z});
        const Vector2 v = velocityFilter.GetValue();
        next.camMove = Vector3{v.x, 0, v.y};
        if (next.camMove.SqrMagnitude() > 1) next.camMove = next.camMove.Normalized();
        // Only the strength goes into inputMove, as forward motion: a camMove of (0.6, 0, 0.8)
        // gives (0, 1, 0).
        next.inputMove = Vector3{0, next.camMove.Magnitude(), 0};
        next.lookPos = position + t->Forward() + Vector3::Up() * TargetLookOffset;
    }
    InputSystem::InputManager* input = inputManager.Get();
    next.reset = input && input->GetInput<bool>(InputType::Reset, false);
    if (h && CameraManager::HasInstance()) {
        CameraManager* cameras = CameraManager::Instance();
        // Reset is tested first, so reviving wins over the death camera. The death camera is set
        // only in the frame where wasDead_ is still false, which leaves later mode changes alone.
        if (next.reset && h->IsDead()) {
            h->Resurrect();
            cameras->SetMode(cameras->ActivateModeOnStart.Get(), false);
        } else if (h->IsDead() && !wasDead_ && cameras->CameraModeOnDead) {
            cameras->SetMode(cameras->CameraModeOnDead.Get(), false);
        }
        // Read after Resurrect, so that both values reflect its result.
        wasDead_ = h->IsDead();
        next.die = h->IsDead();
    }
    move_ = next;
}

// Several physics steps may reuse one move, and a frame without a step simply has its move
// replaced by the next.
void AIController::FixedUpdate() {
    // The gun fires from the hand: a shooter turned away would shoot through its own body.
    if (attackEnemy && enemyTarget && human && !human->IsDead()) {
        const Vector3 to = Flat(enemyTarget->GetTransform()->Position() - GetTransform()->Position());
        // Directly above or below the enemy there is no horizontal direction to turn to, so the
        // facing stays.
        if (to.SqrMagnitude() > 1e-4f) {
            const engine::Quaternion facing = engine::Quaternion::LookRotation(to.Normalized());
            GetTransform()->SetRotation(facing);
            // The rigidbody gets the same rotation, to keep it in agreement with the transform.
            if (auto* body = GetComponent<engine::Rigidbody>()) body->SetRotation(facing);
        }
    }
    if (auto* controller = animController.Get()) controller->Move(move_);
}

void AIController::ReportAvatar() {
    const Vector3 p = GetTransform()->Position();
    const engine::NavMeshAgent* a = agent.Get();
    const bool on = a && a->IsOnNavMesh();
    // Off the mesh the agent has no useful answers, so the avatar's own position is printed
    // instead.
    const Vector3 d = on ? a->Destination() : p;
    const Vector3 s = on ? a->SteeringTarget() : p;
    char line[360];
    std::snprintf(
        line, sizeof line,
        "AIController: at (%.2f, %.2f, %.2f), target (%.2f, %.2f, %.2f), destination (%.2f, %.2f, %.2f), "
        "on the mesh %s, path %s, steering to (%.2f, %.2f, %.2f), move (%.2f, %.2f, %.2f)%s",
        p.x, p.y, p.z, targetPos.x, targetPos.y, targetPos.z, d.x, d.y, d.z, on ? "yes" : "no",
        on && a->HasPath() ? "yes" : "no", s.x, s.y, s.z, move_.camMove.x, move_.camMove.y, move_.camMove.z,
        enemyTarget ? ", attacking" : "");
    std::string text = line;
    if (enemyTarget) {
        Character::Human* h = human.Get();
        Weapon::WeaponController* weapons = h ? h->weaponController.Get() : nullptr;
        const Weapon::Weapon* w = weapons ? weapons->CurrentWeapon() : nullptr;
        text += std::string(" with ") + (w ? w->GetGameObject()->GetName() : "no weapon") +
                (attackState_.CanAttack ? ", a shot ready" : ", no shot ready");
        // The cast yields null for no weapon as well as for one that is not ranged, so both skip
        // the ammunition details.
        if (const auto* gun = dynamic_cast<const Weapon::RangedWeapon*>(w)) {
            char more[128];
            std::snprintf(more, sizeof more, " (%d in the cartridge, last hit at (%.2f, %.2f, %.2f))",
                          gun->AmmoInCartridgeCount(), gun->LastHitPosition.x, gun->LastHitPosition.y,
                          gun->LastHitPosition.z);
            text += more;
        }
    }
    engine::Log::Info(text, this);
}

void AIController::Register(engine::TypeRegistry& r) {
    // The references are not listed because Awake and Start look them up themselves.
    r.Type<AIController>("DunorGame.Demo.AIController")
        .Base<engine::Behaviour>()
        .Field("AttackDistance", &AIController::AttackDistance)
        .Field("TargetChangeTolerance", &AIController::TargetChangeTolerance)
        .Field("Speed", &AIController::Speed)
        .Field("TargetLookOffset", &AIController::TargetLookOffset)
        .Method("ReportAvatar", &AIController::ReportAvatar);
}

}  // namespace DunorGame::Demo
