#pragma once

#include <string>

#include "engine/core/Exceptions.h"
#include "engine/core/Ref.h"

namespace DunorGame::GlobalComponent {

// Which instance a manager class keeps when several are created.
enum class SingletonRule { FirstWins, LastWins };

// The class-wide instance of a manager, recorded when an instance is created (its Awake). The slot is
// a handle, so the instance reads as none as soon as it is destroyed, by itself or with its scene
// when that unloads; the next instance created then takes the place, whichever the rule.
template <class T, SingletonRule Rule>
class Singleton {
  public:
    // True when `candidate` is the instance afterwards.
    static bool Record(T* candidate) {
        T* current = slot_.Get();
        if (Rule == SingletonRule::FirstWins && current && current != candidate) return false;
        slot_ = candidate;
        return true;
    }
    // For OnDestroy: forgets `instance` when it is the recorded one.
    static void Forget(const T* instance) {
        if (instance && slot_.Get() == instance) slot_.Reset();
    }
    static T* Get() { return slot_.Get(); }
    static bool Has() { return slot_.Get() != nullptr; }
    // The instance, or an exception with the accessor's text when there is none.
    static T& Require(const char* missingText) {
        T* t = slot_.Get();
        if (!t) throw engine::InvalidOperationException(missingText);
        return *t;
    }

  private:
    static inline engine::Ref<T> slot_;
};

}  // namespace DunorGame::GlobalComponent
