// View collision: the three distance algorithms, the collision classes and the target pull-in.
#include "engine/core/Exceptions.h"
#include "game/camera/collision/CollisionMarkers.h"
#include "game/camera/collision/TransparencyManager.h"
#include "tests/game/camera/CameraFixture.h"

namespace camera_test {
namespace {

// The view looks along +z from (0, 1, 0); walls stand behind it, across -z.
class ViewCollisionTest : public CameraTest {
  protected:
    void SetUp() override {
        CameraTest::SetUp();
        BuildRoot();
        StartManager(nullptr);
    }
    // A wall whose near face is `distance` behind the view origin.
    GameObject* WallBehind(const std::string& name, float distance, bool trigger = false) {
        // The wall is 0.2 thick, so its centre lies 0.1 beyond the face: for a distance of 2.9 the
        // centre is at z -3.0 and the near face at z -2.9.
        return Wall(name, {0, 1, -(distance + 0.1f)}, {10, 10, 0.2f}, trigger);
    }
    // Picks the algorithm in the stored Default set, then runs one collision query and returns
    // only the view distance. Build the walls before calling it, because the transforms are
    // synchronised here, just before the query.
    float Distance(const char* algorithm, float wanted = 5) {
        collision->GetConfig()->SetSelection("Default", "CollisionAlgorithm", std::string(algorithm));
        Tick();
        engine::Physics::SyncTransforms();
        // Both results start at -1, so a call that leaves them unwritten can't pass for a real
        // answer.
        float fraction = -1, distance = -1;
        // Target and head are the same point, so nothing can stand between them and the result
        // depends only on what lies behind the view.
        collision->ProcessCollision(kOrigin, kOrigin, {0, 0, 1}, wanted, fraction, distance);
        return distance;
    }
    // Tells whether the object was handed to the manager, not how far its alpha has moved, so one
    // query is enough to make it true.
    bool Faded(GameObject* go) const {
        TransparencyManager* tm = TransparencyManager::Instance();
        return tm->IsTracked(go);
    }
    // Height 1 is also the centre height of the walls from WallBehind, so the view line meets them
    // in the middle.
    static constexpr Vector3 kOrigin{0, 1, 0};
};

// The expected distance is the wall's distance less the algorithm's tolerance: 2.9 - 0.5 = 2.4 for
// Simple and Spherical, 2.9 - 1.0 = 1.9 for Volumetric.
struct WallCase {
    const char* name;
    const char* algorithm;
    float wall;  // distance of the wall's face; < 0: none
    float expected;
};

class WallDistances : public ViewCollisionTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(WallDistances, StopTheCameraShortOfTheNearestWall) {
    if (GetParam().wall >= 0) WallBehind("Wall", GetParam().wall);
    EXPECT_NEAR(Distance(GetParam().algorithm), GetParam().expected, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(ViewCollision, WallDistances,
                         ::testing::Values(WallCase{"SimpleClear", "Simple", -1, 5},
                                           WallCase{"SimpleWall", "Simple", 2.9f, 2.4f},
                                           // Nearer than MinDistance: exactly MinDistance.
                                           WallCase{"SimpleTooNear", "Simple", 0.6f, 0.5f},
                                           WallCase{"SimpleBeyondReach", "Simple", 5.6f, 5},
                                           WallCase{"SphericalClear", "Spherical", -1, 5},
                                           WallCase{"SphericalWall", "Spherical", 2.9f, 2.4f},
                                           // Tolerance is RaycastTolerance plus half a unit.
                                           WallCase{"VolumetricWall", "Volumetric", 2.9f, 1.9f},
                                           WallCase{"VolumetricClear", "Volumetric", -1, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewCollisionTest, TheSphereFallsBackToARayWhenItStartsInsideSomething) {
    // The box spans z -0.1 to 0.3, which covers both z 0 and z 0.2. The expected 2.6 also shows
    // that the ray does not count the box it starts in; otherwise the camera would end up far
    // closer.
    Wall("Around", {0, 1, 0.1f}, {1, 1, 0.4f});  // holds the sphere's start and the ray's start
    WallBehind("Wall", 2.9f);
    // The ray starts r further along the view (z 0.2), so the wall's face is 3.1 away.
    EXPECT_NEAR(Distance("Spherical"), 3.1f - 0.5f, 1e-3f);
}

// One row sets up a wall and states both outcomes. Blocking and fading are separate answers: a row
// may have neither, but in this table no wall does both.
struct ClassCase {
    const char* name;
    bool trigger;
    bool ignoreMarker;
    bool transparentMarker;
    const char* tag;
    bool blocks;
    bool fades;
};

class CollisionClasses : public ViewCollisionTest, public ::testing::WithParamInterface<ClassCase> {};

TEST_P(CollisionClasses, DecideWhetherAWallBlocksOrFades) {
    const ClassCase& c = GetParam();
    GameObject* wall = WallBehind("Wall", 2.9f, c.trigger);
    if (c.ignoreMarker) wall->AddComponent<IgnoreCollision>();
    if (c.transparentMarker) wall->AddComponent<TransparentCollision>();
    wall->SetTag(c.tag);
    // This has to come before the Faded check, since the query inside Distance is what hands
    // see-through walls to the manager. A wall that does not block leaves the full wanted distance
    // of 5.
    EXPECT_NEAR(Distance("Simple"), c.blocks ? 2.4f : 5.0f, 1e-3f);
    EXPECT_EQ(Faded(wall), c.fades);
}

// Player and CameraTransparent are the built-in values of IgnoreCollisionTag and
// TransparentCollisionTag. The Trigger row carries both the transparent marker and the transparent
// tag, and still neither blocks nor fades.
INSTANTIATE_TEST_SUITE_P(
    ViewCollision, CollisionClasses,
    ::testing::Values(ClassCase{"Plain", false, false, false, "Untagged", true, false},
                      ClassCase{"Trigger", true, false, true, "CameraTransparent", false, false},
                      ClassCase{"IgnoreMarker", false, true, false, "Untagged", false, false},
                      ClassCase{"IgnoreTag", false, false, false, "Player", false, false},
                      ClassCase{"TransparentMarker", false, false, true, "Untagged", false, true},
                      ClassCase{"TransparentTag", false, false, false, "CameraTransparent", false, true},
                      // The ignore tag wins over the transparent marker.
                      ClassCase{"IgnoreTagBeatsTransparent", false, false, true, "Player", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The wall stops the camera at 2.0 - 0.5 = 1.5, yet the glass at 3.5 is still found because it
// lies within the wanted 5. Ending the search at the first blocking hit would miss it.
TEST_F(ViewCollisionTest, SeeThroughObjectsBehindTheBlockingWallFadeToo) {
    WallBehind("Wall", 2.0f);
    GameObject* behind = WallBehind("Glass", 3.5f);
    behind->AddComponent<TransparentCollision>();
    EXPECT_NEAR(Distance("Simple"), 1.5f, 1e-3f);
    EXPECT_TRUE(Faded(behind));
}

TEST_F(ViewCollisionTest, TheTargetIsPulledTowardsTheHeadWhenSomethingStandsBetween) {
    const Vector3 head{0, 1.6f, 0};
    const Vector3 wanted{0, 1.6f, 2};
    float fraction = -1, distance = -1;
    Tick();
    collision->ProcessCollision(wanted, head, {0, 0, 1}, 5, fraction, distance);
    // A fraction of 1 means the target stays where it was wanted.
    EXPECT_FLOAT_EQ(fraction, 1);
    Wall("Pillar", {0, 1.6f, 1.0f}, {1, 1, 0.2f});
    // The pillar was made after the last Tick, so its transform must be synchronised before the
    // next query.
    engine::Physics::SyncTransforms();
    collision->ProcessCollision(wanted, head, {0, 0, 1}, 5, fraction, distance);
    // The fraction is the share of the way from head to target. The pillar's near face is 0.9 from
    // the head, less the 0.5 tolerance gives 0.4, and 0.4 / 2 = 0.2.
    EXPECT_NEAR(fraction, (0.9f - 0.5f) / 2, 1e-4f);
    // Only one metre plus the sphere radius is searched, not the whole way to the target.
    collision->ProcessCollision({0, 1.6f, 8}, head, {0, 0, 1}, 5, fraction, distance);
    // The same 0.4 metres is now measured against a target 8 away, giving 0.05: the fraction is
    // taken of the full way, not of the part searched.
    EXPECT_NEAR(fraction, (0.9f - 0.5f) / 8, 1e-4f);
}

TEST_F(ViewCollisionTest, DisabledCollisionAndAnUnknownAlgorithm) {
    WallBehind("Wall", 1.0f);
    collision->Enable(false);
    float fraction = -1, distance = -1;
    collision->ProcessCollision(kOrigin, kOrigin, {0, 0, 1}, 5, fraction, distance);
    // Even when disabled the call writes both results: no pull-in, and the wanted distance despite
    // a wall at 1.0 that would have cut it to 0.5.
    EXPECT_FLOAT_EQ(fraction, 1);
    EXPECT_FLOAT_EQ(distance, 5);
    collision->Enable(true);
    // The setter accepts an index with no option behind it; the error appears only when a query
    // needs the algorithm. Looking up an unknown name directly returns null instead of throwing.
    collision->GetConfig()->SetSelection("Default", "CollisionAlgorithm", 7);
    EXPECT_EQ(collision->GetCollisionAlgorithm("Cone"), nullptr);
    EXPECT_THROW(collision->ProcessCollision(kOrigin, kOrigin, {0, 0, 1}, 5, fraction, distance),
                 engine::ArgumentException);
}

TEST_F(ViewCollisionTest, TheCollisionSetsTheNearClipAndServesTheTunables) {
    // The camera's value before any frame has run; the configured near plane replaces it during
    // the Tick below, not when the fixture is built.
    EXPECT_FLOAT_EQ(camera->nearClipPlane, 0.3f);
    Tick();  // before its first frame
    EXPECT_FLOAT_EQ(camera->nearClipPlane, 0.01f);
    EXPECT_FLOAT_EQ(collision->GetRaycastTolerance(), 0.5f);
    EXPECT_FLOAT_EQ(collision->GetClipSpeed(), 0.05f);
    EXPECT_FLOAT_EQ(collision->GetTargetClipSpeed(), 0.1f);
    EXPECT_FLOAT_EQ(collision->GetReturnSpeed(), 0.4f);
    EXPECT_FLOAT_EQ(collision->GetReturnTargetSpeed(), 0.1f);
    EXPECT_FLOAT_EQ(collision->GetHeadOffset(), 1.6f);
    EXPECT_EQ(CameraCollision::Instance(), collision);
}

}  // namespace
}  // namespace camera_test
