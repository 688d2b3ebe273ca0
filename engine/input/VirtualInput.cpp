/*
 * Keeps named axes and buttons that on-screen controls write and merges them with the hardware
 * input of the same name when they are read. The state lives in the InputModule instance, so
 * without one the writes do nothing and the merged reads return the hardware value. Registration
 * is counted by reference, and button edges are stored as frame numbers that are compared with the
 * current frame, so nothing has to reset them.
 */
#include "engine/input/VirtualInput.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"

namespace engine {

namespace {

InputModule* M() {
    return InputModule::Instance();
}

// The frame whose reads see an edge made now: this one while its input is being sampled (scripted
// actions), else the next.
int EdgeFrame(const InputModule& m) {
    return Time::FrameCount() + (m.Sampling() ? 0 : 1);
}

// Compares magnitudes but returns the signed value: -0.8 against 0.5 gives -0.8. On a tie the
// first argument wins, which GetAxis makes the virtual value.
float Larger(float a, float b) {
    return std::fabs(a) >= std::fabs(b) ? a : b;
}

}  // namespace

void VirtualInput::SetActiveInputMethod(ActiveInputMethod method) {
    if (InputModule* m = M()) m->method = method;
}

ActiveInputMethod VirtualInput::GetActiveInputMethod() {
    InputModule* m = M();
    return m ? m->method : ActiveInputMethod::Hardware;
}

// Only the first registration decides whether the axis is tied; later ones just add a reference
// and leave the flag and the current value alone.
void VirtualInput::RegisterAxis(std::string_view name, bool tiedToHardware) {
    InputModule* m = M();
    if (!m) return;
    auto& axes = m->VirtualAxes();
    auto it = axes.find(name);
    if (it == axes.end()) {
        it = axes.emplace(std::string(name), InputModule::VirtualAxis{}).first;
        it->second.tied = tiedToHardware;
    }
    ++it->second.references;
}

// Each call gives back one reference, so an axis registered twice survives the first call and is
// erased by the second. An unknown name is ignored.
void VirtualInput::UnregisterAxis(std::string_view name) {
    InputModule* m = M();
    if (!m) return;
    auto& axes = m->VirtualAxes();
    auto it = axes.find(name);
    if (it != axes.end() && --it->second.references <= 0) axes.erase(it);
}

bool VirtualInput::AxisExists(std::string_view name) {
    InputModule* m = M();
    return m && m->VirtualAxes().find(name) != m->VirtualAxes().end();
}

void VirtualInput::SetAxis(std::string_view name, float value) {
    InputModule* m = M();
    if (!m) return;
    auto it = m->VirtualAxes().find(name);
    if (it == m->VirtualAxes().end()) {
        // insert reports true only for a name not yet in the set, which limits the warning to once
        // per name even if a control writes every frame.
        if (m->WarnedAxes().insert(std::string(name)).second)
            Log::Warning("There is no virtual axis called " + std::string(name) + " registered");
        return;
    }
    it->second.value = value;
}

float VirtualInput::VirtualAxisValue(std::string_view name) {
    InputModule* m = M();
    if (!m) return 0;
    auto it = m->VirtualAxes().find(name);
    return it == m->VirtualAxes().end() ? 0.0f : it->second.value;
}

void VirtualInput::RegisterButton(std::string_view name) {
    InputModule* m = M();
    if (!m) return;
    auto& buttons = m->VirtualButtons();
    auto it = buttons.find(name);
    if (it == buttons.end()) it = buttons.emplace(std::string(name), InputModule::VirtualButton{}).first;
    ++it->second.references;
}

void VirtualInput::UnregisterButton(std::string_view name) {
    InputModule* m = M();
    if (!m) return;
    auto& buttons = m->VirtualButtons();
    auto it = buttons.find(name);
    if (it != buttons.end() && --it->second.references <= 0) buttons.erase(it);
}

bool VirtualInput::ButtonExists(std::string_view name) {
    InputModule* m = M();
    return m && m->VirtualButtons().find(name) != m->VirtualButtons().end();
}

void VirtualInput::SetButtonDown(std::string_view name) {
    InputModule* m = M();
    if (!m) return;
    // The implicit registration counts as a reference like any other, and it guarantees that the
    // find below succeeds.
    if (!ButtonExists(name)) RegisterButton(name);
    InputModule::VirtualButton& b = m->VirtualButtons().find(name)->second;
    // A repeated press while held must not move downFrame, or the button would read as newly
    // pressed again.
    if (b.held) return;
    b.held = true;
    // Pressed in frame 10 outside sampling, the button gets downFrame 11 and reads down in frame
    // 11 only. If it is also released in frame 10, both edges show in frame 11 although held is
    // already false.
    b.downFrame = EdgeFrame(*m);
}

void VirtualInput::SetButtonUp(std::string_view name) {
    InputModule* m = M();
    if (!m) return;
    if (!ButtonExists(name)) RegisterButton(name);
    InputModule::VirtualButton& b = m->VirtualButtons().find(name)->second;
    // Releasing a button that is not held leaves no up edge, though the button is registered by
    // now.
    if (!b.held) return;
    b.held = false;
    b.upFrame = EdgeFrame(*m);
}

float VirtualInput::GetAxis(std::string_view name, bool raw) {
    const float hardware = raw ? Input::GetAxisRaw(name) : Input::GetAxis(name);
    InputModule* m = M();
    if (!m) return hardware;
    auto it = m->VirtualAxes().find(name);
    if (it == m->VirtualAxes().end()) return hardware;
    const InputModule::VirtualAxis& a = it->second;
    // In Hardware mode the larger magnitude wins for tied and untied axes alike; the tied flag
    // matters only in Touch mode, where an untied axis at 0 hides a hardware value of 1.
    if (m->method == ActiveInputMethod::Hardware || a.tied) return Larger(a.value, hardware);
    return a.value;
}

bool VirtualInput::GetButton(std::string_view name) {
    const bool hardware = Input::GetButton(name);
    InputModule* m = M();
    if (!m) return hardware;
    auto it = m->VirtualButtons().find(name);
    if (it == m->VirtualButtons().end()) return hardware;
    // Buttons have no tied flag: in Touch mode a registered button ignores the hardware one of the
    // same name, and the two edge reads below follow the same rule.
    return it->second.held || (m->method == ActiveInputMethod::Hardware && hardware);
}

bool VirtualInput::GetButtonDown(std::string_view name) {
    const bool hardware = Input::GetButtonDown(name);
    InputModule* m = M();
    if (!m) return hardware;
    auto it = m->VirtualButtons().find(name);
    if (it == m->VirtualButtons().end()) return hardware;
    return it->second.downFrame == Time::FrameCount() ||
           (m->method == ActiveInputMethod::Hardware && hardware);
}

bool VirtualInput::GetButtonUp(std::string_view name) {
    const bool hardware = Input::GetButtonUp(name);
    InputModule* m = M();
    if (!m) return hardware;
    auto it = m->VirtualButtons().find(name);
    if (it == m->VirtualButtons().end()) return hardware;
    return it->second.upFrame == Time::FrameCount() || (m->method == ActiveInputMethod::Hardware && hardware);
}

// Drops entries whatever their reference count; a later unregistration of a dropped name finds
// nothing and does nothing. The set of names already warned about is kept.
void VirtualInput::Clear() {
    if (InputModule* m = M()) {
        m->VirtualAxes().clear();
        m->VirtualButtons().clear();
    }
}

}  // namespace engine
