/*
 * Places a graphic's rectangle on the screen, draws it as a plain quad by default and animates its
 * tint. CrossFadeColor records the start and end of a fade, takes the first step through
 * ResumeFade and hands the graphic to UiModule; StepFade takes the later steps. ApplyFade writes
 * the tint, which DrawColor multiplies with the colour and the groups' alpha.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiCast.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiModule.h"

namespace engine {

RectTransform* Graphic::GetRectTransform() const {
    return UiCast<RectTransform>(GetTransform());
}

Canvas* Graphic::GetCanvas() const {
    // Starts at the object itself and passes over disabled canvases, so a graphic under a disabled
    // nested canvas belongs to the next enabled one above.
    for (Transform* t = GetTransform(); t; t = t->Parent())
        if (Canvas* c = FindComponent<Canvas>(t->GetGameObject()); c && c->Enabled()) return c;
    return nullptr;
}

Color Graphic::DrawColor(float alpha) const {
    Color c = color * tint_;
    c.a *= alpha;
    return c;
}

Vector2 Graphic::LocalToScreen(const Canvas& canvas, const Vector2& local) const {
    return canvas.WorldToScreen(GetTransform()->TransformPoint({local.x, local.y, 0}));
}

std::array<Vector2, 4> Graphic::ScreenCorners(const Canvas& canvas) const {
    std::array<Vector2, 4> out{};
    const RectTransform* rt = GetRectTransform();
    if (!rt) return out;
    const auto world = rt->GetWorldCorners();
    for (int i = 0; i < 4; ++i) out[i] = canvas.WorldToScreen(world[i]);
    return out;
}

void Graphic::Populate(UiDrawList& list, const Canvas& canvas, float alpha) const {
    const Color c = DrawColor(alpha);
    if (c.a <= 0) return;
    // The texture coordinates follow the order of ScreenCorners: bottom-left, top-left, top-right,
    // bottom-right.
    list.Quad(ScreenCorners(canvas), {Vector2{0, 0}, Vector2{0, 1}, Vector2{1, 1}, Vector2{1, 0}}, 0, c);
}

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha,
                             bool useRGB) {
    if (!useRGB && !useAlpha) return;
    // Stopped before the comparison, so asking for the tint already shown also cancels a running
    // fade.
    tween_.active = false;
    if (tint_ == target) return;
    tween_.from = tint_;
    tween_.to = target;
    tween_.duration = duration;
    tween_.elapsed = 0;
    tween_.ignoreTimeScale = ignoreTimeScale;
    tween_.useAlpha = useAlpha;
    tween_.useRGB = useRGB;
    GameObject* go = GetGameObject();
    if (!go || !go->ActiveInHierarchy()) {
        ApplyFade(1);
        return;
    }
    tween_.active = true;
    tween_.startFrame = Time::FrameCount();
    // With a duration of 0 the first pass applies the end value and returns false, so the graphic
    // is never added to the fading list.
    if (!ResumeFade()) {
        tween_.active = false;
        return;
    }
    if (UiModule* m = UiModule::Instance()) m->AddFading(this);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    CrossFadeColor(Color{0, 0, 0, alpha}, duration, ignoreTimeScale, true, false);
}

void Graphic::ApplyFade(float t) {
    Color c = Color::Lerp(tween_.from, tween_.to, t);
    // Channels left out of the fade go back to their value at its start, so a change made to them
    // meanwhile is overwritten by the next step.
    if (!tween_.useRGB) c.r = tween_.from.r, c.g = tween_.from.g, c.b = tween_.from.b;
    if (!tween_.useAlpha) c.a = tween_.from.a;
    tint_ = c;
}

// One pass of the fade loop: while time remains, advance and apply; then finish at 1.
bool Graphic::ResumeFade() {
    if (tween_.elapsed < tween_.duration) {
        // Time is added before the tint is set: with a duration of 0.5 and frames of 0.1 the first
        // pass already shows t = 0.2. The pass that reaches 1 still returns true; the one after it
        // ends the fade.
        tween_.elapsed += tween_.ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
        const float t = tween_.elapsed / tween_.duration;
        ApplyFade(t < 0 ? 0 : (t > 1 ? 1 : t));
        return true;
    }
    ApplyFade(1);
    return false;
}

bool Graphic::StepFade() {
    if (!tween_.active) return false;
    GameObject* go = GetGameObject();
    if (!go || !go->ActiveInHierarchy()) {
        tween_.active = false;  // the fade stops with its object, where it was
        return false;
    }
    // CrossFadeColor has already taken this frame's step.
    if (tween_.startFrame == Time::FrameCount()) return true;
    if (!ResumeFade()) tween_.active = false;
    return tween_.active;
}

void Graphic::OnDisable() {
    depth_ = -1;
    GameObject* go = GetGameObject();
    // Disabling just the component lets the fade run on; deactivating the object ends it.
    if (go && !go->ActiveInHierarchy()) tween_.active = false;
}

}  // namespace engine
