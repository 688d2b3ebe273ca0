/*
 * Matches a split script line against a table of camera commands, then moves an object, switches
 * the camera mode or measures the live camera. Arguments stay strings until the step that uses
 * them turns them into numbers. A failed step returns false with its reason in `problem`, while an
 * unknown command returns nothing, so the caller can offer the line elsewhere. Steps that change
 * the scene run at least one frame through `ticks` before returning, so the next expectation sees
 * the result. The marked position is kept between steps, so the mark has to come before the travel
 * check.
 */
#include "app/SmokeCamera.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "game/camera/config/Config.h"
#include "game/camera/effects/CameraEffect.h"
#include "game/camera/manager/CameraManager.h"

namespace app {

namespace {

using DunorGame::CameraSystem::CameraManager;
using DunorGame::CameraSystem::CameraMode;
using engine::Vector3;

// Turns the seconds of a walk into frames, so a walk lasts the requested time only if one tick
// also advances the game by a sixtieth of a second.
constexpr double kFrame = 1.0 / 60.0;

// Text that does not start with a number reads as 0 and raises no error.
float Number(const std::string& s) {
    return static_cast<float>(std::atof(s.c_str()));
}

// Both bounds are inclusive, and a NaN fails the comparison. The value is printed on success too,
// so the log shows how close a passing step came to its limits.
bool InRange(float value, const std::string& lo, const std::string& hi, const char* what,
             std::string& problem) {
    std::printf("smoke:   %s = %.3f\n", what, value);
    if (value >= Number(lo) && value <= Number(hi)) return true;
    problem = std::string(what) + " is " + std::to_string(value);
    return false;
}

// The result can be null; CameraStep tests it only after the steps that work without a camera.
engine::Camera* GameCamera() {
    return CameraManager::Instance()->KandroCamera.Get();
}

// The short name of a component's registered type ("Earthquake" for its full name).
std::string ShortTypeName(const engine::Component& c) {
    // `typeid` on the reference gives the object's real class, so a derived effect is looked up
    // under its own name. An unregistered class gives an empty string.
    const engine::TypeInfo* type = engine::TypeRegistry::Find(typeid(c));
    if (!type) return {};
    const std::string& full = type->FullName();
    // A name without a dot comes back whole, because `rfind` then returns npos and adding 1 wraps
    // to 0.
    return full.substr(full.rfind('.') + 1);
}

// Outlives the single step and holds its value until the next mark-camera overwrites it.
Vector3 markedCamera;

}  // namespace

std::optional<bool> CameraStep(const std::vector<std::string>& w, SmokeResolve resolve,
                               const std::function<void(int)>& ticks, std::string& problem) {
    // Minimum word counts, the command itself included: "place" needs 5, for a path and three
    // coordinates. Optional words such as "fast" are not counted, and extra words are ignored.
    static const std::map<std::string, size_t> kArgs = {{"place", 5},
                                                        {"walk", 6},
                                                        {"camera-mode", 2},
                                                        {"expect-camera-mode", 2},
                                                        {"expect-camera-param", 5},
                                                        {"expect-camera-distance", 3},
                                                        {"expect-camera-pitch", 3},
                                                        {"expect-camera-heading-to", 3},
                                                        {"mark-camera", 1},
                                                        {"expect-camera-moved", 3},
                                                        {"expect-effect", 4},
                                                        {"expect-blend", 2}};
    const std::string& cmd = w[0];
    auto it = kArgs.find(cmd);
    // Leaves before the camera manager is touched, so other handlers' steps do not depend on it.
    if (it == kArgs.end()) return std::nullopt;
    if (w.size() < it->second) {
        problem = "the step needs " + std::to_string(it->second - 1) + " argument(s)";
        return false;
    }
    CameraManager* manager = CameraManager::Instance();
    engine::Camera* camera = GameCamera();
    // Sets `problem` itself, so a caller only has to return false on null.
    auto object = [&](const std::string& path) -> engine::GameObject* {
        engine::GameObject* go = resolve(path);
        if (!go) problem = "no such object " + path;
        return go;
    };

    if (cmd == "place" || cmd == "walk") {
        engine::GameObject* go = object(w[1]);
        if (!go) return false;
        engine::Transform* t = go->GetTransform();
        const Vector3 to{Number(w[2]), Number(w[3]), Number(w[4])};
        if (cmd == "place") {
            t->SetPosition(to);
            // One frame lets the scene react to the jump before the next step measures anything.
            ticks(1);
            return true;
        }
        const Vector3 from = t->Position();
        // Height is left out of the facing direction, so the object does not tilt when the walk
        // goes up or down.
        const Vector3 flat{to.x - from.x, 0, to.z - from.z};
        // A walk straight up, or to the same spot, has no flat direction, so the old rotation
        // stays.
        if (flat.SqrMagnitude() > 0) t->SetRotation(engine::Quaternion::LookRotation(flat));
        // Adding 0.5 rounds to the nearest frame: 1.5 seconds give 90. The minimum of 1 keeps the
        // division below valid and turns a zero or negative time into a single jump.
        const int frames = std::max(1, static_cast<int>(Number(w[5]) / kFrame + 0.5));
        // Counting from 1 up to `frames` makes the last factor exactly 1, so the walk ends at the
        // target. Each position comes from the fixed start, so a push during one tick does not add
        // up over the walk.
        for (int i = 1; i <= frames; ++i) {
            t->SetPosition(Vector3::Lerp(from, to, static_cast<float>(i) / static_cast<float>(frames)));
            ticks(1);
        }
        return true;
    }
    if (cmd == "camera-mode") {
        const bool fast = w.size() > 2 && w[2] == "fast";
        CameraMode* mode = nullptr;
        // The three reserved words are tested first, so an object whose path is one of them cannot
        // be chosen here.
        if (w[1] == "start")
            mode = manager->ActivateModeOnStart.Get();
        else if (w[1] == "dead")
            mode = manager->CameraModeOnDead.Get();
        else if (w[1] == "fly")
            mode = manager->CameraModeOnFly.Get();
        else if (engine::GameObject* go = object(w[1]))
            mode = go->GetComponent<CameraMode>();
        else
            return false;
        if (!mode) {
            problem = "no camera mode for " + w[1];
            return false;
        }
        manager->SetMode(mode, fast);
        ticks(1);
        return true;
    }
    if (cmd == "expect-camera-mode") {
        engine::GameObject* go = object(w[1]);
        if (!go) return false;
        CameraMode* active = manager->GetCameraMode();
        std::printf("smoke:   active mode %s\n", active ? active->GetName().c_str() : "none");
        // Compares the owning object and not the name, so two modes with equal names stay
        // distinct.
        if (active && active->GetGameObject() == go) return true;
        problem = "the active mode is " + (active ? active->GetName() : std::string("none"));
        return false;
    }
    if (cmd == "expect-camera-param") {
        engine::GameObject* go = object(w[1]);
        if (!go) return false;
        auto* config = go->GetComponent<DunorGame::CameraSystem::Config>();
        if (!config || !config->IsFloat(w[2])) {
            problem = config ? "the configuration has no parameter " + w[2] : "no configuration there";
            return false;
        }
        return InRange(config->GetFloat(w[2]), w[3], w[4], w[2].c_str(), problem);
    }
    // The steps below read the camera's transform; those above do not need it.
    if (!camera) {
        problem = "the camera manager has no camera";
        return false;
    }
    engine::Transform* cam = camera->GetTransform();
    if (cmd == "expect-camera-distance") {
        CameraMode* active = manager->GetCameraMode();
        if (!active) {
            problem = "no camera mode is active";
            return false;
        }
        return InRange(Vector3::Distance(cam->Position(), active->CameraTargetPoint()), w[1], w[2],
                       "camera distance", problem);
    }
    if (cmd == "expect-camera-pitch") {
        const Vector3 f = cam->Forward();
        // A camera looking down has a negative forward y, hence the minus sign: forward (0, -1, 1)
        // gives +45 degrees. Dividing by the flat length keeps the heading out of the result.
        const float pitch = -std::atan2(f.y, std::sqrt(f.x * f.x + f.z * f.z)) * 180 / 3.14159265f;
        return InRange(pitch, w[1], w[2], "camera pitch", problem);
    }
    if (cmd == "expect-camera-heading-to") {
        engine::GameObject* go = object(w[1]);
        if (!go) return false;
        const Vector3 to = go->GetTransform()->Position() - cam->Position();
        // Height is removed before normalising, so the camera's tilt does not lower the cosine: 1
        // is straight at the object, 0 square to it and -1 directly away.
        const Vector3 flatTo = Vector3{to.x, 0, to.z}.Normalized();
        const Vector3 flatF = Vector3{cam->Forward().x, 0, cam->Forward().z}.Normalized();
        const float dot = Vector3::Dot(flatTo, flatF);
        std::printf("smoke:   heading cosine %.3f\n", dot);
        if (dot >= Number(w[2])) return true;
        problem = "the camera heads away from it (cosine " + std::to_string(dot) + ")";
        return false;
    }
    if (cmd == "mark-camera") {
        markedCamera = cam->Position();
        return true;
    }
    if (cmd == "expect-camera-moved") {
        // This is the straight distance from the mark, not the length of the path, so a camera
        // that went out and came back reads near 0.
        return InRange(Vector3::Distance(markedCamera, cam->Position()), w[1], w[2], "camera travel",
                       problem);
    }
    if (cmd == "expect-effect") {
        engine::GameObject* go = object(w[1]);
        if (!go) return false;
        for (engine::Component* c : go->Components()) {
            auto* effect = dynamic_cast<DunorGame::CameraSystem::CameraEffect*>(c);
            // Other components and other kinds of effect are skipped; the first effect with the
            // wanted name decides the step.
            if (!effect || ShortTypeName(*effect) != w[2]) continue;
            // Any word other than "true" means the effect is expected not to play.
            if (effect->Playing == (w[3] == "true")) return true;
            problem = w[2] + (effect->Playing ? " plays" : " does not play");
            return false;
        }
        problem = "no effect " + w[2] + " there";
        return false;
    }
    if (cmd == "expect-blend") {
        const bool running = manager->InTransition();
        if (running == (w[1] == "running")) return true;
        problem = std::string("the blend is ") + (running ? "running" : "idle");
        return false;
    }
    // Each name in kArgs has a branch that returns earlier. A name added to the table without one
    // would end here and be taken for an unknown step.
    return std::nullopt;
}

}  // namespace app
