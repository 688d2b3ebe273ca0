#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimEnums.h"
#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

namespace engine {

class AnimationClip;
class TypeInfo;
struct BlendTree;

struct AnimatorParameter {
    std::string name;
    int nameHash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    int parameter = -1;  // index into the controller's parameters
    float threshold = 0;
};

struct AnimatorTransition {
    std::string name;  // "Idle -> Walk" unless given
    int nameHash = 0;
    int destination = -1;  // state index within the layer
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // normalized time of the source state
    bool hasFixedDuration = true;
    float duration = 0.25f;  // seconds, or a fraction of the source state's length
    float offset = 0;        // normalized start time of the destination
    TransitionInterruptionSource interruptionSource = TransitionInterruptionSource::None;
    bool orderedInterruption = true;  // from the source: only transitions listed before this one cut in
    bool canTransitionToSelf = true;  // any-state transitions only
};

// A clip, a blend tree, or nothing (an empty state lasts one second).
struct Motion {
    Ref<AnimationClip> clip;
    std::shared_ptr<BlendTree> tree;
    bool Empty() const { return !clip.WasSet() && !tree; }
};

struct BlendTreeChild {
    Motion motion;
    float threshold = 0;  // 1D
    Vector2 position;     // 2D
    float timeScale = 1;
    int directParameter = -1;  // Direct trees: the weight
};

struct BlendTree {
    BlendTreeType type = BlendTreeType::Simple1D;
    int parameter = -1;
    int parameterY = -1;
    std::vector<BlendTreeChild> children;
};

// The weight of each child for the blend parameters (x, y); `direct` gives the children's weights
// of a Direct tree. 1D and 2D weights sum to 1.
void BlendTreeWeights(const BlendTree& tree, float x, float y, const float* direct, std::vector<float>& out);

// A hook type and the field values each animator's instance starts with.
struct StateHookDef {
    const TypeInfo* type = nullptr;
    std::shared_ptr<const nlohmann::ordered_json> fields;
};

struct AnimatorState {
    std::string name;
    std::string path;      // within the layer: "Locomotion.Run"
    std::string fullPath;  // "Base Layer.Locomotion.Run"
    int nameHash = 0, pathHash = 0, fullPathHash = 0, tagHash = 0;
    std::string tag;
    Motion motion;
    float speed = 1;
    int speedParameter = -1;  // float multiplier of speed
    float cycleOffset = 0;
    int cycleOffsetParameter = -1;
    std::vector<AnimatorTransition> transitions;
    std::vector<StateHookDef> hooks;
};

struct AnimatorLayer {
    std::string name;
    float defaultWeight = 1;
    AnimatorLayerBlendingMode blending = AnimatorLayerBlendingMode::Override;
    std::vector<std::string> mask;  // bone names; each covers its descendants; empty: every bone
    bool ikPass = false;
    int defaultState = -1;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;
};

// Parameters and layers of state machines. Sub-state machines are flattened into their layer; a
// state keeps its full path ("Base Layer.Locomotion.Run").
class AnimatorController : public Asset {
  public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    int ParameterIndex(int nameHash) const;
    int LayerIndex(std::string_view name) const;
    // By full path, layer path or short name hash; -1 when the layer has no such state.
    int FindState(int layer, int hash) const;
    // Every clip the states use, each once.
    std::vector<AnimationClip*> AnimationClips() const;

    // Call after building a controller in code: indexes parameters and hashes names.
    void Finish();

    // The JSON form of assets/anim/controllers/*.json. Clips load through Assets; a missing clip or
    // hook type is logged and left out, a structural error fails the whole controller.
    static AnimatorController* Parse(const std::string& text, const std::string& source, std::string& error);

  private:
    std::unordered_map<int, int> parameterIndex_;
};

}  // namespace engine
