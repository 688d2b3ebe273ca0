#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/input/Cursor.h"
#include "engine/input/VirtualInput.h"

namespace engine {

class InputState;

// Owns the input state of a runtime: applies device and scripted events at the start of each frame
// (module order 100, before the fixed steps) and keeps the virtual axes and buttons.
class InputModule final : public RuntimeModule {
  public:
    static constexpr int kOrder = 100;

    InputModule();
    ~InputModule() override;

    // Adds the module to the runtime, or returns the one it has. Loaded project settings give
    // their axes at once.
    static InputModule* Install(Runtime& runtime);
    // The axes of the project settings' "inputAxes" section (entries that cannot be read are logged
    // and left out); false, keeping the current axes, when there is no such section.
    bool ApplyProjectSettings();
    // The module of the current runtime, or null.
    static InputModule* Instance();

    const char* Name() const override { return "Input"; }
    void BeginFrame() override;
    void OnQuit() override;

    // Translates one SDL event (a const SDL_Event*) into pending input. The window's event handler
    // calls it; it is public so that anything pumping SDL itself can feed the module.
    void HandleSdlEvent(const void* sdlEvent);

    InputState& State() { return *state_; }

    struct VirtualAxis {
        float value = 0;
        int references = 0;
        bool tied = false;
    };
    // Frames in which a press or release reads as "down" or "up".
    struct VirtualButton {
        bool held = false;
        int references = 0;
        int downFrame = -100;
        int upFrame = -100;
    };
    std::map<std::string, VirtualAxis, std::less<>>& VirtualAxes() { return virtualAxes_; }
    std::map<std::string, VirtualButton, std::less<>>& VirtualButtons() { return virtualButtons_; }
    std::set<std::string, std::less<>>& WarnedAxes() { return warnedAxes_; }
    ActiveInputMethod method = ActiveInputMethod::Hardware;
    // True while the frame's events are applied (scripted actions run then).
    bool Sampling() const { return sampling_; }

    CursorLockMode lockState = CursorLockMode::None;
    bool cursorVisible = true;
    // Pushes the cursor state to SDL when a window exists.
    void ApplyCursor();

  private:
    std::unique_ptr<InputState> state_;
    std::map<std::string, VirtualAxis, std::less<>> virtualAxes_;
    std::map<std::string, VirtualButton, std::less<>> virtualButtons_;
    std::set<std::string, std::less<>> warnedAxes_;
    int eventToken_ = -1;
    bool sampling_ = false;
};

}  // namespace engine
