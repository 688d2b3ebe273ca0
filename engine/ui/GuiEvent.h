#pragma once

#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector2.h"
#include "engine/input/KeyCode.h"

namespace engine {

enum class GUIEventType {
    MouseDown = 0,
    MouseUp = 1,
    MouseMove = 2,
    MouseDrag = 3,
    KeyDown = 4,
    KeyUp = 5,
    ScrollWheel = 6,
    Repaint = 7,
    Layout = 8,
    Used = 12,
    Ignore = 11
};

// What happened for the GUI this frame. OnGUI runs once per frame, so the frame's most telling
// event stands for it: a mouse press, else a release, the wheel, a key press or release, a drag or
// a move; otherwise Repaint. A press and release in one frame read as the press, then the release
// in the next frame.
class GUIEvent {
  public:
    static GUIEvent& Current();

    GUIEventType type = GUIEventType::Repaint;
    int button = 0;
    int clickCount = 0;
    KeyCode keyCode = KeyCode::None;
    char32_t character = 0;
    Vector2 delta;
    bool shift = false, control = false, alt = false;

    // Pixels from the top-left, in the current group's frame.
    Vector2 MousePosition() const;
    bool IsMouse() const { return type <= GUIEventType::MouseDrag || type == GUIEventType::ScrollWheel; }
    bool IsKey() const { return type == GUIEventType::KeyDown || type == GUIEventType::KeyUp; }
    void Use() { type = GUIEventType::Used; }
    // Screen pixels from the top-left, before groups.
    Vector2 screenMousePosition;
};

enum class FocusType { Keyboard = 1, Passive = 2 };

// Control ids, mouse capture, and the GUI matrix helpers.
class GUIUtility {
  public:
    // Ids count up in call order within a frame, so the same call gets the same id each frame.
    static int GetControlID(FocusType focus);
    static int GetControlID(int hint, FocusType focus);
    // The control holding the mouse (0 = none); code sets and clears it.
    static int HotControl();
    static void SetHotControl(int id);
    // Whether the mouse is over a window or a control (a button, toggle, slider, field) that the last
    // GUI pass drew; a press there is the GUI's, not the world's. Labels, boxes and pictures let the
    // mouse through.
    static bool MouseOverGUI();
    // The same for a point in the input module's pixels (bottom-left origin).
    static bool PointOverGUI(const Vector2& point);
    static int KeyboardControl();
    static void SetKeyboardControl(int id);
    // Degrees clockwise on screen, around a point of the current group.
    static void RotateAroundPivot(float angle, const Vector2& pivot);
    static void ScaleAroundPivot(const Vector2& scale, const Vector2& pivot);
    static Vector2 GUIToScreenPoint(const Vector2& p);
    static Vector2 ScreenToGUIPoint(const Vector2& p);
};

}  // namespace engine
