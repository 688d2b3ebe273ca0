#pragma once

// TextAnchor (where text or children sit in a rectangle, row by row from the top) is shared with the
// world-space text.
#include "engine/render/TextMesh.h"

namespace engine {

// 0 left, 0.5 centre, 1 right.
inline float AnchorX(TextAnchor a) {
    return static_cast<int>(a) % 3 * 0.5f;
}
// 0 top, 0.5 middle, 1 bottom.
inline float AnchorYFromTop(TextAnchor a) {
    return static_cast<int>(a) / 3 * 0.5f;
}

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

// Insets in pixels.
struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int Horizontal() const { return left + right; }
    int Vertical() const { return top + bottom; }
};

}  // namespace engine
