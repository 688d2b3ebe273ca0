#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

// The programs the renderer has. Materials name a shader; several names share a program.
enum class ShaderKind {
    Lit,          // directional, point and spot lights, ambient, fog
    Unlit,        // colour × texture × vertex colour, fog
    Transparent,  // lit, alpha blended, no depth write
    UnlitTransparent,
    Additive,     // unlit, added to what is behind
    Sky,          // the background: "_Tint", "_Rotation" (degrees about y), optional panorama "_MainTex"
    LineProgress  // unlit, blended, hides the line beyond "_Progress" (0..1 along its length)
};

class Shader : public Asset {
public:
    // The built-in shader of that name, or null.
    static Shader* Find(std::string_view name);
    static std::vector<std::string> Names();

    ShaderKind Kind() const { return kind_; }
    // Blended, drawn after the opaque queue.
    bool IsTransparent() const;
    int DefaultRenderQueue() const;
    // The properties the shader reads (materials answer HasProperty for these too).
    const std::vector<std::string>& Properties() const { return properties_; }
    bool Declares(std::string_view property) const;

private:
    ShaderKind kind_ = ShaderKind::Lit;
    std::vector<std::string> properties_;
};

namespace RenderQueue {
inline constexpr int kBackground = 1000;
inline constexpr int kGeometry = 2000;
inline constexpr int kAlphaTest = 2450;
inline constexpr int kTransparent = 3000;
inline constexpr int kOverlay = 4000;
// Queues from here on are drawn blended, back to front.
inline constexpr int kFirstTransparent = 2501;
}  // namespace RenderQueue

}  // namespace engine
