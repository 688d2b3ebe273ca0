/*
 * Forwards the animator's public calls to the AnimatorRuntime it owns, which holds the controller,
 * the avatar, the parameter values and the playback state of each layer. Parameter and weight
 * setters write into that state at once, while the play and cross-fade calls only leave a request
 * on a layer for the next update. Queries about the controller's own layers and states go through
 * Bound(), which binds on demand, and give an empty, zero or -1 answer while nothing is bound.
 * Replacing the controller or the avatar drops the binding. Enabling registers the component with
 * the animation module, and disabling takes it out again.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimModule.h"
#include "engine/anim/AnimatorRuntime.h"
#include "engine/core/Format.h"
#include "engine/core/Mathf.h"
#include "engine/core/Runtime.h"

namespace engine {

// One slot shared by all animators, empty until a handler is set. Being a function-local static it
// is built on the first call, so a handler can be installed even during static initialisation.
Animator::RootMotionHandler& RootMotionHandlerSlot() {
    static Animator::RootMotionHandler handler;
    return handler;
}

// The runtime receives a reference to an animator that is still being constructed. From here on
// rt_ is never null, which is why the methods below use it without a check.
Animator::Animator() : rt_(std::make_unique<AnimatorRuntime>(*this)) {}
// Defaulted here because the header only forward-declares AnimatorRuntime, and unique_ptr needs
// the complete type to delete it.
Animator::~Animator() = default;

AnimatorRuntime* Animator::Bound() const {
    return rt_->EnsureBound() ? rt_.get() : nullptr;
}

void Animator::SetRootMotionHandler(RootMotionHandler handler) {
    RootMotionHandlerSlot() = std::move(handler);
}

AnimatorController* Animator::GetRuntimeAnimatorController() const {
    return rt_->controller.Get();
}

void Animator::SetRuntimeAnimatorController(AnimatorController* controller) {
    // Get() can be null for a reference that was set as well as for one that was not. Comparing
    // WasSet() too means that passing null in the first case still clears the reference and
    // unbinds, while a repeated clear does nothing.
    if (rt_->controller.Get() == controller && rt_->controller.WasSet() == (controller != nullptr)) return;
    rt_->controller = controller;
    // Binding is put off until something next needs it, through Bound() for example.
    rt_->Unbind();
}

Avatar* Animator::GetAvatar() const {
    return rt_->avatar.Get();
}

void Animator::SetAvatar(Avatar* avatar) {
    // Setting the same avatar again must not unbind, or the running states would be lost for
    // nothing.
    if (rt_->avatar.Get() == avatar) return;
    rt_->avatar = avatar;
    rt_->Unbind();
}

bool Animator::IsHuman() const {
    const Avatar* a = rt_->avatar.Get();
    return a && a->IsHuman();
}

bool Animator::IsInitialized() const {
    // The activity tests come first, so asking about an inactive object does not trigger a bind.
    return GetGameObject() && GetGameObject()->ActiveInHierarchy() && Bound() != nullptr;
}

void Animator::Rebind() {
    // Calls Bind() directly rather than EnsureBound(), so an animator that is already bound starts
    // over too.
    rt_->Bind();
}

void Animator::Evaluate(float deltaTime) {
    rt_->Update(deltaTime);
}

// ---- Parameters ----

void Animator::SetFloat(int id, float value) {
    if (ParamValue* p = rt_->Param(id, {}, AnimatorControllerParameterType::Float)) {
        p->f = value;
        // A plain set also ends any damping. Otherwise the next damped call would carry on with
        // the speed from before the jump.
        p->velocity = 0;
    }
}

void Animator::SetFloat(std::string_view name, float value) {
    // The name is hashed on every call. Code that sets a parameter each frame can keep the result
    // of StringToHash and use the id overload.
    if (ParamValue* p = rt_->Param(StringToHash(name), name, AnimatorControllerParameterType::Float)) {
        p->f = value;
        p->velocity = 0;
    }
}

namespace {
// Moves a parameter one step towards the target. The spring's velocity is stored with the
// parameter between calls, so the caller has to repeat the call each frame with that frame's step.
// Accepts the null of a failed lookup.
void Damp(ParamValue* p, float value, float dampTime, float deltaTime) {
    if (!p) return;
    if (dampTime <= 0) {
        p->f = value;
        p->velocity = 0;
    } else if (deltaTime > 0) {
        // Reached only for a positive step; in a paused frame both value and velocity stay as they
        // are. Infinity leaves the speed uncapped.
        p->f = Mathf::SmoothDamp(p->f, value, p->velocity, dampTime, Mathf::Infinity, deltaTime);
    }
}
}  // namespace

void Animator::SetFloat(int id, float value, float dampTime, float deltaTime) {
    Damp(rt_->Param(id, {}, AnimatorControllerParameterType::Float), value, dampTime, deltaTime);
}

void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    Damp(rt_->Param(StringToHash(name), name, AnimatorControllerParameterType::Float), value, dampTime,
         deltaTime);
}

float Animator::GetFloat(int id) const {
    const ParamValue* p = rt_->Param(id, {}, AnimatorControllerParameterType::Float);
    // A failed lookup reads as 0, which the caller cannot tell from a real 0.
    return p ? p->f : 0.0f;
}

float Animator::GetFloat(std::string_view name) const {
    const ParamValue* p = rt_->Param(StringToHash(name), name, AnimatorControllerParameterType::Float);
    return p ? p->f : 0.0f;
}

void Animator::SetBool(int id, bool value) {
    if (ParamValue* p = rt_->Param(id, {}, AnimatorControllerParameterType::Bool)) p->b = value;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (ParamValue* p = rt_->Param(StringToHash(name), name, AnimatorControllerParameterType::Bool))
        p->b = value;
}

bool Animator::GetBool(int id) const {
    // The extra true lets the lookup accept a trigger as well, so one that is still pending reads
    // as true. SetBool passes no such flag.
    const ParamValue* p = rt_->Param(id, {}, AnimatorControllerParameterType::Bool, true);
    return p && p->b;
}

bool Animator::GetBool(std::string_view name) const {
    const ParamValue* p = rt_->Param(StringToHash(name), name, AnimatorControllerParameterType::Bool, true);
    return p && p->b;
}

void Animator::SetInteger(int id, int value) {
    if (ParamValue* p = rt_->Param(id, {}, AnimatorControllerParameterType::Int)) p->i = value;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (ParamValue* p = rt_->Param(StringToHash(name), name, AnimatorControllerParameterType::Int))
        p->i = value;
}

int Animator::GetInteger(int id) const {
    const ParamValue* p = rt_->Param(id, {}, AnimatorControllerParameterType::Int);
    return p ? p->i : 0;
}

int Animator::GetInteger(std::string_view name) const {
    const ParamValue* p = rt_->Param(StringToHash(name), name, AnimatorControllerParameterType::Int);
    return p ? p->i : 0;
}

void Animator::SetTrigger(int id) {
    // Triggers share the bool field. Setting one twice before a transition consumes it therefore
    // has the same effect as setting it once.
    if (ParamValue* p = rt_->Param(id, {}, AnimatorControllerParameterType::Trigger)) p->b = true;
}

void Animator::SetTrigger(std::string_view name) {
    if (ParamValue* p = rt_->Param(StringToHash(name), name, AnimatorControllerParameterType::Trigger))
        p->b = true;
}

void Animator::ResetTrigger(int id) {
    if (ParamValue* p = rt_->Param(id, {}, AnimatorControllerParameterType::Trigger)) p->b = false;
}

void Animator::ResetTrigger(std::string_view name) {
    if (ParamValue* p = rt_->Param(StringToHash(name), name, AnimatorControllerParameterType::Trigger))
        p->b = false;
}

std::vector<AnimatorParameter> Animator::Parameters() const {
    const AnimatorRuntime* rt = Bound();
    // Returns a copy of the controller's definitions with their defaults, not this animator's live
    // values.
    return rt ? rt->Controller()->parameters : std::vector<AnimatorParameter>{};
}

// ---- States ----

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    const LayerRuntime* lr = rt_->Layer(layer);
    // During a transition this is still the state being left; the one being entered is in `next`.
    return lr ? rt_->Info(layer, lr->current) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    const LayerRuntime* lr = rt_->Layer(layer);
    return lr && lr->inTransition ? rt_->Info(layer, lr->next) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
    const LayerRuntime* lr = rt_->Layer(layer);
    return lr && lr->inTransition;
}

AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int layer) const {
    AnimatorTransitionInfo info;
    const LayerRuntime* lr = rt_->Layer(layer);
    if (!lr || !lr->inTransition) return info;
    info.nameHash = lr->transitionNameHash;
    info.duration = lr->transitionDuration;
    // Progress from 0 to 1: 0.1 into a duration of 0.25 gives 0.4. A transition without length
    // counts as finished, which also avoids dividing by zero.
    info.normalizedTime =
        lr->transitionDuration > 0 ? Mathf::Clamp01(lr->transitionTime / lr->transitionDuration) : 1.0f;
    info.anyState = lr->transitionFromAny;
    return info;
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
    const LayerRuntime* lr = rt_->Layer(layer);
    // The same 1 is passed for the current and the next state, however far the transition has
    // come.
    return lr ? rt_->ClipInfo(layer, lr->current, 1) : std::vector<AnimatorClipInfo>{};
}

std::vector<AnimatorClipInfo> Animator::GetNextAnimatorClipInfo(int layer) const {
    const LayerRuntime* lr = rt_->Layer(layer);
    return lr && lr->inTransition ? rt_->ClipInfo(layer, lr->next, 1) : std::vector<AnimatorClipInfo>{};
}

bool Animator::HasState(int layer, int stateId) const {
    const AnimatorRuntime* rt = Bound();
    return rt && rt->Controller()->FindState(layer, stateId) >= 0;
}

LayerRuntime* Animator::TargetLayer(int stateId, int layer, const char* action, int& state) {
    const AnimatorRuntime* rt = Bound();
    const AnimatorController* c = rt ? rt->Controller() : nullptr;
    state = -1;
    if (c && layer >= 0) state = c->FindState(layer, stateId);
    // Any negative layer searches them all. Storing the hit in `layer` makes it non-negative, so
    // the loop's own condition ends it at the first match.
    for (int l = 0; c && layer < 0 && l < static_cast<int>(c->layers.size()); ++l) {
        if (int s = c->FindState(l, stateId); s >= 0) {
            layer = l;
            state = s;
        }
    }
    // A missing controller, a bad layer index and an unknown state all end in null here and share
    // the one warning.
    LayerRuntime* lr = state >= 0 ? rt_->Layer(layer) : nullptr;
    if (!lr)
        Log::Warning(Format("Animator on {0}: no state with id {1} {2}", GetGameObject()->GetName(), stateId, action),
                     this);
    return lr;
}

void Animator::Play(int stateId, int layer, float normalizedTime) {
    int state = -1;
    // Replaces the whole request, so of several calls before the next update the last one wins.
    // kKeepTime is passed on unresolved.
    if (LayerRuntime* lr = TargetLayer(stateId, layer, "to play", state))
        lr->request = {true, state, normalizedTime, false, false, 0};
}

void Animator::CrossFade(int stateId, float normalizedDuration, int layer, float normalizedOffset) {
    int state = -1;
    if (LayerRuntime* lr = TargetLayer(stateId, layer, "to cross-fade to", state))
        lr->request = {true, state, normalizedOffset, true, false, normalizedDuration};
}

void Animator::CrossFadeInFixedTime(int stateId, float seconds, int layer, float normalizedOffset) {
    int state = -1;
    // The second true is what sets this apart from CrossFade: it marks the last value as seconds
    // instead of a normalized duration.
    if (LayerRuntime* lr = TargetLayer(stateId, layer, "to cross-fade to", state))
        lr->request = {true, state, normalizedOffset, true, true, seconds};
}

int Animator::LayerCount() const {
    const AnimatorRuntime* rt = Bound();
    return rt ? static_cast<int>(rt->Controller()->layers.size()) : 0;
}

std::string Animator::GetLayerName(int layer) const {
    const AnimatorRuntime* rt = Bound();
    if (!rt || layer < 0 || layer >= static_cast<int>(rt->Controller()->layers.size())) return {};
    return rt->Controller()->layers[static_cast<size_t>(layer)].name;
}

int Animator::GetLayerIndex(std::string_view name) const {
    const AnimatorRuntime* rt = Bound();
    return rt ? rt->Controller()->LayerIndex(name) : -1;
}

float Animator::GetLayerWeight(int layer) const {
    const LayerRuntime* lr = rt_->Layer(layer);
    // The base layer reports 1 whatever is stored, matching SetLayerWeight, which ignores layer 0.
    return !lr ? 0.0f : layer == 0 ? 1.0f : lr->weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (LayerRuntime* lr = rt_->Layer(layer); lr && layer > 0) lr->weight = Mathf::Clamp01(weight);
}

// ---- Root motion, bones, hooks ----

Vector3 Animator::DeltaPosition() const {
    return rt_->deltaPosition;
}
Quaternion Animator::DeltaRotation() const {
    return rt_->deltaRotation;
}
Vector3 Animator::Velocity() const {
    return rt_->velocity;
}
Vector3 Animator::AngularVelocity() const {
    return rt_->angularVelocity;
}
Vector3 Animator::RootPosition() const {
    return rt_->rootPosition;
}
Quaternion Animator::RootRotation() const {
    return rt_->rootRotation;
}

Transform* Animator::GetBoneTransform(HumanBodyBones bone) {
    return rt_->HumanBone(bone);
}

std::vector<StateHook*> Animator::Hooks() {
    // Binds first, so hooks can be asked for before the first update.
    rt_->EnsureBound();
    return rt_->AllHooks();
}

void Animator::OnEnable() {
    // Install() is used rather than GetModule(), so the first animator to be enabled does not
    // depend on the module being there already.
    AnimModule::Install(Runtime::Get())->Register(this);
    // Coming back from a disable starts over, unless told to keep the state.
    if (wasDisabled_ && !keepStateOnDisable && rt_->IsBound()) rt_->Bind();
}

void Animator::OnDisable() {
    // The module may be absent by now, and is not created just to unregister from it.
    if (AnimModule* m = Runtime::Get().GetModule<AnimModule>()) m->Unregister(this);
    // Stays set from the first disable on, so only the very first enable skips the restart.
    wasDisabled_ = true;
}

}  // namespace engine
