/*
 * Checks how layout groups place and size children, and how text is broken into lines and
 * measured. The group tests build a panel under a canvas, add children with known preferred sizes,
 * force a canvas update and then compare corners and sizes. The forced update must come after the
 * fields and children are set, because the results are read straight after it. The text tests
 * mostly call the layout function directly, and the last one joins both halves by letting a
 * label's text set its rectangle.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/FontMetrics.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using testing_support::UiTest;

namespace {

class LayoutTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas_ = NewCanvas();
        panel_ = NewUiObject("Panel", canvas_->GetTransform());
        RT(panel_)->SetSizeDelta({300, 200});
    }
    // Gives the same size to the rectangle and to the preferred size, so a test gets it whether or
    // not the group controls its children. The default flexibility of -1 leaves a child without a
    // share of the surplus.
    RectTransform* Child(const std::string& name, Vector2 size, float flexible = -1) {
        GameObject* go = NewUiObject(name, panel_->GetTransform());
        RT(go)->SetSizeDelta(size);
        auto* e = go->AddComponent<LayoutElement>();
        e->preferredWidth = size.x;
        e->preferredHeight = size.y;
        e->flexibleWidth = flexible;
        return RT(go);
    }
    // Top-left corner in the panel's rect coordinates (x from the left edge, y down from the top).
    Vector2 TopLeft(RectTransform* rt) {
        // Corner 1 is the top-left one. World y grows upwards, so the subtraction in y is turned
        // round to make distances down from the panel's top positive.
        const Vector3 tl = rt->GetWorldCorners()[1];
        const Vector3 ptl = RT(panel_)->GetWorldCorners()[1];
        return {tl.x - ptl.x, ptl.y - tl.y};
    }
    Canvas* canvas_ = nullptr;
    GameObject* panel_ = nullptr;
};

TEST_F(LayoutTest, VerticalGroupStacksChildrenWithPaddingAndSpacing) {
    auto* g = panel_->AddComponent<VerticalLayoutGroup>();
    // The first two values are the horizontal sides and the last two the vertical ones: the inner
    // width is 300 - 10 - 10 = 280, and B starts at 5 + 30 + 4 = 39.
    g->padding = {10, 10, 5, 5};
    g->spacing = 4;
    g->childForceExpandHeight = false;
    g->childControlWidth = true;
    g->childControlHeight = true;
    RectTransform* a = Child("A", {100, 30});
    RectTransform* b = Child("B", {50, 40});
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(TopLeft(a), Vector2(10, 5));
    EXPECT_EQ(TopLeft(b), Vector2(10, 39));
    EXPECT_EQ(a->Size(), Vector2(280, 30));  // widths forced to the inner width
    EXPECT_EQ(b->Size(), Vector2(280, 40));
    EXPECT_FLOAT_EQ(g->PreferredHeight(), 5 + 30 + 4 + 40 + 5);
}

TEST_F(LayoutTest, HorizontalGroupSharesSurplusByFlexibility) {
    auto* g = panel_->AddComponent<HorizontalLayoutGroup>();
    g->childForceExpandWidth = false;
    g->childForceExpandHeight = false;
    RectTransform* a = Child("A", {50, 20}, 1);
    RectTransform* b = Child("B", {50, 20}, 3);
    RectTransform* c = Child("C", {60, 20});
    Canvas::ForceUpdateCanvases();
    // 300 - 160 preferred = 140 surplus, shared 1:3.
    EXPECT_NEAR(a->Size().x, 85, 1e-3f);
    // A gets 50 + 140 * 1/4 = 85 and B gets 50 + 140 * 3/4 = 155. C keeps its 60 and starts where
    // they end, at 85 + 155 = 240.
    EXPECT_NEAR(b->Size().x, 155, 1e-3f);
    EXPECT_NEAR(c->Size().x, 60, 1e-3f);
    EXPECT_NEAR(TopLeft(c).x, 240, 1e-3f);
}

TEST_F(LayoutTest, AlignmentPlacesLeftoverSpace) {
    auto* g = panel_->AddComponent<HorizontalLayoutGroup>();
    g->childForceExpandWidth = false;
    g->childForceExpandHeight = false;
    g->childControlHeight = false;
    g->childControlWidth = false;
    g->childAlignment = TextAnchor::LowerRight;
    RectTransform* a = Child("A", {100, 20});
    Canvas::ForceUpdateCanvases();
    // The child keeps its own size, so the free space of 300 - 100 = 200 and 200 - 20 = 180 lies
    // wholly to its left and above it.
    EXPECT_EQ(TopLeft(a), Vector2(200, 180));
}

TEST_F(LayoutTest, GridFillsRowsFromTheStartCorner) {
    auto* g = panel_->AddComponent<GridLayoutGroup>();
    // Three columns fit, as 3 * 90 + 2 * 10 = 290 is within 300, so the fourth cell opens a row at
    // y = 50 + 10 = 60. The children's own 1 x 1 size is overridden.
    g->cellSize = {90, 50};
    g->spacing = {10, 10};
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(Child("C" + std::to_string(i), {1, 1}));
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(TopLeft(cells[0]), Vector2(0, 0));
    EXPECT_EQ(TopLeft(cells[2]), Vector2(200, 0));
    EXPECT_EQ(TopLeft(cells[3]), Vector2(0, 60));
    EXPECT_EQ(cells[4]->Size(), Vector2(90, 50));
    g->startCorner = GridLayoutGroup::Corner::UpperRight;
    Canvas::ForceUpdateCanvases();
    // The first cell takes the rightmost of the three columns, at 2 * (90 + 10) = 200. The 10
    // units left over stay on the right, so it is not at 210.
    EXPECT_EQ(TopLeft(cells[0]), Vector2(200, 0));
}

TEST_F(LayoutTest, FitterSizesAListToItsLines) {
    auto* g = panel_->AddComponent<VerticalLayoutGroup>();
    g->childForceExpandHeight = false;
    auto* fit = panel_->AddComponent<ContentSizeFitter>();
    fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Child("A", {10, 30});
    Child("B", {10, 30});
    RectTransform* hidden = Child("C", {10, 30});
    // An inactive child must not count towards the preferred height: two lines give 60, and
    // showing the third gives 90.
    hidden->GetGameObject()->SetActive(false);
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(RT(panel_)->Size().y, 60);
    hidden->GetGameObject()->SetActive(true);
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(RT(panel_)->Size().y, 90);
}

// Expected widths come from the default font's own metrics, so the tests hold no glyph widths as
// numbers.
float Width(const std::string& s, float size = 20) {
    return FontMetrics::Default()->MeasureWidth(s, size);
}

TEST(TextLayoutTest, WrapsAtSpacesAndAlignsLines) {
    TextSettings s;
    s.fontSize = 20;
    // One unit too narrow for the whole text, which forces the break at the space.
    s.extents = {Width("hello world") - 1, 100};
    s.alignment = TextAnchor::UpperRight;
    const TextLayoutResult r = TextLayout::Layout("hello world", s);
    ASSERT_EQ(r.lineCount, 2);
    ASSERT_EQ(r.runs.size(), 2u);
    EXPECT_EQ(r.runs[1].text, "world");
    EXPECT_NEAR(r.runs[1].position.x, s.extents.x - Width("world"), 1e-3f);
    EXPECT_FLOAT_EQ(r.runs[1].position.y, 20);
    EXPECT_FLOAT_EQ(r.height, 40);
}

TEST(TextLayoutTest, OverflowTruncateAndMiddleAlignment) {
    TextSettings s;
    s.fontSize = 10;
    s.extents = {30, 25};
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    const TextLayoutResult wide = TextLayout::Layout("a long line that overflows", s);
    EXPECT_EQ(wide.lineCount, 1);
    EXPECT_GT(wide.width, 30);
    s.horizontalOverflow = HorizontalWrapMode::Wrap;
    const TextLayoutResult cut = TextLayout::Layout("one\ntwo\nthree", s);
    EXPECT_EQ(cut.lineCount, 2);
    EXPECT_EQ(cut.truncatedLines, 1);
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.alignment = TextAnchor::MiddleCenter;
    const TextLayoutResult all = TextLayout::Layout("one\ntwo\nthree", s);
    EXPECT_EQ(all.lineCount, 3);
    // The block of three lines is 30 high, so centring it starts it at -2.5, above the box.
    EXPECT_FLOAT_EQ(all.runs[0].position.y, (25 - 30) / 2.0f);
}

TEST(TextLayoutTest, RichTextColoursAndLiteralUnknownTags) {
    TextSettings s;
    s.fontSize = 10;
    s.extents = {1000, 100};
    s.color = Color::White();
    const TextLayoutResult r = TextLayout::Layout("a<color=#ff0000>b<b>c</b></color><x>", s);
    // The runs are indexed below, so a wrong count has to end the test here.
    ASSERT_EQ(r.runs.size(), 4u);
    EXPECT_EQ(r.runs[0].text, "a");
    EXPECT_EQ(r.runs[1].text, "b");
    EXPECT_EQ(r.runs[1].color, Color(1, 0, 0, 1));
    EXPECT_EQ(r.runs[2].text, "c");
    EXPECT_TRUE(r.runs[2].bold);
    EXPECT_EQ(r.runs[3].text, "<x>");
    EXPECT_EQ(r.runs[3].color, Color::White());
    EXPECT_EQ(TextLayout::StripTags("<color=red>X2</color> COMBO"), "X2 COMBO");
    s.richText = false;
    EXPECT_EQ(TextLayout::Layout("<b>x</b>", s).runs[0].text, "<b>x</b>");
}

TEST(TextLayoutTest, BestFitShrinksUntilTheTextFits) {
    TextSettings s;
    s.bestFit = true;
    s.minSize = 8;
    s.maxSize = 40;
    // At size 20 the text just fills the width. At 21 it would need two lines, 42 high in a box of
    // 30, so 20 is the largest size that fits.
    s.extents = {Width("fit me", 20), 30};
    s.horizontalOverflow = HorizontalWrapMode::Wrap;
    const TextLayoutResult r = TextLayout::Layout("fit me", s);
    EXPECT_EQ(r.fontSize, 20);
    EXPECT_EQ(r.lineCount, 1);
}

TEST_F(LayoutTest, TextPreferredSizeDrivesTheFitter) {
    GameObject* go = NewUiObject("Label", canvas_->GetTransform());
    auto* text = go->AddComponent<Text>();
    text->text = "Level 12";
    text->fontSize = 20;
    auto* fit = go->AddComponent<ContentSizeFitter>();
    fit->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(RT(go)->Size().x, Width("Level 12"), 1e-3f);
    EXPECT_NEAR(RT(go)->Size().y, 20, 1e-3f);
}

}  // namespace
