#pragma once

#include <string_view>

namespace engine {

class AnimationClip;

// The stable 32-bit id of a parameter, state, tag or layer name (FNV-1a); equal names give equal
// ids in every run.
int AnimatorHash(std::string_view name);

struct AnimatorStateInfo {
    int fullPathHash = 0;   // "Base Layer.Locomotion.Run"
    int pathHash = 0;       // "Locomotion.Run"
    int shortNameHash = 0;  // "Run"
    int tagHash = 0;
    // Grows past 1 while a looping state keeps playing; the fraction is the position in the loop.
    float normalizedTime = 0;
    float length = 0;  // seconds of one pass at speed 1
    float speed = 1;
    float speedMultiplier = 1;
    bool loop = false;

    bool IsName(std::string_view name) const {
        const int h = AnimatorHash(name);
        return h == fullPathHash || h == shortNameHash || h == pathHash;
    }
    bool IsTag(std::string_view tag) const { return AnimatorHash(tag) == tagHash; }
};

struct AnimatorTransitionInfo {
    int nameHash = 0;
    float normalizedTime = 0;  // progress 0..1
    float duration = 0;        // seconds
    bool anyState = false;
    bool IsName(std::string_view name) const { return AnimatorHash(name) == nameHash; }
};

struct AnimatorClipInfo {
    AnimationClip* clip = nullptr;
    float weight = 0;
};

}  // namespace engine
