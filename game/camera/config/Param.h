#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/data/AnyValue.h"

namespace DunorGame::CameraSystem {

// The kinds of configuration parameter; the member names are written in the configuration files.
enum class ConfigValue { Bool = 0, Range = 1, Vector3 = 2, Vector2 = 3, String = 4, Selection = 5 };

const char* ConfigValueName(ConfigValue kind);
// False for a name that is not a member (case-sensitive).
bool ParseConfigValue(const std::string& name, ConfigValue& kind);

// One tunable. In a file a parameter is an array: its kind's name, then its content.
class Param {
  public:
    virtual ~Param() = default;
    virtual ConfigValue Type() const = 0;
    virtual std::vector<engine::AnyValue> Serialize() const = 0;
    // Throws engine::ArgumentException when the array does not fit the kind.
    virtual void Deserialize(const std::vector<engine::AnyValue>& data) = 0;
    // Between p0 and p1 at blend position t (eased). Both must be of this kind.
    virtual void Interpolate(const Param& p0, const Param& p1, float t) = 0;
    virtual void Set(const Param& p) = 0;
    virtual std::shared_ptr<Param> Clone() const = 0;

    // An empty parameter of the kind.
    static std::shared_ptr<Param> Create(ConfigValue kind);
};

struct BoolParam final : Param {
    bool value = false;
    BoolParam() = default;
    explicit BoolParam(bool v) : value(v) {}
    ConfigValue Type() const override { return ConfigValue::Bool; }
    std::vector<engine::AnyValue> Serialize() const override;
    void Deserialize(const std::vector<engine::AnyValue>& data) override;
    void Interpolate(const Param& p0, const Param& p1, float t) override;
    void Set(const Param& p) override;
    std::shared_ptr<Param> Clone() const override { return std::make_shared<BoolParam>(*this); }
};

struct RangeParam final : Param {
    float value = 0;
    float min = 0;
    float max = 0;
    RangeParam() = default;
    RangeParam(float v, float lo, float hi) : value(v), min(lo), max(hi) {}
    ConfigValue Type() const override { return ConfigValue::Range; }
    std::vector<engine::AnyValue> Serialize() const override;
    void Deserialize(const std::vector<engine::AnyValue>& data) override;
    void Interpolate(const Param& p0, const Param& p1, float t) override;
    void Set(const Param& p) override;
    std::shared_ptr<Param> Clone() const override { return std::make_shared<RangeParam>(*this); }
};

struct Vector3Param final : Param {
    engine::Vector3 value;
    Vector3Param() = default;
    explicit Vector3Param(engine::Vector3 v) : value(v) {}
    ConfigValue Type() const override { return ConfigValue::Vector3; }
    std::vector<engine::AnyValue> Serialize() const override;
    void Deserialize(const std::vector<engine::AnyValue>& data) override;
    void Interpolate(const Param& p0, const Param& p1, float t) override;
    void Set(const Param& p) override;
    std::shared_ptr<Param> Clone() const override { return std::make_shared<Vector3Param>(*this); }
};

struct Vector2Param final : Param {
    engine::Vector2 value;
    Vector2Param() = default;
    explicit Vector2Param(engine::Vector2 v) : value(v) {}
    ConfigValue Type() const override { return ConfigValue::Vector2; }
    std::vector<engine::AnyValue> Serialize() const override;
    void Deserialize(const std::vector<engine::AnyValue>& data) override;
    void Interpolate(const Param& p0, const Param& p1, float t) override;
    void Set(const Param& p) override;
    std::shared_ptr<Param> Clone() const override { return std::make_shared<Vector2Param>(*this); }
};

struct StringParam final : Param {
    std::string value;
    StringParam() = default;
    explicit StringParam(std::string v) : value(std::move(v)) {}
    ConfigValue Type() const override { return ConfigValue::String; }
    std::vector<engine::AnyValue> Serialize() const override;
    void Deserialize(const std::vector<engine::AnyValue>& data) override;
    void Interpolate(const Param& p0, const Param& p1, float t) override;
    void Set(const Param& p) override;
    std::shared_ptr<Param> Clone() const override { return std::make_shared<StringParam>(*this); }
};

// Set, Interpolate and Clone carry the index only: the option texts stay with the stored sets.
struct SelectionParam final : Param {
    int index = 0;
    std::vector<std::string> value;
    SelectionParam() = default;
    SelectionParam(int i, std::vector<std::string> options) : index(i), value(std::move(options)) {}
    ConfigValue Type() const override { return ConfigValue::Selection; }
    std::vector<engine::AnyValue> Serialize() const override;
    void Deserialize(const std::vector<engine::AnyValue>& data) override;
    void Interpolate(const Param& p0, const Param& p1, float t) override;
    void Set(const Param& p) override;
    std::shared_ptr<Param> Clone() const override;
};

}  // namespace DunorGame::CameraSystem
