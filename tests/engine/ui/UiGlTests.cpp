// Draws the UI into a real window: under Xvfb when there is a display, else SDL's off-screen
// driver; skipped when neither gives an OpenGL context.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

// The GL driver keeps allocations it never frees (see the render module's GL tests).
extern "C" int __lsan_is_turned_off() {
    // LeakSanitizer asks this hook at exit, and a nonzero answer makes it skip the leak check for
    // the whole test binary.
    return 1;
}

namespace {

// Draws one box and one button in immediate mode. Both rectangles count y from the top of the
// window, unlike pixels and pointer positions in this test.
class GuiBox : public Behaviour {
  public:
    int clicks = 0;
    void OnGUI() override {
        GUI::Box({250, 20, 60, 40}, "GUI");
        // The button's result is added as 0 or 1, so a click reported twice would show up as 2.
        clicks += GUI::Button({250, 180, 60, 40}, "Go");
    }
};

class UiGlTest : public testing_support::RuntimeTest {
  protected:
    static constexpr int kW = 320, kH = 240;
    void SetUp() override {
        RuntimeTest::SetUp();
        RegisterRenderTypes();
        RegisterUiTypes();
        const char* display = std::getenv("DISPLAY");
        // SDL reads this variable when its video system starts, so it has to be set before
        // Window::Open. An empty DISPLAY counts as no display.
        setenv("SDL_VIDEODRIVER", display && *display ? "x11" : "offscreen", 1);
        WindowOptions options;
        options.width = kW;
        options.height = kH;
        options.hidden = true;
        options.vsync = false;
        // The skip leaves SetUp here, before the modules are installed and dir_ is set. TearDown
        // still runs afterwards, so it has to cope with a half-built fixture.
        if (!Window::Open(options)) GTEST_SKIP() << "no OpenGL context here";
        RenderModule::Install(Rt(), false);
        InputModule::Install(Rt());
        ui_ = UiModule::Install(Rt());
        dir_ = std::filesystem::temp_directory_path() / ("dunor_ui_gl_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        // The runtime goes before the window, so that whatever its modules release still has a GL
        // context.
        runtime_.reset();
        Window::Close();
        // With the error_code overload a failed removal, or an empty dir_ after a skip, does not
        // throw out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // Captures one frame to a PNG and reads it back as a texture. The request alone is not enough:
    // the Tick after it draws the frame that is written. Returns null when the bytes do not
    // decode.
    Texture2D* Shot() {
        const auto path = dir_ / "ui.png";
        ScreenCapture::CaptureScreenshot(path.string());
        Tick();
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto* t = Texture2D::Create(1, 1);
        return t->LoadImage(bytes) ? t : nullptr;
    }
    UiModule* ui_ = nullptr;
    std::filesystem::path dir_;
};

TEST_F(UiGlTest, CanvasesAndTheGuiAreDrawnOverTheScene) {
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    Camera* cam = camGo->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::Black();

    GameObject* canvasGo = GameObject::CreateWithTransform("Canvas", *TypeRegistry::Of<RectTransform>());
    canvasGo->AddComponent<Canvas>();
    GameObject* panel = GameObject::CreateWithTransform("Red", *TypeRegistry::Of<RectTransform>());
    auto* rt = dynamic_cast<RectTransform*>(panel->GetTransform());
    rt->SetParent(canvasGo->GetTransform(), false);
    rt->SetAnchorMin({0, 0});
    // Anchors from 0 to 0.5 with no extra size make the panel cover the left half of the canvas, x
    // 0 to 160 of 320.
    rt->SetAnchorMax({0.5f, 1});
    rt->SetSizeDelta({0, 0});
    panel->AddComponent<Image>()->color = Color::Red();
    GameObject* label = GameObject::CreateWithTransform("Label", *TypeRegistry::Of<RectTransform>());
    label->GetTransform()->SetParent(panel->GetTransform(), false);
    auto* text = label->AddComponent<Text>();
    text->text = "Dunor";
    text->fontSize = 40;
    text->color = Color::White();
    auto* gui = GameObject::Create("Gui")->AddComponent<GuiBox>();

    LogCapture log;
    Tick();
    Texture2D* shot = Shot();
    ASSERT_NE(shot, nullptr);
    EXPECT_GT(ui_->FramesDrawnToWindow(), 0);
    // Rows run from the bottom of the picture.
    const Color left = shot->GetPixel(20, kH / 2);
    // At x 300 and mid-height this lies between the GUI box and the button, so only the black
    // background is there.
    const Color right = shot->GetPixel(kW - 20, kH / 2);
    EXPECT_GT(left.r, 0.9f);
    EXPECT_LT(left.g, 0.1f);
    EXPECT_LT(right.r, 0.1f);
    // Pure red has almost no green, so a pixel with green above 0.8 in the band of rows 100 to 139
    // can only come from the text.
    int bright = 0;  // the white text on the red half
    for (int x = 0; x < kW / 2; ++x)
        for (int y = kH / 2 - 20; y < kH / 2 + 20; ++y)
            if (shot->GetPixel(x, y).g > 0.8f) ++bright;
    EXPECT_GT(bright, 20);
    // The box covers 20 to 60 from the top. Its middle, 40 from the top, is row 200 counted from
    // the bottom.
    const Color box = shot->GetPixel(280, kH - 40);  // the GUI box, placed from the top
    EXPECT_GT(box.r + box.g + box.b, 0.05f);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);

    InputScript s;
    // Script frames are absolute and some have already run, so the script starts at the next one.
    const int f = Time::FrameCount() + 1;
    // The button's middle is 200 from the top, which is y 40 for the pointer.
    s.MouseMove(f, {280, kH - 200}).MouseDown(f).MouseUp(f + 1);
    Input::RunScript(s);
    Ticks(3);
    EXPECT_EQ(gui->clicks, 1);
}

}  // namespace
