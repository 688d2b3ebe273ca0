/*
 * Checks the arithmetic that turns anchors, pivot, size delta and anchored position into
 * rectangles, local positions and world corners, and how a canvas scales them. Most tests build a
 * small parent and child, change one thing such as the parent, its size or the rotation, and
 * compare with numbers worked out by hand. Anchors are set before the anchored position, which is
 * measured from them. Under an unscaled 800 x 600 overlay canvas world units are pixels, while a
 * parentless object has its pivot at the origin.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using testing_support::UiTest;

namespace {

// The tolerance absorbs float rounding, and the label tells which of several points in a test was
// off.
void ExpectNear(const Vector2& a, const Vector2& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
}

void ExpectRect(const Rect& a, const Rect& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.width, b.width, 1e-3f);
    EXPECT_NEAR(a.height, b.height, 1e-3f);
}

// The expected rect is in the child's own space, with the pivot as its origin, while the expected
// local position is that pivot measured from the parent's pivot.
struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    Rect rect;
    Vector2 local;
};

// Adds only the parameter interface, since the fixture already derives from the test base class
// and TestWithParam would bring in a second one.
class AnchorTest : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

// Parent: 400 x 200 around its centre, so its rect is (-200, -100, 400, 200).
TEST_P(AnchorTest, RectAndLocalPositionFollowAnchorsAndPivot) {
    const LayoutCase& c = GetParam();
    GameObject* parent = NewUiObject("Parent");
    RT(parent)->SetSizeDelta({400, 200});
    RectTransform* rt = RT(NewUiObject("Child", parent->GetTransform()));
    rt->SetAnchorMin(c.anchorMin);
    rt->SetAnchorMax(c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetSizeDelta(c.sizeDelta);
    rt->SetAnchoredPosition(c.anchored);
    ExpectRect(rt->GetRect(), c.rect);
    ExpectNear(Vector2(rt->LocalPosition()), c.local, c.name);
    // Reading the anchored position back checks the way from the local position to the anchors as
    // well.
    ExpectNear(rt->AnchoredPosition(), c.anchored, c.name);
}

// A size delta is added to the span between the anchors. In the middle band the anchors span half
// of 400, so the width is 200 + 10 = 210, and with pivot x at 0 the local x is the left anchor,
// -200 + 100 = -100. In the top strip the pivot hangs 10 below the parent's top at 100, which
// gives y = 90, and the rect reaches from -30 up to 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnchorTest,
    ::testing::Values(
        LayoutCase{
            "centre", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {-50, -25, 100, 50}, {0, 0}},
        LayoutCase{"bottom-left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {0, 0, 100, 50}, {-190, -80}},
        LayoutCase{
            "stretched", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -10}, {-190, -95, 380, 190}, {0, 0}},
        LayoutCase{"top-right", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 50}, {-50, -50, 50, 50}, {195, 95}},
        LayoutCase{"top strip", {0, 1}, {1, 1}, {.5f, 1}, {0, -10}, {0, 30}, {-200, -30, 400, 30}, {0, 90}},
        LayoutCase{"middle band",
                   {.25f, .5f},
                   {.75f, .5f},
                   {0, .5f},
                   {0, 0},
                   {10, 20},
                   {0, -10, 210, 20},
                   {-100, 0}}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "top strip" becomes
        // "top_strip". The results must stay distinct within the suite.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(UiTest, OverlayCanvasWorldPositionsAreScreenPixels) {
    Canvas* canvas = NewCanvas();
    EXPECT_EQ(RT(canvas)->Size(), Vector2(kWidth, kHeight));
    Image* img = NewWidget("Img", canvas->GetTransform(), {400, 300}, {100, 50});
    // Corners run clockwise from the bottom-left. With the pivot in the centre they lie 50 to each
    // side of 400 and 25 above and below 300.
    const auto corners = RT(img)->GetWorldCorners();
    ExpectNear(Vector2(corners[0]), {350, 275}, "bottom-left");
    ExpectNear(Vector2(corners[1]), {350, 325}, "top-left");
    ExpectNear(Vector2(corners[2]), {450, 325}, "top-right");
    ExpectNear(Vector2(corners[3]), {450, 275}, "bottom-right");
    ExpectNear(Vector2(img->GetTransform()->Position()), {400, 300}, "pivot");
}

TEST_F(UiTest, CameraCanvasCoversTheCameraViewAtItsPlaneDistance) {
    GameObject* camGo = GameObject::Create("Camera");
    camGo->GetTransform()->SetPosition({1, 2, 3});
    camGo->GetTransform()->SetEulerAngles({0, 30, 0});
    Camera* cam = camGo->AddComponent<Camera>();
    Canvas* canvas = NewCanvas();
    // The helper makes an overlay canvas, so the mode, camera and distance are changed first and
    // the forced update then places the canvas before the camera.
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    canvas->planeDistance = 10;
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(Vector3::Distance(canvas->GetTransform()->Position(), {1, 2, 3}), 10, 1e-3f);
    const auto corners = RT(canvas)->GetWorldCorners();
    // The same order as the world corners, so each index pairs a corner with the screen corner it
    // must cover. The camera is moved and turned, so a canvas that ignored its pose would miss
    // them.
    const Vector2 screen[4] = {{0, 0}, {0, kHeight}, {kWidth, kHeight}, {kWidth, 0}};
    for (int i = 0; i < 4; ++i) ExpectNear(canvas->WorldToScreen(corners[i]), screen[i], "corner on screen");
    // A widget keeps its pixel layout on such a canvas.
    Image* img = NewWidget("Img", canvas->GetTransform(), {100, 50}, {20, 20});
    ExpectNear(canvas->WorldToScreen(img->GetTransform()->Position()), {100, 50}, "widget");
}

TEST_F(UiTest, RotationTurnsTheRectangleAboutTheScreenAxis) {
    Canvas* canvas = NewCanvas();
    Image* img = NewWidget("Img", canvas->GetTransform(), {400, 300}, {100, 50});
    img->GetTransform()->SetLocalRotation(Quaternion::Euler(0, 0, 90));
    const auto corners = RT(img)->GetWorldCorners();
    // Counter-clockwise by 90 degrees: the local bottom-left (-50, -25) goes to (25, -50).
    ExpectNear(Vector2(corners[0]), {425, 250}, "bottom-left");
    // The local top-right (50, 25) goes to (-25, 50), added to the pivot at (400, 300), which the
    // rotation leaves in place.
    ExpectNear(Vector2(corners[2]), {375, 350}, "top-right");
}

TEST_F(UiTest, ScaledCanvasMapsCanvasUnitsToPixels) {
    Canvas* canvas = NewCanvas();
    auto* scaler = canvas->GetGameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1920, 1080};
    // At 1 only the height counts: the factor is 600 / 1080, about 0.556, and the canvas measures
    // 1440 x 1080 units. The widget at (108, 54) units then lands on pixel (60, 30).
    scaler->matchWidthOrHeight = 1;
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(canvas->ScaleFactor(), 600.0f / 1080.0f, 1e-5f);
    EXPECT_NEAR(RT(canvas)->Size().y, 1080, 1e-2f);
    EXPECT_NEAR(RT(canvas)->Size().x, 800 * 1080 / 600.0f, 1e-2f);
    Image* img = NewWidget("Img", canvas->GetTransform(), {108, 54}, {10, 10});
    ExpectNear(Vector2(img->GetTransform()->Position()), {60, 30}, "scaled pivot");
}

TEST_F(UiTest, ParentResizeKeepsChildrenAnchored) {
    GameObject* parent = NewUiObject("Parent");
    RT(parent)->SetSizeDelta({400, 200});
    RectTransform* corner = RT(NewUiObject("Corner", parent->GetTransform()));
    corner->SetAnchorMin({1, 1});
    corner->SetAnchorMax({1, 1});
    corner->SetPivot({1, 1});
    corner->SetAnchoredPosition({-10, -10});
    RectTransform* fill = RT(NewUiObject("Fill", parent->GetTransform()));
    fill->SetAnchorMin({0, 0});
    fill->SetAnchorMax({1, 1});
    fill->SetSizeDelta({-20, -20});
    RectTransform* grandchild = RT(NewUiObject("Inner", fill));
    grandchild->SetAnchorMin({0, 0});
    grandchild->SetAnchorMax({0, 0});
    grandchild->SetPivot({0, 0});

    // The resize comes after the children are set up, and no canvas update follows, so the values
    // read below must already reflect it. The corner child sits at (300, 150) - (10, 10) = (290,
    // 140). The inner one is two levels down and moves only because its own parent was resized to
    // 580 x 280.
    RT(parent)->SetSizeDelta({600, 300});
    ExpectNear(Vector2(corner->LocalPosition()), {290, 140}, "corner");
    ExpectNear(corner->AnchoredPosition(), {-10, -10}, "corner anchored");
    EXPECT_EQ(fill->Size(), Vector2(580, 280));
    ExpectNear(Vector2(grandchild->LocalPosition()), {-290, -140}, "grandchild follows the resized fill");
}

TEST_F(UiTest, MovingThroughTheTransformMovesAnchoredPosition) {
    Canvas* canvas = NewCanvas();
    Image* img = NewWidget("Img", canvas->GetTransform(), {100, 100}, {20, 20});
    // The anchors are at the canvas's bottom-left corner, so the anchored position must come out
    // equal to the new world position in pixels.
    img->GetTransform()->SetPosition({150, 120, 0});
    ExpectNear(RT(img)->AnchoredPosition(), {150, 120}, "world move");
    img->GetTransform()->Translate({5, 0, 0});
    ExpectNear(RT(img)->AnchoredPosition(), {155, 120}, "translate");
}

TEST_F(UiTest, OffsetsMoveEdgesAndKeepTheOthers) {
    GameObject* parent = NewUiObject("Parent");
    RT(parent)->SetSizeDelta({400, 200});
    RectTransform* rt = RT(NewUiObject("Child", parent->GetTransform()));
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({0, 0});
    rt->SetOffsetMin({10, 20});
    // Set second, so that the check of the minimum shows it was not disturbed. The parent spans
    // -200 to 200 and -100 to 100, so the edges become -190 and 170 across and -80 and 60 up, a
    // size of 360 x 140.
    rt->SetOffsetMax({-30, -40});
    ExpectNear(rt->OffsetMin(), {10, 20}, "offsetMin");
    ExpectNear(rt->OffsetMax(), {-30, -40}, "offsetMax");
    EXPECT_EQ(rt->Size(), Vector2(360, 140));
    const auto c = rt->GetWorldCorners();
    ExpectNear(Vector2(c[0]), {-190, -80}, "bottom-left edge");
    ExpectNear(Vector2(c[2]), {170, 60}, "top-right edge");
}

TEST_F(UiTest, ReparentingKeepsTheWorldRectOrTheLocalLayout) {
    Canvas* canvas = NewCanvas();
    Image* a = NewWidget("A", canvas->GetTransform(), {200, 200}, {200, 100});
    Image* b = NewWidget("B", canvas->GetTransform(), {600, 400}, {100, 300});
    for (bool keepWorld : {true, false}) {
        SCOPED_TRACE(keepWorld ? "world stays" : "local stays");
        // Each pass needs a fresh child under A, because the one before has been moved to B.
        RectTransform* child = RT(NewUiObject("Child", a->GetTransform()));
        child->SetAnchorMin({0, 0});
        child->SetAnchorMax({1, 1});
        child->SetSizeDelta({-20, -20});
        child->SetAnchoredPosition({5, 0});
        const auto before = child->GetWorldCorners();
        child->SetParent(b->GetTransform(), keepWorld);
        const auto after = child->GetWorldCorners();
        if (keepWorld) {
            for (int i = 0; i < 4; ++i) ExpectNear(Vector2(after[i]), Vector2(before[i]), "corner");
        } else {
            ExpectNear(child->AnchoredPosition(), {5, 0}, "anchored");
            EXPECT_EQ(child->SizeDelta(), Vector2(-20, -20));
            // The stretched child now takes its size from B: 100 - 20 = 80 by 300 - 20 = 280. Its
            // pivot is 5 to the right of B's centre at (600, 400).
            EXPECT_EQ(child->Size(), Vector2(80, 280));
            ExpectNear(Vector2(child->GetTransform()->Position()), {605, 400}, "in the new parent");
        }
    }
}

TEST_F(UiTest, BaseReparentingWithoutWorldPlaceKeepsAnchoredValues) {
    Canvas* canvas = NewCanvas();
    Image* b = NewWidget("B", canvas->GetTransform(), {600, 400}, {100, 300});
    GameObject* loose = NewUiObject("Loose");
    RectTransform* rt = RT(loose);
    rt->SetAnchorMin({0, 1});
    rt->SetAnchorMax({0, 1});
    rt->SetPivot({0, 1});
    rt->SetAnchoredPosition({4, -6});
    // Through the Transform type, as instantiation and generic code do.
    Transform* asTransform = rt;
    asTransform->SetParent(b->GetTransform(), false);
    ExpectNear(rt->AnchoredPosition(), {4, -6}, "anchored");
    // B's top-left corner is at (600 - 50, 400 + 150) = (550, 550), and the anchored offset (4,
    // -6) is added to it.
    ExpectNear(Vector2(rt->GetTransform()->Position()), {554, 544}, "from the parent's top-left");
}

TEST_F(UiTest, InsetFromParentEdge) {
    GameObject* parent = NewUiObject("Parent");
    RT(parent)->SetSizeDelta({400, 200});
    RectTransform* rt = RT(NewUiObject("Child", parent->GetTransform()));
    // Each call settles one axis and must leave the other alone. The top is 100 - 10 = 90 and the
    // bottom 90 - 30 = 60. The left is -200 + 20 = -180 and the right -180 + 50 = -130.
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 30);
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 20, 50);
    const auto c = rt->GetWorldCorners();
    ExpectNear(Vector2(c[1]), {-180, 90}, "top-left corner");
    ExpectNear(Vector2(c[3]), {-130, 60}, "bottom-right corner");
}

struct ScalerCase {
    ScaleMode mode;
    ScreenMatchMode match;
    float matchValue;
    Vector2 screen;
    float dpi;
    float expected;
};

// Needs no runtime, since the screen size and dpi are handed to the calculation as arguments.
class ScalerTest : public ::testing::TestWithParam<ScalerCase> {};

TEST_P(ScalerTest, Factor) {
    const ScalerCase& c = GetParam();
    CanvasScaler s;
    s.uiScaleMode = c.mode;
    s.screenMatchMode = c.match;
    s.matchWidthOrHeight = c.matchValue;
    s.referenceResolution = {800, 600};
    // Set in every case, but expected to count only for the constant pixel size, where the result
    // is 1.5.
    s.scaleFactor = 1.5f;
    EXPECT_NEAR(s.ComputeScaleFactor(c.screen, c.dpi), c.expected, 1e-5f);
}

// A 1600 x 600 screen has the ratios 1600 / 800 = 2 and 600 / 600 = 1. Matching by 0 takes the
// width's, by 1 the height's, and by 0.5 the geometric mean, the root of 2 rather than 1.5. Expand
// takes the smaller ratio and Shrink the larger. A dpi of 0 must give 1, not a factor of zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScalerTest,
    ::testing::Values(
        ScalerCase{
            ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 0, {1600, 1200}, 0, 2},
        ScalerCase{ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 0, {1600, 600}, 0, 2},
        ScalerCase{ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 1, {1600, 600}, 0, 1},
        ScalerCase{ScaleMode::ScaleWithScreenSize,
                   ScreenMatchMode::MatchWidthOrHeight,
                   0.5f,
                   {1600, 600},
                   0,
                   std::sqrt(2.0f)},
        ScalerCase{ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Expand, 0, {1600, 600}, 0, 1},
        ScalerCase{ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Shrink, 0, {1600, 600}, 0, 2},
        ScalerCase{
            ScaleMode::ConstantPixelSize, ScreenMatchMode::MatchWidthOrHeight, 0, {1600, 600}, 0, 1.5f},
        ScalerCase{ScaleMode::ConstantPhysicalSize, ScreenMatchMode::MatchWidthOrHeight, 0, {1, 1}, 192, 2},
        ScalerCase{ScaleMode::ConstantPhysicalSize, ScreenMatchMode::MatchWidthOrHeight, 0, {1, 1}, 0, 1}));

TEST_F(UiTest, InstantiatedUiKeepsItsLayoutUnderTheNewParent) {
    Canvas* canvas = NewCanvas();
    GameObject* templ = NewUiObject("Line");
    RectTransform* t = RT(templ);
    t->SetAnchorMin({0, 1});
    t->SetAnchorMax({1, 1});
    t->SetPivot({0.5f, 1});
    t->SetSizeDelta({-10, 40});
    t->SetAnchoredPosition({0, -5});
    // The template has no parent, so its stretched anchors are first measured against the canvas
    // here: the width becomes 800 - 10 = 790 and the pivot sits at 600 - 5 = 595.
    GameObject* copy = Instantiate(templ, canvas->GetTransform());
    RectTransform* c = RT(copy);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->SizeDelta(), Vector2(-10, 40));
    ExpectNear(c->AnchoredPosition(), {0, -5}, "anchored");
    EXPECT_EQ(c->Size(), Vector2(790, 40));
    ExpectNear(Vector2(c->GetTransform()->Position()), {400, 595}, "hangs from the top edge");
}

}  // namespace
