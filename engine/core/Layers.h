#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    uint32_t value = 0;
    constexpr LayerMask() = default;
    constexpr explicit LayerMask(uint32_t v) : value(v) {}
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
    static constexpr LayerMask All() { return LayerMask(0xffffffffu); }
    static constexpr LayerMask None() { return LayerMask(0u); }
    // Unknown names are skipped.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    bool operator==(const LayerMask&) const = default;
};

// The 32 named physics layers and the tag list, filled from project settings.
class Layers {
public:
    static constexpr int kCount = 32;
    static int NameToLayer(std::string_view name);  // -1 when unknown
    static const std::string& LayerToName(int layer);
    static void SetName(int layer, std::string name);
    static void ClearNames();

    // The layer collision matrix (symmetric; all pairs collide until set). Physics filters contacts,
    // triggers and queries with it.
    static bool Collide(int a, int b);
    static void SetCollide(int a, int b, bool collide);
    static uint32_t CollisionMask(int layer);  // layers that `layer` collides with
    static void ResetCollisions();
};

}  // namespace engine
