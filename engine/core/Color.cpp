/*
 * Converts colours between linear and gamma, RGB and HSV, and float and byte channels. The two HSV
 * routines share one layout, hue cut into six sectors of 1/6 each, so a change to the sector
 * numbering in one must be matched in the other. Float channels become bytes through ToByte, while
 * Color32::Lerp mixes bytes directly.
 */
#include "engine/core/Color.h"

#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {

namespace {

uint8_t ToByte(float channel) {
    return static_cast<uint8_t>(Mathf::Round(Mathf::Clamp01(channel) * 255.0f));
}

}  // namespace

Color Color::Linear() const {
    return {Mathf::GammaToLinearSpace(r), Mathf::GammaToLinearSpace(g), Mathf::GammaToLinearSpace(b), a};
}

Color Color::Gamma() const {
    return {Mathf::LinearToGammaSpace(r), Mathf::LinearToGammaSpace(g), Mathf::LinearToGammaSpace(b), a};
}

void Color::RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
    const float max = rgb.MaxColorComponent();
    const float min = Mathf::Min({rgb.r, rgb.g, rgb.b});
    const float delta = max - min;
    v = max;
    s = max > 0.0f ? delta / max : 0.0f;
    // Greys have no hue, so it is set to 0; returning here also keeps a zero delta out of the
    // divisions below.
    if (delta <= 0.0f) {
        h = 0.0f;
        return;
    }
    float sector;
    if (max == rgb.r) {
        sector = (rgb.g - rgb.b) / delta;
    } else if (max == rgb.g) {
        sector = (rgb.b - rgb.r) / delta + 2.0f;
    } else {
        sector = (rgb.r - rgb.g) / delta + 4.0f;
    }
    h = sector / 6.0f;
    // Reds that lean to blue come out negative and wrap: (1, 0, 0.5) gives sector -0.5, then
    // -0.083, then 0.917.
    if (h < 0.0f) h += 1.0f;
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
    Color result{v, v, v, 1.0f};
    if (s > 0.0f) {
        const float h6 = Mathf::Repeat(h, 1.0f) * 6.0f;
        // With h 0.25, s 0.5 and v 0.8, h6 is 1.5, sector 1 and f 0.5, so p is 0.4, q is 0.6 and
        // the result is (0.6, 0.8, 0.4).
        const int sector = static_cast<int>(std::floor(h6)) % 6;
        const float f = h6 - std::floor(h6);
        const float p = v * (1.0f - s);
        const float q = v * (1.0f - s * f);
        const float t = v * (1.0f - s * (1.0f - f));
        switch (sector) {
            case 0:
                result = {v, t, p, 1.0f};
                break;
            case 1:
                result = {q, v, p, 1.0f};
                break;
            case 2:
                result = {p, v, t, 1.0f};
                break;
            case 3:
                result = {p, q, v, 1.0f};
                break;
            case 4:
                result = {t, p, v, 1.0f};
                break;
            default:
                result = {v, p, q, 1.0f};
                break;
        }
    }
    if (!hdr) {
        result.r = Mathf::Clamp01(result.r);
        result.g = Mathf::Clamp01(result.g);
        result.b = Mathf::Clamp01(result.b);
    }
    return result;
}

Color::operator Color32() const {
    return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)};
}

Color32 Color32::Lerp(const Color32& x, const Color32& y, float t) {
    t = Mathf::Clamp01(t);
    auto channel = [t](uint8_t from, uint8_t to) {
        // The difference is taken in float so that a falling channel works: 200 to 100 at 0.25
        // gives 175.
        return static_cast<uint8_t>(Mathf::Round(from + (static_cast<float>(to) - from) * t));
    };
    return {channel(x.r, y.r), channel(x.g, y.g), channel(x.b, y.b), channel(x.a, y.a)};
}

}  // namespace engine
