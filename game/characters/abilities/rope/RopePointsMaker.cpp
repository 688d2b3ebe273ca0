/*
 * Builds the grapple rope's points: CreateCurve lays out a spiral plus the end point and stores
 * it, and straighteningPoints flattens that stored curve without changing it.
 */
#include "game/characters/abilities/rope/RopePointsMaker.h"

#include <algorithm>
#include <cmath>

namespace DunorGame::RopeNamespace {

const std::vector<engine::Vector3>& RopePointsMaker::CreateCurve(float d) {
    const float length = std::min(maxL, d);
    const float k = std::tan(maxR / maxL);
    clear();
    curR = curPhi = curZ = 0;
    emplace_back(0.0f, 0.0f, 0.0f);
    // A zero step or a non-finite distance would make the count meaningless: then only the ends remain.
    const float steps = length / dz;
    if (std::isfinite(steps)) {
        // The count is cut down to whole steps: length 10 with dz 3 gives 3 points, at z 3, 6 and
        // 9, before the end is added.
        const int n = static_cast<int>(steps);
        for (int i = 0; i < n; ++i) {
            curZ += dz;
            curPhi += phiSpeed;
            curR = curR < 0 ? 0 : k * (length - curZ);
            emplace_back(curR, curPhi, curZ);
        }
    }
    emplace_back(0.0f, 0.0f, d);
    // Callers hold a reference to this member, so the next call replaces what they see.
    points.clear();
    points.reserve(size());
    for (const CPoint& p : *this) points.push_back(p.ToVector3());
    return points;
}

std::vector<engine::Vector3> RopePointsMaker::straighteningPoints(float progress) const {
    std::vector<engine::Vector3> out;
    out.reserve(size());
    for (const CPoint& p : *this) out.push_back(p.decreaseR(progress).ToVector3());
    return out;
}

}  // namespace DunorGame::RopeNamespace
