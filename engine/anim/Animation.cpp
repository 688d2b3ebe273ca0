/*
 * Plays clips by name and blends them onto the transforms below the component's object. Each clip
 * gets an entry in states_ and, at the same index, a list of bone references in bindings_; fades_
 * refers to states by that index too, so the vectors must grow together and keep their order.
 * Play, CrossFade and Stop only change weights, times and flags. Tick then moves the fades,
 * advances the times and calls Sample, which writes the blended pose.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <unordered_map>

#include "engine/anim/AnimModule.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorRuntime.h"
#include "engine/core/Transform.h"

namespace engine {

float LegacyAnimationState::Length() const {
    const AnimationClip* c = clip.Get();
    return c ? c->length : 0.0f;
}

// Not wrapped: 3 seconds into a 2 second clip gives 1.5. A missing or zero-length clip gives 0.
float LegacyAnimationState::NormalizedTime() const {
    const float l = Length();
    return l > 0 ? time / l : 0.0f;
}

// Adds a state for each listed clip that has none yet and removes nothing, so clips put into the
// public members later are picked up on the next call. Growth can move the states, which
// invalidates pointers obtained from State earlier.
void Animation::EnsureStates() {
    auto has = [&](const AnimationClip* c) {
        return std::any_of(states_.begin(), states_.end(),
                           [&](const LegacyAnimationState& s) { return s.clip.Get() == c; });
    };
    auto add = [&](AnimationClip* c) {
        if (!c || has(c)) return;
        LegacyAnimationState s;
        s.name = c->GetName();
        s.clip = c;
        states_.push_back(std::move(s));
        bindings_.emplace_back();
    };
    add(clip.Get());
    for (const Ref<AnimationClip>& c : clips) add(c.Get());
}

void Animation::AddClip(AnimationClip* c, std::string name) {
    if (!c) return;
    // The listed clips must get their states first. Otherwise the new state would count as the
    // clip's own, and a listed clip could no longer be found by its own name.
    EnsureStates();
    LegacyAnimationState s;
    s.name = std::move(name);
    s.clip = c;
    states_.push_back(std::move(s));
    bindings_.emplace_back();
}

int Animation::GetClipCount() const {
    const_cast<Animation*>(this)->EnsureStates();
    return static_cast<int>(states_.size());
}

LegacyAnimationState* Animation::State(std::string_view name) {
    EnsureStates();
    // When names repeat, the first state wins.
    for (LegacyAnimationState& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

bool Animation::Play() {
    const AnimationClip* c = clip.Get();
    return c && Play(c->GetName());
}

bool Animation::Play(std::string_view name) {
    LegacyAnimationState* target = State(name);
    if (!target) return false;
    fades_.clear();
    for (LegacyAnimationState& s : states_) {
        if (&s == target) continue;
        s.enabled = false;
        s.weight = 0;
        s.time = 0;
    }
    // The target's time is left alone, so playing a clip that is already running does not restart
    // it.
    target->enabled = true;
    target->weight = 1;
    return true;
}

void Animation::CrossFade(std::string_view name, float fadeLength) {
    LegacyAnimationState* target = State(name);
    if (!target) return;
    if (fadeLength <= 0) {
        Play(name);
        return;
    }
    fades_.clear();
    for (size_t i = 0; i < states_.size(); ++i) {
        LegacyAnimationState& s = states_[i];
        if (&s == target) {
            // A clip that is still playing, perhaps fading out, continues from its current time
            // and weight; a stopped one starts over.
            if (!s.enabled) s.time = 0;
            s.enabled = true;
            // The rate covers the full range from 0 to 1: with a fade length of 0.5 it is 2 per
            // second, so a state already at weight 0.5 arrives after 0.25 seconds.
            fades_.push_back({i, 1, 1 / fadeLength});
        } else if (s.enabled) {
            fades_.push_back({i, 0, 1 / fadeLength});
        }
    }
}

void Animation::Stop() {
    fades_.clear();
    for (LegacyAnimationState& s : states_) {
        s.enabled = false;
        s.weight = 0;
        s.time = 0;
    }
}

void Animation::Stop(std::string_view name) {
    if (LegacyAnimationState* s = State(name)) {
        // A fade left behind would raise the weight again, and Sample goes by weight, not by the
        // enabled flag.
        std::erase_if(fades_, [&](const Fade& f) { return &states_[f.state] == s; });
        s->enabled = false;
        s->weight = 0;
        s->time = 0;
    }
}

bool Animation::IsPlaying() const {
    return std::any_of(states_.begin(), states_.end(),
                       [](const LegacyAnimationState& s) { return s.enabled; });
}

bool Animation::IsPlaying(std::string_view name) const {
    for (const LegacyAnimationState& s : states_)
        if (s.name == name) return s.enabled;
    return false;
}

void Animation::Tick(float dt) {
    EnsureStates();
    for (Fade& f : fades_) {
        LegacyAnimationState& s = states_[f.state];
        const float step = f.rate * dt;
        // Clamping makes the weight land exactly on the target, which the equality test that
        // removes finished fades depends on.
        s.weight =
            s.weight < f.target ? std::min(s.weight + step, f.target) : std::max(s.weight - step, f.target);
        if (f.target == 0 && s.weight == 0) {
            s.enabled = false;
            s.time = 0;
        }
    }
    std::erase_if(fades_, [&](const Fade& f) { return states_[f.state].weight == f.target; });
    for (LegacyAnimationState& s : states_) {
        const AnimationClip* c = s.clip.Get();
        if (!s.enabled || !c) continue;
        s.time += dt * s.speed;
        if (c->wrapMode == WrapMode::Once && (s.time >= c->length || s.time < 0)) {
            // A one-shot ends on its last pose and stops.
            s.time = std::clamp(s.time, 0.0f, c->length);
            // Sampled now, while the state still has its weight. Once that is 0 the state no
            // longer contributes, and bones no other clip moves stay in this last pose.
            Sample();
            s.enabled = false;
            s.weight = 0;
            s.time = 0;
        } else if (c->wrapMode == WrapMode::ClampForever) {
            s.time = std::clamp(s.time, 0.0f, c->length);
        }
    }
    Sample();
}

void Animation::Sample() {
    struct Acc {
        Quaternion rotation;
        Vector3 position;
        float rotationWeight = 0, positionWeight = 0;
    };
    std::unordered_map<Transform*, Acc> pose;
    for (size_t i = 0; i < states_.size(); ++i) {
        LegacyAnimationState& s = states_[i];
        const AnimationClip* c = s.clip.Get();
        if (!c || s.weight <= 0) continue;
        auto& binding = bindings_[i];
        // Bones are looked up by path only when the number of tracks differs, which includes the
        // first use.
        if (binding.size() != c->tracks.size()) {
            binding.clear();
            for (const BoneTrack& t : c->tracks)
                binding.emplace_back(FindAnimatedTransform(GetTransform(), t.path));
        }
        const float t = c->ClipTime(c->length > 0 ? s.time / c->length : 0);
        for (size_t k = 0; k < c->tracks.size(); ++k) {
            Transform* bone = binding[k].Get();
            if (!bone) continue;
            Vector3 p = bone->LocalPosition();
            Quaternion q = bone->LocalRotation();
            c->SampleTrack(c->tracks[k], t, &p, &q);
            Acc& a = pose[bone];
            // Running weighted average: each clip pulls the pose by its share of the weight so far.
            if (!c->tracks[k].rotation.empty()) {
                a.rotationWeight += s.weight;
                // True for the first contribution to a bone, which is taken whole. With weights 1,
                // 1 and 2 the later clips pull by 1/2 and 2/4. A lone clip at weight 0.3 therefore
                // still shows its full pose.
                a.rotation = a.rotationWeight == s.weight
                                 ? q
                                 : Quaternion::Slerp(a.rotation, q, s.weight / a.rotationWeight);
            }
            if (!c->tracks[k].position.empty()) {
                a.positionWeight += s.weight;
                a.position = a.positionWeight == s.weight
                                 ? p
                                 : Vector3::Lerp(a.position, p, s.weight / a.positionWeight);
            }
        }
    }
    for (auto& [bone, a] : pose) {
        if (a.rotationWeight > 0) bone->SetLocalRotation(a.rotation);
        if (a.positionWeight > 0) bone->SetLocalPosition(a.position);
    }
}

void Animation::OnEnable() {
    AnimModule::Install(Runtime::Get())->Register(this);
    // Only the first enable can start the default clip; later ones resume the states as they were
    // left.
    if (!autoPlayed_ && playAutomatically) Play();
    autoPlayed_ = true;
}

void Animation::OnDisable() {
    if (AnimModule* m = Runtime::Get().GetModule<AnimModule>()) m->Unregister(this);
}

}  // namespace engine
