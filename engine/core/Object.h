#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class TypeInfo;

// Slot index plus generation into the process-wide object table. Index 0 is "none".
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
    explicit operator bool() const { return index != 0; }
};

// Base of everything a Ref can point at: game objects, components and assets.
// Destroying an object marks its slot dead at once (refs read empty, no more callbacks); the memory
// is released at the end of the frame, so a raw pointer stays valid for the current call only.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual const std::string& GetName() const { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }

    ObjectId Id() const { return id_; }
    inline bool IsAlive() const;
    // The registered type of the most derived class, or null when it is not registered.
    const TypeInfo* GetType() const;
    std::string TypeName() const;
    // "name (Type)" for logs.
    std::string DebugName() const;

    // The live object behind an id, or null.
    static Object* FromId(ObjectId id);
    static bool IsAliveId(ObjectId id);

protected:
    std::string name_;

private:
    friend class Runtime;
    friend class ObjectTable;
    ObjectId id_;
    // Found once: the registry is keyed by the type's name, too slow for every activation.
    mutable const TypeInfo* type_ = nullptr;
    // The table's verdict kept beside the object, so that the liveness checks of every callback
    // read no table; the table writes both.
    bool alive_ = false;
};

namespace detail {
struct ObjectSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
    bool alive = false;
    bool used = false;
};
// Null until the first object exists.
extern std::vector<ObjectSlot>* g_objectSlots;
}  // namespace detail

// The process-wide table behind ObjectId. Never shrinks and never resets, so an id kept across
// runtimes (tests create several) can never alias a newer object.
class ObjectTable {
public:
    static ObjectId Add(Object* object);
    // Marks the slot dead: lookups fail from now on, the object is still in memory.
    static void Kill(ObjectId id);
    // Frees the slot for reuse with the next generation. Does not delete the object.
    static void Release(ObjectId id);
    static Object* Lookup(ObjectId id) {
        const auto* slots = detail::g_objectSlots;
        if (!slots || id.index == 0 || id.index >= slots->size()) return nullptr;
        const detail::ObjectSlot& s = (*slots)[id.index];
        return (s.alive && s.generation == id.generation) ? s.object : nullptr;
    }
    static size_t LiveCount();
};

bool Object::IsAlive() const { return alive_; }

// True when the pointer is non-null and the object has not been destroyed.
inline bool IsAlive(const Object* o) { return o && o->IsAlive(); }

}  // namespace engine
