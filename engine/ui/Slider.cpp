/*
 * Keeps a number inside a range and mirrors it in the anchors of the fill and handle rectangles.
 * Pointer input takes the path UpdateDrag, SetNormalizedValue, Set, so it is clamped, rounded and
 * reported just like a value set from code. The bounds may be given in descending order, and
 * direction affects only the mapping between value and screen.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Slider::Clamp(float v) const {
    // std::clamp needs its lower bound first, hence the min and max for a descending range.
    v = std::clamp(v, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
    if (wholeNumbers_) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    const float n = Clamp(v);
    // Compares after clamping: with a range of 0 to 1 and a value of 1, setting 5 clamps to 1 and
    // raises no event.
    if (n == value_) return;
    value_ = n;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(n);
}

void Slider::SetMinValue(float v) {
    if (v == minValue_) return;
    minValue_ = v;
    Set(value_, true);
    // Set returns early when the value survives the new bound, but its relative position has still
    // moved: 5 in 0..10 sits at 0.5, and in -10..10 at 0.75.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    if (v == maxValue_) return;
    maxValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    if (v == wholeNumbers_) return;
    wholeNumbers_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetRangeWithoutNotify(float min, float max) {
    minValue_ = min;
    maxValue_ = max;
    value_ = Clamp(value_);
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    // Avoids dividing by zero for an empty range.
    if (minValue_ == maxValue_) return 0;
    return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float v) {
    SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(v, 0.0f, 1.0f));
}

int Slider::Axis() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
}

bool Slider::Reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

void Slider::UpdateVisuals() {
    const float n = NormalizedValue();
    const int axis = Axis();
    auto set = [axis](Vector2 v, float x) {
        (axis == 0 ? v.x : v.y) = x;
        return v;
    };
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 lo{0, 0}, hi{1, 1};
        // At n = 0.25 a reversed fill spans 0.75 to 1 and a normal one 0 to 0.25.
        if (Reversed())
            lo = set(lo, 1 - n);
        else
            hi = set(hi, n);
        fill->SetAnchorMin(lo);
        fill->SetAnchorMax(hi);
    }
    if (RectTransform* handle = handleRect.Get()) {
        const float p = Reversed() ? 1 - n : n;
        // Both anchors meet at p along the slider's axis and span the full parent across it.
        handle->SetAnchorMin(set({0, 0}, p));
        handle->SetAnchorMax(set({1, 1}, p));
    }
}

void Slider::UpdateDrag(const PointerEventData& e) {
    RectTransform* area = nullptr;
    if (handleRect) area = handleRect->ParentRectTransform();
    if (!area && fillRect) area = fillRect->ParentRectTransform();
    if (!area) return;
    const Canvas* canvas = area->GetGameObject()->GetComponentInParent<Canvas>();
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(
            area, e.position, canvas ? canvas->EventCamera() : nullptr, local))
        return;
    const Rect r = area->GetRect();
    const int axis = Axis();
    const float size = axis == 0 ? r.width : r.height;
    if (size <= 0) return;
    // Measures from the rectangle's minimum edge: with r.x = -50, a width of 200 and local.x =
    // 100, t is 150 / 200 = 0.75. A drag beyond either end is pinned by SetNormalizedValue.
    float t = ((axis == 0 ? local.x - r.x : local.y - r.y)) / size;
    if (Reversed()) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (e.button != InputButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    Selectable::OnPointerDown(e);
    UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (e.button != InputButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    UpdateDrag(e);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Brings the stored value into range without raising an event.
    value_ = Clamp(value_);
    UpdateVisuals();
}

}  // namespace engine
