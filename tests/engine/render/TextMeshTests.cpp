/*
 * Checks text decoding and the layout of a TextMesh: glyph quads, block size, anchor and
 * alignment. Each layout test makes a label with MakeText, changes its public fields and asks for
 * the size, bounds or quads again, expecting the new values at once. The whole group is skipped
 * where no default font is found.
 */
#include "engine/render/Font.h"
#include "engine/render/TextMesh.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;
using render_tests::HeadlessRenderTest;

namespace {

class TextMeshTest : public HeadlessRenderTest {
protected:
    void SetUp() override {
        HeadlessRenderTest::SetUp();
        if (!Font::Default()) GTEST_SKIP() << "no DejaVu Sans on this machine";
    }
    TextMesh* MakeText(const std::string& text) {
        auto* t = GameObject::Create("Label")->AddComponent<TextMesh>();
        t->text = text;
        return t;
    }
};

TEST_F(TextMeshTest, UnicodeDecodingReplacesBadBytes) {
    EXPECT_EQ(Font::Decode("A\xC3\xA9"), (std::vector<uint32_t>{'A', 0xE9}));
    // The literal is split because b is a hex digit and would otherwise become part of the escape.
    EXPECT_EQ(Font::Decode("\xFF" "b"), (std::vector<uint32_t>{0xFFFD, 'b'}));
    // A lead byte with nothing after it gives one replacement character.
    EXPECT_EQ(Font::Decode("\xC3"), (std::vector<uint32_t>{0xFFFD}));
    EXPECT_EQ(Font::Decode("\xE2\x82\xAC"), (std::vector<uint32_t>{0x20AC}));
}

TEST_F(TextMeshTest, LinesAreSizedByFontSizeAndCharacterSize) {
    TextMesh* t = MakeText("Hi\nthere");
    // Two and five letters make 7, as the line break has no quad.
    EXPECT_EQ(t->BuildQuads().size(), 7u) << "one quad per visible glyph";
    EXPECT_NEAR(t->Size().y, 2 * 1.3f, 1e-4f) << "two lines of 13 points";
    t->fontSize = 26;
    // Twice the font size at half the character size cancels out, so the height stays the same.
    t->characterSize = 0.5f;
    EXPECT_NEAR(t->Size().y, 2 * 1.3f, 1e-4f);
    t->lineSpacing = 2;
    // Spacing stretches the step between lines and not the last line itself: 2 + 1 = 3 line
    // heights.
    EXPECT_NEAR(t->Size().y, 3 * 1.3f, 1e-4f);
    const float width = t->Size().x;
    t->text = "Hi\nthere there";
    // The block is as wide as its longest line, which has about doubled.
    EXPECT_GT(t->Size().x, width * 1.5f);
    t->text.clear();
    EXPECT_TRUE(t->BuildQuads().empty());
}

struct AnchorCase {
    TextAnchor anchor;
    float x;  // where the anchor sits on the block: 0 left .. 1 right
    float y;  // 0 bottom .. 1 top
};

class TextAnchorTest : public TextMeshTest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(TextAnchorTest, BlockSitsAroundTheAnchor) {
    TextMesh* t = MakeText("Wide line\nx");
    t->anchor = GetParam().anchor;
    t->GetTransform()->SetPosition({10, 5, 0});
    const Vector2 size = t->Size();
    const Bounds b = t->GetBounds();
    // Glyph boxes sit inside the line boxes, so allow a small inset.
    const float slackX = 0.15f * size.x, slackY = 0.3f * size.y;
    // For LowerRight, with x 1 and y 0, the block runs from 10 - width to 10 and from 5 up to 5 +
    // height.
    EXPECT_NEAR(b.Min().x, 10 - GetParam().x * size.x, slackX);
    EXPECT_NEAR(b.Max().x, 10 + (1 - GetParam().x) * size.x, slackX);
    EXPECT_NEAR(b.Min().y, 5 - GetParam().y * size.y, slackY);
    EXPECT_NEAR(b.Max().y, 5 + (1 - GetParam().y) * size.y, slackY);
}

INSTANTIATE_TEST_SUITE_P(Table, TextAnchorTest,
                         ::testing::Values(AnchorCase{TextAnchor::UpperLeft, 0, 1},
                                           AnchorCase{TextAnchor::MiddleCenter, 0.5f, 0.5f},
                                           AnchorCase{TextAnchor::LowerRight, 1, 0},
                                           AnchorCase{TextAnchor::UpperCenter, 0.5f, 1}));

TEST_F(TextMeshTest, AlignmentMovesShortLines) {
    TextMesh* t = MakeText("Wide line\nx");
    // The last quad is the x, the only glyph on the short line, so its left edge shows where that
    // line starts.
    auto lastQuadLeft = [&] { return t->BuildQuads().back().corners[0].x; };
    t->alignment = TextAlignment::Left;
    const float left = lastQuadLeft();
    t->alignment = TextAlignment::Center;
    const float centre = lastQuadLeft();
    t->alignment = TextAlignment::Right;
    const float right = lastQuadLeft();
    EXPECT_LT(left, centre);
    EXPECT_LT(centre, right);
    // Centring moves the line by half of the spare width and right alignment by all of it, so the
    // two steps are equal.
    EXPECT_NEAR(centre - left, right - centre, 1e-4f);
}

}  // namespace
