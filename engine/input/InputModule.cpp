#include "engine/input/InputModule.h"

#include "engine/core/Time.h"
#include "engine/input/InputState.h"

namespace engine {

namespace {
InputModule* g_instance = nullptr;
}

// Both live in InputSdl.cpp, the only file that sees SDL.
int ConnectInputToWindow(InputModule* module);
void DisconnectInputFromWindow(int token);
bool DeviceHasTouchScreen();

InputModule::InputModule() : state_(std::make_unique<InputState>()) {
    g_instance = this;
    method = DeviceHasTouchScreen() ? ActiveInputMethod::Touch : ActiveInputMethod::Hardware;
    eventToken_ = ConnectInputToWindow(this);
}

InputModule::~InputModule() {
    DisconnectInputFromWindow(eventToken_);
    if (g_instance == this) g_instance = nullptr;
}

InputModule* InputModule::Install(Runtime& runtime) {
    if (auto* existing = runtime.GetModule<InputModule>()) return existing;
    return static_cast<InputModule*>(runtime.AddModule(std::make_unique<InputModule>(), kOrder));
}

InputModule* InputModule::Instance() {
    return Runtime::Current() ? g_instance : nullptr;
}

void InputModule::BeginFrame() {
    sampling_ = true;
    state_->BeginFrame(Time::FrameCount(), Time::UnscaledDeltaTime(), Runtime::Get().TimeData().unscaledTime);
    sampling_ = false;
}

void InputModule::OnQuit() {
    lockState = CursorLockMode::None;
    cursorVisible = true;
    ApplyCursor();
}

}  // namespace engine
