#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/ui/EventData.h"

namespace engine {
class RectTransform;
}

namespace DunorGame::InputSystem {

// A steering wheel: dragging round its rim turns it up to full lock either way; released, it turns
// back towards the centre in physics steps. The angle over full lock is the axis value.
class Wheel : public engine::Behaviour,
              public engine::IPointerDownHandler,
              public engine::IDragHandler,
              public engine::IPointerUpHandler,
              public engine::IInitializePotentialDragHandler {
  public:
    engine::Ref<engine::GameObject> WheelImage;
    // Degrees of full lock either way.
    float MaxMinRotationAngle = 540.0f;
    float WheelMoveSmoothness = 1.0f;
    std::string horizontalAxisName = "Horizontal";

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void FixedUpdate() override { TurnWheel(); }
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnInitializePotentialDrag(engine::PointerEventData& e) override { e.useDragThreshold = false; }

    void TurnWheel();
    void UpdateVirtualAxes(float angle);

    float CurrentAngle() const { return _currWheelAngle; }
    bool IsSteering() const { return _isSteering; }
    float WheelRadius() const { return _wheelRadius; }

    static void Register(engine::TypeRegistry& registry);

  private:
    void Drag(const engine::Vector2& pointer);

    engine::Vector3 _startPos;
    engine::Vector3 _wheelStartPos;
    engine::Vector3 _tempWheelPos;
    float _wheelRadius = 0.0f;
    bool _isSteering = false;
    float _currWheelAngle = 0.0f;
    float _angleNew = 0.0f;
    engine::RectTransform* wheel_ = nullptr;
    std::string registered_;
};

}  // namespace DunorGame::InputSystem
