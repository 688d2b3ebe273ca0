/*
 * Loads animation clips from JSON and samples them at a given time. Parse builds a clip and ends
 * with Finish, which sorts keys and events by time; every sampler depends on that order. ClipTime
 * turns normalized time into seconds inside the clip, and the sample functions find the two keys
 * around that time and blend them as the interpolation mode asks. Root motion is sampled apart
 * from the bone tracks, and RootDelta joins such samples into the movement between two normalized
 * times, across loop seams if needed.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/anim/AnimJson.h"

namespace engine {

using namespace animjson;

namespace {

// Tolerance in seconds when testing whether keys reach both ends of a clip.
constexpr float kTimeEpsilon = 1e-5f;
// Bounds the work of RootDelta on a huge time step; whole cycles beyond this count add no
// movement.
constexpr int kMaxWholeLoopsPerDelta = 64;

// When a equals b there is nothing to blend and that key's value holds.
struct Segment {
    size_t a, b;  // key indices
    float s;      // 0..1 between them
};

// Needs at least one key, sorted by time. Times outside the keys hold the first or last one.
template <class Key>
Segment FindSegment(const std::vector<Key>& keys, float t) {
    if (t <= keys.front().time) return {0, 0, 0};
    if (t >= keys.back().time) return {keys.size() - 1, keys.size() - 1, 0};
    // Finds the first key later than t. The checks above guarantee that it exists and is not the
    // first, so a is valid. With keys at 0, 1 and 3 and t = 2 this gives a = 1, b = 2 and s = 0.5.
    // Where keys share a time, a is the last of them, which makes the value jump there.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    size_t b = static_cast<size_t>(it - keys.begin());
    size_t a = b - 1;
    float span = keys[b].time - keys[a].time;
    return {a, b, span > 0 ? (t - keys[a].time) / span : 0};
}

// Neighbours for the smooth spline; a loop whose keys cover the whole clip wraps around.
template <class Key>
void Neighbours(const std::vector<Key>& keys, const Segment& seg, bool wraps, size_t& before, size_t& after) {
    const size_t n = keys.size();
    // When wrapping, the last key stands for the same moment as the first, so it is skipped. With
    // 4 keys, the segment from 0 to 1 takes key 2 as the one before, and the segment from 2 to 3
    // takes key 1 as the one after. Without wrapping, the end key is used twice.
    before = seg.a > 0 ? seg.a - 1 : (wraps && n > 2 ? n - 2 : seg.a);
    after = seg.b + 1 < n ? seg.b + 1 : (wraps && n > 2 ? 1 : seg.b);
}

// Gives p1 at s = 0 and p2 at s = 1; p0 and p3 only shape the slope. The curve can overshoot its
// keys: 0, 1, 1, 0 gives 1.125 at s = 0.5. Key times play no part, so the four points are treated
// as evenly spaced.
float CatmullRom(float p0, float p1, float p2, float p3, float s) {
    const float s2 = s * s, s3 = s2 * s;
    return 0.5f * (2 * p1 + (-p0 + p2) * s + (2 * p0 - 5 * p1 + 4 * p2 - p3) * s2 +
                   (-p0 + 3 * p1 - 3 * p2 + p3) * s3);
}

// Tells whether the spline may borrow neighbours across the loop seam. Keys that stop short of
// either end do not qualify, since the last key would then not meet the first.
template <class Key>
bool Wraps(const std::vector<Key>& keys, bool looping, float length) {
    return looping && keys.size() > 2 && keys.front().time <= kTimeEpsilon &&
           keys.back().time >= length - kTimeEpsilon;
}

// Expects a non-empty key list; the callers check for that. Constant holds the earlier key until
// the next one is reached.
Vector3 SampleVector(const std::vector<Vector3Key>& keys, float t, KeyInterpolation mode, bool wraps) {
    Segment seg = FindSegment(keys, t);
    const Vector3& p1 = keys[seg.a].value;
    const Vector3& p2 = keys[seg.b].value;
    if (seg.a == seg.b || mode == KeyInterpolation::Constant) return p1;
    if (mode == KeyInterpolation::Linear) return Vector3::LerpUnclamped(p1, p2, seg.s);
    size_t i0, i3;
    Neighbours(keys, seg, wraps, i0, i3);
    const Vector3& p0 = keys[i0].value;
    const Vector3& p3 = keys[i3].value;
    return {CatmullRom(p0.x, p1.x, p2.x, p3.x, seg.s), CatmullRom(p0.y, p1.y, p2.y, p3.y, seg.s),
            CatmullRom(p0.z, p1.z, p2.z, p3.z, seg.s)};
}

// q and -q are the same rotation, but blending between opposite signs would take the long way
// round. Flipping the sign where the dot product is negative keeps the path short.
Quaternion SameHemisphere(const Quaternion& q, const Quaternion& ref) {
    return Quaternion::Dot(q, ref) < 0 ? Quaternion{-q.x, -q.y, -q.z, -q.w} : q;
}

Quaternion SampleRotation(const std::vector<RotationKey>& keys, float t, KeyInterpolation mode, bool wraps) {
    Segment seg = FindSegment(keys, t);
    const Quaternion& q1 = keys[seg.a].value;
    if (seg.a == seg.b || mode == KeyInterpolation::Constant) return q1;
    const Quaternion q2 = SameHemisphere(keys[seg.b].value, q1);
    if (mode == KeyInterpolation::Linear) return Quaternion::SlerpUnclamped(q1, q2, seg.s);
    size_t i0, i3;
    Neighbours(keys, seg, wraps, i0, i3);
    // Each outer key is aligned with its own inner neighbour, and q2 was aligned with q1, so all
    // adjacent pairs of the four agree in sign before they are blended component by component.
    const Quaternion q0 = SameHemisphere(keys[i0].value, q1);
    const Quaternion q3 = SameHemisphere(keys[i3].value, q2);
    Quaternion r{CatmullRom(q0.x, q1.x, q2.x, q3.x, seg.s), CatmullRom(q0.y, q1.y, q2.y, q3.y, seg.s),
                 CatmullRom(q0.z, q1.z, q2.z, q3.z, seg.s), CatmullRom(q0.w, q1.w, q2.w, q3.w, seg.s)};
    // Blending the components separately does not preserve unit length, so the result has to be
    // normalized to be a rotation again.
    return r.Normalized();
}

// The match is exact, including case; any other text fails the load.
KeyInterpolation ParseInterpolation(const std::string& s, const std::string& where) {
    if (s == "Linear") return KeyInterpolation::Linear;
    if (s == "Smooth") return KeyInterpolation::Smooth;
    if (s == "Constant") return KeyInterpolation::Constant;
    throw ParseError(where + ": interpolation must be Linear, Smooth or Constant");
}

std::vector<Vector3Key> ParseVectorKeys(const Json& j, const std::string& where) {
    if (!j.is_array()) throw ParseError(where + ": expected an array of [t, x, y, z]");
    std::vector<Vector3Key> keys;
    for (size_t i = 0; i < j.size(); ++i) {
        // Names the entry for error messages, such as tracks[2].position[5].
        const std::string w = where + "[" + std::to_string(i) + "]";
        if (!j[i].is_array() || j[i].size() != 4) throw ParseError(w + ": expected [t, x, y, z]");
        keys.push_back(
            {NumberAt(j[i], 0, w), {NumberAt(j[i], 1, w), NumberAt(j[i], 2, w), NumberAt(j[i], 3, w)}});
    }
    // Still in file order; Finish sorts the keys later. An empty array gives no keys, and the
    // caller decides whether that is acceptable.
    return keys;
}

// [t, x, y, z, w] quaternions, or [t, ex, ey, ez] Euler degrees when `euler`.
std::vector<RotationKey> ParseRotationKeys(const Json& j, bool euler, const std::string& where) {
    if (!j.is_array()) throw ParseError(where + ": expected an array of keys");
    std::vector<RotationKey> keys;
    for (size_t i = 0; i < j.size(); ++i) {
        const std::string w = where + "[" + std::to_string(i) + "]";
        const size_t n = euler ? 4 : 5;
        if (!j[i].is_array() || j[i].size() != n)
            throw ParseError(w + (euler ? ": expected [t, ex, ey, ez]" : ": expected [t, x, y, z, w]"));
        // Quaternions are normalized on load, so rounded numbers in the file still give a unit
        // rotation. Euler angles are converted per key, and blending then works on quaternions in
        // both cases.
        Quaternion q =
            euler ? Quaternion::Euler(NumberAt(j[i], 1, w), NumberAt(j[i], 2, w), NumberAt(j[i], 3, w))
                  : Quaternion{NumberAt(j[i], 1, w), NumberAt(j[i], 2, w), NumberAt(j[i], 3, w),
                               NumberAt(j[i], 4, w)}
                        .Normalized();
        keys.push_back({NumberAt(j[i], 0, w), q});
    }
    return keys;
}

// When both keys are present, "rotation" wins and "euler" is not read.
std::vector<RotationKey> ParseRotations(const Json& obj, const std::string& where) {
    if (auto r = obj.find("rotation"); r != obj.end())
        return ParseRotationKeys(*r, false, where + ".rotation");
    if (auto e = obj.find("euler"); e != obj.end()) return ParseRotationKeys(*e, true, where + ".euler");
    return {};
}

// One argument, from whichever of its keys the object holds; none when it holds none of them.
EventArg ParseEventArg(const Json& e) {
    EventArg a;
    // The order of these tests decides when an object holds several of the keys: with both "int"
    // and "string", only the int is taken.
    if (auto v = e.find("bool"); v != e.end()) {
        a.argument = EventArgument::Bool;
        a.value = Flag(e, "bool", false);
    } else if (v = e.find("int"); v != e.end()) {
        a.argument = EventArgument::Int;
        a.value = Integer(e, "int", 0);
    } else if (v = e.find("float"); v != e.end()) {
        a.argument = EventArgument::Float;
        a.value = Number(e, "float", 0);
    } else if (v = e.find("string"); v != e.end()) {
        a.argument = EventArgument::String;
        a.value = Text(e, "string");
    } else if (v = e.find("object"); v != e.end()) {
        a.argument = EventArgument::Object;
        // Only the path text is stored here; nothing is loaded at this point.
        a.objectPath = Text(e, "object");
    }
    return a;
}

AnimationEvent ParseEvent(const Json& e, const std::string& where) {
    if (!e.is_object()) throw ParseError(where + ": expected an object");
    AnimationEvent ev;
    ev.time = Number(e, "time", 0);
    ev.functionName = Text(e, "function");
    if (ev.functionName.empty()) throw ParseError(where + ": an event needs a \"function\"");
    // Read before looking at "args", so that both forms in one event can be rejected below. An
    // event with "function": "Step" and "int": 3 gets one Int argument, while one with neither
    // form gets none.
    const EventArg single = ParseEventArg(e);
    auto list = e.find("args");
    if (list == e.end()) {
        if (single.argument != EventArgument::None) ev.args.push_back(single);
        return ev;
    }
    if (single.argument != EventArgument::None)
        throw ParseError(where + ": give the arguments either in \"args\" or as one key, not both");
    if (!list->is_array() || list->size() > AnimationEvent::kMaxArgs)
        throw ParseError(where + ".args: expected an array of at most " +
                         std::to_string(AnimationEvent::kMaxArgs) + " arguments");
    // Unlike the event itself, an entry of the list must hold an argument; skipping an empty one
    // would shift those after it. An empty list is accepted.
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& item = (*list)[i];
        const std::string at = where + ".args[" + std::to_string(i) + "]";
        if (!item.is_object()) throw ParseError(at + ": expected an object");
        EventArg a = ParseEventArg(item);
        if (a.argument == EventArgument::None)
            throw ParseError(at + ": expected one of \"bool\", \"int\", \"float\", \"string\", \"object\"");
        ev.args.push_back(std::move(a));
    }
    return ev;
}

// Stable, so keys with equal times keep their file order, and that order decides which value holds
// from that moment on.
template <class Key>
void SortKeys(std::vector<Key>& keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

}  // namespace

// Undoes the pose: the offset is negated and also turned into the inverse rotation's frame. For a
// position of (0, 0, 2) without rotation the result is (0, 0, -2).
RootPose RootPose::Inverse() const {
    Quaternion inv = Quaternion::Inverse(rotation);
    return {inv * (position * -1.0f), inv};
}

// Net displacement over the whole clip, seen from the starting pose and divided by the length: 3
// units in 2 seconds give 1.5 per second. Detours between the ends do not count, and a clip with
// only rotation keys gives zero.
Vector3 AnimationClip::AverageVelocity() const {
    if (length <= 0 || rootPositionKeys.empty()) return Vector3::Zero();
    RootPose d = SampleRoot(0).Inverse().Then(SampleRoot(length));
    return d.position / length;
}

float AnimationClip::ClipTime(float normalizedTime) const {
    if (length <= 0) return 0;
    if (wrapMode == WrapMode::Loop) {
        // Subtracting the floor also handles negative time: -0.25 becomes 0.75. Exactly 1 becomes
        // 0, the start of the next cycle.
        float f = normalizedTime - std::floor(normalizedTime);
        return f * length;
    }
    if (wrapMode == WrapMode::PingPong) {
        // One full round is 2 units long: 1.25 maps to 0.75 on the way back. Negative time mirrors
        // positive time.
        float f = std::fmod(std::fabs(normalizedTime), 2.0f);
        return (f <= 1 ? f : 2 - f) * length;
    }
    return std::clamp(normalizedTime, 0.0f, 1.0f) * length;
}

// An output whose track has no keys is left untouched, so a caller can fill it beforehand with the
// bone's current value. A null output is skipped.
void AnimationClip::SampleTrack(const BoneTrack& track, float t, Vector3* position,
                                Quaternion* rotation) const {
    if (rotation && !track.rotation.empty())
        *rotation = SampleRotation(track.rotation, t, track.interpolation,
                                   Wraps(track.rotation, IsLooping(), length));
    if (position && !track.position.empty())
        *position =
            SampleVector(track.position, t, track.interpolation, Wraps(track.position, IsLooping(), length));
}

// A curve without keys evaluates to 0; otherwise it follows the same rules as the vector and
// rotation samplers.
float AnimationClip::SampleCurve(const PropertyCurve& curve, float t) const {
    if (curve.keys.empty()) return 0;
    Segment seg = FindSegment(curve.keys, t);
    const float v1 = curve.keys[seg.a].value, v2 = curve.keys[seg.b].value;
    if (seg.a == seg.b || curve.interpolation == KeyInterpolation::Constant) return v1;
    if (curve.interpolation == KeyInterpolation::Linear) return v1 + (v2 - v1) * seg.s;
    size_t i0, i3;
    Neighbours(curve.keys, seg, Wraps(curve.keys, IsLooping(), length), i0, i3);
    return CatmullRom(curve.keys[i0].value, v1, v2, curve.keys[i3].value, seg.s);
}

// Blends linearly and does not wrap, since RootDelta handles the loop seam itself. A channel
// without keys gives a zero position or an identity rotation.
RootPose AnimationClip::SampleRoot(float t) const {
    RootPose p{Vector3::Zero(), Quaternion::Identity()};
    if (!rootPositionKeys.empty())
        p.position = SampleVector(rootPositionKeys, t, KeyInterpolation::Linear, false);
    if (!rootRotationKeys.empty())
        p.rotation = SampleRotation(rootRotationKeys, t, KeyInterpolation::Linear, false);
    return p;
}

// Movement between two normalized times, expressed relative to the root pose at the start of the
// interval. The whole part of each time counts completed loops.
RootPose AnimationClip::RootDelta(float from, float to) const {
    const RootPose none{Vector3::Zero(), Quaternion::Identity()};
    if (!HasRootMotion() || length <= 0 || from == to) return none;
    // Playing backwards is the inverse of the same interval played forwards; the swapped call
    // cannot come back here.
    if (to < from) return RootDelta(to, from).Inverse();
    if (wrapMode != WrapMode::Loop) {
        // Times outside 0 to 1 are clamped, so no movement is added once the clip has run past its
        // end.
        return SampleRoot(std::clamp(from, 0.0f, 1.0f) * length)
            .Inverse()
            .Then(SampleRoot(std::clamp(to, 0.0f, 1.0f) * length));
    }
    const float cycleFrom = std::floor(from), cycleTo = std::floor(to);
    const RootPose start = SampleRoot((from - cycleFrom) * length);
    const RootPose end = SampleRoot((to - cycleTo) * length);
    if (cycleFrom == cycleTo) return start.Inverse().Then(end);
    // The interval crosses at least one seam, so it is put together from pieces. From 0.75 to 2.25
    // that is the rest of the first cycle, one whole cycle and then the first quarter of the last.
    // Comparing the two end poses directly would drop the distance covered by completed loops.
    const RootPose first = SampleRoot(0), last = SampleRoot(length);
    const RootPose cycle = first.Inverse().Then(last);
    RootPose d = start.Inverse().Then(last);
    const int whole = std::min(static_cast<int>(cycleTo - cycleFrom) - 1, kMaxWholeLoopsPerDelta);
    for (int i = 0; i < whole; ++i) d = d.Then(cycle);
    return d.Then(first.Inverse().Then(end));
}

void AnimationClip::AddEvent(AnimationEvent e) {
    // Inserts after events with the same time, so they keep the order in which they were added.
    // The list must already be sorted.
    auto it = std::upper_bound(events.begin(), events.end(), e.time,
                               [](float t, const AnimationEvent& x) { return t < x.time; });
    events.insert(it, std::move(e));
}

// Has to run after the last key was added, because the key search is a binary search and AddEvent
// relies on sorted events.
void AnimationClip::Finish() {
    for (BoneTrack& t : tracks) {
        SortKeys(t.rotation);
        SortKeys(t.position);
    }
    for (PropertyCurve& c : curves) SortKeys(c.keys);
    SortKeys(rootPositionKeys);
    SortKeys(rootRotationKeys);
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

AnimationClip* AnimationClip::Parse(const std::string& text, const std::string& source, std::string& error) {
    // Owned here until the end, so a failure at any point frees the half-built clip.
    auto clip = std::make_unique<AnimationClip>();
    try {
        Json j = ParseText(text);
        if (!j.is_object()) throw ParseError("expected an object");
        clip->SetName(Text(j, "name", source));
        clip->length = Number(j, "length", 1);
        if (clip->length <= 0) throw ParseError("\"length\" must be above 0");
        clip->frameRate = Number(j, "frameRate", 30);
        // A file can only choose between Loop and Once; the other wrap modes are not read from
        // JSON.
        clip->wrapMode = Flag(j, "loop", false) ? WrapMode::Loop : WrapMode::Once;
        // Applies to tracks that do not set their own mode. Curves ignore it and default to
        // Linear, and root motion is always sampled linearly.
        const KeyInterpolation defaultMode =
            ParseInterpolation(Text(j, "interpolation", "Smooth"), "interpolation");
        if (auto tracks = j.find("tracks"); tracks != j.end()) {
            if (!tracks->is_array()) throw ParseError("\"tracks\" must be an array");
            for (size_t i = 0; i < tracks->size(); ++i) {
                const Json& t = (*tracks)[i];
                const std::string where = "tracks[" + std::to_string(i) + "]";
                if (!t.is_object()) throw ParseError(where + ": expected an object");
                BoneTrack track;
                track.path = Text(t, "path");
                if (track.path.empty()) throw ParseError(where + ": a track needs a \"path\"");
                track.interpolation = t.contains("interpolation")
                                          ? ParseInterpolation(Text(t, "interpolation"), where)
                                          : defaultMode;
                track.rotation = ParseRotations(t, where);
                if (auto p = t.find("position"); p != t.end())
                    track.position = ParseVectorKeys(*p, where + ".position");
                // One channel is enough, but a track with neither would move nothing and is
                // rejected.
                if (track.rotation.empty() && track.position.empty())
                    throw ParseError(where + ": a track needs keys");
                clip->tracks.push_back(std::move(track));
            }
        }
        if (auto root = j.find("rootMotion"); root != j.end()) {
            if (!root->is_object()) throw ParseError("\"rootMotion\" must be an object");
            if (auto p = root->find("position"); p != root->end())
                clip->rootPositionKeys = ParseVectorKeys(*p, "rootMotion.position");
            clip->rootRotationKeys = ParseRotations(*root, "rootMotion");
        }
        if (auto curves = j.find("curves"); curves != j.end()) {
            if (!curves->is_array()) throw ParseError("\"curves\" must be an array");
            for (size_t i = 0; i < curves->size(); ++i) {
                const Json& c = (*curves)[i];
                const std::string where = "curves[" + std::to_string(i) + "]";
                PropertyCurve curve;
                curve.path = Text(c, "path");
                curve.component = Text(c, "component");
                curve.property = Text(c, "property");
                // Only the property is required; the path and the component may be empty.
                if (curve.property.empty()) throw ParseError(where + ": a curve needs a \"property\"");
                curve.interpolation = ParseInterpolation(Text(c, "interpolation", "Linear"), where);
                auto keys = c.find("keys");
                if (keys == c.end() || !keys->is_array() || keys->empty())
                    throw ParseError(where + ": a curve needs keys");
                for (size_t k = 0; k < keys->size(); ++k) {
                    const std::string w = where + ".keys[" + std::to_string(k) + "]";
                    // Each key is a pair of time and value.
                    curve.keys.push_back({NumberAt((*keys)[k], 0, w), NumberAt((*keys)[k], 1, w)});
                }
                clip->curves.push_back(std::move(curve));
            }
        }
        if (auto events = j.find("events"); events != j.end()) {
            if (!events->is_array()) throw ParseError("\"events\" must be an array");
            for (size_t i = 0; i < events->size(); ++i)
                clip->events.push_back(ParseEvent((*events)[i], "events[" + std::to_string(i) + "]"));
        }
        clip->Finish();
    } catch (const ParseError& e) {
        // Puts the source in front of the message, as in "walk.json: tracks[2]: a track needs
        // keys". Only ParseError is turned into error text here.
        error = source + ": " + e.what();
        return nullptr;
    }
    // Ownership passes to the caller.
    return clip.release();
}

}  // namespace engine
