#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

// World-space debug lines any module can push; the renderer draws them after the scene when
// debug drawing is on. Lines with a duration of 0 last one frame.
class DebugDraw {
public:
    struct Segment {
        Vector3 a, b;
        Color color;
        double until;  // game time; 0 for this frame only
        bool depthTest;
    };

    static void Line(const Vector3& a, const Vector3& b, const Color& color = Color::White(), float duration = 0,
                     bool depthTest = true);
    static void Ray(const Vector3& start, const Vector3& dir, const Color& color = Color::White(), float duration = 0);
    static void WireSphere(const Vector3& center, float radius, const Color& color = Color::White(), float duration = 0);
    static void WireBox(const Vector3& center, const Vector3& size, const Quaternion& rotation = Quaternion::Identity(),
                        const Color& color = Color::White(), float duration = 0);

    static const std::vector<Segment>& Segments();
    // Drops what has expired; the runtime calls it after rendering.
    static void EndFrame();
    static void Clear();

    static bool Enabled();
    static void SetEnabled(bool on);
};

}  // namespace engine
