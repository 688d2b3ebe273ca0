/*
 * Produces lists of axis definitions, either the built-in set or one read from JSON. Small helpers
 * preset the fields that suit keys, buttons, mouse and sticks for the built-in set. ListFromJson
 * handles the array elements independently, so a bad one is reported and left out while the rest
 * are kept. Key names stay text here and are merely checked; InputAxes resolves them to codes
 * later.
 */
#include "engine/input/InputAxisDef.h"

#include <nlohmann/json.hpp>

#include "engine/input/KeyCode.h"

namespace engine {

namespace {

// Gravity and sensitivity keep the struct's defaults, so these axes ramp; snap makes a reversal
// start again from zero.
InputAxisDef Keys(std::string name, std::string negative, std::string positive, std::string altNegative = "",
                  std::string altPositive = "") {
    InputAxisDef d;
    d.name = std::move(name);
    d.negativeButton = std::move(negative);
    d.positiveButton = std::move(positive);
    d.altNegativeButton = std::move(altNegative);
    d.altPositiveButton = std::move(altPositive);
    d.snap = true;
    return d;
}

// A button reacts at once and lets go at once.
InputAxisDef Button(std::string name, std::string key, std::string altKey = "") {
    InputAxisDef d;
    d.name = std::move(name);
    d.positiveButton = std::move(key);
    d.altPositiveButton = std::move(altKey);
    // Units per second: a frame of 0.016 s allows a step of 16, far more than the 1 needed between
    // released and pressed.
    d.gravity = 1000.0f;
    d.sensitivity = 1000.0f;
    return d;
}

// The axis number follows InputAxes::Update: 0 for x, 1 for y, 2 for the wheel.
InputAxisDef Mouse(std::string name, int axis) {
    InputAxisDef d;
    d.name = std::move(name);
    d.type = InputAxisType::MouseMovement;
    d.axis = axis;
    d.gravity = 0.0f;
    d.dead = 0.0f;
    // Scales movement per frame: 30 pixels give an axis value of 3, so mouse axes are not limited
    // to the range -1 to 1.
    d.sensitivity = 0.1f;
    return d;
}

InputAxisDef Stick(std::string name, int axis, bool invert = false) {
    InputAxisDef d;
    d.name = std::move(name);
    d.type = InputAxisType::JoystickAxis;
    d.axis = axis;
    d.gravity = 0.0f;
    // Hides the small offsets of a stick at rest; deflections below 0.19 read as 0.
    d.dead = 0.19f;
    d.sensitivity = 1.0f;
    d.invert = invert;
    return d;
}

// The keys are alternative spellings in order of preference, and the first one present decides,
// even if its type is wrong. A missing field leaves out untouched and counts as success, so false
// means a wrong type and error is set.
bool ReadString(const nlohmann::ordered_json& j, std::initializer_list<const char*> keys, std::string& out,
                std::string& error) {
    for (const char* k : keys) {
        auto it = j.find(k);
        if (it == j.end()) continue;
        if (!it->is_string()) {
            error = std::string("\"") + k + "\" must be a text";
            return false;
        }
        out = it->get<std::string>();
        return true;
    }
    return true;
}

// Follows the same rules as ReadString: first spelling present wins, absence keeps the default.
template <class T>
bool ReadNumber(const nlohmann::ordered_json& j, std::initializer_list<const char*> keys, T& out,
                std::string& error) {
    for (const char* k : keys) {
        auto it = j.find(k);
        if (it == j.end()) continue;
        // Flags need a real JSON boolean; 1 or "true" is refused.
        if constexpr (std::is_same_v<T, bool>) {
            if (!it->is_boolean()) {
                error = std::string("\"") + k + "\" must be true or false";
                return false;
            }
            out = it->get<bool>();
        } else {
            if (!it->is_number()) {
                error = std::string("\"") + k + "\" must be a number";
                return false;
            }
            // Read as double and then cast, so an integer field drops the fraction: 2.7 is stored
            // as 2.
            out = static_cast<T>(it->get<double>());
        }
        return true;
    }
    return true;
}

// An empty name passes, since it means no binding. The key code found is thrown away; what counts
// is whether the lookup succeeds.
bool CheckKey(const std::string& name, std::string& error) {
    KeyCode key;
    if (name.empty() || KeyCodeFromName(name, key)) return true;
    error = "unknown key \"" + name + "\"";
    return false;
}

}  // namespace

std::vector<InputAxisDef> InputAxisDef::Defaults() {
    // A name may appear twice: "Horizontal" has a key entry and a stick entry, and reading it
    // takes the stronger, so holding d with the stick at 0.5 gives a raw value of 1. One key may
    // also serve several names, as "mouse 1" does for Fire2, Aim and RotatePan.
    std::vector<InputAxisDef> d = {
        Keys("Horizontal", "left", "right", "a", "d"),
        Keys("Vertical", "down", "up", "s", "w"),
        Keys("Horizontal_R", "j", "l"),
        Keys("Vertical_R", "k", "i"),
        Mouse("Mouse X", 0),
        Mouse("Mouse Y", 1),
        Mouse("Mouse ScrollWheel", 2),
        Button("Fire", "mouse 0", "left ctrl"),
        Button("Fire2", "mouse 1", "right ctrl"),
        Button("Aim", "mouse 1", "q"),
        Button("Jump", "space"),
        Button("Sprint", "left shift"),
        Button("Crouch", "c"),
        Button("Walk", "x"),
        Button("Jab", "z"),
        Button("Cross", "v"),
        Button("ShootRope", "e"),
        Button("Fly", "g"),
        Button("Reset", "backspace"),
        Button("SuperKick", "b"),
        Button("TurnLeft", ","),
        Button("TurnRight", "."),
        Button("Pan", "mouse 2"),
        Button("RotatePan", "mouse 1"),
        Button("RotateLeft", "home"),
        Button("RotateRight", "end"),
        Button("Waypoint", "mouse 0"),
        Button("Submit", "return", "[enter]"),
        Button("Cancel", "escape"),
        Keys("ZoomIn", "", "[+]", "", "="),
        Keys("ZoomOut", "", "[-]", "", "-"),
        Keys("SwitchWeapon", "1", "2"),
        Keys("Lean", "[", "]"),
        Keys("Vertical_Heli", "page down", "page up"),
        Keys("Horizontal_Map", "[4]", "[6]"),
        Keys("Vertical_Map", "[2]", "[8]"),
        Keys("MapZoom", "[3]", "[9]"),
        Keys("Radio", "n", "m"),
        Stick("Horizontal", 0),
        Stick("Vertical", 1, true),
        Stick("Horizontal_R", 3),
        Stick("Vertical_R", 4, true),
    };
    return d;
}

// Good entries keep their order. errors may be null, in which case bad entries are dropped
// silently; anything but an array gives an empty list.
std::vector<InputAxisDef> InputAxisDef::ListFromJson(const nlohmann::ordered_json& array,
                                                     std::vector<std::string>* errors) {
    std::vector<InputAxisDef> out;
    // The index is the position in the JSON array, which differs from the position in the result
    // once an entry has been skipped.
    auto report = [&](size_t i, const std::string& what) {
        if (errors) errors->push_back("input axis [" + std::to_string(i) + "]: " + what);
    };
    if (!array.is_array()) {
        if (errors) errors->push_back("input axes: expected an array");
        return out;
    }
    for (size_t i = 0; i < array.size(); ++i) {
        const auto& j = array[i];
        if (!j.is_object()) {
            report(i, "expected an object");
            continue;
        }
        // Fresh for each element, so fields missing here get the defaults and not values of the
        // previous element.
        InputAxisDef d;
        std::string error;
        std::string type;
        // The chain stops at the first bad field, so an entry reports one problem at a time.
        bool ok = ReadString(j, {"name"}, d.name, error) &&
                  ReadString(j, {"descriptiveName"}, d.descriptiveName, error) &&
                  ReadString(j, {"negativeButton", "negative"}, d.negativeButton, error) &&
                  ReadString(j, {"positiveButton", "positive"}, d.positiveButton, error) &&
                  ReadString(j, {"altNegativeButton", "altNegative"}, d.altNegativeButton, error) &&
                  ReadString(j, {"altPositiveButton", "altPositive"}, d.altPositiveButton, error) &&
                  ReadNumber(j, {"gravity"}, d.gravity, error) &&
                  ReadNumber(j, {"dead", "deadZone"}, d.dead, error) &&
                  ReadNumber(j, {"sensitivity"}, d.sensitivity, error) &&
                  ReadNumber(j, {"snap"}, d.snap, error) && ReadNumber(j, {"invert"}, d.invert, error) &&
                  ReadNumber(j, {"joyNum"}, d.joyNum, error) && ReadString(j, {"type"}, type, error);
        // The order of the next steps sets priority: mouseAxis implies a mouse axis, "axis" then
        // overwrites its number, and an explicit type overrides the implied one. With mouseAxis 1
        // and type "JoystickAxis" the result is joystick axis 1.
        if (ok && j.contains("mouseAxis")) {
            d.type = InputAxisType::MouseMovement;
            ok = ReadNumber(j, {"mouseAxis"}, d.axis, error);
        }
        if (ok) ok = ReadNumber(j, {"axis"}, d.axis, error);
        // A missing or empty type keeps what was decided so far.
        if (ok && !type.empty()) {
            if (type == "KeyOrMouseButton")
                d.type = InputAxisType::KeyOrMouseButton;
            else if (type == "MouseMovement")
                d.type = InputAxisType::MouseMovement;
            else if (type == "JoystickAxis")
                d.type = InputAxisType::JoystickAxis;
            else {
                error = "unknown axis type \"" + type + "\"";
                ok = false;
            }
        }
        if (ok && d.name.empty()) {
            error = "an axis needs a name";
            ok = false;
        }
        // Testing ok first keeps an earlier message from being overwritten by a key error.
        ok = ok && CheckKey(d.negativeButton, error) && CheckKey(d.positiveButton, error) &&
             CheckKey(d.altNegativeButton, error) && CheckKey(d.altPositiveButton, error);
        if (!ok) {
            report(i, error);
            continue;
        }
        out.push_back(std::move(d));
    }
    return out;
}

}  // namespace engine
