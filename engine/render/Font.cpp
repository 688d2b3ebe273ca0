/*
 * Turns a TrueType file into a glyph atlas and a table of quads, and maps UTF-8 text onto that
 * table. Load does the baking and fills the metrics, atlas and glyphs that the other calls read.
 * Text passes through Decode to get code points, then through Find to get the quad for each one.
 * Default keeps one shared font, loaded on first request.
 */
#include "engine/render/Font.h"

#include <stb_truetype.h>

#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/render/detail/Registry.h"

namespace engine {

namespace {
constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr float kDefaultPixels = 32.0f;
constexpr int kAtlasSize = 512;
}  // namespace

// The id is remembered rather than the pointer, so a default font that has been destroyed is found
// missing and loaded again. A failed load is remembered too, which stops later calls from reading
// the file and logging again.
Font* Font::Default() {
    static ObjectId id;
    static bool failed = false;
    if (auto* f = dynamic_cast<Font*>(Object::FromId(id))) return f;
    if (failed) return nullptr;
    auto* f = new Font();
    std::string error;
    if (!f->Load(kDefaultFont, kDefaultPixels, error)) {
        Log::Error("default font: " + error);
        delete f;
        failed = true;
        return nullptr;
    }
    render_detail::Own(f);
    f->SetName("DejaVuSans");
    id = f->Id();
    return f;
}

// Members are assigned only after the last failure return, so a failed load leaves an earlier face
// as it was.
bool Font::Load(const std::string& ttfPath, float pixelHeight, std::string& error) {
    std::ifstream in(ttfPath, std::ios::binary);
    if (!in) {
        error = "cannot open " + ttfPath;
        return false;
    }
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        error = "not a TrueType font: " + ttfPath;
        return false;
    }
    std::vector<unsigned char> bitmap(static_cast<size_t>(kAtlasSize) * kAtlasSize);
    std::vector<stbtt_bakedchar> baked(kCount);
    // The result is positive only when all the glyphs fit; zero or a negative count means the
    // atlas ran out of room.
    if (stbtt_BakeFontBitmap(data.data(), 0, pixelHeight, bitmap.data(), kAtlasSize, kAtlasSize, kFirst, kCount,
                             baked.data()) <= 0) {
        error = "the glyphs do not fit the atlas: " + ttfPath;
        return false;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    ascent_ = ascent * scale;
    // descent is negative below the baseline, so subtracting it adds height. ascent - descent
    // scales to exactly pixelHeight, which makes the line height pixelHeight plus the scaled gap.
    lineHeight_ = (ascent - descent + gap) * scale;
    pixelHeight_ = pixelHeight;

    Texture2D* atlas = Texture2D::Create(kAtlasSize, kAtlasSize, TextureFormat::Alpha8, true);
    atlas->SetName(ttfPath);
    std::vector<Color32> px(bitmap.size());
    // The bitmap's rows run from the top; ours from the bottom.
    for (int y = 0; y < kAtlasSize; ++y)
        for (int x = 0; x < kAtlasSize; ++x)
            px[static_cast<size_t>(kAtlasSize - 1 - y) * kAtlasSize + x] =
                Color32{255, 255, 255, bitmap[static_cast<size_t>(y) * kAtlasSize + x]};
    atlas->SetPixels32(px);
    atlas->wrapMode = TextureWrapMode::Clamp;
    atlas->Apply();
    atlas_ = atlas;

    glyphs_.assign(kCount, Glyph{});
    const float inv = 1.0f / kAtlasSize;
    for (uint32_t i = 0; i < kCount; ++i) {
        const stbtt_bakedchar& b = baked[i];
        Glyph& g = glyphs_[i];
        g.size = Vector2{float(b.x1 - b.x0), float(b.y1 - b.y0)};
        // yoff runs down from the baseline to the glyph's top. With yoff -20 and height 24 the
        // bottom is at 20 - 24 = -4, four pixels below the baseline.
        g.offset = Vector2{b.xoff, -b.yoff - g.size.y};
        g.advance = b.xadvance;
        // y1 is the lower edge counted from the top, hence the flip: rows 0 to 32 give y 0.9375
        // and height 0.0625.
        g.uv = Rect{b.x0 * inv, 1.0f - b.y1 * inv, g.size.x * inv, g.size.y * inv};
    }
    return true;
}

const Font::Glyph* Font::Find(uint32_t codepoint) const {
    if (codepoint >= kFirst && codepoint < kFirst + kCount) return &glyphs_[codepoint - kFirst];
    if (glyphs_.size() > '?' - kFirst) return &glyphs_['?' - kFirst];
    return nullptr;
}

std::vector<uint32_t> Font::Decode(const std::string& utf8) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // A sequence cut off by the end of the string is rejected here, before its missing bytes
        // are read. The extra 1 lets a plain ASCII byte pass in the last position.
        if (extra < 0 || i + static_cast<size_t>(extra) >= utf8.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits. For C3 A9 that is 3, then 3 << 6 | 0x29
        // gives U+00E9.
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cc = static_cast<unsigned char>(utf8[i + k]);
            if ((cc >> 6) != 0x2) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // A broken sequence gives up only its lead byte, so a valid character right after it is
        // still decoded.
        i += ok ? extra + 1 : 1;
    }
    return out;
}

}  // namespace engine
