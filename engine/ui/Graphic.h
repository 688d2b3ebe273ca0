#pragma once

#include <array>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/ui/LayoutElement.h"

namespace engine {

class Camera;
class Canvas;
class RectTransform;
class UiDrawList;

// Base of everything the UI draws: a colour, whether pointer rays can hit it, and a renderer tint
// that multiplies the colour when drawn. Fades and selectable transitions animate the tint, so the
// rendered alpha (GetAlpha) is separate from the colour's alpha.
class Graphic : public Behaviour, public ILayoutElement {
  public:
    Color color = Color::White();
    bool raycastTarget = true;

    RectTransform* GetRectTransform() const;
    // The nearest enabled canvas above (or on) this object.
    Canvas* GetCanvas() const;
    // Draw order within its canvas in the last walk; -1 when it was not drawn.
    int Depth() const { return depth_; }
    void SetDrawDepth(int depth) const { depth_ = depth; }

    Color RendererColor() const { return tint_; }
    void SetRendererColor(const Color& c) { tint_ = c; }
    float GetAlpha() const { return tint_.a; }
    void SetAlpha(float a) { tint_.a = a; }

    // Tweens the tint to `target` over `duration` seconds of game time (or real time). The first
    // step is taken at once with the current frame's time, the rest once per frame after the
    // updates; an inactive object jumps to the end.
    void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha,
                        bool useRGB = true);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    bool IsFading() const { return tween_.active; }
    // One frame of the running fade; false once it has finished.
    bool StepFade();

    // Adds this graphic's geometry in screen pixels; `alpha` is the canvas groups' opacity.
    virtual void Populate(UiDrawList& list, const Canvas& canvas, float alpha) const;
    // A hit inside the rectangle may still be refused (e.g. by shape).
    virtual bool IsRaycastLocationValid(const Vector2&, const Camera*) const { return true; }
    // Screen-space corners of the rectangle (bottom-left, top-left, top-right, bottom-right).
    std::array<Vector2, 4> ScreenCorners(const Canvas& canvas) const;

    void OnDisable() override;

  protected:
    Color DrawColor(float alpha) const;
    // A local point of the rectangle in screen pixels.
    Vector2 LocalToScreen(const Canvas& canvas, const Vector2& local) const;

  private:
    friend class UiModule;
    struct Fade {
        bool active = false;
        Color from, to;
        float duration = 0, elapsed = 0;
        bool ignoreTimeScale = false, useAlpha = true, useRGB = true;
        int startFrame = 0;
    };
    void ApplyFade(float t);
    bool ResumeFade();

    Color tint_ = Color::White();
    Fade tween_;
    mutable int depth_ = -1;
};

}  // namespace engine
