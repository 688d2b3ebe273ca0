/*
 * Ties an animator's controller, avatar and clips to the live transform tree, then runs the steps
 * of each update. Binding turns bone paths into indices into one shared list, and clip tracks,
 * layer masks and pose buffers all use that numbering, so the list must be complete before masks
 * and buffers are sized. Binding happens on first use, and dropping it raises a generation number.
 * The update steps the layers, runs hooks, poses the bones, handles root motion and events, and
 * ends with IK. Hooks and events can unbind or destroy the animator, so it compares the generation
 * before going on.
 */
#include "engine/anim/AnimatorRuntime.h"

#include <algorithm>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// Field values of a hook come from its controller asset: references there name assets by path.
class HookReadContext final : public ReadContext {
  public:
    explicit HookReadContext(std::string source) : source_(std::move(source)) {}
    void Error(const std::string& message) override { Log::Error(source_ + ": " + Path() + ": " + message); }
    Object* ResolveReference(const Json& j, const std::type_info& expected) override {
        // A string is loaded only if the expected type has an asset loader. Anything else is
        // reported and resolves to null.
        if (j.is_string() && Assets::HasLoader(expected)) return Assets::Load(j.get<std::string>(), expected);
        Error("only assets can be referenced from a controller");
        return nullptr;
    }

  private:
    std::string source_;
};

void ReadHookFields(Object* hook, const TypeInfo& type, const Json& fields, const std::string& source) {
    HookReadContext ctx(source);
    if (!fields.is_object()) {
        ctx.Error("hook fields must be an object");
        return;
    }
    // Unknown keys are reported but do not stop the read, so the known fields beside them still
    // get their values.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        if (!type.FindField(it.key())) {
            PathScope scope(ctx, it.key());
            ctx.Error("unknown field of " + type.FullName());
        }
    // Plain values of all levels are read before any reference. A field whose codec has references
    // is read in both passes, and ctx.phase tells it which one is running.
    for (ReadContext::Phase phase : {ReadContext::Phase::Values, ReadContext::Phase::References}) {
        ctx.phase = phase;
        type.ForEachLevel([&](const TypeInfo& level) {
            // A field expects a pointer to the level that declares it, which under inheritance may
            // differ from the hook pointer.
            void* self = level.FromObject(hook);
            if (!self) return;
            for (const auto& f : level.OwnFields()) {
                auto it = fields.find(f->Name());
                if (it == fields.end()) continue;
                if (phase == ReadContext::Phase::References && !f->Codec().HasReferences()) continue;
                PathScope scope(ctx, f->Name());
                f->Read(self, *it, ctx);
            }
        });
    }
}

// Does `t`'s path end with the names of `segments`?
bool PathEndsWith(const Transform* t, const Transform* root, const std::vector<std::string_view>& segments) {
    // Compares from the last name upwards. For Hips/Spine, a transform at Rig/Hips/Spine matches
    // Spine, then Hips, and Rig is not looked at. Reaching the root with names left over fails, so
    // the root's own name cannot be part of a match.
    for (auto it = segments.rbegin(); it != segments.rend(); ++it) {
        if (!t || t == root || t->GetGameObject()->GetName() != *it) return false;
        t = t->Parent();
    }
    return true;
}

}  // namespace

// An empty path means the root itself. The fallback search goes breadth first, so the shallowest
// match wins when several descendants fit, and null means nothing fits.
Transform* FindAnimatedTransform(Transform* root, const std::string& path) {
    if (path.empty()) return root;
    if (Transform* t = root->Find(path)) return t;
    // The clip was made for a rig that sits deeper (or shallower) below the animator.
    std::vector<std::string_view> segments;
    // The segments are views into path, not copies. Hips/Spine is cut at index 4 into Hips and
    // Spine; a trailing slash adds no empty segment, because the loop ends once the rest is empty.
    std::string_view rest = path;
    while (!rest.empty()) {
        auto slash = rest.find('/');
        segments.push_back(rest.substr(0, slash));
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
    std::vector<Transform*> queue(root->Children().begin(), root->Children().end());
    // The queue grows while it is walked and may reallocate, so the loop uses an index rather than
    // an iterator.
    for (size_t i = 0; i < queue.size(); ++i) {
        Transform* t = queue[i];
        if (PathEndsWith(t, root, segments)) return t;
        queue.insert(queue.end(), t->Children().begin(), t->Children().end());
    }
    return nullptr;
}

AnimatorRuntime::~AnimatorRuntime() = default;

// True means there is a controller, not merely that binding ran. Once bound, a changed controller
// or avatar is not bound until Unbind or Bind is called.
bool AnimatorRuntime::EnsureBound() {
    if (!bound_) Bind();
    return controller.Get() != nullptr;
}

// The generation catches an Unbind followed by a new Bind, after which bound_ is true again but
// indices and pointers held by the caller are stale.
bool AnimatorRuntime::Alive(uint32_t generation) const {
    return owner_.IsAlive() && generation == generation_ && bound_;
}

// Parameter values and layer progress are lost too, so the next Bind starts from the controller's
// defaults. The record of given warnings stays, so rebinding does not repeat them.
void AnimatorRuntime::Unbind() {
    for (auto& layer : hooks_)
        for (auto& state : layer)
            for (auto& h : state) retiredHooks_.push_back(std::move(h));
    hooks_.clear();
    bones_.clear();
    clips_.clear();
    layers_.clear();
    params_.clear();
    human_ = {};
    bound_ = false;
    ++generation_;
}

void AnimatorRuntime::Bind() {
    Unbind();
    // Set even without a controller, so EnsureBound does not bind again on every call. The
    // humanoid bones come before the controller check for the same reason: HumanBone needs only
    // the avatar.
    bound_ = true;
    BindHumanoid();
    const AnimatorController* c = controller.Get();
    if (!c) return;
    ResetParams();
    // Clips add bones as they bind, so this must precede the masks, which hold one entry per bone.
    for (AnimationClip* clip : c->AnimationClips()) BindClip(clip);
    layers_.resize(c->layers.size());
    for (size_t l = 0; l < c->layers.size(); ++l) {
        const AnimatorLayer& def = c->layers[l];
        LayerRuntime& lr = layers_[l];
        // The first layer gets full weight whatever its defaultWeight says.
        lr.weight = l == 0 ? 1.0f : def.defaultWeight;
        lr.mask.assign(bones_.size(), def.mask.empty() ? 1 : 0);
        if (!def.mask.empty()) {
            for (size_t b = 0; b < bones_.size(); ++b) {
                // A bone is included if it or an ancestor below the animator is named in the mask.
                // Naming Spine therefore also covers a Head under it. An empty mask includes every
                // bone.
                for (const Transform* t = bones_[b].transform.Get(); t && t != owner_.GetTransform();
                     t = t->Parent()) {
                    if (std::find(def.mask.begin(), def.mask.end(), t->GetGameObject()->GetName()) !=
                        def.mask.end()) {
                        lr.mask[b] = 1;
                        break;
                    }
                }
            }
        }
    }
    RestartStates();
    BindHooks();
    const size_t n = bones_.size();
    poseRot_.resize(n);
    layerRot_.resize(n);
    posePos_.resize(n);
    layerPos_.resize(n);
    layerRotW_.resize(n);
    layerPosW_.resize(n);
}

// Returns each layer to its default state and drops pending requests, but keeps weights, masks,
// parameters and bindings. Clearing started lets the default state's enter hook run again. Root
// motion starts over from where the transform is now.
void AnimatorRuntime::RestartStates() {
    const AnimatorController* c = controller.Get();
    if (!c) return;
    for (size_t l = 0; l < layers_.size(); ++l) {
        LayerRuntime& lr = layers_[l];
        lr.current = Playback{c->layers[l].defaultState, 0, 0, true};
        lr.next = Playback{};
        lr.inTransition = false;
        lr.running = nullptr;
        lr.started = false;
        lr.request = {};
    }
    deltaPosition = Vector3::Zero();
    deltaRotation = Quaternion::Identity();
    velocity = angularVelocity = Vector3::Zero();
    rootPosition = owner_.GetTransform()->Position();
    rootRotation = owner_.GetTransform()->Rotation();
}

void AnimatorRuntime::ResetParams() {
    const AnimatorController* c = controller.Get();
    params_.clear();
    if (!c) return;
    for (const AnimatorParameter& p : c->parameters) {
        ParamValue v;
        v.type = p.type;
        // An Int parameter also carries its value as a float, so a default of 3 gives f = 3.0.
        // Triggers start unset even if defaultBool is true. Entries keep the controller's order,
        // because Param indexes them with ParameterIndex.
        v.f = p.type == AnimatorControllerParameterType::Int ? static_cast<float>(p.defaultInt)
                                                             : p.defaultFloat;
        v.i = p.defaultInt;
        v.b = p.type == AnimatorControllerParameterType::Trigger ? false : p.defaultBool;
        params_.push_back(v);
    }
}

int AnimatorRuntime::FindBone(const std::string& path, bool create) {
    return BindTransform(FindAnimatedTransform(owner_.GetTransform(), path), create);
}

// Keeps one binding per transform, so clips that reach the same bone by different paths share an
// index. Returns -1 for a null transform, or for an unbound one when create is false.
int AnimatorRuntime::BindTransform(Transform* t, bool create) {
    if (!t) return -1;
    for (size_t i = 0; i < bones_.size(); ++i)
        if (bones_[i].transform.Get() == t) return static_cast<int>(i);
    if (!create) return -1;
    BoneBinding b;
    b.transform = t;
    b.restPosition = t->LocalPosition();
    b.restRotation = t->LocalRotation();
    // The skeleton's rest pose wins over whatever pose the bone is in now (a ragdoll, say).
    if (const Avatar* a = avatar.Get()) {
        // The avatar is searched by name. A bone it does not know keeps the local pose it had when
        // it was bound.
        int index = a->BoneIndex(t->GetGameObject()->GetName());
        if (index >= 0) {
            b.restPosition = a->Bones()[static_cast<size_t>(index)].localPosition;
            b.restRotation = a->Bones()[static_cast<size_t>(index)].localRotation;
        }
    }
    bones_.push_back(std::move(b));
    return static_cast<int>(bones_.size()) - 1;
}

void AnimatorRuntime::BindHumanoid() {
    const Avatar* a = avatar.Get();
    if (!a) return;
    for (int role = 0; role < kHumanBoneCount; ++role) {
        int index = a->HumanBone(static_cast<HumanBodyBones>(role));
        if (index < 0) continue;
        const AvatarBone& bone = a->Bones()[static_cast<size_t>(index)];
        Transform* t = FindAnimatedTransform(owner_.GetTransform(), bone.path);
        // If the avatar's path does not fit this hierarchy, the bone is looked up by name alone.
        if (!t) t = owner_.GetTransform()->FindDeep(bone.name);
        human_[static_cast<size_t>(role)] = t;
        // Rest rotation in the skeleton's frame, so that the facing axis holds for any pose.
        Quaternion rest = Quaternion::Identity();
        // Each parent is multiplied on the left, so a hips and spine chain gives hips * spine. The
        // inverse then brings the forward direction into bone space: a bone resting half a turn
        // about the up axis gets an axis pointing backwards.
        for (int i = index; i >= 0; i = a->Bones()[static_cast<size_t>(i)].parent)
            rest = a->Bones()[static_cast<size_t>(i)].localRotation * rest;
        lookAxis_[static_cast<size_t>(role)] = Quaternion::Inverse(rest) * Vector3::Forward();
    }
    // Other avatars still fill human_ for the roles they have, but no bones are bound for IK.
    if (!a->IsHuman()) return;
    // IK writes these; they are restored from the rest pose or the clips every update.
    static constexpr HumanBodyBones kSolved[] = {
        HumanBodyBones::Spine,         HumanBodyBones::Chest,     HumanBodyBones::UpperChest,
        HumanBodyBones::Neck,          HumanBodyBones::Head,      HumanBodyBones::LeftUpperArm,
        HumanBodyBones::LeftLowerArm,  HumanBodyBones::LeftHand,  HumanBodyBones::RightUpperArm,
        HumanBodyBones::RightLowerArm, HumanBodyBones::RightHand, HumanBodyBones::LeftUpperLeg,
        HumanBodyBones::LeftLowerLeg,  HumanBodyBones::LeftFoot,  HumanBodyBones::RightUpperLeg,
        HumanBodyBones::RightLowerLeg, HumanBodyBones::RightFoot,
    };
    for (HumanBodyBones role : kSolved) {
        int b = BindTransform(human_[static_cast<size_t>(role)].Get(), true);
        if (b >= 0) bones_[static_cast<size_t>(b)].writesRotation = true;
    }
}

void AnimatorRuntime::BindClip(const AnimationClip* clip) {
    ClipBinding cb;
    cb.trackBone.reserve(clip->tracks.size());
    for (const BoneTrack& track : clip->tracks) {
        int b = FindBone(track.path, true);
        // Pushed even when it is -1, so that trackBone stays parallel to the clip's tracks. The
        // curves below likewise get an entry each, found or not.
        cb.trackBone.push_back(b);
        if (b < 0) continue;
        if (!track.rotation.empty()) bones_[static_cast<size_t>(b)].writesRotation = true;
        if (!track.position.empty()) bones_[static_cast<size_t>(b)].writesPosition = true;
    }
    for (const PropertyCurve& curve : clip->curves) {
        CurveBinding binding;
        Transform* t = FindAnimatedTransform(owner_.GetTransform(), curve.path);
        if (t && curve.component.empty() && curve.property == "active") {
            binding.object = t->GetGameObject();
            binding.kind = CurveBinding::Kind::Active;
        } else if (t) {
            const TypeInfo* type = TypeRegistry::FindByName(curve.component);
            Component* comp = type ? t->GetGameObject()->GetComponent(*type) : nullptr;
            const TypeInfo* level = nullptr;
            // level receives the type that declares the field, possibly a base of the component's
            // type. FromObject needs it to get the right pointer.
            const FieldInfo* field = comp ? comp->GetType()->FindField(curve.property, &level) : nullptr;
            if (field) {
                // The field's own JSON kind decides how the float is written.
                Json probe;
                struct NoRefs final : WriteContext {
                    Json WriteReference(const Object*, const std::type_info&) override { return nullptr; }
                } writer;
                field->Write(level->FromObject(comp), probe, writer);
                // The current value is written to JSON just to see its kind: true gives Bool, 3
                // gives Int, 0.5 gives Float, and a string or reference gives None. Integers must
                // be tested first, because is_number accepts them too.
                binding.kind = probe.is_boolean()          ? CurveBinding::Kind::Bool
                               : probe.is_number_integer() ? CurveBinding::Kind::Int
                               : probe.is_number()         ? CurveBinding::Kind::Float
                                                           : CurveBinding::Kind::None;
                binding.component = comp;
                binding.field = field;
                binding.level = level;
            }
        }
        if (binding.kind == CurveBinding::Kind::None)
            WarnOnce(AnimatorHash(clip->Path() + curve.path + curve.property),
                     "clip " + clip->GetName() + ": curve " + curve.path + " " + curve.component + "." +
                         curve.property + " finds nothing to animate");
        cb.curves.push_back(std::move(binding));
    }
    clips_[clip] = std::move(cb);
}

// Every animator gets its own hook instances, indexed by layer, then state. The controller is not
// checked here, so callers must have one.
void AnimatorRuntime::BindHooks() {
    const AnimatorController* c = controller.Get();
    hooks_.clear();
    hooks_.resize(c->layers.size());
    for (size_t l = 0; l < c->layers.size(); ++l) {
        const auto& states = c->layers[l].states;
        hooks_[l].resize(states.size());
        for (size_t s = 0; s < states.size(); ++s) {
            for (const StateHookDef& def : states[s].hooks) {
                std::unique_ptr<Object> o(def.type->CreateObject());
                // The object stays owned by o until the cast shows it is a StateHook; one of
                // another type is destroyed and skipped.
                auto* hook = dynamic_cast<StateHook*>(o.get());
                if (!hook) continue;
                o.release();
                hook->SetName(def.type->ShortName());
                ReadHookFields(hook, *def.type, *def.fields,
                               c->Path() + " " + states[s].fullPath + " " + def.type->FullName());
                hooks_[l][s].emplace_back(hook);
            }
        }
    }
}

// The pointers are borrowed. After an Unbind, the hooks last only until an update frees the
// retired ones.
std::vector<StateHook*> AnimatorRuntime::AllHooks() const {
    std::vector<StateHook*> out;
    for (const auto& layer : hooks_)
        for (const auto& state : layer)
            for (const auto& h : state) out.push_back(h.get());
    return out;
}

void AnimatorRuntime::WarnOnce(int id, const std::string& text, LogLevel level) const {
    // Parameter ids, curve hashes and 0 for a missing controller share this set. A repeated id
    // stays silent even if the text differs.
    if (warned_.insert(id).second) Log::Write(level, text, &owner_);
}

ParamValue* AnimatorRuntime::Param(int id, std::string_view name, AnimatorControllerParameterType kind,
                                   bool triggerToo) {
    if (!EnsureBound()) {
        WarnOnce(0, "Animator on " + owner_.GetGameObject()->GetName() + " has no controller");
        return nullptr;
    }
    const AnimatorController* c = controller.Get();
    const int index = c->ParameterIndex(id);
    auto warn = [&](const char* what) {
        // Checked up front to avoid building the text again each time a bad parameter is used.
        if (warned_.count(id)) return;
        const std::string label = name.empty() ? Format("with id {0}", id) : "\"" + std::string(name) + "\"";
        WarnOnce(id, "Animator on " + owner_.GetGameObject()->GetName() + ": parameter " + label + what);
    };
    if (index < 0 || static_cast<size_t>(index) >= params_.size()) {
        warn(" does not exist");
        return nullptr;
    }
    ParamValue& p = params_[static_cast<size_t>(index)];
    // With triggerToo, a trigger is accepted in place of the requested kind.
    if (p.type != kind && !(triggerToo && p.type == AnimatorControllerParameterType::Trigger)) {
        warn(" is of another type");
        return nullptr;
    }
    return &p;
}

LayerRuntime* AnimatorRuntime::Layer(int layer) {
    if (!EnsureBound() || layer < 0 || layer >= static_cast<int>(layers_.size())) return nullptr;
    return &layers_[static_cast<size_t>(layer)];
}

const LayerRuntime* AnimatorRuntime::Layer(int layer) const {
    return const_cast<AnimatorRuntime*>(this)->Layer(layer);
}

Transform* AnimatorRuntime::HumanBone(HumanBodyBones bone) {
    const int i = static_cast<int>(bone);
    if (i < 0 || i >= kHumanBoneCount) return nullptr;
    if (!bound_) Bind();
    return human_[static_cast<size_t>(i)].Get();
}

void AnimatorRuntime::Update(float dt) {
    if (!EnsureBound()) return;
    retiredHooks_.clear();
    const uint32_t generation = generation_;
    dt *= owner_.speed;
    // Hook calls are gathered while all layers step and dispatched afterwards, so a hook that
    // rebinds the animator cannot change layers_ during the loop.
    std::vector<HookCall> calls;
    for (size_t l = 0; l < layers_.size(); ++l) StepLayer(static_cast<int>(l), dt, calls);
    DispatchHooks(calls, generation);
    if (!Alive(generation)) return;
    EvaluatePose();
    ComputeRootMotion(dt);
    DispatchEvents(generation);
    if (!Alive(generation)) return;
    HandleRootMotion(generation);
    if (!Alive(generation)) return;
    // IK runs last because it adjusts the bones that EvaluatePose has just written.
    RunIK(generation);
}

}  // namespace engine
