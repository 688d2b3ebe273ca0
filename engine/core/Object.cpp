/*
 * Hands out ids for engine objects and answers whether an id still refers to a living one. The
 * constructor takes a slot through Add and the destructor gives it back through Release, while
 * Kill can mark the object dead earlier. The generation in each slot tells an old id from a newer
 * object at the same index.
 */
#include "engine/core/Object.h"

#include <vector>

#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {

using Slot = detail::ObjectSlot;

struct Table {
    std::vector<Slot> slots{1};  // slot 0 is never used
    std::vector<uint32_t> free;
    size_t live = 0;
};

Table& TheTable() {
    static Table* table = [] {
        auto* t = new Table();  // outlives every static that may hold an id
        // Lookup reads through this pointer. It refers to the vector itself, not its elements, so
        // it stays valid when the slots reallocate.
        detail::g_objectSlots = &t->slots;
        return t;
    }();
    return *table;
}

}  // namespace

std::vector<detail::ObjectSlot>* detail::g_objectSlots = nullptr;

ObjectId ObjectTable::Add(Object* object) {
    Table& t = TheTable();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    Slot& s = t.slots[index];
    s.object = object;
    s.alive = true;
    s.used = true;
    ++t.live;
    return ObjectId{index, s.generation};
}

void ObjectTable::Kill(ObjectId id) {
    Table& t = TheTable();
    if (id.index == 0 || id.index >= t.slots.size()) return;
    Slot& s = t.slots[id.index];
    if (s.generation != id.generation || !s.alive) return;
    s.alive = false;
    s.object->alive_ = false;
    --t.live;
}

void ObjectTable::Release(ObjectId id) {
    Table& t = TheTable();
    if (id.index == 0 || id.index >= t.slots.size()) return;
    Slot& s = t.slots[id.index];
    if (s.generation != id.generation || !s.used) return;
    // A slot that went through Kill was already subtracted, so only an object destroyed directly
    // counts here.
    if (s.alive) --t.live;
    s.alive = false;
    s.object->alive_ = false;
    s.used = false;
    s.object = nullptr;
    // An id {5, 1} stops matching here; the next object in slot 5 gets {5, 2}.
    ++s.generation;
    t.free.push_back(id.index);
}

size_t ObjectTable::LiveCount() { return TheTable().live; }

Object::Object() {
    id_ = ObjectTable::Add(this);
    alive_ = true;
}

Object::~Object() { ObjectTable::Release(id_); }

const TypeInfo* Object::GetType() const {
    // A null result is not kept, so an unregistered type is searched for again on the next call.
    if (!type_) type_ = TypeRegistry::Find(typeid(*this));
    return type_;
}

std::string Object::TypeName() const {
    const TypeInfo* t = GetType();
    return t ? t->ShortName() : std::string(typeid(*this).name());
}

std::string Object::DebugName() const { return GetName() + " (" + TypeName() + ")"; }

Object* Object::FromId(ObjectId id) { return ObjectTable::Lookup(id); }

bool Object::IsAliveId(ObjectId id) { return ObjectTable::Lookup(id) != nullptr; }

}  // namespace engine
