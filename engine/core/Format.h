#pragma once

// Composite text formatting in the style the game's texts are written in:
//   Format("{0:0.} fps  X: {1:0.00}", fps, x), "{0,5}", "{0,-5}", "{0:F2}", "{0:N0}", "{0:D2}", "{0:P0}",
//   "{0:X}", and "{{" / "}}" for literal braces.
// Culture is always invariant: "." decimal point, "," groups of three, "-" sign, percent as "50.00 %".
//
// Number texts follow the runtime the texts were written against:
// - A float becomes at most 7 significant digits, a double at most 15, before any format is applied
//   (G8+ and E7+ on a float use 9, G16+ and E15+ on a double use 17). So 0.1f -> "0.1",
//   1/3f -> "0.3333333", 1e-5f -> "1E-05", 123456789f -> "1.234568E+08", 0.1 + 0.2 -> "0.3".
// - "R" gives those 7 (15) digits when they read back to the same value, else 9 (17).
// - Every rounding step goes half away from zero: first to those significant digits, then to the
//   digits the format asks for. So 2.5 "F0" -> "3", 0.125 "F2" -> "0.13", and 1.005 "F2" -> "1.01",
//   since the 15-digit form of that double is 1.00500000000000.
// - A result that rounds to zero has no sign: -0.001 "F2" -> "0.00", -0.0 -> "0".
// - NaN and the infinities print "NaN", "Infinity" and "-Infinity" whatever the format.
// Integers are exact. "D" and "X" are for integers and enums only; anything else throws.
//
// Other kinds join in through `std::string FormatValue(const T&, std::string_view spec)`, found by
// argument-dependent lookup; it takes precedence over the built-in kinds. Without one, a plain struct of
// two to four floats named x, y[, z[, w]] prints like "(1.0, 2.0, 3.0)": each component in the given
// format, "F1" when there is none.

#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "engine/core/Exceptions.h"

namespace engine {

class FormatException : public Exception {
  public:
    explicit FormatException(const std::string& message = "Input string was not in a correct format.")
        : Exception(message) {}
};

namespace format_detail {

void AppendSigned(std::string& out, long long value, int byteSize, std::string_view spec);
void AppendUnsigned(std::string& out, unsigned long long value, int byteSize, std::string_view spec);
void AppendFloat(std::string& out, float value, std::string_view spec);
void AppendDouble(std::string& out, double value, std::string_view spec);
void AppendEnum(std::string& out, std::type_index type, long long value, bool isSigned, int byteSize,
                std::string_view spec);
void AppendComponents(std::string& out, const float* components, int count, std::string_view spec);

// Hides engine-level names so that only argument-dependent lookup finds FormatValue overloads.
void FormatValue() = delete;

template <class T>
concept HasFormatValue = requires(const T& v, std::string_view spec) {
    { FormatValue(v, spec) } -> std::convertible_to<std::string>;
};

template <class T>
concept HasFloatXY = requires {
    requires std::same_as<decltype(T::x), float> && std::same_as<decltype(T::y), float>;
};
template <class T>
concept HasFloatZ = requires {
    requires std::same_as<decltype(T::z), float>;
};
template <class T>
concept HasFloatW = requires {
    requires std::same_as<decltype(T::w), float>;
};

// Exactly the float members x, y[, z[, w]]: vectors and quaternions, not rectangles or colours.
template <class T>
concept VectorLike = std::is_standard_layout_v<T> && HasFloatXY<T> &&
    ((sizeof(T) == 2 * sizeof(float) && !HasFloatZ<T>) ||
     (sizeof(T) == 3 * sizeof(float) && HasFloatZ<T> && !HasFloatW<T>) ||
     (sizeof(T) == 4 * sizeof(float) && HasFloatZ<T> && HasFloatW<T>));

template <class>
inline constexpr bool kNoTextForm = false;

template <class T>
void Append(std::string& out, const T& v, std::string_view spec) {
    if constexpr (HasFormatValue<T>) {
        out += FormatValue(v, spec);
    } else if constexpr (std::is_same_v<T, bool>) {
        out += v ? "True" : "False";
    } else if constexpr (std::is_same_v<T, char>) {
        out += v;
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        AppendEnum(out, typeid(T), static_cast<long long>(static_cast<U>(v)), std::is_signed_v<U>, sizeof(T),
                   spec);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        AppendSigned(out, v, sizeof(T), spec);
    } else if constexpr (std::is_integral_v<T>) {
        AppendUnsigned(out, v, sizeof(T), spec);
    } else if constexpr (std::is_same_v<T, float>) {
        AppendFloat(out, v, spec);
    } else if constexpr (std::is_same_v<T, double>) {
        AppendDouble(out, v, spec);
    } else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
        if (v) out += v;  // a null text prints as nothing
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        out += std::string_view(v);  // string, string_view, char arrays
    } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
    } else if constexpr (VectorLike<T>) {
        if constexpr (sizeof(T) == 2 * sizeof(float)) {
            const float c[] = {v.x, v.y};
            AppendComponents(out, c, 2, spec);
        } else if constexpr (sizeof(T) == 3 * sizeof(float)) {
            const float c[] = {v.x, v.y, v.z};
            AppendComponents(out, c, 3, spec);
        } else {
            const float c[] = {v.x, v.y, v.z, v.w};
            AppendComponents(out, c, 4, spec);
        }
    } else {
        static_assert(kNoTextForm<T>,
                      "no text form for this type: add FormatValue(const T&, std::string_view)");
    }
}

using AppendFn = void (*)(std::string&, const void*, std::string_view);

struct Arg {
    const void* value;
    AppendFn append;
};

template <class T>
void AppendErased(std::string& out, const void* value, std::string_view spec) {
    Append(out, *static_cast<const T*>(value), spec);
}

std::string FormatArgs(std::string_view format, const Arg* args, std::size_t count);

}  // namespace format_detail

// Throws FormatException for a malformed format or an index beyond the arguments.
template <class... A>
std::string Format(std::string_view format, const A&... args) {
    if constexpr (sizeof...(A) == 0) {
        return format_detail::FormatArgs(format, nullptr, 0);
    } else {
        const format_detail::Arg list[] = {{&args, &format_detail::AppendErased<A>}...};
        return format_detail::FormatArgs(format, list, sizeof...(A));
    }
}

// The text of one value, as "{0}" or "{0:spec}" would give it.
template <class T>
std::string ToText(const T& value, std::string_view spec = {}) {
    std::string out;
    format_detail::Append(out, value, spec);
    return out;
}

// Invariant-culture parsing; surrounding white space is allowed, anything else makes it fail and leaves
// the result untouched. Numbers take a leading sign; floats also take a decimal point, an exponent,
// "," group separators in the whole part, and "NaN", "Infinity", "-Infinity". A value out of range
// fails, except that a float too small for the type reads as zero. Bools are "True" or "False" in any case.
bool TryParseInt(std::string_view text, int& result);
bool TryParseLong(std::string_view text, long long& result);
bool TryParseFloat(std::string_view text, float& result);
bool TryParseDouble(std::string_view text, double& result);
bool TryParseBool(std::string_view text, bool& result);

}  // namespace engine
