/*
 * Holds the process-wide table of registered types and uses it to find types by C++ type or name,
 * walk their inheritance and read, write or copy their fields. Begin adds an entry and marks the
 * table unlinked; Link then resolves base pointers and execution orders, and the queries that need
 * them call it first. The detail functions build on this: the record functions visit levels base
 * first and pass each field to its codec, while the value readers turn JSON into numbers, colours,
 * masks and enums and report bad input through the context.
 */
#include "engine/core/TypeRegistry.h"

#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace engine {

namespace {

// byType owns the entries and the other containers point into it. Those pointers survive rehashing
// because each entry sits behind its own unique_ptr.
struct RegistryState {
    std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> byType;
    std::unordered_map<std::string, TypeInfo*> byFullName;
    // Several types may share a short name, so each name keeps a list and FindByName answers only
    // when it holds exactly one.
    std::unordered_map<std::string, std::vector<TypeInfo*>> byShortName;
    std::vector<TypeInfo*> ordered;
    bool linked = true;  // base pointers and resolved orders match the registrations
};

// Created on first use and never deleted, so the table can be used from static initialisers and
// still exists while other statics are destroyed at exit.
RegistryState& State() {
    static RegistryState* s = new RegistryState();
    return *s;
}

// Keeps what follows the last dot or colon: "a.b.Door" and "a::Door" both give "Door". A name with
// neither is returned whole.
std::string ShortOf(const std::string& full) {
    auto dot = full.find_last_of(".:");
    return dot == std::string::npos ? full : full.substr(dot + 1);
}

}  // namespace

// Joins the segments with dots, except before an index: "items", "[2]", "name" gives
// "items[2].name".
std::string ReadContext::Path() const {
    std::string p;
    for (const auto& s : path_) {
        if (!p.empty() && !s.empty() && s[0] != '[') p += '.';
        p += s;
    }
    return p;
}

// This default, like Write and Copy below, hands the field's own storage to the codec, so it suits
// fields whose Address is not null.
void FieldInfo::Read(void* self, const Json& j, ReadContext& ctx) const {
    codec_->Read(Address(self), j, ctx);
}

void FieldInfo::Write(const void* self, Json& j, WriteContext& ctx) const {
    // Address takes only a mutable pointer, so the const is cast away to locate the field.
    codec_->Write(Address(const_cast<void*>(self)), j, ctx);
}

void FieldInfo::Copy(void* dst, const void* src, CloneContext& ctx) const {
    codec_->Copy(Address(dst), Address(const_cast<void*>(src)), ctx);
}

// Linking first lets a base be registered after its derived type. The result is null when there is
// no base or the base is not registered.
const TypeInfo* TypeInfo::Base() const {
    TypeRegistry::Link();
    return base_;
}

// A type counts as its own kind, and a null argument gives false.
bool TypeInfo::IsA(const TypeInfo* other) const {
    if (!other) return false;
    if (this == other) return true;
    TypeRegistry::Link();  // once for the whole chain
    for (const TypeInfo* t = base_; t; t = t->base_)
        if (t == other) return true;
    return false;
}

int TypeInfo::ExecutionOrder() const {
    TypeRegistry::Link();
    return resolvedOrder_;
}

// The chain is collected from derived to base and then run backwards: for C derived from B derived
// from A, fn sees A, B, C.
void TypeInfo::ForEachLevel(const std::function<void(const TypeInfo&)>& fn) const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->Base()) chain.push_back(t);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) fn(**it);
}

// The search starts at the most derived level, so a derived field hides a base field of the same
// name. On success level receives the declaring type, whose pointer the field's functions expect;
// on failure it is left untouched.
const FieldInfo* TypeInfo::FindField(std::string_view name, const TypeInfo** level) const {
    for (const TypeInfo* t = this; t; t = t->Base()) {
        for (const auto& f : t->fields_) {
            if (f->Name() == name) {
                if (level) *level = t;
                return f.get();
            }
        }
    }
    return nullptr;
}

// Worked out on the first call, inherited levels included, and then kept in hasRefs_, where a
// negative value means not yet known.
bool TypeInfo::HasReferenceFields() const {
    if (hasRefs_ < 0) {
        bool refs = false;
        ForEachLevel([&](const TypeInfo& level) {
            for (const auto& f : level.fields_)
                if (f->Codec().HasReferences()) refs = true;
        });
        hasRefs_ = refs ? 1 : 0;
    }
    return hasRefs_ == 1;
}

// The nearest level wins, so a derived method hides a base method of the same name.
const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->Base()) {
        auto it = t->methods_.find(name);
        if (it != t->methods_.end()) return &it->second;
    }
    return nullptr;
}

// When two members share a value, the one registered first supplies the name.
const std::string* TypeInfo::EnumName(long long value) const {
    for (const auto& [n, v] : enumMembers_)
        if (v == value) return &n;
    return nullptr;
}

// Leaves value untouched when the name is not found, so ReadEnum can pass its output straight in.
bool TypeInfo::EnumValue(std::string_view name, long long& value) const {
    for (const auto& [n, v] : enumMembers_) {
        if (n == name) {
            value = v;
            return true;
        }
    }
    return false;
}

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry r;
    return r;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    auto& s = State();
    auto it = s.byType.find(type);
    return it == s.byType.end() ? nullptr : it->second.get();
}

// A full name takes precedence over a short one. An ambiguous short name gives null instead of an
// arbitrary pick.
const TypeInfo* TypeRegistry::FindByName(std::string_view name) {
    auto& s = State();
    std::string key(name);
    if (auto it = s.byFullName.find(key); it != s.byFullName.end()) return it->second;
    if (auto it = s.byShortName.find(key); it != s.byShortName.end() && it->second.size() == 1)
        return it->second.front();
    return nullptr;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    auto& s = State();
    return {s.ordered.begin(), s.ordered.end()};
}

// Has three outcomes: a known type returns its entry with existed true, a refused one returns null
// with existed false, and a new one returns a fresh entry. The known-type check comes first, so
// repeating a registration after Freeze is not an error.
TypeInfo* TypeRegistry::Begin(std::type_index type, std::string fullName, TypeKind kind, bool& existed) {
    auto& s = State();
    if (auto it = s.byType.find(type); it != s.byType.end()) {
        existed = true;
        return it->second.get();
    }
    existed = false;
    if (frozen_) {
        Log::Error("type registered after start-up: " + fullName);
        return nullptr;
    }
    if (s.byFullName.count(fullName)) {
        Log::Error("two types registered under one name: " + fullName);
        return nullptr;
    }
    // The constructor is private, so make_unique could not call it.
    auto info = std::unique_ptr<TypeInfo>(new TypeInfo(type));
    info->fullName_ = fullName;
    info->shortName_ = ShortOf(fullName);
    info->kind_ = kind;
    // Taken before the move below, which leaves info empty.
    TypeInfo* raw = info.get();
    s.byType.emplace(type, std::move(info));
    s.byFullName[fullName] = raw;
    s.byShortName[raw->shortName_].push_back(raw);
    s.ordered.push_back(raw);
    s.linked = false;
    return raw;
}

// Registration happens before any thread starts, and the first read after it links.
void TypeRegistry::Link() {
    // Links only when a registration, base or order has changed since the last run.
    auto& s = State();
    if (s.linked) return;
    for (TypeInfo* t : s.ordered) {
        // void stands for no declared base. A base that was declared but not registered also ends
        // the chain here.
        auto it = t->baseType_ == typeid(void) ? s.byType.end() : s.byType.find(t->baseType_);
        t->base_ = it == s.byType.end() ? nullptr : it->second.get();
    }
    // Needs a second pass, because the walk up base_ is reliable only once every entry has its
    // pointer.
    for (TypeInfo* t : s.ordered) {
        t->resolvedOrder_ = 0;
        // The nearest level with an order of its own wins. With 50 on the base and none on the
        // derived type the result is 50; an explicit 0 on the derived type gives 0, which is why
        // hasOrder_ exists beside the number.
        for (const TypeInfo* b = t; b; b = b->base_)
            if (b->hasOrder_) {
                t->resolvedOrder_ = b->executionOrder_;
                break;
            }
    }
    s.linked = true;
}

// Lookups hand out const pointers, but the entries themselves are not const, so casting it away
// here is well defined.
void TypeRegistry::OverrideExecutionOrder(const TypeInfo& type, int order) {
    SetExecutionOrder(const_cast<TypeInfo*>(&type), order);
}

// Stores the type index instead of a pointer, so the base need not be registered yet.
void TypeRegistry::SetBase(TypeInfo* info, std::type_index base) {
    info->baseType_ = base;
    State().linked = false;
}

void TypeRegistry::SetExecutionOrder(TypeInfo* info, int order) {
    info->executionOrder_ = order;
    info->hasOrder_ = true;
    State().linked = false;
}

// Accepts the null that Begin returns for a refused type. Link does not read this flag, so no
// relinking is needed.
void TypeRegistry::MarkComponent(TypeInfo* info) {
    if (info) info->isComponent_ = true;
}

namespace detail {

std::string JsonTypeName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a flag";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "a whole number";
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "a text";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        default:
            return "an unsupported value";
    }
}

// n can be at most 4, the number of key names. An array must have exactly n entries, while an
// object may leave some out.
bool ReadVectorN(const Json& j, float* out, int n, ReadContext& ctx) {
    static const char* names[] = {"x", "y", "z", "w"};
    if (j.is_array()) {
        if (static_cast<int>(j.size()) != n) {
            ctx.Error("expected " + std::to_string(n) + " numbers, got " + std::to_string(j.size()));
            return false;
        }
        // Checks every entry before storing the first, so a bad array leaves out unchanged.
        for (int i = 0; i < n; ++i) {
            if (!j[i].is_number()) {
                ctx.Error("expected numbers in the array");
                return false;
            }
        }
        for (int i = 0; i < n; ++i) out[i] = j[i].get<float>();
        return true;
    }
    if (j.is_object()) {
        // Missing keys keep what out already holds: {"y": 5} read over (1, 2, 3) gives (1, 5, 3).
        for (int i = 0; i < n; ++i) {
            auto it = j.find(names[i]);
            if (it != j.end()) {
                if (!it->is_number()) {
                    ctx.Error(std::string("expected a number for ") + names[i]);
                    return false;
                }
                out[i] = it->get<float>();
            }
        }
        return true;
    }
    ctx.Error("expected an array of " + std::to_string(n) + " numbers, got " + JsonTypeName(j));
    return false;
}

Json WriteVectorN(const float* v, int n) {
    Json a = Json::array();
    for (int i = 0; i < n; ++i) a.push_back(v[i]);
    return a;
}

// Takes a hex text, three or four numbers, or an object with r, g, b and a.
bool ReadColor(const Json& j, Color& c, ReadContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (!s.empty() && s[0] == '#') s.erase(0, 1);
        if (s.size() != 6 && s.size() != 8) {
            ctx.Error("a colour text is #RRGGBB or #RRGGBBAA");
            return false;
        }
        unsigned long v = 0;
        try {
            v = std::stoul(s, nullptr, 16);
        } catch (...) {
            ctx.Error("a colour text is #RRGGBB or #RRGGBBAA");
            return false;
        }
        // Six digits carry no alpha, so they move up a byte and get ff: ff8000 becomes ff8000ff,
        // which reads as about (1, 0.502, 0, 1).
        if (s.size() == 6) v = (v << 8) | 0xff;
        c = Color{((v >> 24) & 0xff) / 255.0f, ((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f,
                  (v & 0xff) / 255.0f};
        return true;
    }
    if (j.is_array() && j.size() == 3) {
        float rgb[3];
        if (!ReadVectorN(j, rgb, 3, ctx)) return false;
        c = Color{rgb[0], rgb[1], rgb[2], 1.0f};
        return true;
    }
    if (j.is_object()) {
        // Starts from the current colour, so {"a": 0.5} changes alpha alone.
        float v[4] = {c.r, c.g, c.b, c.a};
        static const char* names[] = {"r", "g", "b", "a"};
        for (int i = 0; i < 4; ++i)
            if (auto it = j.find(names[i]); it != j.end() && it->is_number()) v[i] = it->get<float>();
        c = Color{v[0], v[1], v[2], v[3]};
        return true;
    }
    // Writes four floats starting at r, which relies on r, g, b and a lying next to each other in
    // that order.
    return ReadVectorN(j, &c.r, 4, ctx);
}

// An integer is taken as the raw bits, so -1 sets all 32. Names set one bit each: layers 0 and 3
// give 9, and an empty list gives 0. The mask is assigned only after the whole list has been
// accepted.
bool ReadLayerMask(const Json& j, LayerMask& m, ReadContext& ctx) {
    if (j.is_number_integer()) {
        m.value = static_cast<uint32_t>(j.get<long long>());
        return true;
    }
    if (j.is_array()) {
        uint32_t v = 0;
        for (const auto& e : j) {
            if (!e.is_string()) {
                ctx.Error("a layer mask lists layer names");
                return false;
            }
            int layer = Layers::NameToLayer(e.get<std::string>());
            if (layer < 0) {
                ctx.Error("unknown layer \"" + e.get<std::string>() + "\"");
                return false;
            }
            v |= 1u << layer;
        }
        m.value = v;
        return true;
    }
    ctx.Error("a layer mask is a number or a list of layer names");
    return false;
}

// Numbers are accepted without a member check and even for unregistered enums. On an error value
// keeps what it held.
void ReadEnum(const std::type_info& type, long long& value, const Json& j, ReadContext& ctx) {
    const TypeInfo* info = TypeRegistry::Find(type);
    if (j.is_number_integer()) {
        value = j.get<long long>();
        return;
    }
    if (j.is_string()) {
        if (!info) {
            ctx.Error("enum type is not registered, use its number");
            return;
        }
        const std::string name = j.get<std::string>();
        if (!info->EnumValue(name, value)) {
            std::string msg(1, '"');
            msg.append(name).append("\" is not a member of ").append(info->ShortName());
            ctx.Error(msg);
        }
        return;
    }
    ctx.Error("expected an enum member name or number, got " + JsonTypeName(j));
}

// Falls back to the number when the enum is unregistered or no member has the value; ReadEnum
// accepts that form too.
Json WriteEnum(const std::type_info& type, long long value) {
    if (const TypeInfo* info = TypeRegistry::Find(type))
        if (const std::string* n = info->EnumName(value)) return *n;
    return value;
}

// With a null ctx a missing type is reported only by the null result.
const TypeInfo* RequireType(const std::type_info& type, ReadContext* ctx) {
    const TypeInfo* t = TypeRegistry::Find(type);
    if (!t && ctx) ctx->Error(std::string("field type is not registered: ") + type.name());
    return t;
}

void ReadRecordFields(const TypeInfo& type, void* self, const Json& j, ReadContext& ctx, bool polymorphic,
                      engine::Record* asRecord) {
    if (!j.is_object()) return;
    // Unknown keys are checked in the Values phase only, so the References phase does not report
    // them again.
    if (ctx.phase == ReadContext::Phase::Values) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            if (key == "$type" && polymorphic) continue;
            if (!type.FindField(key)) {
                PathScope scope(ctx, key);
                ctx.Error("unknown field of " + type.ShortName());
            }
        }
    }
    type.ForEachLevel([&](const TypeInfo& level) {
        // A base part can lie at another address than the whole record, so the pointer is
        // converted for each level. Without asRecord, all levels share self.
        void* levelSelf = asRecord ? level.FromRecord(asRecord) : self;
        if (!levelSelf) return;
        for (const auto& f : level.OwnFields()) {
            auto it = j.find(f->Name());
            // An absent key leaves the field's present value, which is how defaults survive.
            if (it == j.end()) continue;
            if (ctx.phase == ReadContext::Phase::References && !f->Codec().HasReferences()) continue;
            PathScope scope(ctx, f->Name());
            f->Read(levelSelf, *it, ctx);
        }
    });
}

// Base fields are written first, and the ordered JSON type keeps that order in the output.
void WriteRecordFields(const TypeInfo& type, const void* self, Json& j, WriteContext& ctx,
                       engine::Record* asRecord) {
    type.ForEachLevel([&](const TypeInfo& level) {
        const void* levelSelf = asRecord ? level.FromRecord(asRecord) : self;
        if (!levelSelf) return;
        for (const auto& f : level.OwnFields()) f->Write(levelSelf, j[f->Name()], ctx);
    });
}

// Source and destination are converted separately for each level, and a level missing on either
// side is skipped.
void CopyRecordFields(const TypeInfo& type, void* dst, const void* src, CloneContext& ctx,
                      engine::Record* dstRecord, engine::Record* srcRecord) {
    type.ForEachLevel([&](const TypeInfo& level) {
        void* d = dstRecord ? level.FromRecord(dstRecord) : dst;
        const void* s = srcRecord ? level.FromRecord(srcRecord) : src;
        if (!d || !s) return;
        for (const auto& f : level.OwnFields()) f->Copy(d, s, ctx);
    });
}

bool RecordHasReferences(const std::type_info& type) {
    const TypeInfo* t = TypeRegistry::Find(type);
    return t && t->HasReferenceFields();
}

}  // namespace detail

}  // namespace engine
