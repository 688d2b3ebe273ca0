#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/render/Texture.h"

namespace engine {

// A TrueType face baked into a white texture whose alpha is the glyphs (Latin-1). Loaded from
// assets/fonts/*.ttf; the default is the system's DejaVu Sans.
class Font : public Asset {
public:
    struct Glyph {
        Rect uv;         // in the atlas
        Vector2 offset;  // pixels from the pen position to the quad's bottom-left, y up
        Vector2 size;    // pixels
        float advance = 0;
    };

    // Null (with the error logged once) when the font file is missing.
    static Font* Default();
    bool Load(const std::string& ttfPath, float pixelHeight, std::string& error);

    // '?' stands in for characters the font does not have; null when not even that exists.
    const Glyph* Find(uint32_t codepoint) const;
    float PixelHeight() const { return pixelHeight_; }
    float Ascent() const { return ascent_; }
    float LineHeight() const { return lineHeight_; }
    Texture2D* Atlas() const { return atlas_.Get(); }

    // UTF-8 to code points; bad bytes become U+FFFD.
    static std::vector<uint32_t> Decode(const std::string& utf8);

private:
    static constexpr uint32_t kFirst = 32;
    static constexpr uint32_t kCount = 224;  // up to U+00FF
    std::vector<Glyph> glyphs_;
    Ref<Texture2D> atlas_;
    float pixelHeight_ = 0;
    float ascent_ = 0;
    float lineHeight_ = 0;
};

}  // namespace engine
