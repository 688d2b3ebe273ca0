#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

class Camera;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

// The root of a tree of UI elements. A root canvas in a screen-space mode sizes its rectangle to
// the screen (divided by the scale factor): overlay canvases draw over everything in screen pixels;
// camera canvases stand planeDistance in front of worldCamera, covering its view, and draw before
// the overlay ones (without one they behave as overlays). World-space canvases keep their own
// rectangle. Higher sortingOrder draws later, on top.
class Canvas : public Behaviour {
  public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100.0f;
    int sortingOrder = 0;
    bool overrideSorting = false;
    bool pixelPerfect = false;
    float referencePixelsPerUnit = 100.0f;

    float ScaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float s);

    RectTransform* GetRectTransform() const;
    bool IsRootCanvas() const;
    Canvas* RootCanvas() const;
    // The camera whose screen this canvas is on, or null for overlays.
    Camera* EventCamera() const;
    bool IsOverlay() const { return EventCamera() == nullptr; }
    // Pixels the canvas covers: the screen, or the camera's viewport.
    Vector2 PixelSize() const;
    // Screen pixels (y up) of a world point of this canvas's tree.
    Vector2 WorldToScreen(const Vector3& world) const;

    // Places and sizes a root canvas's rectangle for the current screen; nested canvases ignore it.
    void UpdateRootRect();
    // Applies scalers, rectangles and layout of every canvas now, as the frame does before drawing.
    static void ForceUpdateCanvases();

    void OnEnable() override;
    void OnDisable() override;

  private:
    float scaleFactor_ = 1.0f;
};

}  // namespace engine
