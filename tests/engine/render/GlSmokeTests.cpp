// Draws real frames through OpenGL: under Xvfb when there is a display, else SDL's off-screen
// driver; skipped when neither gives a context.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include <SDL.h>
#include <unistd.h>

#include "engine/core/DebugDraw.h"
#include "engine/core/Log.h"
#include "engine/data/Device.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/Projector.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;

// The GL driver keeps allocations it never frees and unloads itself before the leak check runs, so
// its frames cannot be suppressed by library name. Leaks are checked by the other render tests.
extern "C" int __lsan_is_turned_off() {
    // LeakSanitizer calls this hook by name; a nonzero result turns the leak check off for the
    // whole program it is linked into.
    return 1;
}

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// Opens a hidden window with a real GL context for each test, installs the render module into the
// runtime and gives the test a scratch folder. Tests build the shared scene, tick the runtime to
// draw frames, then check the module's statistics, the window's state or a picture read back from
// the GPU.
class GlSmokeTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        RegisterRenderTypes();
        RenderSettings::Reset();
        QualitySettings::ResetToBuiltIn();
        // The test environment asks for SDL's dummy driver, which has no OpenGL.
        const char* display = std::getenv("DISPLAY");
        // The last argument overwrites the value already in the environment. This has to come
        // before the window opens, because SDL picks its video driver when video starts. An empty
        // DISPLAY counts as no display.
        setenv("SDL_VIDEODRIVER", display && *display ? "x11" : "offscreen", 1);
        WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.hidden = true;
        options.vsync = false;
        // GTEST_SKIP returns from SetUp here, so module_ stays null and dir_ empty. The test body
        // does not run, but TearDown still does and has to cope with both.
        if (!Window::Open(options)) GTEST_SKIP() << "no OpenGL context here";
        module_ = RenderModule::Install(Rt(), false);
        // The process id keeps test programs running side by side out of each other's folders.
        dir_ = std::filesystem::temp_directory_path() / ("dunor_render_gl_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        // The runtime goes first, while the window is still open, so objects that hold GL
        // resources are destroyed before the window closes.
        runtime_.reset();
        Window::Close();
        std::error_code ec;
        // The error_code overload reports failure instead of throwing, which matters after a skip,
        // when dir_ is still empty.
        std::filesystem::remove_all(dir_, ec);
    }

    // A lit scene of primitives in front of a camera tagged MainCamera.
    Camera* BuildScene() {
        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        camGo->GetTransform()->SetPosition({0, 2, -6});
        camGo->GetTransform()->LookAt(Vector3{0, 0.5f, 0});
        Camera* cam = camGo->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = Color{0.1f, 0.1f, 0.3f, 1};

        GameObject* sun = GameObject::Create("Sun");
        sun->GetTransform()->SetEulerAngles({50, -30, 0});
        sun->AddComponent<Light>()->type = LightType::Directional;
        GameObject* lamp = GameObject::Create("Lamp");
        lamp->GetTransform()->SetPosition({1.5f, 1.5f, -1});
        Light* point = lamp->AddComponent<Light>();
        point->color = Color{1, 0.6f, 0.2f, 1};
        point->range = 6;

        // The ground, cube and ball are the three renderers that tests expect in visibleRenderers;
        // another one in view would change that count.
        GameObject* ground = Primitives::Create(PrimitiveType::Plane, "Ground");
        ground->GetComponent<MeshRenderer>()->SetSharedMaterial(Material::Create("Standard", Color::Gray()));
        GameObject* cube = Primitives::Create(PrimitiveType::Cube);
        cube->GetTransform()->SetPosition({-1.2f, 0.5f, 0});
        cube->GetTransform()->SetEulerAngles({0, 30, 0});
        cube->GetComponent<MeshRenderer>()->SetSharedMaterial(Material::Create("Diffuse", Color::Red()));
        GameObject* ball = Primitives::Create(PrimitiveType::Sphere);
        ball->GetTransform()->SetPosition({1.2f, 0.5f, 0});
        ball->GetComponent<MeshRenderer>()->SetSharedMaterial(Material::Create("Standard", Color::Green()));
        return cam;
    }

    Texture2D* LoadPng(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The 1x1 size is only a start: LoadImage gives the texture the picture's own size, which
        // the tests then check. The result is null when the bytes cannot be decoded.
        auto* t = Texture2D::Create(1, 1);
        return t->LoadImage(bytes) ? t : nullptr;
    }

    static size_t DistinctColours(const Texture2D& t) {
        std::set<uint32_t> seen;
        // Packs red, green and blue into 24 bits, so pure red becomes 0xFF0000. Alpha is left out,
        // so pixels that differ only in alpha count as one colour.
        for (const Color32& c : t.GetPixels32()) seen.insert(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
        return seen.size();
    }

    RenderModule* module_ = nullptr;
    std::filesystem::path dir_;
};

TEST_F(GlSmokeTest, NoMoreThanTwoFramesWaitInTheDriver) {
    BuildScene();
    // The limit is checked after every tick, and six ticks are more than enough to fill a queue of
    // two.
    for (int i = 0; i < 6; ++i) {
        Tick();
        EXPECT_LE(Window::QueuedFrames(), 2u) << "frame " << i;
    }
    // The frames the camera drew are the ones counted as seen.
    EXPECT_EQ(module_->Stats().visibleRenderers, 3);
}

TEST_F(GlSmokeTest, LitPrimitivesAreNotOneFlatColour) {
    BuildScene();
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    // The cube is about 6.3 units from the camera, so linear fog covers only (6.3 - 5) / 25, about
    // 5 percent of it, and the colour checks below still see red and green.
    RenderSettings::fogStartDistance = 5;
    RenderSettings::fogEndDistance = 30;
    LogCapture log;
    Tick();
    EXPECT_EQ(module_->Stats().cameras, 1);
    EXPECT_EQ(module_->Stats().visibleRenderers, 3);
    EXPECT_GE(module_->Stats().drawCalls, 3);

    // This call only asks for a picture; the file is written as part of the next tick, so it
    // cannot be loaded before then.
    ScreenCapture::CaptureScreenshot((dir_ / "shot.png").string());
    Tick();
    Texture2D* shot = LoadPng(dir_ / "shot.png");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->Width(), kWidth);
    EXPECT_EQ(shot->Height(), kHeight);
    // A solid background and three unshaded materials would give only a handful of colours; more
    // than 20 needs lighting or fog to vary from pixel to pixel.
    EXPECT_GT(DistinctColours(*shot), 20u) << "shading varies across the picture";
    // The red cube sits left of centre, the green ball right of it.
    const Color left = shot->GetPixel(kWidth / 2 - 50, kHeight / 2);
    const Color right = shot->GetPixel(kWidth / 2 + 50, kHeight / 2);
    // Compares channels within one pixel instead of exact values, since light and fog shift the
    // final colour.
    EXPECT_GT(left.r, left.g);
    EXPECT_GT(right.g, right.r);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(GlSmokeTest, SuperSizedScreenshotIsTwiceAsLarge) {
    BuildScene();
    // The folder "sub" does not exist yet, so the capture has to create it. A factor of 2 turns
    // 320x240 into 640x480.
    ScreenCapture::CaptureScreenshot((dir_ / "sub/hd.png").string(), 2);
    Tick();
    Texture2D* shot = LoadPng(dir_ / "sub/hd.png");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->Width(), 2 * kWidth);
    EXPECT_EQ(shot->Height(), 2 * kHeight);
    // A factor below 1 is treated as 1, so -3 gives a picture of the window's own width.
    ScreenCapture::CaptureScreenshot((dir_ / "small.png").string(), -3);
    Tick();
    Texture2D* small = LoadPng(dir_ / "small.png");
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->Width(), kWidth);
}

TEST_F(GlSmokeTest, WrittenHookRunsOnlyOnceTheFileIsOnDisk) {
    BuildScene();
    // A plain file takes the name "blocker", so no folder can be made there and writing
    // blocker/no.png must fail.
    std::ofstream(dir_ / "blocker") << "a file where a folder should be";
    struct Case {
        std::filesystem::path file;
        int runs;
    };
    for (const Case& c : {Case{dir_ / "ok.png", 1}, Case{dir_ / "blocker" / "no.png", 0}}) {
        SCOPED_TRACE(c.file.string());
        int runs = 0;
        bool onDisk = false;
        // The hook writes to locals of this loop pass, so it has to run, or be given up, within
        // the two ticks below. It checks for the file from inside the callback to prove that the
        // file came first.
        ScreenCapture::CaptureScreenshot(c.file.string(), 1, [&] {
            ++runs;
            onDisk = std::filesystem::exists(c.file);
        });
        EXPECT_EQ(runs, 0);  // nothing is written before the frame ends
        Ticks(2);
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(onDisk, c.runs == 1);
    }
}

TEST_F(GlSmokeTest, ScreenSaverIsHeldOffOnlyForNeverSleep) {
    struct Case {
        int timeout;
        bool allowed;
    };
    // Never-sleep comes up twice so that the switch is seen going both ways; the last case shows
    // that an ordinary timeout of 30 also lets the screen saver back in.
    for (const Case& c : {Case{Screen::kNeverSleep, false}, Case{Screen::kSystemSetting, true},
                          Case{Screen::kNeverSleep, false}, Case{30, true}}) {
        SCOPED_TRACE(c.timeout);
        Screen::SetSleepTimeout(c.timeout);
        Tick();
        EXPECT_EQ(Window::ScreenSaverAllowed(), c.allowed);
    }
    // The timeout is static and outlives the test, so it is put back for whatever runs next.
    Screen::SetSleepTimeout(Screen::kSystemSetting);
}

TEST_F(GlSmokeTest, CameraRendersIntoARenderTexture) {
    Camera* cam = BuildScene();
    // The size differs from the window's, so the width check below would catch pixels read from
    // the window instead.
    RenderTexture* rt = RenderTexture::Create(64, 48);
    cam->targetTexture = rt;
    Tick();
    ASSERT_TRUE(rt->IsCreated());
    EXPECT_NE(rt->NativeHandle(), 0u);
    Texture2D pixels;
    ASSERT_TRUE(rt->ReadPixels(pixels));
    EXPECT_EQ(pixels.Width(), 64);
    EXPECT_GT(DistinctColours(pixels), 10u);
}

// Puts one of each kind of renderer into the lit scene, along with a sky, a projector and debug
// lines, and draws ten frames. It checks that nothing logs an error and that enough is drawn, not
// what the picture looks like.
TEST_F(GlSmokeTest, EveryKindOfRendererDrawsWithoutErrors) {
    Camera* cam = BuildScene();
    cam->clearFlags = CameraClearFlags::Skybox;
    Material* sky = Material::Create("Sky");
    sky->SetFloat("_Rotation", 40);
    RenderSettings::SetSkybox(sky);
    QualitySettings::SetQualityLevel(9);  // MSAA 4

    auto* ps = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
    ps->GetTransform()->SetPosition({0, 1, 0});
    auto* line = GameObject::Create("Rope")->AddComponent<LineRenderer>();
    line->SetPositions({{-2, 2, 0}, {0, 2.5f, 0}, {2, 2, 0}});
    line->startWidth = line->endWidth = 0.1f;
    Material* rope = Material::Create("LineProgress", Color::Yellow());
    rope->SetFloat("_Progress", 0.5f);
    line->SetSharedMaterial(rope);
    GameObject* mover = GameObject::Create("Mover");
    mover->AddComponent<TrailRenderer>()->time = 1.0f;
    auto* sprite = GameObject::Create("Marker")->AddComponent<SpriteRenderer>();
    sprite->sprite = Sprite::Create(Texture2D::WhiteTexture(), Rect{0, 0, 1, 1}, {0.5f, 0.5f}, 1);
    sprite->color = Color{0, 1, 1, 0.5f};
    GameObject* projGo = GameObject::Create("Decal");
    projGo->GetTransform()->SetPosition({0, 4, 0});
    // Turned 90 degrees about x, the projector looks straight down at the ground from a height of
    // 4.
    projGo->GetTransform()->SetEulerAngles({90, 0, 0});
    projGo->AddComponent<Projector>()->material = Material::Create("Transparent", Color::Magenta());
    GameObject* skeleton = GameObject::Create("Skeleton");
    GameObject* hand = GameObject::Create("Hand");
    hand->GetTransform()->SetParent(skeleton->GetTransform());
    hand->GetTransform()->SetLocalPosition({0, 1, 0});
    skeleton->AddComponent<SkinnedMeshRenderer>()->bones = {skeleton->GetTransform(), hand->GetTransform()};
    auto* label = GameObject::Create("Label")->AddComponent<TextMesh>();
    label->text = "Dunor 100/100";
    label->characterSize = 0.3f;
    label->anchor = TextAnchor::MiddleCenter;
    label->GetTransform()->SetPosition({0, 2, 0});
    DebugDraw::SetEnabled(true);
    DebugDraw::Line({-3, 0, 0}, {3, 3, 0}, Color::White());

    // Starts after the scene is built, so it counts only errors logged while frames are drawn.
    LogCapture log;
    for (int i = 0; i < 10; ++i) {
        // The mover covers 2 units over the ten frames, since a trail needs movement to leave
        // points.
        mover->GetTransform()->Translate({0.2f, 0, 0});
        Tick();
    }
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    EXPECT_TRUE(ps->IsVisible());
    EXPECT_TRUE(line->IsVisible());
    // A lower bound: the three primitives plus at least five draws from everything added here.
    EXPECT_GE(module_->Stats().drawCalls, 8);
    // The debug switch is static, so leaving it on would carry over into later tests.
    DebugDraw::SetEnabled(false);
}

TEST_F(GlSmokeTest, OverlaysRunInOrderAndEventsReachHandlers) {
    BuildScene();
    std::vector<int> calls;
    // The overlay with the higher number is added first, so the expected order can only come from
    // sorting by number, not from the order of adding.
    const int late = Window::AddOverlay(10, [&] { calls.push_back(10); });
    const int early = Window::AddOverlay(-5, [&] { calls.push_back(-5); });
    Tick();
    EXPECT_EQ(calls, (std::vector<int>{-5, 10}));
    // Both overlays capture a local vector by reference, so they have to be removed before the
    // test returns. The tick after that shows that neither runs again.
    Window::RemoveOverlay(late);
    Window::RemoveOverlay(early);
    Tick();
    EXPECT_EQ(calls.size(), 2u);

    int seen = 0;
    const int handler = Window::AddEventHandler([&](const void* e) {
        if (static_cast<const SDL_Event*>(e)->type == SDL_QUIT) ++seen;
    });
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL copies the event into its queue and nothing reads it until the next tick, so quit is not
    // requested yet on the line below. That tick then shows the event to the handler and to the
    // runtime alike.
    SDL_PushEvent(&quit);
    EXPECT_FALSE(Rt().QuitRequested());
    Tick();
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(Rt().QuitRequested()) << "closing the window quits";
    Window::RemoveEventHandler(handler);
}

}  // namespace
