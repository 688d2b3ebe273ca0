/*
 * Turns a blend tree's input into one weight per child. BlendTreeWeights clears the output and
 * picks the method by tree type; the helpers rely on those zeros and on there being at least one
 * child. SimpleDirectional can decline an input, and FreeformCartesian then handles it.
 */
#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatorController.h"

namespace engine {

namespace {

// Also compared with squared lengths, where 1e-6 stands for a distance of 0.001.
constexpr float kEpsilon = 1e-6f;

// Inputs beyond either end give the end child full weight. Between them the two neighbours share
// it: with thresholds 0, 2 and 6, x = 3 gives s = 0.25 and weights 0, 0.75 and 0.25.
void Simple1D(const BlendTree& tree, float x, std::vector<float>& w) {
    const auto& c = tree.children;  // sorted by threshold at load
    const size_t n = c.size();
    if (x <= c.front().threshold) {
        w.front() = 1;
        return;
    }
    if (x >= c.back().threshold) {
        w.back() = 1;
        return;
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        const float a = c[i].threshold, b = c[i + 1].threshold;
        if (x >= a && x <= b) {
            // Two children with nearly equal thresholds would divide by almost zero; the lower one
            // takes all the weight instead.
            const float s = b - a > kEpsilon ? (x - a) / (b - a) : 0;
            w[i] = 1 - s;
            w[i + 1] = s;
            return;
        }
    }
}

// Gradient bands: each child's weight falls off linearly towards every other child.
void FreeformCartesian(const BlendTree& tree, const Vector2& p, std::vector<float>& w) {
    const auto& c = tree.children;
    float sum = 0;
    for (size_t i = 0; i < c.size(); ++i) {
        float wi = 1;
        for (size_t j = 0; j < c.size() && wi > 0; ++j) {
            if (i == j) continue;
            const Vector2 ij = c[j].position - c[i].position;
            const float len2 = Vector2::Dot(ij, ij);
            // Children at the same position do not limit each other; they get equal weights and
            // share them after the division by the sum.
            if (len2 < kEpsilon) continue;
            // The strictest neighbour decides. With children at (0,0) and (2,0) and p = (0.5,0),
            // the first gets 1 - 1/4 = 0.75 and the second 1 - 3/4 = 0.25.
            wi = std::min(wi, 1 - Vector2::Dot(p - c[i].position, ij) / len2);
        }
        w[i] = std::max(wi, 0.0f);
        sum += w[i];
    }
    if (sum > kEpsilon)
        for (float& v : w) v /= sum;
}

// Between the two neighbouring directions around the input, and the centre child (at the origin)
// for inputs shorter than the ring.
bool SimpleDirectional(const BlendTree& tree, const Vector2& p, std::vector<float>& w) {
    const auto& c = tree.children;
    int centre = -1;
    std::vector<std::pair<float, size_t>> dirs;
    for (size_t i = 0; i < c.size(); ++i) {
        if (Vector2::Dot(c[i].position, c[i].position) < kEpsilon)
            centre = static_cast<int>(i);
        else
            dirs.emplace_back(std::atan2(c[i].position.y, c[i].position.x), i);
    }
    if (Vector2::Dot(p, p) < kEpsilon) {
        if (centre < 0) return false;
        w[static_cast<size_t>(centre)] = 1;
        return true;
    }
    // One direction forms no wedge. False tells the caller to use the other method.
    if (dirs.size() < 2) return false;
    // Sorting by angle puts neighbouring directions next to each other; the modulo below closes
    // the circle from last to first.
    std::sort(dirs.begin(), dirs.end());
    for (size_t k = 0; k < dirs.size(); ++k) {
        const Vector2& a = c[dirs[k].second].position;
        const Vector2& b = c[dirs[(k + 1) % dirs.size()].second].position;
        const float det = a.x * b.y - a.y * b.x;
        if (det <= kEpsilon) continue;  // a wedge of 180 degrees or more
        // Solves p = alpha * a + beta * b; both are non-negative when p lies in this wedge. For a
        // = (1,0), b = (0,1) and p = (0.25,0.5) they are 0.25 and 0.5, which leaves 0.25 for a
        // centre child. Without one, dividing by the sum gives 1/3 and 2/3.
        const float alpha = (p.x * b.y - p.y * b.x) / det;
        const float beta = (a.x * p.y - a.y * p.x) / det;
        // The small tolerance keeps rounding from rejecting an input that lies on the edge between
        // two wedges.
        if (alpha < -kEpsilon || beta < -kEpsilon) continue;
        float sum = alpha + beta;
        if (centre >= 0 && sum <= 1) {
            w[dirs[k].second] = alpha;
            w[dirs[(k + 1) % dirs.size()].second] = beta;
            w[static_cast<size_t>(centre)] = 1 - sum;
        } else {
            w[dirs[k].second] = alpha / sum;
            w[dirs[(k + 1) % dirs.size()].second] = beta / sum;
        }
        return true;
    }
    return false;
}

}  // namespace

// The weight at index i belongs to child i. The array direct is read only for Direct trees and
// must then hold a value for each child, or be null for all zeros.
void BlendTreeWeights(const BlendTree& tree, float x, float y, const float* direct, std::vector<float>& out) {
    out.assign(tree.children.size(), 0.0f);
    if (tree.children.empty()) return;
    switch (tree.type) {
        case BlendTreeType::Simple1D:
            Simple1D(tree, x, out);
            break;
        case BlendTreeType::SimpleDirectional2D:
            if (!SimpleDirectional(tree, {x, y}, out)) {
                out.assign(tree.children.size(), 0.0f);
                FreeformCartesian(tree, {x, y}, out);
            }
            break;
        case BlendTreeType::FreeformDirectional2D:
        case BlendTreeType::FreeformCartesian2D:
            FreeformCartesian(tree, {x, y}, out);
            break;
        case BlendTreeType::Direct:
            // Direct weights are not scaled to a sum of 1: 0.5, -1 and 2 become 0.5, 0 and 2.
            for (size_t i = 0; i < out.size(); ++i) out[i] = direct ? std::max(direct[i], 0.0f) : 0.0f;
            break;
    }
}

}  // namespace engine
