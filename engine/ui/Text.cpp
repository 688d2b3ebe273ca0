/*
 * Gathers the component's fields into TextSettings, has TextLayout lay the string out and draws
 * the resulting runs through the canvas. Drawing and the two preferred-size queries ask for
 * different settings, so each has its own cache and they do not evict one another. The caches are
 * mutable because these calls are const.
 */
#include "engine/ui/Text.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

namespace {
// Exact, unlike the tolerant comparisons of colours and vectors: any change lays the text out again.
bool Same(float a, float b) {
    return a == b;
}
// Has to cover each field that affects the layout: one added to TextSettings but not compared here
// would leave a stale result in use.
bool SameSettings(const TextSettings& a, const TextSettings& b) {
    return Same(a.fontSize, b.fontSize) && a.bold == b.bold && a.alignment == b.alignment &&
           a.horizontalOverflow == b.horizontalOverflow && a.verticalOverflow == b.verticalOverflow &&
           Same(a.lineSpacing, b.lineSpacing) && a.richText == b.richText && Same(a.color.r, b.color.r) &&
           Same(a.color.g, b.color.g) && Same(a.color.b, b.color.b) && Same(a.color.a, b.color.a) &&
           Same(a.extents.x, b.extents.x) && Same(a.extents.y, b.extents.y) && a.bestFit == b.bestFit &&
           a.minSize == b.minSize && a.maxSize == b.maxSize && a.font == b.font;
}
}  // namespace

// The reference points into the cache, and the next call that lays out again overwrites it.
const TextLayoutResult& Text::CachedLayout::Get(const std::string& t, const TextSettings& s) {
    // A font asset can be loaded again in place, so only the game's own faces are kept.
    if (valid && s.font == nullptr && text == t && SameSettings(settings, s)) return result;
    result = TextLayout::Layout(t, s);
    text = t;
    settings = s;
    valid = true;
    return result;
}

Text::Text() {
    color = kDefaultColor;
}

TextSettings Text::Settings() const {
    TextSettings s;
    s.fontSize = static_cast<float>(fontSize);
    // Only the weight is passed on, so BoldAndItalic is laid out like Bold.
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
    return drawn_.Get(text, Settings());
}

float Text::PreferredWidth() const {
    TextSettings s = Settings();
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    // Best fit would pick a size from the current rectangle, while the preferred size is measured
    // at fontSize.
    s.bestFit = false;
    return preferredWidth_.Get(text, s).width;
}

float Text::PreferredHeight() const {
    TextSettings s = Settings();
    // Wrapping stays as configured, so the height depends on the current width; without truncation
    // the lines below the rectangle count too.
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.bestFit = false;
    return preferredHeight_.Get(text, s).height;
}

void Text::Populate(UiDrawList& list, const Canvas& canvas, float alpha) const {
    const RectTransform* rt = GetRectTransform();
    if (!rt || text.empty()) return;
    const TextLayoutResult& layout = drawn_.Get(text, Settings());
    const Rect r = rt->GetRect();
    // The text frame: origin at the rectangle's top-left, x along its right edge, y down its left.
    const Vector2 topLeft = LocalToScreen(canvas, {r.XMin(), r.YMax()});
    // The axes are the screen vectors of one local unit, so canvas scale and rotation carry over
    // to the text: at a scale of 2, a run at x = 10 starts 20 pixels along.
    const Vector2 xAxis = LocalToScreen(canvas, {r.XMin() + 1, r.YMax()}) - topLeft;
    // Steps towards smaller local y, because layout positions grow downwards.
    const Vector2 yAxis = LocalToScreen(canvas, {r.XMin(), r.YMax() - 1}) - topLeft;
    const Color tint = RendererColor();
    for (const TextRun& run : layout.runs) {
        // The run colour already contains the component's own colour, passed in by Settings as the
        // base for untagged text.
        Color c = run.color * tint;
        c.a *= alpha;
        if (c.a <= 0) continue;
        list.Text(run.text, run.size, run.bold, c, topLeft + xAxis * run.position.x + yAxis * run.position.y,
                  xAxis, yAxis);
    }
}

}  // namespace engine
