/*
 * Stateless building blocks for a following camera: smoothing the followed point, turning by
 * input, easing the distance against collision, and placing the camera. The caller owns the state
 * and passes it by reference, so the same variables must come back on each call for the smoothing
 * to continue. Collide yields a distance and an obstruction fraction; PulledLookAt turns the
 * fraction into a look-at point, and Place uses that point with the distance.
 */
#include "game/camera/modes/FollowSteps.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/camera/collision/CameraCollision.h"
#include "game/camera/utils/Math.h"
#include "game/camera/utils/RingPrimitive.h"

namespace DunorGame::CameraSystem::FollowSteps {

using engine::Vector3;

namespace {
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
}  // namespace

float Param(const Config* config, const char* name) {
    return config && config->IsFloat(name) ? config->GetFloat(name) : 0.0f;
}

Vector3 OffsetPos(const Config* config, const engine::Camera* camera) {
    const Vector3 o =
        config && config->IsVector3("TargetOffset") ? config->GetVector3("TargetOffset") : Vector3{};
    // Without a camera the offset is taken along the world axes. With one, x and z follow the view
    // while y stays on world up.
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
        // A camera looking straight up or down has no horizontal direction, and LookRotation needs
        // one.
        if (forward.SqrMagnitude() == 0) forward = Vector3::Forward();
        ring->GetTransform()->SetRotation(engine::Quaternion::LookRotation(forward));
        ring->SetActive(true);
    }
    const Vector3 d = filtered - targetPos;
    const float length = d.Magnitude();
    // A point closer than the smaller radius is inside the ellipse in any direction. With radii of
    // 0 or more this also stops a zero length before the division below.
    if (length <= std::min(dz.x, dz.y)) return;
    const Vector3 local = camera.InverseTransformDirection(d / length);
    const float a = std::atan2(local.x, local.z);
    // The zone's radius in the target's direction: dz.y straight ahead, dz.x to the side, and for
    // dz = (3, 4) at 45 degrees sqrt(8 + 4.5), about 3.54.
    const float r = std::sqrt(Math::Sqr(dz.y * std::cos(a)) + Math::Sqr(dz.x * std::sin(a)));
    // Just the part beyond the edge is followed: with length 5 and r = 3.5 the goal lies 1.5
    // further on, so the target ends up at the edge of the zone, not its centre.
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
    // The zone is measured in camera directions, so without a camera targetPos stays where it is.
    if (camera) DeadZone(targetPos, springVelocity, filtered, dz, spring, *camera->GetTransform(), ring, dt);
}

void Rotate(const Config* config, const engine::Camera* camera, float x, float y, float& rotX, float& rotY) {
    if (camera) Math::ToSpherical(camera->GetTransform()->Forward(), rotX, rotY);
    rotY += Param(config, "RotationSpeedY") * y;
    rotX += Param(config, "RotationSpeedX") * x;
    // Pitch is rotY in degrees with the sign flipped: -1.2 radians is 68.8 degrees, which a
    // maximum of 60 cuts to 60, or -1.047 radians. RotationYMin must not exceed RotationYMax, as
    // std::clamp requires.
    const float pitch =
        std::clamp(-rotY * kRadToDeg, Param(config, "RotationYMin"), Param(config, "RotationYMax"));
    rotY = -pitch * kDegToRad;
}

void Collide(CameraCollision* collision, const Vector3& base, const Vector3& head, const Vector3& dir,
             float dist, float& targetDistance, float& collisionDistance, float& collisionTargetDist,
             float& currCollisionTargetDist, float& collisionTargetVelocity, float dt) {
    // These values mean an unobstructed view and stand when there is no collision object.
    collisionTargetDist = 1;
    collisionDistance = dist;
    if (collision) collision->ProcessCollision(base, head, dir, dist, collisionTargetDist, collisionDistance);
    // Keeps the fraction no larger than the share of the distance that is left: 1 of 4 units gives
    // at most 0.25. The check on dist avoids dividing by zero.
    if (dist > 0 && collisionDistance / dist < collisionTargetDist)
        collisionTargetDist = collisionDistance / dist;
    const float clipSpeed = collision ? collision->GetClipSpeed() : 1.0f;
    const float returnSpeed = collision ? collision->GetReturnSpeed() : 1.0f;
    // Moving in and moving out have their own shares of the gap per call; a share of 1, used
    // without a collision object, jumps straight to the goal.
    const float s = targetDistance <= collisionDistance ? returnSpeed : clipSpeed;
    targetDistance = (1 - s) * targetDistance + s * collisionDistance;
    const float smooth = currCollisionTargetDist <= collisionTargetDist
                             ? (collision ? collision->GetReturnTargetSpeed() : 0.0f)
                             : (collision ? collision->GetTargetClipSpeed() : 0.0f);
    currCollisionTargetDist =
        Math::SmoothDamp(currCollisionTargetDist, collisionTargetDist, collisionTargetVelocity, smooth,
                         std::numeric_limits<float>::infinity(), dt);
}

Vector3 PulledLookAt(const Vector3& base, const Vector3& head, float currCollisionTargetDist) {
    // A fraction of 1 looks at base, 0.25 lies three quarters of the way to the head, and 0 is the
    // head itself.
    return base + (head - base) * std::clamp(1 - currCollisionTargetDist, 0.0f, 1.0f);
}

void Place(engine::Camera* camera, const Vector3& forward, const Vector3& lookAt, float distance) {
    if (!camera) return;
    engine::Transform* t = camera->GetTransform();
    // The direction has to be set first, because the position below is computed from it.
    t->SetForward(forward);
    t->SetPosition(lookAt - t->Forward() * distance);
}

}  // namespace DunorGame::CameraSystem::FollowSteps
