/*
 * Moves an animator layer through its states and records which state hooks to call. StepLayer runs
 * one update: it starts the layer or applies a pending request, advances the playbacks, then
 * interrupts, completes or starts a transition. The helpers change the layer's LayerRuntime and
 * append Enter, Update and Exit entries to a list, which DispatchHooks walks in order to make the
 * calls. While a playback is marked fresh it neither advances nor gets an Update entry, so a new
 * state is first seen exactly at its start offset.
 */
#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatorRuntime.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {

// Has playback reached the exit time in this update? Below 1 on a loop it is reached once per pass.
bool ExitTimeReached(const Playback& pb, float exitTime, bool loops) {
    // Here the exit time stays reached once passed, so a transition whose conditions come true
    // later can still leave the state. A fresh playback has no earlier time to compare with.
    if (pb.fresh || !loops || exitTime >= 1) return pb.time >= exitTime;
    // The floors count passes over the exit point, so a rise means it was crossed in this update.
    // With exitTime 0.75, going from 1.70 to 1.80 gives floor(0.95) = 0 and floor(1.05) = 1, which
    // counts; 1.80 to 1.90 stays at 1 and does not. Requiring now >= 0 rules out crossings at
    // negative times.
    const float before = pb.previous - exitTime, now = pb.time - exitTime;
    return now >= 0 && std::floor(before) < std::floor(now);
}

}  // namespace

// A speed parameter scales the state's own speed; a product of 0 freezes the state and a negative
// one plays it backwards.
float AnimatorRuntime::EffectiveSpeed(int layer, int state) const {
    const AnimatorState& s =
        controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    return s.speedParameter >= 0 ? s.speed * ParamFloat(s.speedParameter) : s.speed;
}

// Playback time counts passes of the state, not seconds: 0.02 s at speed 2 in a state 0.8 s long
// adds 0.05.
void AnimatorRuntime::Advance(int layer, Playback& pb, float dt) const {
    // Set before the early return, so a playback that does not move has previous equal to time and
    // crosses no exit time.
    pb.previous = pb.time;
    if (pb.fresh || pb.state < 0) return;
    // The lower bound keeps the division below defined for a motion of length zero.
    const float length = std::max(StateLength(layer, pb.state), 1e-4f);
    pb.time += dt * EffectiveSpeed(layer, pb.state) / length;
}

// All conditions must hold. An empty list holds too, which leaves the exit time, if there is one,
// to decide alone.
bool AnimatorRuntime::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const ParamValue& p = params_[static_cast<size_t>(c.parameter)];
        const float value = ParamFloat(c.parameter);
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = p.b;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !p.b;
                break;
            case AnimatorConditionMode::Greater:
                ok = value > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = value < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // The threshold is cut to a whole number before the comparison, so 2.9 compares as
                // 2.
                ok = p.i == static_cast<int>(c.threshold);
                break;
            case AnimatorConditionMode::NotEqual:
                ok = p.i != static_cast<int>(c.threshold);
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Runs only for a transition that is really taken; testing one in ConditionsHold leaves its
// triggers set. The parameters are not kept per layer, so a trigger cleared here also reads false
// for layers stepped afterwards.
void AnimatorRuntime::ConsumeTriggers(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions) {
        ParamValue& p = params_[static_cast<size_t>(c.parameter)];
        if (p.type == AnimatorControllerParameterType::Trigger) p.b = false;
    }
}

// Returns the first transition in list order that may start now, so the order of the list is its
// priority. The search stops before stopAt, which is compared by address and must therefore come
// from the same list to have an effect. Nothing is changed here; the caller passes the result to
// TakeTransition.
const AnimatorTransition* AnimatorRuntime::FindTransition(int layer,
                                                          const std::vector<AnimatorTransition>& list,
                                                          bool any, const Playback* source,
                                                          const AnimatorTransition* stopAt) const {
    const LayerRuntime& lr = layers_[static_cast<size_t>(layer)];
    const AnimatorLayer& def = controller->layers[static_cast<size_t>(layer)];
    const bool loops =
        source && source->state >= 0 && MotionLoops(def.states[static_cast<size_t>(source->state)].motion);
    for (const AnimatorTransition& t : list) {
        if (&t == stopAt) break;
        // Without skipping the running transition, it could interrupt itself on every update while
        // its conditions still hold.
        if (&t == lr.running || t.destination < 0) continue;
        // An any-state transition also applies while its own destination plays, so this test keeps
        // it from restarting that state, whether it is current or being blended in.
        if (any && !t.canTransitionToSelf &&
            (t.destination == lr.current.state || (lr.inTransition && t.destination == lr.next.state)))
            continue;
        // Any-state searches pass no source, so their transitions with an exit time are never
        // chosen.
        if (t.hasExitTime && (!source || !ExitTimeReached(*source, t.exitTime, loops))) continue;
        if (!ConditionsHold(t)) continue;
        return &t;
    }
    return nullptr;
}

// Callers must have ended any earlier transition first, because the immediate path leaves
// inTransition as it finds it. A null t means a requested cross-fade, which gets no name hash and
// no interruption source.
void AnimatorRuntime::BeginTransition(int layer, int destination, float offset, float seconds,
                                      const AnimatorTransition* t, bool fromAny,
                                      std::vector<HookCall>& calls) {
    LayerRuntime& lr = layers_[static_cast<size_t>(layer)];
    // Previous and current time both start at the offset, so the skipped part does not count as
    // playback that crossed an exit time.
    const Playback dst{destination, offset, offset, true};
    lr.transitionNameHash = t ? t->nameHash : 0;
    lr.interruption = t ? t->interruptionSource : TransitionInterruptionSource::None;
    lr.transitionFromAny = fromAny;
    lr.running = seconds > 0 ? t : nullptr;
    // With no blend time the states swap at once, Exit queued before Enter. In a blend the old
    // state's Exit waits until CompleteTransition or an interruption drops it.
    if (seconds <= 0) {
        calls.push_back({HookCall::Kind::Exit, layer, lr.current});
        lr.current = dst;
        calls.push_back({HookCall::Kind::Enter, layer, dst});
        return;
    }
    lr.next = dst;
    lr.inTransition = true;
    lr.transitionTime = 0;
    lr.transitionDuration = seconds;
    calls.push_back({HookCall::Kind::Enter, layer, dst});
}

void AnimatorRuntime::TakeTransition(int layer, const AnimatorTransition& t, bool fromAny,
                                     std::vector<HookCall>& calls) {
    ConsumeTriggers(t);
    // A duration that is not fixed is a fraction of the current state's length: 0.25 of a 2 s
    // state blends for 0.5 s. This reads lr.current, so TryInterrupt must settle which state is
    // current before calling here.
    const float seconds = t.hasFixedDuration
                              ? t.duration
                              : t.duration * StateLength(layer, layers_[static_cast<size_t>(layer)].current.state);
    BeginTransition(layer, t.destination, t.offset, seconds, &t, fromAny, calls);
}

// The destination keeps its playback time when it becomes current, so the motion continues without
// a jump.
void AnimatorRuntime::CompleteTransition(int layer, std::vector<HookCall>& calls) {
    LayerRuntime& lr = layers_[static_cast<size_t>(layer)];
    calls.push_back({HookCall::Kind::Exit, layer, lr.current});
    lr.current = lr.next;
    lr.next = Playback{};
    lr.inTransition = false;
    lr.running = nullptr;
}

// Any-state transitions are tried first, whatever the interruption setting. The searches need the
// running transition's data, so that is cleared only after one of them has found a replacement.
bool AnimatorRuntime::TryInterrupt(int layer, std::vector<HookCall>& calls) {
    LayerRuntime& lr = layers_[static_cast<size_t>(layer)];
    const AnimatorLayer& def = controller->layers[static_cast<size_t>(layer)];
    const AnimatorTransition* t = FindTransition(layer, def.anyStateTransitions, true, nullptr);
    const bool fromAny = t != nullptr;
    bool fromDestination = false;
    if (!t) {
        // With ordered interruption, only source transitions listed before the running one may
        // replace it. If the running one is not in that list, as with an any-state transition, the
        // whole list is searched.
        const AnimatorTransition* stopAt =
            lr.running && lr.running->orderedInterruption ? lr.running : nullptr;
        auto source = [&] {
            return FindTransition(layer, def.states[static_cast<size_t>(lr.current.state)].transitions, false,
                                  &lr.current, stopAt);
        };
        auto destination = [&] {
            return FindTransition(layer, def.states[static_cast<size_t>(lr.next.state)].transitions, false,
                                  &lr.next);
        };
        switch (lr.interruption) {
            case TransitionInterruptionSource::None:
                break;
            case TransitionInterruptionSource::Source:
                t = source();
                break;
            case TransitionInterruptionSource::Destination:
                t = destination();
                fromDestination = t;
                break;
            case TransitionInterruptionSource::SourceThenDestination:
                t = source();
                if (!t) fromDestination = (t = destination()) != nullptr;
                break;
            case TransitionInterruptionSource::DestinationThenSource:
                fromDestination = (t = destination()) != nullptr;
                if (!t) t = source();
                break;
        }
    }
    if (!t) return false;
    // The state that dominates the blend becomes the source of the new transition.
    const bool keepNext = fromDestination || (fromAny && lr.transitionTime * 2 >= lr.transitionDuration);
    if (keepNext) {
        calls.push_back({HookCall::Kind::Exit, layer, lr.current});
        lr.current = lr.next;
    } else {
        calls.push_back({HookCall::Kind::Exit, layer, lr.next});
    }
    lr.next = Playback{};
    lr.inTransition = false;
    lr.running = nullptr;
    TakeTransition(layer, *t, fromAny, calls);
    return true;
}

// Takes the pending request once. A time of minus infinity means that no time was given, which
// lets a request for the state already playing leave it alone; for another state it starts at 0,
// as NaN does.
void AnimatorRuntime::ApplyRequest(int layer, std::vector<HookCall>& calls) {
    LayerRuntime& lr = layers_[static_cast<size_t>(layer)];
    const LayerRuntime::Request r = lr.request;
    lr.request.active = false;
    const bool keep = std::isinf(r.time) && r.time < 0;
    const float start = keep || std::isnan(r.time) ? 0.0f : r.time;
    if (!r.crossFade || r.duration <= 0) {
        if (keep && r.state == lr.current.state && !lr.inTransition) return;  // already playing: go on
        if (lr.inTransition) calls.push_back({HookCall::Kind::Exit, layer, lr.next});
        calls.push_back({HookCall::Kind::Exit, layer, lr.current});
        lr.inTransition = false;
        lr.running = nullptr;
        lr.next = Playback{};
        lr.current = Playback{r.state, start, start, true};
        calls.push_back({HookCall::Kind::Enter, layer, lr.current});
        return;
    }
    // A cross-fade requested during a blend drops the destination and fades from the current
    // state.
    if (lr.inTransition) {
        calls.push_back({HookCall::Kind::Exit, layer, lr.next});
        lr.inTransition = false;
        lr.next = Playback{};
    }
    const float seconds = r.fixed ? r.duration : r.duration * StateLength(layer, lr.current.state);
    BeginTransition(layer, r.state, start, seconds, nullptr, false, calls);
}

// Makes at most one state change by transition per update. An update that applied a request
// neither searches for transitions nor allows an interruption, so the request is not overridden at
// once.
void AnimatorRuntime::StepLayer(int layer, float dt, std::vector<HookCall>& calls) {
    LayerRuntime& lr = layers_[static_cast<size_t>(layer)];
    const AnimatorLayer& def = controller->layers[static_cast<size_t>(layer)];
    if (def.states.empty()) return;
    if (!lr.started) {
        lr.started = true;
        lr.current.fresh = true;
        calls.push_back({HookCall::Kind::Enter, layer, lr.current});
        // The first update only enters the default playback at its start, unless a request is
        // already waiting to be applied.
        if (!lr.request.active) return;
    }
    // Must come before ApplyRequest, so that only playbacks started from here on count as fresh.
    lr.current.fresh = false;
    lr.next.fresh = false;
    const bool requested = lr.request.active;
    if (requested) ApplyRequest(layer, calls);
    Advance(layer, lr.current, dt);
    if (lr.inTransition) Advance(layer, lr.next, dt);

    if (lr.inTransition) {
        // The absolute value lets a blend finish when dt is negative. A blend requested in this
        // update stays at progress 0.
        if (!lr.next.fresh) lr.transitionTime += std::fabs(dt);
        if (requested || !TryInterrupt(layer, calls)) {
            if (lr.transitionTime >= lr.transitionDuration) CompleteTransition(layer, calls);
        }
    } else if (!requested && !lr.current.fresh && lr.current.state >= 0) {
        const AnimatorTransition* t = FindTransition(layer, def.anyStateTransitions, true, nullptr);
        const bool fromAny = t != nullptr;
        if (!t)
            t = FindTransition(layer, def.states[static_cast<size_t>(lr.current.state)].transitions, false,
                               &lr.current);
        if (t) TakeTransition(layer, *t, fromAny, calls);
    }
    if (!lr.current.fresh) calls.push_back({HookCall::Kind::Update, layer, lr.current});
    if (lr.inTransition && !lr.next.fresh) calls.push_back({HookCall::Kind::Update, layer, lr.next});
}

// Each entry holds a copy of the playback from when it was queued, so an Exit reports the time at
// which its state was left, even though the layer has moved on.
void AnimatorRuntime::DispatchHooks(const std::vector<HookCall>& calls, uint32_t generation) {
    for (const HookCall& call : calls) {
        if (call.playback.state < 0) continue;
        const size_t l = static_cast<size_t>(call.layer), s = static_cast<size_t>(call.playback.state);
        if (l >= hooks_.size() || s >= hooks_[l].size() || hooks_[l][s].empty()) continue;
        const AnimatorStateInfo info = Info(call.layer, call.playback);
        // The list is looked up again and its size read on each round, because a hook may change
        // it.
        for (size_t i = 0; i < hooks_[l][s].size(); ++i) {
            StateHook* h = hooks_[l][s][i].get();
            switch (call.kind) {
                case HookCall::Kind::Enter:
                    Runtime::SafeCall(h, "OnStateEnter", [&] { h->OnStateEnter(&owner_, info, call.layer); });
                    break;
                case HookCall::Kind::Update:
                    Runtime::SafeCall(h, "OnStateUpdate",
                                      [&] { h->OnStateUpdate(&owner_, info, call.layer); });
                    break;
                case HookCall::Kind::Exit:
                    Runtime::SafeCall(h, "OnStateExit", [&] { h->OnStateExit(&owner_, info, call.layer); });
                    break;
            }
            // Once the generation is no longer alive, the remaining entries are dropped.
            if (!Alive(generation)) return;
        }
    }
}

// Gives a default info when there is no controller or state or the layer is out of range. Speed
// and multiplier are reported apart; their product is EffectiveSpeed.
AnimatorStateInfo AnimatorRuntime::Info(int layer, const Playback& pb) const {
    AnimatorStateInfo info;
    const AnimatorController* c = controller.Get();
    if (!c || pb.state < 0 || layer < 0 || layer >= static_cast<int>(c->layers.size())) return info;
    const AnimatorState& s = c->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(pb.state)];
    info.fullPathHash = s.fullPathHash;
    info.pathHash = s.pathHash;
    info.shortNameHash = s.nameHash;
    info.tagHash = s.tagHash;
    info.normalizedTime = pb.time;
    info.length = StateLength(layer, pb.state);
    info.speed = s.speed;
    info.speedMultiplier = s.speedParameter >= 0 ? ParamFloat(s.speedParameter) : 1.0f;
    info.loop = MotionLoops(s.motion);
    return info;
}

// Returns 1 without a state, so a relative duration is then read as seconds.
float AnimatorRuntime::StateLength(int layer, int state) const {
    const AnimatorController* c = controller.Get();
    if (!c || state < 0) return 1;
    return MotionLength(c->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)].motion);
}

}  // namespace engine
