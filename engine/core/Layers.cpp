/*
 * Holds the layer names and the collision matrix, each in a function-local static that is filled
 * on first use. A matrix row is a bit mask in which bit b of row a says whether a and b collide.
 * SetCollide writes both rows of a pair, so readers need only one.
 */
#include "engine/core/Layers.h"

#include <array>

namespace engine {

namespace {
std::array<std::string, Layers::kCount>& Names() {
    static std::array<std::string, Layers::kCount> names = [] {
        std::array<std::string, Layers::kCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        // Slot 3 and those from 6 up stay empty, which means unnamed.
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
std::array<uint32_t, Layers::kCount>& Matrix() {
    static std::array<uint32_t, Layers::kCount> m = [] {
        std::array<uint32_t, Layers::kCount> a;
        a.fill(0xffffffffu);
        return a;
    }();
    return m;
}
}  // namespace

bool Layers::Collide(int a, int b) {
    if (a < 0 || a >= kCount || b < 0 || b >= kCount) return false;
    return (Matrix()[a] >> b) & 1u;
}

void Layers::SetCollide(int a, int b, bool collide) {
    if (a < 0 || a >= kCount || b < 0 || b >= kCount) return;
    auto& m = Matrix();
    if (collide) {
        // For layers 4 and 5 this sets bit 5 of row 4 and bit 4 of row 5.
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    } else {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    }
}

uint32_t Layers::CollisionMask(int layer) { return layer >= 0 && layer < kCount ? Matrix()[layer] : 0; }

void Layers::ResetCollisions() { Matrix().fill(0xffffffffu); }

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t v = 0;
    for (auto n : names) {
        int l = Layers::NameToLayer(n);
        if (l >= 0) v |= 1u << l;
    }
    return LayerMask(v);
}

int Layers::NameToLayer(std::string_view name) {
    // An empty name would otherwise match the first unnamed slot.
    if (name.empty()) return -1;
    auto& n = Names();
    for (int i = 0; i < kCount; ++i)
        if (n[i] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    // Static because the function returns a reference.
    static const std::string empty;
    if (layer < 0 || layer >= kCount) return empty;
    return Names()[layer];
}

void Layers::SetName(int layer, std::string name) {
    if (layer >= 0 && layer < kCount) Names()[layer] = std::move(name);
}

void Layers::ClearNames() {
    for (auto& n : Names()) n.clear();
}

}  // namespace engine
