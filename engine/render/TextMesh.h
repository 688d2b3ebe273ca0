#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class TextAnchor {
    UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
    MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
    LowerLeft = 6, LowerCenter = 7, LowerRight = 8
};
enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

// Text in the world, in the transform's xy plane facing -z, drawn blended and unlit. A line of
// fontSize points is characterSize × fontSize / 10 units high; fontSize 0 means 13.
class TextMesh : public Renderer {
public:
    std::string text;
    int fontSize = 0;
    float characterSize = 1.0f;
    float lineSpacing = 1.0f;
    TextAnchor anchor = TextAnchor::UpperLeft;
    TextAlignment alignment = TextAlignment::Left;
    Color color = Color::White();
    // The default font when empty.
    Ref<Font> font;

    struct Quad {
        Vector3 corners[4];  // local: bottom-left, top-left, top-right, bottom-right
        Rect uv;
    };
    // The glyphs laid out around the anchor, in local units.
    std::vector<Quad> BuildQuads() const;
    Font* DrawnFont() const;
    // Local width and height of the laid-out text.
    Vector2 Size() const;

    Bounds GetBounds() const override;
};

}  // namespace engine
