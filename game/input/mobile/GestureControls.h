#pragma once

#include "game/input/mobile/BaseControl.h"

namespace DunorGame::InputSystem {

// Two fingers that started in the rectangle: ZoomDelta is how much closer they came this frame.
class Zoom : public BaseControl {
  public:
    float ZoomDelta = 0.0f;
    float Sensitivity = 1.0f;
    bool ReverseZoom = false;

    ControlType Type() const override { return ControlType::Zoom; }
    void GameUpdate() override;
    void Draw() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    float lastDistance_ = 0.0f;
};

// Two fingers that started in the rectangle: RotateAngle follows the turn of the line between them,
// per frame (not scaled by the frame time).
class Rotate : public BaseControl {
  public:
    float RotateAngle = 0.0f;
    float Sensitivity = 1.0f;

    ControlType Type() const override { return ControlType::Rotate; }
    void GameUpdate() override;
    void Draw() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    engine::Vector2 lastVector_;
    bool hasLast_ = false;
};

// One finger pans at once; two pan only after moving the same way for a few frames, and fingers that
// move apart block two-finger panning for a second.
class Pan : public BaseControl {
  public:
    engine::Vector2 PanPosition;
    float Sensitivity = 1.0f;
    bool DoublePan = true;

    ControlType Type() const override { return ControlType::Pan; }
    void Init(TouchProcessor* processor) override;
    void GameUpdate() override;
    void Draw() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    engine::Vector2 offset_;
    engine::Vector2 start0_;
    engine::Vector2 start1_;
    float negTimeout_ = 0.0f;
};

}  // namespace DunorGame::InputSystem
