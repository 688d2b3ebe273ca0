#pragma once

#include <functional>
#include <string_view>

namespace engine {
class Transform;
}  // namespace engine

namespace DunorGame::GlobalComponent {

// How the music, the radio and the ambient zones reach the player and the controls, which are built
// on top of the core. The player and input subsystems fill their hooks when they register their
// types; a hook looks its service up at the moment it is called, so nothing here outlives a scene. An empty
// hook, one that answers null or false, or one that throws, means the service is absent.
struct AudioSeams {
    // The player object's transform through the player's interactions manager.
    static inline std::function<engine::Transform*()> PlayerTransform;
    // The player sits in a vehicle, and the specific record of the vehicle it last drove has a radio.
    static inline std::function<bool()> PlayerInVehicleWithRadio;
    // The controls facade's axis; the engine's named axes (virtual, then hardware) while it is empty.
    static inline std::function<float(std::string_view)> ControlsGetAxis;

    // The hooks' answers, never throwing.
    static engine::Transform* FindPlayer();
    // The main camera's transform, or null: who hears the city while there is no player.
    static engine::Transform* MainCamera();
    static bool InVehicleWithRadio();
    static float GetAxis(std::string_view name);

    // Empties every hook (tests).
    static void Reset() {
        PlayerTransform = nullptr;
        PlayerInVehicleWithRadio = nullptr;
        ControlsGetAxis = nullptr;
    }
};

}  // namespace DunorGame::GlobalComponent
