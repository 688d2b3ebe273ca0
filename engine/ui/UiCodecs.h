/*
 * Converts the fixed argument of a persistent call between JSON and Value, and adapts it when its
 * owner is cloned. Reading happens in phases: the Values phase stores scalars and marks a
 * reference with an empty id, and a later phase resolves that reference to the id of a real
 * object.
 */
#pragma once

// Only for UiTypes.cpp: the JSON form of a persistent call's argument must be known before the
// registration instantiates the codec.
#include "engine/core/Reflect.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// A JSON scalar, null, or {"ref": <reference>} for an object.
template <>
class Codec<PersistentArgument> final : public FieldCodec {
  public:
    void Read(void* value, const Json& j, ReadContext& ctx) const override {
        auto& a = *static_cast<PersistentArgument*>(value);
        const bool isRef = j.is_object() && j.contains("ref");
        if (ctx.phase == ReadContext::Phase::Values) {
            if (j.is_null())
                a.value = std::monostate{};
            else if (j.is_boolean())
                a.value = j.get<bool>();
            else if (j.is_number_integer())
                a.value = static_cast<int>(j.get<long long>());
            else if (j.is_number_float())
                a.value = j.get<float>();
            else if (j.is_string())
                a.value = j.get<std::string>();
            else if (isRef)
                a.value = ObjectId{};
            else
                ctx.Error("expected a flag, a number, a text, null or {\"ref\": ...}");
            return;
        }
        if (!isRef) return;
        PathScope scope(ctx, "ref");
        Object* o = ctx.ResolveReference(j["ref"], typeid(Object));
        // A failed lookup leaves an empty id, not an empty value, so the argument is still written
        // as a reference.
        a.value = o ? Value(o->Id()) : Value(ObjectId{});
    }
    void Write(const void* value, Json& j, WriteContext& ctx) const override {
        const Value& v = static_cast<const PersistentArgument*>(value)->value;
        if (auto* b = std::get_if<bool>(&v))
            j = *b;
        else if (auto* i = std::get_if<int>(&v))
            j = *i;
        else if (auto* f = std::get_if<float>(&v))
            j = *f;
        else if (auto* s = std::get_if<std::string>(&v))
            j = *s;
        else if (auto* id = std::get_if<ObjectId>(&v)) {
            const Object* o = Object::FromId(*id);
            // If the object is gone this gives {"ref": null}, which reads back as a reference and
            // not as a plain null.
            j = Json{{"ref", o ? ctx.WriteReference(o, typeid(Object)) : Json(nullptr)}};
        } else
            j = nullptr;
    }
    void Copy(void* dst, const void* src, CloneContext& ctx) const override {
        auto& d = *static_cast<PersistentArgument*>(dst);
        d = *static_cast<const PersistentArgument*>(src);
        // Scalars are complete after the assignment above. An id still names the source's object,
        // so it goes through Remap to let the clone refer to its own counterpart.
        if (auto* id = std::get_if<ObjectId>(&d.value)) {
            Object* mapped = ctx.Remap(Object::FromId(*id));
            d.value = mapped ? Value(mapped->Id()) : Value(ObjectId{});
        }
    }
    // True even for scalar arguments, because what an argument holds is known per value and not
    // per type.
    bool HasReferences() const override { return true; }
};

}  // namespace engine
