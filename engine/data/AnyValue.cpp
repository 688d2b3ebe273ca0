/*
 * Describes data types at run time, turns them into names and back, and holds values of those
 * types in one tagged container. ValueType::Name writes a name and ValueType::Parse reads it, both
 * driven by the same scalar table, with records resolved through TypeRegistry. AnyValue keeps a
 * kind tag that decides which of its fields is meaningful, and AnyValue::Type derives the matching
 * ValueType from it. Typed getters report a mismatch as an empty result instead of converting,
 * apart from widening Int32 to Int64.
 */
#include "engine/data/AnyValue.h"

#include <typeinfo>

namespace engine {

namespace {

struct ScalarName {
    ValueType::Kind kind;
    const char* full;
    const char* shortName;
};

// Writing and parsing both read this table, so a new scalar kind needs a row here; without one,
// Name falls through to "System.Object".
constexpr ScalarName kScalars[] = {
    {ValueType::Kind::Bool, "System.Boolean", "Boolean"},
    {ValueType::Kind::Int32, "System.Int32", "Int32"},
    {ValueType::Kind::Int64, "System.Int64", "Int64"},
    {ValueType::Kind::Single, "System.Single", "Single"},
    {ValueType::Kind::Double, "System.Double", "Double"},
    {ValueType::Kind::String, "System.String", "String"},
};

const ValueType& AnyType() {
    // A single static instance, so Element can return a reference that does not dangle.
    static const ValueType any;
    return any;
}

// The name of an element inside a container name: scalars and "any" by their short names.
std::string ElementName(const ValueType& t) {
    // Gives "List<Int32>" rather than "List<System.Int32>". Containers and records have no short
    // form and use their whole name, as in "List<Int32[]>".
    if (t.IsAny()) return "Object";
    for (const auto& s : kScalars)
        if (s.kind == t.GetKind()) return s.shortName;
    return t.Name();
}

// Containers of containers nest no deeper than this in any name the game writes; a deeper name is
// refused rather than read with a recursion as deep as the name is long.
constexpr int kMaxTypeNesting = 32;

// Declared ahead because ParseElement and ParseName call each other, one level deeper for each
// container.
std::optional<ValueType> ParseName(std::string_view name, int depth);

std::optional<ValueType> ParseElement(std::string_view name, int depth) {
    // Inside a container both spellings are accepted, while ParseName knows scalars by full name
    // only. "List<System.Int32>" therefore parses, and its Name comes back as "List<Int32>".
    if (name == "Object" || name == "System.Object") return ValueType();
    for (const auto& s : kScalars)
        if (name == s.shortName || name == s.full) return ValueType(s.kind);
    return ParseName(name, depth);
}

}  // namespace

ValueType ValueType::RecordOf(const TypeInfo& type) {
    ValueType t;
    t.kind_ = Kind::Record;
    // Only the address is kept, so the TypeInfo must outlive each ValueType that refers to it.
    t.record_ = &type;
    return t;
}

ValueType ValueType::ListOf(ValueType element) {
    ValueType t;
    t.kind_ = Kind::List;
    t.element_ = std::make_shared<const ValueType>(std::move(element));
    return t;
}

ValueType ValueType::ArrayOf(ValueType element) {
    ValueType t = ListOf(std::move(element));
    // Arrays and maps store their element just as lists do; only the kind differs, and that is
    // what Name and == go by.
    t.kind_ = Kind::Array;
    return t;
}

ValueType ValueType::MapOf(ValueType element) {
    ValueType t = ListOf(std::move(element));
    t.kind_ = Kind::Map;
    return t;
}

const ValueType& ValueType::Element() const {
    return element_ ? *element_ : AnyType();
}

std::string ValueType::Name() const {
    switch (kind_) {
        case Kind::Any:
            return "System.Object";
        case Kind::Record:
            return record_ ? record_->FullName() : std::string("System.Object");
        case Kind::List:
            return "List<" + ElementName(Element()) + ">";
        case Kind::Array:
            return ElementName(Element()) + "[]";
        case Kind::Map:
            return "Map<String," + ElementName(Element()) + ">";
        default:
            for (const auto& s : kScalars)
                if (s.kind == kind_) return s.full;
    }
    return "System.Object";
}

namespace {

std::optional<ValueType> ParseName(std::string_view name, int depth) {
    if (name == "System.Object") return ValueType();
    for (const auto& s : kScalars)
        if (name == s.full) return ValueType(s.kind);
    // The depth test comes before any recursion. The outermost container has depth 0, so 32 nested
    // containers are accepted and a 33rd is refused; a scalar or record at the innermost level
    // still parses.
    const bool container =
        (name.size() > 2 && name.substr(name.size() - 2) == "[]") || (!name.empty() && name.back() == '>');
    if (container && depth >= kMaxTypeNesting) return std::nullopt;
    // The end of the name decides the outermost type: "List<Int32>[]" is an array of lists, while
    // "List<Int32[]>" falls through to the list case.
    if (name.size() > 2 && name.substr(name.size() - 2) == "[]") {
        auto e = ParseElement(name.substr(0, name.size() - 2), depth + 1);
        if (!e) return std::nullopt;
        return ValueType::ArrayOf(*e);
    }
    // Requires at least one character between the brackets. "List<Int32>" has 11, so the element
    // is the 5 characters from position 5.
    if (name.size() > 6 && name.substr(0, 5) == "List<" && name.back() == '>') {
        auto e = ParseElement(name.substr(5, name.size() - 6), depth + 1);
        if (!e) return std::nullopt;
        return ValueType::ListOf(*e);
    }
    constexpr std::string_view kMap = "Map<String,";
    // The prefix must match exactly, without a space after the comma, and keys are always strings.
    // "Map<String,Int32>" has 17 characters, leaving 17 - 11 - 1 = 5 for the element.
    if (name.size() > kMap.size() + 1 && name.substr(0, kMap.size()) == kMap && name.back() == '>') {
        auto e = ParseElement(name.substr(kMap.size(), name.size() - kMap.size() - 1), depth + 1);
        if (!e) return std::nullopt;
        return ValueType::MapOf(*e);
    }
    // The registry is the allow-list: only registered records and value structs, by full name.
    const TypeInfo* info = TypeRegistry::FindByName(name);
    // The second test insists on the exact full name, whatever the lookup matched, so that Name
    // later returns the same text that was parsed.
    if (!info || info->FullName() != name) return std::nullopt;
    if (info->Kind() != TypeKind::Record && info->Kind() != TypeKind::Value) return std::nullopt;
    return ValueType::RecordOf(*info);
}

}  // namespace

std::optional<ValueType> ValueType::Parse(std::string_view name) {
    return ParseName(name, 0);
}

bool ValueType::operator==(const ValueType& other) const {
    if (kind_ != other.kind_) return false;
    // Records compare by TypeInfo address, which relies on one TypeInfo object per type.
    if (kind_ == Kind::Record) return record_ == other.record_;
    if (IsContainer()) return Element() == other.Element();
    return true;
}

// The items are not checked against element; the caller must keep them consistent.
AnyValue AnyValue::List(std::vector<AnyValue> items, ValueType element) {
    AnyValue v;
    v.kind_ = Kind::List;
    v.items_ = std::move(items);
    v.element_ = std::move(element);
    return v;
}

AnyValue AnyValue::Array(std::vector<AnyValue> items, ValueType element) {
    AnyValue v = List(std::move(items), std::move(element));
    // An array has the kind List plus this flag, so code that switches on the kind handles both;
    // Type and == tell them apart.
    v.array_ = true;
    return v;
}

// Entries keep their given order and duplicate keys are not merged; Find then returns the first.
AnyValue AnyValue::Map(std::vector<Entry> entries, ValueType element) {
    AnyValue v;
    v.kind_ = Kind::Map;
    v.entries_ = std::move(entries);
    v.element_ = std::move(element);
    return v;
}

AnyValue AnyValue::FromRecord(std::shared_ptr<engine::Record> record) {
    AnyValue v;
    // A null pointer gives a null value, so a Record kind made here has an object for RecordType
    // to dereference.
    if (!record) return v;
    v.kind_ = Kind::Record;
    v.record_ = std::move(record);
    return v;
}

AnyValue AnyValue::FromStruct(const TypeInfo& type, std::shared_ptr<void> data) {
    AnyValue v;
    if (!data) return v;
    v.kind_ = Kind::Record;
    v.struct_ = std::move(data);
    // The data pointer is untyped, so the type has to be stored beside it; a record's type is
    // looked up from the object instead.
    v.structType_ = &type;
    return v;
}

const TypeInfo* AnyValue::RecordType() const {
    if (kind_ != Kind::Record) return nullptr;
    // Must come first: a struct value has no record_ to dereference below.
    if (structType_) return structType_;
    const engine::Record& r = *record_;
    return TypeRegistry::Find(typeid(r));
}

ValueType AnyValue::Type() const {
    switch (kind_) {
        case Kind::Null:
            return ValueType();
        case Kind::Bool:
            return ValueType(ValueType::Kind::Bool);
        case Kind::Int32:
            return ValueType(ValueType::Kind::Int32);
        case Kind::Int64:
            return ValueType(ValueType::Kind::Int64);
        case Kind::Single:
            return ValueType(ValueType::Kind::Single);
        case Kind::Double:
            return ValueType(ValueType::Kind::Double);
        case Kind::String:
            return ValueType(ValueType::Kind::String);
        case Kind::List:
            return array_ ? ValueType::ArrayOf(element_) : ValueType::ListOf(element_);
        case Kind::Map:
            return ValueType::MapOf(element_);
        case Kind::Record:
            // A record whose class is not registered has no TypeInfo and is reported as any.
            if (const TypeInfo* t = RecordType()) return ValueType::RecordOf(*t);
            return ValueType();
    }
    return ValueType();
}

std::optional<bool> AnyValue::AsBool() const {
    if (kind_ != Kind::Bool) return std::nullopt;
    return int_ != 0;
}

std::optional<int32_t> AnyValue::AsInt32() const {
    if (kind_ != Kind::Int32) return std::nullopt;
    return static_cast<int32_t>(int_);
}

std::optional<int64_t> AnyValue::AsInt64() const {
    // Widening is lossless, so Int32 is accepted too. The reverse is not: AsInt32 refuses an Int64
    // even when its value would fit.
    if (kind_ != Kind::Int32 && kind_ != Kind::Int64) return std::nullopt;
    return int_;
}

std::optional<float> AnyValue::AsSingle() const {
    if (kind_ != Kind::Single) return std::nullopt;
    return single_;
}

std::optional<double> AnyValue::AsDouble() const {
    if (kind_ != Kind::Double) return std::nullopt;
    return double_;
}

const std::string* AnyValue::AsString() const {
    // Points into this value, so it must not be used after the value is changed or destroyed.
    return kind_ == Kind::String ? &text_ : nullptr;
}

std::optional<double> AnyValue::ToNumber() const {
    switch (kind_) {
        case Kind::Int32:
        case Kind::Int64:
            // Above 2^53 a double cannot hold every integer: 9007199254740993 becomes
            // 9007199254740992. Use AsInt64 where exactness matters.
            return static_cast<double>(int_);
        case Kind::Single:
            return static_cast<double>(single_);
        case Kind::Double:
            return double_;
        default:
            return std::nullopt;
    }
}

const AnyValue* AnyValue::Find(std::string_view key) const {
    for (const auto& [k, v] : entries_)
        if (k == key) return &v;
    return nullptr;
}

AnyValue* AnyValue::Find(std::string_view key) {
    // A linear scan. The returned pointer may dangle once Set appends an entry, since the vector
    // can reallocate.
    for (auto& [k, v] : entries_)
        if (k == key) return &v;
    return nullptr;
}

void AnyValue::Set(std::string key, AnyValue value) {
    // On anything but a map the call is silently ignored; a null value does not turn into a map.
    if (kind_ != Kind::Map) return;
    if (AnyValue* existing = Find(key)) {
        *existing = std::move(value);
        return;
    }
    // New keys go to the end, while replacing a value above keeps its position, so insertion order
    // is preserved.
    entries_.emplace_back(std::move(key), std::move(value));
}

bool AnyValue::operator==(const AnyValue& o) const {
    // No numeric conversion takes place: Int32 1 and Int64 1 are different.
    if (kind_ != o.kind_) return false;
    switch (kind_) {
        case Kind::Null:
            return true;
        case Kind::Bool:
        case Kind::Int32:
        case Kind::Int64:
            return int_ == o.int_;
        // NaN equals NaN here, so that a round trip compares equal.
        case Kind::Single:
            return single_ == o.single_ || (single_ != single_ && o.single_ != o.single_);
        case Kind::Double:
            return double_ == o.double_ || (double_ != double_ && o.double_ != o.double_);
        case Kind::String:
            return text_ == o.text_;
        case Kind::List:
            // The declared element type counts as well, so an empty List<Int32> differs from an
            // empty List<String>.
            return array_ == o.array_ && element_ == o.element_ && items_ == o.items_;
        case Kind::Map:
            // Entries compare in order, so two maps with the same pairs inserted in a different
            // order are unequal.
            return element_ == o.element_ && entries_ == o.entries_;
        case Kind::Record:
            // Compares identity, not contents: two separate records with equal fields differ,
            // while values sharing one object are equal.
            return record_ == o.record_ && struct_ == o.struct_;
    }
    return false;
}

}  // namespace engine
