#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

namespace engine {

class Canvas;

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

// Sets the scale factor of the canvas on its object: constant, or so that referenceResolution
// units fill the screen (matching width, height or a blend of both on a log scale), or from the
// screen's dots per inch.
class CanvasScaler : public Behaviour {
  public:
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;
    float referencePixelsPerUnit = 100.0f;
    Vector2 referenceResolution{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0 matches the width, 1 the height.
    float matchWidthOrHeight = 0.0f;
    float fallbackScreenDPI = 96.0f;
    float defaultSpriteDPI = 96.0f;

    // The factor for a screen of this size and density (0 = unknown).
    float ComputeScaleFactor(const Vector2& screenSize, float dpi = 0) const;
    // Writes the factor into the canvas for the current screen.
    void Handle();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
