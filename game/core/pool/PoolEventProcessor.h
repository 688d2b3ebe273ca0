#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"

namespace DunorGame::GlobalComponent {

// The before-return callbacks of pooled objects.
class PoolEventProcessor {
  public:
    // A callback taking the pooled object. One bound to (receiver, method) equals another bound to the
    // same pair and is skipped once an Object receiver is destroyed; a free function equals nothing.
    class PoolEvent {
      public:
        using Fn = std::function<void(engine::GameObject* poolingObject)>;

        PoolEvent() = default;
        PoolEvent(Fn fn, const engine::Object* owner = nullptr) : fn_(std::move(fn)) {
            if (owner) owner_ = owner->Id(), hasOwner_ = true;
        }
        template <class T>
        PoolEvent(T* receiver, void (T::*method)(engine::GameObject*)) : receiver_(receiver), bound_(true) {
            static_assert(sizeof(method) <= sizeof(method_));
            std::memcpy(method_.data(), &method, sizeof(method));
            if constexpr (std::is_base_of_v<engine::Object, T>) owner_ = receiver->Id(), hasOwner_ = true;
            fn_ = [receiver, method](engine::GameObject* go) { (receiver->*method)(go); };
        }

        bool Live() const { return fn_ && (!hasOwner_ || engine::Object::IsAliveId(owner_)); }
        void operator()(engine::GameObject* poolingObject) const { fn_(poolingObject); }
        bool operator==(const PoolEvent& o) const {
            return bound_ && o.bound_ && receiver_ == o.receiver_ && method_ == o.method_;
        }

      private:
        Fn fn_;
        engine::ObjectId owner_;
        bool hasOwner_ = false;
        const void* receiver_ = nullptr;
        std::array<unsigned char, 16> method_{};
        bool bound_ = false;
    };

    // Appends unless an equal callback is registered for the object already.
    void AddBeforeReturnToPoolEvent(engine::GameObject* object, PoolEvent poolEvent);
    // Last registered first; a failing callback is logged and the next one runs. Empties the object's list.
    // False when the object had none, so that nothing ran.
    bool InvokeBeforeReturnToPoolEvents(engine::GameObject* object);
    size_t CountFor(const engine::GameObject* object) const;

  private:
    static uint64_t Key(const engine::GameObject* o) {
        return (uint64_t(o->Id().index) << 32) | o->Id().generation;
    }
    std::unordered_map<uint64_t, std::vector<PoolEvent>> beforeReturnToPoolEvent_;
};

}  // namespace DunorGame::GlobalComponent
