/*
 * Checks the camera's geometry and what it sees, without a real window. Tables of hand-worked
 * points, rays and boxes feed parameterised tests, each of which makes its own camera and compares
 * the results within a tolerance. Points are sent from world to screen and back, so an error in
 * either direction shows. The frustum tests take the planes from a camera and try boxes against
 * them, and the last test runs whole frames to see which renderers are marked visible. The main
 * camera and the camera list are global, so those tests depend on no other camera being left over.
 */
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/render/GeometryUtility.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;
using render_tests::ExpectNear;
using render_tests::HeadlessRenderTest;

namespace {

// 1280×720, vertical field of view 60: at depth d the view is d·tan(30°) high each way and
// d·tan(30°)·16/9 wide each way.
constexpr float kTan30 = 0.57735027f;
// Written with floats because 1280 / 720 in integers would be 1.
constexpr float kAspect = 1280.0f / 720.0f;

// A world point and the pixel it should land on, for a camera at the origin turned by the given
// angles.
struct ScreenCase {
    const char* name;
    bool orthographic;
    Vector3 cameraEuler;
    Vector3 world;
    // In pixels from the lower left corner; z is the depth along the view direction, which is what
    // makes the way back to the world point possible.
    Vector3 screen;
};

// At depth 10 the view reaches 10 · 0.577 · 1.778 = 10.26 to the side, so a point there lands on x
// = 1280, and one half as far to the left on 640 - 320 = 320. The orthographic rows use a half
// height of 5 at any depth: (2.5 · aspect, 2.5) is halfway to the corner and gives (960, 540).
const ScreenCase kScreenCases[] = {
    {"centre", false, {0, 0, 0}, {0, 0, 10}, {640, 360, 10}},
    {"right edge", false, {0, 0, 0}, {10 * kTan30 * kAspect, 0, 10}, {1280, 360, 10}},
    {"top edge", false, {0, 0, 0}, {0, 4 * kTan30, 4}, {640, 720, 4}},
    {"lower left quarter", false, {0, 0, 0}, {-5 * kTan30 * kAspect, -5 * kTan30, 10}, {320, 180, 10}},
    // Turned to look along +x: its right is -z.
    {"turned right", false, {0, 90, 0}, {10, 0, -5 * kTan30 * kAspect}, {960, 360, 10}},
    {"ortho top", true, {0, 0, 0}, {0, 5, 3}, {640, 720, 3}},
    {"ortho bottom left", true, {0, 0, 0}, {-5 * kAspect, -5, 1}, {0, 0, 1}},
    {"ortho upper right quarter", true, {0, 0, 0}, {2.5f * kAspect, 2.5f, 7}, {960, 540, 7}},
};

class CameraScreenTest : public HeadlessRenderTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(CameraScreenTest, WorldToScreenAndBack) {
    const ScreenCase& c = GetParam();
    Camera* cam = MakeCamera({}, c.cameraEuler);
    cam->orthographic = c.orthographic;
    // Pixel values run up to 1280, where neighbouring floats are already about 0.0001 apart, so
    // the tolerance is wider than for the viewport values below.
    ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, 2e-3f);
    ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world, 2e-3f);
    // Viewport points run from 0 to 1 across the screen, while z stays the depth and is not
    // scaled.
    const Vector3 viewport{c.screen.x / 1280.0f, c.screen.y / 720.0f, c.screen.z};
    ExpectNear(cam->WorldToViewportPoint(c.world), viewport, 1e-5f);
    ExpectNear(cam->ViewportToWorldPoint(viewport), c.world, 2e-3f);
    ExpectNear(cam->ScreenToViewportPoint(c.screen), viewport, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Table, CameraScreenTest, ::testing::ValuesIn(kScreenCases),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in a case
                             // name, so the spaces have to go.
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (ch == ' ') ch = '_';
                             return n;
                         });

struct RayCase {
    const char* name;
    bool orthographic;
    Vector3 screen;
    Vector3 origin;
    Vector3 direction;
};

// With the near plane at 0.3 the lower left ray starts at x = -0.3 · 0.577 · 1.778, about -0.308.
// Its direction is (-1.026, -0.577, 1) divided by its length of 1.545. Orthographic rays all point
// straight ahead and differ only in where they start.
const RayCase kRayCases[] = {
    {"centre", false, {640, 360, 0}, {0, 0, 0.3f}, {0, 0, 1}},
    {"bottom_left", false, {0, 0, 0}, {-0.3f * kTan30 * kAspect, -0.3f * kTan30, 0.3f}, {-0.66437f, -0.37371f, 0.64727f}},
    {"top_right", false, {1280, 720, 0}, {0.3f * kTan30 * kAspect, 0.3f * kTan30, 0.3f}, {0.66437f, 0.37371f, 0.64727f}},
    {"ortho_bottom_left", true, {0, 0, 0}, {-5 * kAspect, -5, 0.3f}, {0, 0, 1}},
    {"ortho_upper_right_quarter", true, {960, 540, 0}, {2.5f * kAspect, 2.5f, 0.3f}, {0, 0, 1}},
};

class CameraRayTest : public HeadlessRenderTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(CameraRayTest, ScreenPointToRayStartsOnTheNearPlane) {
    const RayCase& c = GetParam();
    Camera* cam = MakeCamera();
    cam->orthographic = c.orthographic;
    const Ray ray = cam->ScreenPointToRay(c.screen);
    ExpectNear(ray.origin, c.origin, 1e-4f);
    ExpectNear(ray.direction, c.direction, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Table, CameraRayTest, ::testing::ValuesIn(kRayCases),
                         [](const auto& info) { return std::string(info.param.name); });

using CameraTest = HeadlessRenderTest;

TEST_F(CameraTest, RoundTripsFromAMovedCamera) {
    for (bool ortho : {false, true}) {
        Camera* cam = MakeCamera({3, -2, 7}, {20, -35, 10});
        cam->orthographic = ortho;
        cam->orthographicSize = 12;
        for (const Vector3& p : {Vector3{3, -2, 17}, Vector3{-4, 6, 20}, Vector3{30, 1, -12}}) {
            const Vector3 s = cam->WorldToScreenPoint(p);
            // A point behind the camera or closer than the near plane is not expected to survive
            // the round trip, so it is skipped in both projections.
            if (s.z <= cam->nearClipPlane) continue;
            ExpectNear(cam->ScreenToWorldPoint(s), p, 5e-3f);
        }
        Destroy(cam->GetGameObject());
    }
}

TEST_F(CameraTest, ViewportRectSetsPixelRectAndAspect) {
    Camera* cam = MakeCamera();
    // The rect is in fractions of the target: the right half of 1280 pixels starts at 640 and is
    // 640 wide.
    cam->rect = Rect{0.5f, 0, 0.5f, 1};
    const Rect pr = cam->PixelRect();
    EXPECT_FLOAT_EQ(pr.x, 640);
    EXPECT_FLOAT_EQ(pr.width, 640);
    EXPECT_FLOAT_EQ(pr.height, 720);
    EXPECT_NEAR(cam->Aspect(), 640.0f / 720.0f, 1e-6f);
    // The middle of the right half is 640 + 320 = 960, so screen points are measured from the
    // corner of the whole target and not from that of the rect.
    ExpectNear(cam->WorldToScreenPoint({0, 0, 5}), {960, 360, 5}, 1e-3f);
    // A rect reaching outside the target is cut to it.
    cam->rect = Rect{0.75f, -0.5f, 1, 1};
    // From 0.75 only 0.25 of the width is left, 320 pixels. Vertically the rect covers -0.5 to
    // 0.5, of which the upper half remains, 360 pixels.
    EXPECT_FLOAT_EQ(cam->PixelRect().width, 320);
    EXPECT_FLOAT_EQ(cam->PixelRect().height, 360);
    // An aspect set by hand overrides the one derived from the rect until it is reset.
    cam->SetAspect(2);
    EXPECT_FLOAT_EQ(cam->Aspect(), 2);
    cam->ResetAspect();
    EXPECT_FLOAT_EQ(cam->Aspect(), 320.0f / 360.0f);
}

TEST_F(CameraTest, TargetTextureSizesTheScreen) {
    Camera* cam = MakeCamera();
    cam->targetTexture = RenderTexture::Create(256, 128);
    EXPECT_EQ(cam->PixelWidth(), 256);
    EXPECT_EQ(cam->PixelHeight(), 128);
    // The middle of the 256 by 128 texture, not of the window.
    ExpectNear(cam->WorldToScreenPoint({0, 0, 10}), {128, 64, 10}, 1e-3f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    Camera* other = MakeCamera();
    Camera* main = MakeCamera();
    // Two enabled cameras exist, but without the tag neither is chosen.
    EXPECT_EQ(Camera::Main(), nullptr);
    main->GetGameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), main);
    main->SetEnabled(false);
    // A disabled main camera is not replaced by the untagged one.
    EXPECT_EQ(Camera::Main(), nullptr);
    EXPECT_EQ(Camera::AllCameras(), std::vector<Camera*>{other});
    main->SetEnabled(true);
    // An inactive object takes its camera off the list just as disabling the camera does.
    other->GetGameObject()->SetActive(false);
    EXPECT_EQ(Camera::AllCameras(), std::vector<Camera*>{main});
    Destroy(main->GetGameObject());
    // No frame has run since the destruction, so the camera must drop out at once. The count below
    // is 0 because the other camera is still inactive.
    EXPECT_EQ(Camera::Main(), nullptr);
    EXPECT_EQ(Camera::AllCamerasCount(), 0);
}

TEST_F(CameraTest, FrustumPlanesPointInwards) {
    Camera* cam = MakeCamera();
    // At 90 degrees and aspect 1 the side planes stand at 45 degrees, which makes both parts of
    // their normals the square root of one half.
    cam->fieldOfView = 90;
    cam->SetAspect(1);
    cam->nearClipPlane = 1;
    cam->farClipPlane = 100;
    const auto planes = GeometryUtility::CalculateFrustumPlanes(*cam);
    const float h = std::sqrt(0.5f);
    ExpectNear(planes[0].normal, {h, 0, h}, 1e-5f);   // left
    ExpectNear(planes[1].normal, {-h, 0, h}, 1e-5f);  // right
    ExpectNear(planes[2].normal, {0, h, h}, 1e-5f);   // bottom
    ExpectNear(planes[3].normal, {0, -h, h}, 1e-5f);  // top
    ExpectNear(planes[4].normal, {0, 0, 1}, 1e-5f);
    // A point is inside when normal · point + distance is positive. For z = 10 the near plane
    // gives 10 - 1 = 9 and the far plane -10 + 100 = 90.
    EXPECT_NEAR(planes[4].distance, -1, 1e-4f);
    ExpectNear(planes[5].normal, {0, 0, -1}, 1e-5f);
    EXPECT_NEAR(planes[5].distance, 100, 1e-2f);
}

struct BoxCase {
    const char* name;
    Vector3 center;
    // Full edge lengths, so a size of 2 reaches 1 to each side of the centre.
    Vector3 size;
    bool inside;
};

const BoxCase kBoxCases[] = {
    {"ahead", {0, 0, 10}, {1, 1, 1}, true},
    {"behind", {0, 0, -10}, {1, 1, 1}, false},
    {"across_the_near_plane", {0, 0, 1}, {1, 1, 1}, true},
    {"between_camera_and_near_plane", {0, 0, 0.4f}, {0.2f, 0.2f, 0.2f}, false},
    {"across_the_far_plane", {0, 0, 100}, {2, 2, 2}, true},
    {"beyond_far", {0, 0, 150}, {1, 1, 1}, false},
    {"left_of_the_view", {-12.5f, 0, 10}, {2, 2, 2}, false},
    {"across_the_left_plane", {-10.5f, 0, 10}, {2, 2, 2}, true},
    {"above_the_view", {0, 13, 10}, {2, 2, 2}, false},
    {"around_everything", {0, 0, 0}, {1000, 1000, 1000}, true},
};

class FrustumBoxTest : public HeadlessRenderTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(FrustumBoxTest, TestPlanesAABB) {
    Camera* cam = MakeCamera();
    cam->fieldOfView = 90;
    cam->SetAspect(1);
    cam->nearClipPlane = 1;
    cam->farClipPlane = 100;
    const auto planes = GeometryUtility::CalculateFrustumPlanes(*cam);
    EXPECT_EQ(GeometryUtility::TestPlanesAABB(planes, Bounds(GetParam().center, GetParam().size)), GetParam().inside);
}

INSTANTIATE_TEST_SUITE_P(Table, FrustumBoxTest, ::testing::ValuesIn(kBoxCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, ThreePlanesMeetInOnePoint) {
    Vector3 p;
    ASSERT_TRUE(GeometryUtility::IntersectPlanes(Plane({1, 0, 0}, Vector3{2, 0, 0}), Plane({0, 1, 0}, Vector3{0, -3, 0}),
                                                 Plane({0, 0, 1}, Vector3{0, 0, 5}), p));
    ExpectNear(p, {2, -3, 5}, 1e-5f);
    // The first two planes are parallel and never meet, so there is no common point and the call
    // has to say so.
    EXPECT_FALSE(GeometryUtility::IntersectPlanes(Plane({1, 0, 0}, 1.0f), Plane({1, 0, 0}, 2.0f),
                                                  Plane({0, 0, 1}, 0.0f), p));
}

TEST_F(CameraTest, HeadlessFramesMarkWhatCamerasSee) {
    Camera* cam = MakeCamera();
    auto* ahead = Primitives::Create(PrimitiveType::Cube, "Ahead")->GetComponent<MeshRenderer>();
    ahead->GetTransform()->SetPosition({0, 0, 10});
    auto* behind = Primitives::Create(PrimitiveType::Cube, "Behind")->GetComponent<MeshRenderer>();
    behind->GetTransform()->SetPosition({0, 0, -10});
    auto* masked = Primitives::Create(PrimitiveType::Cube, "Masked")->GetComponent<MeshRenderer>();
    // Next to the visible cube and inside the view, so only its layer can hide it.
    masked->GetTransform()->SetPosition({1, 0, 10});
    masked->GetGameObject()->SetLayer(9);
    // All bits set except that of layer 9.
    cam->cullingMask = LayerMask(~(1u << 9));
    Tick();
    EXPECT_TRUE(ahead->IsVisible());
    EXPECT_FALSE(behind->IsVisible());
    EXPECT_FALSE(masked->IsVisible());
    EXPECT_EQ(module_->Stats().visibleRenderers, 1);
    cam->SetEnabled(false);
    Tick();
    // With no enabled camera left, the mark from the frame before must be cleared and not linger.
    EXPECT_FALSE(ahead->IsVisible());
}

}  // namespace
