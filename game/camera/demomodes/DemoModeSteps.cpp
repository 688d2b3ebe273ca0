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
}  // namespace

float Float(const Config* config, const char* name) {
    return config && config->IsFloat(name) ? config->GetFloat(name) : 0.0f;
}

bool Flag(const Config* config, const char* name) {
    return config && config->IsBool(name) && config->GetBool(name);
}

void UpdateFOV(const Config* config, engine::Camera* camera) {
    if (camera && config && config->IsFloat("FOV")) camera->fieldOfView = config->GetFloat("FOV");
}

void PlaceBehind(engine::Camera& camera, const Vector3& lookAt, float rotX, float rotY, float distance) {
    Vector3 forward;
    Math::ToCartesian(rotX, rotY, forward);
    engine::Transform* t = camera.GetTransform();
    t->SetForward(forward);
    t->SetPosition(lookAt - t->Forward() * distance);
}

float ClampPitch(float rotY, float minDeg, float maxDeg) {
    const float pitch =
        std::clamp(-rotY * kRadToDeg, std::max(minDeg, -kPitchLimit), std::min(maxDeg, kPitchLimit));
    return -pitch * kDegToRad;
}

bool ScreenToPlane(const engine::Camera& camera, const Vector3& screen, float height, Vector3& out) {
    const engine::Ray ray = camera.ScreenPointToRay(screen);
    const float dy = ray.direction.y;
    if (std::fabs(dy) < 1e-5f) return false;
    const float t = (height - ray.origin.y) / dy;
    if (t <= 0) return false;
    out = ray.origin + ray.direction * t;
    return true;
}

}  // namespace DunorGame::CameraSystem::DemoModeSteps
