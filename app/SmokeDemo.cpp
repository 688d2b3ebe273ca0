#include "app/SmokeDemo.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/render/Camera.h"
#include "game/camera/manager/CameraManager.h"
#include "game/demo/control/RTSProjector.h"
#include "game/demo/hud/ZombieHUD.h"

namespace app {

namespace {
constexpr int kSettleFrames = 3;

float Num(const std::string& s) {
    return static_cast<float>(std::atof(s.c_str()));
}
}  // namespace

std::optional<bool> DemoStep(const std::vector<std::string>& w, SmokeResolve,
                             const std::function<void(int)>& ticks, std::string& problem) {
    const std::string& cmd = w[0];
    const size_t want = cmd == "click-world"     ? 4
                        : cmd == "expect-marker" ? 4
                        : cmd == "expect-kills"  ? 3
                        : cmd == "load-scene"    ? 2
                        : cmd == "expect-scene"  ? 2
                                                 : 0;
    if (want == 0) return std::nullopt;
    if (w.size() < want) {
        problem = "the step needs " + std::to_string(want - 1) + " argument(s)";
        return false;
    }
    if (cmd == "load-scene") {
        if (!engine::ProjectSettings::FindScene(w[1])) {
            problem = "no scene \"" + w[1] + "\" in the project's scene list";
            return false;
        }
        engine::SceneManager::LoadScene(w[1]);
        ticks(1);
        return true;
    }
    if (cmd == "expect-scene") {
        if (engine::SceneManager::ActiveSceneName() == w[1]) return true;
        problem = "the active scene is " + engine::SceneManager::ActiveSceneName();
        return false;
    }
    if (cmd == "click-world") {
        using DunorGame::CameraSystem::CameraManager;
        const engine::Camera* camera =
            CameraManager::HasInstance() ? CameraManager::Instance()->KandroCamera.Get() : nullptr;
        if (!camera) {
            problem = "the scene has no game camera";
            return false;
        }
        const engine::Vector3 s = camera->WorldToScreenPoint({Num(w[1]), Num(w[2]), Num(w[3])});
        if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x > camera->PixelWidth() || s.y > camera->PixelHeight()) {
            problem = "the point is not in view";
            return false;
        }
        std::printf("smoke:   pointer at (%.0f, %.0f)\n", s.x, s.y);
        const int frame = engine::Time::FrameCount() + 1;
        engine::InputScript script;
        script.MouseMove(frame, {s.x, s.y}).Click(frame + 1, {s.x, s.y});
        engine::Input::RunScript(script);
        ticks(kSettleFrames + 1);
        return true;
    }
    if (cmd == "expect-marker") {
        const DunorGame::Demo::RTSProjector* marker = DunorGame::Demo::RTSProjector::Instance();
        if (!marker || !marker->Shown()) {
            problem = marker ? "the marker is hidden" : "the scene has no waypoint marker";
            return false;
        }
        const engine::Vector3 p = marker->Point();
        std::printf("smoke:   marker at (%.2f, %.2f, %.2f)\n", p.x, p.y, p.z);
        if (std::hypot(p.x - Num(w[1]), p.z - Num(w[2])) <= Num(w[3])) return true;
        problem = "the marker is elsewhere";
        return false;
    }
    const DunorGame::Demo::ZombieHUD* hud = DunorGame::Demo::ZombieHUD::Instance();
    if (!hud) {
        problem = "the scene has no zombie counter";
        return false;
    }
    std::printf("smoke:   %d zombies, %d worms\n", hud->zombies, hud->worms);
    if (hud->zombies == std::atoi(w[1].c_str()) && hud->worms == std::atoi(w[2].c_str())) return true;
    problem = "the counts differ";
    return false;
}

}  // namespace app
