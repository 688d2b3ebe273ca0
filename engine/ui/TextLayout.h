#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/ui/UiEnums.h"

namespace engine {

class Font;
class FontMetrics;

struct TextSettings {
    float fontSize = 14.0f;
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1.0f;
    bool richText = true;
    Color color = Color::White();
    // The rectangle the text is laid out in.
    Vector2 extents;
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    // A font asset to measure with instead of the UI's own faces.
    const Font* font = nullptr;
};

// A piece of one line in one colour, weight and size. Positions are the top-left of the line box
// relative to the rectangle's top-left corner, with y growing downwards.
struct TextRun {
    std::string text;
    Vector2 position;
    float width = 0;
    Color color;
    bool bold = false;
    float size = 14.0f;
};

struct TextLayoutResult {
    std::vector<TextRun> runs;
    int lineCount = 0;
    // Of the laid-out lines, before alignment.
    float width = 0;
    float height = 0;
    float fontSize = 0;
    // Lines left out by vertical truncation.
    int truncatedLines = 0;
};

// Line breaking, alignment and rich-text tags (<color=#rrggbb[aa]> or a colour name, <b>, <i>,
// <size=n>, each closed by its </tag>; anything else stays literal text).
class TextLayout {
  public:
    static TextLayoutResult Layout(std::string_view text, const TextSettings& settings);
    static std::string StripTags(std::string_view text);
};

}  // namespace engine
