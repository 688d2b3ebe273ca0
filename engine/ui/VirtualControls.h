#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/ui/EventData.h"

namespace engine {

enum class AxisOption { Both = 0, OnlyHorizontal = 1, OnlyVertical = 2 };

// An on-screen stick: while enabled it registers its virtual axes; dragged, it moves with the
// pointer up to movementRange pixels from its rest place along each axis and writes -1..1; released,
// it springs back and writes 0.
class VirtualJoystick : public Behaviour,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IDragHandler {
  public:
    int movementRange = 100;
    AxisOption axesToUse = AxisOption::Both;
    std::string horizontalAxisName = "Horizontal";
    std::string verticalAxisName = "Vertical";

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

  private:
    void Write(const Vector3& position);
    bool UseX() const { return axesToUse != AxisOption::OnlyVertical; }
    bool UseY() const { return axesToUse != AxisOption::OnlyHorizontal; }

    Vector3 start_;
    bool dragging_ = false;
    int pointer_ = -1;
};

enum class TouchPadStyle { Absolute = 0, Relative = 1, Swipe = 2 };

// An area that, while pressed, writes its virtual axes every frame: the direction from the press
// point to the pointer (Absolute, Relative), or the pointer's movement of the frame (Swipe), times
// the sensitivities. Releasing writes 0.
class TouchPad : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IDragHandler,
                 public IInitializePotentialDragHandler {
  public:
    AxisOption axesToUse = AxisOption::Both;
    TouchPadStyle controlStyle = TouchPadStyle::Absolute;
    std::string horizontalAxisName = "Mouse X";
    std::string verticalAxisName = "Mouse Y";
    float Xsensitivity = 1.0f;
    float Ysensitivity = 1.0f;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }

    bool Dragging() const { return dragging_; }

  private:
    void Write(float x, float y);

    bool dragging_ = false;
    int pointer_ = -1;
    Vector2 center_;
    Vector2 previous_;
    Vector2 current_;
};

// A virtual button pressed while a pointer is down on its object; also callable by name from scene
// bindings (SetDownState, SetUpState, and the axis helpers for a named axis).
class ButtonHandler : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
  public:
    std::string Name;

    void SetDownState();
    void SetUpState();
    void SetAxisPositiveState();
    void SetAxisNeutralState();
    void SetAxisNegativeState();

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

  private:
    bool down_ = false;
    std::string registered_;
};

}  // namespace engine
