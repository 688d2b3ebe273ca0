/*
 * Checks textures and sprites on the CPU side: block copies, wrap modes, PNG encoding, sprite
 * geometry and loading through Assets. Coded fills a texture with colours derived from the pixel
 * coordinates, so a test can tell from a colour which pixel it came from. SpriteAssetTest writes a
 * small sheet into a temporary asset folder and loads it back by path and by entry name.
 */
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;
using render_tests::ExpectNear;
using render_tests::HeadlessRenderTest;

namespace {

// Each pixel's colour encodes its coordinates, in steps that 8 bits hold exactly.
Color32 Code(int x, int y) { return Color32{uint8_t(x * 10), uint8_t(y * 10), 7, 255}; }

class TextureTest : public HeadlessRenderTest {
protected:
    Texture2D* Coded(int w, int h) {
        Texture2D* t = Texture2D::Create(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) t->SetPixel(x, y, Code(x, y));
        return t;
    }
};

TEST_F(TextureTest, BlockCopyBetweenTextures) {
    Texture2D* src = Coded(8, 8);
    Texture2D* dst = Texture2D::Create(5, 5);
    dst->Fill(Color::Black());
    const std::vector<Color> block = src->GetPixels(2, 3, 4, 2);
    ASSERT_EQ(block.size(), 8u);
    EXPECT_EQ(Color32(block[0]), Code(2, 3)) << "row by row from the bottom-left corner";
    // Rows are 4 wide, so index 5 is column 1 of row 1, which is pixel (2 + 1, 3 + 1) of the
    // source.
    EXPECT_EQ(Color32(block[5]), Code(3, 4));
    dst->SetPixels(1, 2, 4, 2, block);
    EXPECT_EQ(Color32(dst->GetPixel(1, 2)), Code(2, 3));
    // The last pixel of the block lies 3 right and 1 up from its corner, so it came from (5, 4).
    EXPECT_EQ(Color32(dst->GetPixel(4, 3)), Code(5, 4));
    EXPECT_EQ(Color32(dst->GetPixel(0, 2)), Color32(Color::Black())) << "outside the block untouched";
    EXPECT_EQ(Color32(dst->GetPixel(1, 4)), Color32(Color::Black()));
}

struct BadBlock {
    int x, y, w, h;
};

class TextureBlockErrorTest : public TextureTest, public ::testing::WithParamInterface<BadBlock> {};

TEST_P(TextureBlockErrorTest, BlocksLeavingTheTextureThrow) {
    Texture2D* t = Coded(8, 8);
    const BadBlock& b = GetParam();
    EXPECT_THROW(t->GetPixels(b.x, b.y, b.w, b.h), ArgumentException);
    // 64 colours are more than any block in the table needs, so the throw is about the rectangle
    // and not about a short list.
    EXPECT_THROW(t->SetPixels(b.x, b.y, b.w, b.h, std::vector<Color>(64)), ArgumentException);
}

INSTANTIATE_TEST_SUITE_P(Table, TextureBlockErrorTest,
                         ::testing::Values(BadBlock{6, 0, 4, 1}, BadBlock{0, 7, 1, 2}, BadBlock{-1, 0, 2, 2},
                                           BadBlock{0, 0, 9, 1}, BadBlock{0, 0, -1, 1}),
                         [](const auto& info) {
                             const BadBlock& b = info.param;
                             // Test names may not hold a minus sign, so it is written as m: the
                             // block -1, 0, 2, 2 is named m1_0_2x2.
                             auto n = [](int v) { return v < 0 ? "m" + std::to_string(-v) : std::to_string(v); };
                             return n(b.x) + "_" + n(b.y) + "_" + n(b.w) + "x" + n(b.h);
                         });

TEST_F(TextureTest, TooFewColoursThrow) {
    Texture2D* t = Coded(4, 4);
    // Both lists are one colour short, of 4 and of 16, and the texture must keep its pixels after
    // the throw.
    EXPECT_THROW(t->SetPixels(0, 0, 2, 2, std::vector<Color>(3)), ArgumentException);
    EXPECT_THROW(t->SetPixels(std::vector<Color>(15)), ArgumentException);
    EXPECT_EQ(Color32(t->GetPixel(0, 0)), Code(0, 0));
}

TEST_F(TextureTest, OutsideCoordinatesFollowTheWrapMode) {
    Texture2D* t = Coded(4, 4);
    t->wrapMode = TextureWrapMode::Repeat;
    // Repeat wraps around the size of 4: -1 becomes 3 and 5 becomes 1.
    EXPECT_EQ(Color32(t->GetPixel(-1, 5)), Code(3, 1));
    t->wrapMode = TextureWrapMode::Clamp;
    // Clamp takes the nearest edge: -1 becomes 0 and 5 becomes 3.
    EXPECT_EQ(Color32(t->GetPixel(-1, 5)), Code(0, 3));
    t->wrapMode = TextureWrapMode::Mirror;
    // Mirror reflects at the edge and repeats the edge pixel: 4 becomes 3 and -1 becomes 0.
    EXPECT_EQ(Color32(t->GetPixel(4, -1)), Code(3, 0));
    t->SetPixel(10, 10, Color::Red());  // ignored
    // (2, 2) is where (10, 10) would land if writes wrapped as reads do.
    EXPECT_EQ(Color32(t->GetPixel(2, 2)), Code(2, 2));
}

TEST_F(TextureTest, PngRoundTripKeepsTheBottomRowAtTheBottom) {
    Texture2D* t = Coded(6, 3);
    const std::vector<uint8_t> png = t->EncodeToPNG();
    ASSERT_GT(png.size(), 8u);
    // The second byte of the PNG signature is the letter P.
    EXPECT_EQ(png[1], 'P');
    Texture2D* back = Texture2D::Create(1, 1);
    // Loading resizes the 1 x 1 texture to the size of the image.
    ASSERT_TRUE(back->LoadImage(png));
    EXPECT_EQ(back->Width(), 6);
    EXPECT_EQ(back->Height(), 3);
    EXPECT_EQ(back->GetPixels32(), t->GetPixels32());
    EXPECT_FALSE(back->LoadImage({1, 2, 3, 4}));
    EXPECT_EQ(back->Width(), 6) << "a failed load leaves the texture alone";
    EXPECT_EQ(back->NativeHandle(), 0u) << "headless";
}

TEST_F(TextureTest, ApplyBumpsTheVersion) {
    Texture2D* t = Coded(2, 2);
    const uint64_t v = t->Version();
    t->Apply();
    EXPECT_GT(t->Version(), v);
}

TEST_F(TextureTest, SpriteRectPivotAndUv) {
    Texture2D* t = Coded(64, 32);
    // At 32 pixels per unit the sprite is 1 x 1 units. The pivot at the middle of the bottom edge
    // is pixel (16, 0) and becomes the local origin, so the centre lies 0.5 above it.
    Sprite* s = Sprite::Create(t, Rect{16, 0, 32, 32}, {0.5f, 0}, 32);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetTexture(), t);
    EXPECT_EQ(s->TextureRect(), (Rect{16, 0, 32, 32}));
    // The pixel rectangle is divided by the texture size: 16 / 64 = 0.25, 32 / 64 = 0.5 and 32 /
    // 32 = 1.
    EXPECT_EQ(s->UVRect(), (Rect{0.25f, 0, 0.5f, 1}));
    EXPECT_EQ(s->Pivot(), (Vector2{16, 0}));
    ExpectNear(s->GetBounds().center, {0, 0.5f, 0}, 1e-6f);
    ExpectNear(s->GetBounds().Size(), {1, 1, 0}, 1e-6f);
    EXPECT_EQ(Sprite::Create(nullptr, Rect{}), nullptr);

    auto* r = GameObject::Create("Marker")->AddComponent<SpriteRenderer>();
    r->sprite = s;
    r->GetTransform()->SetPosition({10, 0, 0});
    r->GetTransform()->SetLocalScale({2, 2, 2});
    Vector3 corners[4];
    r->WorldCorners(corners);
    // Scale makes the sprite 2 wide around its pivot at x 10, so it runs from 9 to 11 and from 0
    // up to 2.
    ExpectNear(corners[0], {9, 0, 0}, 1e-5f);
    ExpectNear(corners[2], {11, 2, 0}, 1e-5f);
    r->flipX = true;
    r->WorldCorners(corners);
    // Flipping mirrors the corners about the pivot, so corner 0 moves from the left side to the
    // right.
    ExpectNear(corners[0], {11, 0, 0}, 1e-5f);
}

TEST_F(TextureTest, RenderTextureIsNotCreatedHeadless) {
    RenderTexture* rt = RenderTexture::Create(128, 64);
    EXPECT_EQ(rt->Width(), 128);
    // With no graphics device creation fails, but the object still knows its size.
    EXPECT_FALSE(rt->Create());
    EXPECT_FALSE(rt->IsCreated());
    EXPECT_EQ(rt->NativeHandle(), 0u);
    Texture2D into;
    EXPECT_FALSE(rt->ReadPixels(into));
}

class SpriteAssetTest : public TextureTest {
protected:
    void SetUp() override {
        TextureTest::SetUp();
        // The asset root is shared state, so the old one is kept for TearDown to put back.
        oldRoot_ = Assets::Root();
        // The process id keeps test runs at the same time out of each other's folder.
        root_ = std::filesystem::temp_directory_path() / ("dunor_render_tex_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "textures");
        std::filesystem::create_directories(root_ / "sprites");
        Assets::SetRoot(root_.string());
        const auto png = Coded(40, 20)->EncodeToPNG();
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a test loads it.
        std::ofstream(root_ / "textures/sheet.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        std::ofstream(root_ / "sprites/sheet.json") << R"({"texture": "textures/sheet.png", "pixelsPerUnit": 20,
            "sprites": [{"name": "coin", "rect": [0, 0, 20, 20]},
                        {"name": "gem", "rect": [20, 0, 20, 20], "pivot": [0, 0]}]})";
    }
    void TearDown() override {
        Assets::SetRoot(oldRoot_);
        std::filesystem::remove_all(root_);
        TextureTest::TearDown();
    }
    std::filesystem::path root_;
    std::string oldRoot_;
};

TEST_F(SpriteAssetTest, LoadsPngsAndSheetEntries) {
    auto* whole = Assets::Load<Sprite>("textures/sheet.png");
    ASSERT_NE(whole, nullptr);
    // A plain image path gives one sprite that covers the whole picture.
    EXPECT_EQ(whole->GetRect(), (Rect{0, 0, 40, 20}));
    // 39 * 10 = 390 wraps to 134 in 8 bits, on both sides of the comparison alike.
    EXPECT_EQ(Color32(whole->GetTexture()->GetPixel(39, 19)), Code(39, 19));

    // The part after # picks an entry of the sheet by its name.
    auto* gem = Assets::Load<Sprite>("sprites/sheet.json#gem");
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->GetRect(), (Rect{20, 0, 20, 20}));
    EXPECT_EQ(gem->NormalizedPivot(), (Vector2{0, 0}));
    EXPECT_FLOAT_EQ(gem->PixelsPerUnit(), 20);
    EXPECT_EQ(gem->GetTexture(), whole->GetTexture()) << "one texture for the sheet";

    LogCapture log;
    // An unknown entry gives null and an error that names it, not an exception.
    EXPECT_EQ(Assets::Load<Sprite>("sprites/sheet.json#ruby"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no sprite named \"ruby\""));
    EXPECT_EQ(Assets::Load<Texture2D>("textures/missing.png"), nullptr);
}

}  // namespace
