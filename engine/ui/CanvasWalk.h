#pragma once

#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"

namespace engine {

class Canvas;
class Graphic;

// One graphic of a canvas in draw order, with what its ancestors impose on it.
struct CanvasElement {
    Graphic* graphic = nullptr;
    int depth = 0;
    float alpha = 1;             // canvas groups
    bool blocksRaycasts = true;  // canvas groups
    bool visible = true;         // false for a mask's own graphic that is not shown
    bool clipped = false;
    Rect clip;  // screen pixels, y up
};

// The active graphics under `canvas` (nested canvases included) in drawing order. Also records
// each graphic's depth.
void WalkCanvas(const Canvas& canvas, std::vector<CanvasElement>& out);

bool PointInQuad(const Vector2 (&quad)[4], const Vector2& p);

}  // namespace engine
