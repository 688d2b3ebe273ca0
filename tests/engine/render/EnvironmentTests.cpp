/*
 * Checks fog, ambient light, projectors, the lists of enabled components and the headless window.
 * Render settings are static and shared: tests write them directly or through a scene component,
 * then read them back, and some reset them at the end. Ambient light is the one value that lags
 * behind, as a change to the sky shows only after the environment is updated. The lists and the
 * window are checked by toggling, destroying or resizing and comparing the exact result, order
 * included.
 */
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/data/Device.h"

#include "engine/render/Light.h"
#include "engine/render/Projector.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;
using render_tests::ExpectNear;
using render_tests::HeadlessRenderTest;

namespace {

struct FogCase {
    const char* name;
    bool on;
    FogMode mode;
    float distance;
    // The share that the fog leaves: 1 is no fog, 0 is full fog.
    float remaining;
};

// The test sets a start of 10, an end of 30 and a density of 0.1. Linear at 20 gives (30 - 20) /
// (30 - 10) = 0.5, exponential at 10 gives exp(-0.1 · 10), and the squared form at 20 gives
// exp(-(0.1 · 20)²) = exp(-4).
const FogCase kFogCases[] = {
    {"off", false, FogMode::Linear, 100, 1},
    {"linear_before_start", true, FogMode::Linear, 5, 1},
    {"linear_halfway", true, FogMode::Linear, 20, 0.5f},
    {"linear_past_end", true, FogMode::Linear, 40, 0},
    {"exponential", true, FogMode::Exponential, 10, std::exp(-1.0f)},
    {"exponential_squared", true, FogMode::ExponentialSquared, 20, std::exp(-4.0f)},
};

class FogTest : public HeadlessRenderTest, public ::testing::WithParamInterface<FogCase> {};

TEST_P(FogTest, FactorByMode) {
    const FogCase& c = GetParam();
    // Every setting the factor depends on is written here, so no row relies on what an earlier
    // test left behind.
    RenderSettings::fog = c.on;
    RenderSettings::fogMode = c.mode;
    RenderSettings::fogStartDistance = 10;
    RenderSettings::fogEndDistance = 30;
    RenderSettings::fogDensity = 0.1f;
    EXPECT_NEAR(RenderSettings::FogFactor(c.distance), c.remaining, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Table, FogTest, ::testing::ValuesIn(kFogCases),
                         [](const auto& info) { return std::string(info.param.name); });

using EnvironmentTest = HeadlessRenderTest;

TEST_F(EnvironmentTest, SceneSettingsApplyWhenTheirObjectWakes) {
    GameObject* go = GameObject::Create("Environment");
    // Inactive first, so that the component's fields can be filled in before it wakes; it applies
    // them at that moment.
    go->SetActive(false);
    auto* settings = go->AddComponent<SceneRenderSettings>();
    settings->fog = true;
    settings->fogEndDistance = 450;
    settings->skybox = Material::Create("Sky");
    EXPECT_FALSE(RenderSettings::fog);
    go->SetActive(true);
    EXPECT_TRUE(RenderSettings::fog);
    // Not set above, so this is the component's own default arriving along with the rest.
    EXPECT_EQ(RenderSettings::fogMode, FogMode::Linear);
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance, 450);
    EXPECT_EQ(RenderSettings::Skybox(), settings->skybox.Get());
    RenderSettings::Reset();
    EXPECT_EQ(RenderSettings::Skybox(), nullptr);
}

// The ambient light of a sky-lit scene follows its sky: a red-tinted sky gives a red ambient, a darker
// exposure a darker one, a textured sky its texture's mean; flat ambient stays as authored.
TEST_F(EnvironmentTest, SkyAmbientFollowsTheSkyOnlyInSkyboxMode) {
    // Each block changes the sky, updates the environment and compares with the neutral colour
    // measured near the top, so the steps build on each other and cannot be reordered.
    Material* sky = Material::Create("Sky");
    sky->SetColor("_Tint", Color{0.5f, 0.5f, 0.5f, 0.5f});
    RenderSettings::SetSkybox(sky);
    RenderSettings::UpdateEnvironment();
    EXPECT_FLOAT_EQ(RenderSettings::ambientLight.r, 0.21f) << "flat ambient is not recomputed";

    RenderSettings::ambientMode = AmbientMode::Skybox;
    RenderSettings::UpdateEnvironment();
    const Color neutral = RenderSettings::ambientLight;
    // The default sky lands near the default flat ambient, bluish rather than grey.
    EXPECT_NEAR(neutral.r, 0.19f, 0.03f);
    EXPECT_NEAR(neutral.g, 0.24f, 0.03f);
    EXPECT_NEAR(neutral.b, 0.33f, 0.03f);

    sky->SetColor("_Tint", Color{0.9f, 0.2f, 0.2f, 0.5f});
    EXPECT_EQ(RenderSettings::ambientLight, neutral) << "nothing changes until the recompute";
    RenderSettings::UpdateEnvironment();
    // The ambient scales with the tint: red went from 0.5 to 0.9, a factor of 1.8, and green from
    // 0.5 to 0.2, a factor of 0.4.
    EXPECT_NEAR(RenderSettings::ambientLight.r, neutral.r * 1.8f, 1e-4f);
    EXPECT_NEAR(RenderSettings::ambientLight.g, neutral.g * 0.4f, 1e-4f);
    EXPECT_GT(RenderSettings::ambientLight.r, RenderSettings::ambientLight.b);

    sky->SetFloat("_Exposure", 0.5f);
    RenderSettings::UpdateEnvironment();
    // The red tint still applies, so half the exposure gives 1.8 · 0.5 = 0.9.
    EXPECT_NEAR(RenderSettings::ambientLight.r, neutral.r * 0.9f, 1e-4f);

    Texture2D* tex = Texture2D::Create(2, 1);
    tex->SetPixel(0, 0, Color{1, 0, 0, 1});
    tex->SetPixel(1, 0, Color{0, 0, 1, 1});
    sky->SetMainTexture(tex);
    // Exposure and tint go back to neutral so that only the texture colours the result.
    sky->SetFloat("_Exposure", 1);
    sky->SetColor("_Tint", Color{0.5f, 0.5f, 0.5f, 0.5f});
    RenderSettings::UpdateEnvironment();
    // One red and one blue pixel average to 0.5 red, no green and 0.5 blue.
    EXPECT_NEAR(RenderSettings::ambientLight.r, 0.5f * 0.55f, 0.01f);
    EXPECT_NEAR(RenderSettings::ambientLight.g, 0.0f, 0.01f);
    EXPECT_NEAR(RenderSettings::ambientLight.b, 0.5f * 0.55f, 0.01f);
    RenderSettings::Reset();
    EXPECT_EQ(RenderSettings::ambientMode, AmbientMode::Flat);
}

TEST_F(EnvironmentTest, ProjectorMapsWhatLiesUnderItToItsCentre) {
    GameObject* go = GameObject::Create("Marker");
    go->GetTransform()->SetPosition({4, 10, 2});
    go->GetTransform()->SetEulerAngles({90, 0, 0});  // looking down
    auto* p = go->AddComponent<Projector>();
    p->fieldOfView = 30;
    const Matrix4x4 m = p->WorldToProjectorMatrix();
    // Straight under the projector, so it falls on the middle of the picture, where x and y are 0.
    const Vector3 below = m.MultiplyPoint({4, 0, 2});
    EXPECT_NEAR(below.x, 0, 1e-5f);
    EXPECT_NEAR(below.y, 0, 1e-5f);
    EXPECT_LT(std::fabs(below.z), 1.0f) << "within near and far";
    // tan(15°) · 10 to the side reaches the picture's edge.
    const Vector3 edge = m.MultiplyPoint({4 + 10 * std::tan(15.0f * Mathf::Deg2Rad), 0, 2});
    // Half of the 30 degree view is 15, which at a distance of 10 reaches about 2.68 to the side.
    // Only the size is checked, not on which side the edge lies.
    EXPECT_NEAR(std::fabs(edge.x), 1.0f, 1e-4f);
    EXPECT_EQ(Projector::AllProjectors(), std::vector<Projector*>{p});
    p->SetEnabled(false);
    EXPECT_TRUE(Projector::AllProjectors().empty());
}

TEST_F(EnvironmentTest, EnabledComponentsAreListedInEnableOrder) {
    Light* a = GameObject::Create("A")->AddComponent<Light>();
    Light* b = GameObject::Create("B")->AddComponent<Light>();
    Light* c = GameObject::Create("C")->AddComponent<Light>();
    // Off and on again moves the light behind the others, so a, b, c becomes b, c, a.
    a->SetEnabled(false);
    a->SetEnabled(true);
    EXPECT_EQ(Light::AllLights(), (std::vector<Light*>{b, c, a}));
    // Many toggles leave one entry each.
    for (int i = 0; i < 100; ++i) {
        b->GetGameObject()->SetActive(false);
        b->GetGameObject()->SetActive(true);
    }
    EXPECT_EQ(Light::AllLights(), (std::vector<Light*>{c, a, b}));
    Destroy(c->GetGameObject());
    // The destroyed light is gone before the next frame, and the frame below must not change the
    // list again.
    EXPECT_EQ(Light::AllLights(), (std::vector<Light*>{a, b}));
    Tick();
    EXPECT_EQ(Light::AllLights(), (std::vector<Light*>{a, b}));
}

TEST_F(EnvironmentTest, HeadlessWindowKeepsItsSizeAndTellsResizeHandlers) {
    EXPECT_TRUE(Window::IsHeadless());
    EXPECT_EQ(Window::NativeWindow(), nullptr);
    std::vector<std::pair<int, int>> sizes;
    // The handler is called with the current size as soon as it is added, which is where the 1280
    // by 720 entry comes from.
    const int token = Window::AddResizeHandler([&](int w, int h) { sizes.emplace_back(w, h); });
    Window::SetSize(800, 600);
    // The same size again is no change and calls nobody.
    Window::SetSize(800, 600);
    Window::RemoveResizeHandler(token);
    // Comes after the handler was removed, so it changes the window but adds no entry.
    Window::SetSize(1024, 768);
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{1280, 720}, {800, 600}}));
    EXPECT_EQ(Window::Width(), 1024);
    EXPECT_EQ(Screen::Width(), 1024) << "the data layer's screen follows";
    EXPECT_EQ(Screen::Height(), 768);
}

}  // namespace
