#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace engine {

// The declared type of a place in a JSON object graph: any value, a scalar, a registered record, or a
// list, array or text-keyed map of one of these. Names, as "$type" records them:
//   "System.Boolean" "System.Int32" "System.Int64" "System.Single" "System.Double" "System.String",
//   a record's registered full name, "List<E>", "E[]", "Map<String,E>", where E is "Object" (any),
//   a scalar's short name ("Boolean", "Int32", "Int64", "Single", "Double", "String"), a record's full
//   name or another container name: "Map<String,Boolean>", "Object[]", "DunorGame.Traffic.RoadPoint[]".
class ValueType {
  public:
    enum class Kind { Any, Bool, Int32, Int64, Single, Double, String, Record, List, Array, Map };

    ValueType() = default;
    explicit ValueType(Kind scalar) : kind_(scalar) {}
    static ValueType RecordOf(const TypeInfo& type);
    static ValueType ListOf(ValueType element);
    static ValueType ArrayOf(ValueType element);
    static ValueType MapOf(ValueType element);

    Kind GetKind() const { return kind_; }
    bool IsAny() const { return kind_ == Kind::Any; }
    bool IsScalar() const { return kind_ >= Kind::Bool && kind_ <= Kind::String; }
    bool IsContainer() const { return kind_ == Kind::List || kind_ == Kind::Array || kind_ == Kind::Map; }
    // Records only.
    const TypeInfo* RecordType() const { return record_; }
    // Containers only; Any otherwise.
    const ValueType& Element() const;

    // The full name, as written in "$type".
    std::string Name() const;
    // Reads a name of the forms above (scalars also by their short names, records by full name only).
    static std::optional<ValueType> Parse(std::string_view name);

    bool operator==(const ValueType& other) const;

  private:
    Kind kind_ = Kind::Any;
    const TypeInfo* record_ = nullptr;
    std::shared_ptr<const ValueType> element_;
};

// A value of any type, as the JSON object graph reads and writes it: nothing, a flag, a 32- or 64-bit
// whole number, a single or double, a text, a list or array, a map from text to value (entries in
// insertion order), or a registered record — a Record subclass held by shared pointer (one object,
// however often it is reached) or a registered value struct (copied).
class AnyValue {
  public:
    enum class Kind { Null, Bool, Int32, Int64, Single, Double, String, List, Map, Record };
    using Entry = std::pair<std::string, AnyValue>;

    AnyValue() = default;
    AnyValue(std::nullptr_t) {}
    AnyValue(bool v) : kind_(Kind::Bool), int_(v ? 1 : 0) {}
    AnyValue(int v) : kind_(Kind::Int32), int_(v) {}
    AnyValue(long v) : kind_(Kind::Int64), int_(v) {}
    AnyValue(long long v) : kind_(Kind::Int64), int_(v) {}
    AnyValue(float v) : kind_(Kind::Single), single_(v) {}
    AnyValue(double v) : kind_(Kind::Double), double_(v) {}
    AnyValue(std::string v) : kind_(Kind::String), text_(std::move(v)) {}
    AnyValue(const char* v) : kind_(Kind::String), text_(v) {}
    AnyValue(std::string_view v) : kind_(Kind::String), text_(v) {}

    // A list ("List<E>") or array ("E[]") of elements declared as `element`.
    static AnyValue List(std::vector<AnyValue> items = {}, ValueType element = {});
    static AnyValue Array(std::vector<AnyValue> items = {}, ValueType element = {});
    // A map from text to values declared as `element` ("Map<String,E>").
    static AnyValue Map(std::vector<Entry> entries = {}, ValueType element = {});
    // A registered record; null gives Null.
    static AnyValue FromRecord(std::shared_ptr<engine::Record> record);
    // A registered value struct, owned by the value.
    static AnyValue FromStruct(const TypeInfo& type, std::shared_ptr<void> data);

    Kind GetKind() const { return kind_; }
    bool IsNull() const { return kind_ == Kind::Null; }
    bool IsNumber() const { return kind_ >= Kind::Int32 && kind_ <= Kind::Double; }
    bool IsArray() const { return kind_ == Kind::List && array_; }
    // The runtime type, as "$type" records it.
    ValueType Type() const;
    std::string TypeName() const { return Type().Name(); }

    // Exact reads: nothing when the value is of another kind.
    std::optional<bool> AsBool() const;
    std::optional<int32_t> AsInt32() const;
    std::optional<int64_t> AsInt64() const;  // Int32 too
    std::optional<float> AsSingle() const;
    std::optional<double> AsDouble() const;
    const std::string* AsString() const;
    // Any number kind, converted.
    std::optional<double> ToNumber() const;

    // Lists and maps; empty for other kinds.
    const std::vector<AnyValue>& Items() const { return items_; }
    std::vector<AnyValue>& Items() { return items_; }
    const std::vector<Entry>& Entries() const { return entries_; }
    std::vector<Entry>& Entries() { return entries_; }
    size_t Size() const { return kind_ == Kind::Map ? entries_.size() : items_.size(); }
    const AnyValue* Find(std::string_view key) const;
    AnyValue* Find(std::string_view key);
    // Maps: replaces the entry's value, or appends one.
    void Set(std::string key, AnyValue value);
    const ValueType& ElementType() const { return element_; }

    // Records.
    const TypeInfo* RecordType() const;
    const std::shared_ptr<engine::Record>& RecordPtr() const { return record_; }
    template <class R>
    std::shared_ptr<R> AsRecord() const {
        return std::dynamic_pointer_cast<R>(record_);
    }
    const std::shared_ptr<void>& StructData() const { return struct_; }

    // Deep equality; records compare by identity, value structs by address.
    bool operator==(const AnyValue& other) const;

  private:
    Kind kind_ = Kind::Null;
    bool array_ = false;
    int64_t int_ = 0;
    float single_ = 0;
    double double_ = 0;
    std::string text_;
    std::vector<AnyValue> items_;
    std::vector<Entry> entries_;
    ValueType element_;
    std::shared_ptr<engine::Record> record_;
    std::shared_ptr<void> struct_;
    const TypeInfo* structType_ = nullptr;
};

}  // namespace engine
