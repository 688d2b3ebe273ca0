#pragma once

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

}  // namespace DunorGame::Weapon::Combos
