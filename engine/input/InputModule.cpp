/*
 * Connects device and scripted input to a runtime. The constructor publishes the module through a
 * pointer shared by this file and hooks it to the window, whose events collect in the InputState
 * until BeginFrame applies them. Installing also brings in the axes of project settings that are
 * already loaded, and the destructor undoes the hook.
 */
#include "engine/input/InputModule.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/ProjectSettings.h"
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
    // A module created later may have taken over the pointer, so it is cleared only when it still
    // refers to this one.
    if (g_instance == this) g_instance = nullptr;
}

InputModule* InputModule::Install(Runtime& runtime) {
    if (auto* existing = runtime.GetModule<InputModule>()) return existing;
    auto* m = static_cast<InputModule*>(runtime.AddModule(std::make_unique<InputModule>(), kOrder));
    if (ProjectSettings::IsLoaded()) m->ApplyProjectSettings();
    return m;
}

bool InputModule::ApplyProjectSettings() {
    const Json* section = ProjectSettings::Section("inputAxes");
    if (!section) return false;
    std::vector<std::string> errors;
    std::vector<InputAxisDef> axes = InputAxisDef::ListFromJson(*section, &errors);
    for (const std::string& e : errors) Log::Error("project settings: " + e);
    // The new list replaces the old one whole, even when some entries were reported as unreadable.
    state_->Axes().SetDefinitions(std::move(axes));
    return true;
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
    // Both fields are set before ApplyCursor because it reads them.
    lockState = CursorLockMode::None;
    cursorVisible = true;
    ApplyCursor();
}

}  // namespace engine
