/*
 * Holds named axis definitions together with their current values. The owner sets the definitions,
 * calls Update with a Frame of device state, and then reads by name; between updates the values
 * stand still unless Reset or new definitions clear them.
 */
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/input/InputAxisDef.h"
#include "engine/input/KeyCode.h"

namespace engine {

// Named axes and buttons over the raw key, mouse and joystick state of a frame.
class InputAxes {
  public:
    static constexpr int kJoystickAxes = 6;
    // Device state for one update. held must be callable once a key axis has a bound key, since
    // calling an empty std::function throws.
    struct Frame {
        std::function<bool(KeyCode)> held;
        std::function<bool(KeyCode)> down;
        std::function<bool(KeyCode)> up;
        Vector2 mouseDelta;
        Vector2 scroll;
        std::array<float, kJoystickAxes> joystick{};
    };

    void SetDefinitions(std::vector<InputAxisDef> defs);
    const std::vector<InputAxisDef>& Definitions() const { return defs_; }
    // Moves the smoothed values by one frame of `dt` seconds.
    void Update(const Frame& frame, float dt);
    void Reset();

    bool Has(std::string_view name) const { return byName_.find(name) != byName_.end(); }
    float Get(std::string_view name) const;
    float GetRaw(std::string_view name) const;
    bool Button(std::string_view name, const std::function<bool(KeyCode)>& test) const;

  private:
    // The resolved keys and latest results of one definition; value and raw already have invert
    // applied.
    struct Axis {
        KeyCode negative = KeyCode::None;
        KeyCode positive = KeyCode::None;
        KeyCode altNegative = KeyCode::None;
        KeyCode altPositive = KeyCode::None;
        float value = 0;
        float raw = 0;
    };
    float Largest(std::string_view name, bool raw) const;

    // Runs parallel to axes_: the same index means the same axis in both, so change them together.
    std::vector<InputAxisDef> defs_;
    std::vector<Axis> axes_;
    // Indexes into defs_ in definition order. The transparent std::less<> lets find take a
    // string_view without building a string.
    std::map<std::string, std::vector<int>, std::less<>> byName_;
};

}  // namespace engine
