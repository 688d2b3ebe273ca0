/*
 * Runs an enemy as a small state machine that is decided anew in Update: dead, idle without a
 * living target, attacking within reach, otherwise chasing. The chosen animState is then handed to
 * UpdateAnimation, where subclasses pick their animation and set agentSpeed, which Chase uses on
 * the following frame. The navigation agent supplies a path and a steering point, while this code
 * moves the transform itself. Turning during an attack happens in FixedUpdate, using the target
 * that Update stored. A static corpse counter shared by all enemies limits how many bodies remain.
 */
#include "game/demo/enemies/EnemyAI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "game/camera/utils/Math.h"
#include "game/characters/human/Human.h"
#include "game/characters/registry/EntityManager.h"

namespace DunorGame::Demo {

using engine::Vector2;
using engine::Vector3;

namespace {
constexpr float kTurnRate = 10.0f;
constexpr float kHitHeight = 0.5f;
}  // namespace

void EnemyAI::Awake() {
    HitEntity::Awake();
    agent = GetComponent<engine::NavMeshAgent>();
    velocityFilter = InputSystem::InputFilter(10, 1);
}

void EnemyAI::Start() {
    // The enemy walks itself along the steering; the agent only plans.
    if (engine::NavMeshAgent* a = agent.Get()) {
        a->updatePosition = false;
        a->updateRotation = false;
        // A starting value: a subclass that sets agentSpeed in UpdateAnimation replaces it from
        // the first frame on.
        agentSpeed = a->speed;
    }
    Initialization(true);
}

void EnemyAI::Update() {
    const float dt = engine::Time::DeltaTime();
    if (Dead) {
        deadTimeout += dt;
        // The counter drops at once, so another corpse updated later in the same frame sees the
        // new number. With 11 old corpses the first one checked goes, the count becomes 10, and
        // the rest stay.
        if (!cleared_ && corpseCounter > MaxCorpses && deadTimeout > CorpseTime) {
            // Marks this corpse as already subtracted; without it OnDestroy would take it off the
            // counter a second time.
            cleared_ = true;
            --corpseCounter;
            engine::Destroy(GetGameObject());
        }
        UpdateAnimation();
        return;
    }
    Character::HitEntity* target = Character::EntityManager::Instance().Player();
    player = target;
    engine::NavMeshAgent* a = agent.Get();
    // The agent no longer moves the transform, so it must be told where the enemy really stands,
    // or it would plan from a position of its own.
    if (a && a->IsOnNavMesh()) a->SetNextPosition(GetTransform()->Position());
    if (!target || target->IsDead()) {
        animState = AnimationState::Idle;
        if (a && a->IsOnNavMesh()) a->SetIsStopped(true);
    } else if (Vector3::Distance(target->GetTransform()->Position(), GetTransform()->Position()) <
               AttackDistance) {
        Attack(target);
    } else {
        Chase(target);
    }
    UpdateAnimation();
}

void EnemyAI::Attack(Character::HitEntity* target) {
    animState = AnimationState::Attack;
    if (engine::NavMeshAgent* a = agent.Get(); a && a->IsOnNavMesh()) a->SetIsStopped(true);
    // Time builds up only while in reach and is not cleared by a chase in between. A new enemy
    // therefore waits a full AttackTimeout before its first blow, while one that left reach after
    // 0.7 s needs just 0.3 s more on its return.
    attackTimer += engine::Time::DeltaTime();
    if (attackTimer < AttackTimeout) return;
    attackTimer = 0;
    const engine::Transform* t = GetTransform();
    // The blow is reported from a point in front of the enemy, half a unit above its origin.
    const Vector3 from = t->Position() + t->Forward() + Vector3::Up() * kHitHeight;
    target->OnHit(Character::DamageType::Bullet, this, AttackDamage, from, t->Forward());
}

void EnemyAI::Chase(Character::HitEntity* target) {
    engine::NavMeshAgent* a = agent.Get();
    if (!a || !a->IsOnNavMesh()) {
        animState = AnimationState::Idle;
        return;
    }
    a->SetIsStopped(false);
    a->SetDestination(target->GetTransform()->Position());
    // A path still being computed is no reason to stand still; the enemy idles only when there is
    // neither a path nor one on the way.
    if (!a->HasPath() && !a->PathPending()) {
        animState = AnimationState::Idle;
        return;
    }
    animState = Aggresive ? AnimationState::Run : AnimationState::Walk;
    engine::Transform* t = GetTransform();
    const Vector3 to = CameraSystem::Math::VectorXZ(a->SteeringTarget() - t->Position());
    // Below a length of about 0.001 there is no usable direction, so a zero sample goes into the
    // filter instead of a division by almost nothing.
    const Vector3 dir = to.SqrMagnitude() > 1e-6f ? to.Normalized() : Vector3{};
    velocityFilter.AddSample({dir.x, dir.z});
    const Vector2 v = velocityFilter.GetValue();
    // The filter works on two components, so its y carries the world's z.
    const Vector3 move{v.x, 0, v.y};
    if (move.SqrMagnitude() <= 1e-6f) return;
    // The filtered vector is not normalised here, so its length scales the speed: a length of 0.5
    // at agentSpeed 2 moves one unit per second. Only the facing below uses the unit vector.
    t->SetPosition(t->Position() + move * agentSpeed * engine::Time::DeltaTime());
    t->SetForward(move.Normalized());
}

void EnemyAI::FixedUpdate() {
    Character::HitEntity* target = player.Get();
    // In the other states the facing comes from Chase or stays as it is.
    if (animState != AnimationState::Attack || !target) return;
    engine::Transform* t = GetTransform();
    const Vector3 to = CameraSystem::Math::VectorXZ(target->GetTransform()->Position() - t->Position());
    if (to.SqrMagnitude() <= 1e-6f) return;
    // A fraction of the remaining turn is made per step, for example 0.2 with a step of 0.02 s, so
    // the turn is quick at first and eases out.
    t->SetRotation(engine::Quaternion::Slerp(t->Rotation(), engine::Quaternion::LookRotation(to),
                                             engine::Time::DeltaTime() * kTurnRate));
}

void EnemyAI::OnDestroy() {
    if (Dead && !cleared_) {
        cleared_ = true;
        --corpseCounter;
    }
}

void EnemyAI::OnHit(Character::DamageType damageType, Character::HitEntity* owner, float damage,
                    const Vector3& hitPos, const Vector3& hitVector) {
    // A hit on a corpse does not change its temper. The flag is never cleared here, so one hit
    // makes the enemy run for the rest of its life.
    if (!Dead) Aggresive = true;
    HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector);
}

void EnemyAI::OnDie() {
    HitEntity::OnDie();
    animState = AnimationState::Dead;
    // The body stays in the scene for a while, and with its colliders off it no longer takes part
    // in collisions.
    for (engine::Collider* c : GetComponents<engine::Collider>()) c->SetEnabled(false);
    if (engine::NavMeshAgent* a = agent.Get()) a->SetEnabled(false);
    // Matched by exactly one decrement, either in Update when the corpse is cleared or in
    // OnDestroy when it goes some other way.
    ++corpseCounter;
    OnKilled();
}

void EnemyAI::Register(engine::TypeRegistry& r) {
    r.Type<EnemyAI>("DunorGame.Demo.EnemyAI")
        .Base<Character::HitEntity>()
        .Field("AttackDistance", &EnemyAI::AttackDistance)
        .Field("AttackTimeout", &EnemyAI::AttackTimeout)
        .Field("Aggresive", &EnemyAI::Aggresive);
}

}  // namespace DunorGame::Demo
