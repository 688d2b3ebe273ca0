#pragma once

// Internal to engine/physics: the key of an unordered pair of objects, shared by the 3D and 2D
// contact bookkeeping.

#include <cstdint>
#include <functional>

#include "engine/core/Object.h"

namespace engine::contact_pairs {

// An object id as one number: index above, generation below.
inline uint64_t Pack(ObjectId id) {
    return (uint64_t(id.index) << 32) | id.generation;
}

// Lower packed id first.
struct PairKey {
    uint64_t a, b;
    bool operator==(const PairKey&) const = default;
};
struct PairKeyHash {
    size_t operator()(const PairKey& k) const noexcept {
        return std::hash<uint64_t>()(k.a * 0x9e3779b97f4a7c15ull ^ k.b);
    }
};
inline PairKey KeyOf(ObjectId a, ObjectId b) {
    const uint64_t x = Pack(a), y = Pack(b);
    return x < y ? PairKey{x, y} : PairKey{y, x};
}

}  // namespace engine::contact_pairs
