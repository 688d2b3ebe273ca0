/*
 * Converts C++ fields to JSON and back, with the form chosen at compile time from the field's
 * type. Install puts a Handler for one type into the handler table, and the Handler turns the
 * untyped field pointer back into that type for ValueCodec. Lists and maps recurse through the
 * codec of their element, while records, structs and AnyValue go back to the Reader or Writer,
 * which hold the state of the whole graph. A read answers false on a misfit, and a write may be a
 * counting pass whose JSON is incomplete.
 */
#pragma once

// The graph form of each C++ field type. Include only from .cpp files: it brings in Reflect.h.

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/data/GraphIo.h"

namespace engine {
namespace graph {

// Tells weak pointers apart, as they read like shared ones but must be locked to be written.
template <class T>
struct IsWeak : std::false_type {};
template <class T>
struct IsWeak<std::weak_ptr<T>> : std::true_type {};

// The graph form of one C++ type.
template <class T>
struct ValueCodec {
    static bool Read(T& v, const Json& jIn, Reader& r);
    static Json Write(const T& v, Writer& w);
};

// Vectors and colours as {"x", "y", "z"} (missing members keep their value) or as arrays.
bool ReadFloats(float* out, const Json& j, const char* const* names, int n);
Json WriteFloats(const float* in, const char* const* names, int n);

// The names follow the order of the members in memory; shorter vectors use the first two or three.
inline constexpr const char* kXyzw[] = {"x", "y", "z", "w"};
inline constexpr const char* kRgba[] = {"r", "g", "b", "a"};

// The order of the branches matters: bool is also an integral type and must be caught before
// those.
template <class T>
bool ValueCodec<T>::Read(T& v, const Json& jIn, Reader& r) {
    // The simple forms read the unwrapped value. The calls that hand over to the Reader for
    // AnyValue, records and structs pass jIn instead, with any wrapper still on.
    const Json& j = Reader::Content(jIn);
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) return false;
        v = j.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        // An unknown name fails, but a number is taken without asking whether it has a name, which
        // lets unnamed values written by Write come back.
        if (j.is_string()) {
            std::optional<long long> e = EnumNames::Value(typeid(T), j.get<std::string>());
            if (!e) return false;
            v = static_cast<T>(*e);
            return true;
        }
        int64_t i = 0;
        if (!Reader::Integer(j, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), i))
            return false;
        v = static_cast<T>(i);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        int64_t i = 0;
        // The limits are those of T, so 300 for a uint8_t is refused instead of wrapping to 44.
        if (!Reader::Integer(j, static_cast<int64_t>(std::numeric_limits<T>::min()),
                             static_cast<uint64_t>(std::numeric_limits<T>::max()), i))
            return false;
        v = static_cast<T>(i);
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        double d = 0;
        if (!Reader::Number(j, d)) return false;
        // A plain cast of a double beyond the range of float would be undefined.
        if constexpr (std::is_same_v<T, float>)
            v = ToSingle(d);
        else
            v = static_cast<T>(d);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        // null reads as empty text, and is written back as "".
        if (j.is_null())
            v.clear();
        else if (j.is_string())
            v = j.get<std::string>();
        else
            return false;
        return true;
    } else if constexpr (std::is_same_v<T, Vector2>) {
        // The members are reached from the address of the first one, so they must be floats lying
        // side by side in the order of the names. The same holds for the types below.
        return ReadFloats(&v.x, j, kXyzw, 2);
    } else if constexpr (std::is_same_v<T, Vector3>) {
        return ReadFloats(&v.x, j, kXyzw, 3);
    } else if constexpr (std::is_same_v<T, Vector4> || std::is_same_v<T, Quaternion>) {
        return ReadFloats(&v.x, j, kXyzw, 4);
    } else if constexpr (std::is_same_v<T, Color>) {
        return ReadFloats(&v.r, j, kRgba, 4);
    } else if constexpr (std::is_same_v<T, AnyValue>) {
        std::optional<AnyValue> a = r.Value(jIn, ValueType());
        if (!a) return false;
        v = std::move(*a);
        return true;
    } else if constexpr (detail::IsVector<T>::value) {
        using E = typename detail::IsVector<T>::Element;
        if (!j.is_array()) return false;
        // Filled aside and moved in at the end, so a bad element leaves the field's old list as it
        // was.
        T out;
        out.reserve(j.size());
        for (const Json& e : j) {
            E item{};
            if (!ValueCodec<E>::Read(item, e, r)) return false;
            out.push_back(std::move(item));
        }
        v = std::move(out);
        return true;
    } else if constexpr (detail::IsStringMap<T>::value) {
        using E = typename detail::IsStringMap<T>::Mapped;
        if (!j.is_object()) return false;
        T out;
        for (auto it = j.begin(); it != j.end(); ++it) {
            // Keys starting with '$' belong to the graph format: {"$id": "1", "a": 5} gives a map
            // with the one key "a".
            if (!it.key().empty() && it.key()[0] == '$') continue;
            if (!ValueCodec<E>::Read(out[it.key()], it.value(), r)) return false;
        }
        v = std::move(out);
        return true;
    } else if constexpr (detail::IsSharedPtr<T>::value || IsWeak<T>::value) {
        using E = typename T::element_type;
        static_assert(std::is_base_of_v<Record, E>, "shared fields hold Record types");
        std::shared_ptr<Record> rec;
        // A JSON null succeeds with an empty pointer. For a weak field `rec` is gone on return, so
        // the record needs another owner, which the Reader is until the read ends.
        if (!r.Shared(jIn, TypeRegistry::Of<E>(), rec)) return false;
        v = std::dynamic_pointer_cast<E>(rec);
        return true;
    } else if constexpr (detail::IsRef<T>::value) {
        return true;  // scene references have no meaning outside a scene
    } else {
        // Registered value types are read member by member; what is left goes through the
        // registry's own codec.
        const TypeInfo* type = TypeRegistry::Of<T>();
        if (type && type->Kind() == TypeKind::Value) return r.Struct(*type, &v, jIn);
        return r.Fallback(CodecFor<T>(), &v, jIn);
    }
}

// Mirrors the branches of Read, so a change to the form of a type has to be made in both.
template <class T>
Json ValueCodec<T>::Write(const T& v, Writer& w) {
    if constexpr (std::is_same_v<T, bool>) {
        return v;
    } else if constexpr (std::is_enum_v<T>) {
        // A value without a name is written as its number.
        if (const std::string* n = EnumNames::Name(typeid(T), static_cast<long long>(v))) return *n;
        return static_cast<long long>(v);
    } else if constexpr (std::is_integral_v<T>) {
        return v;
    } else if constexpr (std::is_same_v<T, float>) {
        return SingleJson(v);
    } else if constexpr (std::is_floating_point_v<T>) {
        return DoubleJson(static_cast<double>(v));
    } else if constexpr (std::is_same_v<T, std::string>) {
        return v;
    } else if constexpr (std::is_same_v<T, Vector2>) {
        return WriteFloats(&v.x, kXyzw, 2);
    } else if constexpr (std::is_same_v<T, Vector3>) {
        return WriteFloats(&v.x, kXyzw, 3);
    } else if constexpr (std::is_same_v<T, Vector4> || std::is_same_v<T, Quaternion>) {
        return WriteFloats(&v.x, kXyzw, 4);
    } else if constexpr (std::is_same_v<T, Color>) {
        return WriteFloats(&v.r, kRgba, 4);
    } else if constexpr (std::is_same_v<T, AnyValue>) {
        return w.Value(v, ValueType());
    } else if constexpr (detail::IsVector<T>::value) {
        using E = typename detail::IsVector<T>::Element;
        Json a = Json::array();
        for (const auto& e : v) {
            const E item = e;  // vector<bool> hands out proxies
            Json j = ValueCodec<E>::Write(item, w);
            // The counting pass still walks the elements, so that records inside them are counted,
            // but keeps no JSON.
            if (!w.Counting()) a.push_back(std::move(j));
        }
        return a;
    } else if constexpr (detail::IsStringMap<T>::value) {
        using E = typename detail::IsStringMap<T>::Mapped;
        Json o = Json::object();
        for (const auto& [k, e] : v) {
            // Read skips such keys, so the entry would be lost without notice; the write is
            // stopped instead.
            if (!k.empty() && k[0] == '$') throw JsonException("a map key cannot start with '$': " + k);
            Json j = ValueCodec<E>::Write(e, w);
            if (!w.Counting()) o[k] = std::move(j);
        }
        return o;
    } else if constexpr (detail::IsSharedPtr<T>::value) {
        return w.Shared(v.get(), TypeRegistry::Of<typename T::element_type>());
    } else if constexpr (IsWeak<T>::value) {
        // The temporary from lock() lives until the call returns, so the record cannot vanish
        // meanwhile. An expired pointer is passed as null.
        return w.Shared(v.lock().get(), TypeRegistry::Of<typename T::element_type>());
    } else if constexpr (detail::IsRef<T>::value) {
        return nullptr;
    } else {
        const TypeInfo* type = TypeRegistry::Of<T>();
        if (type && type->Kind() == TypeKind::Value) return w.Struct(*type, &v, false);
        return w.Fallback(CodecFor<T>(), &v);
    }
}

// The casts are unchecked: `field` must point to a T, which is why handlers are looked up by the
// codec of the field's type.
template <class T>
class Handler final : public FieldHandler {
  public:
    bool Read(void* field, const Json& j, Reader& r) const override {
        return ValueCodec<T>::Read(*static_cast<T*>(field), j, r);
    }
    Json Write(const void* field, Writer& w) const override {
        return ValueCodec<T>::Write(*static_cast<const T*>(field), w);
    }
};

template <class T>
void Install() {
    // The address of the codec is the key, so CodecFor must return the same object for T each
    // time.
    AddHandler(&CodecFor<T>(), std::make_unique<Handler<T>>());
}

}  // namespace graph
}  // namespace engine
