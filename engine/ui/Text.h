#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/render/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiEnums.h"

namespace engine {

// A block of text laid out in its rectangle. The default face is DejaVu Sans (bold for the bold
// styles); a set font asset is used for measuring, while drawing always uses the GUI atlas of the
// DejaVu family.
class Text : public Graphic {
  public:
    static constexpr Color kDefaultColor{50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1.0f};

    Text();

    std::string text;
    Ref<Font> font;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1.0f;
    bool supportRichText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool alignByGeometry = false;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    // The layout in the current rectangle.
    TextLayoutResult Layout() const;
    // Unwrapped width and the height at the current width.
    float PreferredWidth() const override;
    float PreferredHeight() const override;

    void Populate(UiDrawList& list, const Canvas& canvas, float alpha) const override;

  private:
    // The last layout of one kind, kept while its text and settings stay the same: a frame draws
    // and measures every label, and few change between frames.
    struct CachedLayout {
        bool valid = false;
        std::string text;
        TextSettings settings;
        TextLayoutResult result;
        const TextLayoutResult& Get(const std::string& text, const TextSettings& settings);
    };

    TextSettings Settings() const;

    mutable CachedLayout drawn_, preferredWidth_, preferredHeight_;
};

}  // namespace engine
