#pragma once

#include <vector>

#include "engine/core/Vector3.h"
#include "game/characters/abilities/rope/CPoint.h"

namespace DunorGame::RopeNamespace {

// The rope's shape while it flies out: a helix about its z axis whose radius shrinks linearly to nothing
// at maxL metres, then a straight piece to the end. The list holds the last curve's points.
class RopePointsMaker : public std::vector<CPoint> {
  public:
    float distance = 0;
    float phiSpeed = 0;  // radians per point
    float maxR = 0;
    float maxL = 0;
    float dz = 0;
    float curR = 0;
    float curPhi = 0;
    float curZ = 0;
    std::vector<engine::Vector3> points;

    RopePointsMaker() = default;
    RopePointsMaker(float phiSpeed, float maxR, float maxL, float dz)
        : phiSpeed(phiSpeed), maxR(maxR), maxL(maxL), dz(dz) {}

    // The points in the rope's frame, from the hook (origin) to (0, 0, distance).
    const std::vector<engine::Vector3>& CreateCurve(float distance);
    // The last curve with every radius shrunk by progress: at 1 a straight line.
    std::vector<engine::Vector3> straighteningPoints(float progress) const;
};

}  // namespace DunorGame::RopeNamespace
