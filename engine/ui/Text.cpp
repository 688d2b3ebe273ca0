#include "engine/ui/Text.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

Text::Text() {
    color = kDefaultColor;
}

TextSettings Text::Settings() const {
    TextSettings s;
    s.fontSize = static_cast<float>(fontSize);
    s.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
    s.alignment = alignment;
    s.horizontalOverflow = horizontalOverflow;
    s.verticalOverflow = verticalOverflow;
    s.lineSpacing = lineSpacing;
    s.richText = supportRichText;
    s.color = color;
    s.bestFit = resizeTextForBestFit;
    s.minSize = resizeTextMinSize;
    s.maxSize = resizeTextMaxSize;
    s.font = font.Get();
    if (const RectTransform* rt = GetRectTransform()) s.extents = rt->Size();
    return s;
}

TextLayoutResult Text::Layout() const {
    return TextLayout::Layout(text, Settings());
}

float Text::PreferredWidth() const {
    TextSettings s = Settings();
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.bestFit = false;
    return TextLayout::Layout(text, s).width;
}

float Text::PreferredHeight() const {
    TextSettings s = Settings();
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.bestFit = false;
    return TextLayout::Layout(text, s).height;
}

void Text::Populate(UiDrawList& list, const Canvas& canvas, float alpha) const {
    const RectTransform* rt = GetRectTransform();
    if (!rt || text.empty()) return;
    const TextLayoutResult layout = Layout();
    const Rect r = rt->GetRect();
    // The text frame: origin at the rectangle's top-left, x along its right edge, y down its left.
    const Vector2 topLeft = LocalToScreen(canvas, {r.XMin(), r.YMax()});
    const Vector2 xAxis = LocalToScreen(canvas, {r.XMin() + 1, r.YMax()}) - topLeft;
    const Vector2 yAxis = LocalToScreen(canvas, {r.XMin(), r.YMax() - 1}) - topLeft;
    const Color tint = RendererColor();
    for (const TextRun& run : layout.runs) {
        Color c = run.color * tint;
        c.a *= alpha;
        if (c.a <= 0) continue;
        list.Text(run.text, run.size, run.bold, c, topLeft + xAxis * run.position.x + yAxis * run.position.y,
                  xAxis, yAxis);
    }
}

}  // namespace engine
