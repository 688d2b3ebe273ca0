/*
 * Gives GUI code the frame's event, control ids, mouse and keyboard capture, and conversion
 * between group and screen coordinates. The state lives in the GuiState of the UiModule, which
 * GuiBeginFrame resets before a pass; without a module, getters return neutral values and setters
 * do nothing. Rotation and scaling turn their pivot into screen pixels, then extend the shared
 * matrix that ControlScope applies to finished vertices.
 */
#include "engine/ui/GuiEvent.h"

#include "engine/core/Quaternion.h"
#include "engine/input/Input.h"
#include "engine/ui/GuiInternal.h"
#include "engine/ui/UiModule.h"

namespace engine {

GUIEvent& GUIEvent::Current() {
    static GUIEvent none;
    UiModule* m = UiModule::Instance();
    if (!m) {
        // Callers get a mutable reference and may have called Use() on it, so the fallback is
        // reset to a plain Repaint each time.
        none = GUIEvent{};
        return none;
    }
    return m->Gui().event;
}

Vector2 GUIEvent::MousePosition() const {
    return GUIUtility::ScreenToGUIPoint(screenMousePosition);
}

int GUIUtility::GetControlID(FocusType focus) {
    return GetControlID(0, focus);
}

int GUIUtility::GetControlID(int hint, FocusType) {
    UiModule* m = UiModule::Instance();
    if (!m) return 0;
    GuiState& s = m->Gui();
    // Positive, distinct per call within the pass, and the same for the same call next frame.
    const unsigned mixed =
        static_cast<unsigned>(hint) * 2654435761u + static_cast<unsigned>(++s.controlCounter);
    return static_cast<int>(mixed & 0x7FFFFFFF) | 1;
}

int GUIUtility::HotControl() {
    UiModule* m = UiModule::Instance();
    return m ? m->Gui().hotControl : 0;
}

void GUIUtility::SetHotControl(int id) {
    if (UiModule* m = UiModule::Instance()) m->Gui().hotControl = id;
}

bool GUIUtility::MouseOverGUI() {
    return PointOverGUI(Input::MousePosition());
}

bool GUIUtility::PointOverGUI(const Vector2& point) {
    UiModule* m = UiModule::Instance();
    if (!m) return false;
    // Both the areas and the screen height come from the last finished pass, so the answer does
    // not depend on how far the current pass has got.
    const GuiState& s = m->Gui();
    // The input module counts from the bottom, the GUI from the top.
    const Vector2 p{point.x, s.lastScreen.y - point.y};
    // The left and top edges count as inside, the right and bottom ones do not, so a point on the
    // border of two touching areas matches just one.
    for (const Rect& r : s.lastMouseAreas)
        if (p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height) return true;
    return false;
}

int GUIUtility::KeyboardControl() {
    UiModule* m = UiModule::Instance();
    return m ? m->Gui().keyboardControl : 0;
}

void GUIUtility::SetKeyboardControl(int id) {
    if (UiModule* m = UiModule::Instance()) m->Gui().keyboardControl = id;
}

Vector2 GUIUtility::GUIToScreenPoint(const Vector2& p) {
    UiModule* m = UiModule::Instance();
    if (!m || !m->Gui().inPass) return p;
    const ImVec2 s = gui::ToScreen(m->Gui(), p);
    return {s.x, s.y};
}

Vector2 GUIUtility::ScreenToGUIPoint(const Vector2& p) {
    UiModule* m = UiModule::Instance();
    // Inverse of GUIToScreenPoint: subtracts the innermost region's offset, or returns the point
    // unchanged outside a pass.
    if (!m || !m->Gui().inPass || m->Gui().regions.empty()) return p;
    const Vector2 o = m->Gui().regions.back().offset;
    return {p.x - o.x, p.y - o.y};
}

void GUIUtility::RotateAroundPivot(float angle, const Vector2& pivot) {
    UiModule* m = UiModule::Instance();
    if (!m) return;
    // In screen pixels (y down), so a positive angle turns clockwise as seen.
    const Vector2 p = GUIToScreenPoint(pivot);
    GuiState& s = m->Gui();
    // Read right to left: the existing matrix first, then pivot to origin, rotate, and back. The
    // new turn therefore acts on top of earlier transforms.
    s.matrix = Matrix4x4::Translate({p.x, p.y, 0}) * Matrix4x4::Rotate(Quaternion::Euler(0, 0, angle)) *
               Matrix4x4::Translate({-p.x, -p.y, 0}) * s.matrix;
}

void GUIUtility::ScaleAroundPivot(const Vector2& scale, const Vector2& pivot) {
    UiModule* m = UiModule::Instance();
    if (!m) return;
    const Vector2 p = GUIToScreenPoint(pivot);
    GuiState& s = m->Gui();
    // With scale 2 and pivot (100, 100), the point (110, 100) becomes (10, 0), then (20, 0), and
    // ends at (120, 100).
    s.matrix = Matrix4x4::Translate({p.x, p.y, 0}) * Matrix4x4::Scale({scale.x, scale.y, 1}) *
               Matrix4x4::Translate({-p.x, -p.y, 0}) * s.matrix;
}

}  // namespace engine
