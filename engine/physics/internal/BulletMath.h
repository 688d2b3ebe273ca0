#pragma once

// Internal to engine/physics. Our frame and Bullet's use the same component formulas (textbook
// quaternions and cross products), so values map one to one.

#include <bit>
#include <cmath>
#include <cstdint>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"

namespace engine {

inline btVector3 ToBt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vector3 FromBt(const btVector3& v) {
    return Vector3{v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion{q.x(), q.y(), q.z(), q.w()};
}

inline btTransform MakePose(const Vector3& p, const Quaternion& q) {
    return btTransform(ToBt(q), ToBt(p));
}
// World position and rotation of a transform, without scale.
inline btTransform PoseOf(const Transform& t) {
    return MakePose(t.Position(), t.Rotation());
}

// Equal within float noise (a turn of q or -q is the same).
inline bool SamePose(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-10f &&
           std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-6f;
}

// Bullet's filter words are int; our masks are uint32 with layer 31 as the sign bit.
inline int ToFilter(uint32_t bits) {
    return std::bit_cast<int>(bits);
}
inline uint32_t FromFilter(int bits) {
    return std::bit_cast<uint32_t>(bits);
}

inline uint32_t LayerBit(int layer) {
    return layer >= 0 && layer < 32 ? (1u << layer) : 0u;
}

}  // namespace engine
