#pragma once

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace DunorGame::Weapon::Combos {

// A value a boost raises. The unboosted value is taken when the boost first writes it in a run, and
// taken again whenever someone else wrote it meanwhile (an upgrade re-applied mid-run); the stop gives
// the unboosted value back only while the boosted one still stands, so that such an upgrade is kept.
template <class T>
class BoostedValue {
  public:
    // The unboosted value, given what stands now.
    const T& Base(const T& current) {
        if (!held_ || !(current == written_)) original_ = current;
        held_ = true;
        return original_;
    }
    void Wrote(const T& value) { written_ = value; }
    bool Held() const { return held_; }
    // What the stop leaves: the unboosted value, or another writer's.
    T Restore(const T& current) {
        const bool ours = held_ && current == written_;
        held_ = false;
        return ours ? original_ : current;
    }

  private:
    T original_{};
    T written_{};
    bool held_ = false;
};

// The values several boosts may scale at once.
enum class Scaled { WeaponDamage, SpeedMults, AirSpeed };

// A value that boosts scale by factors: it reads its base times every running boost's factor, whatever
// the order of their starts and stops, so that a rage and a damage boost on one weapon unwind to the
// unboosted damage. A write by anyone else (an upgrade re-applied) becomes the new base. Kept by the
// ids of the target and the boosts, so a destroyed boost's factor is dropped.
template <class T>
class ScaledValue {
  public:
    // Sets the owner's factor; returns the value to write.
    static T Scale(const engine::Object& target, Scaled what, const T& current, const engine::Object& owner,
                   float factor) {
        Stack& s = Stacks()[Key(target, what)];
        Track(s, current);
        auto it = std::find_if(s.factors.begin(), s.factors.end(),
                               [&](const auto& f) { return f.first == owner.Id(); });
        if (it == s.factors.end())
            s.factors.emplace_back(owner.Id(), factor);
        else
            it->second = factor;
        return Write(s);
    }
    // Drops the owner's factor; returns the value to write (the base once nothing scales it).
    static T Unscale(const engine::Object& target, Scaled what, const T& current,
                     const engine::Object& owner) {
        auto found = Stacks().find(Key(target, what));
        if (found == Stacks().end()) return current;
        Stack& s = found->second;
        Track(s, current);
        std::erase_if(s.factors, [&](const auto& f) { return f.first == owner.Id(); });
        const T value = Write(s);
        if (s.factors.empty()) Stacks().erase(found);
        return value;
    }
    // The value without any boost.
    static T Base(const engine::Object& target, Scaled what, const T& current) {
        auto found = Stacks().find(Key(target, what));
        return found == Stacks().end() || !(found->second.written == current) ? current : found->second.base;
    }

  private:
    using Id = std::tuple<uint32_t, uint32_t, int>;
    struct Stack {
        T base{};
        T written{};
        bool fresh = true;
        std::vector<std::pair<engine::ObjectId, float>> factors;
    };
    static std::map<Id, Stack>& Stacks() {
        static std::map<Id, Stack> stacks;
        return stacks;
    }
    static Id Key(const engine::Object& target, Scaled what) {
        return {target.Id().index, target.Id().generation, static_cast<int>(what)};
    }
    static void Track(Stack& s, const T& current) {
        if (s.fresh || !(current == s.written)) s.base = current;
        s.fresh = false;
        std::erase_if(s.factors, [](const auto& f) { return !engine::Object::IsAliveId(f.first); });
    }
    static T Write(Stack& s) {
        float k = 1;
        for (const auto& f : s.factors) k *= f.second;
        s.written = s.base * k;
        return s.written;
    }
};

}  // namespace DunorGame::Weapon::Combos
