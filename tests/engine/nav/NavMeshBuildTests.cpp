/*
 * Checks how navigation meshes are built, refused, saved, loaded and tied to scenes. Most tests
 * judge a mesh by the paths it gives: between (0, 0, -5) and (0, 0, 5) a complete path is about 10
 * m long on open ground and over 15 m round the wall. A mesh comes from geometry handed to Build,
 * from a baked file, or from the active scene on first use, through a geometry source the tests
 * install. A failed build leaves no mesh, while a failed load keeps the one in place.
 */
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshObstacle.h"
#include "tests/engine/nav/NavTestSupport.h"

using namespace engine;
using namespace navtest;
namespace fs = std::filesystem;

namespace {

class NavBuildTest : public NavTest {
protected:
    void SetUp() override {
        NavTest::SetUp();
        // mkdtemp writes the unique name over the X characters in place, so it needs a string of
        // its own that can be changed.
        std::string pattern = (fs::temp_directory_path() / "dunor-nav-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        oldRoot_ = Assets::Root();
    }
    void TearDown() override {
        // The root goes back first and the cache is emptied next, so that later tests load nothing
        // from the temporary directory. The error_code overload of remove_all keeps a failed
        // removal from throwing, and the base fixture is torn down last.
        Assets::SetRoot(oldRoot_);
        Assets::ClearCache();
        std::error_code ec;
        fs::remove_all(dir_, ec);
        NavTest::TearDown();
    }
    // A partial path gives -1 just like no path at all, so a positive result means that the target
    // was really reached.
    static float PathLength(const Vector3& a, const Vector3& b, int mask = NavMesh::kAllAreas) {
        NavMeshPath path;
        if (!NavMesh::CalculatePath(a, b, mask, path)) return -1;
        return path.Status() == NavMeshPathStatus::PathComplete ? path.Length() : -1;
    }
    fs::path dir_;
    std::string oldRoot_;
};

struct BadBuild {
    const char* name;
    NavMeshBuildSettings settings;
    bool emptyGeometry;
    const char* reason;
    friend void PrintTo(const BadBuild& c, std::ostream* os) { *os << c.name; }
};

class NavBadBuildTest : public NavTest, public ::testing::WithParamInterface<BadBuild> {};

TEST_P(NavBadBuildTest, RefusesWithTheReasonAndLeavesNoMesh) {
    // A good mesh is in place beforehand, so the last check shows that a refused build also drops
    // the old one.
    Build(Ground());
    const BadBuild& c = GetParam();
    LogCapture log;
    EXPECT_FALSE(NavMesh::Build(c.emptyGeometry ? NavMeshSourceGeometry{} : Ground(), c.settings));
    EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("navigation mesh build failed: ") + c.reason));
    EXPECT_FALSE(module_->HasMesh());
}

// Lets a table row change a single default setting inline. A plain function pointer is enough
// because the lambdas capture nothing.
NavMeshBuildSettings With(void (*edit)(NavMeshBuildSettings&)) {
    NavMeshBuildSettings s;
    edit(s);
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Table, NavBadBuildTest,
    ::testing::Values(
        BadBuild{"NoGeometry", {}, true, "no geometry"},
        BadBuild{"ZeroCell", With([](NavMeshBuildSettings& s) { s.cellSize = 0; }), false,
                 "cell sizes and agent height must be positive"},
        BadBuild{"HugeTiles", With([](NavMeshBuildSettings& s) { s.tileSize = 400; }), false,
                 "tile size must be 8 to 250 cells"},
        BadBuild{"FlatAgent", With([](NavMeshBuildSettings& s) { s.agentHeight = 0.3f; }), false,
                 "agent height must be at least three cells"}),
    [](const ::testing::TestParamInfo<BadBuild>& info) { return std::string(info.param.name); });

TEST_F(NavBuildTest, ManyTilesJoinUp) {
    NavMeshSourceGeometry g;
    g.AddGround(Vector3::Zero(), 120, 120);
    NavMeshBuildSettings s;
    // 32 cells to an 8 m tile means cells of 0.25 m, and 120 / 8 gives the 15 tiles a side.
    s.tileSize = 32;  // 8 m tiles: 15 x 15 of them
    ASSERT_TRUE(NavMesh::Build(g, s));
    // The path is the straight diagonal, about 155.6 m. Tiles that did not join would give -1, and
    // a detour would be longer.
    EXPECT_NEAR(PathLength({-55, 0, -55}, {55, 0, 55}), std::sqrt(2.0f) * 110, 0.5f);
}

TEST_F(NavBuildTest, SteepSlopesAreNotWalkable) {
    NavMeshSourceGeometry g = Ground();
    // A 60 degree ramp rising from z = 10 to z = 15 and a flat top beyond it.
    const float top = 5 * std::tan(60 * 3.14159265f / 180);
    g.AddTriangle({-5, 0, 10}, {-5, top, 15}, {5, top, 15});
    g.AddTriangle({-5, 0, 10}, {5, top, 15}, {5, 0, 10});
    g.AddGround({0, top, 20}, 10, 10);
    Build(g);
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({0, top, 20}, hit, 0.5f, NavMesh::kAllAreas));
    // The point is halfway up the ramp, on its surface, and the radius of 0.5 m is too small to
    // find the floors at either end.
    EXPECT_FALSE(NavMesh::SamplePosition({0, top / 2, 12.5f}, hit, 0.5f, NavMesh::kAllAreas));
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, 0}, {0, top, 20}, NavMesh::kAllAreas, path));
    // The flat top is part of the mesh but nothing walkable leads there, so the path ends early.
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathPartial);
}

TEST_F(NavBuildTest, NotWalkableTrianglesGiveNoFloor) {
    // A 1 m high block, 2 m deep, across the whole width: its top is a floor only when walkable.
    for (const char* area : {"Walkable", "Not Walkable"}) {
        NavMeshSourceGeometry g = Ground();
        // Centred at y = 0.5 with a height of 1, the block has its top at y = 1, where the sample
        // below looks for a floor.
        g.AddBox({0, 0.5f, 0}, {30, 1, 2}, Quaternion::Identity(), NavMesh::GetAreaFromName(area));
        Build(g);
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::SamplePosition({0, 1, 0}, hit, 0.3f, NavMesh::kAllAreas), std::string(area) == "Walkable")
            << area;
        // This holds for both areas: the block spans the whole width, and even a walkable top is a
        // metre above the ground.
        EXPECT_EQ(PathLength({0, 0, -5}, {0, 0, 5}), -1.0f) << "too high to step onto";
    }
}

TEST_F(NavBuildTest, BakedMeshRoundTripsAndStillCarves) {
    Build(WallScene());
    const float before = PathLength({0, 0, -5}, {0, 0, 5});
    const std::string file = (dir_ / "wall.bin").string();
    ASSERT_TRUE(NavMesh::SaveBaked(file));
    // The old mesh is cleared so that the paths below can only come from the file.
    NavMesh::Clear();
    EXPECT_FALSE(module_->HasMesh());
    ASSERT_TRUE(NavMesh::LoadBaked(file));
    EXPECT_NEAR(PathLength({0, 0, -5}, {0, 0, 5}), before, 1e-3f);

    // Close the east way round: the path must go west.
    GameObject* block = GameObject::Create("block");
    // The 6 m wide block covers x = 6 to 12, which closes the passage east of the wall.
    block->GetTransform()->SetPosition({9, 1, 0});
    auto* o = block->AddComponent<NavMeshObstacle>();
    o->shape = NavMeshObstacleShape::Box;
    o->size = {6, 2, 1};
    o->carving = true;
    // Applies the new obstacle now; no Tick runs before the path is asked for.
    NavMesh::UpdateCarving();
    NavMeshPath path;
    // Both ends lie at x = 3, where the east way would be shorter, so a corner beyond x = -6 shows
    // that carving works on a loaded mesh.
    ASSERT_TRUE(NavMesh::CalculatePath({3, 0, -5}, {3, 0, 5}, NavMesh::kAllAreas, path));
    EXPECT_EQ(path.Status(), NavMeshPathStatus::PathComplete);
    float minX = 0;
    for (const Vector3& c : path.Corners()) minX = std::min(minX, c.x);
    EXPECT_LT(minX, -6.0f);
}

TEST_F(NavBuildTest, LoadingAFileThatIsNotABakedMeshFailsAndKeepsTheMesh) {
    Build(Ground());
    const std::string file = (dir_ / "junk.bin").string();
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // load.
    std::ofstream(file) << "not a navigation mesh at all, just some words that are long enough";
    LogCapture log;
    EXPECT_FALSE(NavMesh::LoadBaked(file));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "navigation mesh load failed: " + file +
                                                  " is not a baked navigation mesh of this version"));
    // A positive length shows that the earlier mesh still answers after the failed load.
    EXPECT_GT(PathLength({-5, 0, 0}, {5, 0, 0}), 0.0f);
    EXPECT_FALSE(NavMesh::LoadBaked((dir_ / "missing.bin").string()));
}

TEST_F(NavBuildTest, SceneMeshIsBuiltOnFirstUseAndDroppedWithTheScene) {
    int builds = 0;
    module_->SetGeometrySource([&](Scene& scene, const NavMeshBuildSettings&) {
        ++builds;
        return scene.Name() == "Walled" ? WallScene() : Ground();
    });
    Scene* walled = Rt().CreateScene("Walled", 1);
    Rt().SetActiveScene(walled);
    // No build was asked for: the first path query triggers it, and the second must reuse the
    // mesh, which the counter shows.
    EXPECT_GT(PathLength({0, 0, -5}, {0, 0, 5}), 15.0f);
    EXPECT_GT(PathLength({0, 0, -5}, {0, 0, 5}), 15.0f);
    EXPECT_EQ(builds, 1);

    Scene* open = Rt().CreateScene("Open", 2);
    // Another scene is made active before the walled one is unloaded. The old mesh goes with its
    // scene, and the next query builds one for the open scene.
    Rt().SetActiveScene(open);
    Rt().UnloadScene(walled);
    EXPECT_FALSE(module_->HasMesh());
    EXPECT_NEAR(PathLength({0, 0, -5}, {0, 0, 5}), 10.0f, 0.1f);
    EXPECT_EQ(builds, 2);
}

TEST_F(NavBuildTest, SceneMeshFollowsTheActiveSceneButGivenGeometryStays) {
    module_->SetGeometrySource([](Scene& scene, const NavMeshBuildSettings&) {
        return scene.Name() == "Walled" ? WallScene() : Ground();
    });
    Scene* first = Rt().ActiveScene();
    Scene* walled = Rt().CreateScene("Walled", 1);
    ASSERT_TRUE(NavMesh::BuildForScene(first));
    EXPECT_NEAR(PathLength({0, 0, -5}, {0, 0, 5}), 10.0f, 0.1f);
    Rt().SetActiveScene(walled);
    // Changing the active scene is enough to replace a mesh that was built for a scene; no
    // explicit build is needed.
    EXPECT_GT(PathLength({0, 0, -5}, {0, 0, 5}), 15.0f);

    Build(Ground());
    Rt().SetActiveScene(first);
    EXPECT_NEAR(PathLength({0, 0, -5}, {0, 0, 5}), 10.0f, 0.1f) << "built from given geometry: kept";
}

TEST_F(NavBuildTest, SceneBuildPrefersTheBakedFile) {
    Build(WallScene());
    fs::create_directories(dir_ / "nav");
    // The scene build looks under the asset root for nav/ and the scene's name with .bin, so the
    // file name here must match the scene created below.
    ASSERT_TRUE(NavMesh::SaveBaked((dir_ / "nav" / "Baked.bin").string()));
    NavMesh::Clear();
    Assets::SetRoot(dir_.string());
    bool asked = false;
    module_->SetGeometrySource([&](Scene&, const NavMeshBuildSettings&) {
        asked = true;
        return Ground();
    });
    Scene* baked = Rt().CreateScene("Baked", 1);
    Rt().SetActiveScene(baked);
    ASSERT_TRUE(NavMesh::BuildForScene(baked));
    // With a baked file present the geometry source is not even called. It would have given open
    // ground, so the long path also proves that the file was used.
    EXPECT_FALSE(asked);
    EXPECT_GT(PathLength({0, 0, -5}, {0, 0, 5}), 15.0f);
}

TEST_F(NavBuildTest, SceneWithoutGeometryWarnsOnceAndHasNoMesh) {
    LogCapture log;
    // A null scene stands for the active one, whose name appears in the warning.
    EXPECT_FALSE(NavMesh::BuildForScene(nullptr));
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "navigation mesh: scene \"" + Rt().ActiveScene()->Name() +
                                 "\" has no static geometry to walk on"));
    EXPECT_FALSE(NavMesh::HasMesh()) << "no second attempt until a scene changes";
    // The HasMesh call above must not have added a second warning.
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
}

}  // namespace
