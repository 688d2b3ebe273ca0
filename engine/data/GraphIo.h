#pragma once

// The JSON graph's reader and writer state and its number forms, for the per-field codecs
// (GraphCodec.h). Include only from .cpp files: it brings in the JSON library.

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/ReflectContext.h"
#include "engine/data/JsonGraph.h"

namespace engine {

class FieldCodec;

namespace graph {

class Reader;
class Writer;

// Reads and writes one field's C++ type.
class FieldHandler {
  public:
    virtual ~FieldHandler() = default;
    // False when the JSON does not fit the field.
    virtual bool Read(void* field, const Json& j, Reader& r) const = 0;
    virtual Json Write(const void* field, Writer& w) const = 0;
};

// Handlers are keyed by the registry's codec of the field type, which is unique per C++ type.
const FieldHandler* FindHandler(const FieldCodec* codec);
void AddHandler(const FieldCodec* codec, std::unique_ptr<FieldHandler> handler);

// Compact JSON text: numbers in their shortest round-trip form with ".0" when they look whole.
std::string DumpCompact(const Json& j);
// A float through its 7-significant-digit form, as a JSON number (or text when not finite).
Json SingleJson(float f);
Json DoubleJson(double d);
// Double to float, with values just past the largest float rounding to it, as IEEE does.
float ToSingle(double d);

// One read of a graph: ids seen in the text, records built so far.
class Reader {
  public:
    // Throws JsonException when two objects of the text carry the same "$id".
    explicit Reader(const Json& root);

    std::optional<AnyValue> Value(const Json& j, const ValueType& declared);
    // null, {"$ref": id}, or a record object whose "$type" (if any) is `declared` or derives from it.
    bool Shared(const Json& j, const TypeInfo* declared, std::shared_ptr<Record>& out);
    bool Struct(const TypeInfo& type, void* self, const Json& j);
    // Numbers, and the texts "NaN", "Infinity", "-Infinity".
    static bool Number(const Json& j, double& out);
    static bool Integer(const Json& j, int64_t min, uint64_t max, int64_t& out);
    // {"$content": x, ...} gives x; anything else itself.
    static const Json& Content(const Json& j);
    bool Fallback(const FieldCodec& codec, void* field, const Json& j);
    // After a failed read: empties the records built so far, so that none outlives it.
    void Discard();

  private:
    bool Fields(const TypeInfo& type, Record* record, void* self, const Json& j);
    bool Build(const Json& j, const TypeInfo* declared, std::shared_ptr<Record>& out);
    bool Resolve(const std::string& id, const TypeInfo* declared, std::shared_ptr<Record>& out);
    std::optional<AnyValue> RecordValue(const Json& j, const TypeInfo& type);
    std::optional<AnyValue> Sequence(const Json& j, const ValueType& type);
    std::optional<AnyValue> MapValue(const Json& j, const ValueType& type);
    std::optional<AnyValue> Scalar(const Json& j, const ValueType& declared);
    void ScanIds(const Json& j, int depth);

    std::unordered_map<std::string, const Json*> definitions_;
    std::unordered_map<std::string, std::shared_ptr<Record>> built_;
    std::unordered_set<std::string> resolving_;
    // Keeps records that only weak fields point at alive until the read ends.
    std::vector<std::shared_ptr<Record>> keepAlive_;
    int depth_ = 0;
    size_t nodes_ = 0;   // values in the text
    size_t visits_ = 0;  // values read so far
};

// One write of a graph, in two passes over the same walk: the first counts how often each record is
// reached, the second writes "$id" on those reached more than once.
class Writer {
  public:
    bool Counting() const { return counting_; }
    void SetCounting(bool counting) { counting_ = counting; }

    Json Value(const AnyValue& v, const ValueType& declared);
    Json Shared(const Record* r, const TypeInfo* declared);
    Json Struct(const TypeInfo& type, const void* self, bool recordType);
    Json Fallback(const FieldCodec& codec, const void* field);

  private:
    void Fields(const TypeInfo& type, const Record* record, const void* self, Json& out);
    Json Wrap(Json content, const ValueType& type);

    bool counting_ = false;
    std::unordered_map<const Record*, int> counts_;
    std::unordered_map<const Record*, std::string> ids_;
    int nextId_ = 0;
    int depth_ = 0;
};

}  // namespace graph
}  // namespace engine
