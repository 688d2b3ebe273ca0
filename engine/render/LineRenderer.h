#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class LineAlignment { View = 0, TransformZ = 1 };

// A strip through points, facing the camera (or lying in the transform's xy plane). Texture u runs
// 0..1 along the whole length, which the "LineProgress" shader uses to reveal it.
class LineRenderer : public Renderer {
public:
    std::vector<Vector3> positions{Vector3{0, 0, 0}, Vector3{0, 0, 1}};
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    float widthMultiplier = 1.0f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    // Points are world positions; false: in the transform's frame.
    bool useWorldSpace = true;
    bool loop = false;
    LineAlignment alignment = LineAlignment::View;

    int PositionCount() const { return static_cast<int>(positions.size()); }
    // Grows with zero points or drops the last ones.
    void SetPositionCount(int count);
    // An index out of range logs an error and changes nothing.
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& points) { positions = points; }
    const std::vector<Vector3>& GetPositions() const { return positions; }
    // Width and colour at t in 0..1 along the line.
    float WidthAt(float t) const;
    Color ColorAt(float t) const;
    Vector3 WorldPoint(int index) const;

    Bounds GetBounds() const override;
    bool IsEffect() const override { return true; }
};

// A strip behind a moving object. Points older than `time` seconds of game time fall off.
class TrailRenderer : public Renderer {
public:
    float time = 5.0f;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    float widthMultiplier = 1.0f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    float minVertexDistance = 0.1f;
    bool emitting = true;
    // Destroys the object once the trail has no points left after it had some.
    bool autodestruct = false;

    void Clear();
    int PositionCount() const { return static_cast<int>(points_.size()); }
    // 0 is the oldest point.
    Vector3 GetPosition(int index) const;
    // Adds the transform's position when it moved far enough and drops expired points; the
    // renderer calls it once a frame.
    void Sample(double now);
    float AgeFraction(int index, double now) const;

    Bounds GetBounds() const override;
    bool IsEffect() const override { return true; }
    void OnEnable() override;

private:
    struct Point {
        Vector3 position;
        double time;
    };
    std::vector<Point> points_;
    Vector3 lastAdded_;
    bool addedAny_ = false;
    bool hadPoints_ = false;
};

}  // namespace engine
