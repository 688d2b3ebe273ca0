#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/Camera.h"
#include "game/camera/config/Config.h"

namespace DunorGame::CameraSystem::FollowSteps {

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

}  // namespace DunorGame::CameraSystem::FollowSteps
