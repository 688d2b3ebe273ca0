#pragma once

#include <string>

#include "engine/core/Vector3.h"
#include "engine/render/Camera.h"
#include "game/camera/config/Config.h"

namespace DunorGame::CameraSystem::DemoModeSteps {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

// A float parameter of the current set; 0 without a configuration or the name.
float Float(const Config* config, const char* name);
// A flag of the current set; false without a configuration or the name.
bool Flag(const Config* config, const char* name);
// The camera's field of view from "FOV".
void UpdateFOV(const Config* config, engine::Camera* camera);
// The camera looks along the spherical direction (heading rotX, elevation rotY) from `distance` behind
// the look-at point.
void PlaceBehind(engine::Camera& camera, const engine::Vector3& lookAt, float rotX, float rotY,
                 float distance);
// Pitch in degrees (positive looking down) clamped to min..max, back as the elevation in radians. The
// straight up and down views are kept a hair away, where the view's up is undefined.
float ClampPitch(float rotY, float minDeg, float maxDeg);
// How far the view is zoomed out, from 0 at "OrthoMin" / "DistanceMin" to 1 at "OrthoMax" / "DistanceMax"
// (unclamped): the orthographic size of an orthographic camera, else `distance`.
float ZoomFraction(const Config* config, const engine::Camera* camera, float distance);
// The elevation (radians) of the pitch that follows the zoom: "AngleZoomMin" degrees at zoom fraction 0,
// "AngleY" at 1.
float ZoomPitch(const Config* config, float zoom);
// The elevation `rotY` eased a frame of `dt` towards `goal`.
float EasePitch(float rotY, float goal, float dt);
// The heading turned by a rotation input's x (keys give 1 per frame) at "RotationSpeed" over `dt`.
float RotationStep(const Config* config, float x, float dt);
// Where a screen point's ray meets the horizontal plane at `height`; false when it runs parallel or away.
bool ScreenToPlane(const engine::Camera& camera, const engine::Vector3& screen, float height,
                   engine::Vector3& out);

}  // namespace DunorGame::CameraSystem::DemoModeSteps
