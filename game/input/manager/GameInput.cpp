/*
 * Holds the helpers that the input sources share: tests for resting input, the choice between
 * stick and mouse, the write into a slot and the search for a ground point under a screen
 * position. They keep no state between calls.
 */
#include "game/input/manager/GameInput.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/input/Cursor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/GuiEvent.h"
#include "game/input/manager/InputWrapper.h"

namespace DunorGame::InputSystem {

namespace {

// The tags the view collision ignores or sees through by default; their colliders, and triggers,
// are no ground to walk to.
bool IsSolid(const engine::RaycastHit& hit) {
    const engine::Collider* c = hit.collider;
    if (!c || c->IsTrigger()) return false;
    const engine::GameObject* go = c->GetGameObject();
    return go && !go->CompareTag("Player") && !go->CompareTag("CameraTransparent");
}

}  // namespace

bool GameInput::IsZero(float v) {
    // The limit is about 1.4e-45, so in practice only zero itself passes; a drift of 0.001 counts
    // as input.
    return std::fabs(v) <= std::numeric_limits<float>::denorm_min();
}

bool GameInput::AtRest(const engine::Vector2& v) {
    // Compares the squared length, so very small vectors also rest: (1e-23, 0) squares to a value
    // that rounds to 0.
    return v.SqrMagnitude() <= std::numeric_limits<float>::denorm_min();
}

engine::Vector2 GameInput::RightStick() {
    return {InputWrapper::GetAxis("Horizontal_R"), InputWrapper::GetAxis("Vertical_R")};
}

engine::Vector2 GameInput::LookInput() {
    const engine::Vector2 stick = RightStick();
    if (AtRest(stick) && engine::Cursor::LockState() == engine::CursorLockMode::Locked)
        return {InputWrapper::GetAxis("Mouse X"), InputWrapper::GetAxis("Mouse Y")};
    return stick;
}

void GameInput::SetInput(InputArray& inputs, InputType type, const InputValue& value) {
    // The enum value is used directly as the index without a range check, so each InputType must
    // lie below kInputSlotCount.
    Input& slot = inputs[static_cast<size_t>(type)];
    if (!slot.Enabled) return;
    slot.Value = value;
    slot.Valid = true;
}

bool GameInput::FindWaypointPosition(const engine::Vector2& screenPos, engine::Vector3& worldPos) {
    // Set before the first return, so a failed search cannot leave an old point with the caller.
    worldPos = engine::Vector3::Zero();
    // A click on a window or button of the GUI is the GUI's: no world under it.
    if (engine::GUIUtility::PointOverGUI(screenPos)) return false;
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return false;
    const engine::Ray ray = camera->ScreenPointToRay({screenPos.x, screenPos.y, 0.0f});
    std::vector<engine::RaycastHit> hits =
        engine::Physics::RaycastAll(ray, engine::Physics::kInfinity, engine::Physics::kDefaultRaycastLayers);
    // The loop stops at the first solid hit, which is the nearest one only because of this sort.
    // With a trigger at distance 5 and a wall at 12, the trigger is skipped and the wall's point
    // returned.
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
    for (const engine::RaycastHit& hit : hits)
        if (IsSolid(hit)) {
            worldPos = hit.point;
            return true;
        }
    return false;
}

}  // namespace DunorGame::InputSystem
