#include "game/camera/modes/FollowSteps.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/camera/utils/Math.h"
#include "game/camera/utils/RingPrimitive.h"

namespace DunorGame::CameraSystem::FollowSteps {

using engine::Vector3;

Vector3 OffsetPos(const Config* config, const engine::Camera* camera) {
    const Vector3 o =
        config && config->IsVector3("TargetOffset") ? config->GetVector3("TargetOffset") : Vector3{};
    if (!camera) return o;
    const engine::Transform* t = camera->GetTransform();
    return Math::VectorXZ(t->Right()) * o.x + Vector3::Up() * o.y + Math::VectorXZ(t->Forward()) * o.z;
}

void DeadZone(Vector3& targetPos, Vector3& springVelocity, const Vector3& filtered, const engine::Vector2& dz,
              float spring, const engine::Transform& camera, engine::GameObject* ring, float dt) {
    if (ring) {
        if (auto* filter = ring->GetComponent<engine::MeshFilter>(); filter && filter->GetSharedMesh())
            RingPrimitive::GenerateGeometry(*filter->GetSharedMesh(), dz.x, dz.y, 0.1f, 50);
        ring->GetTransform()->SetPosition(targetPos + Vector3::Up() * 2);
        Vector3 forward = Math::VectorXZ(camera.Forward());
        if (forward.SqrMagnitude() == 0) forward = Vector3::Forward();
        ring->GetTransform()->SetRotation(engine::Quaternion::LookRotation(forward));
        ring->SetActive(true);
    }
    const Vector3 d = filtered - targetPos;
    const float length = d.Magnitude();
    if (length <= std::min(dz.x, dz.y)) return;
    const Vector3 local = camera.InverseTransformDirection(d / length);
    const float a = std::atan2(local.x, local.z);
    const float r = std::sqrt(Math::Sqr(dz.y * std::cos(a)) + Math::Sqr(dz.x * std::sin(a)));
    if (r < length)
        targetPos = Math::SmoothDamp(targetPos, targetPos + d / length * (length - r), springVelocity, spring,
                                     std::numeric_limits<float>::infinity(), dt);
}

void Follow(Vector3& targetPos, Vector3& springVelocity, const Vector3& filtered, const Config* config,
            float spring, const engine::Camera* camera, engine::GameObject* ring, float dt) {
    const engine::Vector2 dz = config ? config->GetVector2("DeadZone") : engine::Vector2{};
    if (dz.SqrMagnitude() <= engine::Mathf::Epsilon) {
        targetPos = Math::SmoothDamp(targetPos, filtered, springVelocity, spring,
                                     std::numeric_limits<float>::infinity(), dt);
        return;
    }
    if (camera) DeadZone(targetPos, springVelocity, filtered, dz, spring, *camera->GetTransform(), ring, dt);
}

}  // namespace DunorGame::CameraSystem::FollowSteps
