/*
 * Turns a string with inline tags into positioned runs of uniform style. Parse consumes the tags
 * and leaves one styled glyph per codepoint; LayoutAt then measures the glyphs, breaks them into
 * lines, truncates, aligns and merges neighbours of equal style. Layout repeats that for falling
 * sizes when best fit is on, and StripTags uses the parsing step alone. Glyphs refer to the source
 * by byte offsets, so the text must stay alive until the runs have copied their bytes.
 */
#include "engine/ui/TextLayout.h"

#include <cmath>
#include <cstdlib>

#include "engine/render/Font.h"
#include "engine/ui/FontMetrics.h"

namespace engine {

namespace {

struct Glyph {
    uint32_t cp;
    size_t begin, end;  // bytes of the source text
    Color color;
    bool bold;
    float size;
    float advance = 0;
};

// Accepts # with six or eight hex digits; alpha stays 1 when it is left out. For #ff8000 the
// second pair is 128, giving a green of about 0.502. out is written only on success.
bool ParseHexColor(std::string_view v, Color& out) {
    if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 9)) return false;
    float c[4] = {1, 1, 1, 1};
    for (size_t k = 0; k + 1 < v.size(); k += 2) {
        char buf[3] = {v[1 + k], v[2 + k], 0};
        char* end = nullptr;
        const long n = std::strtol(buf, &end, 16);
        // strtol stops at the first character that is not a hex digit, so anything but the
        // terminator here means a malformed pair.
        if (*end) return false;
        c[k / 2] = n / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

bool ParseColor(std::string_view v, Color& out) {
    if (ParseHexColor(v, out)) return true;
    struct Named {
        const char* name;
        Color color;
    };
    static const Named kNames[] = {
        {"black", Color::Black()},
        {"white", Color::White()},
        {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},
        {"lime", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 1, 0, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"aqua", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"orange", {1, 0.647f, 0, 1}},
        {"purple", {0.5f, 0, 0.5f, 1}},
        {"brown", {0.647f, 0.165f, 0.165f, 1}},
        {"silver", {0.75f, 0.75f, 0.75f, 1}},
        {"maroon", {0.5f, 0, 0, 1}},
        {"navy", {0, 0, 0.5f, 1}},
    };
    for (const Named& n : kNames)
        if (v == n.name) {
            out = n.color;
            return true;
        }
    return false;
}

// Parses one tag at s[i] == '<'; on success applies it and moves i past '>'.
bool ParseTag(std::string_view s, size_t& i, std::vector<Color>& colors, int& bold,
              std::vector<float>& sizes) {
    // On failure neither i nor the style stacks change, so the caller can take the '<' as an
    // ordinary character.
    const size_t close = s.find('>', i);
    if (close == std::string_view::npos) return false;
    const std::string_view tag = s.substr(i + 1, close - i - 1);
    bool ok = true;
    if (tag == "b")
        ++bold;
    else if (tag == "/b")
        ok = bold > 0, bold -= ok ? 1 : 0;
    else if (tag == "i" || tag == "/i")
        ok = true;  // no oblique face is drawn
    else if (tag.substr(0, 6) == "color=") {
        std::string_view v = tag.substr(6);
        // Allows the value to be quoted, as in color="red".
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        Color c;
        ok = ParseColor(v, c);
        if (ok) colors.push_back(c);
    } else if (tag == "/color") {
        // The bottom entry is the base colour and must stay, since Parse reads colors.back() for
        // each glyph. An unmatched closing tag therefore remains visible text.
        ok = colors.size() > 1;
        if (ok) colors.pop_back();
    } else if (tag.substr(0, 5) == "size=") {
        const std::string n(tag.substr(5));
        char* end = nullptr;
        const float v = std::strtof(n.c_str(), &end);
        // The whole value must be a positive number: size=20 is accepted, while size=20px stops at
        // the p and stays literal.
        ok = !n.empty() && *end == 0 && v > 0;
        if (ok) sizes.push_back(v);
    } else if (tag == "/size") {
        ok = sizes.size() > 1;
        if (ok) sizes.pop_back();
    } else {
        ok = false;
    }
    if (ok) i = close + 1;
    return ok;
}

std::vector<Glyph> Parse(std::string_view text, const TextSettings& s, float size) {
    std::vector<Glyph> out;
    std::vector<Color> colors{s.color};
    // Only this base entry follows the size being tried; sizes set by tags are absolute and do not
    // shrink with best fit.
    std::vector<float> sizes{size};
    int bold = 0;
    for (size_t i = 0; i < text.size();) {
        if (s.richText && text[i] == '<' && ParseTag(text, i, colors, bold, sizes)) continue;
        Glyph g;
        g.begin = i;
        // NextCodepoint moves i past the character, which makes the new i the end of its byte
        // range.
        g.cp = NextCodepoint(text, i);
        g.end = i;
        g.color = colors.back();
        // A counter rather than a flag, so an inner closing tag leaves the outer bold in force.
        g.bold = s.bold || bold > 0;
        g.size = sizes.back();
        out.push_back(g);
    }
    return out;
}

struct Line {
    size_t first, last;  // glyph range [first, last)
    float width;
};

TextLayoutResult LayoutAt(std::string_view text, const TextSettings& s, float size) {
    TextLayoutResult r;
    r.fontSize = size;
    const FontMetrics* regular = FontMetrics::Default(false);
    const FontMetrics* boldFace = FontMetrics::Default(true);
    std::vector<Glyph> glyphs = Parse(text, s, size);
    for (Glyph& g : glyphs) {
        if (g.cp == '\n') continue;
        if (s.font && s.font->PixelHeight() > 0) {
            const Font::Glyph* fg = s.font->Find(g.cp);
            // The asset's advances hold at its own pixel height and are scaled to the glyph size:
            // 10 at height 20 becomes 20 at size 40. A glyph missing from the font takes half its
            // size.
            g.advance = fg ? fg->advance * g.size / s.font->PixelHeight() : g.size * 0.5f;
        } else {
            g.advance = (g.bold ? boldFace : regular)->Advance(g.cp, g.size);
        }
    }

    const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
    std::vector<Line> lines;
    size_t start = 0;
    float width = 0;
    size_t lastSpace = SIZE_MAX;
    // Leaves trailing spaces out of the width, so they do not shift centred or right-aligned
    // lines.
    auto trimmedWidth = [&](size_t a, size_t b) {
        float w = 0;
        while (b > a && glyphs[b - 1].cp == ' ') --b;
        for (size_t k = a; k < b; ++k) w += glyphs[k].advance;
        return w;
    };
    for (size_t k = 0; k < glyphs.size(); ++k) {
        const Glyph& g = glyphs[k];
        if (g.cp == '\n') {
            // The newline belongs to neither line, and two in a row produce an empty line of width
            // 0.
            lines.push_back({start, k, trimmedWidth(start, k)});
            start = k + 1;
            width = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        // Requiring k > start puts at least one glyph on each line, however narrow the rectangle.
        // Spaces never cause a break. With glyphs 10 wide and a width of 50, "aaa bbb" overflows
        // at the second b, breaks after the space and records a first line of width 30.
        if (wrap && k > start && g.cp != ' ' && width + g.advance > s.extents.x + 1e-3f) {
            // Break after the last space of the line, or inside a word too long for it.
            const size_t breakAt = lastSpace != SIZE_MAX ? lastSpace + 1 : k;
            lines.push_back({start, breakAt, trimmedWidth(start, breakAt)});
            start = breakAt;
            while (start < glyphs.size() && glyphs[start].cp == ' ' && start < k) ++start;
            width = 0;
            // Glyphs between the break and k have already been passed, so their width is carried
            // over to the new line.
            for (size_t j = start; j < k; ++j) width += glyphs[j].advance;
            lastSpace = SIZE_MAX;
        }
        if (g.cp == ' ') lastSpace = k;
        width += g.advance;
    }
    // Runs even when no glyphs remain, so empty text or a final newline still yields a line.
    lines.push_back({start, glyphs.size(), trimmedWidth(start, glyphs.size())});

    // Uses the base size, so a size tag does not change the line spacing.
    const float lineHeight = size * s.lineSpacing;
    if (s.verticalOverflow == VerticalWrapMode::Truncate && lineHeight > 0) {
        // A height of 50 with lines of 14 fits 3, so five lines leave truncatedLines at 2. The
        // small tolerance keeps rounding from dropping a line that fits exactly.
        const size_t fit = static_cast<size_t>(std::floor((s.extents.y + 1e-3f) / lineHeight));
        if (fit < lines.size()) {
            r.truncatedLines = static_cast<int>(lines.size() - fit);
            lines.resize(fit);
        }
    }
    r.lineCount = static_cast<int>(lines.size());
    r.height = lines.size() * lineHeight;
    for (const Line& l : lines) r.width = std::max(r.width, l.width);

    // Computed after truncation, so only the remaining lines are aligned. For a factor of 0.5, a
    // height of 42 in 50 starts at 4.
    const float top = (s.extents.y - r.height) * AnchorYFromTop(s.alignment);
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        float x = (s.extents.x - l.width) * AnchorX(s.alignment);
        const float y = top + li * lineHeight;
        // Reset for each line so that no run spans two. The pointer is taken again after each
        // push_back, which may move the vector's storage.
        TextRun* run = nullptr;
        for (size_t k = l.first; k < l.last; ++k) {
            const Glyph& g = glyphs[k];
            if (!run || !(run->color == g.color) || run->bold != g.bold || run->size != g.size) {
                r.runs.push_back(TextRun{std::string(), {x, y}, 0, g.color, g.bold, g.size});
                run = &r.runs.back();
            }
            run->text.append(text.substr(g.begin, g.end - g.begin));
            run->width += g.advance;
            x += g.advance;
        }
    }
    return r;
}

}  // namespace

TextLayoutResult TextLayout::Layout(std::string_view text, const TextSettings& s) {
    if (!s.bestFit) return LayoutAt(text, s, s.fontSize);
    // Tries sizes from the largest down and returns the first that fits. The minimum is used
    // without a check, even if the text is still truncated or overflows.
    for (int size = s.maxSize; size > s.minSize; --size) {
        TextLayoutResult r = LayoutAt(text, s, static_cast<float>(size));
        const bool fitsWidth = r.width <= s.extents.x + 1e-3f;
        // Truncated lines reveal a misfit in Truncate mode, where the height has already been cut;
        // the height test covers Overflow mode.
        if (fitsWidth && r.truncatedLines == 0 && r.height <= s.extents.y + 1e-3f) return r;
    }
    return LayoutAt(text, s, static_cast<float>(s.minSize));
}

std::string TextLayout::StripTags(std::string_view text) {
    // Default settings have richText on, which makes Parse consume the tags; the size of 1 has no
    // effect on the output.
    TextSettings s;
    std::string out;
    for (const Glyph& g : Parse(text, s, 1.0f)) out.append(text.substr(g.begin, g.end - g.begin));
    return out;
}

}  // namespace engine
