#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/Camera.h"
#include "game/camera/config/Config.h"

namespace DunorGame::CameraSystem {
class CameraCollision;
}

namespace DunorGame::CameraSystem::FollowSteps {

// The Float parameter `name` of the working set; 0 without a configuration or that parameter.
float Param(const Config* config, const char* name);

// "TargetOffset" placed in the camera's frame: x along its flattened right, y up, z along its flattened
// forward. Zero without the parameter; unturned without a camera.
engine::Vector3 OffsetPos(const Config* config, const engine::Camera* camera);

// The elliptic dead zone (half-width dz.x across the view, half-depth dz.y along it): the look-at point
// follows the filtered target only once it leaves the ellipse, through the spring. Shows the debug
// ring there when one is given.
void DeadZone(engine::Vector3& targetPos, engine::Vector3& springVelocity, const engine::Vector3& filtered,
              const engine::Vector2& dz, float spring, const engine::Transform& camera,
              engine::GameObject* ring, float dt);

// One physics step of the look-at point: straight through the spring without a "DeadZone", else the
// dead zone (which needs the camera's frame; nothing moves without a camera).
void Follow(engine::Vector3& targetPos, engine::Vector3& springVelocity, const engine::Vector3& filtered,
            const Config* config, float spring, const engine::Camera* camera, engine::GameObject* ring,
            float dt);

// Turns the spherical angles of the camera's forward (left as they are without a camera) by the rotation
// input (x, y) at "RotationSpeedX" and "RotationSpeedY", the pitch held to "RotationYMin".."RotationYMax"
// degrees.
void Rotate(const Config* config, const engine::Camera* camera, float x, float y, float& rotX, float& rotY);

// The pull-in at walls, one physics step: the view from `base` along `dir` over `dist` against the
// collision system (none: nothing is in the way) gives `collisionDistance` and `collisionTargetDist`
// (capped at their ratio to `dist`); `targetDistance` eases to the first at the clip or return speed and
// `currCollisionTargetDist` smooth-damps to the second.
void Collide(CameraCollision* collision, const engine::Vector3& base, const engine::Vector3& head,
             const engine::Vector3& dir, float dist, float& targetDistance, float& collisionDistance,
             float& collisionTargetDist, float& currCollisionTargetDist, float& collisionTargetVelocity,
             float dt);

// The look-at point: `base` pulled towards the target's head as far as walls pull the camera in.
engine::Vector3 PulledLookAt(const engine::Vector3& base, const engine::Vector3& head,
                             float currCollisionTargetDist);

// The camera turned to `forward` and set `distance` behind the look-at point.
void Place(engine::Camera* camera, const engine::Vector3& forward, const engine::Vector3& lookAt,
           float distance);

}  // namespace DunorGame::CameraSystem::FollowSteps
