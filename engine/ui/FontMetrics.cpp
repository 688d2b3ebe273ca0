/*
 * Reads a TrueType file into memory and turns its metrics into text measurements. LoadFile fills
 * an object once with the file's bytes, a scale and the ASCII advances; the measuring methods then
 * just read them, multiplying font units by the one-pixel scale and the requested size. Default
 * keeps one face per weight and falls back to an object that was never loaded, which measures by
 * fixed proportions of the size. MeasureWidth decodes UTF-8 through NextCodepoint and adds up the
 * advances, without kerning.
 */
#include "engine/ui/FontMetrics.h"

#include <stb_truetype.h>

#include <array>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace engine {

const char* FontMetrics::kSystemFontFolder = "/usr/share/fonts/truetype/dejavu/";

struct FontMetrics::Impl {
    stbtt_fontinfo info{};
    bool valid = false;
    float unitsPerPixelHeight = 0;          // stbtt scale for a 1-pixel font
    float ascent = 0;                       // font units
    std::array<float, 128> asciiAdvance{};  // font units
};

FontMetrics::FontMetrics() : impl_(std::make_unique<Impl>()) {}
FontMetrics::~FontMetrics() = default;

// The caller owns the returned object. On failure the result is null and `error` says why; on
// success `error` is left as it was.
FontMetrics* FontMetrics::LoadFile(const std::string& fullPath, std::string& error) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) {
        error = "cannot open font file " + fullPath;
        return nullptr;
    }
    auto* f = new FontMetrics();
    f->data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    f->filePath_ = fullPath;
    const int offset = stbtt_GetFontOffsetForIndex(f->data_.data(), 0);
    // stb_truetype keeps a pointer to these bytes instead of copying them, so data_ must not
    // change or move once the font is initialised.
    if (offset < 0 || !stbtt_InitFont(&f->impl_->info, f->data_.data(), offset)) {
        error = "not a TrueType font: " + fullPath;
        delete f;
        return nullptr;
    }
    Impl& m = *f->impl_;
    m.valid = true;
    m.unitsPerPixelHeight = stbtt_ScaleForPixelHeight(&m.info, 1.0f);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&m.info, &ascent, &descent, &gap);
    m.ascent = static_cast<float>(ascent);
    for (int c = 0; c < 128; ++c) {
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&m.info, c, &adv, &lsb);
        m.asciiAdvance[c] = static_cast<float>(adv);
    }
    return f;
}

const FontMetrics* FontMetrics::Default(bool bold) {
    static FontMetrics* faces[2] = {nullptr, nullptr};
    static bool tried[2] = {false, false};
    const int i = bold ? 1 : 0;
    if (!tried[i]) {
        // Marked before loading, so a missing file is tried and logged once per weight. The faces
        // are not freed, which keeps the returned pointers usable until the program ends.
        tried[i] = true;
        std::string error;
        const std::string path =
            std::string(kSystemFontFolder) + (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
        faces[i] = LoadFile(path, error);
        if (!faces[i]) {
            Log::Error("UI font missing, text is measured approximately: " + error);
            faces[i] = new FontMetrics();
        }
    }
    return faces[i];
}

bool FontMetrics::IsValid() const {
    return impl_->valid;
}

float FontMetrics::Advance(uint32_t codepoint, float size) const {
    const Impl& m = *impl_;
    if (!m.valid) return size * 0.5f;
    float units;
    if (codepoint < 128) {
        units = m.asciiAdvance[codepoint];
    } else {
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&m.info, static_cast<int>(codepoint), &adv, &lsb);
        units = static_cast<float>(adv);
    }
    // For example, 600 units at a scale of 0.0005 and size 20 give 6 pixels.
    return units * m.unitsPerPixelHeight * size;
}

float FontMetrics::Ascent(float size) const {
    const Impl& m = *impl_;
    return m.valid ? m.ascent * m.unitsPerPixelHeight * size : size * 0.8f;
}

float FontMetrics::MeasureWidth(std::string_view utf8, float size) const {
    float w = 0;
    for (size_t i = 0; i < utf8.size();) w += Advance(NextCodepoint(utf8, i), size);
    return w;
}

// `i` must be below s.size() on entry. The bytes C3 A9 give 3 from the lead byte, then (3 << 6) |
// 0x29 = 0xE9, and `i` moves on by 2.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    int extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
        ++i;
        return c;
    } else if ((c & 0xE0) == 0xC0) {
        extra = 1, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3, cp = c & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // A sequence cut off by the end of the text uses up everything left as a single U+FFFD.
    if (i + extra >= s.size()) {
        i = s.size();
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so the byte that broke the sequence is decoded on its
            // own next time.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    i += extra + 1;
    return cp;
}

}  // namespace engine
