// Runs the game binary on its scripted smoke run: first scene, menu, level 1, the game, pause,
// resume, a win and back to the level list; in a virtual display it also saves screenshots of the
// menu and the HUD, which must show a real picture.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "engine/render/Texture.h"
#include "tests/support/RunCommand.h"

namespace smoke_test {
namespace {

namespace fs = std::filesystem;

using Result = testing_support::CommandResult;
using testing_support::RunCommand;

class Smoke : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / ("dunor-smoke-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir_);
    }
    std::string Game(const std::string& args) const {
        return std::string("'") + DUNOR_BINARY + "' " + args + " --data-dir '" + dir_.string() + "'";
    }
    // Each text appears, in this order.
    static void ExpectInOrder(const std::string& output, const std::vector<std::string>& texts) {
        size_t at = 0;
        for (const std::string& t : texts) {
            const size_t found = output.find(t, at);
            ASSERT_NE(found, std::string::npos) << "missing or out of order: " << t << "\n" << output;
            at = found + t.size();
        }
    }
    fs::path dir_;
};

const std::vector<std::string> kSteps = {
    "smoke: first scene Start",
    "wait-scene Menu",
    "expect-volume BackgroundMusic 0.5",
    "click MenuCanvas/MainPanel/Buttons/Play",
    "wait-active MenuCanvas/LevelsPanel",
    "expect-playing MenuCanvas",
    "click MenuCanvas/LevelsPanel/Card/Grid/#0",
    "wait-scene Game",
    "click GameHUD/Main/HudPanel/PauseButton",
    "expect-timescale 0",
    "click GameHUD/Main/PausePanel/Card/Resume",
    "expect-timescale 1",
    "send GameHUD Win",
    "expect-playing GameHUD/Main/WinPanel",
    "expect-profile LevelInfo_2_LevelInfo.isAvaiable true",
    "tap GameHUD/Main/WinPanel/Card/Continue",
    "wait-scene Menu",
    "wait-active MenuCanvas/LevelsPanel",
    "expect-interactable MenuCanvas/LevelsPanel/Card/Grid/#1 true",
    "tap MenuCanvas/LevelsPanel/Card/Back",
    "wait-active MenuCanvas/MainPanel",
    "smoke: passed",
};

TEST_F(Smoke, MenuToWinHeadless) {
    const Result r = RunCommand(Game("--smoke menu-to-win"));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("smoke: headless"), std::string::npos) << r.output;
    ExpectInOrder(r.output, kSteps);
    EXPECT_EQ(r.output.find("failed"), std::string::npos) << r.output;
}

TEST_F(Smoke, AStepThatDoesNotComeTrueFailsTheRun) {
    const fs::path script = dir_ / "wrong.smoke";
    std::ofstream(script) << "# the game starts running\nexpect-timescale 0.5\nprint never reached\n";
    const Result r = RunCommand(Game("--smoke '" + script.string() + "'"));
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("smoke: step 1 failed: the time scale is 1"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("never reached"), std::string::npos) << r.output;
}

// A scripted run starts in the scene --scene names (after the first scene, as the game does) or
// reaches one with the load-scene step; a scene the project does not list is refused before anything
// runs.
TEST_F(Smoke, ARunStartsInTheSceneAskedForOrLoadsItByStep) {
    const fs::path arrive = dir_ / "arrive.smoke";
    // Without a wait: the scene must already be the active one at the first step.
    std::ofstream(arrive) << "expect-scene Demo\nprint arrived\n";
    Result r = RunCommand(Game("--scene Demo --smoke '" + arrive.string() + "'"));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("smoke: scene Demo"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("arrived"), std::string::npos) << r.output;

    r = RunCommand(Game("--smoke '" + arrive.string() + "'"));
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("smoke: step 1 failed"), std::string::npos) << r.output;

    const fs::path load = dir_ / "load.smoke";
    std::ofstream(load) << "load-scene Demo\nwait-scene Demo\nexpect-scene Demo\nload-scene Nowhere\n";
    r = RunCommand(Game("--smoke '" + load.string() + "'"));
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("smoke: step 4 failed: no scene \"Nowhere\""), std::string::npos) << r.output;

    r = RunCommand(Game("--scene Nowhere --smoke '" + arrive.string() + "'"));
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("dunor: --scene: no scene \"Nowhere\""), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("smoke: first scene"), std::string::npos) << r.output;
}

// The camera root comes up with the Game scene: the start mode drives the game camera, the input
// slots update every frame and the view collision answers in the city.
// One follow report of the on-foot camera, as numbers.
struct FollowReport {
    float target[3];
    float camera[3];
    float fromLookAt;
    float lookAtFromTarget;
    float facing;
};

std::vector<FollowReport> FollowReports(const std::string& output) {
    static const std::regex line(
        R"(ThirdPersonCamera: target ViewTarget at \((\S+), (\S+), (\S+)\), camera at \((\S+), (\S+), (\S+)\), )"
        R"((\S+) from the look-at point, which is (\S+) from the target; facing it (\S+))");
    std::vector<FollowReport> reports;
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator();
         ++it) {
        const std::smatch& m = *it;
        FollowReport r{};
        for (int i = 0; i < 3; ++i) {
            r.target[i] = std::stof(m[1 + i]);
            r.camera[i] = std::stof(m[4 + i]);
        }
        r.fromLookAt = std::stof(m[7]);
        r.lookAtFromTarget = std::stof(m[8]);
        r.facing = std::stof(m[9]);
        reports.push_back(r);
    }
    return reports;
}

TEST_F(Smoke, CameraRootInTheGameScene) {
    const Result r = RunCommand(Game(std::string("--smoke '") + DUNOR_SMOKE_DIR + "/camera.smoke'"));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    ExpectInOrder(r.output,
                  {"wait-scene Game", "send GameCamera/CameraManager ReportCamera",
                   "CameraManager: mode ThirdPersonCamera (kind 0), 7 registered, blend idle, camera Main "
                   "Camera, target ViewTarget, input updated",
                   "CameraManager: view collision wanted ", "near clip 0.10", "smoke: passed"});
    EXPECT_EQ(r.output.find("Empty CameraTarget"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("error"), std::string::npos) << r.output;
    // The view target travels the city path; the camera keeps its distance behind the look-at point
    // and the look-at point keeps up with the target.
    const std::vector<FollowReport> reports = FollowReports(r.output);
    ASSERT_EQ(reports.size(), 3u) << r.output;
    for (const FollowReport& f : reports) {
        EXPECT_NEAR(f.fromLookAt, 2.0f, 0.3f) << r.output;
        EXPECT_LT(f.lookAtFromTarget, 3.0f) << r.output;
        EXPECT_GT(f.facing, 0.99f) << r.output;
    }
    float targetMoved = 0, cameraMoved = 0;
    for (int i = 0; i < 3; ++i) {
        targetMoved +=
            (reports[1].target[i] - reports[0].target[i]) * (reports[1].target[i] - reports[0].target[i]);
        cameraMoved +=
            (reports[1].camera[i] - reports[0].camera[i]) * (reports[1].camera[i] - reports[0].camera[i]);
    }
    EXPECT_GT(std::sqrt(targetMoved), 20.0f) << r.output;
    EXPECT_NEAR(std::sqrt(cameraMoved), std::sqrt(targetMoved), 3.0f) << r.output;
    // Every effect of the camera root plays on request; all but the looping sprint shake end on their own.
    ExpectInOrder(r.output, {"EffectManager: 8 effects, 0 playing", "send GameCamera/EffectManager Play",
                             "EffectManager: 8 effects, ", "SprintShake, Earthquake, Yes, No",
                             "EffectManager: 8 effects, 1 playing: SprintShake", "smoke: passed"});
}

TEST_F(Smoke, HelpListsEveryOptionTheProgramTakes) {
    const Result r = RunCommand(Game("--help"));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    for (const char* option :
         {"--help", "--headless", "--fullscreen", "--seconds N", "--seed S", "--data-dir DIR", "--scene NAME",
          "--camera-path", "--smoke SCRIPT", "--window", "--shots DIR"})
        EXPECT_NE(r.output.find(std::string("\n  ") + option + " "), std::string::npos) << option << "\n"
                                                                                        << r.output;
}

// A picture of the expected size that is not one flat colour: many distinct colours, and no single
// colour covering nearly all of it.
void ExpectRealPicture(const fs::path& file) {
    SCOPED_TRACE(file.string());
    engine::Texture2D image;
    std::string error;
    ASSERT_TRUE(image.LoadFromFile(file.string(), error)) << error;
    EXPECT_EQ(image.Width(), 1280);
    EXPECT_EQ(image.Height(), 720);
    std::map<uint32_t, int> counts;
    for (const engine::Color32& c : image.GetPixels32())
        ++counts[(uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b];
    int most = 0;
    for (const auto& [colour, n] : counts) most = std::max(most, n);
    EXPECT_GT(counts.size(), 200u);
    EXPECT_LT(most, image.Width() * image.Height() * 9 / 10);
}

// Where the run's click on `target` went, in the picture's pixel rows (top down).
bool ClickPoint(const std::string& output, const std::string& target, int height, int& x, int& row) {
    size_t at = output.find("click " + target);
    if (at == std::string::npos) return false;
    at = output.find("pointer at (", at);
    if (at == std::string::npos) return false;
    float px = 0, py = 0;
    if (std::sscanf(output.c_str() + at, "pointer at (%f, %f)", &px, &py) != 2) return false;
    x = static_cast<int>(px);
    row = height - 1 - static_cast<int>(py);  // the engine's pointer counts from the bottom
    return true;
}

// The menu's play button is orange ("#F0983A" under its sprite's shading): its left part, clear of the
// label, must show that colour where the click landed.
void ExpectPlayButtonAt(const fs::path& file, const std::string& output) {
    engine::Texture2D image;
    std::string error;
    ASSERT_TRUE(image.LoadFromFile(file.string(), error)) << error;
    int x = 0, row = 0;
    ASSERT_TRUE(ClickPoint(output, "MenuCanvas/MainPanel/Buttons/Play", image.Height(), x, row)) << output;
    const std::vector<engine::Color32> pixels = image.GetPixels32();
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -150; dx <= -130; ++dx) {
            int px = x + dx, py = row + dy;
            if (px < 0 || py < 0 || px >= image.Width() || py >= image.Height()) continue;
            // Rows of the loaded picture run bottom up, like textures.
            const engine::Color32& c = pixels[(image.Height() - 1 - py) * image.Width() + px];
            r += c.r, g += c.g, b += c.b, ++n;
        }
    ASSERT_GT(n, 0);
    r /= n, g /= n, b /= n;
    EXPECT_GT(r, 150) << "mean colour " << r << ", " << g << ", " << b;
    EXPECT_GT(r - g, 30);
    EXPECT_GT(g - b, 30);
}

TEST_F(Smoke, MenuToWinInAWindowSavesTheMenuAndTheHud) {
    const char* xvfb = std::getenv("XVFB_RUN");
    if (!xvfb || !*xvfb) GTEST_SKIP() << "no virtual display";
    const fs::path shots = dir_ / "shots";
    const Result r = RunCommand(std::string("'") + xvfb + "' -a -s '-screen 0 1280x720x24' " +
                                Game("--smoke menu-to-win --window --shots '" + shots.string() + "'"));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    ASSERT_NE(r.output.find("smoke: window, 1280x720"), std::string::npos) << r.output;
    ExpectInOrder(r.output, kSteps);
    ExpectRealPicture(shots / "menu.png");
    ExpectRealPicture(shots / "hud.png");
    ExpectPlayButtonAt(shots / "menu.png", r.output);
}

// The camera zones and the death, flight and debug cameras in a window: every view is a real picture.
TEST_F(Smoke, CameraZonesInAWindowShowEachView) {
    const char* xvfb = std::getenv("XVFB_RUN");
    if (!xvfb || !*xvfb) GTEST_SKIP() << "no virtual display";
    const fs::path shots = dir_ / "shots";
    const Result r = RunCommand(std::string("'") + xvfb + "' -a -s '-screen 0 1280x720x24' " +
                                Game(std::string("--smoke '") + DUNOR_SMOKE_DIR +
                                     "/camera-zones.smoke' --window --shots '" + shots.string() + "'"));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    ExpectInOrder(r.output, {"smoke: window, 1280x720", "CameraEvent: ViewTarget entered Zone",
                             "CameraEvent: Zone restored on exit", "DebugCamera: on", "DebugCamera: off",
                             "smoke: passed"});
    for (const char* shot : {"zones-start", "underpass", "underpass-left", "plaza", "dead", "fly", "debug"})
        ExpectRealPicture(shots / (std::string(shot) + ".png"));
}

// The weapons script in a window: a rifle shot with its flash and trace, and the HUD counter after it.
TEST_F(Smoke, WeaponsInAWindowShowAShotAndTheCounter) {
    const char* xvfb = std::getenv("XVFB_RUN");
    if (!xvfb || !*xvfb) GTEST_SKIP() << "no virtual display";
    const fs::path shots = dir_ / "shots";
    const Result r = RunCommand(std::string("'") + xvfb + "' -a -s '-screen 0 1280x720x24' " +
                                Game(std::string("--smoke '") + DUNOR_SMOKE_DIR +
                                     "/weapons.smoke' --window --shots '" + shots.string() + "'"));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    ExpectInOrder(r.output,
                  {"smoke: window, 1280x720", "reads \"29 / 90\"", "reads \"25 / 90\"", "smoke: passed"});
    for (const char* shot : {"rifle-shot", "hud-counter"})
        ExpectRealPicture(shots / (std::string(shot) + ".png"));
}

// The player's blows and shots in a window: the weapon counter's pictures, the hidden crosshair of a
// blow, the red crosshair on a target and the white one while the rifle fires.
TEST_F(Smoke, MeleeAndAimInAWindowShowTheWeaponPicturesAndTheCrosshair) {
    const char* xvfb = std::getenv("XVFB_RUN");
    if (!xvfb || !*xvfb) GTEST_SKIP() << "no virtual display";
    const fs::path shots = dir_ / "shots";
    const Result r = RunCommand(std::string("'") + xvfb + "' -a -s '-screen 0 1280x720x24' " +
                                Game(std::string("--smoke '") + DUNOR_SMOKE_DIR +
                                     "/melee-aim.smoke' --window --shots '" + shots.string() + "'"));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    ExpectInOrder(r.output, {"smoke: window, 1280x720", "crosshair hidden", "lost 25.00 health",
                             "crosshair red", "smoke: passed"});
    for (const char* shot :
         {"fist-swing", "bat-hud", "crosshair-on-target", "crosshair-firing", "lasergun-hud"})
        ExpectRealPicture(shots / (std::string(shot) + ".png"));
}

// The controls script: keyboard and on-screen widgets feed the same axes and the input slots.
const std::vector<std::string> kControlSteps = {
    "wait-scene Game",
    "wait-active UI/Canvas/Game/Controls/Character/OnFoot",
    "expect-input Move 0 1",
    "expect-input Jump true",
    "press UI/Canvas/Game/Controls/Character/OnFoot/MoveStick",
    "expect-axis Horizontal 0.6 0.02",
    "expect-input Move 0.6 -0.4",
    "expect-axis Horizontal_R 4 0.01",
    "expect-input Aim true",
    "expect-input Fire false",
    "smoke: passed",
};

TEST_F(Smoke, ControlsHeadless) {
    const Result r = RunCommand(Game("--smoke '" DUNOR_SMOKE_DIR "/controls.smoke'"));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    ExpectInOrder(r.output, kControlSteps);
    EXPECT_EQ(r.output.find("failed"), std::string::npos) << r.output;
}

TEST_F(Smoke, ControlsInAWindowShowTheWidgets) {
    const char* xvfb = std::getenv("XVFB_RUN");
    if (!xvfb || !*xvfb) GTEST_SKIP() << "no virtual display";
    const fs::path shots = dir_ / "shots";
    const Result r = RunCommand(
        std::string("'") + xvfb + "' -a -s '-screen 0 1280x720x24' " +
        Game("--smoke '" DUNOR_SMOKE_DIR "/controls.smoke' --window --shots '" + shots.string() + "'"));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    ExpectInOrder(r.output, kControlSteps);
    ExpectRealPicture(shots / "controls-stick.png");
    ExpectRealPicture(shots / "controls-fire.png");
}

}  // namespace
}  // namespace smoke_test
