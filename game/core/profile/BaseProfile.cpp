/*
 * Keeps settings and progress as typed values under text keys, in a table in memory backed by the
 * preference store. Load reads the registered keys, replaces the table, and starts the save worker
 * and the SlowUpdate timer; until then ProceedOnFixedUpdate does nothing. Put changes the table,
 * lists the change and registers a new key but leaves the store alone, and Find reads the table
 * only. ClearValue takes a key out of table, lists and store together. They share one State, whose
 * table and change list point at each other, so both have to be edited through its methods.
 */
#include "game/core/profile/BaseProfile.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/data/PreferenceStore.h"
#include "game/characters/StatsList.h"
#include "game/core/profile/BaseProfileExecutor.h"
#include "game/core/profile/BaseProfileState.h"
#include "game/core/profile/DunorSerializier.h"
#include "game/core/profile/SystemSettingsList.h"
#include "game/missions/QwestProfileList.h"
#include "game/missions/TrainingManager.h"
#include "game/weapons/WeaponNameList.h"

// Stored format, in the preference store:
//   "v1_3_" + key           text: the value as JSON that records its runtime type, e.g.
//                           {"$content":false,"$type":"System.Boolean"}
//   "v1_3_SomeKeyLength"    integer: entries of the key registry
//   "v1_3_SomeKey" + i      text: the i-th registered key, plain (i in decimal, no leading zeros)
// An array under key A is the keys A + "Length" (its count) and A + "0", A + "1", ...

namespace DunorGame::GlobalComponent {

using engine::AnyValue;
using engine::PreferenceStore;

namespace profile_detail {

bool KeyList::AddOnce(const std::string& key) {
    if (Contains(key)) return false;
    Add(key);
    return true;
}

// Adds without a check, so a stored registry that names a key twice keeps both places in the list
// while the set holds the key once. Remove therefore erases all copies, and Load skips a key its
// table already has.
void KeyList::Add(const std::string& key) {
    items_.push_back(key);
    set_.insert(key);
}

void KeyList::Remove(const std::string& key) {
    if (!Contains(key)) return;
    items_.erase(std::remove(items_.begin(), items_.end(), key), items_.end());
    set_.erase(key);
}

std::vector<std::string> KeyList::Take() {
    std::vector<std::string> out = std::move(items_);
    items_.clear();
    set_.clear();
    return out;
}

void KeyList::Clear() {
    items_.clear();
    set_.clear();
}

// True if the value is a record, or is a list or map that holds one at any depth. The search stops
// at the first one found; map keys are not examined, and scalars and null give false.
bool HoldsRecord(const AnyValue& v) {
    switch (v.GetKind()) {
        case AnyValue::Kind::Record:
            return true;
        case AnyValue::Kind::List:
            for (const AnyValue& e : v.Items())
                if (HoldsRecord(e)) return true;
            return false;
        case AnyValue::Kind::Map:
            for (const auto& e : v.Entries())
                if (HoldsRecord(e.second)) return true;
            return false;
        default:
            return false;
    }
}

// Stores the value and lists the key for the current round. Writing Health = 5 and then Health = 7
// in one round leaves a single change in its first place, now carrying 7.
void State::Put(const std::string& key, AnyValue value) {
    auto [it, added] = tempPrefs.try_emplace(key);
    TableValue& v = it->second;
    // A write makes a new shared constant value instead of altering the old one, so a change that
    // was already taken keeps the value it was listed with.
    v.value = std::make_shared<const AnyValue>(std::move(value));
    v.holdsRecord = HoldsRecord(*v.value);
    // Links both ways: the change points at the table entry, and the entry records its round and
    // its index in changes. Unlist and Reindex rely on the two halves agreeing, so they are set
    // together.
    auto list = [&](Change& c, size_t at) {
        c.value = v.value;
        c.holdsRecord = v.holdsRecord;
        c.entry = &*it;
        v.listedIn = changeRound;
        v.change = at;
    };
    if (Listed(v)) {
        list(changes[v.change], v.change);
        return;
    }
    if (added && changesWithoutEntry > 0) {
        // Written before the load and again now: the listed change gets its entry back.
        for (size_t i = 0; i < changes.size(); ++i)
            if (!changes[i].entry && changes[i].key == key) {
                list(changes[i], i);
                --changesWithoutEntry;
                return;
            }
    }
    changes.push_back({key, nullptr, false, 0, nullptr});
    list(changes.back(), changes.size() - 1);
}

// Renews the index held by the linked entries from this position on, after changes have been
// erased. With A, B and C listed, removing B moves C from 2 to 1, and C's entry has to follow.
void State::Reindex(size_t from) {
    for (size_t i = from; i < changes.size(); ++i)
        if (changes[i].entry) changes[i].entry->second.change = i;
}

// Must run while the table entry still exists: the entry gives the change's index directly, and
// erasing it first would leave the change pointing at a destroyed node.
void State::Unlist(const std::string& key) {
    auto it = tempPrefs.find(key);
    if (it != tempPrefs.end()) {
        if (!Listed(it->second)) return;
        const size_t at = it->second.change;
        changes.erase(changes.begin() + static_cast<std::ptrdiff_t>(at));
        it->second.listedIn = 0;
        Reindex(at);
        return;
    }
    if (changesWithoutEntry == 0) return;
    // With no table entry, only changes that ReplaceTable left without one can match. They can
    // stand anywhere in the list, hence the reindexing from 0.
    changesWithoutEntry -= std::erase_if(changes, [&](const Change& c) { return !c.entry && c.key == key; });
    Reindex(0);
}

// Hands over the pending changes and starts a new round. Raising changeRound puts the listedIn of
// all entries out of date at once, with no walk over the table. The emptied room becomes the next
// list, so its capacity is reused.
std::vector<Change> State::TakeChanges(std::vector<Change> room) {
    ++changeRound;
    changesWithoutEntry = 0;
    room.clear();
    return std::exchange(changes, std::move(room));
}

void State::ClearChanges() {
    TakeChanges();
}

// Installs a table while keeping the pending changes in their order. A change whose key is in the
// new table takes that table's value, not the one written earlier. One whose key is missing stays
// without value or entry until Put writes the key again or Unlist drops it.
void State::ReplaceTable(Table table) {
    ++changeRound;
    changesWithoutEntry = 0;
    for (size_t i = 0; i < changes.size(); ++i) {
        Change& c = changes[i];
        auto it = table.find(c.key);
        if (it == table.end()) {
            c = Change{std::move(c.key), nullptr, false, 0, nullptr};
            ++changesWithoutEntry;
            continue;
        }
        c.value = it->second.value;
        c.holdsRecord = it->second.holdsRecord;
        c.entry = &*it;
        it->second.listedIn = changeRound;
        it->second.change = i;
    }
    tempPrefs = std::move(table);  // the nodes move with it
}

State& TheState() {
    static State* state = new State();  // never destroyed: jobs may still run during exit
    return *state;
}

// SkipTraining, for example, is stored under v1_3_SkipTraining. The table, the key lists and the
// changes hold the key without the prefix.
std::string PrefKey(const std::string& key) {
    return BaseProfile::SerializationPrefix + key;
}

const std::string& RegistryKey() {
    static const std::string key = PrefKey(BaseProfile::KeysSerializationKey);
    return key;
}

}  // namespace profile_detail

using profile_detail::PrefKey;
using profile_detail::RegistryKey;
using profile_detail::TheState;

namespace {

// Returns a view into the caller's characters, so the text must outlive it. The casts to unsigned
// char are needed because isspace is undefined for the negative values a plain char can have.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Reads the whole trimmed text or throws: 1.5 with spaces around it is accepted, while 1.5x leaves
// a character over and is a format error. The three names are matched first, in the spelling
// ShortestText writes. One leading plus sign is dropped because from_chars does not accept it.
double ParseDouble(const std::string& text) {
    std::string_view s = Trim(text);
    if (s == "NaN") return std::numeric_limits<double>::quiet_NaN();
    if (s == "Infinity") return std::numeric_limits<double>::infinity();
    if (s == "-Infinity") return -std::numeric_limits<double>::infinity();
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double d = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
    // Malformed text is reported before range, so 1e999 is an overflow but 1e999x is a format
    // error. The isnan test turns down other spellings of NaN that from_chars would read.
    if (s.empty() || ec == std::errc::invalid_argument || end != s.data() + s.size() || std::isnan(d))
        throw FormatException("Input string was not in a correct format.");
    if (ec == std::errc::result_out_of_range)
        throw OverflowException("Value was either too large or too small.");
    return d;
}

// Parses as long long first and then applies the caller's bounds: with 0 to 255, the text 300
// parses but throws OverflowException. The text 2.5 is a format error, as parsing stops at the
// point.
long long ParseInteger(const std::string& text, long long min, long long max) {
    std::string_view s = Trim(text);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    long long i = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), i);
    if (s.empty() || ec == std::errc::invalid_argument || end != s.data() + s.size())
        throw FormatException("Input string was not in a correct format.");
    if (ec == std::errc::result_out_of_range || i < min || i > max)
        throw OverflowException("Value was either too large or too small for the whole-number type.");
    return i;
}

template <class F>
std::string ShortestText(F f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

}  // namespace

// ---- conversions ----

void BaseProfile::ThrowCast(const AnyValue& value, const char* wanted) {
    throw engine::InvalidCastException("Unable to cast a value of type " + value.TypeName() + " to " +
                                       wanted + ".");
}

// Text must be True or False in any letter case, spaces around it allowed; 1 as text throws,
// although 1 as a number is true. The default branch dereferences ToNumber, so a kind that has no
// number must be turned away before the call.
bool BaseProfile::ToBool(const AnyValue& v) {
    switch (v.GetKind()) {
        case AnyValue::Kind::Bool:
            return *v.AsBool();
        case AnyValue::Kind::String: {
            std::string_view s = Trim(*v.AsString());
            if (EqualsIgnoreCase(s, "True")) return true;
            if (EqualsIgnoreCase(s, "False")) return false;
            throw FormatException("String was not recognized as a valid Boolean.");
        }
        default:
            return *v.ToNumber() != 0;  // NaN counts as true: it is not 0
    }
}

long long BaseProfile::ToInt(const AnyValue& v, long long min, long long max) {
    switch (v.GetKind()) {
        case AnyValue::Kind::Bool:
            return *v.AsBool() ? 1 : 0;
        case AnyValue::Kind::String:
            return ParseInteger(*v.AsString(), min, max);
        case AnyValue::Kind::Int32:
        case AnyValue::Kind::Int64: {
            // Whole numbers are compared as integers; going through a double would lose
            // 9007199254740993, which becomes 9007199254740992.
            long long i = *v.AsInt64();
            if (i < min || i > max)
                throw OverflowException("Value was either too large or too small for the whole-number type.");
            return i;
        }
        default: {
            // Halves round to even, as the stats' experience relies on (2.5 gives 2, 3.5 gives 4).
            double r = std::nearbyint(*v.ToNumber());
            // Written as a negated test so that NaN, which fails both comparisons, throws instead
            // of reaching the cast.
            if (!(r >= static_cast<double>(min) && r <= static_cast<double>(max)))
                throw OverflowException("Value was either too large or too small for the whole-number type.");
            return static_cast<long long>(r);
        }
    }
}

double BaseProfile::ToDouble(const AnyValue& v) {
    switch (v.GetKind()) {
        case AnyValue::Kind::Bool:
            return *v.AsBool() ? 1.0 : 0.0;
        case AnyValue::Kind::String:
            return ParseDouble(*v.AsString());
        default:
            return *v.ToNumber();
    }
}

std::string BaseProfile::ToText(const AnyValue& v) {
    switch (v.GetKind()) {
        case AnyValue::Kind::Bool:
            return *v.AsBool() ? "True" : "False";
        case AnyValue::Kind::String:
            return *v.AsString();
        case AnyValue::Kind::Int32:
        case AnyValue::Kind::Int64:
            return std::to_string(*v.AsInt64());
        case AnyValue::Kind::Single:
            // Formatted as a float, 0.1f gives 0.1; widened to double first, it would give
            // 0.10000000149011612.
            return ShortestText(*v.AsSingle());
        default:
            return ShortestText(*v.AsDouble());
    }
}

// ---- load ----

void BaseProfile::Load() {
    // Keys and values are gathered in locals and put into the State only at the end, so an
    // exception on the way leaves the current table as it was.
    PreferenceStore& prefs = PreferenceStore::Instance();
    profile_detail::KeyList keys;
    const std::string& registry = RegistryKey();
    int n = prefs.GetInt(registry + ArrayLengthInteline, 0);
    if (n == 0) engine::Log::Info("List of keys is empty.");
    // Each entry is a key of its own: a count beyond the store's keys is damage, not entries to look for.
    const int held = static_cast<int>(std::min<size_t>(prefs.KeyCount(), std::numeric_limits<int>::max()));
    if (n > held) {
        engine::Log::Warning(
            engine::Format("BaseProfile: the key list counts {0} entries, but the store holds only "
                           "{1} keys; reading those",
                           n, held));
        n = held;
    }
    for (int i = 0; i < n; ++i) {
        const std::string entry = registry + std::to_string(i);
        if (prefs.HasKey(entry)) keys.Add(prefs.GetString(entry));
    }

    profile_detail::Table table;
    for (const std::string& key : keys.Items()) {
        if (table.count(key)) continue;
        const std::string full = PrefKey(key);
        AnyValue value;
        try {
            // A missing, empty or malformed text throws; so does one nested too deeply or reusing an "$id".
            const std::string text = prefs.GetString(full);
            value = DunorSerializier::JSONDeserialize(text);
            // A stored null is a value of its own; any other text that builds nothing cannot be read.
            if (value.IsNull() && Trim(text) != "null")
                throw engine::JsonException("the value cannot be built");
        } catch (const std::exception&) {
            engine::Log::Info(engine::Format("BaseProfile: Error loading value with key = {0}", full));
            // An unreadable value becomes null, and its key stays in both the list and the table.
            // InTable then gives true while Find gives nullptr, just as for a stored null.
            value = AnyValue();
        }
        auto shared = std::make_shared<const AnyValue>(std::move(value));
        const bool holdsRecord = profile_detail::HoldsRecord(*shared);
        table.emplace(key, profile_detail::TableValue{std::move(shared), holdsRecord});
    }

    profile_detail::State& s = TheState();
    s.listOfKeys = std::move(keys);
    s.ReplaceTable(std::move(table));
    profile_detail::StartSaveWorker();
    s.slowUpdate.emplace([] { SlowUpdate(); }, SerializationCooldown);
    s.loaded = true;
}

bool BaseProfile::IsLoaded() {
    return TheState().loaded;
}

void BaseProfile::ProceedOnFixedUpdate() {
    profile_detail::State& s = TheState();
    if (s.slowUpdate) s.slowUpdate->ProceedOnFixedUpdate();
}

// ---- table ----

void BaseProfile::Put(const std::string& key, AnyValue value) {
    profile_detail::State& s = TheState();
    s.Put(key, std::move(value));
    // Only a key missing from the key list counts as new, so rewriting a known key adds nothing
    // here. After ClearProfile the list is empty, and a key counts as new again on its next write.
    if (s.listOfKeys.AddOnce(key)) s.listOfNewKeys.push_back(key);
}

// Treats a missing key and a null value alike. The pointer is borrowed from the table: a later Put
// or ClearValue on the key can destroy the value, so it must be used before either.
const AnyValue* BaseProfile::Find(const std::string& key) {
    profile_detail::State& s = TheState();
    auto it = s.tempPrefs.find(key);
    if (it == s.tempPrefs.end() || !it->second.value || it->second.value->IsNull()) return nullptr;
    return it->second.value.get();
}

const AnyValue* BaseProfile::FindLogged(const std::string& key) {
    if (!InTable(key))
        engine::Log::Info(engine::Format("BaseProfile: Error loading value with key = {0}", key));
    return Find(key);
}

bool BaseProfile::InTable(const std::string& key) {
    return TheState().tempPrefs.count(key) != 0;
}

bool BaseProfile::HasValue(const std::string& key) {
    return Find(key) != nullptr;
}

// Clears the elements but keeps a length of 0, so IsArrayExist still gives true afterwards. With
// Guns of length 2 it removes Guns0 and Guns1 and leaves GunsLength at 0. A missing array returns
// early, so no length is made for it.
void BaseProfile::ClearArray(const std::string& key) {
    const int n = ResolveValue<int>(key + ArrayLengthInteline, 0);
    if (n == 0) return;
    for (int i = 0; i < n; ++i) ClearValue(key + std::to_string(i));
    StoreValue(0, key + ArrayLengthInteline);
}

bool BaseProfile::IsArrayExist(const std::string& key) {
    int length = 0;
    return IsArrayExist(key, length);
}

// The default of -1 stands for a missing length, which tells an absent array from an empty one.
// The caller's length is then -1, not 0.
bool BaseProfile::IsArrayExist(const std::string& key, int& length) {
    length = ResolveValue<int>(key + ArrayLengthInteline, -1);
    return length != -1;
}

// The stored key is deleted at once, whereas Put leaves the store alone. Unlist comes first
// because it needs the table entry that is erased further down.
void BaseProfile::ClearValue(const std::string& key) {
    profile_detail::State& s = TheState();
    s.Unlist(key);
    s.listOfKeys.Remove(key);
    s.tempPrefs.erase(key);
    s.Withdraw(key);
    PreferenceStore::Instance().DeleteKey(PrefKey(key));
}

// Asks the store, not the table, so a value just given to Put may not show here until it has been
// written. HasValue answers for the running game.
bool BaseProfile::HasKey(const std::string& key) {
    return PreferenceStore::Instance().HasKey(PrefKey(key));
}

// The member names of three enums serve as the keys, so Health or Glock is cleared by name. This
// needs Register to have run: an enum without type information is logged and skipped, and the rest
// are still cleared.
void BaseProfile::ClearBaseProfileWithoutSystemSettings() {
    auto clearMembers = [](const engine::TypeInfo* type, const char* what) {
        if (!type) {
            engine::Log::Error(std::string("BaseProfile: the key list ") + what + " is not registered");
            return;
        }
        for (const auto& member : type->EnumMembers()) ClearValue(member.first);
    };
    clearMembers(engine::TypeRegistry::Of<Character::Stats::StatsList>(), "StatsList");
    clearMembers(engine::TypeRegistry::Of<Shop::WeaponNameList>(), "WeaponNameList");
    clearMembers(engine::TypeRegistry::Of<Qwest::QwestProfileList>(), "QwestProfileList");
    ClearValue("SkipTraining");
    Training::TrainingManager::ClearCompletedTrainingsInfo();
}

// Afterwards HasKey gives false for a key whose HasValue may still be true.
void BaseProfile::ClearProfile() {
    profile_detail::State& s = TheState();
    PreferenceStore& prefs = PreferenceStore::Instance();
    prefs.DeleteAll();
    prefs.Save();
    // The table keeps its values for the running game. Forgetting the key lists makes every later write
    // register its key again, so that the next start finds it; the new epoch drops writes still queued.
    s.listOfKeys.Clear();
    s.listOfNewKeys.clear();
    s.ClearChanges();
    ++s.epoch;
}

// Unlike ClearProfile, this empties the table too and marks it as not loaded, so Load must run
// before stored values can be found again. The change list goes before the table because its
// changes point at table nodes.
void BaseProfile::Reset() {
    profile_detail::ForgetWorkerState();
    profile_detail::State& s = TheState();
    s.ClearChanges();
    s.tempPrefs.clear();
    s.listOfKeys.Clear();
    s.listOfNewKeys.clear();
    s.slowUpdate.reset();
    s.loaded = false;
    s.unwritten.clear();
    s.writtenSinceFlush = 0;
    ++s.epoch;
    BaseProfileExecutor::awaken = false;
}

std::vector<std::string> BaseProfile::ListOfChanges() {
    std::vector<std::string> keys;
    for (const profile_detail::Change& c : TheState().changes) keys.push_back(c.key);
    return keys;
}
std::vector<std::string> BaseProfile::ListOfKeys() {
    return TheState().listOfKeys.Items();
}
std::vector<std::string> BaseProfile::ListOfNewKeys() {
    return TheState().listOfNewKeys;
}

// ---- accessors ----

float BaseProfile::SoundVolume() {
    // Held as a double, unlike the music volume, and the setter widens to match. A float fits a
    // double exactly, so the cast back returns the value that was set.
    return static_cast<float>(ResolveValue<double>(SystemSettingsKey(SystemSettingsList::SoundVolume), 1.0));
}

void BaseProfile::SetSoundVolume(float value) {
    StoreValue(static_cast<double>(value), SystemSettingsKey(SystemSettingsList::SoundVolume));
}

float BaseProfile::MusicVolume() {
    return ResolveValue<float>(SystemSettingsKey(SystemSettingsList::MusicVolume), 1.0f);
}

void BaseProfile::SetMusicVolume(float value) {
    StoreValue(value, SystemSettingsKey(SystemSettingsList::MusicVolume));
}

// The literal is the key itself and appears again in the setter and in
// ClearBaseProfileWithoutSystemSettings; all three have to stay the same.
bool BaseProfile::SkipTraining() {
    return ResolveValue<bool>("SkipTraining", false);
}

void BaseProfile::SetSkipTraining(bool value) {
    StoreValue(value, "SkipTraining");
}

// ---- registration ----

void BaseProfile::Register(engine::TypeRegistry& r) {
    using Character::Stats::StatsList;
    using Qwest::QwestProfileList;
    using Shop::WeaponNameList;
    r.Enum<SystemSettingsList>("DunorGame.GlobalComponent.SystemSettingsList",
                               {{"QualityLevel", SystemSettingsList::QualityLevel},
                                {"FarClipPlane", SystemSettingsList::FarClipPlane},
                                {"SoundVolume", SystemSettingsList::SoundVolume},
                                {"MusicVolume", SystemSettingsList::MusicVolume},
                                {"PerformanceDetected", SystemSettingsList::PerformanceDetected}});
    // ClearBaseProfileWithoutSystemSettings uses the names of this enum and the two after it as
    // keys, so a member left out or spelled differently here would not be cleared.
    // SystemSettingsList above is not among those it walks.
    r.Enum<StatsList>("DunorGame.Character.Stats.StatsList",
                      {{"none", StatsList::none},
                       {"Health", StatsList::Health},
                       {"HealthRegeneration", StatsList::HealthRegeneration},
                       {"Stamina", StatsList::Stamina},
                       {"StaminaRegeneration", StatsList::StaminaRegeneration},
                       {"DrivingMaxSpeed", StatsList::DrivingMaxSpeed},
                       {"CarAcceleration", StatsList::CarAcceleration},
                       {"MeleeWeaponDamage", StatsList::MeleeWeaponDamage},
                       {"MeleeWeaponAttackSpeed", StatsList::MeleeWeaponAttackSpeed},
                       {"ScatterBullets", StatsList::ScatterBullets},
                       {"SpecialWeaponDamage", StatsList::SpecialWeaponDamage},
                       {"SpecialWeaponStaminaCost", StatsList::SpecialWeaponStaminaCost},
                       {"SuperFlySpeedMult", StatsList::SuperFlySpeedMult},
                       {"SuperFlySprintStaminaCost", StatsList::SuperFlySprintStaminaCost},
                       {"ExplosionDamageMult", StatsList::ExplosionDamageMult},
                       {"ExplosionForceMult", StatsList::ExplosionForceMult},
                       {"BulletsDefence", StatsList::BulletsDefence},
                       {"EnergyDefence", StatsList::EnergyDefence},
                       {"ExplosionsDefence", StatsList::ExplosionsDefence}});
    r.Enum<WeaponNameList>("DunorGame.Shop.WeaponNameList", {{"None", WeaponNameList::None},
                                                             {"Baton", WeaponNameList::Baton},
                                                             {"Bat", WeaponNameList::Bat},
                                                             {"SmallKnife", WeaponNameList::SmallKnife},
                                                             {"Crowbar", WeaponNameList::Crowbar},
                                                             {"GolfClub", WeaponNameList::GolfClub},
                                                             {"Knife", WeaponNameList::Knife},
                                                             {"Axe", WeaponNameList::Axe},
                                                             {"Glock", WeaponNameList::Glock},
                                                             {"Magnum", WeaponNameList::Magnum},
                                                             {"DesertEagle", WeaponNameList::DesertEagle},
                                                             {"Ak74", WeaponNameList::Ak74},
                                                             {"M4A1", WeaponNameList::M4A1},
                                                             {"PKM", WeaponNameList::PKM},
                                                             {"Shotgun", WeaponNameList::Shotgun},
                                                             {"ShortShotgun", WeaponNameList::ShortShotgun},
                                                             {"SPAS", WeaponNameList::SPAS},
                                                             {"Uzi", WeaponNameList::Uzi},
                                                             {"Launcher", WeaponNameList::Launcher},
                                                             {"Blaster", WeaponNameList::Blaster},
                                                             {"Lasergun", WeaponNameList::Lasergun},
                                                             {"Railgun", WeaponNameList::Railgun},
                                                             {"FLASH", WeaponNameList::FLASH},
                                                             {"RPG", WeaponNameList::RPG},
                                                             {"Minigun", WeaponNameList::Minigun},
                                                             {"Ability", WeaponNameList::Ability}});
    r.Enum<QwestProfileList>(
        "DunorGame.GlobalComponent.Qwest.QwestProfileList",
        {{"QwestStatus", QwestProfileList::QwestStatus}, {"QwestArrow", QwestProfileList::QwestArrow}});
}

}  // namespace DunorGame::GlobalComponent
