#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// A multicast callback list. Handlers bound to an Object are skipped (and later pruned) once their
// owner is destroyed; a snapshot is invoked, so handlers may add or remove handlers while it runs.
template <class... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;

    // Bound to (receiver, method): removable by the same pair; skipped once an Object receiver dies.
    // The same pair may be added twice, as with multicast delegates.
    template <class T, class M>
    void Add(T* receiver, M method) {
        handlers_.push_back(MakeBound(receiver, method));
    }
    template <class T, class M>
    bool Remove(T* receiver, M method) {
        Handler h = MakeBound(receiver, method);
        // The last one added goes first, as multicast delegates do.
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
            if (Same(*it, h)) {
                handlers_.erase(std::next(it).base());
                return true;
            }
        }
        return false;
    }
    template <class T, class M>
    bool Contains(T* receiver, M method) const {
        Handler h = MakeBound(receiver, method);
        return Find(h) != handlers_.end();
    }

    // A free handler, optionally tied to an owner's lifetime. Returns a token for Remove.
    uint64_t Add(Fn fn, const Object* owner = nullptr) {
        Handler h;
        h.fn = std::move(fn);
        h.token = ++nextToken_;
        if (owner) {
            h.owner = owner->Id();
            h.hasOwner = true;
        }
        handlers_.push_back(std::move(h));
        return nextToken_;
    }
    bool Remove(uint64_t token) {
        auto it = std::find_if(handlers_.begin(), handlers_.end(), [&](const Handler& h) { return h.token == token; });
        if (it == handlers_.end()) return false;
        handlers_.erase(it);
        return true;
    }

    // Replaces every handler with this one (assignment of a delegate).
    void Set(Fn fn, const Object* owner = nullptr) {
        handlers_.clear();
        if (fn) Add(std::move(fn), owner);
    }
    void Clear() { handlers_.clear(); }
    bool Empty() const { return LiveCount() == 0; }
    size_t LiveCount() const {
        return std::count_if(handlers_.begin(), handlers_.end(), [](const Handler& h) { return Live(h); });
    }

    void Invoke(Args... args) {
        if (handlers_.empty()) return;
        std::vector<Handler> snapshot = handlers_;
        bool pruned = false;
        for (const Handler& h : snapshot) {
            if (!Live(h)) {
                pruned = true;
                continue;
            }
            h.fn(args...);
        }
        if (pruned) Prune();
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Handler {
        Fn fn;
        uint64_t token = 0;
        ObjectId owner;
        bool hasOwner = false;
        const void* receiver = nullptr;
        std::array<unsigned char, 32> method{};
        bool bound = false;
    };

    static bool Live(const Handler& h) { return !h.hasOwner || Object::IsAliveId(h.owner); }

    void Prune() {
        handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(), [](const Handler& h) { return !Live(h); }),
                        handlers_.end());
    }

    template <class T, class M>
    static Handler MakeBound(T* receiver, M method) {
        static_assert(std::is_member_function_pointer_v<M>);
        static_assert(sizeof(M) <= 32);
        Handler h;
        h.bound = true;
        h.receiver = static_cast<const void*>(receiver);
        std::memcpy(h.method.data(), &method, sizeof(M));
        if constexpr (std::is_base_of_v<Object, T>) {
            h.owner = static_cast<const Object*>(receiver)->Id();
            h.hasOwner = true;
        }
        h.fn = [receiver, method](Args... args) { (receiver->*method)(args...); };
        return h;
    }

    static bool Same(const Handler& a, const Handler& b) {
        return a.bound && b.bound && a.receiver == b.receiver && a.method == b.method;
    }

    typename std::vector<Handler>::const_iterator Find(const Handler& h) const {
        return std::find_if(handlers_.begin(), handlers_.end(), [&](const Handler& x) { return Same(x, h); });
    }

    std::vector<Handler> handlers_;
    uint64_t nextToken_ = 0;
};

}  // namespace engine
