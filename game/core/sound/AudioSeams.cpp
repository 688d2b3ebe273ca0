/*
 * Answers the sound code's questions about player, camera and controls through optional hooks,
 * turning an empty hook into a plain default or the engine's own axis.
 */
#include "game/core/sound/AudioSeams.h"

#include <exception>

#include "engine/core/Transform.h"
#include "engine/input/VirtualInput.h"
#include "engine/render/Camera.h"

namespace DunorGame::GlobalComponent {

engine::Transform* AudioSeams::FindPlayer() {
    if (!PlayerTransform) return nullptr;
    try {
        engine::Transform* t = PlayerTransform();
        // A transform whose object is already destroyed counts as no player, so callers can fall
        // back to the camera.
        return engine::IsAlive(t) ? t : nullptr;
    } catch (const std::exception&) {
        // A manager that is missing says so by throwing; here that only means "no player yet".
        return nullptr;
    }
}

engine::Transform* AudioSeams::MainCamera() {
    engine::Camera* camera = engine::Camera::Main();
    return camera ? camera->GetTransform() : nullptr;
}

bool AudioSeams::InVehicleWithRadio() {
    if (!PlayerInVehicleWithRadio) return false;
    try {
        return PlayerInVehicleWithRadio();
    } catch (const std::exception&) {
        // A failed lookup reads as not riding with a radio.
        return false;
    }
}

float AudioSeams::GetAxis(std::string_view name) {
    if (ControlsGetAxis) return ControlsGetAxis(name);
    return engine::VirtualInput::GetAxis(name);
}

}  // namespace DunorGame::GlobalComponent
