/*
 * Draws a rope from the hand to a target as a line in the rope's own frame. A Shoot call sets the
 * target and aims the object, then Launch loads the curve and starts the clock. Update drives the
 * phases: the rope extends, straightens, then either holds as a straight line or, after a miss,
 * draws back and is hidden. SetUp must run before the parts are used, so each Shoot call begins
 * with it.
 */
#include "game/characters/abilities/rope/Rope.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"

namespace DunorGame::RopeNamespace {

using engine::Vector3;

namespace {
constexpr float kTwoPi = 6.28318530718f;
// A shot closer than this to the hand would draw nothing worth seeing.
constexpr float kMinShotDistance = 1;
}  // namespace

void Rope::Start() {
    SetUp();
}

// Shots may come before the rope's first frame (the controller steps in the physics step), so each entry
// point makes sure the parts are found.
void Rope::SetUp() {
    // Makes later calls harmless; a second run would reset the state in the middle of a shot.
    if (setUp_) return;
    setUp_ = true;
    state = State::disabled;
    lr = GetComponent<engine::LineRenderer>();
    maker = RopePointsMaker(kTwoPi / 10, 0.1f, 20, 0.1f);
    if (engine::GameObject* hook = engine::GameObject::Find("HookPlaceholder"))
        HookPlaceholder = hook->GetTransform();
    else
        engine::Log::Warning("Rope: no HookPlaceholder in the scene; the rope starts at its own place", this);
    if (lr) {
        // Points are in the rope's frame: z toward the target.
        lr->useWorldSpace = false;
        // Without a line renderer mat stays unset, and SetRopeExpandProgress then does nothing.
        mat = lr->GetSharedMaterial();
    } else {
        engine::Log::Error("Rope: no line renderer", this);
    }
    ShowLine(false);
}

// Worked out on each call, so the end follows a moving target. The offset is added in world axes
// and does not turn with the target.
Vector3 Rope::target() const {
    if (movingTarget) return movingTarget->Position() + offset;
    return staticTarget;
}

bool Rope::RopeEnabled() const {
    return lr && lr->Enabled();
}

void Rope::SetRopeExpandProgress(float n) {
    if (mat) mat->SetFloat(kProgress, n);
}

void Rope::ShowLine(bool shown) {
    if (lr) lr->SetEnabled(shown);
}

void Rope::FollowHook() {
    engine::Transform* self = GetTransform();
    if (HookPlaceholder) self->SetPosition(HookPlaceholder->Position());
    const Vector3 to = target();
    // A target at the rope's own place gives no direction to look in, so the old rotation stays.
    if ((to - self->Position()).SqrMagnitude() > 1e-10f) self->LookAt(to);
}

void Rope::ShootTarget(const Vector3& point, float incTime, float strTime, bool) {
    SetUp();
    // target() prefers movingTarget, so an old one must be cleared for staticTarget to count.
    movingTarget = nullptr;
    engine::Transform* self = GetTransform();
    if (HookPlaceholder) self->SetPosition(HookPlaceholder->Position());
    if ((point - self->Position()).SqrMagnitude() > 1e-10f) self->LookAt(point);
    const float d = Vector3::Distance(self->Position(), point);
    if (d <= kMinShotDistance) return;
    staticTarget = point;
    failShoot = false;
    Launch(d, incTime, strTime);
}

void Rope::ShootMovingTarget(engine::Transform* targetTransform, const Vector3& shotOffset, float incTime,
                             float strTime, bool) {
    SetUp();
    if (!targetTransform) return;
    movingTarget = targetTransform;
    offset = shotOffset;
    failShoot = false;
    // Needs movingTarget and offset set first, since it aims at target(). It also moves the rope
    // to the hand before the distance is measured.
    FollowHook();
    Launch(Vector3::Distance(GetTransform()->Position(), target()), incTime, strTime);
}

void Rope::ShootFail(const Vector3& direction, float maxDistance, float incTime, float strTime, bool) {
    SetUp();
    failShoot = true;
    engine::Transform* self = GetTransform();
    if (HookPlaceholder) self->SetPosition(HookPlaceholder->Position());
    if (direction.SqrMagnitude() > 1e-10f) self->LookAt(self->Position() + direction);
    // The miss rides along with the hand, always maxDistance ahead in one world direction.
    movingTarget = self;
    // With the hand at (1, 2, 3), direction (0, 0, 1) and maxDistance 50, target() is (1, 2, 53).
    // The direction must have unit length for maxDistance to hold.
    offset = direction * maxDistance;
    Launch(Vector3::Distance(self->Position(), target()), incTime, strTime);
}

void Rope::Launch(float distance, float incTime, float strTime) {
    increasingTime = incTime;
    straighteningTime = strTime;
    const std::vector<Vector3>& curve = maker.CreateCurve(distance);
    // The new curve and zero progress are set before the line is shown, so the last shot's shape
    // does not appear.
    if (lr) lr->SetPositions(curve);
    startTime = engine::Time::GameTime();
    state = State::increasing;
    SetRopeExpandProgress(0);
    ShowLine(true);
}

void Rope::Disable() {
    state = State::disabled;
    ShowLine(false);
}

void Rope::Decrease() {
    // Restarts the clock, so the draw-back is timed from this call and not from the launch.
    startTime = engine::Time::GameTime();
    state = State::dragDecreasing;
}

void Rope::Update() {
    if (state == State::disabled) return;
    // Comes before the phases because the line's points are relative to this position and
    // rotation.
    FollowHook();
    const float now = engine::Time::GameTime();
    // A zero phase time means the phase is over at once.
    auto phase = [](float elapsed, float length) {
        return length > 0 ? engine::Mathf::Clamp01(elapsed / length) : 1.0f;
    };
    switch (state) {
        case State::increasing:
            t = phase(now - startTime, increasingTime);
            SetRopeExpandProgress(t);
            if (t >= 1) state = State::straightening;
            break;
        case State::straightening:
            // startTime is still the launch, so the first phase is taken off. Launched at 10 with
            // phases of 0.5 and 0.25, time 10.6 gives 0.1 / 0.25 = 0.4.
            t = phase(now - startTime - increasingTime, straighteningTime);
            if (lr) lr->SetPositions(maker.straighteningPoints(t));
            if (t >= 1) {
                state = failShoot ? State::dragDecreasing : State::decreasing;
                if (lr) {
                    // The straightened curve is replaced by a line of two points, the first at the
                    // rope's own origin.
                    lr->SetPositionCount(2);
                    lr->SetPosition(0, Vector3::Zero());
                }
            }
            break;
        case State::decreasing:
            // The line uses local space, so the world target is converted each frame. This phase
            // has no time limit: it lasts until Decrease, Disable or a new shot.
            if (lr) lr->SetPosition(1, GetTransform()->InverseTransformPoint(target()));
            break;
        case State::dragDecreasing:
            t = phase(now - startTime, dragDecreasingTime);
            // Runs the progress backwards: a quarter of the way through, 0.75 is left.
            SetRopeExpandProgress(1 - t);
            if (t >= 1) Disable();
            break;
        default:
            break;
    }
}

void Rope::Register(engine::TypeRegistry& r) {
    r.Type<Rope>("DunorGame.RopeNamespace.Rope")
        .Base<engine::Behaviour>()
        .Field("StartDelay", &Rope::StartDelay)
        .Field("increasingTime", &Rope::increasingTime)
        .Field("straighteningTime", &Rope::straighteningTime)
        .Field("dragDecreasingTime", &Rope::dragDecreasingTime);
}

}  // namespace DunorGame::RopeNamespace
