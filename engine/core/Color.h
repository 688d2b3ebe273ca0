/*
 * Holds a float colour and a byte colour, with conversions between them and to Vector4, and the
 * arithmetic on the float form. Byte colours widen implicitly to float; floats narrow implicitly
 * with clamping and rounding, so HDR values are lost on that path. The arithmetic operators do not
 * clamp, and they treat alpha like the other channels. Operator equality is approximate for floats
 * and exact for bytes.
 */
#pragma once

#include <cstdint>
#include <stdexcept>

#include "engine/core/Vector4.h"

namespace engine {

// Declared early because Color has a conversion to it, while Color32 in turn converts back to
// Color.
struct Color32;

// Linear RGBA with channels nominally in 0..1 (values above 1 are allowed for HDR).
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    // A warm yellow, not pure (1, 1, 0).
    static constexpr Color Yellow() { return {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f}; }
    static constexpr Color Cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color Grey() { return Gray(); }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    // A t outside 0..1 extrapolates, alpha included: 0.2 to 0.6 at 1.5 gives 0.8.
    static constexpr Color LerpUnclamped(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    static constexpr Color Lerp(const Color& x, const Color& y, float t) {
        return LerpUnclamped(x, y, t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t));
    }

    // Perceived brightness (Rec. 601 weights).
    constexpr float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    // Alpha is left out. The result is exactly one of the channels, which RGBToHSV relies on when
    // it compares with == to find the largest.
    constexpr float MaxColorComponent() const { return r > g ? (r > b ? r : b) : (g > b ? g : b); }
    // Each colour channel through the sRGB curve; alpha unchanged.
    Color Linear() const;
    Color Gamma() const;

    // Hue, saturation and value all in 0..1.
    static void RGBToHSV(const Color& rgb, float& h, float& s, float& v);
    // hdr = false clamps the result to 0..1; alpha is 1.
    static Color HSVToRGB(float h, float s, float v, bool hdr = true);

    // Exact comparison, unlike operator==, which lets small differences pass.
    constexpr bool Equals(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr operator Vector4() const { return {r, g, b, a}; }
    static constexpr Color FromVector4(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }
    // Rounds each clamped channel to the nearest of 0..255.
    operator Color32() const;

    // Returns a copy. In a constant expression a bad index fails to compile instead of throwing.
    constexpr float operator[](int i) const {
        switch (i) {
            case 0:
                return r;
            case 1:
                return g;
            case 2:
                return b;
            case 3:
                return a;
            default:
                throw std::out_of_range("Invalid Color index!");
        }
    }
    // Returns a reference, so a channel can be written by index.
    constexpr float& operator[](int i) {
        switch (i) {
            case 0:
                return r;
            case 1:
                return g;
            case 2:
                return b;
            case 3:
                return a;
            default:
                throw std::out_of_range("Invalid Color index!");
        }
    }
};

// 8 bits per channel, as textures and vertex colours store them.
struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;

    // Dividing by 255 maps 255 to exactly 1, and converting back restores the same byte.
    constexpr operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    constexpr bool operator==(const Color32&) const = default;
    static Color32 Lerp(const Color32& x, const Color32& y, float t);
};

// Sums may pass 1 and alpha adds too: White() + White() is 2 in all four channels.
constexpr Color operator+(const Color& x, const Color& y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
constexpr Color operator-(const Color& x, const Color& y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
// Multiplies channel by channel, as for a tint: Red() * Gray() is (0.5, 0, 0, 1).
constexpr Color operator*(const Color& x, const Color& y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
// Scales alpha as well, so Gray() * 2.0f has an alpha of 2.
constexpr Color operator*(const Color& x, float s) {
    return {x.r * s, x.g * s, x.b * s, x.a * s};
}
constexpr Color operator*(float s, const Color& x) {
    return {x.r * s, x.g * s, x.b * s, x.a * s};
}
constexpr Color operator/(const Color& x, float s) {
    return {x.r / s, x.g / s, x.b / s, x.a / s};
}
constexpr Color& operator+=(Color& x, const Color& y) {
    return x = x + y;
}
constexpr Color& operator-=(Color& x, const Color& y) {
    return x = x - y;
}
constexpr Color& operator*=(Color& x, const Color& y) {
    return x = x * y;
}
constexpr Color& operator*=(Color& x, float s) {
    return x = x * s;
}
constexpr Color& operator/=(Color& x, float s) {
    return x = x / s;
}

// With the Vector4 tolerance.
constexpr bool operator==(const Color& x, const Color& y) {
    // Equality with a tolerance is not transitive, so do not rely on it where equal keys must
    // group, as in a hash map.
    return Vector4(x) == Vector4(y);
}
constexpr bool operator!=(const Color& x, const Color& y) {
    return !(x == y);
}

}  // namespace engine
