#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/ui/EventData.h"
#include "engine/ui/VirtualControls.h"

namespace engine {
class RectTransform;
}

namespace DunorGame::InputSystem {

// A floating stick and a pad in one: the thumb and base jump to the finger, the stick value is the
// thumb's offset from the base (the base follows beyond MovementRange), the pad value the finger's
// motion. Axes are registered while enabled.
class JoyPad : public engine::Behaviour,
               public engine::IPointerDownHandler,
               public engine::IPointerUpHandler {
  public:
    enum class ControlStyle { Absolute = 0, Relative = 1, Swipe = 2, Look = 3 };

    int MovementRange = 100;
    engine::Ref<engine::GameObject> Thumb;
    engine::Ref<engine::GameObject> Base;
    engine::AxisOption AxesToUse = engine::AxisOption::Both;
    std::string HorizontalAxisName = "Horizontal";
    std::string VerticalAxisName = "Vertical";
    ControlStyle PadControlStyle = ControlStyle::Swipe;
    bool UseJoy = true;
    bool UsePad = true;
    float JoySensitivity = 1.0f;
    // The dead zone as a fraction of MovementRange.
    float JoySensitivityLimit = 0.0f;
    float Multipler = 1.0f;

    void Awake() override;
    void Start() override { FirstFrameStep(); }
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;

    // The before-first-frame step, also run by a LookControlsSwitcher for a pad it keeps disabled.
    void FirstFrameStep();
    void ResetJoypadPosition();
    void UpdateVirtualAxes(const engine::Vector3& value);
    // The finger that pressed, found by its id. While that finger is missing from the touch list
    // (it lifted and its pointer-up is still to come) the last position holds, so a second finger
    // lifting elsewhere never makes this pad jump.
    engine::Vector3 GetInputPosition();
    engine::Vector3 GetJoyValue(const engine::Vector3& offset) const;
    // sign(q) x clamp(|q| - L x R, 0, (1 - L) x R) / (1 - L): pixels, with the dead zone cut out.
    static float ClampTwoSided(float subject, float maximum, float deadZone);

    bool Dragging() const { return dragging_; }
    int PointerId() const { return id_; }
    const engine::Vector3& PointerDelta() const { return pointerDelta_; }

    static void Register(engine::TypeRegistry& registry);

  private:
    void Release();

    bool useX_ = false;
    bool useY_ = false;
    std::string registeredX_;
    std::string registeredY_;
    engine::RectTransform* thumb_ = nullptr;
    engine::RectTransform* base_ = nullptr;
    engine::Vector2 thumbStart_;
    engine::Vector2 baseStart_;
    bool startsTaken_ = false;
    engine::Vector3 onDownPosition_;
    engine::Vector3 previousTouchPos_;
    engine::Vector3 lastInputPos_;
    engine::Vector3 pointerDelta_;
    bool dragging_ = false;
    int id_ = -1;
    float maxScreenSide_ = 1.0f;
};

}  // namespace DunorGame::InputSystem
