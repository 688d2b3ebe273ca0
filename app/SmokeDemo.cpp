/*
 * Plays the click-to-move demo through scripted mouse input and checks what comes of it. DemoStep
 * picks a branch by the first word; the click steps go through ClickScreen, which queues a mouse
 * move and a click and runs frames through the caller's ticks. World points and objects first pass
 * through ClickWorld, which projects them with the game camera. The checks read the current state
 * once without waiting, so a script must leave enough frames between a click and its check.
 */
#include "app/SmokeDemo.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Device.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/camera/manager/CameraManager.h"
#include "game/demo/control/RTSProjector.h"
#include "game/demo/hud/ZombieHUD.h"

namespace app {

namespace {
// Frames run after the one with the mouse move: one for the click, the rest for the game to react
// to it.
constexpr int kSettleFrames = 3;

float Num(const std::string& s) {
    return static_cast<float>(std::atof(s.c_str()));
}

// Moves the mouse to a screen point (engine pixels, bottom-left origin) and clicks there.
void ClickScreen(const engine::Vector2& s, const std::function<void(int)>& ticks) {
    std::printf("smoke:   pointer at (%.0f, %.0f)\n", s.x, s.y);
    // The move comes one frame ahead of the click, so that the pointer is already in place when
    // the button goes down. At frame 100 the move is set for 101 and the click for 102, and four
    // frames are run, to 104.
    const int frame = engine::Time::FrameCount() + 1;
    engine::InputScript script;
    script.MouseMove(frame, s).Click(frame + 1, s);
    engine::Input::RunScript(script);
    ticks(kSettleFrames + 1);
}

// Clicks where the game camera shows a world point.
bool ClickWorld(const engine::Vector3& at, const std::function<void(int)>& ticks, std::string& problem) {
    using DunorGame::CameraSystem::CameraManager;
    const engine::Camera* camera =
        CameraManager::HasInstance() ? CameraManager::Instance()->KandroCamera.Get() : nullptr;
    if (!camera) {
        problem = "the scene has no game camera";
        return false;
    }
    const engine::Vector3 s = camera->WorldToScreenPoint(at);
    // A depth of zero or less is not in front of the camera, yet its x and y could still look like
    // a valid pixel, so depth is tested along with the edges.
    if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x > camera->PixelWidth() || s.y > camera->PixelHeight()) {
        problem = "the point is not in view";
        return false;
    }
    ClickScreen({s.x, s.y}, ticks);
    return true;
}
}  // namespace

std::optional<bool> DemoStep(const std::vector<std::string>& w, SmokeResolve resolve,
                             const std::function<void(int)>& ticks, std::string& problem) {
    const std::string& cmd = w[0];
    // Words the step needs, its name included; 0 marks a step of another handler. A name added
    // here needs its own branch below, because one that matches no branch falls through to the
    // zombie counter at the end.
    const size_t want = cmd == "click-world"            ? 4
                        : cmd == "click-object"         ? 2
                        : cmd == "click-screen"         ? 3
                        : cmd == "expect-marker"        ? 4
                        : cmd == "expect-kills"         ? 3
                        : cmd == "load-scene"           ? 2
                        : cmd == "expect-scene"         ? 2
                        : cmd == "expect-camera-target" ? 2
                        : cmd == "expect-missing"       ? 2
                        : cmd == "mark"                 ? 2
                        : cmd == "expect-still"         ? 3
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
        // One frame passes before the next step looks at the scene.
        ticks(1);
        return true;
    }
    if (cmd == "mark" || cmd == "expect-still") {
        // Marks last from step to step and are keyed by the path as written, so expect-still must
        // spell it as mark did. Marking a path again overwrites its old position.
        static std::map<std::string, engine::Vector3> marks;
        const engine::GameObject* go = resolve(w[1]);
        if (!go) {
            problem = "no object " + w[1];
            return false;
        }
        const engine::Vector3 p = go->GetTransform()->Position();
        if (cmd == "mark") {
            marks[w[1]] = p;
            return true;
        }
        const auto at = marks.find(w[1]);
        if (at == marks.end()) {
            problem = "the object was not marked";
            return false;
        }
        // Straight-line distance, height included: from (0, 0, 0) to (3, 4, 0) is 5 m, so a MAX of
        // 5 passes and 4 fails.
        const float moved = engine::Vector3::Distance(at->second, p);
        std::printf("smoke:   moved %.2f m since the mark\n", moved);
        if (moved <= Num(w[2])) return true;
        problem = "the object moved";
        return false;
    }
    if (cmd == "expect-missing") {
        const engine::GameObject* go = resolve(w[1]);
        // A path that leads nowhere passes, and so does an object switched off itself or through a
        // parent.
        if (!go || !go->ActiveInHierarchy()) return true;
        problem = "the object is still there";
        return false;
    }
    if (cmd == "expect-camera-target") {
        using DunorGame::CameraSystem::CameraManager;
        const engine::GameObject* go = resolve(w[1]);
        const engine::Transform* target =
            CameraManager::HasInstance() ? CameraManager::Instance()->CameraTarget.Get() : nullptr;
        std::printf("smoke:   the camera follows %s\n",
                    target ? target->GetGameObject()->GetName().c_str() : "nothing");
        // The object itself or the point on it the cameras follow.
        if (go && target && (target == go->GetTransform() || target->Parent() == go->GetTransform()))
            return true;
        problem = go ? "the camera follows something else" : "no object " + w[1];
        return false;
    }
    if (cmd == "expect-scene") {
        if (engine::SceneManager::ActiveSceneName() == w[1]) return true;
        problem = "the active scene is " + engine::SceneManager::ActiveSceneName();
        return false;
    }
    if (cmd == "click-world") return ClickWorld({Num(w[1]), Num(w[2]), Num(w[3])}, ticks, problem);
    if (cmd == "click-object") {
        const engine::GameObject* go = resolve(w[1]);
        if (!go) {
            problem = "no object " + w[1];
            return false;
        }
        // The middle of its body, where a click lands on it rather than on the ground behind.
        const engine::Collider* body = go->GetComponent<engine::Collider>();
        // A trigger's bounds can be far wider than the visible body, so they are not used; then,
        // as with no collider, the click goes one unit above the object's position.
        const engine::Vector3 at = body && !body->IsTrigger()
                                       ? body->GetBounds().center
                                       : go->GetTransform()->Position() + engine::Vector3::Up();
        return ClickWorld(at, ticks, problem);
    }
    if (cmd == "click-screen") {
        // Pixels from the top-left corner, as the panels are laid out; negative ones count from the
        // right or the bottom edge.
        const float w0 = static_cast<float>(engine::Screen::Width());
        const float h0 = static_cast<float>(engine::Screen::Height());
        float x = Num(w[1]);
        float y = Num(w[2]);
        // On an 800 by 600 screen the words -10 20 become x 790 and y 20, clicked at (790, 580)
        // once y is turned to count from the bottom.
        if (x < 0) x += w0;
        if (y < 0) y += h0;
        if (x < 0 || y < 0 || x >= w0 || y >= h0) {
            problem = "the point is off the screen";
            return false;
        }
        ClickScreen({x, h0 - y}, ticks);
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
        // Only the distance on the ground counts; the marker's height is printed but not compared.
        if (std::hypot(p.x - Num(w[1]), p.z - Num(w[2])) <= Num(w[3])) return true;
        problem = "the marker is elsewhere";
        return false;
    }
    // Only expect-kills is left here. Both counts must match exactly, so one kill too many fails
    // it too.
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
