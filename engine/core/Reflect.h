/*
 * Describes C++ types at run time so that their fields can be read from JSON, written back and
 * deep-copied, and their methods called by name. TypeRegistry::Type picks a kind for the type,
 * installs its creation and cast hooks and returns a TypeBuilder, whose chained calls add fields
 * and methods to the TypeInfo. A field pairs a way to reach its value with the shared Codec for
 * its C++ type, and the codec recurses through containers, shared records and nested structs.
 * Loading takes two passes over the same JSON: Values builds the data, then References fills in
 * the Refs, so the passes must run in that order.
 */
#pragma once

// Registration of types and their fields. Include only from .cpp files: it brings in the JSON
// library and every value codec.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Bounds.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Layers.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectContext.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"

namespace engine {

// Type-erased reading, writing and deep copying of one C++ field type.
class FieldCodec {
public:
    virtual ~FieldCodec() = default;
    // The void pointer must address an object of exactly the codec's type, since the
    // implementation casts it back unchecked. The same JSON is passed in both phases.
    virtual void Read(void* value, const Json& j, ReadContext& ctx) const = 0;
    virtual void Write(const void* value, Json& j, WriteContext& ctx) const = 0;
    virtual void Copy(void* dst, const void* src, CloneContext& ctx) const = 0;
    // Lets containers skip the References pass, and copy by plain assignment, when nothing below
    // them can hold a Ref or a shared record.
    virtual bool HasReferences() const = 0;
};

namespace detail {

// These traits match one exact template shape and expose its inner type, which Codec needs in
// order to recurse into the codec of the element.
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
    using Element = T;
};
template <class T>
struct IsStringMap : std::false_type {};
template <class V, class C, class A>
struct IsStringMap<std::map<std::string, V, C, A>> : std::true_type {
    using Mapped = V;
};

// Writes n consecutive floats from out. Callers pass the address of the first component, so the
// vector types must keep their components adjacent and in JSON order. The result says whether out
// may be used.
bool ReadVectorN(const Json& j, float* out, int n, ReadContext& ctx);
Json WriteVectorN(const float* v, int n);
bool ReadColor(const Json& j, Color& c, ReadContext& ctx);
bool ReadLayerMask(const Json& j, LayerMask& m, ReadContext& ctx);
// The value goes in as the field's current one and is cast back to the enum after the call,
// whatever the outcome.
void ReadEnum(const std::type_info& type, long long& value, const Json& j, ReadContext& ctx);
Json WriteEnum(const std::type_info& type, long long value);

// Field-wise operations on a registered record held by value or by pointer.
void ReadRecordFields(const TypeInfo& type, void* self, const Json& j, ReadContext& ctx, bool polymorphic,
                      engine::Record* asRecord);
// A record is named in one of two ways: structs held by value pass self and a null asRecord, while
// shared records pass a null self and the Record pointer.
void WriteRecordFields(const TypeInfo& type, const void* self, Json& j, WriteContext& ctx, engine::Record* asRecord);
void CopyRecordFields(const TypeInfo& type, void* dst, const void* src, CloneContext& ctx, engine::Record* dstRecord,
                      engine::Record* srcRecord);
bool RecordHasReferences(const std::type_info& type);
// The context may be null: the References pass gives none when it looks up a nested struct.
const TypeInfo* RequireType(const std::type_info& type, ReadContext* ctx);
std::string JsonTypeName(const Json& j);

}  // namespace detail

// Holds no state. The branch is chosen at compile time, testing Ref, vector, string map and
// shared_ptr in turn; whatever is left is a scalar, a built-in value type or a registered struct.
template <class T>
class Codec final : public FieldCodec {
public:
    // In the Values phase containers are rebuilt from the JSON; in the References phase they keep
    // the shape they got and are walked again to reach the Refs inside. Type errors are mostly
    // reported in the Values phase, so that the second walk does not repeat them.
    void Read(void* value, const Json& j, ReadContext& ctx) const override {
        T& v = *static_cast<T*>(value);
        if constexpr (detail::IsRef<T>::value) {
            // In the Values phase a Ref is left as it is.
            if (ctx.phase != ReadContext::Phase::References) return;
            using Target = typename detail::IsRef<T>::Target;
            // An explicit null clears the ref, whereas a reference that fails to resolve, or has
            // the wrong type, leaves the earlier value in place.
            if (j.is_null()) {
                v = nullptr;
                return;
            }
            Object* o = ctx.ResolveReference(j, typeid(Target));
            if (!o) return;
            Target* t = dynamic_cast<Target*>(o);
            if (!t) {
                ctx.Error("reference to " + o->DebugName() + " is not of the field's type");
                return;
            }
            v = t;
        } else if constexpr (detail::IsVector<T>::value) {
            using E = typename detail::IsVector<T>::Element;
            if (!j.is_array()) {
                if (ctx.phase == ReadContext::Phase::Values) ctx.Error("expected an array, got " + detail::JsonTypeName(j));
                return;
            }
            // The Values pass sizes the vector to the JSON array with fresh elements. The
            // References pass must not resize, as that would lose what was just read; it stops if
            // the sizes differ, because index i would then no longer pair an element with its
            // JSON.
            if (ctx.phase == ReadContext::Phase::Values) {
                v.clear();
                v.resize(j.size());
            } else if (!Codec<E>().HasReferences() || v.size() != j.size()) {
                return;
            }
            for (size_t i = 0; i < j.size(); ++i) {
                PathScope scope(ctx, "[" + std::to_string(i) + "]");
                // The element goes through a local because vector<bool> has no addressable bool to
                // hand to the codec. Moving it out first also carries the Values result into the
                // References pass, so the move back below must follow on every path.
                E tmp = std::move(v[i]);
                Codec<E>().Read(&tmp, j[i], ctx);
                v[i] = std::move(tmp);
            }
        } else if constexpr (detail::IsStringMap<T>::value) {
            using V = typename detail::IsStringMap<T>::Mapped;
            if (!j.is_object()) {
                if (ctx.phase == ReadContext::Phase::Values) ctx.Error("expected an object, got " + detail::JsonTypeName(j));
                return;
            }
            // Cleared in the Values phase alone; the second pass then finds the same keys and
            // descends into the entries already there.
            if (ctx.phase == ReadContext::Phase::Values) v.clear();
            for (auto it = j.begin(); it != j.end(); ++it) {
                PathScope scope(ctx, it.key());
                Codec<V>().Read(&v[it.key()], it.value(), ctx);
            }
        } else if constexpr (detail::IsSharedPtr<T>::value) {
            using E = typename detail::IsSharedPtr<T>::Element;
            // The object is created and filled through a Record pointer, so an element type
            // outside that hierarchy could not be built here.
            static_assert(std::is_base_of_v<engine::Record, E>, "shared fields must hold Record types");
            if (ctx.phase == ReadContext::Phase::Values) {
                // Resetting first means that null, malformed JSON or an unknown type leaves the
                // field empty instead of keeping the old record.
                v.reset();
                if (j.is_null()) return;
                if (!j.is_object()) {
                    ctx.Error("expected an object, got " + detail::JsonTypeName(j));
                    return;
                }
                const TypeInfo* type = detail::RequireType(typeid(E), &ctx);
                // Without "$type" the declared element type is created. With it, the named type
                // must be the declared one or derive from it; a value that is not a string is
                // reported in the same way as an unknown name.
                if (auto t = j.find("$type"); t != j.end()) {
                    const TypeInfo* named = t->is_string() ? TypeRegistry::FindByName(t->get<std::string>()) : nullptr;
                    if (!named || !named->IsA(type)) {
                        ctx.Error("\"$type\" does not name a registered type derived from " +
                                  (type ? type->FullName() : std::string("?")));
                        return;
                    }
                    type = named;
                }
                if (!type) return;
                std::shared_ptr<engine::Record> r = type->CreateRecord();
                // Type() installs no factory for a record that is abstract or lacks a default
                // constructor, so a field declared with such a base needs "$type" to name a
                // concrete type.
                if (!r) {
                    ctx.Error("type " + type->FullName() + " cannot be created");
                    return;
                }
                detail::ReadRecordFields(*type, nullptr, j, ctx, true, r.get());
                v = std::dynamic_pointer_cast<E>(r);
            } else if (v && j.is_object()) {
                // The second pass fills the record made by the first one and looks it up by its
                // runtime type, so fields of a derived record are visited too. Creating a new
                // record here would discard the values already read.
                const TypeInfo* type = TypeRegistry::Find(typeid(*v));
                if (type) detail::ReadRecordFields(*type, nullptr, j, ctx, true, v.get());
            }
        } else {
            // A scalar or built-in value was finished in the Values phase. A registered struct may
            // still hold Refs deeper down, so its fields are walked again.
            if (ctx.phase != ReadContext::Phase::Values) {
                if constexpr (std::is_class_v<T> && !IsBuiltin()) {
                    if (const TypeInfo* type = detail::RequireType(typeid(T), nullptr))
                        detail::ReadRecordFields(*type, &v, j, ctx, false, nullptr);
                }
                return;
            }
            ReadValue(v, j, ctx);
        }
    }

    void Write(const void* value, Json& j, WriteContext& ctx) const override {
        const T& v = *static_cast<const T*>(value);
        if constexpr (detail::IsRef<T>::value) {
            using Target = typename detail::IsRef<T>::Target;
            // A Ref whose target was destroyed reads as empty, so it is written as null just like
            // one that was never set.
            j = v.Get() ? ctx.WriteReference(v.Get(), typeid(Target)) : Json(nullptr);
        } else if constexpr (detail::IsVector<T>::value) {
            using E = typename detail::IsVector<T>::Element;
            j = Json::array();
            for (const auto& e : v) {
                Json item;
                // The codec needs the address of a real E, which iterating a vector<bool> does not
                // supply.
                E copy = e;
                Codec<E>().Write(&copy, item, ctx);
                j.push_back(std::move(item));
            }
        } else if constexpr (detail::IsStringMap<T>::value) {
            using V = typename detail::IsStringMap<T>::Mapped;
            j = Json::object();
            // Indexing creates a null entry under the key, which the codec then overwrites in
            // place.
            for (const auto& [k, e] : v) Codec<V>().Write(&e, j[k], ctx);
        } else if constexpr (detail::IsSharedPtr<T>::value) {
            if (!v) {
                j = nullptr;
                return;
            }
            // The runtime type is looked up, not the declared one, so that "$type" lets Read
            // recreate the same derived record with its own fields.
            const TypeInfo* type = TypeRegistry::Find(typeid(*v));
            j = Json::object();
            if (type) {
                j["$type"] = type->FullName();
                detail::WriteRecordFields(*type, nullptr, j, ctx, v.get());
            }
        } else {
            WriteValue(v, j, ctx);
        }
    }

    void Copy(void* dst, const void* src, CloneContext& ctx) const override {
        T& d = *static_cast<T*>(dst);
        const T& s = *static_cast<const T*>(src);
        if constexpr (detail::IsRef<T>::value) {
            using Target = typename detail::IsRef<T>::Target;
            // The context decides which object stands for the source's target in the copy. A
            // result that is null or not of the field's type empties the ref.
            Object* mapped = ctx.Remap(s.Get());
            d = mapped ? dynamic_cast<Target*>(mapped) : nullptr;
        } else if constexpr (detail::IsVector<T>::value) {
            using E = typename detail::IsVector<T>::Element;
            // Plain assignment is enough for elements without references. Shared pointers count as
            // references, so a vector of them takes the loop below and gets new records instead of
            // sharing the source's.
            if (!Codec<E>().HasReferences()) {
                d = s;
                return;
            }
            d.clear();
            d.resize(s.size());
            for (size_t i = 0; i < s.size(); ++i) {
                E tmp = d[i];
                E srcCopy = s[i];
                Codec<E>().Copy(&tmp, &srcCopy, ctx);
                d[i] = std::move(tmp);
            }
        } else if constexpr (detail::IsSharedPtr<T>::value) {
            d.reset();
            if (!s) return;
            const TypeInfo* type = TypeRegistry::Find(typeid(*s));
            // A new record of the source's runtime type keeps the two fields from pointing at one
            // shared object. If that type is not registered or cannot be created, the destination
            // stays empty.
            std::shared_ptr<engine::Record> r = type ? type->CreateRecord() : nullptr;
            if (!r) return;
            detail::CopyRecordFields(*type, nullptr, nullptr, ctx, r.get(), s.get());
            d = std::dynamic_pointer_cast<typename detail::IsSharedPtr<T>::Element>(r);
        } else if constexpr (std::is_class_v<T> && !IsBuiltin() && !detail::IsStringMap<T>::value) {
            // The whole struct is assigned first, which also carries over members that were never
            // registered. The second step goes over registered fields again, so that reference
            // fields pass through the context.
            d = s;
            if (const TypeInfo* type = TypeRegistry::Find(typeid(T)); type && type->HasReferenceFields())
                detail::CopyRecordFields(*type, &d, &s, ctx, nullptr, nullptr);
        } else {
            d = s;
        }
    }

    // Containers answer for their element type. A nested struct is answered from its registration,
    // so the struct must be registered before the question is asked.
    bool HasReferences() const override {
        if constexpr (detail::IsRef<T>::value) {
            return true;
        } else if constexpr (detail::IsVector<T>::value) {
            return Codec<typename detail::IsVector<T>::Element>().HasReferences();
        } else if constexpr (detail::IsStringMap<T>::value) {
            return Codec<typename detail::IsStringMap<T>::Mapped>().HasReferences();
        } else if constexpr (detail::IsSharedPtr<T>::value) {
            return true;  // the runtime type may hold references
        } else if constexpr (std::is_class_v<T> && !IsBuiltin()) {
            return detail::RecordHasReferences(typeid(T));
        } else {
            return false;
        }
    }

private:
    // Class types with a JSON form of their own, which must not be looked up in the registry. A
    // type added here also needs a branch in ReadValue and in WriteValue, or it falls through to
    // the branch for registered structs.
    static constexpr bool IsBuiltin() {
        return std::is_same_v<T, std::string> || std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
               std::is_same_v<T, Vector4> || std::is_same_v<T, Quaternion> || std::is_same_v<T, Color> ||
               std::is_same_v<T, Rect> || std::is_same_v<T, Bounds> || std::is_same_v<T, LayerMask>;
    }

    // Runs in the Values phase only. A scalar or string of the wrong JSON type is reported and the
    // current value kept, so a default set by the constructor survives.
    static void ReadValue(T& v, const Json& j, ReadContext& ctx) {
        // Must come before the integral branch, because bool is an integral type as well. Integers
        // are accepted: 0 gives false and 2 gives true.
        if constexpr (std::is_same_v<T, bool>) {
            if (j.is_boolean()) v = j.get<bool>();
            else if (j.is_number_integer()) v = j.get<long long>() != 0;
            else ctx.Error("expected a flag, got " + detail::JsonTypeName(j));
        } else if constexpr (std::is_enum_v<T>) {
            long long raw = static_cast<long long>(v);
            detail::ReadEnum(typeid(T), raw, j, ctx);
            v = static_cast<T>(raw);
        } else if constexpr (std::is_integral_v<T>) {
            // A float is accepted if it has no fractional part: 3.0 truncates to 3 and compares
            // equal, so it is stored, while 3.5 truncates to 3, differs and is reported.
            if (j.is_number_integer()) v = static_cast<T>(j.get<long long>());
            else if (j.is_number_float() && j.get<double>() == static_cast<double>(static_cast<long long>(j.get<double>())))
                v = static_cast<T>(j.get<double>());
            else ctx.Error("expected a whole number, got " + detail::JsonTypeName(j));
        } else if constexpr (std::is_floating_point_v<T>) {
            if (j.is_number()) v = static_cast<T>(j.get<double>());
            else ctx.Error("expected a number, got " + detail::JsonTypeName(j));
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (j.is_string()) v = j.get<std::string>();
            else ctx.Error("expected a text, got " + detail::JsonTypeName(j));
        } else if constexpr (std::is_same_v<T, Vector2>) {
            detail::ReadVectorN(j, &v.x, 2, ctx);
        } else if constexpr (std::is_same_v<T, Vector3>) {
            detail::ReadVectorN(j, &v.x, 3, ctx);
        } else if constexpr (std::is_same_v<T, Vector4>) {
            detail::ReadVectorN(j, &v.x, 4, ctx);
        } else if constexpr (std::is_same_v<T, Quaternion>) {
            // Accepts either {"euler": [x, y, z]} or four raw components. The angles are converted
            // only if all three could be read, which leaves the rotation alone otherwise.
            if (j.is_object() && j.contains("euler")) {
                Vector3 e;
                if (detail::ReadVectorN(j["euler"], &e.x, 3, ctx)) v = Quaternion::Euler(e);
            } else {
                detail::ReadVectorN(j, &v.x, 4, ctx);
            }
        } else if constexpr (std::is_same_v<T, Color>) {
            detail::ReadColor(j, v, ctx);
        } else if constexpr (std::is_same_v<T, Rect>) {
            float r[4] = {v.x, v.y, v.width, v.height};
            if (detail::ReadVectorN(j, r, 4, ctx)) v = Rect{r[0], r[1], r[2], r[3]};
        } else if constexpr (std::is_same_v<T, Bounds>) {
            // Starts from the current center and size, so {"size": [2, 2, 2]} changes the size and
            // keeps the center.
            Vector3 c = v.center, s = v.Size();
            if (j.is_object()) {
                if (j.contains("center")) detail::ReadVectorN(j["center"], &c.x, 3, ctx);
                if (j.contains("size")) detail::ReadVectorN(j["size"], &s.x, 3, ctx);
                v = Bounds(c, s);
            } else {
                ctx.Error("expected {\"center\", \"size\"}");
            }
        } else if constexpr (std::is_same_v<T, LayerMask>) {
            detail::ReadLayerMask(j, v, ctx);
        } else if constexpr (std::is_class_v<T>) {
            // A struct held by value is read into the existing object, with its registered static
            // type; "$type" plays no part in choosing it.
            const TypeInfo* type = detail::RequireType(typeid(T), &ctx);
            if (!type) return;
            if (!j.is_object()) {
                ctx.Error("expected an object for " + type->ShortName() + ", got " + detail::JsonTypeName(j));
                return;
            }
            detail::ReadRecordFields(*type, &v, j, ctx, false, nullptr);
        }
    }

    static void WriteValue(const T& v, Json& j, WriteContext& ctx) {
        if constexpr (std::is_enum_v<T>) {
            j = detail::WriteEnum(typeid(T), static_cast<long long>(v));
        } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
            j = v;
        } else if constexpr (std::is_same_v<T, Vector2>) {
            j = detail::WriteVectorN(&v.x, 2);
        } else if constexpr (std::is_same_v<T, Vector3>) {
            j = detail::WriteVectorN(&v.x, 3);
        } else if constexpr (std::is_same_v<T, Vector4> || std::is_same_v<T, Quaternion>) {
            // A rotation is written as four components even if it was read from Euler angles, and
            // Read accepts that form too.
            j = detail::WriteVectorN(&v.x, 4);
        } else if constexpr (std::is_same_v<T, Color>) {
            j = detail::WriteVectorN(&v.r, 4);
        } else if constexpr (std::is_same_v<T, Rect>) {
            float r[4] = {v.x, v.y, v.width, v.height};
            j = detail::WriteVectorN(r, 4);
        } else if constexpr (std::is_same_v<T, Bounds>) {
            // Writes the full size, matching what the reading branch passes to the Bounds
            // constructor.
            Vector3 s = v.Size();
            j = Json{{"center", detail::WriteVectorN(&v.center.x, 3)}, {"size", detail::WriteVectorN(&s.x, 3)}};
        } else if constexpr (std::is_same_v<T, LayerMask>) {
            j = v.value;
        } else if constexpr (std::is_class_v<T>) {
            j = Json::object();
            if (const TypeInfo* type = TypeRegistry::Find(typeid(T)))
                detail::WriteRecordFields(*type, &v, j, ctx, nullptr);
        }
    }
};

template <class T>
const FieldCodec& CodecFor() {
    // One instance per type for the whole program. Fields store a pointer to it, so it has to
    // outlive them, and the static gives it that lifetime.
    static const Codec<T> codec;
    return codec;
}

template <class C, class M>
class MemberField final : public FieldInfo {
public:
    MemberField(std::string name, M C::*member) : FieldInfo(std::move(name), &CodecFor<M>()), member_(member) {}
    // A void pointer carries no type, so self must already point at the C object itself, not at
    // one of its bases at another address. The fromObject_ and fromRecord_ hooks do that
    // adjustment.
    void* Address(void* self) const override { return &(static_cast<C*>(self)->*member_); }

private:
    M C::*member_;
};

// A field without storage of its own, reached through a getter and a setter. Having no address to
// give, it overrides reading, writing and copying to work on a temporary.
template <class C, class V>
class PropertyField final : public FieldInfo {
public:
    using Getter = std::function<V(const C&)>;
    using Setter = std::function<void(C&, const V&)>;
    PropertyField(std::string name, Getter get, Setter set)
        : FieldInfo(std::move(name), &CodecFor<V>()), get_(std::move(get)), set_(std::move(set)) {}
    void* Address(void*) const override { return nullptr; }
    void Read(void* self, const Json& j, ReadContext& ctx) const override {
        C& c = *static_cast<C*>(self);
        // Starting from the current value means that input the codec rejects, or a phase with
        // nothing to do, hands the old value back. The setter still runs on each call, so it must
        // tolerate being given the value it already has.
        V v = get_(c);
        Codec().Read(&v, j, ctx);
        set_(c, v);
    }
    void Write(const void* self, Json& j, WriteContext& ctx) const override {
        V v = get_(*static_cast<const C*>(self));
        Codec().Write(&v, j, ctx);
    }
    void Copy(void* dst, const void* src, CloneContext& ctx) const override {
        V s = get_(*static_cast<const C*>(src));
        // The codec gets the destination's current value to write over, and the setter then stores
        // the result in one call.
        V d = get_(*static_cast<C*>(dst));
        Codec().Copy(&d, &s, ctx);
        set_(*static_cast<C*>(dst), d);
    }

private:
    Getter get_;
    Setter set_;
};

namespace detail {
template <class A>
constexpr ArgKind ArgKindOf() {
    using D = std::remove_cvref_t<A>;
    // Bool is tested ahead of the integers because it is integral too. The final assertion depends
    // on D, so it fires only when a method with an unsupported parameter is registered.
    if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
    else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) return ArgKind::Int;
    else if constexpr (std::is_floating_point_v<D>) return ArgKind::Float;
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) return ArgKind::String;
    else if constexpr (std::is_pointer_v<D>) return ArgKind::Object;
    else static_assert(sizeof(D) == 0, "unsupported argument type for a method called by name");
}

// Converts the by-name argument to the method's parameter, leniently, as scene bindings expect.
template <class A>
std::remove_cvref_t<A> ArgFromValue(const Value& v) {
    using D = std::remove_cvref_t<A>;
    // Numbers count as true when nonzero, so 0.5 gives true; a string or an object gives false.
    if constexpr (std::is_same_v<D, bool>) {
        if (auto* b = std::get_if<bool>(&v)) return *b;
        if (auto* i = std::get_if<int>(&v)) return *i != 0;
        if (auto* f = std::get_if<float>(&v)) return *f != 0;
        return false;
    } else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) {
        // A float is cut to an int first, so 2.7 arrives as 2. A value of another kind, such as a
        // string, becomes 0 instead of failing the call.
        if (auto* i = std::get_if<int>(&v)) return static_cast<D>(*i);
        if (auto* f = std::get_if<float>(&v)) return static_cast<D>(static_cast<int>(*f));
        if (auto* b = std::get_if<bool>(&v)) return static_cast<D>(*b ? 1 : 0);
        return static_cast<D>(0);
    } else if constexpr (std::is_floating_point_v<D>) {
        if (auto* f = std::get_if<float>(&v)) return static_cast<D>(*f);
        if (auto* i = std::get_if<int>(&v)) return static_cast<D>(*i);
        return static_cast<D>(0);
    } else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) {
        // A string_view parameter points into the string held by the argument, so the called
        // method must not keep it after returning.
        if (auto* s = std::get_if<std::string>(&v)) return D(*s);
        return D();
    } else {
        // Objects travel as ids and are looked up at call time. If the object is gone or has
        // another type, the method receives null and must cope with it.
        if (auto* id = std::get_if<ObjectId>(&v)) return dynamic_cast<D>(Object::FromId(*id));
        return nullptr;
    }
}
}  // namespace detail

// Each call returns the builder so that registrations can be chained. When the type was registered
// before, or there is no TypeInfo, the calls do nothing, which keeps a repeated registration from
// adding the same fields twice.
template <class T>
class TypeBuilder {
public:
    TypeBuilder(TypeInfo* info, bool existed) : info_(info), skip_(existed || !info) {}

    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        if (!skip_) TypeRegistry::SetBase(info_, typeid(B));
        return *this;
    }
    TypeBuilder& ExecutionOrder(int order) {
        if (!skip_) TypeRegistry::SetExecutionOrder(info_, order);
        return *this;
    }
    template <class C, class M>
    TypeBuilder& Field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        // The member may be declared in a base class C. Its pointer is converted to a member of T,
        // because MemberField casts self to T before applying it.
        if (!skip_) info_->fields_.push_back(std::make_unique<MemberField<T, M>>(name, static_cast<M T::*>(member)));
        return *this;
    }
    template <class V>
    TypeBuilder& Property(const char* name, std::function<V(const T&)> get, std::function<void(T&, const V&)> set) {
        if (!skip_) info_->fields_.push_back(std::make_unique<PropertyField<T, V>>(name, std::move(get), std::move(set)));
        return *this;
    }
    template <class R, class C>
    TypeBuilder& Method(const char* name, R (C::*fn)()) {
        static_assert(std::is_base_of_v<C, T>);
        // The call does nothing if the object is null or not a T, and the method's return value is
        // dropped.
        AddMethod(name, ArgKind::None, ArgKind::None, [fn](Object* self, const Args&) {
            if (T* t = dynamic_cast<T*>(self)) (t->*fn)();
        });
        return *this;
    }
    template <class R, class C, class A>
    TypeBuilder& Method(const char* name, R (C::*fn)(A)) {
        static_assert(std::is_base_of_v<C, T>);
        // The recorded kind tells callers what argument the method takes, while the lambda does
        // the conversion itself, so an argument of another kind is still accepted.
        AddMethod(name, detail::ArgKindOf<A>(), ArgKind::None, [fn](Object* self, const Args& a) {
            if (T* t = dynamic_cast<T*>(self)) (t->*fn)(detail::ArgFromValue<A>(a.first));
        });
        return *this;
    }
    template <class R, class C, class A, class B>
    TypeBuilder& Method(const char* name, R (C::*fn)(A, B)) {
        static_assert(std::is_base_of_v<C, T>);
        AddMethod(name, detail::ArgKindOf<A>(), detail::ArgKindOf<B>(), [fn](Object* self, const Args& a) {
            if (T* t = dynamic_cast<T*>(self))
                (t->*fn)(detail::ArgFromValue<A>(a.first), detail::ArgFromValue<B>(a.second));
        });
        return *this;
    }
    template <class R>
    TypeBuilder& StaticMethod(const char* name, R (*fn)()) {
        // The object argument is ignored, so a static method can be called without an instance.
        AddMethod(name, ArgKind::None, ArgKind::None, [fn](Object*, const Args&) { fn(); }, true);
        return *this;
    }
    template <class R, class A>
    TypeBuilder& StaticMethod(const char* name, R (*fn)(A)) {
        AddMethod(
            name, detail::ArgKindOf<A>(), ArgKind::None,
            [fn](Object*, const Args& a) { fn(detail::ArgFromValue<A>(a.first)); }, true);
        return *this;
    }
    template <class R, class A, class B>
    TypeBuilder& StaticMethod(const char* name, R (*fn)(A, B)) {
        AddMethod(
            name, detail::ArgKindOf<A>(), detail::ArgKindOf<B>(),
            [fn](Object*, const Args& a) { fn(detail::ArgFromValue<A>(a.first), detail::ArgFromValue<B>(a.second)); },
            true);
        return *this;
    }

private:
    void AddMethod(const char* name, ArgKind kind, ArgKind kind2, std::function<void(Object*, const Args&)> call,
                   bool isStatic = false) {
        if (skip_) return;
        MethodInfo m;
        m.name = name;
        m.arg = kind;
        m.arg2 = kind2;
        m.isStatic = isStatic;
        m.call = std::move(call);
        // Methods are keyed by name, so registering a second one under the same name replaces the
        // first; overloads need different names.
        info_->methods_[name] = std::move(m);
    }
    TypeInfo* info_;
    bool skip_;
};

template <class T>
TypeBuilder<T> TypeRegistry::Type(std::string fullName) {
    bool existed = false;
    // Object is tested first, then Record; anything else is handled as a plain value.
    TypeKind kind = std::is_base_of_v<Object, T>          ? TypeKind::Object
                    : std::is_base_of_v<engine::Record, T> ? TypeKind::Record
                                                           : TypeKind::Value;
    TypeInfo* info = Begin(typeid(T), std::move(fullName), kind, existed);
    // Hooks are installed at the first registration only; a later one still gets a builder, but an
    // inert one.
    if (info && !existed) {
        if constexpr (std::is_base_of_v<Object, T>) {
            // Going through T* makes the void pointer address the T itself, as MemberField
            // requires. This cast is unchecked, so the object must really be a T, whereas the
            // record hook below yields null on a mismatch.
            info->fromObject_ = [](Object* o) -> void* { return static_cast<T*>(o); };
            // Abstract types, and types without a default constructor, can still be registered for
            // their fields and methods; they just get no factory.
            if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
                info->createObject_ = [] { return static_cast<Object*>(new T()); };
        } else if constexpr (std::is_base_of_v<engine::Record, T>) {
            info->fromRecord_ = [](engine::Record* r) -> void* { return dynamic_cast<T*>(r); };
            if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
                info->createRecord_ = [] { return std::static_pointer_cast<engine::Record>(std::make_shared<T>()); };
        } else if constexpr (std::is_default_constructible_v<T>) {
            // The shared_ptr<void> keeps the deleter made for T, so the value is destroyed
            // correctly although its type is erased.
            info->createValue_ = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
        }
        if constexpr (std::is_base_of_v<Component, T>) MarkComponent(info);
    }
    return TypeBuilder<T>(info, existed);
}

template <class E>
void TypeRegistry::Enum(std::string fullName, std::initializer_list<std::pair<const char*, E>> members) {
    bool existed = false;
    TypeInfo* info = Begin(typeid(E), std::move(fullName), TypeKind::Enum, existed);
    // Leaving here on a repeated registration keeps the members from being listed twice.
    if (!info || existed) return;
    std::vector<std::pair<long long, std::string>> names;
    for (const auto& [name, value] : members) {
        // The names are kept in both directions: name to value in the TypeInfo, and value to name
        // for EnumNames. Values are widened to long long, the type that the enum codec also uses.
        info->enumMembers_.emplace_back(name, static_cast<long long>(value));
        names.emplace_back(static_cast<long long>(value), name);
    }
    EnumNames::Register(typeid(E), std::move(names));
}

}  // namespace engine
