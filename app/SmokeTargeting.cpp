/*
 * Runs one smoke step about aiming, obstacles or climbing, chosen by its first word and checked
 * against a table of word counts. The obstacle and climbing checks come first because they need no
 * targeting service; the remaining steps go through TargetManager and its camera. Casting and
 * checking are separate steps: cast-from-camera shoots, and expect-cast later reads the manager's
 * last result, so their order in a script matters. Expectations print what they found before they
 * judge it, and on failure put the reason into `problem`.
 */
#include "app/SmokeTargeting.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/ContentLoader.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/characters/human/Human.h"
#include "game/characters/obstacles/ClimbingSensors.h"
#include "game/characters/obstacles/ObstacleHelper.h"
#include "game/characters/registry/EntityManager.h"
#include "game/characters/targeting/TargetManager.h"

namespace app {

namespace {

using DunorGame::Character::CastResult;
using DunorGame::Character::TargetManager;
using DunorGame::Character::TargetType;
using DunorGame::Character::CharacterController::ClimbingSensors;
using DunorGame::Character::CharacterController::ObstacleHelper;
using DunorGame::Character::CharacterController::ObstacleType;
using engine::Vector3;

float Number(const std::string& s) {
    return static_cast<float>(std::atof(s.c_str()));
}

// Reads words i, i + 1 and i + 2 without a bounds check, so the caller must have made sure that
// all three exist.
Vector3 At(const std::vector<std::string>& w, size_t i) {
    return {Number(w[i]), Number(w[i + 1]), Number(w[i + 2])};
}

// These texts are compared with the script's words as well as printed, so changing one changes
// what scripts must write. The "?" covers a value outside the enum.
const char* TypeName(TargetType t) {
    switch (t) {
        case TargetType::Enemy:
            return "Enemy";
        case TargetType::Default:
            return "Default";
        case TargetType::UseObject:
            return "UseObject";
        case TargetType::None:
            return "None";
    }
    return "?";
}

// Serves the log and the comparison in expect-obstacle alike, so the spelling is part of the
// script's language.
const char* ObstacleName(ObstacleType t) {
    switch (t) {
        case ObstacleType::None:
            return "None";
        case ObstacleType::ObstacleLow:
            return "ObstacleLow";
        case ObstacleType::ObstacleMedium:
            return "ObstacleMedium";
        case ObstacleType::ObstacleHigh:
            return "ObstacleHigh";
    }
    return "?";
}

// Compares object identity, so another object of the same name does not pass. "none" demands a
// null `actual`, and `what` opens the failure text.
bool Named(const std::string& path, const engine::GameObject* actual, SmokeResolve resolve,
           std::string& problem, const char* what) {
    const engine::GameObject* want = path == "none" ? nullptr : resolve(path);
    // Without this check a mistyped path would resolve to null and pass as a match whenever
    // nothing was hit.
    if (path != "none" && !want) {
        problem = "no such object " + path;
        return false;
    }
    if (want == actual) return true;
    problem = std::string(what) + " is " + (actual ? actual->GetName() : "none");
    return false;
}

bool Bool(const std::string& s) {
    return s == "true";
}

}  // namespace

std::optional<bool> TargetingStep(const std::vector<std::string>& w, SmokeResolve resolve,
                                  std::string& problem) {
    // Smallest word counts, command included. expect-cast takes 4 at least and 8 with a hit point;
    // the optional words are tested where they are used.
    static const std::map<std::string, size_t> kArgs = {{"cast-from-camera", 7},   {"expect-cast", 4},
                                                        {"place-on-crosshair", 4}, {"expect-crosshair", 2},
                                                        {"expect-obstacle", 7},    {"climb-check", 7}};
    const auto known = kArgs.find(w[0]);
    if (known == kArgs.end()) return std::nullopt;
    if (w.size() < known->second) {
        problem = "the step needs " + std::to_string(known->second - 1) + " argument(s)";
        return false;
    }
    const std::string& cmd = w[0];

    if (cmd == "expect-obstacle") {
        const Vector3 feet = At(w, 1);
        const engine::LayerMask mask =
            engine::LayerMask::GetMask({"SimpleStaticObject", "ComplexStaticObject"});
        // The facing is flat, with y at 0, and is handed over at the length given, without being
        // normalised here.
        const auto o = ObstacleHelper::FindObstacle(feet, Vector3(Number(w[4]), 0, Number(w[5])), 3, 3, mask);
        std::printf("smoke:   obstacle %s, top (%.2f, %.2f, %.2f), face %.2f m ahead\n", ObstacleName(o.Type),
                    o.WallPoint.x, o.WallPoint.y, o.WallPoint.z, o.Distance);
        if (ObstacleName(o.Type) == w[6]) return true;
        problem = std::string("the obstacle is ") + ObstacleName(o.Type);
        return false;
    }
    if (cmd == "climb-check") {
        // One rig, placed anew for each check, stands in for the character's own sensors.
        static engine::Ref<ClimbingSensors> rig;
        // The template is loaded only while the reference is empty, so later checks reuse the same
        // rig and just move it.
        if (!rig) {
            engine::GameObject* tpl =
                engine::ContentLoader::LoadTemplate("templates/characters/ClimbingSensors.json");
            if (!tpl) {
                problem = "no climbing sensors template";
                return false;
            }
            rig = engine::Instantiate(tpl)->GetComponent<ClimbingSensors>();
        }
        rig->GetTransform()->SetPosition(At(w, 1));
        rig->GetTransform()->SetRotation(engine::Quaternion::Euler(0, Number(w[4]), 0));
        // The rig was moved in this very call, with no frame in between; the sync brings its new
        // pose to physics before the sensors are asked.
        engine::Physics::SyncTransforms();
        bool hasWall = false, climbTop = false;
        rig->CheckWall(hasWall, climbTop);
        std::printf("smoke:   wall %s, climb to the top %s\n", hasWall ? "yes" : "no",
                    climbTop ? "yes" : "no");
        // Both answers must agree. A wall that is found but cannot be climbed over passes only
        // with the words true and false.
        if (hasWall == Bool(w[5]) && climbTop == Bool(w[6])) return true;
        problem = "the sensors disagree";
        return false;
    }

    TargetManager* m = TargetManager::Instance();
    if (!m) {
        problem = "the scene has no targeting service";
        return false;
    }
    // May be null. The steps that move or aim the camera test it themselves, while expect-cast
    // goes on without it.
    engine::Camera* camera = m->Camera.Get();
    if (cmd == "cast-from-camera") {
        if (!camera) {
            problem = "the targeting service has no camera";
            return false;
        }
        // The camera modes carry on from the camera's pose, so it goes back once the shot is cast.
        engine::Transform* t = camera->GetTransform();
        const Vector3 oldPosition = t->Position();
        const engine::Quaternion oldRotation = t->Rotation();
        t->SetPosition(At(w, 1));
        // Has to follow SetPosition, because the direction towards the target depends on where the
        // camera stands.
        t->LookAt(At(w, 4));
        // The player is the shooter, and the zero vector stands for no scatter, which keeps the
        // hit point repeatable.
        const CastResult& r =
            m->ShootFromCamera(DunorGame::Character::EntityManager::Instance().Player(), Vector3::Zero());
        t->SetPosition(oldPosition);
        t->SetRotation(oldRotation);
        std::printf("smoke:   cast %s, object %s, entity %s, at (%.2f, %.2f, %.2f), %.2f m\n",
                    TypeName(r.TargetType), r.TargetObject ? r.TargetObject->GetName().c_str() : "none",
                    r.HitEntity ? r.HitEntity->GetGameObject()->GetName().c_str() : "none", r.HitPosition.x,
                    r.HitPosition.y, r.HitPosition.z, r.RayLength);
        return true;
    }
    if (cmd == "expect-cast") {
        // Takes no shot of its own, so it judges whichever cast came last.
        const CastResult& r = m->LastCastResult();
        if (TypeName(r.TargetType) != w[1]) {
            problem = std::string("the cast found ") + TypeName(r.TargetType);
            return false;
        }
        // Type, object, entity and point are checked in that order, and the first mismatch is the
        // one reported.
        if (!Named(w[2], r.TargetObject.Get(), resolve, problem, "the object hit")) return false;
        // The cast yields a component while the script names an object, so the comparison is made
        // with the component's owner.
        const engine::GameObject* entity = r.HitEntity ? r.HitEntity->GetGameObject() : nullptr;
        if (!Named(w[3], entity, resolve, problem, "the entity hit")) return false;
        // The point counts only when X, Y, Z and TOL are all there: 4 + 4 = 8 words. A hit 0.1
        // away passes with a tolerance of 0.2 and fails with 0.05.
        if (w.size() >= 8 && (r.HitPosition - At(w, 4)).Magnitude() > Number(w[7])) {
            problem = "the hit point is off";
            return false;
        }
        return true;
    }
    if (cmd == "place-on-crosshair") {
        engine::GameObject* go = resolve(w[1]);
        if (!go || !camera) {
            problem = go ? "the targeting service has no camera" : "no such object";
            return false;
        }
        const engine::Ray ray = m->GetCameraScreenPointToRay();
        std::printf("smoke:   camera ray from (%.2f, %.2f, %.2f) along (%.2f, %.2f, %.2f)\n", ray.origin.x,
                    ray.origin.y, ray.origin.z, ray.direction.x, ray.direction.y, ray.direction.z);
        // DY is taken off along the world's vertical, not across the ray. From (0, 2, 0) along +Z
        // with DIST 5 and DY 1, the object lands at (0, 1, 5).
        go->GetTransform()->SetPosition(ray.GetPoint(Number(w[2])) - Vector3(0, Number(w[3]), 0));
        // Lets a cast made before the next frame meet the object in its new place.
        engine::Physics::SyncTransforms();
        return true;
    }
    // expect-crosshair
    engine::Image* image = m->CrosshairImage.Get();
    if (!image) {
        problem = "the targeting service has no crosshair";
        return false;
    }
    const engine::Color c = image->color;
    // Hidden wins over colour, so a disabled red crosshair reads as hidden. Any colour other than
    // Color::Red() counts as normal.
    const char* seen = !image->Enabled() ? "hidden" : (c == engine::Color::Red() ? "red" : "normal");
    const engine::Transform* target = m->AutoAimTarget.Get();
    const Vector3 at = image->GetTransform()->Position();
    // Fetched for the log only; it has no part in the verdict.
    const engine::Ray ray = m->GetCameraScreenPointToRay();
    std::printf(
        "smoke:   crosshair %s at (%.0f, %.0f), auto-aim target %s; camera ray from (%.2f, %.2f, %.2f) "
        "along (%.2f, %.2f, %.2f)%s\n",
        seen, at.x, at.y, target ? target->GetGameObject()->GetName().c_str() : "none", ray.origin.x,
        ray.origin.y, ray.origin.z, ray.direction.x, ray.direction.y, ray.direction.z,
        m->UseAutoAim ? "" : ", auto-aim off");
    if (w[1] != seen) {
        problem = std::string("the crosshair is ") + seen;
        return false;
    }
    // Without a path the target is printed but not judged; "none" has to be written out to demand
    // that there is none.
    if (w.size() >= 3)
        return Named(w[2], target ? target->GetGameObject() : nullptr, resolve, problem, "the target");
    return true;
}

}  // namespace app
