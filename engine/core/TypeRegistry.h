#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Value.h"

namespace engine {

using Json = nlohmann::ordered_json;

class Object;
class FieldCodec;
class ReadContext;
class WriteContext;
class CloneContext;

// Base of records that are held by pointer and may be polymorphic (built from JSON "$type").
class Record {
public:
    virtual ~Record() = default;
};

enum class TypeKind { Object, Record, Value, Enum };

// One tunable field. `self` always points at the type that declared the field.
class FieldInfo {
public:
    FieldInfo(std::string name, const FieldCodec* codec) : name_(std::move(name)), codec_(codec) {}
    virtual ~FieldInfo() = default;
    const std::string& Name() const { return name_; }
    const FieldCodec& Codec() const { return *codec_; }

    // Null for fields reached through a getter and setter.
    virtual void* Address(void* self) const = 0;
    virtual void Read(void* self, const Json& j, ReadContext& ctx) const;
    virtual void Write(const void* self, Json& j, WriteContext& ctx) const;
    virtual void Copy(void* dst, const void* src, CloneContext& ctx) const;

private:
    std::string name_;
    const FieldCodec* codec_;
};

enum class ArgKind { None, Bool, Int, Float, String, Object };

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;   // the first parameter
    ArgKind arg2 = ArgKind::None;  // the second
    bool isStatic = false;
    std::function<void(Object* self, const Args& args)> call;
};

class TypeInfo {
public:
    const std::string& FullName() const { return fullName_; }
    const std::string& ShortName() const { return shortName_; }
    TypeKind Kind() const { return kind_; }
    std::type_index CppType() const { return cppType_; }
    const TypeInfo* Base() const;
    bool IsA(const TypeInfo* other) const;
    bool IsComponent() const { return isComponent_; }
    bool IsAbstract() const { return !createObject_ && !createRecord_ && !createValue_; }
    int ExecutionOrder() const;

    Object* CreateObject() const { return createObject_ ? createObject_() : nullptr; }
    std::shared_ptr<engine::Record> CreateRecord() const { return createRecord_ ? createRecord_() : nullptr; }
    // Value records (plain structs) as an opaque heap object, used by the JSON graph.
    std::shared_ptr<void> CreateValue() const { return createValue_ ? createValue_() : nullptr; }

    void* FromObject(Object* o) const { return fromObject_ ? fromObject_(o) : nullptr; }
    const void* FromObject(const Object* o) const { return FromObject(const_cast<Object*>(o)); }
    void* FromRecord(engine::Record* r) const { return fromRecord_ ? fromRecord_(r) : nullptr; }

    const std::vector<std::unique_ptr<FieldInfo>>& OwnFields() const { return fields_; }
    // Own and inherited fields, base first; `self` for each field comes from `levelSelf(level)`.
    void ForEachLevel(const std::function<void(const TypeInfo& level)>& fn) const;
    const FieldInfo* FindField(std::string_view name, const TypeInfo** level = nullptr) const;
    bool HasReferenceFields() const;

    const MethodInfo* FindMethod(std::string_view name) const;
    const std::map<std::string, MethodInfo, std::less<>>& OwnMethods() const { return methods_; }

    // Enums only.
    const std::vector<std::pair<std::string, long long>>& EnumMembers() const { return enumMembers_; }
    const std::string* EnumName(long long value) const;
    bool EnumValue(std::string_view name, long long& value) const;

private:
    template <class T>
    friend class TypeBuilder;
    friend class TypeRegistry;
    explicit TypeInfo(std::type_index t) : cppType_(t) {}

    std::string fullName_;
    std::string shortName_;
    TypeKind kind_ = TypeKind::Object;
    std::type_index cppType_;
    std::type_index baseType_ = typeid(void);
    bool isComponent_ = false;
    int executionOrder_ = 0;
    bool hasOrder_ = false;
    // Resolved whenever registrations change, so that reading them needs no lookup.
    const TypeInfo* base_ = nullptr;
    int resolvedOrder_ = 0;
    std::function<Object*()> createObject_;
    std::function<std::shared_ptr<engine::Record>()> createRecord_;
    std::function<std::shared_ptr<void>()> createValue_;
    void* (*fromObject_)(Object*) = nullptr;
    void* (*fromRecord_)(engine::Record*) = nullptr;
    std::vector<std::unique_ptr<FieldInfo>> fields_;
    std::map<std::string, MethodInfo, std::less<>> methods_;
    std::vector<std::pair<std::string, long long>> enumMembers_;
    mutable int hasRefs_ = -1;
};

template <class T>
class TypeBuilder;

// Every component, asset, record and enum type registers once, before any thread starts. Loading,
// instantiation, JSON "$type" (an allow-list) and debug views all read this table.
class TypeRegistry {
public:
    static TypeRegistry& Instance();

    static const TypeInfo* Find(std::type_index type);
    // By full name, or by short name when only one type has it.
    static const TypeInfo* FindByName(std::string_view name);
    template <class T>
    static const TypeInfo* Of() {
        return Find(typeid(T));
    }
    static std::vector<const TypeInfo*> All();

    // Builders; registering a type again returns a builder that changes nothing.
    template <class T>
    TypeBuilder<T> Type(std::string fullName);
    template <class E>
    void Enum(std::string fullName, std::initializer_list<std::pair<const char*, E>> members);

    // After this, new registrations are refused with an error.
    void Freeze() { frozen_ = true; }

    TypeInfo* Begin(std::type_index type, std::string fullName, TypeKind kind, bool& existed);
    static void MarkComponent(TypeInfo* info);
    // Project settings override registered execution orders at start-up, before any object exists.
    static void OverrideExecutionOrder(const TypeInfo& type, int order);
    static void SetBase(TypeInfo* info, std::type_index base);
    static void SetExecutionOrder(TypeInfo* info, int order);
    // Resolves base pointers and execution orders after registrations changed (cheap otherwise).
    static void Link();

private:
    bool frozen_ = false;
};

}  // namespace engine
