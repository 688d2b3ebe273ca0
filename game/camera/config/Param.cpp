/*
 * Implements how each parameter kind is loaded, saved, blended and copied. Create makes an empty
 * parameter, Deserialize fills it from an array whose element 0 is the kind's name, and Serialize
 * gives the same layout back. Interpolate and Set accept any Param and go through As, which throws
 * on a wrong kind. Numbers blend with LerpS2; flags, texts and selections have no in-between and
 * take the second parameter's content at once.
 */
#include "game/camera/config/Param.h"

#include <cmath>

#include "engine/core/Exceptions.h"
#include "game/camera/utils/Interpolation.h"

namespace DunorGame::CameraSystem {

using engine::AnyValue;

namespace {
// Indexed by the numeric value of ConfigValue, so the order must match the enum. A new kind also
// needs the bound of 6 raised in both lookups below.
constexpr const char* kNames[] = {"Bool", "Range", "Vector3", "Vector2", "String", "Selection"};

// The result refers to p itself, so it is valid only as long as p is.
template <class P>
const P& As(const Param& p) {
    const P* typed = dynamic_cast<const P*>(&p);
    if (!typed)
        throw engine::InvalidCastException(std::string("parameter of kind ") + ConfigValueName(p.Type()) +
                                           " where another kind is expected");
    return *typed;
}

// The size includes the kind's name in element 0: a range asks for 4 and the message speaks of 3
// values. Longer arrays pass.
void RequireSize(const std::vector<AnyValue>& data, size_t size, ConfigValue kind) {
    if (data.size() < size)
        throw engine::ArgumentException(std::string(ConfigValueName(kind)) + " needs " +
                                        std::to_string(size - 1) + " value(s)");
}

float Number(const AnyValue& v) {
    std::optional<double> n = v.ToNumber();
    if (!n) throw engine::ArgumentException("expected a number, got " + v.TypeName());
    return static_cast<float>(*n);
}

// Tested after the narrowing to float, so a double such as 1e300, which becomes infinite as a
// float, is refused as well.
float FiniteNumber(const AnyValue& v) {
    const float f = Number(v);
    if (!std::isfinite(f)) throw engine::ArgumentException("a number that is not finite");
    return f;
}

float Ease(float a, float b, float t) {
    return Interpolation::LerpS2(a, b, t);
}
}  // namespace

// A value outside the enum gives "?" instead of reading past the table, so an error message can
// still be built from it.
const char* ConfigValueName(ConfigValue kind) {
    const int i = static_cast<int>(kind);
    return i >= 0 && i < 6 ? kNames[i] : "?";
}

// On failure `kind` keeps what it held before.
bool ParseConfigValue(const std::string& name, ConfigValue& kind) {
    for (int i = 0; i < 6; ++i)
        if (name == kNames[i]) {
            kind = static_cast<ConfigValue>(i);
            return true;
        }
    return false;
}

std::shared_ptr<Param> Param::Create(ConfigValue kind) {
    switch (kind) {
        case ConfigValue::Bool:
            return std::make_shared<BoolParam>();
        case ConfigValue::Range:
            return std::make_shared<RangeParam>();
        case ConfigValue::Vector3:
            return std::make_shared<Vector3Param>();
        case ConfigValue::Vector2:
            return std::make_shared<Vector2Param>();
        case ConfigValue::String:
            return std::make_shared<StringParam>();
        case ConfigValue::Selection:
            return std::make_shared<SelectionParam>();
    }
    // Reached only by a value outside the enum, for instance one cast from a bad number.
    return nullptr;
}

std::vector<AnyValue> BoolParam::Serialize() const {
    return {AnyValue("Bool"), AnyValue(value)};
}
// Element 0 is not looked at, so the caller must already have picked the kind from it. The value
// is assigned last, and a refused array leaves the old one in place.
void BoolParam::Deserialize(const std::vector<AnyValue>& data) {
    RequireSize(data, 2, Type());
    std::optional<bool> b = data[1].AsBool();
    if (!b) throw engine::ArgumentException("expected a boolean, got " + data[1].TypeName());
    value = *b;
}
// The flag switches as soon as a blend starts, whatever its position. The first parameter is
// unused, so its kind is not checked either.
void BoolParam::Interpolate(const Param&, const Param& p1, float) {
    value = As<BoolParam>(p1).value;
}
void BoolParam::Set(const Param& p) {
    value = As<BoolParam>(p).value;
}

std::vector<AnyValue> RangeParam::Serialize() const {
    return {AnyValue("Range"), AnyValue(value), AnyValue(min), AnyValue(max)};
}
void RangeParam::Deserialize(const std::vector<AnyValue>& data) {
    RequireSize(data, 4, Type());
    // A bound that is not finite would poison every blend that reads it.
    value = FiniteNumber(data[1]);
    min = FiniteNumber(data[2]);
    max = FiniteNumber(data[3]);
}
// The bounds blend along with the value. Each line reads only the field it writes, so this object
// may itself be p0 or p1.
void RangeParam::Interpolate(const Param& p0, const Param& p1, float t) {
    const RangeParam& a = As<RangeParam>(p0);
    const RangeParam& b = As<RangeParam>(p1);
    value = Ease(a.value, b.value, t);
    min = Ease(a.min, b.min, t);
    max = Ease(a.max, b.max, t);
}
void RangeParam::Set(const Param& p) {
    const RangeParam& r = As<RangeParam>(p);
    value = r.value;
    min = r.min;
    max = r.max;
}

std::vector<AnyValue> Vector3Param::Serialize() const {
    return {AnyValue("Vector3"), AnyValue(value.x), AnyValue(value.y), AnyValue(value.z)};
}
void Vector3Param::Deserialize(const std::vector<AnyValue>& data) {
    RequireSize(data, 4, Type());
    // All three components are converted before the assignment, so a bad one throws with the old
    // vector still whole.
    value = {FiniteNumber(data[1]), FiniteNumber(data[2]), FiniteNumber(data[3])};
}
void Vector3Param::Interpolate(const Param& p0, const Param& p1, float t) {
    value = Interpolation::LerpS2(As<Vector3Param>(p0).value, As<Vector3Param>(p1).value, t);
}
void Vector3Param::Set(const Param& p) {
    value = As<Vector3Param>(p).value;
}

std::vector<AnyValue> Vector2Param::Serialize() const {
    return {AnyValue("Vector2"), AnyValue(value.x), AnyValue(value.y)};
}
void Vector2Param::Deserialize(const std::vector<AnyValue>& data) {
    RequireSize(data, 3, Type());
    value = {FiniteNumber(data[1]), FiniteNumber(data[2])};
}
void Vector2Param::Interpolate(const Param& p0, const Param& p1, float t) {
    value = Interpolation::LerpS2(As<Vector2Param>(p0).value, As<Vector2Param>(p1).value, t);
}
void Vector2Param::Set(const Param& p) {
    value = As<Vector2Param>(p).value;
}

std::vector<AnyValue> StringParam::Serialize() const {
    return {AnyValue("String"), AnyValue(value)};
}
void StringParam::Deserialize(const std::vector<AnyValue>& data) {
    RequireSize(data, 2, Type());
    const std::string* s = data[1].AsString();
    if (!s) throw engine::ArgumentException("expected a text, got " + data[1].TypeName());
    value = *s;
}
void StringParam::Interpolate(const Param&, const Param& p1, float) {
    value = As<StringParam>(p1).value;
}
void StringParam::Set(const Param& p) {
    value = As<StringParam>(p).value;
}

// The layout is name, index, then the options: index 1 of "A" and "B" is written as "Selection",
// 1, "A", "B".
std::vector<AnyValue> SelectionParam::Serialize() const {
    std::vector<AnyValue> out{AnyValue("Selection"), AnyValue(index)};
    for (const std::string& option : value) out.emplace_back(option);
    return out;
}
void SelectionParam::Deserialize(const std::vector<AnyValue>& data) {
    // Two elements are enough, as the option list may be empty.
    RequireSize(data, 2, Type());
    const float i = FiniteNumber(data[1]);
    // The fraction is cut off, so 2.7 selects 2. The finite check before it matters because
    // converting NaN to an int is undefined.
    index = static_cast<int>(i);
    // Without this, loading a second time would add the options to the old ones.
    value.clear();
    for (size_t k = 2; k < data.size(); ++k) {
        const std::string* s = data[k].AsString();
        if (!s) throw engine::ArgumentException("expected an option text, got " + data[k].TypeName());
        value.push_back(*s);
    }
}
void SelectionParam::Interpolate(const Param&, const Param& p1, float) {
    index = As<SelectionParam>(p1).index;
}
void SelectionParam::Set(const Param& p) {
    index = As<SelectionParam>(p).index;
}
// The other kinds clone the whole object; this copy starts with an empty option list.
std::shared_ptr<Param> SelectionParam::Clone() const {
    auto copy = std::make_shared<SelectionParam>();
    copy->index = index;
    return copy;
}

}  // namespace DunorGame::CameraSystem
