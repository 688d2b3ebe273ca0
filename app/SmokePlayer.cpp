/*
 * Places objects, points the camera at a target and checks the player's pose, movement, animation
 * and stamina. No step here runs a frame: each acts on or judges the present moment, so a script
 * must let time pass before checking an effect. PlayerStep first serves the steps that work on any
 * object by path, then looks up the player and its animation controller for the rest. The name
 * tables translate both ways, from script words to states and from states to log text.
 */
#include "app/SmokePlayer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "app/SmokeNames.h"

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/camera/manager/CameraManager.h"
#include "game/characters/animation/AnimationController.h"
#include "game/characters/player/Player.h"

namespace app {

namespace {

using DunorGame::Character::MoveState;
using DunorGame::Character::Player;
using DunorGame::Character::CharacterController::AnimationController;
using DunorGame::Character::CharacterController::AnimState;

float Number(const std::string& s) {
    return static_cast<float>(std::atof(s.c_str()));
}

// A state must be listed here before expect-move-state can accept its name.
const std::map<std::string, MoveState>& MoveStates() {
    static const std::map<std::string, MoveState> names = {
        {"Default", MoveState::Default}, {"Aim", MoveState::Aim}, {"Crouch", MoveState::Crouch},
        {"Sprint", MoveState::Sprint},   {"Fly", MoveState::Fly}, {"FlySprint", MoveState::FlySprint},
        {"FlyAim", MoveState::FlyAim}};
    return names;
}

// Searches the scene on every call, so no pointer to a player from an earlier scene is kept.
Player* ThePlayer() {
    return engine::FindObjectOfType<Player>();
}

}  // namespace

// Lies outside the unnamed namespace so that other files can use it too. The map is static, so the
// returned reference stays valid.
const std::map<std::string, AnimState>& AnimStateNames() {
    static const std::map<std::string, AnimState> names = {{"Move", AnimState::Move},
                                                           {"MoveAim", AnimState::MoveAim},
                                                           {"Crouch", AnimState::Crouch},
                                                           {"Death", AnimState::Death},
                                                           {"Obstacle", AnimState::Obstacle},
                                                           {"Jump", AnimState::Jump},
                                                           {"WallClimb", AnimState::WallClimb},
                                                           {"GetInOutVehicle", AnimState::GetInOutVehicle},
                                                           {"Fly", AnimState::Fly},
                                                           {"FlyAim", AnimState::FlyAim}};
    return names;
}

std::optional<bool> PlayerStep(const std::vector<std::string>& w, SmokeResolve resolve,
                               std::string& problem) {
    const std::string& cmd = w[0];
    static const std::map<std::string, size_t> arity = {
        {"set-pose", 6},        {"expect-near", 6},    {"expect-anim-state", 2}, {"expect-move-state", 2},
        {"expect-grounded", 2}, {"expect-stamina", 3}, {"expect-speed", 3},      {"expect-facing", 4},
        {"expect-gliding", 2},  {"expect-height", 3},  {"report-player", 1},     {"camera-follow", 2}};
    // Counts in the table include the command word: set-pose with a path, three coordinates and a
    // yaw makes 6. Anything but a true result is returned unchanged, which guards the w[...]
    // accesses below.
    if (std::optional<bool> known = KnownStep(arity, w, problem); !known || !*known) return known;
    // Comes before the player lookup because it can follow any object, player or not.
    if (cmd == "camera-follow") {
        engine::GameObject* go = resolve(w[1]);
        auto* cm = DunorGame::CameraSystem::CameraManager::Instance();
        if (!go || !cm) {
            problem = go ? "the scene has no camera manager" : "no such object";
            return false;
        }
        cm->SetCameraTarget(go->GetTransform());
        return true;
    }
    // The two steps share the path and the point in w[2] to w[4]; w[5] is a yaw in degrees for
    // set-pose and a distance in metres for expect-near.
    if (cmd == "set-pose" || cmd == "expect-near") {
        engine::GameObject* go = resolve(w[1]);
        if (!go) {
            problem = "no such object";
            return false;
        }
        const engine::Vector3 at(Number(w[2]), Number(w[3]), Number(w[4]));
        engine::Transform* t = go->GetTransform();
        if (cmd == "set-pose") {
            // Only the yaw is taken from the script, so any tilt the object had is removed.
            const engine::Quaternion r = engine::Quaternion::Euler(0, Number(w[5]), 0);
            t->SetPositionAndRotation(at, r);
            // The physics body gets the same pose as the transform so that the two do not
            // disagree, and its velocity is cleared so that earlier motion does not carry the
            // object off the spot. An object without a body needs the transform alone.
            if (auto* body = go->GetComponent<engine::Rigidbody>()) {
                body->SetPosition(at);
                body->SetRotation(r);
                body->SetVelocity(engine::Vector3::Zero());
            }
            return true;
        }
        const engine::Vector3 p = t->Position();
        // Height counts as well: 3 m to the side and 4 m up is 5 m away.
        const float d = (p - at).Magnitude();
        std::printf("smoke:   %s at (%.2f, %.2f, %.2f), %.2f m from (%.2f, %.2f, %.2f)\n", w[1].c_str(), p.x,
                    p.y, p.z, d, at.x, at.y, at.z);
        if (d <= Number(w[5])) return true;
        problem = std::to_string(d) + " m away";
        return false;
    }
    Player* player = ThePlayer();
    // Every step from here on needs both the player and its controller; without a player the
    // controller stays null, and one check covers both.
    AnimationController* c = player ? player->Controller() : nullptr;
    if (!c) {
        problem = "the scene has no player with an animation controller";
        return false;
    }
    const engine::Vector3 p = player->GetTransform()->Position();
    const engine::Rigidbody* body = player->GetComponent<engine::Rigidbody>();
    const engine::Vector3 v = body ? body->Velocity() : engine::Vector3::Zero();
    // Horizontal speed only, so falling adds nothing: a velocity of (3, -9, 4) gives 5. A player
    // without a physics body has speed 0.
    const float speed = std::sqrt(v.x * v.x + v.z * v.z);
    if (cmd == "report-player") {
        const engine::Vector3 f = player->GetTransform()->Forward();
        const engine::Camera* cam = engine::Camera::Main();
        // Without a main camera the report shows its facing as (0, 0).
        const engine::Vector3 cf = cam ? cam->GetTransform()->Forward() : engine::Vector3::Zero();
        std::printf(
            "smoke:   player at (%.2f, %.2f, %.2f) facing (%.2f, %.2f), camera facing (%.2f, %.2f), %.2f "
            "m/s, "
            "%s, %s, %s, stamina %.2f, health %.1f\n",
            p.x, p.y, p.z, f.x, f.z, cf.x, cf.z, speed, NameOf(AnimStateNames(), c->CurAnimState()).c_str(),
            NameOf(MoveStates(), player->state).c_str(), c->AnimOnGround ? "on the ground" : "in the air",
            player->stats.stamina.Current, player->Health.Current);
        return true;
    }
    if (cmd == "expect-anim-state") {
        const auto it = AnimStateNames().find(w[1]);
        // A misspelt state gets its own message, so it is not mistaken for a player in the wrong
        // state.
        if (it == AnimStateNames().end()) {
            problem = "unknown animation state " + w[1];
            return false;
        }
        if (c->CurAnimState() == it->second) return true;
        problem = "the state is " + NameOf(AnimStateNames(), c->CurAnimState());
        return false;
    }
    if (cmd == "expect-move-state") {
        const auto it = MoveStates().find(w[1]);
        if (it == MoveStates().end()) {
            problem = "unknown move state " + w[1];
            return false;
        }
        if (player->state == it->second) return true;
        problem = "the state is " + NameOf(MoveStates(), player->state);
        return false;
    }
    if (cmd == "expect-grounded") {
        // Any word other than "true" asks for the player to be in the air.
        if (c->AnimOnGround == (w[1] == "true")) return true;
        problem = c->AnimOnGround ? "on the ground" : "in the air";
        return false;
    }
    if (cmd == "expect-gliding") {
        if (c->IsGliding() == (w[1] == "true")) return true;
        problem = c->IsGliding() ? "gliding" : "not gliding";
        return false;
    }
    if (cmd == "expect-facing") {
        engine::Vector3 want(Number(w[1]), 0, Number(w[2]));
        // Makes the length 1, so the script may give a direction of any length: (0, 5) becomes (0,
        // 0, 1). Without this the dot product below would not be a cosine.
        want = want.Normalized();
        const float cosine = engine::Vector3::Dot(player->GetTransform()->Forward(), want);
        std::printf("smoke:   player facing with a cosine of %.3f\n", cosine);
        // A cosine of 1 is exactly that way and 0 is at right angles; a limit of 0.9 allows about
        // 26 degrees to either side.
        if (cosine >= Number(w[3])) return true;
        problem = "the cosine is " + std::to_string(cosine);
        return false;
    }
    // Three range checks share the code from here. Speed is the last case, taken when the command
    // is neither expect-stamina nor expect-height, so a new command needs its own branch above.
    const float value = cmd == "expect-stamina"  ? player->stats.stamina.Current
                        : cmd == "expect-height" ? p.y
                                                 : speed;
    // Skips the seven letters of "expect-", so expect-speed is logged as "speed".
    std::printf("smoke:   %s %.3f\n", cmd.c_str() + 7, value);
    // Both limits are included: a range of 2 to 5 accepts a value of exactly 5.
    if (value >= Number(w[1]) && value <= Number(w[2])) return true;
    problem = "the value is " + std::to_string(value);
    return false;
}

}  // namespace app
