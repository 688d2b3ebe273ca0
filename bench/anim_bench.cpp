// 200 humanoids, each with a 12-state controller of the committed clips, against writing the same
// bones directly from poses sampled beforehand. The "ratio" counter is the animators' frame over the
// plain writes: the price of state machines, blending, events and root motion.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/anim/AnimModule.h"
#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Avatar.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {

// Must match nothing in the controller, but it sizes the recorded poses and bounds each loop over
// the scene's parallel vectors.
constexpr int kCharacters = 200;
// At 1/60 s a frame this is a little over one second of motion, which the baseline replays in a
// loop.
constexpr int kPresampledFrames = 64;
constexpr float kDt = 1.0f / 60;

// Locomotion on Speed, crouch on a bool, air on a bool, melee and shooting on triggers.
const char* kController = R"({
  "parameters": [{"name": "Speed", "type": "Float"}, {"name": "Crouch", "type": "Bool"},
                 {"name": "Air", "type": "Bool"}, {"name": "Punch", "type": "Trigger"}, {"name": "Aim", "type": "Bool"}],
  "layers": [{"name": "Base Layer", "states": [
    {"name": "Idle", "motion": "anim/clips/humanoid/Idle.json", "transitions": [
      {"to": "Walk", "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.1}]},
      {"to": "CrouchIdle", "conditions": [{"parameter": "Crouch"}]},
      {"to": "Aim", "conditions": [{"parameter": "Aim"}]}]},
    {"name": "Walk", "motion": "anim/clips/humanoid/Walk.json", "transitions": [
      {"to": "Idle", "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 0.1}]},
      {"to": "Run", "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 2.5}]},
      {"to": "CrouchWalk", "conditions": [{"parameter": "Crouch"}]}]},
    {"name": "Run", "motion": "anim/clips/humanoid/Run.json", "transitions": [
      {"to": "Walk", "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 2.5}]},
      {"to": "Sprint", "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 5}]}]},
    {"name": "Sprint", "motion": "anim/clips/humanoid/Sprint.json", "transitions": [
      {"to": "Run", "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 5}]}]},
    {"name": "CrouchIdle", "motion": "anim/clips/humanoid/CrouchIdle.json", "transitions": [
      {"to": "Idle", "conditions": [{"parameter": "Crouch", "mode": "IfNot"}]},
      {"to": "CrouchWalk", "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.1}]}]},
    {"name": "CrouchWalk", "motion": "anim/clips/humanoid/CrouchWalk.json", "transitions": [
      {"to": "Walk", "conditions": [{"parameter": "Crouch", "mode": "IfNot"}]},
      {"to": "CrouchIdle", "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 0.1}]}]},
    {"name": "Jump", "motion": "anim/clips/humanoid/JumpUp.json", "transitions": [
      {"to": "Fall", "hasExitTime": true, "exitTime": 0.9}]},
    {"name": "Fall", "motion": "anim/clips/humanoid/Fall.json", "transitions": [
      {"to": "Land", "conditions": [{"parameter": "Air", "mode": "IfNot"}]}]},
    {"name": "Land", "motion": "anim/clips/humanoid/Land.json", "transitions": [
      {"to": "Idle", "hasExitTime": true, "exitTime": 0.9}]},
    {"name": "Punch", "motion": "anim/clips/humanoid/PunchLeft1.json", "transitions": [
      {"to": "Idle", "hasExitTime": true, "exitTime": 0.9}]},
    {"name": "Aim", "motion": "anim/clips/humanoid/AimPistol.json", "transitions": [
      {"to": "Idle", "conditions": [{"parameter": "Aim", "mode": "IfNot"}]},
      {"to": "Shoot", "hasExitTime": true, "exitTime": 0.5, "conditions": [{"parameter": "Aim"}]}]},
    {"name": "Shoot", "motion": "anim/clips/humanoid/ShootPistol.json", "transitions": [
      {"to": "Aim", "hasExitTime": true, "exitTime": 1}]}],
    "anyState": [{"to": "Jump", "canTransitionToSelf": false, "conditions": [{"parameter": "Air"}]},
                 {"to": "Punch", "canTransitionToSelf": false, "conditions": [{"parameter": "Punch"}]}]}]
})";

// The two vectors run in parallel: bones[i] holds the transforms of the character animated by
// animators[i], in the order of the avatar's bone list. Recorded poses use the same order, so one
// index serves for both.
struct Scene {
    std::vector<Animator*> animators;
    std::vector<std::vector<Transform*>> bones;
};

// Each character gets its own rhythm of inputs so that the crowd spreads over the states.
void Drive(Animator* a, int index, int frame) {
    // The cycle is 600 frames, ten seconds, and each character is 37 frames ahead of the one
    // before. Character 30 at frame 0 has 1110 % 600 = 510, so its speed input is 6, and as 30
    // divides by 5 and 510 % 240 = 30 is below 40, it is also in the air.
    const int phase = (frame + index * 37) % 600;
    a->SetFloat("Speed", phase < 150 ? 0.0f : phase < 300 ? 1.5f : phase < 450 ? 4.0f : 6.0f, 0.1f, kDt);
    a->SetBool("Crouch", index % 7 == 0 && phase < 200);
    a->SetBool("Air", index % 5 == 0 && phase % 240 < 40);
    a->SetBool("Aim", index % 3 == 0 && phase < 150);
    // Fires at phases 60, 180, 300, 420 and 540, five times a cycle for every character.
    if (phase % 120 == 60) a->SetTrigger("Punch");
}

// Builds the crowd, records 64 frames of its animation, then times two ways of moving the same
// bones in every iteration: first the animators, then plain writes of the recorded poses. Google
// Benchmark may call the function several times while it settles on an iteration count, and the
// whole setup then runs again outside the measured time.
void BM_Crowd200Animators(benchmark::State& state) {
    Log::SetStderrLevel(LogLevel::Error);
    RegisterCoreTypes();
    RegisterAnimTypes();
    Runtime runtime;
    AnimModule* module = AnimModule::Install(runtime);
    std::string error;
    AnimatorController* controller = AnimatorController::Parse(kController, "bench", error);
    Avatar* avatar = Assets::Load<Avatar>("anim/skeletons/Humanoid.json");
    // SkipWithError only marks the run as failed, so the return is needed to keep the null
    // controller or avatar from being used below.
    if (!controller || !avatar) {
        state.SkipWithError(("cannot load the bench controller or skeleton: " + error).c_str());
        return;
    }
    Scene scene;
    for (int i = 0; i < kCharacters; ++i) {
        GameObject* go = GameObject::Create("Character");
        // A grid of 20 columns and 10 rows, 2 units apart: character 45 stands at x = 10, z = 4.
        go->GetTransform()->SetPosition({static_cast<float>(i % 20) * 2, 0, static_cast<float>(i / 20) * 2});
        std::vector<Transform*> made;
        for (const AvatarBone& b : avatar->Bones()) {
            GameObject* bone = GameObject::Create(b.name);
            // A negative parent hangs the bone from the character itself. Any other parent is
            // looked up among the bones made so far, so the avatar must list parents before their
            // children.
            bone->GetTransform()->SetParent(
                b.parent < 0 ? go->GetTransform() : made[static_cast<size_t>(b.parent)], false);
            bone->GetTransform()->SetLocalPosition(b.localPosition);
            made.push_back(bone->GetTransform());
        }
        auto* a = go->AddComponent<Animator>();
        a->SetAvatar(avatar);
        a->SetRuntimeAnimatorController(controller);
        // Root motion is part of the measured cost, and the baseline answers it with one Translate
        // per character.
        a->applyRootMotion = true;
        a->fireEvents = false;  // nobody listens for footsteps here, and the baseline fires none either
        scene.animators.push_back(a);
        scene.bones.push_back(std::move(made));
    }

    // The baseline's poses: what each character's bones looked like over the first frames.
    struct Pose {
        std::vector<Quaternion> rotations;
        std::vector<Vector3> positions;
    };
    // Indexed by character, then by frame, with the bones inside each pose in the order of
    // scene.bones.
    std::vector<std::vector<Pose>> recorded(kCharacters);
    int frame = 0;
    for (; frame < kPresampledFrames; ++frame) {
        // The same inputs as in the timed loop, with the frame counter carried on from here, so
        // the crowd is already spread over its states when timing begins.
        for (int i = 0; i < kCharacters; ++i) Drive(scene.animators[static_cast<size_t>(i)], i, frame);
        module->Animate(kDt);
        for (int i = 0; i < kCharacters; ++i) {
            Pose p;
            for (Transform* t : scene.bones[static_cast<size_t>(i)]) {
                // Read after Animate and copied by value, since the next frame overwrites the
                // transforms.
                p.rotations.push_back(t->LocalRotation());
                p.positions.push_back(t->LocalPosition());
            }
            recorded[static_cast<size_t>(i)].push_back(std::move(p));
        }
    }

    double animNs = 0, plainNs = 0;
    for (auto _ : state) {
        // Setting the inputs stays outside the timed span, so the ratio covers the animation
        // update alone.
        for (int i = 0; i < kCharacters; ++i) Drive(scene.animators[static_cast<size_t>(i)], i, frame);
        auto t0 = std::chrono::steady_clock::now();
        module->Animate(kDt);
        auto t1 = std::chrono::steady_clock::now();
        // Recorded poses repeat every 64 frames: the first timed frame is 64 and takes slot 0,
        // frame 100 takes slot 36.
        const int slot = frame % kPresampledFrames;
        for (int i = 0; i < kCharacters; ++i) {
            const Pose& p = recorded[static_cast<size_t>(i)][static_cast<size_t>(slot)];
            const auto& bones = scene.bones[static_cast<size_t>(i)];
            for (size_t b = 0; b < bones.size(); ++b) {
                // Overwrites what the animators have just written to the same transforms, so both
                // sides touch the same memory.
                bones[b]->SetLocalRotation(p.rotations[b]);
                bones[b]->SetLocalPosition(p.positions[b]);
            }
            scene.animators[static_cast<size_t>(i)]->GetTransform()->Translate({0, 0, 0.01f});
        }
        // Makes the compiler treat the writes as observable, so it cannot drop or delay them past
        // the second clock reading.
        benchmark::ClobberMemory();
        auto t2 = std::chrono::steady_clock::now();
        ++frame;
        animNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        plainNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
        // Only the animators' share is reported as the benchmark's time, in seconds as manual
        // timing expects. The plain writes show up in the counters alone.
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    // A ratio of totals rather than a mean of per-frame ratios, so one odd frame weighs little.
    // With 9 ms of animation against 3 ms of plain writes over 1000 iterations, ratio is 3 and
    // plain_us is 3.
    state.counters["ratio"] = plainNs > 0 ? animNs / plainNs : 0;
    state.counters["plain_us"] = plainNs / 1000.0 / static_cast<double>(state.iterations());
}
// UseManualTime makes the library go by SetIterationTime; otherwise the input driving and the
// baseline would count towards the reported time.
BENCHMARK(BM_Crowd200Animators)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
