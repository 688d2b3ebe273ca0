#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimEnums.h"
#include "engine/core/Asset.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Value.h"
#include "engine/core/Vector3.h"

namespace engine {

struct Vector3Key {
    float time = 0;
    Vector3 value;
};
struct RotationKey {
    float time = 0;
    Quaternion value;
};
struct FloatKey {
    float time = 0;
    float value = 0;
};

// Local rotation (and optionally position) keys of one bone, found by its path below the animator.
struct BoneTrack {
    std::string path;
    std::vector<RotationKey> rotation;
    std::vector<Vector3Key> position;
    KeyInterpolation interpolation = KeyInterpolation::Smooth;
};

// A float written into a registered field of a component below the animator ("enabled", "alpha"),
// or the object's active flag when `property` is "active" and `component` is empty.
struct PropertyCurve {
    std::string path;
    std::string component;
    std::string property;
    std::vector<FloatKey> keys;
    KeyInterpolation interpolation = KeyInterpolation::Linear;
};

enum class EventArgument { None, Bool, Int, Float, String, Object };

// One argument of a clip event.
struct EventArg {
    EventArgument argument = EventArgument::None;
    Value value;             // bool, int, float or string
    std::string objectPath;  // Object: below the animator's object first, then a scene path
};

// A method called by name on every component of the animator's object when playback passes `time`,
// with up to two arguments.
struct AnimationEvent {
    static constexpr size_t kMaxArgs = 2;
    float time = 0;
    std::string functionName;
    std::vector<EventArg> args;
};

// A rigid offset of the character root: where the clip has carried it since its first frame.
struct RootPose {
    Vector3 position;
    Quaternion rotation;
    RootPose Then(const RootPose& next) const {
        return {position + rotation * next.position, rotation * next.rotation};
    }
    RootPose Inverse() const;
};

class AnimationClip : public Asset {
  public:
    float length = 1;  // seconds
    float frameRate = 30;
    WrapMode wrapMode = WrapMode::Once;
    std::vector<BoneTrack> tracks;
    std::vector<Vector3Key> rootPositionKeys;  // character root in the clip's start frame
    std::vector<RotationKey> rootRotationKeys;
    std::vector<AnimationEvent> events;  // sorted by time
    std::vector<PropertyCurve> curves;

    float Length() const { return length; }
    bool IsLooping() const { return wrapMode == WrapMode::Loop || wrapMode == WrapMode::PingPong; }
    bool HasRootMotion() const { return !rootPositionKeys.empty() || !rootRotationKeys.empty(); }
    // Root displacement over one pass, divided by the length.
    Vector3 AverageVelocity() const;

    // Clip seconds for a normalized time: wrapped on loops, clamped otherwise.
    float ClipTime(float normalizedTime) const;
    void SampleTrack(const BoneTrack& track, float clipTime, Vector3* position, Quaternion* rotation) const;
    float SampleCurve(const PropertyCurve& curve, float clipTime) const;
    RootPose SampleRoot(float clipTime) const;
    // Root movement from one normalized time to another in the frame of the first; whole loops
    // in between accumulate, playing backwards gives the inverse.
    RootPose RootDelta(float fromNormalized, float toNormalized) const;

    void AddEvent(AnimationEvent e);
    // Sorts keys and events after building a clip in code.
    void Finish();

    // The JSON form of assets/anim/clips/**.json; null with `error` set when it does not parse.
    static AnimationClip* Parse(const std::string& text, const std::string& source, std::string& error);
};

}  // namespace engine
