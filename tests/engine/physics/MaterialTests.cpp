// Physic materials: combining two surfaces, their effect on contacts, and loading them.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Asset.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsMesh.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;

namespace physics_test {
namespace {

using M = PhysicMaterialCombine;

// Two surface values with their combine modes, and the result expected whichever of the two is
// passed first.
struct CombineCase {
    const char* name;
    float a;
    M modeA;
    float b;
    M modeB;
    float expected;
};

class CombineTest : public ::testing::TestWithParam<CombineCase> {};

TEST_P(CombineTest, TheLaterModeOfThePairWins) {
    const CombineCase& k = GetParam();
    EXPECT_FLOAT_EQ(PhysicMaterial::Combine(k.a, k.modeA, k.b, k.modeB), k.expected);
    // Swapped arguments must give the same result, since the order of two colliders in a contact
    // carries no meaning.
    EXPECT_FLOAT_EQ(PhysicMaterial::Combine(k.b, k.modeB, k.a, k.modeA), k.expected);
}

// Values are picked so that the losing mode would give another number: Minimum over Multiply gives
// 0.5 where the product is 0.3, and Maximum over Minimum gives 0.9 where the minimum is 0.1.
INSTANTIATE_TEST_SUITE_P(
    Modes, CombineTest,
    ::testing::Values(CombineCase{"Average", 0.2f, M::Average, 0.6f, M::Average, 0.4f},
                      CombineCase{"MultiplyBeatsAverage", 0.5f, M::Average, 0.6f, M::Multiply, 0.3f},
                      CombineCase{"MinimumBeatsMultiply", 0.5f, M::Minimum, 0.6f, M::Multiply, 0.5f},
                      CombineCase{"MaximumBeatsAll", 0.1f, M::Minimum, 0.9f, M::Maximum, 0.9f}),
    [](const auto& info) { return std::string(info.param.name); });

struct SlideCase {
    const char* name;
    float friction;
    bool keepsSliding;
};

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second
// ::testing::Test base next to the one PhysicsTest already has.
class FrictionTest : public PhysicsTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(FrictionTest, FrictionDecidesWhetherASlidingBoxStops) {
    auto* surface = new PhysicMaterial("Surface");
    surface->dynamicFriction = surface->staticFriction = GetParam().friction;
    // With Minimum a friction of 0 beats any positive value on the ground's side, so the
    // frictionless case does not depend on the ground's own friction.
    surface->frictionCombine = M::Minimum;
    Box("Ground", {0, -0.5f, 0}, {100, 1, 100}, 0);
    GameObject* box = Box("Box", {0, 0.5f, 0}, {1, 1, 1}, 1);
    Col(box)->SetSharedMaterial(surface);
    // Lets the contact with the ground settle before the box is pushed.
    Steps(5);
    Body(box)->SetVelocity({4, 0, 0});
    // One second. Even at a combined friction of 0.6, a speed of 4 m/s is used up in 4 / (0.6 *
    // 9.81), about 0.7 s, while the frictionless box may lose no more than 0.1 m/s.
    Steps(50);
    if (GetParam().keepsSliding)
        EXPECT_GT(Body(box)->Velocity().x, 3.9f);
    else
        EXPECT_LT(Body(box)->Velocity().x, 0.1f);
    // The box goes first because its collider still refers to the material, which the test owns
    // and deletes itself.
    DestroyImmediate(box);
    delete surface;
}

INSTANTIATE_TEST_SUITE_P(Surfaces, FrictionTest,
                         ::testing::Values(SlideCase{"Frictionless", 0, true}, SlideCase{"Grippy", 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The ball's centre drops from 2 to 0.25. Keeping 0.9 of its speed returns 0.81 of the 1.75 m, an
// ideal peak near y 1.67, so the limit of 1.2 leaves room for losses in the solver.
TEST_F(PhysicsTest, BouncinessSendsABallBackUp) {
    auto* rubber = new PhysicMaterial("Rubber");
    rubber->bounciness = 0.9f;
    // Maximum keeps the 0.9 from being averaged down by the ground, which has no material set.
    rubber->bounceCombine = M::Maximum;
    Box("Ground", {0, -0.5f, 0}, {10, 1, 10}, 0);
    GameObject* ball = Ball("Ball", {0, 2, 0}, 0.25f, 1);
    Col(ball)->SetMaterial(rubber);
    float highestAfterBounce = 0;
    bool bounced = false;
    for (int i = 0; i < 120; ++i) {
        Tick();
        // Heights count only once the ball moves up at more than 1 m/s. Without this latch the
        // starting height of 2 would pass the test with no bounce at all.
        if (Body(ball)->Velocity().y > 1) bounced = true;
        if (bounced) highestAfterBounce = std::max(highestAfterBounce, ball->GetTransform()->Position().y);
    }
    EXPECT_TRUE(bounced);
    EXPECT_GT(highestAfterBounce, 1.2f);
    DestroyImmediate(ball);
    delete rubber;
}

// Gives each test a temporary asset folder and puts the global asset root back afterwards. SetUp
// does not switch to the folder, so a test that wants its own files calls SetRoot itself and the
// others read the usual root.
class MaterialAssetTest : public PhysicsTest {
  protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // The process id keeps test processes that run side by side out of each other's folder.
        root_ = std::filesystem::temp_directory_path() / ("dunor_physics_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "physics");
        previous_ = Assets::Root();
    }
    void TearDown() override {
        Assets::SetRoot(previous_);
        // Load returns cached objects by path, so an asset read from the temporary folder must not
        // stay in the cache for a later test. This happens before the base TearDown ends the
        // runtime.
        Assets::ClearCache();
        std::filesystem::remove_all(root_);
        PhysicsTest::TearDown();
    }
    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and is complete before a Load reads it.
        std::ofstream(root_ / "physics" / name) << text;
    }
    std::filesystem::path root_;
    std::string previous_;
};

TEST_F(MaterialAssetTest, CommittedMaterialsLoad) {
    auto* zero = Assets::Load<PhysicMaterial>("physics/ZeroFriction.json");
    auto* high = Assets::Load<PhysicMaterial>("physics/HighFriction.json");
    ASSERT_TRUE(zero && high);
    EXPECT_EQ(zero->dynamicFriction, 0.0f);
    EXPECT_EQ(zero->frictionCombine, M::Minimum);
    EXPECT_EQ(high->dynamicFriction, 1.0f);
    EXPECT_EQ(high->frictionCombine, M::Maximum);
    // A second load of the same path must return the same object, not an equal copy.
    EXPECT_EQ(Assets::Load<PhysicMaterial>("physics/ZeroFriction.json"), zero);
}

// Separates mistakes that are reported but tolerated from those that reject the asset: an unknown
// field logs an error and the material still loads, while text that is not JSON and a triangle
// index beyond the vertices both give null.
TEST_F(MaterialAssetTest, FieldsAreReadAndMistakesReported) {
    Assets::SetRoot(root_.string());
    Write("Ice.json",
          R"({"dynamicFriction": 0.05, "bounciness": 0.1, "bounceCombine": "Multiply", "colour": 3})");
    Write("Broken.json", "{ not json");
    Write("Mesh.json", R"({"vertices": [[0,0,0],[1,0,0],[0,0,1]], "triangles": [0, 2, 1]})");
    // One vertex allows index 0 alone, so the indices 1 and 2 make the mesh invalid.
    Write("BadMesh.json", R"({"vertices": [[0,0,0]], "triangles": [0, 1, 2]})");
    LogCapture logs;
    auto* ice = Assets::Load<PhysicMaterial>("physics/Ice.json");
    ASSERT_NE(ice, nullptr);
    EXPECT_FLOAT_EQ(ice->dynamicFriction, 0.05f);
    // Ice.json does not name staticFriction, so this is the default that a missing field keeps.
    EXPECT_FLOAT_EQ(ice->staticFriction, 0.6f);
    EXPECT_EQ(ice->bounceCombine, M::Multiply);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "colour: unknown field"));
    EXPECT_EQ(Assets::Load<PhysicMaterial>("physics/Broken.json"), nullptr);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "expected a JSON object"));
    auto* mesh = Assets::Load<PhysicsMesh>("physics/Mesh.json");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->vertices.size(), 3u);
    // The index order must survive loading, because the winding decides which side of a triangle
    // is its front.
    EXPECT_EQ(mesh->triangles, (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(Assets::Load<PhysicsMesh>("physics/BadMesh.json"), nullptr);
}

}  // namespace
}  // namespace physics_test
