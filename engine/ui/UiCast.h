#pragma once

#include <cstddef>
#include <type_traits>
#include <typeinfo>

#include "engine/core/GameObject.h"

namespace engine {

namespace ui_detail {

// Where a T sits inside objects of one most-derived type, relative to the pointer cast from.
struct CastEntry {
    const std::type_info* type;
    std::ptrdiff_t offset;
    bool is;
};

// Plain per-thread storage (no constructor or destructor, so no guard on each access); types
// beyond kCastTypes are answered by dynamic_cast every time.
constexpr int kCastTypes = 16;
template <class T, class From>
struct CastTable {
    static thread_local CastEntry entries[kCastTypes];
    static thread_local int count;
};
template <class T, class From>
thread_local CastEntry CastTable<T, From>::entries[kCastTypes];
template <class T, class From>
thread_local int CastTable<T, From>::count;

}  // namespace ui_detail

// dynamic_cast<T*>(p), answered once per most-derived type: the UI asks this of every component
// of every widget each frame, and dynamic_cast walks the class tree comparing type names. The
// offset of T in an object is fixed by the object's most-derived type, so it is remembered per type.
template <class T, class From>
T* UiCast(From* p) {
    static_assert(std::is_polymorphic_v<From> && !std::is_const_v<T> && !std::is_const_v<From>);
    if (!p) return nullptr;
    using Table = ui_detail::CastTable<T, From>;
    const std::type_info* type = &typeid(*p);
    const int n = Table::count;
    for (int i = 0; i < n; ++i) {
        const ui_detail::CastEntry& e = Table::entries[i];
        if (e.type == type)
            return e.is ? reinterpret_cast<T*>(reinterpret_cast<char*>(p) + e.offset) : nullptr;
    }
    T* t = dynamic_cast<T*>(p);
    if (n < ui_detail::kCastTypes) {
        Table::entries[n] = {type, t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(p) : 0,
                             t != nullptr};
        Table::count = n + 1;
    }
    return t;
}

template <class T, class From>
const T* UiCast(const From* p) {
    return UiCast<T>(const_cast<From*>(p));
}

// GameObject::GetComponent<T> through UiCast: the first live component that is a T.
template <class T>
T* FindComponent(const GameObject* go) {
    if (!go) return nullptr;
    for (Component* c : go->Components())
        if (T* t = UiCast<T>(c); t && c->IsAlive()) return t;
    return nullptr;
}

}  // namespace engine
