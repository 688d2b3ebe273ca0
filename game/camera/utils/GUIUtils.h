#pragma once

#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace DunorGame::CameraSystem {

// Rows of the live configuration window: a label at most labelMaxWidth wide, then the editor. Each
// returns whether the value changed this frame.
class GUIUtils {
  public:
    static inline float labelMaxWidth = 130;

    static bool SliderEdit(const std::string& label, float min, float max, float& value);
    static bool SliderEdit(const std::string& label, int min, int max, int& value);
    static bool Toggle(const std::string& label, bool& value);
    static bool Selection(const std::string& label, const std::vector<std::string>& labels, int& index);
    // An enumeration by its member names; `changed` is set when the choice moved.
    static void EnumSelection(const std::string& label, const std::vector<std::string>& names, int& value,
                              bool& changed);
    static bool String(const std::string& label, std::string& text);
    // One text field per component, read back as numbers; a field that does not parse keeps its value.
    static bool Vector2(const std::string& label, engine::Vector2& value);
    static bool Vector3(const std::string& label, engine::Vector3& value);
    static void Separator(const std::string& label, float height);
};

}  // namespace DunorGame::CameraSystem
