#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The UI's own faces (DejaVu Sans and its bold) read with stb_truetype, to measure text the same
// way with or without a window. Sizes are pixel heights from the highest ascender to the lowest
// descender, as the GUI's font atlas uses them, and lines are that tall. Without a readable file
// every character measures half its size wide, so layout still works, and the error is logged.
class FontMetrics {
  public:
    FontMetrics();
    ~FontMetrics();
    FontMetrics(const FontMetrics&) = delete;
    FontMetrics& operator=(const FontMetrics&) = delete;

    // Loaded once.
    static const FontMetrics* Default(bool bold = false);
    // The system folder the faces come from.
    static const char* kSystemFontFolder;
    static FontMetrics* LoadFile(const std::string& fullPath, std::string& error);

    bool IsValid() const;
    const std::string& FilePath() const { return filePath_; }
    const std::vector<unsigned char>& Data() const { return data_; }

    float Advance(uint32_t codepoint, float size) const;
    float Ascent(float size) const;
    float MeasureWidth(std::string_view utf8, float size) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<unsigned char> data_;
    std::string filePath_;
};

// Decodes one code point and advances `i`; invalid bytes read as U+FFFD.
uint32_t NextCodepoint(std::string_view s, size_t& i);

}  // namespace engine
