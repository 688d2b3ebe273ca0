/*
 * Keeps one recorded manager and, once per frame, has the chosen source refill its typed input
 * slots. Awake collects the GameInput components found with the manager and picks the one whose
 * preset matches. GameUpdate then settles touch mode, clears old values, checks the preset again
 * and hands the slot array to the source. Touch mode is copied to InputWrapper before the source
 * runs, because wrapper reads branch on it. CustomInput and the touch controls reach the same
 * slots through Instance.
 */
#include "game/input/manager/InputManager.h"

#include "engine/core/Reflect.h"
#include "engine/input/Input.h"
#include "game/camera/utils/CameraInstance.h"
#include "game/input/manager/InputWrapper.h"
#include "game/input/manager/MobileSource.h"

namespace DunorGame::InputSystem {

namespace {

// Built on first use, so callers do not depend on the initialization order of globals.
engine::Ref<InputManager>& Recorded() {
    static engine::Ref<InputManager> instance;
    return instance;
}

}  // namespace

InputManager* InputManager::Instance() {
    if (InputManager* m = Recorded().Get()) return m;
    InputManager* m = CameraSystem::CameraInstance::CreateInstance<InputManager>("CameraInput");
    // Recorded here whether or not Awake has done so already, so the next call returns from the
    // first line.
    Recorded() = m;
    return m;
}

// Unlike Instance, this creates nothing, so callers can test for a manager without bringing one to
// life.
bool InputManager::HasInstance() {
    return Recorded().Get() != nullptr;
}

void InputManager::Awake() {
    // The first manager recorded stays; a later one sets up its own slots but is not returned by
    // Instance.
    if (!Recorded().Get()) Recorded() = this;
    for (int i = 0; i < kInputSlotCount; ++i) {
        inputs_[i] = Input{};
        inputs_[i].Type = static_cast<InputType>(i);
    }
    gameInputs_.clear();
    for (GameInput* g : GetComponents<GameInput>()) gameInputs_.push_back(g);
    // Needs gameInputs_ filled, since it searches that list.
    SetInputPreset(InputPreset);
    EnableInputGroup(InputGroup::All, true);
}

void InputManager::OnDestroy() {
    // A manager that was never the recorded one must not clear the record of another.
    if (Recorded().Get() == this) Recorded() = nullptr;
}

void InputManager::Start() {
    MobileInput = false;
}

// The first source with this preset wins. With no match both the current source and the
// InputPreset field stay as they were, so a failed switch leaves the old source running.
void InputManager::SetInputPreset(DunorGame::InputSystem::InputPreset preset) {
    for (const auto& g : gameInputs_)
        if (GameInput* source = g.Get(); source && source->PresetType() == preset) {
            currInput_ = source;
            InputPreset = preset;
            return;
        }
}

void InputManager::EnableInputGroup(InputGroup group, bool status) {
    // An empty range: with None the loop below runs zero times.
    int first = 0, last = -1;
    switch (group) {
        case InputGroup::CameraMove:
            first = 0, last = 5;
            break;
        case InputGroup::Character:
            first = 6, last = 16;
            break;
        case InputGroup::All:
            first = 0, last = kInputSlotCount - 1;
            break;
        case InputGroup::None:
            break;
    }
    // Only the Enabled flag changes; a value already in a slot stays valid until the array is
    // reset. Move has index 3, so disabling CameraMove blocks it as well.
    for (int i = first; i <= last; ++i) inputs_[i].Enabled = status;
}

void InputManager::ResetInputArray() {
    // Value and Enabled are kept. Clearing Valid is enough, because As then returns the caller's
    // fallback.
    for (Input& i : inputs_) i.Valid = false;
}

void InputManager::GameUpdate() {
    // A device counts as mobile once it reports real touches; a desktop keeps the platform's input.
    if (!MobileInput && engine::Input::TouchSupported()) {
        // Latched, so StartHost runs on the switch to touch and not on each frame after it.
        MobileInput = true;
        if (IMobileSource::StartHost) IMobileSource::StartHost();
    }
    IsValid = true;
    InputWrapper::Mobile = MobileInput;
    GameInput* source = currInput_.Get();
    // Without a source nothing may keep a stale value.
    if (!source || source->ResetInputArray()) ResetInputArray();
    // InputPreset is a public field and may have been assigned directly, so the source is compared
    // with it each frame. While no source matches, the search is repeated every frame.
    if (!source || source->PresetType() != InputPreset) SetInputPreset(InputPreset);
    // Read again because SetInputPreset may just have replaced the source.
    if ((source = currInput_.Get())) source->UpdateInput(inputs_);
}

void InputManager::Register(engine::TypeRegistry& r) {
    r.Enum<InputType>("DunorGame.InputSystem.InputType", {{"Pan", InputType::Pan},
                                                          {"Zoom", InputType::Zoom},
                                                          {"Rotate", InputType::Rotate},
                                                          {"Move", InputType::Move},
                                                          {"Reset", InputType::Reset},
                                                          {"Aim", InputType::Aim},
                                                          {"Fire", InputType::Fire},
                                                          {"Crouch", InputType::Crouch},
                                                          {"Walk", InputType::Walk},
                                                          {"Sprint", InputType::Sprint},
                                                          {"Jump", InputType::Jump},
                                                          {"Die", InputType::Die},
                                                          {"WaypointPos", InputType::WaypointPos},
                                                          {"ShootRope", InputType::ShootRope},
                                                          {"MeleeArm", InputType::MeleeArm},
                                                          {"MeleeFoot", InputType::MeleeFoot},
                                                          {"Fly", InputType::Fly},
                                                          {"InputLast", InputType::InputLast}});
    r.Enum<InputGroup>("DunorGame.InputSystem.InputGroup", {{"CameraMove", InputGroup::CameraMove},
                                                            {"Character", InputGroup::Character},
                                                            {"All", InputGroup::All},
                                                            {"None", InputGroup::None}});
    // The type is written in full because inside this class the bare name InputPreset finds the
    // field.
    r.Enum<DunorGame::InputSystem::InputPreset>("DunorGame.InputSystem.InputPreset",
                                                {{"ThirdPerson", InputPreset::ThirdPerson},
                                                 {"RTS", InputPreset::RTS},
                                                 {"RPG", InputPreset::RPG},
                                                 {"Orbit", InputPreset::Orbit},
                                                 {"FPS", InputPreset::FPS},
                                                 {"Custom", InputPreset::Custom}});
    r.Type<InputManager>("DunorGame.InputSystem.InputManager")
        .Base<engine::Behaviour>()
        .Field("InputPreset", &InputManager::InputPreset)
        .Field("FilterInput", &InputManager::FilterInput);
}

}  // namespace DunorGame::InputSystem
