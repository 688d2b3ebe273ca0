/*
 * Turns the key, mouse and joystick state of a frame into values and button answers by name.
 * SetDefinitions resolves key names to codes once and indexes the definitions by name; Update then
 * recomputes the raw and smoothed values, which Get and GetRaw merely read. Several definitions
 * may share a name, and reading the name combines them.
 */
#include "engine/input/InputAxes.h"

#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {

namespace {
// An empty name means no binding and stays None.
KeyCode Parse(const std::string& name) {
    KeyCode k = KeyCode::None;
    if (!name.empty()) KeyCodeFromName(name, k);
    return k;
}

// Skips unbound slots, so that the caller's function is not asked about None.
bool Test(const std::function<bool(KeyCode)>& fn, KeyCode k) {
    return k != KeyCode::None && fn(k);
}
}  // namespace

void InputAxes::SetDefinitions(std::vector<InputAxisDef> defs) {
    defs_ = std::move(defs);
    // Starts all axes at zero and keeps axes_ the same length as defs_, which the shared index in
    // Update relies on.
    axes_.assign(defs_.size(), Axis{});
    byName_.clear();
    for (size_t i = 0; i < defs_.size(); ++i) {
        const InputAxisDef& d = defs_[i];
        Axis& a = axes_[i];
        a.negative = Parse(d.negativeButton);
        a.positive = Parse(d.positiveButton);
        a.altNegative = Parse(d.altNegativeButton);
        a.altPositive = Parse(d.altPositiveButton);
        byName_[d.name].push_back(static_cast<int>(i));
    }
}

void InputAxes::Update(const Frame& frame, float dt) {
    for (size_t i = 0; i < defs_.size(); ++i) {
        const InputAxisDef& d = defs_[i];
        Axis& a = axes_[i];
        const float sign = d.invert ? -1.0f : 1.0f;
        switch (d.type) {
            case InputAxisType::KeyOrMouseButton: {
                const bool pos = Test(frame.held, a.positive) || Test(frame.held, a.altPositive);
                const bool neg = Test(frame.held, a.negative) || Test(frame.held, a.altNegative);
                // Opposite keys held together cancel to 0, and the value then falls back by
                // gravity.
                const float target = (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f);
                // Smoothing runs on the uninverted value so that snap compares like with like.
                float v = d.invert ? -a.value : a.value;
                if (target != 0) {
                    // Snap restarts from zero on a reversal. With v = 0.8, target -1, sensitivity
                    // 3 and dt 0.1, v becomes 0 and then -0.3; without snap it would be 0.5.
                    if (d.snap && v != 0 && (v > 0) != (target > 0)) v = 0;
                    v = Mathf::MoveTowards(v, target, d.sensitivity * dt);
                } else {
                    v = Mathf::MoveTowards(v, 0.0f, d.gravity * dt);
                }
                a.raw = target * sign;
                a.value = v * sign;
                break;
            }
            case InputAxisType::MouseMovement: {
                // Axis 0 is x, 1 is y and any other number the wheel. The delta already covers the
                // whole frame, so dt plays no part.
                float delta = d.axis == 0   ? frame.mouseDelta.x
                              : d.axis == 1 ? frame.mouseDelta.y
                                            : frame.scroll.y;
                a.raw = a.value = delta * d.sensitivity * sign;
                break;
            }
            case InputAxisType::JoystickAxis: {
                // An axis number outside the array reads as centred instead of indexing past its
                // end.
                float v = (d.axis >= 0 && d.axis < kJoystickAxes) ? frame.joystick[d.axis] : 0.0f;
                // Values outside the dead zone pass unscaled: with dead at 0.19, 0.18 becomes 0
                // and 0.2 stays 0.2.
                if (std::fabs(v) < d.dead) v = 0;
                a.raw = a.value = v * sign;
                break;
            }
        }
    }
}

void InputAxes::Reset() {
    for (Axis& a : axes_) a.value = a.raw = 0;
}

// Picks the strongest value among the definitions of a name, sign kept, instead of adding them:
// 0.4 from keys and -0.9 from a stick give -0.9. On a tie in size the earlier definition wins.
float InputAxes::Largest(std::string_view name, bool raw) const {
    auto it = byName_.find(name);
    if (it == byName_.end()) return 0;
    float best = 0;
    for (int i : it->second) {
        const float v = raw ? axes_[i].raw : axes_[i].value;
        if (std::fabs(v) > std::fabs(best)) best = v;
    }
    return best;
}

float InputAxes::Get(std::string_view name) const {
    return Largest(name, false);
}
float InputAxes::GetRaw(std::string_view name) const {
    return Largest(name, true);
}

// Looks at the positive and alternative positive keys; the negative ones do not count as the
// button.
bool InputAxes::Button(std::string_view name, const std::function<bool(KeyCode)>& test) const {
    auto it = byName_.find(name);
    if (it == byName_.end()) return false;
    for (int i : it->second)
        if (Test(test, axes_[i].positive) || Test(test, axes_[i].altPositive)) return true;
    return false;
}

}  // namespace engine
