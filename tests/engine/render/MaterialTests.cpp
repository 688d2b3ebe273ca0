/*
 * Checks how materials are shared, copied and loaded. The first group works on materials made in
 * code and on the rule that a renderer shares its material until someone asks for its own, when a
 * copy takes over the slot and lives as long as the renderer. The second group writes small JSON
 * files into a temporary asset root and loads them, covering good values, bad values and broken
 * files.
 */
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;
using render_tests::HeadlessRenderTest;

namespace {

class MaterialTest : public HeadlessRenderTest {
protected:
    // Uses the shared setter, so the renderer starts out pointing at m itself and owns no copy.
    MeshRenderer* MakeRenderer(Material* m) {
        auto* r = Primitives::Create(PrimitiveType::Cube)->GetComponent<MeshRenderer>();
        r->SetSharedMaterial(m);
        return r;
    }
};

TEST_F(MaterialTest, SharedMaterialChangesReachEveryUser) {
    Material* shared = Material::Create("Standard", Color::Red());
    MeshRenderer* a = MakeRenderer(shared);
    MeshRenderer* b = MakeRenderer(shared);
    // The change is made through one renderer and read through the other, which works only if both
    // point at the same object.
    a->GetSharedMaterial()->SetColor(Color::Blue());
    EXPECT_EQ(b->GetSharedMaterial()->GetColor(), Color::Blue());
}

TEST_F(MaterialTest, MaterialAccessGivesTheRendererItsOwnCopy) {
    Material* shared = Material::Create("Standard", Color::Red());
    // A value set on the original before the copy is made, so the test can tell that the copy
    // carries property values as well as the shader.
    shared->SetFloat("_Progress", 0.25f);
    MeshRenderer* a = MakeRenderer(shared);
    MeshRenderer* b = MakeRenderer(shared);

    Material* own = a->GetMaterial();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared);
    EXPECT_EQ(a->GetMaterial(), own) << "the copy is made once";
    EXPECT_EQ(a->GetSharedMaterial(), own) << "the copy takes the slot";
    EXPECT_TRUE(a->OwnsMaterial(0));
    EXPECT_FLOAT_EQ(own->GetFloat("_Progress"), 0.25f);
    EXPECT_EQ(own->ShaderName(), "Standard");

    own->SetColor(Color::Green());
    // Changes to the copy must not leak back into the original, or the other renderer that still
    // uses it would turn green too.
    EXPECT_EQ(shared->GetColor(), Color::Red());
    EXPECT_EQ(b->GetSharedMaterial(), shared);

    // Assigning a material puts it in the slot as is; the next access copies again.
    a->SetMaterial(shared);
    EXPECT_EQ(a->GetSharedMaterial(), shared);
    EXPECT_FALSE(a->OwnsMaterial(0));
    EXPECT_NE(a->GetMaterial(), shared);
}

TEST_F(MaterialTest, OwnCopiesDieWithTheRenderer) {
    Material* shared = Material::Create("Diffuse");
    MeshRenderer* a = MakeRenderer(shared);
    // Held in a Ref so the test can ask whether the copy is still alive after the renderer has
    // gone.
    Ref<Material> own = a->GetMaterial();
    Destroy(a->GetGameObject());
    // The check comes after a tick, which carries out the destruction. The renderer takes its own
    // copy with it, but not the shared material, which others may still use.
    Tick();
    EXPECT_FALSE(own);
    EXPECT_TRUE(IsAlive(shared));
}

TEST_F(MaterialTest, MaterialsCopiesEverySlot) {
    Material* m0 = Material::Create("Standard");
    Material* m1 = Material::Create("Unlit");
    MeshRenderer* r = MakeRenderer(m0);
    r->SetSharedMaterials({m0, m1});
    std::vector<Material*> own = r->GetMaterials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_NE(own[0], m0);
    EXPECT_NE(own[1], m1);
    EXPECT_EQ(own[1]->ShaderName(), "Unlit");
    // Asking again returns the same pointers; new copies on each call would lose changes made to
    // the earlier ones.
    EXPECT_EQ(r->GetMaterials(), own);
}

TEST_F(MaterialTest, PropertiesHaveDefaultsAndShaderDeclarations) {
    Material* m = Material::Create("LineProgress");
    EXPECT_EQ(m->GetColor(), Color::White());
    // Reading a property that was never set gives a neutral value: 0 for a float, null for a
    // texture.
    EXPECT_FLOAT_EQ(m->GetFloat("_Unset"), 0);
    EXPECT_EQ(m->GetTexture("_MainTex"), nullptr);
    EXPECT_TRUE(m->HasProperty("_Progress")) << "declared by the shader";
    // A property counts as present when the shader declares it or when it has been set on this
    // material, which is why the same question gets the other answer two lines down.
    EXPECT_FALSE(m->HasProperty("_Rotation"));
    m->SetFloat("_Rotation", 12);
    EXPECT_TRUE(m->HasProperty("_Rotation"));
    m->SetTextureOffset("_BumpMap", {0.5f, 0});
    EXPECT_EQ(m->GetTextureOffset("_BumpMap"), (Vector2{0.5f, 0}));
    // Setting only the offset leaves the scale at its default of (1, 1), so the texture is not
    // shrunk to nothing.
    EXPECT_EQ(m->GetTextureScale("_BumpMap"), (Vector2{1, 1}));
    m->SetVector("_Wind", {1, 2, 3, 4});
    EXPECT_EQ(m->GetVector("_Wind"), (Vector4{1, 2, 3, 4}));
}

TEST_F(MaterialTest, TransparencyComesFromTheShaderOrTheAlpha) {
    Material* opaque = Material::Create("Standard");
    EXPECT_FALSE(opaque->IsTransparent());
    EXPECT_EQ(opaque->RenderQueue(), RenderQueue::kGeometry);
    // Alpha is read from the colour as it is now, so the same material turns transparent as soon
    // as its alpha drops below 1.
    opaque->SetColor(Color{1, 1, 1, 0.5f});
    EXPECT_TRUE(opaque->IsTransparent()) << "a faded opaque material blends";
    Material* glass = Material::Create("Transparent");
    EXPECT_TRUE(glass->IsTransparent());
    EXPECT_EQ(glass->RenderQueue(), RenderQueue::kTransparent);
    // A queue set by hand wins over the one that comes from the shader.
    glass->SetRenderQueue(3100);
    EXPECT_EQ(glass->RenderQueue(), 3100);
    EXPECT_EQ(Material::Create("Sky")->RenderQueue(), RenderQueue::kBackground);
}

TEST_F(MaterialTest, UnknownShaderFallsBackToStandard) {
    LogCapture log;
    EXPECT_EQ(Shader::Find("NoSuchShader"), nullptr);
    // Find returns null for an unknown name, but Create still returns a usable material and only
    // logs a warning, so callers get no null from a misspelt shader.
    Material* m = Material::Create("NoSuchShader");
    EXPECT_EQ(m->ShaderName(), "Standard");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Unknown shader \"NoSuchShader\"; using \"Standard\""));
}

// Loads every JSON file in the project's materials folder, so a material with a bad value or a
// missing texture fails here by way of the error count.
TEST_F(MaterialTest, CommittedMaterialsLoadCleanly) {
    LogCapture log;
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Assets::FullPath("materials"))) {
        if (entry.path().extension() != ".json") continue;
        // Load takes paths relative to the asset root, so the path is rebuilt from the file name
        // rather than taken from the directory entry.
        const std::string path = "materials/" + entry.path().filename().string();
        EXPECT_NE(Assets::Load<Material>(path), nullptr) << path;
        ++count;
    }
    // Without this, an empty folder would pass with nothing checked.
    EXPECT_GT(count, 0);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    auto* sky = Assets::Load<Material>("materials/Sky.json");
    ASSERT_NE(sky, nullptr);
    EXPECT_TRUE(sky->HasProperty("_Rotation"));
    EXPECT_NE(sky->MainTexture(), nullptr);
}

// Points the asset system at a temporary folder for the length of one test. The root is static, so
// the old one is saved before the switch and put back before the folder is deleted.
class MaterialAssetTest : public MaterialTest {
protected:
    void SetUp() override {
        MaterialTest::SetUp();
        oldRoot_ = Assets::Root();
        root_ = std::filesystem::temp_directory_path() / ("dunor_render_mat_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "materials");
        std::filesystem::create_directories(root_ / "textures");
        Assets::SetRoot(root_.string());
        // The texture is encoded by the engine itself, so the test needs no image file of its own.
        Texture2D tex(2, 2);
        tex.Fill(Color::Green());
        const auto png = tex.EncodeToPNG();
        std::ofstream(root_ / "textures/green.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    void TearDown() override {
        Assets::SetRoot(oldRoot_);
        std::filesystem::remove_all(root_);
        MaterialTest::TearDown();
    }
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the next line loads it. The folder in path must already exist.
    void Write(const std::string& path, const std::string& text) { std::ofstream(root_ / path) << text; }

    std::filesystem::path root_;
    std::string oldRoot_;
};

TEST_F(MaterialAssetTest, LoadsShaderValuesAndTextures) {
    Write("materials/rope.json", R"({"shader": "LineProgress", "color": "#FF000080", "renderQueue": 3010,
        "floats": {"_Progress": 0.5}, "colors": {"_Emission": [0.1, 0.2, 0.3]},
        "vectors": {"_Wind": [1, 0, 0, 2]},
        "textures": {"_MainTex": {"texture": "textures/green.png", "offset": [0.25, 0], "scale": [2, 1]}}})");
    auto* m = Assets::Load<Material>("materials/rope.json");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->ShaderName(), "LineProgress");
    // The last two hex digits of the colour are the alpha: 80 is 128, and 128 / 255 is about
    // 0.502.
    EXPECT_NEAR(m->GetColor().a, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(m->RenderQueue(), 3010);
    EXPECT_FLOAT_EQ(m->GetFloat("_Progress"), 0.5f);
    EXPECT_FLOAT_EQ(m->GetColor("_Emission").b, 0.3f);
    EXPECT_EQ(m->GetVector("_Wind"), (Vector4{1, 0, 0, 2}));
    auto* tex = dynamic_cast<Texture2D*>(m->MainTexture());
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->Width(), 2);
    // Compared as bytes, since the colour went through a PNG with 8 bits per channel.
    EXPECT_EQ(Color32(tex->GetPixel(1, 1)), Color32(Color::Green()));
    EXPECT_EQ(m->MainTextureOffset(), (Vector2{0.25f, 0}));
    EXPECT_EQ(m->MainTextureScale(), (Vector2{2, 1}));
    EXPECT_EQ(Assets::Load<Material>("materials/rope.json"), m) << "cached";
}

TEST_F(MaterialAssetTest, BadValuesAreReportedAndTheRestLoads) {
    // Two values are bad here, a colour given as a word and a texture that does not exist, next to
    // one good float that must still load.
    Write("materials/bad.json", R"({"shader": "Standard", "color": "red", "floats": {"_Glossiness": 0.7},
        "textures": {"_MainTex": "textures/missing.png"}})");
    LogCapture log;
    auto* m = Assets::Load<Material>("materials/bad.json");
    ASSERT_NE(m, nullptr);
    EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness"), 0.7f);
    // Both problems end up in one log entry, so the checks below look for each of them in the same
    // text.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    ASSERT_FALSE(log.Entries().empty());
    const std::string text = log.Entries().back().text;
    EXPECT_NE(text.find("color: expected"), std::string::npos) << text;
    EXPECT_NE(text.find("textures._MainTex"), std::string::npos) << text;
}

TEST_F(MaterialAssetTest, MalformedFileLoadsNothingUseful) {
    Write("materials/broken.json", "{ not json");
    LogCapture log;
    auto* m = Assets::Load<Material>("materials/broken.json");
    // A file that exists but cannot be parsed still gives a material, with the fallback shader and
    // an error in the log; only a file that is not there gives null.
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->ShaderName(), "Standard");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "material \"materials/broken.json\": malformed JSON"));
    EXPECT_EQ(Assets::Load<Material>("materials/none.json"), nullptr);
}

}  // namespace
