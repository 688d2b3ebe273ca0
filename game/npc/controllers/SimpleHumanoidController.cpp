/*
 * Steers a quiet NPC by a single target point and swaps in the combat brain when the NPC's status
 * reports trouble. Each Update decides between walking and standing, turns the body towards the
 * point and sets the animator's walk flag. Init hooks the status events and DeInit unhooks them,
 * with subscribed_ remembering which status was used.
 */
#include "game/npc/controllers/SimpleHumanoidController.h"

#include <algorithm>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/npc/base/BaseNPC.h"
#include "game/npc/brain/SmartHumanoidController.h"
#include "game/npc/controllers/DummyNPCSensor.h"
#include "game/npc/status/BaseStatusNPC.h"

namespace DunorGame::Enemy {

using engine::Vector3;

// MovePoint starts at the NPC's own position, so it stands until given somewhere to go. A derived
// Init must therefore set its point after calling this one. Unsubscribing first keeps a repeated
// Init from adding the handlers twice or leaving them on an earlier status.
void SimpleHumanoidController::Init(BaseNPC* controlledNPC) {
    BaseControllerNPC::Init(controlledNPC);
    MovePoint = controlledNPC->GetTransform()->Position();
    Unsubscribe();
    if (BaseStatusNPC* status = controlledNPC->StatusNpc.Get()) {
        status->HitEvent.Add(this, &SimpleHumanoidController::BecomeSmartOnHit);
        status->OnHitAlarmEvent.Add(this, &SimpleHumanoidController::BecomeSmartOnAlarm);
        subscribed_ = status;
    }
}

void SimpleHumanoidController::DeInit() {
    Unsubscribe();
    BaseControllerNPC::DeInit();
}

// Works from the remembered status rather than the NPC's present one, so it removes the handlers
// from where they were added. A second call does nothing.
void SimpleHumanoidController::Unsubscribe() {
    if (BaseStatusNPC* status = subscribed_.Get()) {
        status->HitEvent.Remove(this, &SimpleHumanoidController::BecomeSmartOnHit);
        status->OnHitAlarmEvent.Remove(this, &SimpleHumanoidController::BecomeSmartOnAlarm);
    }
    subscribed_ = nullptr;
}

bool SimpleHumanoidController::SensorCanMove() const {
    const DummyNPCSensor* sensor = ObstacleSensor.Get();
    return !sensor || sensor->CanMove();
}

void SimpleHumanoidController::Update() {
    BaseNPC* npc = CurrentControlledNpc.Get();
    if (!IsInited || !npc) return;
    engine::Transform* t = npc->GetTransform();
    const Vector3 at = t->Position();
    // The sensor is not asked once the point is reached.
    isMoving = Vector3::Distance(at, MovePoint) > StoppingDistance && SensorCanMove();

    // The point is taken at the NPC's own height, so it turns without tilting up or down.
    const Vector3 direction = (Vector3{MovePoint.x, at.y, MovePoint.z} - at).Normalized();
    // Standing on the point gives no direction: the NPC keeps its heading rather than turning to a
    // default one.
    if (direction.SqrMagnitude() > 0) {
        const Vector3 forward = t->Forward();
        // Runs from 0 when facing the point, through 0.5 at a right angle, to 1 when facing away.
        const float f = 0.5f - 0.5f * Vector3::Dot(direction, forward);
        // Already facing the point gives zero, which must not reach the division below; rounding
        // may even push it slightly negative.
        if (f > std::numeric_limits<float>::denorm_min()) {
            // Dividing by `f` gives wide turns a smaller share, which evens out the turning rate.
            // With RotateSpeed 1 and a 0.02 s frame, a right angle gives 0.04 of 90 degrees, or
            // 3.6 degrees. The cap at 1 ends the turn exactly on the direction.
            const float k = std::min(1.0f, RotateSpeed * engine::Time::DeltaTime() / f);
            t->SetForward(Vector3::Slerp(forward, direction, k));
        }
    }
    if (isMoving)
        MoveToPoint(MovePoint);
    else
        StayOnPosition();
}

void SimpleHumanoidController::SetWalk(bool walk) {
    BaseNPC* npc = CurrentControlledNpc.Get();
    engine::Animator* animator = npc ? npc->NPCAnimator.Get() : nullptr;
    if (animator) animator->SetBool("Walk", walk);
}

void SimpleHumanoidController::MoveToPoint(const Vector3& point) {
    MovePoint = point;
    SetWalk(true);
}

void SimpleHumanoidController::StayOnPosition() {
    SetWalk(false);
}

void SimpleHumanoidController::BecomeSmartOnHit() {
    BecomeSmart();
}

// Unlike a plain hit, an alarm names its cause, so the brain starts out aggressive with that
// entity as a target.
void SimpleHumanoidController::BecomeSmartOnAlarm(Character::HitEntity* disturber) {
    if (SmartHumanoidController* brain = BecomeSmart()) {
        brain->IsAgressive = true;
        brain->AddTarget(disturber);
    }
}

SmartHumanoidController* SimpleHumanoidController::BecomeSmart() {
    BaseNPC* npc = CurrentControlledNpc.Get();
    // An NPC without a combat brain (a bystander that only ever flinches) stays quiet.
    if (!npc || !npc->HasController(BaseNPC::NPCControllerType::Smart)) return nullptr;
    BaseControllerNPC* controller = nullptr;
    npc->ChangeController(BaseNPC::NPCControllerType::Smart, controller);
    // Null if the change gave no controller or one of another type; callers have to check the
    // result.
    auto* brain = dynamic_cast<SmartHumanoidController*>(controller);
    // Started by a disturbance: back to quiet once it is over.
    if (brain) brain->InitBackToDummyLogic();
    return brain;
}

void SimpleHumanoidController::Register(engine::TypeRegistry& r) {
    r.Type<SimpleHumanoidController>("DunorGame.Enemy.SimpleHumanoidController")
        .Base<BaseControllerNPC>()
        .Field("StoppingDistance", &SimpleHumanoidController::StoppingDistance)
        .Field("RotateSpeed", &SimpleHumanoidController::RotateSpeed)
        .Field("ObstacleSensor", &SimpleHumanoidController::ObstacleSensor)
        .Field("MovePoint", &SimpleHumanoidController::MovePoint);
}

}  // namespace DunorGame::Enemy
