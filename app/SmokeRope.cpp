/*
 * Plays and checks the grapple rope, super flight and camera turning from a script. RopeStep
 * checks the command's argument count, finds the player's animation controller, without which each
 * of these steps fails, and then branches. Steps that act do so through scripted key presses and
 * the tick callback, so input passes through the game's own handling; the expect steps compare the
 * controller's current state without running a frame. The wait steps share WaitSeconds, and the
 * two camera steps share TurnCamera.
 */
#include "app/SmokeRope.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "app/SmokeNames.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Camera.h"
#include "engine/render/Window.h"
#include "game/camera/manager/CameraManager.h"
#include "game/characters/abilities/rope/Rope.h"
#include "game/characters/animation/AnimationController.h"
#include "game/characters/player/Player.h"
#include "game/characters/targeting/TargetManager.h"

namespace app {

namespace {

using DunorGame::Character::Player;
using DunorGame::Character::CharacterController::AnimationController;
using RopeState = AnimationController::RopeShootState;
using LineState = DunorGame::RopeNamespace::State;
using engine::Vector3;

// Turns a wait given in seconds into a number of frames.
constexpr float kFrameRate = 60;
// The most frames rope-shoot holds the key while waiting for the controller to shoot.
constexpr int kShotFrames = 30;

float Number(const std::string& s) {
    return static_cast<float>(std::atof(s.c_str()));
}

const std::map<std::string, RopeState>& RopeStates() {
    static const std::map<std::string, RopeState> names = {{"FlyStarting", RopeState::FlyStarting},
                                                           {"DragStarting", RopeState::DragStarting},
                                                           {"Flying", RopeState::Flying},
                                                           {"Default", RopeState::Default}};
    return names;
}

const std::map<std::string, LineState>& LineStates() {
    static const std::map<std::string, LineState> names = {{"disabled", LineState::disabled},
                                                           {"increasing", LineState::increasing},
                                                           {"straightening", LineState::straightening},
                                                           {"decreasing", LineState::decreasing},
                                                           {"dragDecreasing", LineState::dragDecreasing},
                                                           {"fail", LineState::fail}};
    return names;
}

// Turns the camera in place so that the ray through the rope's aiming point meets the target.
void AimCamera(engine::Camera* camera, const Vector3& target) {
    engine::Transform* t = camera->GetTransform();
    // Puts the target on the view's centre line first; the correction below then has to cover just
    // the offset of the aiming point.
    t->LookAt(target);
    // The window's centre serves as the aiming point when there is no target manager.
    Vector3 aim{engine::Window::Width() * 0.5f, engine::Window::Height() * 0.5f, 0};
    if (auto* tm = DunorGame::Character::TargetManager::Instance()) aim = tm->RopeAimPosition();
    const Vector3 through = camera->ScreenPointToRay(aim).direction;
    const Vector3 wanted = (target - t->Position()).Normalized();
    // The ray through an off-centre aiming point misses the target after LookAt. Turning the
    // camera by the rotation from that ray to the wanted direction brings the two together; it
    // multiplies from the left because both directions are in world space.
    t->SetRotation(engine::Quaternion::FromToRotation(through, wanted) * t->Rotation());
}

bool WaitSeconds(float seconds, const std::function<void()>& tick, const std::function<bool()>& done) {
    // Rounded to the nearest frame: 0.5 seconds give 30 frames. With zero seconds the condition is
    // still tested once, by the final return.
    const int frames = static_cast<int>(seconds * kFrameRate + 0.5f);
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        tick();
    }
    return done();
}

// The camera's heading about the vertical (degrees, 0 along +z, 90 along +x) or its pitch (degrees,
// positive looking down).
float CameraAngle(const engine::Transform* t, bool heading) {
    const Vector3 f = t->Forward();
    // x comes before z so that the angle is measured from +z: a forward of (1, 0, 0) gives 90.
    if (heading) return std::atan2(f.x, f.z) * engine::Mathf::Rad2Deg;
    // The minus sign makes looking down positive, since forward.y is negative then.
    return -std::atan2(f.y, std::sqrt(f.x * f.x + f.z * f.z)) * engine::Mathf::Rad2Deg;
}

// The signed shortest turn from now to want, from -180 up to but not including 180. For want 170
// and now -170: 340 + 540 = 880, the remainder by 360 is 160, less 180 gives -20, not 340. Adding
// 540 rather than 180 keeps the fmod argument positive for differences down to -360, as fmod keeps
// the sign of its first argument.
float AngleOff(float want, float now) {
    float d = std::fmod(want - now + 540.0f, 360.0f) - 180.0f;
    return d;
}

// Holds the look keys (the right stick's keys) until the camera heads along (DX, DZ), or pitches to
// DEGREES, within 3 degrees; which key turns which way is found by trying.
bool TurnCamera(engine::Transform* camera, bool heading, const std::vector<std::string>& w,
                const std::function<void()>& tick, std::string& problem) {
    // A heading is given as a direction in two words, so its length does not matter; a pitch is
    // given directly in degrees.
    const float want =
        heading ? std::atan2(Number(w[1]), Number(w[2])) * engine::Mathf::Rad2Deg : Number(w[1]);
    const char* keys[2] = {heading ? "l" : "k", heading ? "j" : "i"};
    int which = 0;
    engine::KeyCode held;
    bool holding = false;
    // Presses key k from the next frame on, letting go of the one held before in the same script
    // so that the two opposite keys are not down together.
    auto hold = [&](int k) {
        engine::KeyCode key;
        engine::KeyCodeFromName(keys[k], key);
        engine::InputScript s;
        if (holding) s.KeyUp(engine::Time::FrameCount() + 1, held);
        s.KeyDown(engine::Time::FrameCount() + 1, key);
        engine::Input::RunScript(s);
        held = key;
        holding = true;
    };
    // Does nothing when no key is held; otherwise the key goes up on the next frame, so a tick
    // must follow for it to take effect.
    auto release = [&] {
        if (!holding) return;
        engine::InputScript s;
        s.KeyUp(engine::Time::FrameCount() + 1, held);
        engine::Input::RunScript(s);
        holding = false;
    };
    float off = AngleOff(want, CameraAngle(camera, heading));
    hold(which);
    // At most 600 frames, so a camera that cannot reach the angle ends in a failure instead of an
    // endless loop.
    for (int i = 0; i < 600 && std::fabs(off) > 3; ++i) {
        tick();
        const float next = AngleOff(want, CameraAngle(camera, heading));
        // Turning the wrong way, or overshooting: the other key.
        if ((next > 0) != (off > 0) || std::fabs(next) > std::fabs(off) + 0.5f) {
            // Going from 10 degrees off to 12 means the wrong way, and from 4 to -5 means the
            // target was passed; both swap the key. The half degree of slack keeps small jitter
            // from swapping it.
            which = 1 - which;
            hold(which);
        }
        off = next;
    }
    release();
    // Lets the release arrive and any remaining motion play out before the final angle is
    // measured.
    for (int i = 0; i < 3; ++i) tick();
    off = AngleOff(want, CameraAngle(camera, heading));
    std::printf("smoke:   camera %s %.1f degrees\n", heading ? "heading" : "pitch",
                CameraAngle(camera, heading));
    // Wider than the 3 degrees that end the turning, to allow for movement after the key is let
    // go.
    if (std::fabs(off) <= 6) return true;
    problem = "the camera stays " + std::to_string(off) + " degrees off";
    return false;
}

}  // namespace

std::optional<bool> RopeStep(const std::vector<std::string>& w, SmokeResolve,
                             const std::function<void()>& tick, std::string& problem) {
    // Number of words per step, the command included: rope-shoot X Y Z makes 4.
    static const std::map<std::string, size_t> arity = {
        {"rope-shoot", 4},    {"expect-rope", 3},         {"expect-rope-line", 2}, {"wait-rope", 3},
        {"wait-grounded", 2}, {"expect-super-flying", 2}, {"camera-turn-to", 3},   {"camera-pitch-to", 2}};
    const std::string& cmd = w[0];
    // Both an empty result, for a command not in the table, and a false one go straight back to
    // the caller; below this line the arguments indexed from w are present.
    if (std::optional<bool> known = KnownStep(arity, w, problem); !known || !*known) return known;
    Player* player = engine::FindObjectOfType<Player>();
    AnimationController* c = player ? player->Controller() : nullptr;
    if (!c) {
        problem = "no player with an animation controller";
        return false;
    }
    if (cmd == "camera-turn-to" || cmd == "camera-pitch-to") {
        auto* cm = DunorGame::CameraSystem::CameraManager::Instance();
        engine::Camera* camera = cm ? cm->KandroCamera.Get() : nullptr;
        if (!camera) {
            problem = "no game camera";
            return false;
        }
        return TurnCamera(camera->GetTransform(), cmd == "camera-turn-to", w, tick, problem);
    }
    if (cmd == "rope-shoot") {
        auto* cm = DunorGame::CameraSystem::CameraManager::Instance();
        engine::Camera* camera = cm ? cm->KandroCamera.Get() : nullptr;
        if (!camera) {
            problem = "no game camera";
            return false;
        }
        const Vector3 target(Number(w[1]), Number(w[2]), Number(w[3]));
        engine::KeyCode key;
        engine::KeyCodeFromName("e", key);
        // The controller's cooldown start serves as the sign of a shot: a change from this value
        // means it has fired.
        const float before = c->cooldownStartTime;
        engine::InputScript down;
        down.KeyDown(engine::Time::FrameCount() + 1, key);
        engine::Input::RunScript(down);
        // The camera modes turn the camera back each frame; the physics step that reads the key comes
        // first in the frame, so the pose set between frames is the one it aims with.
        bool shot = false;
        for (int i = 0; i < kShotFrames && !shot; ++i) {
            // Aimed again before every frame, as one aim would not outlast the first tick.
            AimCamera(camera, target);
            tick();
            shot = c->cooldownStartTime != before;
        }
        // The key goes up whether or not a shot was taken, and the tick after it lets the release
        // reach the game, so the key does not stay down into the next step.
        engine::InputScript up;
        up.KeyUp(engine::Time::FrameCount() + 1, key);
        engine::Input::RunScript(up);
        tick();
        std::printf("smoke:   rope %s, stage %s, line %s, target (%.2f, %.2f, %.2f)\n",
                    c->ropeIsActive ? "active" : "let go of", NameOf(RopeStates(), c->RopeState()).c_str(),
                    c->rope ? NameOf(LineStates(), c->rope->state).c_str() : "none", c->target.point.x,
                    c->target.point.y, c->target.point.z);
        // Only the taking of the shot decides; where the rope hit is printed but not compared with
        // the requested point.
        if (shot) return true;
        problem = "the controller took no shot";
        return false;
    }
    if (cmd == "expect-rope") {
        const auto it = RopeStates().find(w[1]);
        if (it == RopeStates().end()) {
            problem = "unknown rope stage " + w[1];
            return false;
        }
        // Stage and activity must both match. Any word other than "true" asks for an inactive
        // rope.
        if (c->RopeState() == it->second && c->ropeIsActive == (w[2] == "true")) return true;
        problem = "the stage is " + NameOf(RopeStates(), c->RopeState()) +
                  (c->ropeIsActive ? " with the rope active" : " with the rope let go of");
        return false;
    }
    if (cmd == "expect-rope-line") {
        const auto it = LineStates().find(w[1]);
        if (it == LineStates().end()) {
            problem = "unknown line state " + w[1];
            return false;
        }
        if (!c->rope) {
            problem = "the player has no rope";
            return false;
        }
        if (c->rope->state == it->second) return true;
        problem = "the line is " + NameOf(LineStates(), c->rope->state);
        return false;
    }
    if (cmd == "wait-rope") {
        const auto it = RopeStates().find(w[1]);
        if (it == RopeStates().end()) {
            problem = "unknown rope stage " + w[1];
            return false;
        }
        // The activity to wait for follows from the stage: Default needs the rope let go of, while
        // each other stage needs it active.
        const bool active = it->second != RopeState::Default;
        if (WaitSeconds(Number(w[2]), tick,
                        [&] { return c->RopeState() == it->second && c->ropeIsActive == active; }))
            return true;
        problem = "the stage is " + NameOf(RopeStates(), c->RopeState());
        return false;
    }
    if (cmd == "wait-grounded") {
        if (WaitSeconds(Number(w[1]), tick, [&] { return c->AnimOnGround; })) return true;
        problem = "still in the air";
        return false;
    }
    // The one command left at this point is expect-super-flying; any word other than "true" asks
    // for not flying.
    if (c->IsSuperFlying == (w[1] == "true")) return true;
    problem = c->IsSuperFlying ? "flying" : "not flying";
    return false;
}

}  // namespace app
