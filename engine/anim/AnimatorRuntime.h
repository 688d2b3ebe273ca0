#pragma once

// Internal to engine/anim: the working state of one Animator. Game code uses Animator.h.

#include <array>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Avatar.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace engine {

class FieldInfo;

// The transform a clip's path names below `root`: the exact path, else the first descendant whose
// path ends with it (a rig set one level deeper still binds).
Transform* FindAnimatedTransform(Transform* root, const std::string& path);

// The glue set by Animator::SetRootMotionHandler.
Animator::RootMotionHandler& RootMotionHandlerSlot();

struct ParamValue {
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float f = 0;
    int i = 0;
    bool b = false;
    float velocity = 0;  // of the damped float
};

// A state being played on a layer.
struct Playback {
    int state = -1;
    float time = 0;      // normalized, after this update
    float previous = 0;  // before it
    bool fresh = true;   // entered in this update: it neither advances nor leaves, and gets no update hook
};

struct LayerRuntime {
    Playback current, next;
    bool inTransition = false;
    float transitionTime = 0, transitionDuration = 0;  // seconds
    TransitionInterruptionSource interruption = TransitionInterruptionSource::None;
    bool transitionFromAny = false;
    int transitionNameHash = 0;
    const AnimatorTransition* running = nullptr;  // into the bound controller; null for cross-fades
    float weight = 1;
    bool started = false;    // the default state's enter hook has run
    std::vector<char> mask;  // per bone binding: the layer may write it
    // Play and the cross-fades wait for the next update.
    struct Request {
        bool active = false;
        int state = -1;
        float time = 0;
        bool crossFade = false;
        bool fixed = false;
        float duration = 0;
    } request;
};

struct BoneBinding {
    Ref<Transform> transform;
    Vector3 restPosition;
    Quaternion restRotation;
    bool writesPosition = false;
    bool writesRotation = false;
};

struct CurveBinding {
    enum class Kind { Active, Float, Bool, Int, None };
    Ref<GameObject> object;
    Ref<Component> component;
    const FieldInfo* field = nullptr;
    const TypeInfo* level = nullptr;
    Kind kind = Kind::None;
};

struct ClipBinding {
    std::vector<int> trackBone;  // per track: bone binding index or -1
    std::vector<CurveBinding> curves;
};

// A clip playing with a weight within a layer, at the state's normalized times.
struct Leaf {
    const AnimationClip* clip = nullptr;
    const ClipBinding* binding = nullptr;
    float weight = 0;
    float from = 0, to = 0;  // normalized, cycle offset included
    bool fresh = false;
    int layer = 0;
    int group = 0;  // leaves of one playing state share a group
};

class AnimatorRuntime {
  public:
    explicit AnimatorRuntime(Animator& owner) : owner_(owner) {}
    ~AnimatorRuntime();

    Ref<AnimatorController> controller;
    Ref<Avatar> avatar;

    bool IsBound() const { return bound_; }
    bool EnsureBound();
    void Bind();
    void Unbind();
    void RestartStates();
    void Update(float dt);

    // Parameters; null (warned once) for an unknown id or another kind. `name` only words the warning.
    ParamValue* Param(int id, std::string_view name, AnimatorControllerParameterType kind,
                      bool triggerToo = false);
    const AnimatorController* Controller() const { return bound_ ? controller.Get() : nullptr; }

    AnimatorStateInfo Info(int layer, const Playback& pb) const;
    std::vector<AnimatorClipInfo> ClipInfo(int layer, const Playback& pb, float weight) const;
    LayerRuntime* Layer(int layer);
    const LayerRuntime* Layer(int layer) const;
    float StateLength(int layer, int state) const;

    Transform* HumanBone(HumanBodyBones bone);
    std::vector<StateHook*> AllHooks() const;

    Vector3 deltaPosition;
    Quaternion deltaRotation;
    Vector3 velocity, angularVelocity;
    Vector3 rootPosition;
    Quaternion rootRotation;

  private:
    struct HookCall {
        enum class Kind { Enter, Update, Exit } kind;
        int layer;
        Playback playback;
    };

    // AnimatorRuntime.cpp
    int FindBone(const std::string& path, bool create);
    int BindTransform(Transform* t, bool create);
    void BindClip(const AnimationClip* clip);
    void BindHooks();
    void BindHumanoid();
    void ResetParams();
    bool Alive(uint32_t generation) const;
    void WarnOnce(int id, const std::string& text, LogLevel level = LogLevel::Warning) const;

    // AnimatorStateMachine.cpp
    void StepLayer(int layer, float dt, std::vector<HookCall>& calls);
    void ApplyRequest(int layer, std::vector<HookCall>& calls);
    void Advance(int layer, Playback& pb, float dt) const;
    // The first transition of `list` that may fire; `stopAt` ends the search (ordered interruption).
    const AnimatorTransition* FindTransition(int layer, const std::vector<AnimatorTransition>& list, bool any,
                                             const Playback* source,
                                             const AnimatorTransition* stopAt = nullptr) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    void ConsumeTriggers(const AnimatorTransition& t);
    void BeginTransition(int layer, int destination, float offset, float seconds, const AnimatorTransition* t,
                         bool fromAny, std::vector<HookCall>& calls);
    // Starts `t` from the current state (a duration relative to its length), using up its triggers.
    void TakeTransition(int layer, const AnimatorTransition& t, bool fromAny, std::vector<HookCall>& calls);
    void CompleteTransition(int layer, std::vector<HookCall>& calls);
    bool TryInterrupt(int layer, std::vector<HookCall>& calls);
    void DispatchHooks(const std::vector<HookCall>& calls, uint32_t generation);
    float EffectiveSpeed(int layer, int state) const;

    // AnimatorPose.cpp
    float MotionLength(const Motion& m) const;
    bool MotionLoops(const Motion& m) const;
    void TreeWeights(const BlendTree& tree, std::vector<float>& out) const;
    float ParamFloat(int index) const;
    void CollectLeaves(const Motion& m, float weight, const Playback& pb, float cycleOffset, int layer,
                       int group, std::vector<Leaf>& out) const;
    void CollectLayerLeaves(int layer, std::vector<Leaf>& out) const;
    void CallStateHooks(bool ik, uint32_t generation);
    void EvaluatePose();
    void QueueEvents(const std::vector<Leaf>& leaves);
    void DispatchEvents(uint32_t generation);
    void ApplyCurves(const std::vector<Leaf>& leaves);
    void ComputeRootMotion(float dt);
    void HandleRootMotion(uint32_t generation);
    void RunIK(uint32_t generation);

    // AnimatorIK.cpp
    void SolveLookAt();
    void SolveLimb(AvatarIKGoal goal);

    Animator& owner_;
    bool bound_ = false;
    uint32_t generation_ = 0;
    std::vector<ParamValue> params_;
    std::vector<LayerRuntime> layers_;
    std::vector<BoneBinding> bones_;
    std::unordered_map<const AnimationClip*, ClipBinding> clips_;
    std::array<Ref<Transform>, kHumanBoneCount> human_{};
    std::array<Vector3, kHumanBoneCount> lookAxis_{};  // bone-local direction that faces forward at rest
    // Hook instances per layer and state.
    std::vector<std::vector<std::vector<std::unique_ptr<StateHook>>>> hooks_;
    std::vector<std::unique_ptr<StateHook>> retiredHooks_;  // freed at the next update: one may be running
    mutable std::unordered_set<int> warned_;

    // Scratch buffers, reused every update.
    std::vector<Leaf> leaves_;
    std::vector<Quaternion> poseRot_, layerRot_;
    std::vector<Vector3> posePos_, layerPos_;
    std::vector<float> layerRotW_, layerPosW_;
    struct QueuedEvent {
        const AnimationClip* clip;
        const AnimationEvent* event;
    };
    std::vector<QueuedEvent> events_;
};

}  // namespace engine
