#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavModule.h"
#include "engine/nav/NavTypes.h"
#include "tests/support/RuntimeFixture.h"

namespace navtest {

using engine::NavMeshSourceGeometry;
using engine::Vector3;

constexpr int kWater = 3;
constexpr int kNoWater = ~(1 << kWater);

// 24 x 20 m of flat ground, x in [-12, 12] and z in [-10, 10].
inline NavMeshSourceGeometry Ground() {
    NavMeshSourceGeometry g;
    g.AddGround(Vector3::Zero(), 24, 20);
    return g;
}

inline void AddWall(NavMeshSourceGeometry& g, float x0, float x1, float z, float thickness = 0.5f) {
    g.AddBox(Vector3{(x0 + x1) * 0.5f, 1, z}, Vector3{x1 - x0, 2, thickness});
}

// A wall across the middle, x in [-6, 6]: from z = -5 to z = 5 one goes round an end.
inline NavMeshSourceGeometry WallScene() {
    NavMeshSourceGeometry g = Ground();
    AddWall(g, -6, 6, 0);
    return g;
}

// Walls x in [-9, -2] and [2, 9] at z = 0, leaving a 4 m gap in the middle.
inline NavMeshSourceGeometry GapScene() {
    NavMeshSourceGeometry g = Ground();
    AddWall(g, -9, -2, 0);
    AddWall(g, 2, 9, 0);
    return g;
}

// Water across the middle, x in [-12, 6] and z in [-1, 1]: dry feet go round its east end.
inline NavMeshSourceGeometry WaterScene() {
    NavMeshSourceGeometry g = Ground();
    g.AddVolume(engine::Matrix4x4::Identity(), Vector3{-3, 0, 0}, Vector3{18, 2, 2}, kWater);
    return g;
}

// Closed walls round a 4 x 4 m yard centred on (6, 0, 6): walkable inside, unreachable from outside.
inline NavMeshSourceGeometry YardScene() {
    NavMeshSourceGeometry g = Ground();
    AddWall(g, 3.75f, 8.25f, 3.75f);
    AddWall(g, 3.75f, 8.25f, 8.25f);
    g.AddBox(Vector3{3.75f, 1, 6}, Vector3{0.5f, 2, 4.5f});
    g.AddBox(Vector3{8.25f, 1, 6}, Vector3{0.5f, 2, 4.5f});
    return g;
}

inline float MaxAbsX(const engine::NavMeshPath& path) {
    float m = 0;
    for (const Vector3& c : path.Corners()) m = std::max(m, std::fabs(c.x));
    return m;
}

inline float FlatDistance(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

class NavTest : public testing_support::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        engine::RegisterNavTypes();
        module_ = engine::NavModule::Install(Rt());
    }
    void Build(const NavMeshSourceGeometry& g) { ASSERT_TRUE(engine::NavMesh::Build(g)); }
    engine::NavModule* module_ = nullptr;
};

}  // namespace navtest
