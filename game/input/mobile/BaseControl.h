#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "game/input/mobile/TouchProcessor.h"

namespace DunorGame::InputSystem {

enum class ControlType { None = 0, Stick = 1, CameraPanel = 2, Button = 3, Zoom = 4, Rotate = 5, Pan = 6 };
// Which half of the screen a touch must start in to be taken.
enum class ControlSide { Left = 0, Right = 1, Arbitrary = 2 };

// One self-drawn touch control on the MobileControls host. Position and Size are fractions of the
// screen; InputKey0 and InputKey1 are the names it answers to (the x and y axes of sticks and panels).
class BaseControl : public engine::Behaviour {
  public:
    engine::Vector2 Position;
    engine::Vector2 Size;
    bool PreserveTextureRatio = true;
    ControlSide Side = ControlSide::Left;
    // An InputGroup value disabled while the control is touched; 3 (None) disables nothing.
    int DisableInputGroup = 3;
    int TouchIndex = -1;
    int TouchIndexAux = -1;
    std::string InputKey0;
    std::string InputKey1;
    bool HideGUI = false;
    int Priority = 1;
    float OperationTimer = 0.0f;
    bool Active = false;
    bool Operating = false;
    int Operations = 0;

    virtual ControlType Type() const = 0;
    virtual void Init(TouchProcessor* processor) { touchProcessor = processor; }
    virtual void GameUpdate() {}
    virtual void Draw() {}
    virtual engine::Vector2 GetInputAxis() const { return {}; }
    virtual void AbortUpdateOtherControls() {}
    // Takes the first free touch that started on this control's half of the screen.
    virtual void DetectTouches();
    virtual void OnTouchDown();
    virtual void OnTouchUp();

    // Position and Size in screen pixels, measured from the top.
    engine::Rect ScreenRect() const;
    // A point (y from the bottom) inside ScreenRect.
    bool Contains(const engine::Vector2& point) const;
    bool OnMySide(const engine::Vector2& point) const;

    static void Register(engine::TypeRegistry& registry);

  protected:
    SimTouch* Tracked(int index) const;

    TouchProcessor* touchProcessor = nullptr;
};

}  // namespace DunorGame::InputSystem
