#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class AnimationClip;

// One clip of a legacy player.
struct LegacyAnimationState {
    std::string name;
    Ref<AnimationClip> clip;
    float time = 0;  // seconds
    float speed = 1;
    float weight = 0;
    bool enabled = false;  // playing
    float NormalizedTime() const;
    float Length() const;
};

// A plain clip player without state machines: plays clips by name on the bones below its object,
// with cross-fades. Disabling it freezes the pose where it is.
class Animation : public Behaviour {
  public:
    Ref<AnimationClip> clip;  // the default clip
    std::vector<Ref<AnimationClip>> clips;
    bool playAutomatically = true;

    bool Play();  // the default clip
    bool Play(std::string_view name);
    void CrossFade(std::string_view name, float fadeLength = 0.3f);
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying() const;
    bool IsPlaying(std::string_view name) const;
    // Null when no clip has that name.
    LegacyAnimationState* State(std::string_view name);
    void AddClip(AnimationClip* clip, std::string name);
    int GetClipCount() const;

    // Advances and samples; the animation module calls it each frame.
    void Tick(float dt);

    void OnEnable() override;
    void OnDisable() override;

  private:
    void EnsureStates();
    void Sample();

    std::vector<LegacyAnimationState> states_;
    std::vector<std::vector<Ref<Transform>>> bindings_;  // per state, per track
    struct Fade {
        size_t state;
        float target;
        float rate;  // weight per second
    };
    std::vector<Fade> fades_;
    bool autoPlayed_ = false;
};

}  // namespace engine
