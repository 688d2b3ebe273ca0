/*
 * Holds camera parameters grouped into named modes and blends between modes over time. Besides the
 * stored modes there are two more sets: the working set that callers read, and the set a blend
 * started from. SetCameraMode freezes the working values as the new start, and Update then moves
 * the working set towards the current mode. Floats and vectors are read from the working set by
 * key alone, while bools, strings and selections come straight from the current mode. LoadDefaults
 * has to fill the modes first; a JSON file or resource is then laid over them.
 */
#include "game/camera/config/Config.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/data/Device.h"
#include "engine/data/JsonGraph.h"
#include "engine/data/Resources.h"
#include "game/camera/utils/IO.h"
#include "game/core/profile/DunorSerializier.h"

namespace DunorGame::CameraSystem {

using engine::AnyValue;
using engine::Vector2;
using engine::Vector3;

namespace {
// Never returns, which is why the getters may use the pointer right after their check.
[[noreturn]] void Missing(const std::string& key) {
    throw engine::ArgumentException("Config: no parameter \"" + key + "\" in the working set");
}

// A parameter of the wrong kind ends in an exception naming the key rather than in a misread
// value.
template <class P>
const P& Typed(const Param& p, const std::string& key) {
    const P* typed = dynamic_cast<const P*>(&p);
    if (!typed) throw engine::InvalidCastException("Config: parameter \"" + key + "\" is of another kind");
    return *typed;
}

// Lets the setters pass over a missing parameter, while one of the wrong kind still throws.
// Casting const away is sound because the parameter came in as non-const.
template <class P>
P* TypedOrNull(Param* p, const std::string& key) {
    return p ? &const_cast<P&>(Typed<P>(*p, key)) : nullptr;
}

// A deep copy that keeps a selection's options (Clone carries the index only).
std::shared_ptr<Param> DeepCopy(const Param& p) {
    // The copy goes through the same item list that the files use, so each parameter kind must be
    // able to read back what it writes.
    std::shared_ptr<Param> copy = Param::Create(p.Type());
    copy->Deserialize(p.Serialize());
    return copy;
}

std::vector<AnyValue> AsItems(const AnyValue& v) {
    return v.Items();
}
}  // namespace

// An existing entry is written in place and a missing one is cloned, so the two maps do not come
// to share a parameter through this copy. Names found only in the destination stay.
void CopyParams(const ParamMap& source, ParamMap& destination) {
    for (const auto& [name, param] : source) {
        if (std::shared_ptr<Param>* existing = destination.Find(name); existing && *existing)
            (*existing)->Set(*param);
        else
            destination.Set(name, param->Clone());
    }
}

// Fills the working set and the blend's start together, since Update skips a name that is missing
// from either.
void Config::LoadDefault() {
    currentMode_ = "Default";
    if (const ParamMap* defaults = Params.Find("Default")) CopyParams(*defaults, currParams_);
    if (const ParamMap* current = CurrentSet()) CopyParams(*current, oldParams_);
}

// The order matters: the built-in modes and blend times come first, the file is laid over them,
// and only then are the working sets filled, so that they already carry the file's values.
void Config::LoadDefaults(OrderedMap<ParamMap> defaults) {
    Params = std::move(defaults);
    Transitions.Clear();
    for (const auto& entry : Params) Transitions.Set(entry.first, kDefaultTransitionTime);
    Deserialize(DefaultConfigPath());
    // The qualified call runs this class's version even if a subclass has its own.
    Config::LoadDefault();
}

// The loop keeps running once the blend is over, with t at 1, so the working values are worked out
// from the stored ones on each call.
void Config::Update() {
    transitionTime_ += engine::Time::DeltaTime();
    const float t = GetTransitionTime(currentMode_);
    // Listeners hear only the steps strictly between start and end; the final 1 is not reported.
    if (t > 0 && t < 1 && TransitCallback) TransitCallback(currentMode_, t);
    if (Params.Empty()) return;
    const ParamMap* target = CurrentSet();
    if (!target) return;
    // The first mode supplies the list of names. A parameter it lacks is not blended, even if the
    // current mode has it.
    for (const auto& [name, unused] : Params.At(0).second) {
        (void)unused;
        std::shared_ptr<Param>* working = currParams_.Find(name);
        const std::shared_ptr<Param>* old = oldParams_.Find(name);
        const std::shared_ptr<Param>* to = target->Find(name);
        if (!working || !old || !to) continue;
        (*working)->Interpolate(**old, **to, t);
    }
}

// False means that nothing changed: the mode is unknown or already current.
bool Config::SetCameraMode(const std::string& mode) {
    if (!Params.Contains(mode) || mode == currentMode_) return false;
    // Runs before the switch, so a listener that asks for the current mode still gets the old one.
    if (TransitionStartCallback) TransitionStartCallback(currentMode_, mode);
    currentMode_ = mode;
    transitionTime_ = 0;
    // Starting from the working values avoids a jump when a blend is cut short: a float that has
    // reached 3 on its way from 2 to 4 begins the next blend at 3.
    CopyParams(currParams_, oldParams_);
    return true;
}

// Returns the finished fraction of the blend, not seconds: 0.3 s into a 0.5 s blend gives 0.6, and
// anything past the end gives 1. The elapsed time is that of the last switch, whichever mode is
// asked for.
float Config::GetTransitionTime(const std::string& key) const {
    const float* time = Transitions.Find(key);
    // A mode the file added without a blend time blends in the default time.
    const float duration = time ? *time : kDefaultTransitionTime;
    // A blend time of zero or less means an immediate switch, and it also keeps zero out of the
    // division.
    if (duration <= 0) return 1;
    return std::min(transitionTime_ / duration, 1.0f);
}

// An existing mode of the same name is replaced. The parameters are deep copies, so editing the
// new mode leaves "Default" alone; without a "Default" the new mode starts empty.
void Config::AddMode(const std::string& cfgName) {
    const ParamMap* defaults = Params.Find("Default");
    ParamMap copy;
    if (defaults)
        for (const auto& [name, param] : *defaults) copy.Set(name, DeepCopy(*param));
    Params.Set(cfgName, std::move(copy));
    Transitions.Set(cfgName, kDefaultTransitionTime);
}

void Config::DeleteMode(const std::string& cfgName) {
    Params.Erase(cfgName);
    Transitions.Erase(cfgName);
    // The old index could point past the end of the shortened list.
    ModeIndex = 0;
}

// Looks in the mode's own stored set, not in the working set. Null covers both an unknown mode and
// an unknown key.
const Param* Config::Stored(const std::string& mode, const std::string& key) const {
    const ParamMap* set = Params.Find(mode);
    if (!set) return nullptr;
    const std::shared_ptr<Param>* p = set->Find(key);
    return p ? p->get() : nullptr;
}

Param* Config::Stored(const std::string& mode, const std::string& key) {
    // Reuses the const lookup; dropping const is allowed because this object is not const here.
    return const_cast<Param*>(static_cast<const Config*>(this)->Stored(mode, key));
}

// Gives the blended value and throws for an unknown key, unlike the overload with a mode, which
// answers -1.
float Config::GetFloat(const std::string& key) const {
    const std::shared_ptr<Param>* p = currParams_.Find(key);
    if (!p) Missing(key);
    return Typed<RangeParam>(**p, key).value;
}

Vector3 Config::GetVector3(const std::string& key) const {
    const std::shared_ptr<Param>* p = currParams_.Find(key);
    if (!p) Missing(key);
    return Typed<Vector3Param>(**p, key).value;
}

Vector2 Config::GetVector2(const std::string& key) const {
    const std::shared_ptr<Param>* p = currParams_.Find(key);
    if (!p) Missing(key);
    return Typed<Vector2Param>(**p, key).value;
}

// Values that cannot lie halfway, such as bools, strings and selections, are taken from the
// current mode and so change at the moment of the switch.
bool Config::GetBool(const std::string& key) const {
    return GetBool(currentMode_, key);
}
std::optional<std::string> Config::GetString(const std::string& key) const {
    return GetString(currentMode_, key);
}
std::optional<std::string> Config::GetSelection(const std::string& key) const {
    return GetSelection(currentMode_, key);
}
// The limits belong to the current mode and are not blended.
float Config::GetFloatMin(const std::string& key) const {
    return GetFloatMin(currentMode_, key);
}
float Config::GetFloatMax(const std::string& key) const {
    return GetFloatMax(currentMode_, key);
}

// Gives the value the current mode is heading for, even while GetVector3 still returns one in
// mid-blend.
Vector3 Config::GetVector3Direct(const std::string& key) const {
    const Param* p = Stored(currentMode_, key);
    if (!p) throw engine::ArgumentException("Config: no parameter \"" + key + "\" in mode " + currentMode_);
    return Typed<Vector3Param>(*p, key).value;
}

// Tells only whether the current mode holds the name; the kind is checked when the value is read.
bool Config::IsBool(const std::string& key) const {
    return Stored(currentMode_, key) != nullptr;
}
bool Config::IsFloat(const std::string& key) const {
    return currParams_.Contains(key);
}
bool Config::IsVector3(const std::string& key) const {
    return currParams_.Contains(key);
}

// A missing parameter reads as false, while one of another kind throws.
bool Config::GetBool(const std::string& mode, const std::string& key) const {
    const Param* p = Stored(mode, key);
    return p && Typed<BoolParam>(*p, key).value;
}
// The setters change only parameters that already exist, so a mistyped mode or key adds nothing.
// This one puts a new object in the map, so a pointer to the old parameter keeps the old value.
void Config::SetBool(const std::string& mode, const std::string& key, bool inputValue) {
    if (TypedOrNull<BoolParam>(Stored(mode, key), key))
        Params[mode].Set(key, std::make_shared<BoolParam>(inputValue));
}
float Config::GetFloat(const std::string& mode, const std::string& key) const {
    const Param* p = Stored(mode, key);
    return p ? Typed<RangeParam>(*p, key).value : -1;
}
void Config::SetFloat(const std::string& mode, const std::string& key, float inputValue) {
    // Written in place so that the range's min and max survive. The value is not clamped to them.
    if (RangeParam* r = TypedOrNull<RangeParam>(Stored(mode, key), key)) r->value = inputValue;
}
float Config::GetFloatMin(const std::string& mode, const std::string& key) const {
    const Param* p = Stored(mode, key);
    return p ? Typed<RangeParam>(*p, key).min : -1;
}
float Config::GetFloatMax(const std::string& mode, const std::string& key) const {
    const Param* p = Stored(mode, key);
    return p ? Typed<RangeParam>(*p, key).max : -1;
}
Vector3 Config::GetVector3(const std::string& mode, const std::string& key) const {
    const Param* p = Stored(mode, key);
    return p ? Typed<Vector3Param>(*p, key).value : Vector3::Zero();
}
void Config::SetVector3(const std::string& mode, const std::string& key, const Vector3& inputValue) {
    if (TypedOrNull<Vector3Param>(Stored(mode, key), key))
        Params[mode].Set(key, std::make_shared<Vector3Param>(inputValue));
}
Vector2 Config::GetVector2(const std::string& mode, const std::string& key) const {
    const Param* p = Stored(mode, key);
    return p ? Typed<Vector2Param>(*p, key).value : Vector2::Zero();
}
void Config::SetVector2(const std::string& mode, const std::string& key, const Vector2& inputValue) {
    if (TypedOrNull<Vector2Param>(Stored(mode, key), key))
        Params[mode].Set(key, std::make_shared<Vector2Param>(inputValue));
}
// An empty optional means that the parameter is missing, which keeps it apart from a stored empty
// string.
std::optional<std::string> Config::GetString(const std::string& mode, const std::string& key) const {
    const Param* p = Stored(mode, key);
    if (!p) return std::nullopt;
    return Typed<StringParam>(*p, key).value;
}
void Config::SetString(const std::string& mode, const std::string& key, const std::string& inputValue) {
    if (TypedOrNull<StringParam>(Stored(mode, key), key))
        Params[mode].Set(key, std::make_shared<StringParam>(inputValue));
}
std::optional<std::string> Config::GetSelection(const std::string& mode, const std::string& key) const {
    const Param* p = Stored(mode, key);
    if (!p) return std::nullopt;
    const SelectionParam& s = Typed<SelectionParam>(*p, key);
    // The stored index is not checked when it is set or loaded here, so one outside the options
    // reads as no selection.
    if (s.index < 0 || s.index >= static_cast<int>(s.value.size())) return std::nullopt;
    return s.value[static_cast<size_t>(s.index)];
}
void Config::SetSelection(const std::string& mode, const std::string& key, const std::string& inputValue) {
    SelectionParam* s = TypedOrNull<SelectionParam>(Stored(mode, key), key);
    if (!s) return;
    auto it = std::find(s->value.begin(), s->value.end(), inputValue);
    // Text that is not among the options leaves the selection as it was.
    if (it == s->value.end()) return;
    // The position in the list becomes the index: with the options Simple, Spherical and
    // Volumetric, "Volumetric" gives 2. The options are carried over to the new parameter.
    auto replaced = std::make_shared<SelectionParam>(static_cast<int>(it - s->value.begin()), s->value);
    Params[mode].Set(key, replaced);
}
// Takes the index as given; GetSelection answers with nothing if it is out of range.
void Config::SetSelection(const std::string& mode, const std::string& key, int inputValue) {
    SelectionParam* s = TypedOrNull<SelectionParam>(Stored(mode, key), key);
    if (!s) return;
    Params[mode].Set(key, std::make_shared<SelectionParam>(inputValue, s->value));
}

std::string Config::ResourceDir() {
    return engine::Application::DataPath() + "/Prefabs/Managers/GameCamera/Resources/Config";
}

// The file is named after ClassName(), so config classes with different names keep separate files.
std::string Config::DefaultConfigPath() const {
    return ResourceDir() + "/" + ClassName() + ".json";
}

void Config::RefreshResourceAsset() {
    ResourceAsset = engine::Resources::LoadText(ResourceDirRel() + ClassName());
}

// The file wins over the resource. The resource text is loaded once and kept, and it is chosen by
// class name, whichever path was asked for. With neither present the parameters stay as they are.
void Config::Deserialize(const std::string& file) {
    std::optional<std::string> text = IO::ReadTextFile(file);
    std::string source = file;
    if (!text) {
        if (!ResourceAsset) RefreshResourceAsset();
        text = ResourceAsset;
        source = "resource " + ResourceDirRel() + ClassName();
    }
    if (!text) return;
    OverlayText(*text, source);
}

// Expects a map of modes, each a map from parameter name to an array whose first element names the
// kind. Parameters not mentioned keep their values. Errors are logged, not thrown, and end the
// reading, but what was applied before the error stays.
void Config::OverlayText(const std::string& text, const std::string& source) {
    AnyValue document;
    try {
        document = GlobalComponent::DunorSerializier::JSONDeserialize(text);
    } catch (const std::exception& e) {
        engine::Log::Error("Config: " + source + ": " + e.what(), this);
        return;
    }
    if (document.GetKind() != AnyValue::Kind::Map) {
        engine::Log::Error("Config: " + source + ": the document is not a map of configuration modes", this);
        return;
    }
    for (const auto& [modeName, modeValue] : document.Entries()) {
        if (modeValue.GetKind() != AnyValue::Kind::Map) continue;
        // This key is reserved for the blend times in seconds, so a mode of that name could not be
        // read back.
        if (modeName == "Transitions") {
            for (const auto& [name, seconds] : modeValue.Entries()) {
                std::optional<double> n = seconds.ToNumber();
                // Infinity and NaN are refused as well, since they would spoil the blend fraction.
                if (!n || !std::isfinite(*n)) {
                    engine::Log::Error(
                        "Config: " + source + ": Transitions/" + name + ": not a number of seconds", this);
                    return;
                }
                Transitions.Set(name, static_cast<float>(*n));
            }
            continue;
        }
        // Has to be asked before the next line, because indexing creates the mode.
        const bool newMode = !Params.Contains(modeName);
        ParamMap& set = Params[modeName];
        for (const auto& [name, array] : modeValue.Entries()) {
            try {
                // Both sequence kinds are accepted; SerializeToText itself writes arrays.
                if (!array.IsArray() && array.GetKind() != AnyValue::Kind::List)
                    throw engine::ArgumentException("expected a parameter array, got " + array.TypeName());
                const std::vector<AnyValue> items = AsItems(array);
                // Null when the array is empty or does not begin with a string. The pointer refers
                // into `items`, which must outlive it.
                const std::string* kindName = items.empty() ? nullptr : items[0].AsString();
                ConfigValue kind;
                if (!kindName || !ParseConfigValue(*kindName, kind))
                    throw engine::ArgumentException("the first element does not name a parameter kind");
                // A fresh parameter is built and stored only after it has been read completely, so
                // a bad array leaves the old one in place. The item list still includes the kind
                // name, the same form that Serialize gives.
                std::shared_ptr<Param> param = Param::Create(kind);
                param->Deserialize(items);
                set.Set(name, param);
            } catch (const std::exception& e) {
                engine::Log::Error("Config: " + source + ": " + modeName + "/" + name + ": " + e.what(),
                                   this);
                return;
            }
        }
        // A mode only the file names takes the first mode's remaining parameters, so every mode holds
        // the same names.
        if (newMode && Params.Size() > 1)
            for (const auto& [name, param] : Params.At(0).second)
                if (!set.Contains(name)) set.Set(name, DeepCopy(*param));
    }
}

// Writes the form that OverlayText reads, taken from the stored modes, so a blend in progress does
// not show in the result.
std::string Config::SerializeToText() const {
    AnyValue document = AnyValue::Map();
    for (const auto& [modeName, set] : Params) {
        AnyValue mode = AnyValue::Map();
        for (const auto& [name, param] : set) mode.Set(name, AnyValue::Array(param->Serialize()));
        document.Set(modeName, std::move(mode));
    }
    // With a single mode there is nothing to blend between, so the times are left out.
    if (Params.Size() > 1) {
        AnyValue transitions = AnyValue::Map();
        for (const auto& [modeName, seconds] : Transitions) transitions.Set(modeName, AnyValue(seconds));
        document.Set("Transitions", std::move(transitions));
    }
    return GlobalComponent::DunorSerializier::JSONSerialize(document);
}

// False means either that there was no text to write or that writing failed.
bool Config::Serialize(const std::string& file) const {
    const std::string text = SerializeToText();
    return !text.empty() && IO::WriteTextFile(file, text);
}

// Only the mode index and the window's place and size are registered here; modes and blend times
// travel through the JSON text.
void Config::Register(engine::TypeRegistry& r) {
    r.Type<Config>("DunorGame.CameraSystem.Config")
        .Base<engine::Behaviour>()
        .Field("ModeIndex", &Config::ModeIndex)
        .Field("WindowPos", &Config::WindowPos)
        .Field("WindowSize", &Config::WindowSize);
}

}  // namespace DunorGame::CameraSystem
