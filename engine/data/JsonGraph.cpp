/*
 * Turns values into JSON text and back while keeping records that are reached several times as one
 * object. Writing walks the value twice with one Writer: a counting pass learns which records are
 * met more than once, then the second pass gives those an "$id" and writes later visits as "$ref".
 * Reading first indexes each "$id" down to the depth limit, then builds values top-down, so a
 * "$ref" may stand before its definition. Both directions go field by field through a process-wide
 * table of handlers keyed by codec, and use the registry's own codec where no handler is found. A
 * read that fails takes apart the records it has made before returning.
 */
#include "engine/data/JsonGraph.h"

#include <cmath>
#include <limits>
#include <mutex>
#include <shared_mutex>
#include <typeinfo>

#include "engine/data/GraphCodec.h"
#include "engine/data/JsonReader.h"

namespace engine {
namespace graph {

namespace {

// The reader and writer recurse a few calls per level of nesting. Deeper text reads as "does not fit"
// and the writer refuses deeper values, with room to spare in the sanitizer build's larger frames;
// the writer's limit is half the reader's, as a wrapped value ("$content") reads two levels deep.
constexpr int kMaxDepth = 256;
constexpr int kMaxWriteDepth = kMaxDepth / 2;
// Text nested deeper than this is refused before it is read at all.
constexpr int kMaxTextDepth = 2 * kMaxDepth;
// Values one read may build, per value of its text and in all.
constexpr size_t kVisitsPerNode = 8;
// Counted in calls of Reader::Value: a text of 10 values may use 8 * 10 + 4096 = 4176 of them. The
// fixed part leaves short texts room for repeated references.
constexpr size_t kVisitsSpare = 4096;

// Keys are codec addresses, so a handler is found only through the very codec object it was added
// for. Lookups share the lock; adding takes it alone.
struct HandlerTable {
    std::shared_mutex mutex;
    std::unordered_map<const FieldCodec*, std::unique_ptr<FieldHandler>> handlers;
};

// Created on first use, so static initialisers in other files may register types in any order, and
// never destroyed, so lookups still work during program exit.
HandlerTable& Table() {
    static HandlerTable* t = new HandlerTable();
    return *t;
}

// Covers one level of container only: a vector of vectors or a map of vectors needs its own
// registration.
template <class T>
void InstallWithContainers() {
    Install<T>();
    Install<std::vector<T>>();
    Install<std::map<std::string, T>>();
}

// Field types that any registered record may use without GraphType registration.
bool InstallBuiltins() {
    InstallWithContainers<bool>();
    InstallWithContainers<int>();
    InstallWithContainers<unsigned>();
    InstallWithContainers<long long>();
    // long is a separate C++ type from int and long long even where the widths match, so it needs
    // its own entry.
    InstallWithContainers<long>();
    InstallWithContainers<float>();
    InstallWithContainers<double>();
    InstallWithContainers<std::string>();
    InstallWithContainers<Vector2>();
    InstallWithContainers<Vector3>();
    InstallWithContainers<Vector4>();
    InstallWithContainers<Quaternion>();
    InstallWithContainers<Color>();
    InstallWithContainers<AnyValue>();
    return true;
}

// The static makes the first caller install while other threads wait. FindHandler calls this
// before it locks the table, because AddHandler takes the same mutex exclusively. AddHandler must
// not call it, as that could re-enter the static's initialisation.
void EnsureBuiltins() {
    static const bool installed = InstallBuiltins();
    (void)installed;
}

// Reduces a codec's error reports to one flag. References resolve to null without setting the
// flag, so a reference field does not make the read fail.
class FallbackRead final : public ReadContext {
  public:
    bool failed = false;
    void Error(const std::string&) override { failed = true; }
    Object* ResolveReference(const Json&, const std::type_info&) override { return nullptr; }
};

// References to scene objects have no form in this JSON and are written as null.
class FallbackWrite final : public WriteContext {
  public:
    Json WriteReference(const Object*, const std::type_info&) override { return nullptr; }
};

// Such members belong to the format. The reader skips them among fields and map entries, and the
// writer refuses them as map keys. An empty key is an ordinary one.
bool IsReserved(const std::string& key) {
    return !key.empty() && key[0] == '$';
}

// Numbers and texts share one id space: 5 and "5" name the same record. On false, out is left as
// it was.
bool IdText(const Json& j, std::string& out) {
    if (j.is_string())
        out = j.get<std::string>();
    else if (j.is_number_integer())
        out = std::to_string(j.get<long long>());
    else
        return false;
    return true;
}

bool IsNumeric(ValueType::Kind k) {
    using K = ValueType::Kind;
    return k == K::Int32 || k == K::Int64 || k == K::Single || k == K::Double;
}

bool IsSequence(ValueType::Kind k) {
    return k == ValueType::Kind::List || k == ValueType::Kind::Array;
}

// Whether a value recorded as `named` may stand where `declared` is expected.
bool Fits(const ValueType& named, const ValueType& declared) {
    using K = ValueType::Kind;
    if (declared.IsAny() || named == declared) return true;
    const K n = named.GetKind(), d = declared.GetKind();
    // A derived record may stand for its base, but not the other way round.
    if (d == K::Record) return n == K::Record && named.RecordType()->IsA(declared.RecordType());
    // Any two numeric kinds fit here; whether the number itself fits is checked later, when the
    // content is read as the declared kind.
    if (IsNumeric(d)) return IsNumeric(n);
    if (IsSequence(d)) return IsSequence(n) && Fits(named.Element(), declared.Element());
    if (d == K::Map) return n == K::Map && Fits(named.Element(), declared.Element());
    return false;
}

// Restores the depth on each way out, including early returns and exceptions. Callers test the
// limit right after constructing it, so the level being entered is already counted.
struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
};

}  // namespace

// The pointer stays usable after the lock is released: entries are never removed, and rehashing
// moves the owning pointers but not the handlers they own.
const FieldHandler* FindHandler(const FieldCodec* codec) {
    EnsureBuiltins();
    HandlerTable& t = Table();
    std::shared_lock lock(t.mutex);
    auto it = t.handlers.find(codec);
    return it == t.handlers.end() ? nullptr : it->second.get();
}

// The first handler for a codec stays. Replacing it would destroy an object that an earlier
// FindHandler may have handed out.
void AddHandler(const FieldCodec* codec, std::unique_ptr<FieldHandler> handler) {
    HandlerTable& t = Table();
    std::unique_lock lock(t.mutex);
    t.handlers.try_emplace(codec, std::move(handler));
}

// ---- Reader ----

Reader::Reader(const Json& root) {
    ScanIds(root, 0);
}

// Fills definitions_ with pointers into the parsed tree, so the root must outlive the Reader. It
// also counts the values that the visit limit in Value is based on. Anything below the depth limit
// is neither indexed nor counted.
void Reader::ScanIds(const Json& j, int depth) {
    if (depth > kMaxDepth) return;
    ++nodes_;
    if (j.is_object()) {
        if (auto it = j.find("$id"); it != j.end()) {
            std::string id;
            // A second definition would silently turn references to the first into the second.
            if (IdText(*it, id) && !definitions_.try_emplace(id, &j).second)
                throw JsonException("\"$id\" " + id + " is defined twice");
        }
        for (const Json& e : j) ScanIds(e, depth + 1);
    } else if (j.is_array()) {
        for (const Json& e : j) ScanIds(e, depth + 1);
    }
}

// Unwraps one level only; a "$content" inside the content is left for the caller.
const Json& Reader::Content(const Json& j) {
    if (j.is_object())
        if (auto it = j.find("$content"); it != j.end()) return *it;
    return j;
}

// Accepts integers as well as floats, plus the three texts the writer uses for values that JSON
// numbers cannot express.
bool Reader::Number(const Json& j, double& out) {
    if (j.is_number()) {
        out = j.get<double>();
        return true;
    }
    if (!j.is_string()) return false;
    const std::string& s = j.get_ref<const std::string&>();
    if (s == "NaN")
        out = std::numeric_limits<double>::quiet_NaN();
    else if (s == "Infinity")
        out = std::numeric_limits<double>::infinity();
    else if (s == "-Infinity")
        out = -std::numeric_limits<double>::infinity();
    else
        return false;
    return true;
}

// Reads a whole number within [min, max]. The unsigned form is tested first because the library
// also reports unsigned numbers as integers. That branch compares with max only, so min must not
// be positive.
bool Reader::Integer(const Json& j, int64_t min, uint64_t max, int64_t& out) {
    if (j.is_number_unsigned()) {
        const uint64_t u = j.get<uint64_t>();
        if (u > max || u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
        out = static_cast<int64_t>(u);
        return true;
    }
    if (j.is_number_integer()) {
        const int64_t i = j.get<int64_t>();
        if (i < min || (i > 0 && static_cast<uint64_t>(i) > max)) return false;
        out = i;
        return true;
    }
    // 5.0 reads as 5 while 5.5 is refused; NaN fails the first test since it equals nothing. The
    // 9.2e18 bound is needed because the largest int64 rounds up to 2^63 as a double, and casting
    // that value back would be undefined.
    if (j.is_number_float()) {
        const double d = j.get<double>();
        if (d != std::trunc(d) || d < static_cast<double>(min) || d > static_cast<double>(max) || d >= 9.2e18)
            return false;
        out = static_cast<int64_t>(d);
        return true;
    }
    return false;
}

void Reader::Discard() {
    // Records built so far may point at each other (a "$ref" back to an ancestor): their fields go back
    // to a new record's, so that no cycle keeps them alive once the read is dropped.
    class Keep final : public CloneContext {
      public:
        // Objects the fields point to are kept as they are; only the fields themselves are to be
        // reset.
        Object* Remap(Object* original) override { return original; }
    } keep;
    for (const std::shared_ptr<Record>& r : keepAlive_) {
        const Record& record = *r;
        const TypeInfo* type = TypeRegistry::Find(typeid(record));
        std::shared_ptr<Record> fresh = type ? type->CreateRecord() : nullptr;
        if (fresh) detail::CopyRecordFields(*type, nullptr, nullptr, keep, r.get(), fresh.get());
    }
    // Cleared only after the loop: until then the list owns each record, so resetting one cannot
    // destroy another that is still to be visited.
    keepAlive_.clear();
    built_.clear();
}

// For a codec without a FieldInfo around it. The field may be partly changed when this returns
// false.
bool Reader::Fallback(const FieldCodec& codec, void* field, const Json& j) {
    FallbackRead ctx;
    ctx.phase = ReadContext::Phase::Values;
    codec.Read(field, j, ctx);
    return !ctx.failed;
}

// Walks the members of the JSON, not the fields of the type, so a field missing from the text
// keeps the value it was created with. Exactly one of record and self is used: a record is
// converted to the level that declares the field, a struct is addressed directly. The first field
// that fails ends the read.
bool Reader::Fields(const TypeInfo& type, Record* record, void* self, const Json& j) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (IsReserved(it.key())) continue;
        const TypeInfo* level = nullptr;
        const FieldInfo* f = type.FindField(it.key(), &level);
        if (!f) continue;  // members the type does not know are skipped, as older texts may hold them
        void* levelSelf = record ? level->FromRecord(record) : self;
        if (!levelSelf) return false;
        void* address = f->Address(levelSelf);
        // A field without an address of its own cannot go to a handler and is read through its
        // FieldInfo instead.
        const FieldHandler* h = address ? FindHandler(&f->Codec()) : nullptr;
        if (h) {
            if (!h->Read(address, it.value(), *this)) return false;
        } else {
            FallbackRead ctx;
            f->Read(levelSelf, it.value(), ctx);
            if (ctx.failed) return false;
        }
    }
    return true;
}

// Creates the record named by "$type", or the declared type when there is none. A named type must
// derive from the declared one, so the caller can store the result in its pointer.
bool Reader::Build(const Json& j, const TypeInfo* declared, std::shared_ptr<Record>& out) {
    const TypeInfo* type = declared;
    if (auto t = j.find("$type"); t != j.end()) {
        if (!t->is_string()) return false;
        std::optional<ValueType> named = ValueType::Parse(t->get<std::string>());
        if (!named || named->GetKind() != ValueType::Kind::Record) return false;
        if (declared && !named->RecordType()->IsA(declared)) return false;
        type = named->RecordType();
    }
    if (!type || type->Kind() != TypeKind::Record) return false;
    std::shared_ptr<Record> r = type->CreateRecord();
    if (!r) return false;
    // Registered before the fields are read, so that a reference back to this record finds it. In
    // {"$id": "1", "Next": {"$ref": "1"}}, Next gets the record still being filled.
    if (auto id = j.find("$id"); id != j.end()) {
        std::string text;
        if (IdText(*id, text)) built_[text] = r;
    }
    // Holds the record for the whole read, since the graph so far may point to it only weakly.
    // Discard also works from this list.
    keepAlive_.push_back(r);
    if (!Fields(*type, r.get(), nullptr, j)) return false;
    out = std::move(r);
    return true;
}

// Returns the record already built for the id, or builds it now from its definition elsewhere in
// the text. resolving_ is shared with Value and makes an id that is needed while it is still being
// resolved fail instead of recursing forever.
bool Reader::Resolve(const std::string& id, const TypeInfo* declared, std::shared_ptr<Record>& out) {
    auto b = built_.find(id);
    if (b == built_.end()) {
        auto d = definitions_.find(id);
        if (d == definitions_.end() || resolving_.count(id)) return false;
        resolving_.insert(id);
        std::shared_ptr<Record> made;
        const bool ok = Build(*d->second, declared, made);
        resolving_.erase(id);
        if (!ok) return false;
        b = built_.find(id);
        if (b == built_.end()) return false;
    }
    // The record may have been built for a place with another declared type, so its runtime type
    // is checked again for this one.
    if (declared) {
        const Record& r = *b->second;
        const TypeInfo* t = TypeRegistry::Find(typeid(r));
        if (!t || !t->IsA(declared)) return false;
    }
    out = b->second;
    return true;
}

// Entry point for a place that holds a shared record: null gives an empty pointer and counts as
// success, "$ref" is followed, and other objects are built. Other members beside "$ref" are
// ignored.
bool Reader::Shared(const Json& j, const TypeInfo* declared, std::shared_ptr<Record>& out) {
    if (j.is_null()) {
        out.reset();
        return true;
    }
    if (!j.is_object()) return false;
    DepthGuard guard(depth_);
    if (depth_ > kMaxDepth) return false;
    if (auto ref = j.find("$ref"); ref != j.end()) {
        std::string id;
        return IdText(*ref, id) && Resolve(id, declared, out);
    }
    if (auto id = j.find("$id"); id != j.end()) {
        std::string text;
        // Already built where an earlier "$ref" reached it.
        if (IdText(*id, text) && built_.count(text)) return Resolve(text, declared, out);
    }
    return Build(j, declared, out);
}

// Structs are stored by value and have no identity, so "$id" and "$ref" play no part here. The
// body may be bare or inside "$content".
bool Reader::Struct(const TypeInfo& type, void* self, const Json& j) {
    const Json& body = Content(j);
    if (!body.is_object()) return false;
    DepthGuard guard(depth_);
    if (depth_ > kMaxDepth) return false;
    return Fields(type, nullptr, self, body);
}

std::optional<AnyValue> Reader::RecordValue(const Json& j, const TypeInfo& type) {
    if (type.Kind() == TypeKind::Record) {
        std::shared_ptr<Record> r;
        if (!Shared(j, &type, r)) return std::nullopt;
        return AnyValue::FromRecord(std::move(r));
    }
    if (j.is_null()) return AnyValue();
    // The storage is created through the type and filled in place; its ownership then passes to
    // the returned value.
    std::shared_ptr<void> data = type.CreateValue();
    if (!data || !Struct(type, data.get(), j)) return std::nullopt;
    return AnyValue::FromStruct(type, std::move(data));
}

// One element that does not fit makes the whole sequence fail, so no shortened list is ever
// returned.
std::optional<AnyValue> Reader::Sequence(const Json& j, const ValueType& type) {
    if (!j.is_array()) return std::nullopt;
    std::vector<AnyValue> items;
    items.reserve(j.size());
    for (const Json& e : j) {
        std::optional<AnyValue> v = Value(e, type.Element());
        if (!v) return std::nullopt;
        items.push_back(std::move(*v));
    }
    if (type.GetKind() == ValueType::Kind::List) return AnyValue::List(std::move(items), type.Element());
    return AnyValue::Array(std::move(items), type.Element());
}

// Skips reserved keys, so "$type" or "$id" beside the entries does not turn into an entry.
std::optional<AnyValue> Reader::MapValue(const Json& j, const ValueType& type) {
    if (!j.is_object()) return std::nullopt;
    std::vector<AnyValue::Entry> entries;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (IsReserved(it.key())) continue;
        std::optional<AnyValue> v = Value(it.value(), type.Element());
        if (!v) return std::nullopt;
        entries.emplace_back(it.key(), std::move(*v));
    }
    return AnyValue::Map(std::move(entries), type.Element());
}

std::optional<AnyValue> Reader::Scalar(const Json& j, const ValueType& declared) {
    using K = ValueType::Kind;
    const K k = declared.GetKind();
    // Null stands for an absent text, record or container, but not for a number or a bool, which
    // have no empty state.
    if (j.is_null()) {
        if (k == K::Any || k == K::String || k == K::Record || declared.IsContainer()) return AnyValue();
        return std::nullopt;
    }
    switch (k) {
        case K::Any:
            if (j.is_boolean()) return AnyValue(j.get<bool>());
            if (j.is_string()) return AnyValue(j.get<std::string>());
            if (j.is_number_float()) return AnyValue(j.get<double>());
            // Undeclared integers take the narrowest kind that holds them: 5 becomes an int,
            // 3000000000 a long long, and 9223372036854775808, one past the int64 range, a double.
            if (j.is_number()) {
                int64_t i = 0;
                if (!Integer(j, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), i))
                    return AnyValue(j.get<double>());
                if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max())
                    return AnyValue(static_cast<int>(i));
                return AnyValue(static_cast<long long>(i));
            }
            return std::nullopt;
        case K::Bool:
            if (!j.is_boolean()) return std::nullopt;
            return AnyValue(j.get<bool>());
        // A whole float such as 2.0 is accepted; 2147483648 is out of range and refused rather
        // than wrapped.
        case K::Int32: {
            int64_t i = 0;
            if (!Integer(j, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), i))
                return std::nullopt;
            return AnyValue(static_cast<int>(i));
        }
        case K::Int64: {
            int64_t i = 0;
            if (!Integer(j, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), i))
                return std::nullopt;
            return AnyValue(static_cast<long long>(i));
        }
        case K::Single:
        case K::Double: {
            double d = 0;
            if (!Number(j, d)) return std::nullopt;
            return k == K::Single ? AnyValue(ToSingle(d)) : AnyValue(d);
        }
        case K::String:
            if (!j.is_string()) return std::nullopt;
            return AnyValue(j.get<std::string>());
        default:
            return std::nullopt;
    }
}

// Central dispatch by the shape of the JSON: arrays, then scalars, then objects, which may be a
// reference, a wrapper, a record or a map. An undeclared array becomes an array of undeclared
// elements.
std::optional<AnyValue> Reader::Value(const Json& j, const ValueType& declared) {
    using K = ValueType::Kind;
    DepthGuard guard(depth_);
    if (depth_ > kMaxDepth) return std::nullopt;
    // Shared maps and lists are read again at every reference, so that references to references
    // could multiply the work without end: a read does a few times the text's values at most.
    if (++visits_ > kVisitsPerNode * nodes_ + kVisitsSpare) return std::nullopt;
    if (j.is_array()) {
        if (declared.IsAny()) return Sequence(j, ValueType::ArrayOf(ValueType()));
        if (IsSequence(declared.GetKind())) return Sequence(j, declared);
        return std::nullopt;
    }
    if (!j.is_object()) return Scalar(j, declared);

    if (auto ref = j.find("$ref"); ref != j.end()) {
        std::string id;
        if (!IdText(*ref, id)) return std::nullopt;
        // An id not built yet may define a record or a map. The definition's "$type" or a record
        // declaration decides; with neither, it is treated as a map.
        if (!built_.count(id)) {
            auto d = definitions_.find(id);
            if (d == definitions_.end()) return std::nullopt;
            const Json& def = *d->second;
            auto t = def.find("$type");
            std::optional<ValueType> named =
                t != def.end() && t->is_string() ? ValueType::Parse(t->get<std::string>()) : std::nullopt;
            const bool isRecord = (named && named->GetKind() == K::Record) || declared.GetKind() == K::Record;
            // A shared map or list is read again as a copy: only records keep one identity.
            if (!isRecord) {
                // A map that contains itself cannot be copied: {"$id": "1", "a": {"$ref": "1"}}
                // comes back here while "1" is being resolved, and the whole read fails.
                if (resolving_.count(id)) return std::nullopt;
                resolving_.insert(id);
                std::optional<AnyValue> copy = Value(def, declared);
                resolving_.erase(id);
                return copy;
            }
        }
        std::shared_ptr<Record> r;
        const TypeInfo* want = declared.GetKind() == K::Record ? declared.RecordType() : nullptr;
        // What is left is a record, so a place declared as a number, text or container cannot take
        // it.
        if (!declared.IsAny() && declared.GetKind() != K::Record) return std::nullopt;
        if (!Resolve(id, want, r)) return std::nullopt;
        return AnyValue::FromRecord(std::move(r));
    }

    ValueType type = declared;
    if (auto t = j.find("$type"); t != j.end()) {
        if (!t->is_string()) return std::nullopt;
        std::optional<ValueType> named = ValueType::Parse(t->get<std::string>());
        if (!named || !Fits(*named, declared)) return std::nullopt;
        // The recorded type decides for open declarations and derived records; a fixed declaration
        // decides how the content is built.
        if (declared.IsAny() || named->GetKind() == K::Record) type = *named;
    }
    // The wrapper carries the kind that bare JSON would lose: a 5 recorded as a 64-bit integer
    // stays one, where a plain 5 would read as an int.
    if (auto c = j.find("$content"); c != j.end()) {
        if (type.GetKind() == K::Record) return RecordValue(*c, *type.RecordType());
        if (type.GetKind() == K::Map) return MapValue(*c, type);
        return Value(*c, type);
    }
    switch (type.GetKind()) {
        case K::Record:
            return RecordValue(j, *type.RecordType());
        case K::Any:
        case K::Map:
            return MapValue(j, type.IsAny() ? ValueType::MapOf(ValueType()) : type);
        default:
            return std::nullopt;
    }
}

// ---- Writer ----

Json Writer::Wrap(Json content, const ValueType& type) {
    // Used for values whose JSON is not an object and so has no room for "$type" beside its
    // content.
    Json o = Json::object();
    o["$content"] = std::move(content);
    o["$type"] = type.Name();
    return o;
}

Json Writer::Fallback(const FieldCodec& codec, const void* field) {
    Json j;
    // These codecs write references as null and never reach Shared, so there is nothing to count.
    if (counting_) return j;
    FallbackWrite ctx;
    codec.Write(field, j, ctx);
    return j;
}

// Handlers run in both passes, because only through them does the counting pass reach records
// nested in fields; their results are then dropped. The const_casts serve accessors that take
// non-const pointers, and nothing is modified here.
void Writer::Fields(const TypeInfo& type, const Record* record, const void* self, Json& out) {
    type.ForEachLevel([&](const TypeInfo& level) {
        const void* levelSelf = record ? level.FromRecord(const_cast<Record*>(record)) : self;
        if (!levelSelf) return;
        for (const auto& f : level.OwnFields()) {
            const void* address = f->Address(const_cast<void*>(levelSelf));
            const FieldHandler* h = address ? FindHandler(&f->Codec()) : nullptr;
            if (h) {
                Json v = h->Write(address, *this);
                if (!counting_) out[f->Name()] = std::move(v);
            } else if (!counting_) {
                FallbackWrite ctx;
                f->Write(levelSelf, out[f->Name()], ctx);
            }
        }
    });
}

Json Writer::Shared(const Record* r, const TypeInfo* declared) {
    if (!r) return nullptr;
    const TypeInfo* runtime = TypeRegistry::Find(typeid(*r));
    if (!runtime || runtime->Kind() != TypeKind::Record)
        throw JsonException(std::string("record type is not registered: ") + typeid(*r).name());
    DepthGuard guard(depth_);
    if (depth_ > kMaxWriteDepth) throw JsonException("the object graph is nested too deeply");
    // Only the first visit goes into the fields; later ones just raise the count, which also ends
    // the walk on a cycle.
    if (counting_) {
        if (++counts_[r] == 1) {
            Json none;
            Fields(*runtime, r, nullptr, none);
        }
        return nullptr;
    }
    // Only records met more than once ever get an entry here, so a hit means the full form has
    // been started already.
    if (auto it = ids_.find(r); it != ids_.end()) return Json{{"$ref", it->second}};
    Json o = Json::object();
    // The id is stored before the fields are written. A record pointing to itself has count 2,
    // gets "$id" "1", and its inner visit finds that id and writes {"$ref": "1"}. This relies on
    // the counting pass having run first; otherwise no record would get an id.
    if (counts_[r] > 1) {
        std::string id = std::to_string(++nextId_);
        ids_[r] = id;
        o["$id"] = id;
    }
    // With no declared record type the pointer is null, so the type is written.
    if (runtime != declared) o["$type"] = runtime->FullName();
    Fields(*runtime, r, nullptr, o);
    return o;
}

// Structs are written in full at each place they occur. Fields still runs while counting, since a
// struct may hold shared records.
Json Writer::Struct(const TypeInfo& type, const void* self, bool recordType) {
    DepthGuard guard(depth_);
    if (depth_ > kMaxWriteDepth) throw JsonException("the object graph is nested too deeply");
    Json o = Json::object();
    if (recordType && !counting_) o["$type"] = type.FullName();
    Fields(type, nullptr, self, o);
    return o;
}

Json Writer::Value(const AnyValue& v, const ValueType& declared) {
    using K = AnyValue::Kind;
    DepthGuard guard(depth_);
    if (depth_ > kMaxWriteDepth) throw JsonException("the object graph is nested too deeply");
    const ValueType runtime = v.Type();
    // Null carries no type, as the reader accepts it without one. Other values are marked when
    // their type differs from what the reader would assume at this place.
    const bool typed = v.GetKind() != K::Null && !(runtime == declared);
    switch (v.GetKind()) {
        case K::Null:
            return nullptr;
        case K::Bool:
            return typed ? Wrap(*v.AsBool(), runtime) : Json(*v.AsBool());
        case K::Int32:
        case K::Int64:
            return typed ? Wrap(*v.AsInt64(), runtime) : Json(*v.AsInt64());
        case K::Single:
            return typed ? Wrap(SingleJson(*v.AsSingle()), runtime) : SingleJson(*v.AsSingle());
        case K::Double:
            return typed ? Wrap(DoubleJson(*v.AsDouble()), runtime) : DoubleJson(*v.AsDouble());
        case K::String: {
            if (typed) return Wrap(*v.AsString(), runtime);
            return *v.AsString();
        }
        // Elements are compared with the list's own element type, so integers 1 and 2 in a list of
        // that kind are written as plain [1,2], while in a list of undeclared values each gets a
        // wrapper.
        case K::List: {
            Json a = Json::array();
            for (const AnyValue& e : v.Items()) {
                Json item = Value(e, v.ElementType());
                if (!counting_) a.push_back(std::move(item));
            }
            return typed ? Wrap(std::move(a), runtime) : a;
        }
        case K::Map: {
            Json o = Json::object();
            if (typed) o["$type"] = runtime.Name();
            for (const auto& [key, e] : v.Entries()) {
                // Entries share the object with "$type", and the reader skips such keys, so the
                // entry would be lost on the way back.
                if (IsReserved(key)) throw JsonException("a map key cannot start with '$': " + key);
                Json item = Value(e, v.ElementType());
                if (!counting_) o[key] = std::move(item);
            }
            return o;
        }
        case K::Record: {
            const TypeInfo* type = v.RecordType();
            if (!type) throw JsonException("record type is not registered");
            // Struct values and shared records both have kind Record; only the former carry struct
            // data.
            if (v.StructData()) return Struct(*type, v.StructData().get(), typed);
            return Shared(v.RecordPtr().get(),
                          declared.GetKind() == ValueType::Kind::Record ? declared.RecordType() : nullptr);
        }
    }
    return nullptr;
}

}  // namespace graph

namespace {

// Blank text is caught first to get its own message. Other failures report the parser's message,
// with the path where one is known.
Json Parse(std::string_view text) {
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) throw JsonException("empty JSON text");
    JsonReadError error;
    std::optional<Json> j = ReadJson(text, graph::kMaxTextDepth, &error);
    if (!j) {
        std::string what = "malformed JSON: " + error.message;
        if (!error.path.empty()) what += " at " + error.path;
        throw JsonException(what);
    }
    return std::move(*j);
}

}  // namespace

// Both passes must use the same Writer and see an unchanged graph, since the second relies on the
// first one's counts. Declaring the value as undeclared makes its type part of the text.
std::string JsonGraph::Serialize(const AnyValue& value) {
    graph::Writer w;
    w.SetCounting(true);
    w.Value(value, ValueType());
    w.SetCounting(false);
    return graph::DumpCompact(w.Value(value, ValueType()));
}

// A text of null and a text that cannot be built both give Null; the overload with a type tells
// them apart.
AnyValue JsonGraph::Deserialize(std::string_view text) {
    std::optional<AnyValue> v = Deserialize(text, ValueType());
    return v ? std::move(*v) : AnyValue();
}

// The tree is declared before the Reader, which keeps pointers into it, and so is destroyed after
// it. A duplicate "$id" throws in the constructor, when no record exists yet and nothing needs
// discarding.
std::optional<AnyValue> JsonGraph::Deserialize(std::string_view text, const ValueType& type) {
    const Json root = Parse(text);
    graph::Reader r(root);
    std::optional<AnyValue> v;
    try {
        v = r.Value(root, type);
    } catch (...) {
        // Without this, records that already point at each other would keep themselves alive after
        // the exception.
        r.Discard();
        throw;
    }
    if (!v) r.Discard();
    return v;
}

}  // namespace engine
