#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/AnimEnums.h"
#include "engine/anim/AnimatorIK.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/StateHook.h"
#include "engine/core/Component.h"

namespace engine {

class AnimatorController;
class AnimatorRuntime;
struct LayerRuntime;
class Avatar;
struct AnimatorParameter;

// Plays a controller's state machines on the bones below its object, once per frame in the
// animation phase: transitions and state hooks, the pose, clip events, root motion (to the
// components that override OnAnimatorMove, else onto the transform when applyRootMotion), then
// the IK passes. A disabled animator leaves the bones alone.
class Animator : public Behaviour, public AnimatorIKGoals {
  public:
    Animator();
    ~Animator() override;

    static int StringToHash(std::string_view name) { return AnimatorHash(name); }

    bool applyRootMotion = false;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    AnimatorCullingMode cullingMode = AnimatorCullingMode::AlwaysAnimate;
    bool keepStateOnDisable = false;  // else re-enabling starts over from the default states
    bool fireEvents = true;
    float speed = 1;

    // Swapping or clearing the controller restarts the state machines and the parameters.
    AnimatorController* GetRuntimeAnimatorController() const;
    void SetRuntimeAnimatorController(AnimatorController* controller);
    Avatar* GetAvatar() const;
    void SetAvatar(Avatar* avatar);
    bool IsHuman() const;
    // A controller is bound and the object is active.
    bool IsInitialized() const;
    // Finds the bones again, restores their rest pose and restarts from the default states.
    void Rebind();
    // One update by hand (the module calls it each frame).
    void Evaluate(float deltaTime);

    // Parameters. An unknown name or a kind mismatch logs a warning once and changes nothing.
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    // Damped towards `value` over about `dampTime` seconds (critically damped spring).
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    void SetFloat(int id, float value, float dampTime, float deltaTime);
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;  // also reads a trigger
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int id) const;
    // A trigger stays set until a transition that tests it fires (or it is reset).
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);
    std::vector<AnimatorParameter> Parameters() const;

    // States. Play and the cross-fades take effect at the next update.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    AnimatorTransitionInfo GetAnimatorTransitionInfo(int layer) const;
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer) const;
    std::vector<AnimatorClipInfo> GetNextAnimatorClipInfo(int layer) const;
    bool HasState(int layer, int stateId) const;
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
    // layer -1: the first layer that has the state; normalizedTime kKeepTime: from 0.
    void Play(std::string_view state, int layer = -1, float normalizedTime = kKeepTime) {
        Play(StringToHash(state), layer, normalizedTime);
    }
    void Play(int stateId, int layer = -1, float normalizedTime = kKeepTime);
    void CrossFade(std::string_view state, float normalizedDuration, int layer = -1,
                   float normalizedOffset = 0) {
        CrossFade(StringToHash(state), normalizedDuration, layer, normalizedOffset);
    }
    void CrossFade(int stateId, float normalizedDuration, int layer = -1, float normalizedOffset = 0);
    void CrossFadeInFixedTime(std::string_view state, float seconds, int layer = -1,
                              float normalizedOffset = 0) {
        CrossFadeInFixedTime(StringToHash(state), seconds, layer, normalizedOffset);
    }
    void CrossFadeInFixedTime(int stateId, float seconds, int layer = -1, float normalizedOffset = 0);

    int LayerCount() const;
    std::string GetLayerName(int layer) const;
    int GetLayerIndex(std::string_view name) const;
    float GetLayerWeight(int layer) const;  // the base layer always weighs 1
    void SetLayerWeight(int layer, float weight);

    // Root motion of the last update, in world space.
    Vector3 DeltaPosition() const;
    Quaternion DeltaRotation() const;
    Vector3 Velocity() const;
    Vector3 AngularVelocity() const;  // radians per second
    Vector3 RootPosition() const;     // the transform moved by the delta
    Quaternion RootRotation() const;
    // Lets glue code route root motion (to a rigid body, say) when no component takes it; returning
    // false falls back to moving the transform.
    using RootMotionHandler = std::function<bool(Animator&)>;
    static void SetRootMotionHandler(RootMotionHandler handler);

    // A humanoid role's bone below this object, from the avatar; null when there is none.
    Transform* GetBoneTransform(HumanBodyBones bone);

    template <class T>
    T* GetBehaviour() {
        for (StateHook* h : Hooks())
            if (auto* t = dynamic_cast<T*>(h)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetBehaviours() {
        std::vector<T*> out;
        for (StateHook* h : Hooks())
            if (auto* t = dynamic_cast<T*>(h)) out.push_back(t);
        return out;
    }
    // This animator's hook instances, in layer and state order.
    std::vector<StateHook*> Hooks();

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class AnimatorRuntime;
    AnimatorRuntime* Bound() const;  // binds on first use; null without a controller
    // The layer whose request a Play or cross-fade fills, with the state (layer -1: the first
    // layer that has it); warns and returns null when there is none.
    LayerRuntime* TargetLayer(int stateId, int layer, const char* action, int& state);

    mutable std::unique_ptr<AnimatorRuntime> rt_;
    bool wasDisabled_ = false;
};

}  // namespace engine
