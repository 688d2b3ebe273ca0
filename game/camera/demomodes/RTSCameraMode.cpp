/*
 * Moves a look-at point over a rectangular map and places the camera behind it by heading, pitch
 * and distance. Each view step first fixes the distance and the ground height, then zoom and
 * angles, then lets either a turn or the panning inputs act, and places the camera last. Drag,
 * slide, keys and screen border all go through MoveLookAt, which applies the axis locks and map
 * limits. The fixed step supplies collisionDistance, which can shorten the view without changing
 * the distance the player chose.
 */
#include "game/camera/demomodes/RTSCameraMode.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/camera/config/ConfigClasses.h"
#include "game/camera/demomodes/DemoModeSteps.h"
#include "game/camera/utils/Math.h"

namespace DunorGame::CameraSystem {

using engine::Vector2;
using engine::Vector3;
using InputSystem::InputType;
namespace S = DemoModeSteps;

namespace {
// How fast a released drag's slide dies away, per unit of "DragMomentum" less.
constexpr float kMomentumDecay = 4.0f;
// Ground speed below which a slide is stopped outright; the exponential decay alone would never
// reach zero.
constexpr float kMinSlide = 0.01f;
constexpr float kCollisionLift = 0.5f;
}  // namespace

// Without a target the look-at point of the previous activation is kept. Drag and pointer state
// are cleared, so a drag from an earlier activation cannot continue.
void RTSCameraMode::Activated() {
    const Config* c = config.Get();
    if (Target) cameraTarget = Target->Position();
    targetDistance =
        std::clamp(S::Float(c, "Distance"), S::Float(c, "DistanceMin"), S::Float(c, "DistanceMax"));
    // Starts equal to the wanted distance, so views placed before the first fixed step are not
    // shortened.
    collisionDistance = targetDistance;
    rotX = -S::Float(c, "DefaultAngleX") * S::kDegToRad;
    const float z =
        Math::NormalizeValueInRange(targetDistance, S::Float(c, "DistanceMin"), S::Float(c, "DistanceMax"));
    // Set directly rather than eased, so the camera does not swing into its pitch on activation.
    rotY = S::ZoomPitch(c, z);
    panValid = false;
    dragVelocity = {};
    pointerAtStart_ = engine::Input::MousePosition();
    pointerMoved_ = false;
    // A zero move still clamps, which brings a target standing off the map back inside the limits.
    MoveLookAt({});
}

void RTSCameraMode::FixedStepUpdate() {
    CameraCollision* coll = collision.Get();
    const engine::Camera* camera = KandroCamera.Get();
    // The full distance stands when there is no collision component or camera, and an obstruction
    // from the previous step is forgotten.
    collisionDistance = targetDistance;
    if (!coll || !camera) return;
    float fraction = 1;
    // From a little above the ground point, so the ground under the look-at point is not a wall.
    const Vector3 from = cameraTarget + Vector3::Up() * kCollisionLift;
    coll->ProcessCollision(from, from, camera->GetTransform()->Forward(), targetDistance, fraction,
                           collisionDistance);
}

void RTSCameraMode::UpdateView(InputSystem::InputManager& input, engine::Camera& camera) {
    const float dt = engine::Time::DeltaTime();
    const Config* c = config.Get();
    // Must come before the panning: Drag intersects its rays with the plane at cameraTarget.y, and
    // the move speeds scale with targetDistance.
    UpdateDistance();
    S::UpdateFOV(c, &camera);
    if (const auto& zoom = input.GetInput(InputType::Zoom); zoom.Valid) UpdateZoom(zoom.As<float>(0.0f));
    UpdateYAngle();
    UpdateXAngle();
    const auto& rotate = input.GetInput(InputType::Rotate);
    // A turn owns the frame: panning while the view swings would throw the point about.
    const bool turned = rotate.Valid && Rotate(rotate.As<Vector2>({}));
    if (!turned) {
        const auto& pan = input.GetInput(InputType::Pan);
        if (S::Flag(c, "DraggingMove") && pan.Valid) {
            Drag(pan.As<Vector2>({}), dt);
        } else {
            panValid = false;
            const float momentum = S::Float(c, "DragMomentum");
            if (momentum > 0 && dragVelocity.SqrMagnitude() > kMinSlide * kMinSlide) {
                MoveLookAt(dragVelocity * dt);
                // Decay is exponential in time, so the slide hardly depends on the frame rate.
                // With "DragMomentum" 2 the rate is 4 / 2 = 2 per second, which leaves about 37%
                // of the speed after half a second.
                dragVelocity *= std::exp(-kMomentumDecay / momentum * dt);
            } else {
                dragVelocity = {};
            }
        }
        if (const auto& move = input.GetInput(InputType::Move); move.Valid && S::Flag(c, "KeyMove")) {
            const Vector2 m = move.As<Vector2>({});
            const engine::Transform* t = camera.GetTransform();
            // The camera's axes are flattened to the ground and normalised again, so the pitch
            // does not slow forward movement. Speed grows with distance: "MoveSpeed" 0.5 at
            // distance 20 gives 10 units per second for a full input.
            MoveLookAt((Math::VectorXZ(t->Right()).Normalized() * m.x +
                        Math::VectorXZ(t->Forward()).Normalized() * m.y) *
                       S::Float(c, "MoveSpeed") * targetDistance * dt);
        }
        if (S::Flag(c, "ScreenBorderMove")) BorderMove(dt);
    }
    UpdateDir();
}

void RTSCameraMode::UpdateDistance() {
    const Config* c = config.Get();
    targetDistance = std::clamp(targetDistance, S::Float(c, "DistanceMin"), S::Float(c, "DistanceMax"));
    // Height is rewritten each frame, so a y given through SetLookAt does not last.
    cameraTarget.y =
        (S::Flag(c, "FollowTargetY") && Target ? Target->Position().y : 0) + S::Float(c, "GroundOffset");
}

void RTSCameraMode::UpdateZoom(float amount) {
    const Config* c = config.Get();
    engine::Camera* camera = KandroCamera.Get();
    if (!camera || !S::Flag(c, "EnableZoom")) return;
    // The floor of 0.01 keeps a zoom factor of zero from stalling the zoom. Positive amounts zoom
    // in, by shrinking the orthographic size or the distance.
    const float a = amount * S::Float(c, "ZoomSpeed") * std::max(GetZoomFactor(), 0.01f);
    if (camera->orthographic)
        camera->orthographicSize =
            std::clamp(camera->orthographicSize - a, S::Float(c, "OrthoMin"), S::Float(c, "OrthoMax"));
    else
        targetDistance =
            std::clamp(targetDistance - a, S::Float(c, "DistanceMin"), S::Float(c, "DistanceMax"));
}

void RTSCameraMode::UpdateYAngle() {
    const Config* c = config.Get();
    const engine::Camera* camera = KandroCamera.Get();
    rotY = S::EasePitch(rotY, S::ZoomPitch(c, S::ZoomFraction(c, camera, targetDistance)),
                        engine::Time::DeltaTime());
}

void RTSCameraMode::UpdateXAngle() {
    if (!S::Flag(config.Get(), "EnableRotation"))
        rotX = -S::Float(config.Get(), "DefaultAngleX") * S::kDegToRad;
}

// Returns true when the heading changed. A negligible horizontal input counts as no turn and
// leaves the frame to panning.
bool RTSCameraMode::Rotate(const Vector2& v) {
    if (!S::Flag(config.Get(), "EnableRotation") || std::fabs(v.x) <= engine::Mathf::Epsilon) return false;
    rotX += S::RotationStep(config.Get(), v.x, engine::Time::DeltaTime());
    return true;
}

// The first frame of a drag just records the pointer, as there is no earlier position to compare
// with.
void RTSCameraMode::Drag(const Vector2& pointer, float dt) {
    const engine::Camera* camera = KandroCamera.Get();
    if (panValid && camera) {
        // The ground point grabbed last frame is brought back under the pointer.
        Vector3 before;
        Vector3 now;
        if (S::ScreenToPlane(*camera, {lastPanPosition.x, lastPanPosition.y, 0}, cameraTarget.y, before) &&
            S::ScreenToPlane(*camera, {pointer.x, pointer.y, 0}, cameraTarget.y, now)) {
            // If the old pointer hits the ground at x = 10 and the new one at x = 12, the look-at
            // point moves by -2, which brings the grabbed point back under the pointer.
            const Vector3 delta{before.x - now.x, 0, before.z - now.z};
            MoveLookAt(delta);
            // Taken from the latest frame alone, so a pointer held still before the release leaves
            // no slide.
            if (dt > 0) dragVelocity = delta / dt;
        }
    }
    lastPanPosition = pointer;
    panValid = true;
}

void RTSCameraMode::BorderMove(float dt) {
    const engine::Camera* camera = KandroCamera.Get();
    if (!camera) return;
    const Vector2 p = engine::Input::MousePosition();
    // A pointer that never moved since the mode started is no player's hand resting at an edge.
    if (!pointerMoved_) pointerMoved_ = (p - pointerAtStart_).SqrMagnitude() > 0;
    if (!pointerMoved_) return;
    const float w = static_cast<float>(camera->PixelWidth());
    const float h = static_cast<float>(camera->PixelHeight());
    // A pointer outside the window does not scroll.
    if (p.x < 0 || p.y < 0 || p.x > w || p.y > h) return;
    const float border = S::Float(config.Get(), "ScreenBorderOffset");
    Vector2 dir;
    // With an offset of 10 and a width of 1920, x below 10 scrolls left and x above 1910 scrolls
    // right. A corner sets both axes and moves diagonally.
    if (p.x < border) dir.x = -1;
    if (p.x > w - border) dir.x = 1;
    if (p.y < border) dir.y = -1;
    if (p.y > h - border) dir.y = 1;
    if (dir.SqrMagnitude() == 0) return;
    const engine::Transform* t = camera->GetTransform();
    MoveLookAt((Math::VectorXZ(t->Right()).Normalized() * dir.x +
                Math::VectorXZ(t->Forward()).Normalized() * dir.y) *
               S::Float(config.Get(), "ScreenBorderSpeed") * targetDistance * dt);
}

void RTSCameraMode::MoveLookAt(Vector3 delta) {
    const Config* c = config.Get();
    if (S::Flag(c, "DisableHorizontal")) delta.x = 0;
    if (S::Flag(c, "DisableVertical")) delta.z = 0;
    // Without a config the centre and size are both empty, which pins the look-at point to the
    // centre.
    const Vector2 centre = c ? c->GetVector2("MapCenter") : Vector2{};
    const Vector2 half = (c ? c->GetVector2("MapSize") : Vector2{}) * 0.5f;
    const float soft = S::Float(c, "SoftBorder");
    // Inside the soft border a move outwards slows down the nearer it comes to the map's edge.
    auto axis = [soft](float p, float d, float mid, float halfSize) {
        const float lo = mid - halfSize;
        const float hi = mid + halfSize;
        if (soft > 0) {
            const float room = d > 0 ? hi - p : p - lo;
            // On a map from -50 to 50 with a soft border of 10, a move of 4 from 45 has 5 units of
            // room, is halved to 2 and ends at 47. Moves back inwards from there keep their full
            // length.
            if (room < soft) d *= std::clamp(room / soft, 0.0f, 1.0f);
        }
        // Ordering the bounds keeps the clamp valid for a negative map size.
        return std::clamp(p + d, std::min(lo, hi), std::max(lo, hi));
    };
    cameraTarget.x = axis(cameraTarget.x, delta.x, centre.x, half.x);
    // The y components of the map's centre and size lie along world z.
    cameraTarget.z = axis(cameraTarget.z, delta.z, centre.y, half.y);
}

void RTSCameraMode::UpdateDir() {
    engine::Camera* camera = KandroCamera.Get();
    if (!camera) return;
    // Collision may pull the camera in, but no nearer than "DistanceMin".
    const float d =
        std::max(std::min(targetDistance, collisionDistance), S::Float(config.Get(), "DistanceMin"));
    S::PlaceBehind(*camera, cameraTarget, rotX, rotY, d);
}

void RTSCameraMode::Register(engine::TypeRegistry& r) {
    r.Type<RTSCameraMode>("DunorGame.CameraSystem.RTSCameraMode").Base<CameraMode>();
}

}  // namespace DunorGame::CameraSystem
