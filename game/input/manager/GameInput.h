#pragma once

#include <array>

#include "engine/core/Component.h"
#include "game/input/manager/InputFilter.h"
#include "game/input/manager/InputSlots.h"

namespace DunorGame::InputSystem {

using InputArray = std::array<Input, kInputSlotCount>;

// An input source: turns raw input into the typed slots while its preset is the manager's.
class GameInput : public engine::Behaviour {
  public:
    // Seconds since the last click, for the sources that tell double clicks.
    float doubleClickTimeout = 0.0f;

    virtual InputPreset PresetType() const = 0;
    virtual void UpdateInput(InputArray& inputs) = 0;

    // Stores the value in an enabled slot and marks it valid; a disabled slot is left alone.
    static void SetInput(InputArray& inputs, InputType type, const InputValue& value);
    // The nearest solid hit of a ray from the game camera through a screen point. False, with the
    // zero vector, when nothing solid was hit (a ray through triggers or ignored objects only) or the
    // point is on a window or button of the immediate GUI, which takes the click.
    static bool FindWaypointPosition(const engine::Vector2& screenPos, engine::Vector3& worldPos);

    // Every slot is made invalid before each update while set.
    bool ResetInputArray() const { return resetInputArray_; }
    void SetResetInputArray(bool reset) { resetInputArray_ = reset; }

    void Awake() override { resetInputArray_ = true; }

  protected:
    // "Zero" and "at rest" below the smallest positive float.
    static bool IsZero(float v);
    static bool AtRest(const engine::Vector2& v);
    static engine::Vector2 RightStick();
    // The right stick, or the mouse while the cursor is locked and the stick rests.
    static engine::Vector2 LookInput();

    InputFilter mouseFilter{10, 0.5f};
    InputFilter padFilter{10, 0.6f};
    bool resetInputArray_ = true;
};

}  // namespace DunorGame::InputSystem
