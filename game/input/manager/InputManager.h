#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/input/manager/GameInput.h"
#include "game/input/manager/InputSlots.h"

namespace DunorGame::InputSystem {

// The typed input slots of the frame, written once per frame by the active source (chosen by
// InputPreset) and read by the player and the camera modes.
class InputManager : public engine::Behaviour {
  public:
    static constexpr float DoubleClickTimeout = 0.25f;

    DunorGame::InputSystem::InputPreset InputPreset = DunorGame::InputSystem::InputPreset::ThirdPerson;
    bool MobileInput = false;
    // The strategy and orbit sources pan with the filtered mouse when set.
    bool FilterInput = false;
    // False until the first update; physics-step readers skip their input step until then.
    bool IsValid = false;

    // The recorded manager, else the one under the camera root "GameCamera", else a new
    // "CameraInput" child of that root (which then carries no source).
    static InputManager* Instance();
    static bool HasInstance();

    Input& GetInput(InputType type) { return inputs_[static_cast<size_t>(type)]; }
    template <class T>
    T GetInput(InputType type, const T& fallback) const {
        return inputs_[static_cast<size_t>(type)].As<T>(fallback);
    }
    // Writes an enabled slot and marks it valid, as a source does.
    template <class T>
    void SetInput(InputType type, T value) {
        GameInput::SetInput(inputs_, type, InputValue(value));
    }
    void SetInputPreset(DunorGame::InputSystem::InputPreset preset);
    void EnableInputGroup(InputGroup group, bool status);
    void ResetInputArray();
    InputArray& GetInputArray() { return inputs_; }
    GameInput* GetInputPresetCurrent() const { return currInput_.Get(); }
    const std::vector<engine::Ref<GameInput>>& GameInputs() const { return gameInputs_; }

    // Once per frame, before the active camera mode runs; the camera manager calls it.
    void GameUpdate();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    InputArray inputs_;
    std::vector<engine::Ref<GameInput>> gameInputs_;
    engine::Ref<GameInput> currInput_;
};

}  // namespace DunorGame::InputSystem
