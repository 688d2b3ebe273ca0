/*
 * Converts between humanoid bone values and their names through one shared table, and hashes
 * animator names to integers.
 */
#include "engine/anim/AnimEnums.h"

#include <cstdint>
#include <cstring>

#include "engine/anim/AnimatorStateInfo.h"

namespace engine {

namespace {
// Indexed by the enum value, so the order must match HumanBodyBones exactly.
constexpr const char* kHumanBoneNames[kHumanBoneCount] = {
    "Hips",          "Spine",         "Chest",         "UpperChest",    "Neck",
    "Head",          "LeftShoulder",  "LeftUpperArm",  "LeftLowerArm",  "LeftHand",
    "RightShoulder", "RightUpperArm", "RightLowerArm", "RightHand",     "LeftUpperLeg",
    "LeftLowerLeg",  "LeftFoot",      "LeftToes",      "RightUpperLeg", "RightLowerLeg",
    "RightFoot",     "RightToes",     "LeftEye",       "RightEye",      "Jaw",
};
}  // namespace

const char* HumanBoneName(HumanBodyBones bone) {
    const int i = static_cast<int>(bone);
    return i >= 0 && i < kHumanBoneCount ? kHumanBoneNames[i] : nullptr;
}

// A linear, case-sensitive search. On a miss, out is left untouched; name must not be null.
bool HumanBoneFromName(const char* name, HumanBodyBones& out) {
    for (int i = 0; i < kHumanBoneCount; ++i) {
        if (std::strcmp(kHumanBoneNames[i], name) == 0) {
            out = static_cast<HumanBodyBones>(i);
            return true;
        }
    }
    return false;
}

// 32-bit FNV-1a over the bytes. The arithmetic is unsigned so that it wraps; the result may be
// negative.
int AnimatorHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

}  // namespace engine
