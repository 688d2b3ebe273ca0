/*
 * Waits for a player animation state, or checks at once which parameter set the camera uses and
 * how deep the speed lines sit. Only the two wait steps advance the game: they test, call `tick`
 * and test again until the state appears or the time runs out. An unknown command returns nothing,
 * and a failed step leaves its reason in `problem`.
 */
#include "app/SmokeClimb.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "app/SmokePlayer.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "game/camera/config/Config.h"
#include "game/camera/manager/CameraManager.h"
#include "game/camera/manager/CameraMode.h"
#include "game/characters/animation/AnimationController.h"
#include "game/characters/helpers/SpeedEffect.h"
#include "game/characters/player/Player.h"

namespace app {

namespace {

using DunorGame::Character::Player;

constexpr float kFrame = 1.0f / 60.0f;

// Counting the blend target lets a wait succeed as soon as the transition begins. The next state
// is consulted only while a transition runs.
bool InAnimatorState(engine::Animator& a, const std::string& name) {
    return a.GetCurrentAnimatorStateInfo(0).IsName(name) ||
           (a.IsInTransition(0) && a.GetNextAnimatorStateInfo(0).IsName(name));
}

}  // namespace

std::optional<bool> ClimbStep(const std::vector<std::string>& w, SmokeResolve,
                              const std::function<void()>& tick, std::string& problem) {
    const std::string& cmd = w[0];
    if (cmd == "expect-speed-lines") {
        auto* lines = engine::FindObjectOfType<DunorGame::Character::CharacterController::SpeedEffect>();
        if (!lines || w.size() < 3) {
            problem = lines ? "the step needs a minimum and a maximum" : "the scene has no speed lines";
            return false;
        }
        // Local depth is measured from the parent transform, so moving the parent through the
        // world does not change it.
        const float z = lines->GetTransform()->LocalPosition().z;
        std::printf("smoke:   speed lines at local depth %.3f\n", z);
        if (z >= std::atof(w[1].c_str()) && z <= std::atof(w[2].c_str())) return true;
        problem = "the depth is " + std::to_string(z);
        return false;
    }
    // Unknown commands leave here, before the argument check could report an error on another
    // handler's step.
    if (cmd != "wait-anim-state" && cmd != "wait-animator-state" && cmd != "expect-camera-set")
        return std::nullopt;
    if (w.size() < 2) {
        problem = "the step needs a name";
        return false;
    }
    if (cmd == "expect-camera-set") {
        auto* cm = DunorGame::CameraSystem::CameraManager::Instance();
        // A missing link is passed on as null, so one test covers no manager, no active mode and
        // no configuration.
        DunorGame::CameraSystem::CameraMode* mode = cm ? cm->GetCameraMode() : nullptr;
        DunorGame::CameraSystem::Config* config = mode ? mode->Configuration() : nullptr;
        if (!config) {
            problem = "no active camera mode with a configuration";
            return false;
        }
        if (config->GetCurrentMode() == w[1]) return true;
        problem = "the set is \"" + config->GetCurrentMode() + "\"";
        return false;
    }
    Player* player = engine::FindObjectOfType<Player>();
    auto* controller = player ? player->Controller() : nullptr;
    engine::Animator* animator = player ? player->GetComponent<engine::Animator>() : nullptr;
    if (!controller || !animator) {
        problem = "the scene has no player with an animation controller and an animator";
        return false;
    }
    const bool animatorState = cmd == "wait-animator-state";
    const auto state = AnimStateNames().find(w[1]);
    // Only wait-anim-state names are checked against the table. A misspelt animator state is not
    // noticed here and runs to the time limit.
    if (!animatorState && state == AnimStateNames().end()) {
        problem = "no such animation state";
        return false;
    }
    const float seconds = w.size() > 2 ? static_cast<float>(std::atof(w[2].c_str())) : 10.0f;
    // Testing before ticking lets a state that already holds succeed at 0.00 s without running a
    // frame. The bound is inclusive, so 0 seconds still test once and 0.02 seconds, cut to frame
    // 1, test twice.
    for (int frame = 0; frame <= static_cast<int>(seconds / kFrame); ++frame) {
        const bool there =
            animatorState ? InAnimatorState(*animator, w[1]) : controller->CurAnimState() == state->second;
        if (there) {
            std::printf("smoke:   %s after %.2f s\n", w[1].c_str(), frame * kFrame);
            return true;
        }
        tick();
    }
    problem = "not within " + (w.size() > 2 ? w[2] : std::string("10")) + " s";
    return false;
}

}  // namespace app
