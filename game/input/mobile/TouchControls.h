#pragma once

#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "game/input/manager/InputFilter.h"
#include "game/input/mobile/BaseControl.h"

namespace DunorGame::InputSystem {

enum class ButtonState { Pressed = 0, Begin = 1, End = 2, None = 3 };

// A touch button over its rectangle. A release is reported (End) only for a press shorter than
// HoldTimeout, unless HoldDrag is set.
class Button : public BaseControl {
  public:
    bool Toggle = false;
    bool HoldDrag = false;
    bool InvalidateOnDrag = false;
    float HoldTimeout = 0.3f;
    engine::Ref<engine::Texture2D> TextureDefault;
    engine::Ref<engine::Texture2D> TexturePressed;
    ButtonState State = ButtonState::None;
    bool pressed = false;

    ControlType Type() const override { return ControlType::Button; }
    void Init(TouchProcessor* processor) override;
    void GameUpdate() override;
    void Draw() override;

    static void Register(engine::TypeRegistry& registry);

  private:
    engine::Vector2 startTouch_;
};

// A stick under a touch taken on its side of the screen; the response grows with the square of the
// distance from where the finger went down.
class Stick : public BaseControl {
  public:
    float CircleSize = 160.0f;
    float HitSize = 32.0f;
    engine::Ref<engine::Texture2D> MoveControlsCircle;
    engine::Ref<engine::Texture2D> MoveControlsHit;
    float Sensitivity = 1.0f;

    ControlType Type() const override { return ControlType::Stick; }
    void GameUpdate() override;
    void Draw() override;
    engine::Vector2 GetInputAxis() const override { return input_; }

    static void Register(engine::TypeRegistry& registry);

  private:
    engine::Vector2 input_;
};

// A look panel: the tracked finger's motion per scan, scaled and smoothed.
class CameraPanel : public BaseControl {
  public:
    engine::Vector2 Sensitivity{0.5f, 0.5f};

    ControlType Type() const override { return ControlType::CameraPanel; }
    void GameUpdate() override;
    engine::Vector2 GetInputAxis() const override { return input_; }

    static void Register(engine::TypeRegistry& registry);

  private:
    InputFilter cameraFilter_{10, 0.5f};
    engine::Vector2 input_;
};

}  // namespace DunorGame::InputSystem
