#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/data/AnyValue.h"
#include "engine/data/JsonGraph.h"

namespace DunorGame::GlobalComponent {

// GetValue of a key that holds no value.
class NullValueStoredExeption : public engine::Exception {
  public:
    NullValueStoredExeption() : engine::Exception("") {}
};

// A text that does not read as the number or flag asked for.
class FormatException : public engine::Exception {
  public:
    using engine::Exception::Exception;
};

// A number that does not fit the whole-number type asked for.
class OverflowException : public engine::Exception {
  public:
    using engine::Exception::Exception;
};

// The game's persistent store of player state: one process-wide table of values of any type under text
// keys, loaded from the preference store once and written back every 3 s of physics-step time by a
// background worker (see BaseProfile.cpp for the stored format and the save cycle). Main thread only.
//
// T is bool, int, long long, float, double, std::string, engine::AnyValue, or a container or record the
// JSON graph knows (std::map<std::string, bool>, std::vector<...>, ...).
class BaseProfile {
  public:
    static constexpr const char* SerializationPrefix = "v1_3_";
    static constexpr const char* KeysSerializationKey = "SomeKey";
    static constexpr const char* ArrayLengthInteline = "Length";
    static constexpr float SerializationCooldown = 3.0f;

    // Replaces the key list and the table with what the preference store holds; starts the save timer.
    static void Load();
    static bool IsLoaded();
    // Advances the save timer by the current step.
    static void ProceedOnFixedUpdate();

    template <class T>
    static void StoreValue(const T& value, const std::string& key) {
        Put(key, engine::JsonGraph::ToAny(value));
    }
    // On a miss (no key, or a key without value) the default is stored and returned.
    template <class T>
    static T ResolveValue(const std::string& key, const T& defaultValue) {
        if (const engine::AnyValue* v = Find(key)) return Convert<T>(*v);
        StoreValue(defaultValue, key);
        return defaultValue;
    }
    // Stores nothing; without a value gives the zero value (empty text or container).
    template <class T>
    static T ResolveValueWitoutDefault(const std::string& key) {
        const engine::AnyValue* v = FindLogged(key);
        return v ? Convert<T>(*v) : T{};
    }
    // Throws NullValueStoredExeption when the key holds no value.
    template <class T>
    static T GetValue(const std::string& key) {
        const engine::AnyValue* v = Find(key);
        if (!v) throw NullValueStoredExeption();
        return Convert<T>(*v);
    }
    // Scalar conversions: between number kinds (to whole numbers rounding halves to even), number to flag
    // (non-zero is true) and back, text parsed with invariant rules ("True"/"False" for flags), any scalar
    // to text. Throws FormatException, OverflowException or engine::InvalidCastException.
    template <class T>
    static T To(const engine::AnyValue& value);

    template <class T>
    static void StoreArray(const std::vector<T>& values, const std::string& key) {
        StoreValue(static_cast<int>(values.size()), key + ArrayLengthInteline);
        for (size_t i = 0; i < values.size(); ++i) StoreValue<T>(values[i], key + std::to_string(i));
    }
    template <class T>
    static void StoreLastElementOfArray(const T& value, const std::string& key) {
        int n = ResolveValue<int>(key + ArrayLengthInteline, 0);
        if (n < 0) n = 0;  // a count of -1 left by IsArrayExist would file the element under key + "-1"
        StoreValue(n + 1, key + ArrayLengthInteline);
        StoreValue(value, key + std::to_string(n));
    }
    // Nothing when the count is 0 (an absent array stores its count 0); empty for a negative count.
    template <class T>
    static std::optional<std::vector<T>> ResolveArray(const std::string& key) {
        int n = ResolveValue<int>(key + ArrayLengthInteline, 0);
        if (n == 0) return std::nullopt;
        std::vector<T> out;
        for (int i = 0; i < n; ++i) out.push_back(ResolveValueWitoutDefault<T>(key + std::to_string(i)));
        return out;
    }
    static void ClearArray(const std::string& key);
    // An absent array gets the count -1 stored.
    static bool IsArrayExist(const std::string& key);
    static bool IsArrayExist(const std::string& key, int& length);

    // Forgets the key at once, in memory and in the preference store; a write of it still on its way from
    // an earlier save cycle is dropped.
    static void ClearValue(const std::string& key);
    // Asks the preference store, not the table.
    static bool HasKey(const std::string& key);
    // The reset of saves: stats, weapons, quests, the training switch and the completed hints.
    static void ClearBaseProfileWithoutSystemSettings();
    // Erases the whole preference store. The table keeps its values; pending writes are dropped and every
    // key written afterwards is registered again.
    static void ClearProfile();

    static float SoundVolume();
    static void SetSoundVolume(float value);
    static float MusicVolume();
    static void SetMusicVolume(float value);
    static bool SkipTraining();
    static void SetSkipTraining(bool value);

    // One save cycle: the changed values go to the worker, the new keys to the registry.
    static void SlowUpdate();
    // The same cycle done entirely on the main thread.
    static void MainThreadSerialize();
    // Blocks until the save worker has posted everything handed to it so far.
    static void WaitForSerialization();
    // Waits for the worker and forgets the in-memory profile, as a restart does; writes still queued for
    // the main thread are dropped. The next BaseProfileExecutor loads again.
    static void Reset();

    // For tests and debug views.
    static std::vector<std::string> ListOfChanges();
    static std::vector<std::string> ListOfKeys();
    static std::vector<std::string> ListOfNewKeys();
    // Whether the table holds the key, and whether with a value.
    static bool InTable(const std::string& key);
    static bool HasValue(const std::string& key);

    // The enums whose member names are keys of the reset.
    static void Register(engine::TypeRegistry& registry);

  private:
    static void Put(const std::string& key, engine::AnyValue value);
    // The key's value, or null for no key or no value.
    static const engine::AnyValue* Find(const std::string& key);
    // As Find, logging a key the table does not hold.
    static const engine::AnyValue* FindLogged(const std::string& key);
    [[noreturn]] static void ThrowCast(const engine::AnyValue& value, const char* wanted);

    static bool ToBool(const engine::AnyValue& v);
    static long long ToInt(const engine::AnyValue& v, long long min, long long max);
    static double ToDouble(const engine::AnyValue& v);
    static std::string ToText(const engine::AnyValue& v);

    template <class T>
    static T Convert(const engine::AnyValue& v) {
        if constexpr (std::is_same_v<T, engine::AnyValue>) {
            return v;
        } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
            return To<T>(v);
        } else {
            std::optional<T> out = engine::JsonGraph::FromAny<T>(v);
            if (!out) ThrowCast(v, "the requested container or record");
            return std::move(*out);
        }
    }
};

template <class T>
T BaseProfile::To(const engine::AnyValue& v) {
    if (v.GetKind() < engine::AnyValue::Kind::Bool || v.GetKind() > engine::AnyValue::Kind::String)
        ThrowCast(v, "a scalar");
    if constexpr (std::is_same_v<T, bool>)
        return ToBool(v);
    else if constexpr (std::is_same_v<T, int>)
        return static_cast<int>(ToInt(v, INT32_MIN, INT32_MAX));
    else if constexpr (std::is_same_v<T, long long>)
        return ToInt(v, INT64_MIN, INT64_MAX);
    else if constexpr (std::is_same_v<T, float>)
        return static_cast<float>(ToDouble(v));
    else if constexpr (std::is_same_v<T, double>)
        return ToDouble(v);
    else if constexpr (std::is_same_v<T, std::string>)
        return ToText(v);
    else
        static_assert(std::is_same_v<T, bool>, "no scalar conversion to this type");
}

}  // namespace DunorGame::GlobalComponent
