#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

enum class InputAxisType { KeyOrMouseButton = 0, MouseMovement = 1, JoystickAxis = 2 };

// One named axis or button of the project settings. Several definitions may share a name: the axis
// then reads the one with the largest magnitude and the button is held when any of them is.
// Keys are binding names ("left", "a", "left shift", "mouse 0", "joystick button 1").
struct InputAxisDef {
    std::string name;
    std::string descriptiveName;
    std::string negativeButton;
    std::string positiveButton;
    std::string altNegativeButton;
    std::string altPositiveButton;
    // Units per second back towards 0 when nothing is pressed.
    float gravity = 3.0f;
    // Joystick values closer to 0 than this read 0.
    float dead = 0.001f;
    // Units per second towards the pressed direction; a mouse delta is multiplied by it.
    float sensitivity = 3.0f;
    // Pressing the opposite direction jumps to 0 first.
    bool snap = false;
    bool invert = false;
    InputAxisType type = InputAxisType::KeyOrMouseButton;
    // Mouse: 0 x, 1 y, 2 scroll wheel. Joystick: 0 left x, 1 left y, 2 left trigger, 3 right x,
    // 4 right y, 5 right trigger.
    int axis = 0;
    // 0 = any joystick.
    int joyNum = 0;

    // The game's axes and buttons with desktop bindings, used until the project settings give theirs.
    static std::vector<InputAxisDef> Defaults();
    // A JSON array of definitions as the project settings write them (the field names above;
    // "positive"/"negative"/"altPositive"/"altNegative"/"deadZone"/"mouseAxis" are accepted too).
    // Entries that cannot be read are reported in `errors` and skipped.
    static std::vector<InputAxisDef> ListFromJson(const nlohmann::ordered_json& array,
                                                  std::vector<std::string>* errors = nullptr);
};

}  // namespace engine
