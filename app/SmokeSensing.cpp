/*
 * Runs one smoke step about water, ground or knock-downs: the first word picks the step, the rest
 * are its arguments. The word count is checked first, then w[1] is resolved to an object, except
 * for the underwater effect, which is asked of its own instance. A step then either changes the
 * scene or reads its state, prints what it saw and compares that with the arguments. Only the wait
 * for a ragdoll advances frames through tick; the other steps finish within the current one. No
 * state is kept here between calls, so one step sees another's work only through the scene.
 */
#include "app/SmokeSensing.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Primitives.h"
#include "game/camera/effects/UnderwaterEffect.h"
#include "game/characters/human/Human.h"
#include "game/characters/sensing/WaterSensor.h"
#include "game/core/pool/PoolManager.h"

namespace app {

namespace {

// Upper bound on the ticks spent waiting for a ragdoll. The 20 s named for the step come to 1200 /
// 20 = 60 ticks per second, so another tick length changes the real wait.
constexpr int kWaitFrames = 1200;
// Seconds a launched crate lasts after it reaches the object it was aimed at.
constexpr float kCrateAfterStrike = 1;

using DunorGame::GlobalComponent::PoolManager;

// atof gives 0 for text that is no number, so a mistyped coordinate is read as 0 rather than
// refused.
float Number(const std::string& s) {
    return static_cast<float>(std::atof(s.c_str()));
}

// Only the exact word "true" counts; "True" or "1" reads as false.
bool Flag(const std::string& s) {
    return s == "true";
}

// Every transform below `ragdoll` whose path also names a bone below `model`: the largest distance
// between the two, and how many there were of how many.
float PoseGap(engine::Transform* model, engine::Transform* ragdoll, const std::string& path, int& matched,
              int& total) {
    // Stays 0 when there are no children, so a leaf bone adds nothing to its parent's maximum.
    float worst = 0;
    for (engine::Transform* child : ragdoll->Children()) {
        // What the pool lends to a lying body (the bones' markers, the wake-up) is not a bone.
        if (PoolManager::HasInstance() && PoolManager::Instance()->PrefabOf(child->GetGameObject())) continue;
        // The path grows by one name per level: "metarig" with a child "hips" gives
        // "metarig/hips", which is then looked up from the model's root and not from the parent's
        // counterpart.
        const std::string p =
            path.empty() ? child->GetGameObject()->GetName() : path + "/" + child->GetGameObject()->GetName();
        ++total;
        engine::Transform* source = model->Find(p);
        // A bone without a counterpart leaves the gap alone and shows only as matched falling
        // behind total, which the caller turns into a failure.
        if (source) {
            ++matched;
            worst = std::max(worst, (source->Position() - child->Position()).Magnitude());
        }
        // Goes deeper even when this bone had no counterpart, so its descendants are counted too.
        worst = std::max(worst, PoseGap(model, child, p, matched, total));
    }
    return worst;
}

// Waits for the ragdoll, measures it against the model and reports the first rule it breaks.
// `problem` has to be empty on entry, because the verdict is read from it at the end.
bool ExpectRagdoll(engine::GameObject* go, float tolerance, const std::function<void()>& tick,
                   std::string& problem) {
    auto* human = go->GetComponent<DunorGame::Character::Human>();
    if (!human) {
        problem = "the object is no human";
        return false;
    }
    // The ragdoll is looked for before each tick, so one that already lies there costs no frame.
    for (int i = 0; i < kWaitFrames && !human->GetCurrentRagdoll(); ++i) tick();
    engine::GameObject* ragdoll = human->GetCurrentRagdoll();
    if (!ragdoll) {
        problem = "no ragdoll took the human's place";
        return false;
    }
    if (!human->rootModel) {
        problem = "the human has no model";
        return false;
    }
    // The skeleton only: the wake-up rides under the ragdoll too.
    engine::Transform* skeleton = ragdoll->GetTransform()->Find("metarig");
    engine::Transform* model = human->rootModel->GetTransform();
    if (!skeleton || !model->Find("metarig")) {
        problem = "no skeleton to compare";
        return false;
    }
    // PoseGap looks only at children, so the "metarig" pair is compared here and both counts start
    // at 1. A skeleton with 20 bones below it, all found, gives 21 of 21.
    int matched = 1, total = 1;
    const float gap = std::max((model->Find("metarig")->Position() - skeleton->Position()).Magnitude(),
                               PoseGap(model, skeleton, "metarig", matched, total));
    std::printf(
        "smoke:   %s lies as %s: %d of %d bones matched by name, %.3f m from the model's pose, "
        "health %.1f\n",
        go->GetName().c_str(), ragdoll->GetName().c_str(), matched, total, gap, human->Health.Current);
    // The order decides which fault is named when several hold. The human is judged by its own
    // switch, the ragdoll by its whole chain of parents.
    if (go->ActiveSelf())
        problem = "the human is still up";
    else if (!ragdoll->ActiveInHierarchy())
        problem = "the ragdoll is inactive";
    else if (matched == 0 || matched != total)
        problem = "bones without a counterpart in the model";
    else if (gap > tolerance)
        problem = "the ragdoll stands " + std::to_string(gap) + " m off the pose";
    else if (ragdoll->Layer() != human->LayerNumber)
        problem = "the ragdoll is not on the human's layer";
    return problem.empty();
}

}  // namespace

std::optional<bool> SensingStep(const std::vector<std::string>& w, SmokeResolve resolve,
                                const std::function<void()>& tick, std::string& problem) {
    const std::string& cmd = w[0];
    // The counts include the command word: relocate needs 5, which is itself, a path and three
    // coordinates. Optional words are left out of the count, and 0 marks a command that belongs to
    // another group.
    const size_t want = cmd == "relocate"              ? 5
                        : cmd == "expect-water"        ? 3
                        : cmd == "expect-underwater"   ? 2
                        : cmd == "launch-at"           ? 4
                        : cmd == "expect-ragdoll"      ? 3
                        : cmd == "expect-ragdoll-away" ? 6
                                                       : 0;
    if (want == 0) return std::nullopt;
    if (w.size() < want) {
        problem = "the step needs " + std::to_string(want - 1) + " argument(s)";
        return false;
    }
    // Handled ahead of resolve, since w[1] is true or false here and not a path.
    if (cmd == "expect-underwater") {
        auto* effect = DunorGame::CameraSystem::UnderwaterEffect::Instance();
        if (!effect) {
            problem = "the scene has no underwater effect";
            return false;
        }
        std::printf("smoke:   underwater effect %s, surface %.2f\n", effect->EffectEnabled() ? "on" : "off",
                    effect->Depth());
        if (effect->EffectEnabled() == Flag(w[1])) return true;
        problem = effect->EffectEnabled() ? "the effect is on" : "the effect is off";
        return false;
    }
    engine::GameObject* go = resolve(w[1]);
    if (!go) {
        problem = "no such object";
        return false;
    }
    engine::Transform* t = go->GetTransform();
    if (cmd == "relocate") {
        // The object's own switch is remembered, so one that was off before the move stays off
        // after it.
        const bool was = go->ActiveSelf();
        go->SetActive(false);
        t->SetPosition({Number(w[2]), Number(w[3]), Number(w[4])});
        // Sets pitch and roll to 0 along with the new yaw; without the extra word the old rotation
        // is kept.
        if (w.size() > 5) t->SetRotation(engine::Quaternion::Euler({0, Number(w[5]), 0}));
        if (auto* body = go->GetComponent<engine::Rigidbody>()) body->SetVelocity(engine::Vector3::Zero());
        go->SetActive(was);
        return true;
    }
    if (cmd == "expect-water") {
        auto* sensor = go->GetComponentInChildren<DunorGame::Character::WaterSensor>(true);
        if (!sensor) {
            problem = "the object has no water sensor";
            return false;
        }
        std::printf("smoke:   %s: %s, %d volume(s), surface %.2f\n", w[1].c_str(),
                    sensor->InWater() ? "in the water" : "dry", sensor->WaterTriggersCount(),
                    sensor->CurrWaterSurfaceHeight());
        if (sensor->InWater() != Flag(w[2])) {
            problem = sensor->InWater() ? "in the water" : "not in the water";
            return false;
        }
        // Compared only when a surface is given: with 2.0 asked for, 2.03 passes and 2.06 fails.
        if (w.size() > 3 && std::abs(sensor->CurrWaterSurfaceHeight() - Number(w[3])) > 0.05f) {
            problem = "the surface is at " + std::to_string(sensor->CurrWaterSurfaceHeight());
            return false;
        }
        return true;
    }
    if (cmd == "expect-ragdoll-away") {
        auto* human = go->GetComponent<DunorGame::Character::Human>();
        // Looks once and does not wait, so the ragdoll must already be there, for instance after
        // expect-ragdoll.
        engine::GameObject* ragdoll = human ? human->GetCurrentRagdoll() : nullptr;
        engine::Transform* hips = ragdoll ? ragdoll->GetTransform()->Find("metarig/hips") : nullptr;
        if (!hips) {
            problem = human ? "no ragdoll with hips took the human's place" : "the object is no human";
            return false;
        }
        const engine::Vector3 from{Number(w[2]), Number(w[3]), Number(w[4])};
        // Straight distance in three dimensions, so a difference in height counts as well.
        const float away = (hips->Position() - from).Magnitude();
        std::printf("smoke:   %s lies as %s, hips %.2f m away\n", w[1].c_str(), ragdoll->GetName().c_str(),
                    away);
        if (away >= Number(w[5])) return true;
        problem = "the ragdoll is only " + std::to_string(away) + " m away";
        return false;
    }
    if (cmd == "launch-at") {
        const engine::Vector3 forward = t->Forward();
        // Behind the object and 0.9 above its position: for one at the origin facing +Z and a
        // distance of 10, the crate starts at (0, 0.9, -10).
        const engine::Vector3 at = t->Position() - forward * Number(w[2]) + engine::Vector3(0, 0.9f, 0);
        engine::GameObject* crate = engine::Primitives::Create(engine::PrimitiveType::Cube, "LaunchedCrate");
        const int bigDynamic = engine::Layers::NameToLayer("BigDynamic");
        // NameToLayer below 0 means that the layer is unknown; the crate then keeps the layer it
        // was created with.
        if (bigDynamic >= 0) crate->SetLayer(bigDynamic);
        crate->GetTransform()->SetPosition(at);
        crate->AddComponent<engine::BoxCollider>();
        auto* body = crate->AddComponent<engine::Rigidbody>();
        body->SetMass(300);
        body->SetUseGravity(false);
        // The lifetime assumes this speed is held: 10 m at 5 m/s take 2 s, so the crate goes after
        // 3 s. At speed 0 no removal is scheduled.
        body->SetVelocity(forward * Number(w[3]));
        // One blow: a weightless crate that flew on would knock down whoever walks the street further
        // along, seconds later.
        if (Number(w[3]) > 0) engine::Destroy(crate, Number(w[2]) / Number(w[3]) + kCrateAfterStrike);
        std::printf("smoke:   a crate flies at %s from (%.1f, %.1f, %.1f)\n", w[1].c_str(), at.x, at.y, at.z);
        return true;
    }
    return ExpectRagdoll(go, Number(w[2]), tick, problem);
}

}  // namespace app
