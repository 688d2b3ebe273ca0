/*
 * Works out a scale factor from the screen's size or density and hands it to the root canvas on
 * the same object, which then resizes its rectangle. Handle has to run again before a changed
 * screen or setting takes effect.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Device.h"
#include "engine/ui/Canvas.h"

namespace engine {

float CanvasScaler::ComputeScaleFactor(const Vector2& screen, float dpi) const {
    switch (uiScaleMode) {
        case ScaleMode::ConstantPixelSize:
            return scaleFactor;
        case ScaleMode::ScaleWithScreenSize: {
            if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
                return 1.0f;
            const float w = screen.x / referenceResolution.x;
            const float h = screen.y / referenceResolution.y;
            switch (screenMatchMode) {
                case ScreenMatchMode::MatchWidthOrHeight: {
                    // Blending in log space makes 0.5 give the same factor for a screen twice as wide
                    // as for one twice as tall.
                    const float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
                    // With an 800x600 reference, a 1600x600 screen gives w = 2 and h = 1; at t =
                    // 0.5 the logs 1 and 0 blend to 0.5, a factor of about 1.41.
                    const float logWeighted = std::log2(w) + (std::log2(h) - std::log2(w)) * t;
                    return std::pow(2.0f, logWeighted);
                }
                case ScreenMatchMode::Expand:
                    // On that same screen Expand picks 1, leaving 1600x600 units, at least the
                    // reference on both axes; Shrink picks 2, leaving 800x300, at most the
                    // reference.
                    return std::min(w, h);
                case ScreenMatchMode::Shrink:
                    return std::max(w, h);
            }
            return 1.0f;
        }
        case ScaleMode::ConstantPhysicalSize: {
            const float d = dpi > 0 ? dpi : fallbackScreenDPI;
            return defaultSpriteDPI > 0 ? d / defaultSpriteDPI : 1.0f;
        }
    }
    return 1.0f;
}

void CanvasScaler::Handle() {
    Canvas* canvas = GetComponent<Canvas>();
    if (!canvas || !canvas->IsRootCanvas()) return;
    const float f = ComputeScaleFactor(canvas->PixelSize(), Screen::Dpi());
    // SetScaleFactor lays out the root rectangle again, so an unchanged factor is not written.
    if (f != canvas->ScaleFactor()) canvas->SetScaleFactor(f);
    canvas->referencePixelsPerUnit = referencePixelsPerUnit;
}

void CanvasScaler::OnEnable() {
    Handle();
}

void CanvasScaler::OnDisable() {
    if (Canvas* canvas = GetComponent<Canvas>()) canvas->SetScaleFactor(1.0f);
}

}  // namespace engine
