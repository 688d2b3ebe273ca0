#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"

namespace engine {

// What the retained UI asks to be drawn in one frame, in screen pixels with y up: filled or
// textured quads (triangles are quads with a repeated corner) and runs of text. The window's overlay
// turns it into Dear ImGui draw-list calls; headless nothing reads it.
struct UiDrawCommand {
    enum class Kind { Quad, Text };
    Kind kind = Kind::Quad;
    // Bottom-left, top-left, top-right, bottom-right for rectangles; any convex order otherwise.
    std::array<Vector2, 4> points{};
    std::array<Vector2, 4> uvs{};
    // GL texture name; 0 draws a flat colour.
    uint32_t texture = 0;
    Color color = Color::White();
    // Text: laid out in a frame with x right and y down, mapped to the screen by
    // origin + x * xAxis + y * yAxis.
    std::string text;
    float fontSize = 14.0f;
    bool bold = false;
    Vector2 origin, xAxis{1, 0}, yAxis{0, -1};
    bool clipped = false;
    Rect clip;
};

class UiDrawList {
  public:
    void Clear() { commands_.clear(); }
    void SetClip(bool clipped, const Rect& clip) {
        clipped_ = clipped;
        clip_ = clip;
    }
    void Quad(const std::array<Vector2, 4>& points, const std::array<Vector2, 4>& uvs, uint32_t texture,
              const Color& color) {
        UiDrawCommand c;
        c.points = points;
        c.uvs = uvs;
        c.texture = texture;
        c.color = color;
        Push(std::move(c));
    }
    void Text(std::string text, float fontSize, bool bold, const Color& color, const Vector2& origin,
              const Vector2& xAxis, const Vector2& yAxis) {
        UiDrawCommand c;
        c.kind = UiDrawCommand::Kind::Text;
        c.text = std::move(text);
        c.fontSize = fontSize;
        c.bold = bold;
        c.color = color;
        c.origin = origin;
        c.xAxis = xAxis;
        c.yAxis = yAxis;
        Push(std::move(c));
    }
    const std::vector<UiDrawCommand>& Commands() const { return commands_; }

  private:
    void Push(UiDrawCommand c) {
        c.clipped = clipped_;
        c.clip = clip_;
        commands_.push_back(std::move(c));
    }
    std::vector<UiDrawCommand> commands_;
    bool clipped_ = false;
    Rect clip_;
};

}  // namespace engine
