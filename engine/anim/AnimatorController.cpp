/*
 * Builds an animator controller from JSON text and answers lookups of its parameters, layers,
 * states and clips. Parse() runs a ControllerParser, which reads the parameters first and then
 * each layer: states and nested machines go in before any transition, because a transition stores
 * the index of its target state. Finish() derives hashes, full paths and default transition names
 * from the plain data, and the parser calls it both after the parameters and at the end. Malformed
 * input throws ParseError, which Parse() turns into an error text, whereas a clip that fails to
 * load or an unusable hook type is logged and left out.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <functional>
#include <map>

#include "engine/anim/AnimJson.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/StateHook.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

using namespace animjson;

// Reads the map that Finish() builds, so parameters added or renamed since then are not found
// until it runs again.
int AnimatorController::ParameterIndex(int nameHash) const {
    auto it = parameterIndex_.find(nameHash);
    return it == parameterIndex_.end() ? -1 : it->second;
}

int AnimatorController::LayerIndex(std::string_view name) const {
    // Exact, case-sensitive comparison; if two layers share a name, the first one is returned.
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == name) return static_cast<int>(i);
    return -1;
}

// Finds a state by the hash of its full path, its path within the layer or its short name. "Base
// Layer.Combat.Walk", "Combat.Walk" and "Walk" can all lead to the same state. The result indexes
// that layer's `states`, or is -1, also for a layer out of range.
int AnimatorController::FindState(int layer, int hash) const {
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
    const auto& states = layers[static_cast<size_t>(layer)].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].fullPathHash == hash || states[i].pathHash == hash) return static_cast<int>(i);
    // Short names are tried only after every path has failed. A path match in a later state thus
    // beats a short-name match in an earlier one, and among equal short names the first state
    // wins.
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].nameHash == hash) return static_cast<int>(i);
    return -1;
}

// Gathers the clips of all states, each listed once in order of first appearance.
std::vector<AnimationClip*> AnimatorController::AnimationClips() const {
    std::vector<AnimationClip*> out;
    // A std::function, because the lambda has to call itself to walk nested blend trees.
    std::function<void(const Motion&)> visit = [&](const Motion& m) {
        if (AnimationClip* c = m.clip.Get(); c && std::find(out.begin(), out.end(), c) == out.end())
            out.push_back(c);
        if (m.tree)
            for (const BlendTreeChild& ch : m.tree->children) visit(ch.motion);
    };
    for (const AnimatorLayer& l : layers)
        for (const AnimatorState& s : l.states) visit(s.motion);
    return out;
}

// Has to run again after names, paths or parameters are changed in code, since lookups rely on
// what it derives. Hashes and full paths are recomputed each time, but a path or transition name
// filled in by an earlier call is kept, even if the state has been renamed since.
void AnimatorController::Finish() {
    parameterIndex_.clear();
    for (size_t i = 0; i < parameters.size(); ++i) {
        parameters[i].nameHash = AnimatorHash(parameters[i].name);
        // emplace() keeps the entry already there, so for equal hashes the parameter listed first
        // is the one found.
        parameterIndex_.emplace(parameters[i].nameHash, static_cast<int>(i));
    }
    for (AnimatorLayer& l : layers) {
        for (AnimatorState& s : l.states) {
            // A state without a path is taken to sit directly in the layer, outside any
            // sub-machine.
            if (s.path.empty()) s.path = s.name;
            // For example, layer "Base Layer" and path "Combat.Walk" give "Base
            // Layer.Combat.Walk".
            s.fullPath = l.name + "." + s.path;
            s.nameHash = AnimatorHash(s.name);
            s.pathHash = AnimatorHash(s.path);
            s.fullPathHash = AnimatorHash(s.fullPath);
            s.tagHash = AnimatorHash(s.tag);
            for (AnimatorTransition& t : s.transitions) {
                // Unnamed transitions are called after their ends, as in "Idle -> Walk". A
                // non-negative destination must be a valid index into this layer's states, as it
                // is used without a range check.
                if (t.name.empty() && t.destination >= 0)
                    t.name = s.name + " -> " + l.states[static_cast<size_t>(t.destination)].name;
                t.nameHash = AnimatorHash(t.name);
            }
        }
        for (AnimatorTransition& t : l.anyStateTransitions) {
            if (t.name.empty() && t.destination >= 0)
                t.name = "AnyState -> " + l.states[static_cast<size_t>(t.destination)].name;
            t.nameHash = AnimatorHash(t.name);
        }
    }
}

namespace {

// Maps a text to an enum value by exact match. On failure the error lists the accepted names in
// table order, such as "Float, Int, Bool, Trigger".
template <class E>
E ParseEnum(const std::string& s, std::initializer_list<std::pair<const char*, E>> names,
            const std::string& where) {
    for (const auto& [n, v] : names)
        if (s == n) return v;
    std::string all;
    for (const auto& [n, v] : names) all += (all.empty() ? "" : ", ") + std::string(n);
    throw ParseError(where + ": \"" + s + "\" is not one of " + all);
}

// A transition list set aside until all states of its layer are known.
struct PendingTransitions {
    int owner;  // state index; -1 for the layer's any-state list
    // Points into the parsed document, which must outlive this entry.
    const Json* json;
    std::string where;
    // Keeps its trailing dot, as in "Combat.", so a target name can be appended directly; empty
    // for the layer root.
    std::string machine;  // path of the machine holding the source
};

// Fills one controller from a JSON document in a single run. The members below c_ and source_ are
// working data for the layer being parsed and start afresh with each layer. When a method throws,
// the controller is left half filled, so the caller has to discard it.
class ControllerParser {
  public:
    ControllerParser(AnimatorController& c, std::string source) : c_(c), source_(std::move(source)) {}

    void Run(const Json& j) {
        if (!j.is_object()) throw ParseError("expected an object");
        // The source serves as the name when the document gives none.
        c_.SetName(Text(j, "name", source_));
        if (auto p = j.find("parameters"); p != j.end()) ParseParameters(*p);
        c_.Finish();  // parameter indices for the conditions
        auto layers = j.find("layers");
        if (layers == j.end() || !layers->is_array() || layers->empty())
            throw ParseError("\"layers\" must be a non-empty array");
        for (size_t i = 0; i < layers->size(); ++i) ParseLayer((*layers)[i], i);
        // Now that states and transitions exist, this pass gives them their hashes and names.
        c_.Finish();
    }

  private:
    void ParseParameters(const Json& params) {
        if (!params.is_array()) throw ParseError("\"parameters\" must be an array");
        for (size_t i = 0; i < params.size(); ++i) {
            const Json& p = params[i];
            const std::string where = "parameters[" + std::to_string(i) + "]";
            if (!p.is_object()) throw ParseError(where + ": expected an object");
            AnimatorParameter ap;
            ap.name = Text(p, "name");
            if (ap.name.empty()) throw ParseError(where + ": a parameter needs a name");
            // Names have to be unique because conditions, blend trees and states refer to
            // parameters by name.
            for (const AnimatorParameter& other : c_.parameters)
                if (other.name == ap.name)
                    throw ParseError(where + ": parameter \"" + ap.name + "\" is listed twice");
            ap.type = ParseEnum<AnimatorControllerParameterType>(
                Text(p, "type", "Float"),
                {{"Float", AnimatorControllerParameterType::Float},
                 {"Int", AnimatorControllerParameterType::Int},
                 {"Bool", AnimatorControllerParameterType::Bool},
                 {"Trigger", AnimatorControllerParameterType::Trigger}},
                where + ".type");
            if (auto d = p.find("default"); d != p.end()) {
                // A boolean sets only the bool default, while a number fills all three, so it
                // suits whatever type was declared: 2.7 becomes 2.7, 2 and true.
                if (d->is_boolean())
                    ap.defaultBool = d->get<bool>();
                else if (d->is_number()) {
                    ap.defaultFloat = d->get<float>();
                    // Read as a double, because a float cannot hold every int: 16777217 would come
                    // out as 16777216.
                    ap.defaultInt = static_cast<int>(d->get<double>());
                    ap.defaultBool = ap.defaultFloat != 0;
                } else {
                    throw ParseError(where + ".default: expected a number or true/false");
                }
            }
            c_.parameters.push_back(std::move(ap));
        }
    }

    void ParseLayer(const Json& l, size_t index) {
        const std::string where = "layers[" + std::to_string(index) + "]";
        if (!l.is_object()) throw ParseError(where + ": expected an object");
        // The reference, and layer_ with it, holds only until the next emplace_back, which may
        // move the layers. Each call therefore sets layer_ anew.
        AnimatorLayer& layer = c_.layers.emplace_back();
        // Without a name the first layer becomes "Base Layer", and the one at index 2 "Layer 2".
        layer.name = Text(l, "name", index == 0 ? "Base Layer" : "Layer " + std::to_string(index));
        // Further layers default to weight 0, so they have to be given a weight, in the file or
        // through SetLayerWeight.
        layer.defaultWeight = Number(l, "weight", index == 0 ? 1.0f : 0.0f);
        layer.blending =
            ParseEnum<AnimatorLayerBlendingMode>(Text(l, "blending", "Override"),
                                                 {{"Override", AnimatorLayerBlendingMode::Override},
                                                  {"Additive", AnimatorLayerBlendingMode::Additive}},
                                                 where + ".blending");
        layer.ikPass = Flag(l, "ikPass", index == 0);
        if (auto m = l.find("mask"); m != l.end()) {
            if (!m->is_array()) throw ParseError(where + ".mask: expected an array of bone names");
            for (const Json& b : *m) {
                if (!b.is_string()) throw ParseError(where + ".mask: expected bone names");
                layer.mask.push_back(b.get<std::string>());
            }
        }
        layer_ = &layer;
        // Paths are unique per layer only; two layers may both have a state "Walk".
        paths_.clear();
        machineDefaults_.clear();
        pending_.clear();
        // The layer object itself is read as the root machine, with the same "states",
        // "stateMachines" and "defaultState" keys.
        ParseMachine(l, "", where);
        // Needs the defaults that ParseMachine has just recorded. The root's default may be a
        // state or a sub-machine; one that leads nowhere is an error, while a layer without states
        // simply gets -1.
        layer.defaultState = layer.states.empty() ? -1 : ResolveDestination("", where);
        // Any-state transitions belong to no machine, so their targets are looked up from the
        // layer root.
        if (auto any = l.find("anyState"); any != l.end())
            pending_.push_back({-1, &*any, where + ".anyState", ""});
        // The state list no longer grows from here on, so pointers into it stay valid while
        // transitions are added.
        for (const PendingTransitions& p : pending_) ParseTransitions(p);
    }

    // States of one machine, then its sub-machines; transitions wait until every state exists.
    void ParseMachine(const Json& m, const std::string& prefix, const std::string& where) {
        // The default when the machine names none: its first state or, if it has no states of its
        // own, its first sub-machine.
        std::string firstChild;
        if (auto states = m.find("states"); states != m.end()) {
            if (!states->is_array()) throw ParseError(where + ".states: expected an array");
            for (size_t i = 0; i < states->size(); ++i) {
                const Json& s = (*states)[i];
                const std::string w = where + ".states[" + std::to_string(i) + "]";
                if (!s.is_object()) throw ParseError(w + ": expected an object");
                AnimatorState st;
                st.name = Text(s, "name");
                if (st.name.empty()) throw ParseError(w + ": a state needs a name");
                st.path = prefix + st.name;
                // Only the whole path has to be unique. "Combat.Idle" and "Swim.Idle" can coexist,
                // though the short name "Idle" alone is then ambiguous as a target.
                if (paths_.count(st.path))
                    throw ParseError(w + ": state \"" + st.path + "\" is listed twice");
                st.tag = Text(s, "tag");
                st.speed = Number(s, "speed", 1);
                st.speedParameter = OptionalParameter(s, "speedParameter", w);
                st.cycleOffset = Number(s, "cycleOffset", 0);
                st.cycleOffsetParameter = OptionalParameter(s, "cycleOffsetParameter", w);
                if (auto mo = s.find("motion"); mo != s.end()) st.motion = ParseMotion(*mo, w + ".motion");
                if (auto h = s.find("hooks"); h != s.end()) st.hooks = ParseHooks(*h, w + ".hooks");
                if (firstChild.empty()) firstChild = st.path;
                const int index = static_cast<int>(layer_->states.size());
                // Recorded before the push, because the move empties `st`.
                paths_[st.path] = index;
                layer_->states.push_back(std::move(st));
                if (auto t = s.find("transitions"); t != s.end())
                    pending_.push_back({index, &*t, w + ".transitions", prefix});
            }
        }
        if (auto subs = m.find("stateMachines"); subs != m.end()) {
            if (!subs->is_array()) throw ParseError(where + ".stateMachines: expected an array");
            for (size_t i = 0; i < subs->size(); ++i) {
                const Json& sm = (*subs)[i];
                const std::string w = where + ".stateMachines[" + std::to_string(i) + "]";
                if (!sm.is_object()) throw ParseError(w + ": expected an object");
                std::string name = Text(sm, "name");
                if (name.empty()) throw ParseError(w + ": a state machine needs a name");
                if (firstChild.empty()) firstChild = prefix + name;
                // States of sub-machines go into the same flat list; the nesting lives on only in
                // their paths and in machineDefaults_.
                ParseMachine(sm, prefix + name + ".", w);
            }
        }
        std::string def = Text(m, "defaultState");
        // The key drops the trailing dot: the machine with prefix "Combat." is stored as "Combat",
        // with a value like "Combat.Walk". "defaultState" is thus relative to its own machine, and
        // it may name a nested machine, which TryResolve then follows.
        machineDefaults_[prefix.empty() ? "" : prefix.substr(0, prefix.size() - 1)] =
            def.empty() ? firstChild : prefix + def;
    }

    // Index of the parameter named under `key`, or -1 when the key is absent or empty. An unknown
    // name throws, so -1 always means that none was given. Relies on the first Finish() in Run().
    int OptionalParameter(const Json& s, const char* key, const std::string& where) {
        std::string name = Text(s, key);
        if (name.empty()) return -1;
        int index = c_.ParameterIndex(AnimatorHash(name));
        if (index < 0) throw ParseError(where + "." + key + ": unknown parameter \"" + name + "\"");
        return index;
    }

    // Reads a motion in one of three forms: null for none, a string for a clip path, an object for
    // a blend tree whose children are motions again.
    Motion ParseMotion(const Json& m, const std::string& where) {
        Motion motion;
        if (m.is_null()) return motion;
        if (m.is_string()) {
            std::string error;
            // A clip that cannot be loaded, or an asset of another type, leaves the motion empty
            // instead of rejecting the whole controller.
            auto* clip = dynamic_cast<AnimationClip*>(
                Assets::TryLoad(m.get<std::string>(), typeid(AnimationClip), error));
            if (clip)
                motion.clip = clip;
            else
                Log::Error(source_ + ": " + where + ": " + error);
            return motion;
        }
        if (!m.is_object()) throw ParseError(where + ": expected a clip path or a blend tree");
        auto tree = std::make_shared<BlendTree>();
        tree->type =
            ParseEnum<BlendTreeType>(Text(m, "type", "Simple1D"),
                                     {{"Simple1D", BlendTreeType::Simple1D},
                                      {"SimpleDirectional2D", BlendTreeType::SimpleDirectional2D},
                                      {"FreeformDirectional2D", BlendTreeType::FreeformDirectional2D},
                                      {"FreeformCartesian2D", BlendTreeType::FreeformCartesian2D},
                                      {"Direct", BlendTreeType::Direct}},
                                     where + ".type");
        const bool twoD = tree->type != BlendTreeType::Simple1D && tree->type != BlendTreeType::Direct;
        // Direct trees have no common parameter; each child names its own further down.
        if (tree->type != BlendTreeType::Direct) {
            tree->parameter = OptionalParameter(m, "parameter", where);
            if (tree->parameter < 0) throw ParseError(where + ": a blend tree needs a \"parameter\"");
        }
        if (twoD) {
            tree->parameterY = OptionalParameter(m, "parameterY", where);
            if (tree->parameterY < 0) throw ParseError(where + ": a 2D blend tree needs a \"parameterY\"");
        }
        auto children = m.find("children");
        if (children == m.end() || !children->is_array() || children->empty())
            throw ParseError(where + ": a blend tree needs children");
        for (size_t i = 0; i < children->size(); ++i) {
            const Json& c = (*children)[i];
            const std::string w = where + ".children[" + std::to_string(i) + "]";
            if (!c.is_object()) throw ParseError(w + ": expected an object");
            BlendTreeChild child;
            if (auto mo = c.find("motion"); mo != c.end()) child.motion = ParseMotion(*mo, w + ".motion");
            // Children without thresholds are spaced evenly by their place in the file: 0, 1, 2
            // and so on.
            child.threshold = Number(c, "threshold", static_cast<float>(i));
            if (auto p = c.find("position"); p != c.end()) {
                if (!p->is_array() || p->size() != 2) throw ParseError(w + ".position: expected [x, y]");
                child.position = {NumberAt(*p, 0, w), NumberAt(*p, 1, w)};
            } else if (twoD) {
                throw ParseError(w + ": a 2D blend tree child needs a \"position\"");
            }
            child.timeScale = Number(c, "timeScale", 1);
            if (tree->type == BlendTreeType::Direct) {
                child.directParameter = OptionalParameter(c, "parameter", w);
                if (child.directParameter < 0)
                    throw ParseError(w + ": a direct blend tree child needs a \"parameter\"");
            }
            tree->children.push_back(std::move(child));
        }
        // Puts 1D children in rising threshold order, so 1, 0, 0.5 becomes 0, 0.5, 1. It waits
        // until all are read because the default thresholds come from the file order, and being
        // stable it keeps that order among equals.
        if (tree->type == BlendTreeType::Simple1D)
            std::stable_sort(
                tree->children.begin(), tree->children.end(),
                [](const BlendTreeChild& a, const BlendTreeChild& b) { return a.threshold < b.threshold; });
        motion.tree = std::move(tree);
        return motion;
    }

    std::vector<StateHookDef> ParseHooks(const Json& hooks, const std::string& where) {
        if (!hooks.is_array()) throw ParseError(where + ": expected an array");
        std::vector<StateHookDef> out;
        const TypeInfo* base = TypeRegistry::Of<StateHook>();
        for (size_t i = 0; i < hooks.size(); ++i) {
            const Json& h = hooks[i];
            const std::string w = where + "[" + std::to_string(i) + "]";
            if (!h.is_object()) throw ParseError(w + ": expected an object");
            std::string typeName = Text(h, "type");
            const TypeInfo* type = TypeRegistry::FindByName(typeName);
            // The type must be registered, derive from StateHook and be concrete, as an abstract
            // one could not be instantiated. A bad entry is skipped and the remaining hooks are
            // still read.
            if (!type || !base || !type->IsA(base) || type->IsAbstract()) {
                Log::Error(source_ + ": " + w + ": \"" + typeName + "\" is not a registered state hook type");
                continue;
            }
            StateHookDef def;
            def.type = type;
            auto fields = h.find("fields");
            // Copies the fields, so the definition does not depend on the parsed document. Without
            // "fields" it holds an empty object, never null.
            def.fields = std::make_shared<const Json>(fields != h.end() ? *fields : Json::object());
            out.push_back(std::move(def));
        }
        return out;
    }

    // Turns one waiting list into transitions of its owner, in file order. Runs after all states
    // of the layer exist, so a target may be declared later in the file than its source.
    void ParseTransitions(const PendingTransitions& p) {
        std::vector<AnimatorTransition>* list =
            p.owner < 0 ? &layer_->anyStateTransitions
                        : &layer_->states[static_cast<size_t>(p.owner)].transitions;
        if (!p.json->is_array()) throw ParseError(p.where + ": expected an array");
        for (size_t i = 0; i < p.json->size(); ++i) {
            const Json& t = (*p.json)[i];
            const std::string w = p.where + "[" + std::to_string(i) + "]";
            if (!t.is_object()) throw ParseError(w + ": expected an object");
            AnimatorTransition tr;
            tr.name = Text(t, "name");
            std::string to = Text(t, "to");
            if (to.empty()) throw ParseError(w + ": a transition needs a \"to\"");
            tr.destination = ResolveRelative(to, p.machine, w);
            tr.hasExitTime = Flag(t, "hasExitTime", false);
            tr.exitTime = Number(t, "exitTime", 1);
            // Left out, these settings give a fixed duration of 0.25, no offset, and a transition
            // that may lead back into its own state.
            tr.hasFixedDuration = Flag(t, "fixedDuration", true);
            tr.duration = Number(t, "duration", 0.25f);
            tr.offset = Number(t, "offset", 0);
            tr.canTransitionToSelf = Flag(t, "canTransitionToSelf", true);
            tr.orderedInterruption = Flag(t, "orderedInterruption", true);
            tr.interruptionSource = ParseEnum<TransitionInterruptionSource>(
                Text(t, "interruptionSource", "None"),
                {{"None", TransitionInterruptionSource::None},
                 {"Source", TransitionInterruptionSource::Source},
                 {"Destination", TransitionInterruptionSource::Destination},
                 {"SourceThenDestination", TransitionInterruptionSource::SourceThenDestination},
                 {"DestinationThenSource", TransitionInterruptionSource::DestinationThenSource}},
                w + ".interruptionSource");
            if (auto conds = t.find("conditions"); conds != t.end()) {
                if (!conds->is_array()) throw ParseError(w + ".conditions: expected an array");
                for (size_t k = 0; k < conds->size(); ++k)
                    tr.conditions.push_back(
                        ParseCondition((*conds)[k], w + ".conditions[" + std::to_string(k) + "]"));
            }
            // With neither a condition nor an exit time, nothing would say when the transition
            // should fire.
            if (tr.conditions.empty() && !tr.hasExitTime)
                throw ParseError(w + ": a transition without conditions needs an exit time");
            list->push_back(std::move(tr));
        }
    }

    AnimatorCondition ParseCondition(const Json& c, const std::string& where) {
        if (!c.is_object()) throw ParseError(where + ": expected an object");
        AnimatorCondition cond;
        std::string name = Text(c, "parameter");
        cond.parameter = c_.ParameterIndex(AnimatorHash(name));
        if (cond.parameter < 0) throw ParseError(where + ": unknown parameter \"" + name + "\"");
        // The parameter's type decides both the default mode and which modes are accepted.
        const AnimatorControllerParameterType type = c_.parameters[static_cast<size_t>(cond.parameter)].type;
        const bool flagLike =
            type == AnimatorControllerParameterType::Bool || type == AnimatorControllerParameterType::Trigger;
        cond.mode = ParseEnum<AnimatorConditionMode>(Text(c, "mode", flagLike ? "If" : "Greater"),
                                                     {{"If", AnimatorConditionMode::If},
                                                      {"IfNot", AnimatorConditionMode::IfNot},
                                                      {"Greater", AnimatorConditionMode::Greater},
                                                      {"Less", AnimatorConditionMode::Less},
                                                      {"Equals", AnimatorConditionMode::Equals},
                                                      {"NotEqual", AnimatorConditionMode::NotEqual}},
                                                     where + ".mode");
        const bool modeFlag =
            cond.mode == AnimatorConditionMode::If || cond.mode == AnimatorConditionMode::IfNot;
        const bool modeEq =
            cond.mode == AnimatorConditionMode::Equals || cond.mode == AnimatorConditionMode::NotEqual;
        // Bool and Trigger take only If and IfNot. Int takes Greater, Less, Equals and NotEqual,
        // while Float takes just Greater and Less, since exact equality is unreliable for floats.
        if (modeFlag != flagLike || (modeEq && type != AnimatorControllerParameterType::Int))
            throw ParseError(where + ": mode does not fit the type of parameter \"" + name + "\"");
        cond.threshold = Number(c, "threshold", 0);
        return cond;
    }

    // A state path, a machine path (its default state) or a unique short name; relative paths are
    // tried from the source's machine first, then from the layer root.
    int ResolveRelative(const std::string& to, const std::string& machinePrefix, const std::string& where) {
        // From "Combat." the target "Walk" is tried as "Combat.Walk" first, so a sibling hides a
        // root state of the same name. Enclosing machines are not tried in turn: from "A.B." the
        // paths are "A.B.Walk" and "Walk", but not "A.Walk".
        if (!machinePrefix.empty()) {
            int r = TryResolve(machinePrefix + to, 0);
            if (r >= 0) return r;
        }
        return ResolveDestination(to, where);
    }

    // Index of the state that `to` leads to, looked up from the layer root; throws when there is
    // none, so the result is never negative.
    int ResolveDestination(const std::string& to, const std::string& where) {
        std::string path = to;
        const std::string layerPrefix = layer_->name + ".";
        // rfind from position 0 is a starts-with test. It lets "Base Layer.Walk" be written for
        // "Walk".
        if (path.rfind(layerPrefix, 0) == 0) path = path.substr(layerPrefix.size());
        int r = TryResolve(path, 0);
        if (r >= 0) return r;
        // No path matched, so the text is taken as a short name. The loop goes on after a hit to
        // notice a second one, since picking either would depend on file order.
        int found = -1;
        for (size_t i = 0; i < layer_->states.size(); ++i) {
            if (layer_->states[i].name != path) continue;
            if (found >= 0)
                throw ParseError(where + ": state name \"" + to + "\" is ambiguous; give its path");
            found = static_cast<int>(i);
        }
        if (found < 0) throw ParseError(where + ": no state or state machine \"" + to + "\"");
        return found;
    }

    // Follows a path to a state index, going from a machine to its default as often as needed, or
    // returns -1. With "Combat" defaulting to "Combat.Walk", the path "Combat" yields the index of
    // that state.
    int TryResolve(const std::string& path, int depth) {
        // Bounds the recursion should machine defaults lead round in a circle.
        if (depth > 32) return -1;
        // States are looked up first, so a state wins over a machine with the same path.
        if (auto it = paths_.find(path); it != paths_.end()) return it->second;
        if (auto it = machineDefaults_.find(path); it != machineDefaults_.end() && it->second != path)
            return TryResolve(it->second, depth + 1);
        return -1;
    }

    AnimatorController& c_;
    std::string source_;
    AnimatorLayer* layer_ = nullptr;
    // State path without the layer name, to its index in layer_->states.
    std::map<std::string, int> paths_;
    // Machine path without a trailing dot, to the path of its default state or sub-machine.
    std::map<std::string, std::string> machineDefaults_;
    std::vector<PendingTransitions> pending_;
};

}  // namespace

AnimatorController* AnimatorController::Parse(const std::string& text, const std::string& source,
                                              std::string& error) {
    // Held by a unique_ptr so that a half-filled controller is freed when parsing throws.
    auto controller = std::make_unique<AnimatorController>();
    try {
        // The document is a temporary that lives until Run() returns, as long as the Json pointers
        // in pending_ are used.
        ControllerParser(*controller, source).Run(ParseText(text));
    } catch (const ParseError& e) {
        error = source + ": " + e.what();
        return nullptr;
    }
    // Ownership passes to the caller, and `error` is left untouched on success.
    return controller.release();
}

}  // namespace engine
