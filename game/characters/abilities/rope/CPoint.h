#pragma once

#include "engine/core/Vector3.h"

namespace DunorGame::RopeNamespace {

// A point of the rope's helix in cylindrical coordinates about the rope's own z axis.
class CPoint {
  public:
    float r = 0;
    float phi = 0;  // radians

    CPoint() = default;
    CPoint(float r, float phi, float z) : r(r), phi(phi), z_(z) {}

    float z() const { return z_; }
    void SetZ(float z) { z_ = z; }
    float x() const;
    float y() const;
    engine::Vector3 ToVector3() const { return {x(), y(), z_}; }
    void SetR(float value) { r = value > 0 ? value : 0; }
    // The same point pulled toward the axis by progress (0 none, 1 onto it).
    CPoint decreaseR(float progress) const { return {r * (1 - progress), phi, z_}; }

  private:
    float z_ = 0;
};

}  // namespace DunorGame::RopeNamespace
