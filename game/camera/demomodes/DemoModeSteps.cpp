/*
 * Small calculations for the demo camera modes that keep no state of their own: they work on the
 * configuration, camera and angles passed in. Angles held by the modes are radians with looking
 * down negative, while the configured pitches are degrees with looking down positive, which is why
 * ZoomPitch and ClampPitch flip the sign.
 */
#include "game/camera/demomodes/DemoModeSteps.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Ray.h"
#include "engine/core/Transform.h"
#include "game/camera/utils/Math.h"

namespace DunorGame::CameraSystem::DemoModeSteps {

using engine::Vector3;

namespace {
constexpr float kPitchLimit = 89.5f;
constexpr float kPitchEaseRate = 50.0f;
// Keys give a rotation of 1 per frame; this makes it a comfortable turn per second.
constexpr float kRotationScale = 0.2f;
}  // namespace

// The type is tested before the read, so GetFloat is asked only for a name that holds a float.
float Float(const Config* config, const char* name) {
    return config && config->IsFloat(name) ? config->GetFloat(name) : 0.0f;
}

bool Flag(const Config* config, const char* name) {
    return config && config->IsBool(name) && config->GetBool(name);
}

float ZoomFraction(const Config* config, const engine::Camera* camera, float distance) {
    return camera && camera->orthographic
               ? Math::NormalizeValueInRange(camera->orthographicSize, Float(config, "OrthoMin"),
                                             Float(config, "OrthoMax"))
               : Math::NormalizeValueInRange(distance, Float(config, "DistanceMin"),
                                             Float(config, "DistanceMax"));
}

// A weighted mean: AngleY 50, AngleZoomMin 10 and zoom 0.5 give 30 degrees, returned as about
// -0.524.
float ZoomPitch(const Config* config, float zoom) {
    return -(zoom * Float(config, "AngleY") + (1 - zoom) * Float(config, "AngleZoomMin")) * kDegToRad;
}

// A dt of 0.01 covers half the gap, and 0.02 or more all of it; the clamp stops a long frame from
// overshooting.
float EasePitch(float rotY, float goal, float dt) {
    return rotY + (goal - rotY) * std::clamp(dt * kPitchEaseRate, 0.0f, 1.0f);
}

// Returns the step to add, not the new heading: x 1, speed 10 and dt 0.02 give 0.04.
float RotationStep(const Config* config, float x, float dt) {
    return x * Float(config, "RotationSpeed") * kRotationScale * dt;
}

void UpdateFOV(const Config* config, engine::Camera* camera) {
    if (camera && config && config->IsFloat("FOV")) camera->fieldOfView = config->GetFloat("FOV");
}

void PlaceBehind(engine::Camera& camera, const Vector3& lookAt, float rotX, float rotY, float distance) {
    Vector3 forward;
    Math::ToCartesian(rotX, rotY, forward);
    engine::Transform* t = camera.GetTransform();
    // The direction must be set before the position, which is worked out from the transform's new
    // forward.
    t->SetForward(forward);
    t->SetPosition(lookAt - t->Forward() * distance);
}

// The tighter of the given limit and 89.5 degrees wins. With a maximum of 45, a rotY of -1.0 is a
// pitch of 57.3 and comes back as -0.785. The minimum must not exceed the maximum, as std::clamp
// requires.
float ClampPitch(float rotY, float minDeg, float maxDeg) {
    const float pitch =
        std::clamp(-rotY * kRadToDeg, std::max(minDeg, -kPitchLimit), std::min(maxDeg, kPitchLimit));
    return -pitch * kDegToRad;
}

bool ScreenToPlane(const engine::Camera& camera, const Vector3& screen, float height, Vector3& out) {
    const engine::Ray ray = camera.ScreenPointToRay(screen);
    const float dy = ray.direction.y;
    if (std::fabs(dy) < 1e-5f) return false;
    // From a height of 10 down to plane 0 with dy -0.5, t is 20. On a false return `out` is
    // untouched.
    const float t = (height - ray.origin.y) / dy;
    if (t <= 0) return false;
    out = ray.origin + ray.direction * t;
    return true;
}

}  // namespace DunorGame::CameraSystem::DemoModeSteps
