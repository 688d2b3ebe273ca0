#pragma once

#include <array>
#include <variant>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace DunorGame::InputSystem {

// Slot index = value.
enum class InputType {
    Pan = 0,
    Zoom = 1,
    Rotate = 2,
    Move = 3,
    Reset = 4,
    Aim = 5,
    Fire = 6,
    Crouch = 7,
    Walk = 8,
    Sprint = 9,
    Jump = 10,
    Die = 11,
    WaypointPos = 12,
    ShootRope = 13,
    MeleeArm = 14,
    MeleeFoot = 15,
    Fly = 16,
    InputLast = 17,
};

constexpr int kInputSlotCount = static_cast<int>(InputType::InputLast) + 1;

// One typed input slot; readers ignore it while it is not Valid.
struct Input {
    using Boxed = std::variant<std::monostate, bool, float, engine::Vector2, engine::Vector3>;
    bool Valid = false;
    InputType Type = InputType::Pan;
    Boxed Value;
    bool Enabled = true;
};

// The typed input slots that the camera modes and the player read. The sources that fill them come
// with the input layer; until then a slot holds what was last set and GameUpdate only marks the
// manager ready.
class InputManager : public engine::Behaviour {
  public:
    InputManager();

    // The recorded instance, else the one under the camera root (made there as "CameraInput").
    static InputManager* Instance();

    bool IsValid = false;

    void Awake() override;
    void OnDestroy() override;
    void GameUpdate();

    Input& GetInput(InputType type) { return inputs_[static_cast<size_t>(type)]; }
    // The slot's value as T when the slot is valid and holds a T, else the default.
    template <class T>
    T GetInput(InputType type, T defaultValue) const {
        const Input& slot = inputs_[static_cast<size_t>(type)];
        if (!slot.Valid) return defaultValue;
        if (const T* v = std::get_if<T>(&slot.Value)) return *v;
        return defaultValue;
    }
    // Writes a slot and marks it valid, as a source does.
    template <class T>
    void SetInput(InputType type, T value) {
        Input& slot = inputs_[static_cast<size_t>(type)];
        if (!slot.Enabled) return;
        slot.Value = value;
        slot.Valid = true;
    }
    void ResetInputArray();

    static void Register(engine::TypeRegistry& r);

  private:
    std::array<Input, kInputSlotCount> inputs_;
    static inline engine::Ref<InputManager> instance_;
};

void RegisterInputManagerTypes(engine::TypeRegistry& r);

}  // namespace DunorGame::InputSystem
