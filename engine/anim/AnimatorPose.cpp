/*
 * Turns the playing states of an animator into bone transforms, events, property curves, root
 * motion and IK. EvaluatePose flattens states and blend trees into weighted clip leaves, blends
 * them layer by layer over the rest pose and writes the bones. The same leaves then fill the event
 * queue that DispatchEvents sends, drive ApplyCurves, and stay in leaves_ for ComputeRootMotion,
 * whose results HandleRootMotion applies. Methods that take a generation call out to components or
 * hooks, and give up as soon as Alive(generation) fails.
 */
#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimatorRuntime.h"
#include "engine/core/Mathf.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// A looping clip is searched for events in its first cycle and at most this many after it.
constexpr int kMaxEventLoopsPerUpdate = 4;

// q and -q are the same rotation but cancel out when summed, so q is first flipped to the side of
// the reference. All summands of one sum need the same reference, and the caller must normalize
// the result.
void AddScaled(Quaternion& acc, Quaternion q, float w, const Quaternion& reference) {
    if (Quaternion::Dot(q, reference) < 0) q = {-q.x, -q.y, -q.z, -q.w};
    acc.x += q.x * w;
    acc.y += q.y * w;
    acc.z += q.z * w;
    acc.w += q.w * w;
}

// Curve values land in fields through their codecs; errors there are reported once by the binding.
class CurveWriteContext final : public ReadContext {
  public:
    void Error(const std::string&) override {}
    // ApplyCurves writes only bools and numbers, so there is no reference to resolve.
    Object* ResolveReference(const Json&, const std::type_info&) override { return nullptr; }
};

}  // namespace

// An unset index (-1) or one out of range reads as 0. Int parameters are converted, so they can
// drive blend trees too.
float AnimatorRuntime::ParamFloat(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= params_.size()) return 0;
    const ParamValue& p = params_[static_cast<size_t>(index)];
    return p.type == AnimatorControllerParameterType::Int ? static_cast<float>(p.i) : p.f;
}

void AnimatorRuntime::TreeWeights(const BlendTree& tree, std::vector<float>& out) const {
    float direct[64];
    const size_t n = std::min<size_t>(tree.children.size(), 64);
    if (tree.type == BlendTreeType::Direct)
        for (size_t i = 0; i < n; ++i) direct[i] = ParamFloat(tree.children[i].directParameter);
    BlendTreeWeights(tree, ParamFloat(tree.parameter), ParamFloat(tree.parameterY), direct, out);
    // Keeps out no longer than the child list, so callers can use its indices on tree.children.
    out.resize(n);
}

// Length in seconds of one cycle. A tree gives the weighted mean of its children: lengths 1 and 2
// at weights 0.75 and 0.25 give 1.25. An empty motion, or a tree whose weights are all zero,
// counts as one second.
float AnimatorRuntime::MotionLength(const Motion& m) const {
    // The lower bound keeps the result above zero for code that divides by it.
    if (const AnimationClip* clip = m.clip.Get()) return std::max(clip->length, 1e-4f);
    if (!m.tree) return 1;
    std::vector<float> w;
    TreeWeights(*m.tree, w);
    float length = 0, total = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        if (w[i] <= 0) continue;
        const BlendTreeChild& c = m.tree->children[i];
        length += w[i] * MotionLength(c.motion) / std::max(std::fabs(c.timeScale), 1e-4f);
        total += w[i];
    }
    // Weights of a Direct tree need not sum to 1, so the sum is divided out.
    return total > 0 ? length / total : 1;
}

// One looping child is enough whatever its weight, so the answer does not change with the blend
// parameters.
bool AnimatorRuntime::MotionLoops(const Motion& m) const {
    if (const AnimationClip* clip = m.clip.Get()) return clip->IsLooping();
    if (m.tree)
        for (const BlendTreeChild& c : m.tree->children)
            if (MotionLoops(c.motion)) return true;
    return false;
}

// Walks the motion down to its clips, multiplying weights on the way: a state at 0.5 with a child
// at 0.4 gives a leaf of 0.2. All clips of a tree get the same normalized time, which keeps them
// in phase even when their lengths differ.
void AnimatorRuntime::CollectLeaves(const Motion& m, float weight, const Playback& pb, float cycleOffset,
                                    int layer, int group, std::vector<Leaf>& out) const {
    if (weight <= 0) return;
    if (const AnimationClip* clip = m.clip.Get()) {
        auto it = clips_.find(clip);
        // A clip reloaded at the address of a freed one is not the clip that was bound.
        if (it == clips_.end() || it->second.trackBone.size() != clip->tracks.size() ||
            it->second.curves.size() != clip->curves.size())
            return;
        // The offset is added to both ends, so the stretch of time played keeps its length.
        out.push_back({clip, &it->second, weight, pb.previous + cycleOffset, pb.time + cycleOffset, pb.fresh,
                       layer, group});
        return;
    }
    if (!m.tree) return;
    std::vector<float> w;
    TreeWeights(*m.tree, w);
    for (size_t i = 0; i < w.size(); ++i)
        CollectLeaves(m.tree->children[i].motion, weight * w[i], pb, cycleOffset, layer, group, out);
}

// During a transition the current state fades out as the next fades in, so their weights sum to 1.
// Each state gets its own group (layer 1 uses 2 and 3), by which QueueEvents compares only clips
// of the same state.
void AnimatorRuntime::CollectLayerLeaves(int layer, std::vector<Leaf>& out) const {
    const LayerRuntime& lr = layers_[static_cast<size_t>(layer)];
    const AnimatorLayer& def = controller->layers[static_cast<size_t>(layer)];
    const float t = lr.inTransition && lr.transitionDuration > 0
                        ? std::clamp(lr.transitionTime / lr.transitionDuration, 0.0f, 1.0f)
                        : 0.0f;
    auto add = [&](const Playback& pb, float w, int group) {
        if (pb.state < 0) return;
        const AnimatorState& s = def.states[static_cast<size_t>(pb.state)];
        const float offset =
            s.cycleOffset + (s.cycleOffsetParameter >= 0 ? ParamFloat(s.cycleOffsetParameter) : 0.0f);
        CollectLeaves(s.motion, w, pb, offset, layer, group, out);
    };
    add(lr.current, lr.inTransition ? 1 - t : 1, layer * 2);
    if (lr.inTransition) add(lr.next, t, layer * 2 + 1);
}

void AnimatorRuntime::EvaluatePose() {
    const AnimatorController* c = controller.Get();
    const size_t n = bones_.size();
    for (size_t b = 0; b < n; ++b) {
        // Starting from rest each time means a bone that no clip touches returns to its rest pose
        // instead of keeping an old one.
        poseRot_[b] = bones_[b].restRotation;
        posePos_[b] = bones_[b].restPosition;
    }
    leaves_.clear();
    for (size_t l = 0; l < layers_.size(); ++l) {
        const LayerRuntime& lr = layers_[l];
        // The base layer is at full weight whatever its stored weight says.
        const float layerWeight = l == 0 ? 1.0f : std::clamp(lr.weight, 0.0f, 1.0f);
        const size_t first = leaves_.size();
        CollectLayerLeaves(static_cast<int>(l), leaves_);
        // The leaves of a layer at zero weight are skipped for the pose only. They stay in
        // leaves_, so its events and curves still take effect.
        if (layerWeight <= 0 || first == leaves_.size()) continue;
        const bool additive = c->layers[l].blending == AnimatorLayerBlendingMode::Additive;
        std::fill(layerRotW_.begin(), layerRotW_.end(), 0.0f);
        std::fill(layerPosW_.begin(), layerPosW_.end(), 0.0f);
        // Zero, not identity, because these are sums; identity would add a share of no rotation.
        std::fill(layerRot_.begin(), layerRot_.end(), Quaternion{0, 0, 0, 0});
        std::fill(layerPos_.begin(), layerPos_.end(), Vector3::Zero());
        for (size_t i = first; i < leaves_.size(); ++i) {
            const Leaf& leaf = leaves_[i];
            const float t = leaf.clip->ClipTime(leaf.to);
            for (size_t k = 0; k < leaf.clip->tracks.size(); ++k) {
                const int b = leaf.binding->trackBone[k];
                // The clip may have tracks for bones this skeleton lacks, and the layer's mask
                // leaves others out.
                if (b < 0 || !lr.mask[static_cast<size_t>(b)]) continue;
                const BoneTrack& track = leaf.clip->tracks[k];
                const size_t bi = static_cast<size_t>(b);
                Quaternion q;
                Vector3 p;
                leaf.clip->SampleTrack(track, t, &p, &q);
                if (!track.rotation.empty()) {
                    // An additive layer contributes the change since the track's first key: a
                    // height of 1.2 with a first key of 1.0 adds 0.2.
                    if (additive) q = Quaternion::Inverse(track.rotation.front().value) * q;
                    // poseRot_ still holds the layers below until the whole layer is summed, so
                    // every leaf is compared with the same reference.
                    AddScaled(layerRot_[bi], q, leaf.weight,
                              additive ? Quaternion::Identity() : poseRot_[bi]);
                    layerRotW_[bi] += leaf.weight;
                }
                if (!track.position.empty()) {
                    if (additive) p = p - track.position.front().value;
                    layerPos_[bi] += p * leaf.weight;
                    layerPosW_[bi] += leaf.weight;
                }
            }
        }
        for (size_t b = 0; b < n; ++b) {
            if (layerRotW_[b] > 0) {
                const Quaternion base = additive ? Quaternion::Identity() : poseRot_[b];
                Quaternion q = layerRot_[b];
                // The weight falls short of 1 when only some of the clips animate the bone. If a
                // clip at 0.7 does and one at 0.3 does not, the pose below fills the missing 0.3;
                // for an additive layer that is no rotation.
                if (layerRotW_[b] < 1) AddScaled(q, base, 1 - layerRotW_[b], base);
                q = q.Normalized();
                if (additive)
                    poseRot_[b] =
                        poseRot_[b] * (layerWeight >= 1 ? q : Quaternion::Slerp(base, q, layerWeight));
                else
                    poseRot_[b] = layerWeight >= 1 ? q : Quaternion::Slerp(poseRot_[b], q, layerWeight);
            }
            if (layerPosW_[b] > 0) {
                if (additive) {
                    // No filling up is needed here, as missing weight simply adds no offset.
                    posePos_[b] += layerPos_[b] * layerWeight;
                } else {
                    Vector3 p = layerPos_[b];
                    if (layerPosW_[b] < 1) p += posePos_[b] * (1 - layerPosW_[b]);
                    posePos_[b] = Vector3::LerpUnclamped(posePos_[b], p, layerWeight);
                }
            }
        }
    }
    for (size_t b = 0; b < n; ++b) {
        Transform* t = bones_[b].transform.Get();
        if (!t) continue;
        // Unchanged values are not written again, and channels without the write flag are left
        // alone.
        if (bones_[b].writesRotation && !t->LocalRotation().Equals(poseRot_[b]))
            t->SetLocalRotation(poseRot_[b]);
        if (bones_[b].writesPosition && !t->LocalPosition().Equals(posePos_[b]))
            t->SetLocalPosition(posePos_[b]);
    }
    // Events are only queued here and go out in DispatchEvents, whereas curves are applied at
    // once.
    QueueEvents(leaves_);
    ApplyCurves(leaves_);
}

void AnimatorRuntime::QueueEvents(const std::vector<Leaf>& leaves) {
    // Cleared before the check, so turning events off also drops those still queued.
    events_.clear();
    if (!owner_.fireEvents) return;
    // In a blend tree only the heaviest clip fires its events.
    for (size_t i = 0; i < leaves.size(); ++i) {
        const Leaf& leaf = leaves[i];
        if (leaf.clip->events.empty()) continue;
        // Ties go to the earlier leaf, so each group has exactly one winner. A heaviest clip
        // without events still silences the lighter ones.
        bool heaviest = true;
        for (size_t j = 0; j < leaves.size() && heaviest; ++j)
            if (j != i && leaves[j].group == leaf.group &&
                (leaves[j].weight > leaf.weight || (leaves[j].weight == leaf.weight && j < i)))
                heaviest = false;
        if (!heaviest) continue;
        float a = leaf.from, b = leaf.to;
        // No time has passed, so there is nothing to fire, except in a state just entered, whose
        // start time itself counts.
        if (a == b && !leaf.fresh) continue;
        const bool backwards = b < a;
        if (backwards) std::swap(a, b);
        const float length = leaf.clip->length;
        // The start of the window is left out because the previous update already covered it: with
        // steps 0.2 to 0.5 and 0.5 to 0.8, an event at 0.5 fires only in the first. A fresh state
        // has no previous update, so its start is included. Playing backwards, the start is the
        // upper end, b.
        auto inWindow = [&](float x) {
            if (backwards) return x >= a && (leaf.fresh ? x <= b : x < b);
            return (leaf.fresh ? x >= a : x > a) && x <= b;
        };
        if (!leaf.clip->IsLooping()) {
            // Time runs on past the end of a clip that does not loop. Once both ends are clamped
            // to 1 the window is empty, so an event on the last frame does not repeat. The lambda
            // sees the new values, as it captures a and b by reference.
            a = std::clamp(a, 0.0f, 1.0f);
            b = std::clamp(b, 0.0f, 1.0f);
            for (const AnimationEvent& e : leaf.clip->events)
                if (inWindow(e.time / length)) events_.push_back({leaf.clip, &e});
            continue;
        }
        // Events are tried once for each cycle the window touches. From 0.9 to 1.2, an event at
        // 0.1 is missed in cycle 0 but found in cycle 1 as 1.1.
        const int k0 = static_cast<int>(std::floor(a));
        const int k1 = std::min(static_cast<int>(std::floor(b)), k0 + kMaxEventLoopsPerUpdate);
        for (int k = k0; k <= k1; ++k)
            for (const AnimationEvent& e : leaf.clip->events)
                if (inWindow(static_cast<float>(k) + e.time / length)) events_.push_back({leaf.clip, &e});
    }
}

void AnimatorRuntime::DispatchEvents(uint32_t generation) {
    // The queue may be refilled by a nested update; work on a copy.
    const std::vector<QueuedEvent> queued = events_;
    GameObject* go = owner_.GetGameObject();
    for (const QueuedEvent& q : queued) {
        const AnimationEvent& e = *q.event;
        Value values[AnimationEvent::kMaxArgs];
        for (size_t i = 0; i < e.args.size() && i < AnimationEvent::kMaxArgs; ++i) {
            const EventArg& a = e.args[i];
            values[i] = a.value;
            if (a.argument == EventArgument::Object) {
                // Object arguments are looked up when the event goes out, first below the animator
                // and then by GameObject::Find.
                Transform* t = a.objectPath.empty() ? nullptr : owner_.GetTransform()->Find(a.objectPath);
                GameObject* target = t ? t->GetGameObject() : GameObject::Find(a.objectPath);
                values[i] = ObjectValue(target);
            }
        }
        const Args args(values[0], values[1]);
        bool received = false;
        // A copy, because a receiver may add or remove components while the loop runs.
        const std::vector<Component*> comps = go->Components();
        for (Component* c : comps) {
            if (!c->IsAlive()) continue;
            const TypeInfo* type = c->GetType();
            // Every living component with a method of this name is called, disabled ones included.
            const MethodInfo* m = type ? type->FindMethod(e.functionName) : nullptr;
            if (!m) continue;
            received = true;
            Runtime::SafeCall(c, m->name.c_str(), [&] { m->call(c, args); });
            if (!Alive(generation)) return;
        }
        if (!received)
            WarnOnce(AnimatorHash("event " + e.functionName),
                     "animation event " + e.functionName + " of clip " + q.clip->GetName() +
                         " has no receiver on " + go->GetName(),
                     LogLevel::Error);
    }
}

void AnimatorRuntime::ApplyCurves(const std::vector<Leaf>& leaves) {
    // Curves do not blend: the heaviest clip that animates a property sets it, so apply lightest first.
    std::vector<const Leaf*> order;
    for (const Leaf& l : leaves)
        if (!l.clip->curves.empty()) order.push_back(&l);
    if (order.empty()) return;
    // Stable, so at equal weight the later leaf, and with it the higher layer, has the last word.
    // The weights compared are those within a layer; the layer's own weight plays no part.
    std::stable_sort(order.begin(), order.end(),
                     [](const Leaf* a, const Leaf* b) { return a->weight < b->weight; });
    CurveWriteContext ctx;
    for (const Leaf* leaf : order) {
        const float t = leaf->clip->ClipTime(leaf->to);
        for (size_t i = 0; i < leaf->clip->curves.size(); ++i) {
            const CurveBinding& cb = leaf->binding->curves[i];
            const float v = leaf->clip->SampleCurve(leaf->clip->curves[i], t);
            if (cb.kind == CurveBinding::Kind::Active) {
                // Sets the active state only when it crosses 0.5, so a steady curve does not
                // repeat the call every update.
                if (GameObject* go = cb.object.Get(); go && go->ActiveSelf() != (v > 0.5f))
                    go->SetActive(v > 0.5f);
                continue;
            }
            Component* comp = cb.component.Get();
            if (!comp || !cb.field) continue;
            // The value takes the JSON type of its field; whole numbers are rounded, so 2.6
            // becomes 3.
            Json j = cb.kind == CurveBinding::Kind::Bool  ? Json(v > 0.5f)
                     : cb.kind == CurveBinding::Kind::Int ? Json(static_cast<int>(std::lround(v)))
                                                          : Json(v);
            cb.field->Read(cb.level->FromObject(comp), j, ctx);
        }
    }
}

// Blends the root movement of the base layer's clips and turns it into world-space deltas, target
// pose and velocities. It reads leaves_, so EvaluatePose must have run for this update.
void AnimatorRuntime::ComputeRootMotion(float dt) {
    Vector3 dp = Vector3::Zero();
    Quaternion dq{0, 0, 0, 0};
    float total = 0;
    for (const Leaf& leaf : leaves_) {
        if (leaf.layer != 0) continue;
        // A state just entered has no earlier time to measure from, so it adds weight but no
        // movement.
        const RootPose d = leaf.fresh ? RootPose{Vector3::Zero(), Quaternion::Identity()}
                                      : leaf.clip->RootDelta(leaf.from, leaf.to);
        dp += d.position * leaf.weight;
        AddScaled(dq, d.rotation, leaf.weight, Quaternion::Identity());
        total += leaf.weight;
    }
    // Missing weight counts as no rotation. With no clips at all this gives identity instead of a
    // zero quaternion that cannot be normalized.
    if (total < 1) AddScaled(dq, Quaternion::Identity(), 1 - total, Quaternion::Identity());
    const Quaternion local = dq.Normalized();
    const Transform* tr = owner_.GetTransform();
    const Quaternion r = tr->Rotation();
    // The blended movement is in the object's own space, so it is scaled and turned into world
    // space first.
    deltaPosition = r * Vector3::Scale(dp, tr->LossyScale());
    rootPosition = tr->Position() + deltaPosition;
    rootRotation = (r * local).Normalized();
    deltaRotation = (rootRotation * Quaternion::Inverse(r)).Normalized();
    if (dt > 0) {
        velocity = deltaPosition / dt;
        float angle;
        Vector3 axis;
        deltaRotation.ToAngleAxis(angle, axis);
        // Takes the short way round: 350 degrees becomes -10, which keeps the angular velocity
        // small.
        if (angle > 180) angle -= 360;
        angularVelocity = axis * (angle * Mathf::Deg2Rad / dt);
    } else {
        velocity = angularVelocity = Vector3::Zero();
    }
}

// Offers the movement first to components that override OnAnimatorMove, which are called even when
// applyRootMotion is off. If none does, the installed handler may take it by returning true;
// otherwise the transform is set here. The state hooks run in every case.
void AnimatorRuntime::HandleRootMotion(uint32_t generation) {
    bool handled = false;
    const std::vector<Component*> comps = owner_.GetGameObject()->Components();
    for (Component* c : comps) {
        if (c == &owner_ || !c->IsAlive() || !c->Enabled() || !c->ImplementsAnimatorMove()) continue;
        Runtime::SafeCall(c, "OnAnimatorMove", [&] { c->OnAnimatorMove(); });
        if (!Alive(generation)) return;
        // The base version marks itself on its first call: only real overrides count.
        if (c->ImplementsAnimatorMove()) handled = true;
    }
    if (!handled && owner_.applyRootMotion) {
        const Animator::RootMotionHandler& handler = RootMotionHandlerSlot();
        bool routed = false;
        if (handler) Runtime::SafeCall(&owner_, "root motion", [&] { routed = handler(owner_); });
        if (!Alive(generation)) return;
        Transform* t = owner_.GetTransform();
        const bool moves =
            !deltaPosition.Equals(Vector3::Zero()) || !deltaRotation.Equals(Quaternion::Identity());
        // rootPosition and rootRotation are absolute, so this replaces any move made since
        // ComputeRootMotion.
        if (!routed && moves) t->SetPositionAndRotation(rootPosition, rootRotation);
    }
    CallStateHooks(false, generation);
}

void AnimatorRuntime::CallStateHooks(bool ik, uint32_t generation) {
    for (size_t l = 0; l < layers_.size() && l < hooks_.size(); ++l) {
        const LayerRuntime& lr = layers_[l];
        for (const Playback* pb : {&lr.current, lr.inTransition ? &lr.next : nullptr}) {
            if (!pb || pb->state < 0 || hooks_[l][static_cast<size_t>(pb->state)].empty()) continue;
            // A hook may change what is playing; the copy keeps the state index and the info of
            // one state together through the loop.
            const Playback playing = *pb;
            const AnimatorStateInfo info = Info(static_cast<int>(l), playing);
            // The size is read again each round, so the loop stays in bounds if a hook changes the
            // list.
            for (size_t i = 0; i < hooks_[l][static_cast<size_t>(playing.state)].size(); ++i) {
                StateHook* h = hooks_[l][static_cast<size_t>(playing.state)][i].get();
                const int layer = static_cast<int>(l);
                if (ik)
                    Runtime::SafeCall(h, "OnStateIK", [&] { h->OnStateIK(&owner_, info, layer); });
                else
                    Runtime::SafeCall(h, "OnStateMove", [&] { h->OnStateMove(&owner_, info, layer); });
                if (!Alive(generation)) return;
            }
        }
    }
}

// Runs the callbacks of all IK layers first and solves once afterwards, so when two layers set the
// same goal the later one wins. Without any IK layer neither hooks nor solvers run.
void AnimatorRuntime::RunIK(uint32_t generation) {
    const AnimatorController* c = controller.Get();
    bool anyPass = false;
    for (size_t l = 0; l < c->layers.size(); ++l) {
        if (!c->layers[l].ikPass) continue;
        anyPass = true;
        const std::vector<Component*> comps = owner_.GetGameObject()->Components();
        for (Component* comp : comps) {
            if (comp == &owner_ || !comp->IsAlive() || !comp->Enabled()) continue;
            const int layer = static_cast<int>(l);
            Runtime::SafeCall(comp, "OnAnimatorIK", [&] { comp->OnAnimatorIK(layer); });
            if (!Alive(generation)) return;
        }
    }
    if (!anyPass) return;
    // Hooks are called for the playing states of every layer, not just those with an IK pass.
    CallStateHooks(true, generation);
    if (!Alive(generation)) return;
    const Avatar* a = avatar.Get();
    // The solvers find their bones by human role, so other avatars get the callbacks but no
    // solving.
    if (!a || !a->IsHuman()) return;
    // The look-at goes first because it turns the spine and with it the arms; the limbs are then
    // solved from where their roots end up.
    SolveLookAt();
    for (AvatarIKGoal g :
         {AvatarIKGoal::LeftFoot, AvatarIKGoal::RightFoot, AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand})
        SolveLimb(g);
}

}  // namespace engine

namespace engine {

// Lists the clips of one state with their weights, using the same walk as the pose. Offset and
// group are passed as 0 because only clip and weight are read from the leaves.
std::vector<AnimatorClipInfo> AnimatorRuntime::ClipInfo(int layer, const Playback& pb, float weight) const {
    std::vector<AnimatorClipInfo> out;
    if (pb.state < 0) return out;
    std::vector<Leaf> leaves;
    const AnimatorState& s =
        controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(pb.state)];
    CollectLeaves(s.motion, weight, pb, 0, layer, 0, leaves);
    for (const Leaf& l : leaves) {
        auto it =
            std::find_if(out.begin(), out.end(), [&](const AnimatorClipInfo& c) { return c.clip == l.clip; });
        // A clip used twice in a tree is listed once: weights 0.3 and 0.2 become 0.5.
        if (it != out.end())
            it->weight += l.weight;
        else
            out.push_back({const_cast<AnimationClip*>(l.clip), l.weight});
    }
    return out;
}

}  // namespace engine
