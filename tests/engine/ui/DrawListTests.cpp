/*
 * Builds small UI scenes on the UiTest fixture and checks the commands that BuildDrawList makes
 * from their state at that moment. Area and TotalArea reduce quads to one number, so the fill and
 * slice tests need not know how an image is cut up. The label tests lay out a label, change it,
 * and hold it against a second label that got the same change before its first layout.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using testing_support::UiTest;

namespace {

// Shoelace sum over the corners in ring order, corner 3 wrapping to 0. The absolute value makes
// the winding irrelevant, and two equal neighbouring corners still give the area of the remaining
// triangle.
float Area(const UiDrawCommand& c) {
    float a = 0;
    for (int i = 0; i < 4; ++i) {
        const Vector2& p = c.points[i];
        const Vector2& q = c.points[(i + 1) % 4];
        a += p.x * q.y - q.x * p.y;
    }
    return std::fabs(a) / 2;
}

// Overlapping quads count twice, so the sum is the covered area only while the pieces do not
// overlap.
float TotalArea(const UiDrawList& list) {
    float a = 0;
    for (const UiDrawCommand& c : list.Commands())
        if (c.kind == UiDrawCommand::Kind::Quad) a += Area(c);
    return a;
}

struct FillCase {
    FillMethod method;
    int origin;
    float amount;
    float expectedShare;  // of a 100 x 100 square
};

class FillTest : public UiTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, FilledAreaMatchesTheAmount) {
    const FillCase& c = GetParam();
    Canvas* canvas = NewCanvas();
    Image* img = NewWidget("Fill", canvas->GetTransform(), {200, 200}, {100, 100});
    img->type = ImageType::Filled;
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->SetFillAmount(c.amount);
    EXPECT_NEAR(TotalArea(ui_->BuildDrawList()), c.expectedShare * 10000, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, FillTest,
                         ::testing::Values(FillCase{FillMethod::Horizontal, 0, 0.25f, 0.25f},
                                           FillCase{FillMethod::Vertical, 1, 0.6f, 0.6f},
                                           FillCase{FillMethod::Radial360, 0, 0.125f, 0.125f},
                                           FillCase{FillMethod::Radial360, 2, 0.25f, 0.25f},
                                           FillCase{FillMethod::Radial360, 1, 0.75f, 0.75f},
                                           FillCase{FillMethod::Radial180, 0, 0.5f, 0.5f},
                                           FillCase{FillMethod::Radial90, 0, 0.5f, 0.5f},
                                           FillCase{FillMethod::Radial360, 0, 0.0f, 0.0f},
                                           FillCase{FillMethod::Radial360, 0, 1.0f, 1.0f}));

TEST_F(UiTest, HorizontalFillFromTheRightKeepsTheRightEdge) {
    Canvas* canvas = NewCanvas();
    Image* img = NewWidget("Bar", canvas->GetTransform(), {200, 200}, {100, 20});
    img->type = ImageType::Filled;
    img->fillMethod = FillMethod::Horizontal;
    img->fillOrigin = static_cast<int>(OriginHorizontal::Right);
    img->SetFillAmount(0.3f);
    const auto& cmds = ui_->BuildDrawList().Commands();
    ASSERT_EQ(cmds.size(), 1u);
    // The bar spans x from 150 to 250, so the 30 percent kept on the right starts at 220. The
    // texture is cut along with it: u starts at 1 - 0.3 = 0.7, so the picture is uncovered, not
    // squeezed.
    EXPECT_NEAR(cmds[0].points[0].x, 220, 1e-3f);
    EXPECT_NEAR(cmds[0].points[2].x, 250, 1e-3f);
    EXPECT_NEAR(cmds[0].uvs[0].x, 0.7f, 1e-5f);
}

TEST_F(UiTest, SlicedImagesDrawNinePiecesOrEightWithoutCentre) {
    Canvas* canvas = NewCanvas();
    Image* img = NewWidget("Panel", canvas->GetTransform(), {200, 200}, {100, 60});
    img->type = ImageType::Sliced;
    // Borders of 10 leave a centre of 80 x 40. The nine pieces must tile the 100 x 60 rectangle;
    // without the centre 6000 - 3200 = 2800 remains.
    img->border = {10, 10, 10, 10};
    EXPECT_EQ(ui_->BuildDrawList().Commands().size(), 9u);
    EXPECT_NEAR(TotalArea(ui_->BuildDrawList()), 6000, 1e-2f);
    img->fillCenter = false;
    EXPECT_EQ(ui_->BuildDrawList().Commands().size(), 8u);
    EXPECT_NEAR(TotalArea(ui_->BuildDrawList()), 6000 - 80 * 40, 1e-2f);
}

TEST_F(UiTest, DrawOrderGroupsMasksAndVisibility) {
    Canvas* top = NewCanvas("Top", 1);
    Canvas* bottom = NewCanvas("Bottom", 0);
    Image* a = NewWidget("A", top->GetTransform(), {100, 100}, {10, 10});
    Image* b = NewWidget("B", bottom->GetTransform(), {100, 100}, {10, 10});
    a->color = Color::Red();
    b->color = Color::Blue();
    // The group sits on the bottom canvas, so it fades B and leaves A alone. B ends with 0.5 from
    // the group times its own 0.5, which is 0.25.
    auto* group = bottom->GetGameObject()->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    b->SetAlpha(0.5f);
    const auto& cmds = ui_->BuildDrawList().Commands();
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0].color, Color(0, 0, 1, 0.25f));  // bottom canvas first; group times tint
    EXPECT_EQ(cmds[1].color, Color::Red());

    Image* masked = NewWidget("Masked", top->GetTransform(), {300, 300}, {50, 50});
    // A hidden mask graphic still clips: 50 x 50 round (300, 300) gives a rectangle starting at
    // 275. Inside is placed from its parent's lower left corner, so (25, 25) is the middle of the
    // mask.
    masked->GetGameObject()->AddComponent<Mask>()->showMaskGraphic = false;
    NewWidget("Inside", masked->GetTransform(), {25, 25}, {10, 10});
    a->GetGameObject()->SetActive(false);
    const auto& now = ui_->BuildDrawList().Commands();
    ASSERT_EQ(now.size(), 2u);  // B and Inside: A is inactive, the mask's own image hidden
    EXPECT_TRUE(now[1].clipped);
    EXPECT_EQ(now[1].clip, (Rect{275, 275, 50, 50}));
}

TEST_F(UiTest, TextBecomesRunsInItsRectangle) {
    Canvas* canvas = NewCanvas();
    GameObject* go = NewUiObject("Label", canvas->GetTransform());
    // Zero anchors and pivot pin the label's lower left corner at (10, 20), so its top edge lies
    // at 20 + 40 = 60.
    RT(go)->SetAnchorMin({0, 0});
    RT(go)->SetAnchorMax({0, 0});
    RT(go)->SetPivot({0, 0});
    RT(go)->SetSizeDelta({200, 40});
    RT(go)->SetAnchoredPosition({10, 20});
    auto* t = go->AddComponent<Text>();
    t->text = "<color=#00ff00>5</color> / 30";
    t->fontSize = 18;
    const auto& cmds = ui_->BuildDrawList().Commands();
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0].kind, UiDrawCommand::Kind::Text);
    EXPECT_EQ(cmds[0].text, "5");
    EXPECT_EQ(cmds[0].color, Color(0, 1, 0, 1));
    EXPECT_EQ(cmds[1].text, " / 30");
    EXPECT_EQ(cmds[1].color, Text::kDefaultColor);
    // Top-left of the rectangle, in pixels from the bottom.
    EXPECT_NEAR(cmds[0].origin.x, 10, 1e-3f);
    EXPECT_NEAR(cmds[0].origin.y, 60, 1e-3f);
    EXPECT_EQ(cmds[0].yAxis, Vector2(0, -1));
}

// A label drawn once keeps its layout only while nothing it depends on changes: after each change
// it draws as a label made afresh in that state.
struct LabelChange {
    const char* name;
    void (*apply)(Text&);
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LabelChange to be used in failure messages.
void PrintTo(const LabelChange& change, std::ostream* os) {
    *os << change.name;
}

class LabelChangeTest : public UiTest, public ::testing::WithParamInterface<LabelChange> {
  protected:
    // Labels made with the same x are identical, so their origins can be compared directly. The
    // bold tags give the rich text case something to change.
    Text* NewLabel(Canvas* canvas, float x) {
        GameObject* go = NewUiObject("Label", canvas->GetTransform());
        RT(go)->SetAnchorMin({0, 0});
        RT(go)->SetAnchorMax({0, 0});
        RT(go)->SetPivot({0, 0});
        RT(go)->SetSizeDelta({120, 60});
        RT(go)->SetAnchoredPosition({x, 100});
        auto* t = go->AddComponent<Text>();
        t->text = "Ammo <b>30</b> of 120 rounds";
        return t;
    }
};

TEST_P(LabelChangeTest, DrawsAsAFreshLabel) {
    Canvas* canvas = NewCanvas();
    Text* drawn = NewLabel(canvas, 0);
    // Measuring and drawing before the change makes the label work out a layout. Without these
    // steps there would be no earlier layout that could go stale, and the test would prove
    // nothing.
    const float preferredWidth = drawn->PreferredWidth(), preferredHeight = drawn->PreferredHeight();
    ui_->BuildDrawList();
    GetParam().apply(*drawn);
    Text* fresh = NewLabel(canvas, 0);
    GetParam().apply(*fresh);
    EXPECT_EQ(drawn->PreferredWidth(), fresh->PreferredWidth());
    EXPECT_EQ(drawn->PreferredHeight(), fresh->PreferredHeight());
    const bool sizeMoved =
        drawn->PreferredWidth() != preferredWidth || drawn->PreferredHeight() != preferredHeight;
    // Both labels are in this list, the older sibling first, so command i of one half pairs with
    // command i of the other.
    const auto cmds = ui_->BuildDrawList().Commands();
    ASSERT_EQ(cmds.size() % 2, 0u);
    const size_t half = cmds.size() / 2;
    bool differsFromBefore = sizeMoved;
    for (size_t i = 0; i < half; ++i) {
        const UiDrawCommand& a = cmds[i];
        const UiDrawCommand& b = cmds[half + i];
        EXPECT_EQ(a.text, b.text);
        EXPECT_EQ(a.fontSize, b.fontSize);
        EXPECT_EQ(a.bold, b.bold);
        EXPECT_EQ(a.color, b.color);
        EXPECT_EQ(a.origin, b.origin);
    }
    // Each change shows: the case would not tell a stale layout from a fresh one otherwise.
    Text* unchanged = NewLabel(canvas, 0);
    const auto before = unchanged->Layout();
    const auto after = drawn->Layout();
    // A different run count already settles the question, and it also keeps the loop below from
    // indexing past the shorter list.
    differsFromBefore = differsFromBefore || before.runs.size() != after.runs.size();
    for (size_t i = 0; !differsFromBefore && i < before.runs.size(); ++i)
        differsFromBefore =
            before.runs[i].text != after.runs[i].text || before.runs[i].size != after.runs[i].size ||
            before.runs[i].bold != after.runs[i].bold || before.runs[i].position != after.runs[i].position ||
            before.runs[i].color != after.runs[i].color;
    EXPECT_TRUE(differsFromBefore);
}

// The names become part of the test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Changes, LabelChangeTest,
    ::testing::Values(LabelChange{"Text", [](Text& t) { t.text = "Empty"; }},
                      LabelChange{"FontSize", [](Text& t) { t.fontSize = 20; }},
                      LabelChange{"Bold", [](Text& t) { t.fontStyle = FontStyle::Bold; }},
                      LabelChange{"Colour", [](Text& t) { t.color = Color(1, 0, 0, 1); }},
                      LabelChange{"Alignment", [](Text& t) { t.alignment = TextAnchor::LowerRight; }},
                      LabelChange{"RichText", [](Text& t) { t.supportRichText = false; }},
                      LabelChange{"LineSpacing", [](Text& t) { t.lineSpacing = 2.0f; }},
                      LabelChange{"Width",
                                  [](Text& t) {
                                      t.GetRectTransform()->SetSizeDelta({60, 60});
                                  }},
                      LabelChange{"Overflow",
                                  [](Text& t) { t.horizontalOverflow = HorizontalWrapMode::Overflow; }}),
    [](const ::testing::TestParamInfo<LabelChange>& info) { return std::string(info.param.name); });

}  // namespace
