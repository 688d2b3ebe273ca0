/*
 * Turns tracked touches into button states, stick axes and camera motion, and draws the button and
 * the stick. Stick and CameraPanel let DetectTouches choose their finger, while Button searches
 * the touches itself for one that starts inside its rectangle. TouchIndex links a control to its
 * finger between frames, and -1 means none. The axis controls leave their result in input_, which
 * GetInputAxis returns until the next update.
 */
#include "game/input/mobile/TouchControls.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Reflect.h"
#include "engine/data/Device.h"
#include "engine/render/Texture.h"
#include "engine/ui/Gui.h"

namespace DunorGame::InputSystem {

using engine::Vector2;

namespace {

void DrawCentred(const engine::Ref<engine::Texture2D>& texture, const Vector2& centre, float size) {
    if (!texture) return;
    // Touch positions count y upwards and the GUI counts it downwards from the top. On a screen
    // 1080 high, a centre at (200, 300) with size 160 gives the corner (120, 700).
    const float h = static_cast<float>(engine::Screen::Height());
    engine::GUI::DrawTexture({centre.x - size / 2, h - centre.y - size / 2, size, size}, texture.Get());
}

}  // namespace

void Button::Init(TouchProcessor* processor) {
    BaseControl::Init(processor);
    // Set after the base Init so that this side is the one that stays.
    Side = ControlSide::Arbitrary;
}

void Button::GameUpdate() {
    if (!touchProcessor) return;
    const int active = touchProcessor->GetActiveTouchCount();
    bool finished = false;
    for (int i = 0; i < active && i < touchProcessor->GetTouchCount(); ++i) {
        SimTouch& t = touchProcessor->GetTouch(i);
        if (t.Status == TouchStatus::Start && Contains(t.StartPosition)) {
            // A toggle flips on each new touch and keeps that value after release; a plain button
            // is simply held down.
            pressed = Toggle ? !pressed : true;
            OnTouchDown();
            State = ButtonState::Begin;
            startTouch_ = t.StartPosition;
            TouchIndex = i;
        } else if (i == TouchIndex) {
            if (t.Status == TouchStatus::Stationary || t.Status == TouchStatus::Moving)
                State = ButtonState::Pressed;
            if (t.Status == TouchStatus::End) {
                State = ButtonState::End;
                finished = true;
            }
            if (t.Status == TouchStatus::Invalid) finished = true;
            // The distance is squared, so a drag of a little over 3 units from the start cancels
            // the press.
            if (InvalidateOnDrag && t.Status != TouchStatus::Invalid && t.Status != TouchStatus::Start &&
                (t.Position - startTouch_).SqrMagnitude() > 10.0f) {
                pressed = false;
                State = ButtonState::None;
            }
        }
    }
    // Release handling below runs when the tracked finger has finished or no touch is left at all.
    if (active != 0 && !finished) return;
    SimTouch* tracked = Tracked(TouchIndex);
    // With a HoldTimeout of 0.3, a release after 0.2 seconds keeps End, while one after 0.5
    // seconds becomes None unless HoldDrag is set.
    if (!tracked || (!HoldDrag && tracked->PressTime > HoldTimeout)) State = ButtonState::None;
    const bool wasTracking = tracked != nullptr;
    TouchIndex = -1;
    if (!Toggle && (wasTracking || pressed)) {
        pressed = false;
        OnTouchUp();
    }
}

void Button::Draw() {
    if (HideGUI) return;
    const engine::Ref<engine::Texture2D>& texture = pressed ? TexturePressed : TextureDefault;
    if (texture) engine::GUI::DrawTexture(ScreenRect(), texture.Get());
}

void Stick::GameUpdate() {
    DetectTouches();
    SimTouch* t = Tracked(TouchIndex);
    if (t && t->Status == TouchStatus::Invalid) {
        TouchIndex = -1;
        t = nullptr;
    }
    // Cleared first, so each early return below leaves the stick at rest.
    input_ = {};
    if (!t) return;
    Vector2 d = t->Position - t->StartPosition;
    const float length = d.Magnitude();
    if (length <= std::numeric_limits<float>::denorm_min()) return;
    if (Sensitivity < 1) {
        // Below 1 the direction turns towards screen-up by the fraction 1 - Sensitivity, the short way.
        const float angle = std::atan2(d.y, d.x);
        // The remainder keeps the turn within half a circle either way. With Sensitivity 0.5, a
        // finger to the right (angle 0) is turned by 45 degrees.
        const float toUp = std::remainder(1.5707963f - angle, 6.2831853f);
        const float turned = angle + toUp * (1 - std::max(Sensitivity, 0.0f));
        d = Vector2{std::cos(turned), std::sin(turned)} * length;
    }
    // The default sizes 160 and 32 give a radius of 64. A finger 32 to the right yields 32 * 32 /
    // 64 = 16, and 16 / 64 = 0.25; at 64 it reaches 1. Each axis is clamped by itself, so a
    // diagonal can reach (1, 1).
    const float r = CircleSize / 2 - HitSize / 2;
    if (r <= 0) return;
    const Vector2 scaled = d * length / r;
    input_ = {std::clamp(scaled.x, -r, r) / r, std::clamp(scaled.y, -r, r) / r};
}

void Stick::Draw() {
    if (HideGUI) return;
    const SimTouch* t = Tracked(TouchIndex);
    if (!t) return;
    DrawCentred(MoveControlsCircle, t->StartPosition, CircleSize);
    DrawCentred(MoveControlsHit, t->Position, HitSize);
}

void CameraPanel::GameUpdate() {
    DetectTouches();
    SimTouch* t = Tracked(TouchIndex);
    if (t && t->Status == TouchStatus::Invalid) {
        TouchIndex = -1;
        t = nullptr;
    }
    if (!t) {
        input_ = {};
        return;
    }
    // The filter gets samples only while a finger is tracked; without one the axis drops to zero
    // at once.
    cameraFilter_.AddSample({t->DeltaPosition.x * Sensitivity.x, t->DeltaPosition.y * Sensitivity.y});
    input_ = cameraFilter_.GetValue();
}

void Button::Register(engine::TypeRegistry& r) {
    // Only settings are registered; State and pressed are worked out from touches at run time.
    r.Type<Button>("DunorGame.InputSystem.Button")
        .Base<BaseControl>()
        .Field("Toggle", &Button::Toggle)
        .Field("HoldDrag", &Button::HoldDrag)
        .Field("InvalidateOnDrag", &Button::InvalidateOnDrag)
        .Field("HoldTimeout", &Button::HoldTimeout)
        .Field("TextureDefault", &Button::TextureDefault)
        .Field("TexturePressed", &Button::TexturePressed);
}

void Stick::Register(engine::TypeRegistry& r) {
    r.Type<Stick>("DunorGame.InputSystem.Stick")
        .Base<BaseControl>()
        .Field("CircleSize", &Stick::CircleSize)
        .Field("HitSize", &Stick::HitSize)
        .Field("MoveControlsCircle", &Stick::MoveControlsCircle)
        .Field("MoveControlsHit", &Stick::MoveControlsHit)
        .Field("Sensitivity", &Stick::Sensitivity);
}

void CameraPanel::Register(engine::TypeRegistry& r) {
    r.Type<CameraPanel>("DunorGame.InputSystem.CameraPanel")
        .Base<BaseControl>()
        .Field("Sensitivity", &CameraPanel::Sensitivity);
}

}  // namespace DunorGame::InputSystem
