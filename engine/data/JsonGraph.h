#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/AnyValue.h"

namespace engine {

// Empty or malformed JSON text, or a value that the writer cannot write.
class JsonException : public Exception {
  public:
    using Exception::Exception;
};

namespace graph_detail {
template <class T>
struct IsSharedRecord : std::false_type {};
template <class T>
struct IsSharedRecord<std::shared_ptr<T>> : std::is_base_of<Record, T> {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsTextMap : std::false_type {};
template <class T, class C, class A>
struct IsTextMap<std::map<std::string, T, C, A>> : std::true_type {};
}  // namespace graph_detail

// The JSON reader and writer for object graphs that records runtime types:
// - compact output, object members in the order written;
// - floats through their 7-significant-digit form (or the shortest form that reads back, when 7 digits
//   do not), doubles in the shortest form that reads back, ".0" added when a number has no '.', 'e' or
//   'E'; NaN and the infinities as the texts "NaN", "Infinity" and "-Infinity";
// - a value whose runtime type differs from its declared type carries "$type" (a top-level value is
//   declared as any value, so it always does); a value whose JSON is not an object is wrapped as
//   {"$content": ..., "$type": ...};
// - a record reached more than once is written in full once with "$id" and elsewhere as {"$ref": id};
//   the reader resolves "$ref" wherever its "$id" stands, before or after.
// "$type" can only name registered types (ValueType::Parse); nothing else is ever built. A record's
// fields are those registered for it; register records with GraphType<T> (GraphTypes.h) so that its
// shared, weak and nested record fields keep their identity.
// Calls share no state: safe from several threads once types are registered. Nothing here touches the
// runtime or the object table; reference fields to scene objects are skipped.
class JsonGraph {
  public:
    // The value's JSON with its runtime type recorded. Throws JsonException for a value it cannot write
    // (an unregistered record, a map key starting with '$', text that is not UTF-8).
    static std::string Serialize(const AnyValue& value);
    template <class T>
    static std::string Serialize(const T& value) {
        return Serialize(ToAny(value));
    }

    // The value the text records; an object without "$type" reads as a map from text to value. Nothing
    // (Null) when it cannot be built. Throws JsonException for empty or malformed text.
    static AnyValue Deserialize(std::string_view text);
    // The value built as `type`, or nothing when the text does not fit it. Throws as above.
    static std::optional<AnyValue> Deserialize(std::string_view text, const ValueType& type);
    template <class T>
    static std::optional<T> DeserializeAs(std::string_view text) {
        std::optional<AnyValue> v = Deserialize(text, TypeOf<T>());
        if (!v) return std::nullopt;
        return FromAny<T>(*v);
    }

    // Between C++ values and AnyValue: scalars, std::string, AnyValue, shared pointers to registered
    // records, registered value structs, std::vector and std::map<std::string, ...> of these.
    template <class T>
    static ValueType TypeOf();
    template <class T>
    static AnyValue ToAny(const T& value);
    template <class T>
    static std::optional<T> FromAny(const AnyValue& value);
};

template <class T>
ValueType JsonGraph::TypeOf() {
    using K = ValueType::Kind;
    if constexpr (std::is_same_v<T, bool>)
        return ValueType(K::Bool);
    else if constexpr (std::is_integral_v<T> && sizeof(T) <= 4)
        return ValueType(K::Int32);
    else if constexpr (std::is_integral_v<T>)
        return ValueType(K::Int64);
    else if constexpr (std::is_same_v<T, float>)
        return ValueType(K::Single);
    else if constexpr (std::is_same_v<T, double>)
        return ValueType(K::Double);
    else if constexpr (std::is_same_v<T, std::string>)
        return ValueType(K::String);
    else if constexpr (std::is_same_v<T, AnyValue>)
        return ValueType();
    else if constexpr (graph_detail::IsSharedRecord<T>::value) {
        const TypeInfo* t = TypeRegistry::Of<typename T::element_type>();
        return t ? ValueType::RecordOf(*t) : ValueType();
    } else if constexpr (graph_detail::IsVector<T>::value)
        return ValueType::ArrayOf(TypeOf<typename T::value_type>());
    else if constexpr (graph_detail::IsTextMap<T>::value)
        return ValueType::MapOf(TypeOf<typename T::mapped_type>());
    else {
        static_assert(std::is_class_v<T>, "no JSON graph form for this type");
        const TypeInfo* t = TypeRegistry::Of<T>();
        return t ? ValueType::RecordOf(*t) : ValueType();
    }
}

template <class T>
AnyValue JsonGraph::ToAny(const T& v) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, float> || std::is_same_v<T, double> ||
                  std::is_same_v<T, std::string> || std::is_same_v<T, AnyValue>)
        return AnyValue(v);
    else if constexpr (std::is_integral_v<T> && sizeof(T) <= 4)
        return AnyValue(static_cast<int>(v));
    else if constexpr (std::is_integral_v<T>)
        return AnyValue(static_cast<long long>(v));
    else if constexpr (graph_detail::IsSharedRecord<T>::value)
        return AnyValue::FromRecord(v);
    else if constexpr (graph_detail::IsVector<T>::value) {
        std::vector<AnyValue> items;
        items.reserve(v.size());
        for (const auto& e : v) items.push_back(ToAny(e));
        return AnyValue::Array(std::move(items), TypeOf<typename T::value_type>());
    } else if constexpr (graph_detail::IsTextMap<T>::value) {
        std::vector<AnyValue::Entry> entries;
        for (const auto& [k, e] : v) entries.emplace_back(k, ToAny(e));
        return AnyValue::Map(std::move(entries), TypeOf<typename T::mapped_type>());
    } else {
        const TypeInfo* t = TypeRegistry::Of<T>();
        if (!t) throw JsonException(std::string("type is not registered: ") + typeid(T).name());
        return AnyValue::FromStruct(*t, std::make_shared<T>(v));
    }
}

template <class T>
std::optional<T> JsonGraph::FromAny(const AnyValue& v) {
    if constexpr (std::is_same_v<T, AnyValue>)
        return v;
    else if constexpr (std::is_same_v<T, bool>)
        return v.AsBool();
    else if constexpr (std::is_integral_v<T>) {
        std::optional<int64_t> i = v.AsInt64();
        if (!i || *i < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
            (*i > 0 && static_cast<uint64_t>(*i) > static_cast<uint64_t>(std::numeric_limits<T>::max())))
            return std::nullopt;
        return static_cast<T>(*i);
    } else if constexpr (std::is_floating_point_v<T>) {
        std::optional<double> d = v.ToNumber();
        if (!d) return std::nullopt;
        return static_cast<T>(*d);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (v.IsNull()) return std::string();
        if (const std::string* s = v.AsString()) return *s;
        return std::nullopt;
    } else if constexpr (graph_detail::IsSharedRecord<T>::value) {
        if (v.IsNull()) return T();
        T r = v.AsRecord<typename T::element_type>();
        if (!r) return std::nullopt;
        return r;
    } else if constexpr (graph_detail::IsVector<T>::value) {
        if (v.GetKind() != AnyValue::Kind::List) return std::nullopt;
        T out;
        out.reserve(v.Items().size());
        for (const AnyValue& e : v.Items()) {
            auto c = FromAny<typename T::value_type>(e);
            if (!c) return std::nullopt;
            out.push_back(std::move(*c));
        }
        return out;
    } else if constexpr (graph_detail::IsTextMap<T>::value) {
        if (v.GetKind() != AnyValue::Kind::Map) return std::nullopt;
        T out;
        for (const auto& [k, e] : v.Entries()) {
            auto c = FromAny<typename T::mapped_type>(e);
            if (!c) return std::nullopt;
            out[k] = std::move(*c);
        }
        return out;
    } else {
        const TypeInfo* t = TypeRegistry::Of<T>();
        if (!t || v.RecordType() != t || !v.StructData()) return std::nullopt;
        return *static_cast<const T*>(v.StructData().get());
    }
}

}  // namespace engine
