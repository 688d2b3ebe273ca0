#include "game/input/manager/InputManager.h"

#include "engine/core/Reflect.h"
#include "game/camera/utils/CameraInstance.h"

namespace DunorGame::InputSystem {

InputManager::InputManager() {
    for (int i = 0; i < kInputSlotCount; ++i)
        inputs_[static_cast<size_t>(i)].Type = static_cast<InputType>(i);
}

InputManager* InputManager::Instance() {
    if (InputManager* living = instance_.Get()) return living;
    InputManager* made = CameraSystem::CameraInstance::CreateInstance<InputManager>("CameraInput");
    instance_ = made;
    return made;
}

void InputManager::Awake() {
    if (!instance_.Get()) instance_ = this;
}

void InputManager::OnDestroy() {
    if (instance_.Get() == this) instance_ = nullptr;
}

void InputManager::GameUpdate() {
    IsValid = true;
}

void InputManager::ResetInputArray() {
    for (Input& slot : inputs_) slot.Valid = false;
}

void InputManager::Register(engine::TypeRegistry& r) {
    r.Type<InputManager>("DunorGame.InputSystem.InputManager").Base<engine::Behaviour>();
}

void RegisterInputManagerTypes(engine::TypeRegistry& r) {
    InputManager::Register(r);
}

}  // namespace DunorGame::InputSystem
