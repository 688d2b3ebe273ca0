#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Value.h"

namespace engine {

// The fixed argument of a persistent call: nothing, a flag, a whole number, a number, a text or an
// object. In scene data: a JSON scalar, or {"ref": <reference>} for an object.
struct PersistentArgument {
    Value value;
};

// A call bound in scene data: a method of the target found by name in the type registry, with the
// fixed argument, or with the event's own value when `dynamic` is set. On a game object "SetActive"
// is understood, and on a component "SetEnabled", besides registered methods.
struct PersistentCall {
    Ref<Object> target;
    std::string method;
    PersistentArgument argument;
    bool dynamic = false;

    void Invoke(const Value& eventValue) const;
};

// What an event of the UI keeps: the persistent calls of scene data, then listeners added at run
// time, invoked in that order.
class UIEventBase {
  public:
    std::vector<PersistentCall> persistentCalls;

    int GetPersistentEventCount() const { return static_cast<int>(persistentCalls.size()); }
    std::string GetPersistentMethodName(int index) const;
    Object* GetPersistentTarget(int index) const;
    // A persistent call added from code (as an editor would).
    void AddPersistentCall(Object* target, std::string method, Value argument = {}, bool dynamic = false);

  protected:
    void InvokePersistent(const Value& eventValue) const;
};

namespace detail {
template <class T>
Value ToValue(const T& v) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
                  std::is_same_v<T, std::string>)
        return Value(v);
    else if constexpr (std::is_pointer_v<T>)
        return ObjectValue(v);
    else
        return Value();
}
}  // namespace detail

// UIEvent<> for clicks, UIEvent<bool>, UIEvent<float>, UIEvent<std::string>... Invoking it runs
// exactly what a tap would.
template <class... Args>
class UIEvent : public UIEventBase {
    static_assert(sizeof...(Args) <= 1, "a UI event carries at most one value");

  public:
    using Listener = std::function<void(Args...)>;

    // Tied to `owner` when given: skipped once it is destroyed. Returns a token for RemoveListener.
    uint64_t AddListener(Listener fn, const Object* owner = nullptr) {
        return listeners_.Add(std::move(fn), owner);
    }
    template <class T, class M>
    void AddListener(T* receiver, M method) {
        listeners_.Add(receiver, method);
    }
    bool RemoveListener(uint64_t token) { return listeners_.Remove(token); }
    template <class T, class M>
    bool RemoveListener(T* receiver, M method) {
        return listeners_.Remove(receiver, method);
    }
    void RemoveAllListeners() { listeners_.Clear(); }
    size_t ListenerCount() const { return listeners_.LiveCount(); }

    void Invoke(Args... args) {
        if constexpr (sizeof...(Args) == 0)
            InvokePersistent(Value());
        else
            InvokePersistent(detail::ToValue(args...));
        listeners_.Invoke(args...);
    }

  private:
    Event<Args...> listeners_;
};

}  // namespace engine
