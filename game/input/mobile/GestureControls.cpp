/*
 * Turns pairs of touches into zoom, rotation and pan values. Zoom and Rotate wait until two
 * touches that began inside their area are found, then publish the change since the previous
 * update; dropping below two active touches resets them. Pan reads touch slots 0 and 1 directly,
 * also works with one finger, and judges from the fingers' directions whether two of them move
 * together. All three do nothing until Init has supplied the touch processor.
 */
#include "game/input/mobile/GestureControls.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/ui/Gui.h"

namespace DunorGame::InputSystem {

using engine::Vector2;

namespace {

float Follow() {
    // The share of a remaining gap to close this frame: 0.02 s gives 0.2. From 0.1 s on it is held
    // at 1, so a slow frame lands on the target and does not overshoot it.
    return std::clamp(engine::Time::DeltaTime() * 10.0f, 0.0f, 1.0f);
}

// Fills the two indices with touches that started inside the control; both set makes it active.
void TakeTwo(BaseControl& c, TouchProcessor& p) {
    const int active = p.GetActiveTouchCount();
    for (int i = 0; i < active && i < p.GetTouchCount(); ++i) {
        const SimTouch& t = p.GetTouch(i);
        // An index found on an earlier call is kept while the second is awaited, so that touch is
        // skipped here or one finger would fill both places.
        if (t.Status == TouchStatus::Invalid || !c.Contains(t.StartPosition) || i == c.TouchIndex) continue;
        if (c.TouchIndex == -1)
            c.TouchIndex = i;
        else if (c.TouchIndexAux == -1)
            c.TouchIndexAux = i;
    }
    c.Active = c.TouchIndex != -1 && c.TouchIndexAux != -1;
}

void DrawBox(const BaseControl& c, const char* caption) {
    if (!c.HideGUI) engine::GUI::Box(c.ScreenRect(), engine::GUIContent(caption));
}

}  // namespace

void Zoom::GameUpdate() {
    if (!touchProcessor) return;
    if (touchProcessor->GetActiveTouchCount() < 2) {
        Active = false;
        TouchIndex = TouchIndexAux = -1;
        ZoomDelta = 0;
        lastDistance_ = 0;
        return;
    }
    if (!Active) {
        TakeTwo(*this, *touchProcessor);
        if (!Active) return;
        // Starts from the present distance, so the first active frame yields no zoom.
        lastDistance_ = (Tracked(TouchIndex)->Position - Tracked(TouchIndexAux)->Position).Magnitude();
    }
    SimTouch* a = Tracked(TouchIndex);
    SimTouch* b = Tracked(TouchIndexAux);
    if (!a || !b || a->Status == TouchStatus::Invalid || b->Status == TouchStatus::Invalid) return;
    const float d = (a->Position - b->Position).Magnitude();
    // The stored distance trails the real one. From 200 towards 300 with a share of 0.2 it becomes
    // 220, and ZoomDelta is -0.2 times Sensitivity: spreading the fingers gives negative values
    // unless ReverseZoom is set.
    const float distance = lastDistance_ + (d - lastDistance_) * Follow();
    ZoomDelta = lastDistance_ > 0 ? (lastDistance_ - distance) * 0.01f * Sensitivity : 0.0f;
    if (ReverseZoom) ZoomDelta = -ZoomDelta;
    lastDistance_ = distance;
}

void Zoom::Draw() {
    DrawBox(*this, "Zoom area");
}

void Rotate::GameUpdate() {
    if (!touchProcessor) return;
    if (touchProcessor->GetActiveTouchCount() < 2) {
        Active = false;
        TouchIndex = TouchIndexAux = -1;
        RotateAngle = 0;
        hasLast_ = false;
        return;
    }
    if (!Active) {
        TakeTwo(*this, *touchProcessor);
        if (!Active) return;
    }
    SimTouch* a = Tracked(TouchIndex);
    SimTouch* b = Tracked(TouchIndexAux);
    if (!a || !b || a->Status == TouchStatus::Invalid || b->Status == TouchStatus::Invalid) return;
    const Vector2 v = (b->Position - a->Position).Normalized();
    // On the first active frame the direction is compared with itself, giving an angle of zero.
    const Vector2 last = hasLast_ ? lastVector_ : v;
    // The turn is in radians before scaling: 0.1 radians at Sensitivity 1 gives 2.
    RotateAngle = Sensitivity * (std::atan2(v.y, v.x) - std::atan2(last.y, last.x)) * 20.0f;
    lastVector_ = v;
    hasLast_ = true;
}

void Rotate::Draw() {
    DrawBox(*this, "Rotate area");
}

void Pan::Init(TouchProcessor* processor) {
    BaseControl::Init(processor);
    // Replaces whatever Side and Priority were set to before Init.
    Side = ControlSide::Arbitrary;
    Priority = 2;
}

void Pan::GameUpdate() {
    // Touches 0 and 1 are read without further checks below, so both slots must exist.
    if (!touchProcessor || touchProcessor->GetTouchCount() < 2) return;
    const float dt = engine::Time::DeltaTime();
    if (Active) {
        OperationTimer += dt;
        // Operating is still the previous frame's result here. Operations climbs by one per moving
        // frame up to 20 and loses one each time the timer passes 0.1 s, so it fades out after
        // movement stops instead of dropping at once.
        if (Operating) Operations = std::min(Operations + 1, 20);
        if (OperationTimer > 0.1f) {
            OperationTimer = 0;
            Operations = std::max(Operations - 1, 0);
        }
        negTimeout_ -= dt;
        // Holds the count at zero for the second that follows fingers moving against each other.
        if (negTimeout_ > 0) Operations = 0;
    } else {
        OperationTimer = 0;
        Operations = 0;
    }
    if (touchProcessor->GetActiveTouchCount() == 0) {
        TouchIndex = TouchIndexAux = -1;
        Active = Operating = false;
        PanPosition = offset_ = {};
        return;
    }
    SimTouch& t0 = touchProcessor->GetTouch(0);
    SimTouch& t1 = touchProcessor->GetTouch(1);
    if (t0.Status == TouchStatus::End) {
        TouchIndex = -1;
        // The pan carries on under the second finger without a jump.
        if (TouchIndexAux != -1) offset_ = t0.Position - t1.Position;
    } else if (t0.Status == TouchStatus::Start && Contains(t0.StartPosition)) {
        TouchIndex = 0;
        offset_ = {};
        start0_ = t0.Position;
        start1_ = t1.Position;
    }
    if (t1.Status == TouchStatus::Start && Contains(t0.StartPosition)) {
        TouchIndexAux = 1;
        start0_ = t0.Position;
        start1_ = t1.Position;
    } else if (t1.Status == TouchStatus::End) {
        TouchIndexAux = -1;
    }
    Active = TouchIndex != -1 || TouchIndexAux != -1;
    if (!Active) return;
    // If finger 0 lifts at (300, 200) with finger 1 at (500, 200), offset_ is (-200, 0) and p
    // stays at (300, 200).
    const Vector2 p = (TouchIndex != -1 ? t0.Position : t1.Position) + offset_;
    Operating = (p - PanPosition).SqrMagnitude() > std::numeric_limits<float>::denorm_min();
    if (TouchIndex != -1 && TouchIndexAux != -1) {
        if (DoublePan) {
            if (negTimeout_ <= 0) {
                // The start points trail the fingers, so finger minus start gives each one's
                // recent direction rather than its path since touching down.
                start0_ = start0_ + (t0.Position - start0_) * Follow();
                start1_ = start1_ + (t1.Position - start1_) * Follow();
                if (offset_ != Vector2{}) offset_ = start0_ - start1_;
            } else {
                start0_ = t0.Position;
                start1_ = t1.Position;
                offset_ = {};
            }
            const Vector2 d0 = (t0.Position - start0_).Normalized();
            const Vector2 d1 = (t1.Position - start1_).Normalized();
            // For two unit directions this is the cosine of the angle between them. Below 0.8,
            // about 37 degrees apart, the movement is not taken as a pan; below 0 the fingers
            // oppose each other, as in a pinch, and the timeout begins.
            const float dot = Vector2::Dot(d0, d1);
            if (dot < 0.8f) Operating = false;
            if (dot < 0) negTimeout_ = 1.0f;
            // With no count built up, the start points are pinned to the fingers so that the next
            // directions are measured from here.
            if (Operations == 0) {
                start0_ = t0.Position;
                start1_ = t1.Position;
                offset_ = {};
            }
        } else {
            Operations = 0;
        }
    } else {
        // One finger needs no agreement test, so the count is set above zero straight away.
        Operations = 4;
    }
    // Stored last, because Operating above compares p with the previous position.
    PanPosition = p;
}

void Pan::Draw() {
    DrawBox(*this, "Pan area");
}

void Zoom::Register(engine::TypeRegistry& r) {
    r.Type<Zoom>("DunorGame.InputSystem.Zoom")
        .Base<BaseControl>()
        .Field("Sensitivity", &Zoom::Sensitivity)
        .Field("ReverseZoom", &Zoom::ReverseZoom);
}

void Rotate::Register(engine::TypeRegistry& r) {
    r.Type<Rotate>("DunorGame.InputSystem.Rotate")
        .Base<BaseControl>()
        .Field("Sensitivity", &Rotate::Sensitivity);
}

void Pan::Register(engine::TypeRegistry& r) {
    r.Type<Pan>("DunorGame.InputSystem.Pan")
        .Base<BaseControl>()
        .Field("Sensitivity", &Pan::Sensitivity)
        .Field("DoublePan", &Pan::DoublePan);
}

}  // namespace DunorGame::InputSystem
