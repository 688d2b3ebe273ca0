/*
 * Expands composite format strings into text and parses numbers and bools back out of text. Format
 * in the header packs its arguments into type-erased Arg entries; FormatArgs walks the format
 * once, copies literal runs, and lets the chosen entry's append function write straight into the
 * output, padding afterwards. The parsing functions trim the text first, then go through
 * ParseWhole for integers or ParseReal for floating point, which report failure by return value,
 * whereas a malformed format throws FormatException. Nothing here keeps state between calls.
 */
#include "engine/core/Format.h"

#include <charconv>
#include <limits>

namespace engine {

namespace {

constexpr const char* kIndexOutOfRange =
    "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.";
// Exclusive upper limit for both the argument index and the column width, so 999999 is the largest
// number accepted.
constexpr std::size_t kMaxIndexOrWidth = 1000000;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Code points, not bytes, so that padded columns of non-ASCII text line up.
std::size_t TextLength(std::string_view s) {
    // In UTF-8 each continuation byte has the top bits 10, so counting the other bytes counts code
    // points. A two-byte character therefore adds 1.
    std::size_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// Reads decimal digits from i and leaves i on the first character after them. The caller must have
// checked that format[i] is a digit, because the loop body runs before any test.
std::size_t ParseNumber(std::string_view format, std::size_t& i) {
    std::size_t value = 0;
    do {
        value = value * 10 + static_cast<std::size_t>(format[i++] - '0');
        // Checking after each digit keeps value below the limit before the next multiplication by
        // ten, so a long run of digits throws instead of wrapping around.
        if (value >= kMaxIndexOrWidth) throw FormatException();
    } while (i < format.size() && IsDigit(format[i]));
    return value;
}

void SkipSpaces(std::string_view format, std::size_t& i) {
    while (i < format.size() && format[i] == ' ') ++i;
}

// The white space that number parsing allows around a text: space, tab, line feed, vertical tab,
// form feed, carriage return.
bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsWhite(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsWhite(s.back())) s.remove_suffix(1);
    return s;
}

// Folds ASCII letters by hand, so the result does not depend on the C locale.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Sign and digits of a whole number, already trimmed.
bool ParseWhole(std::string_view s, bool& negative, unsigned long long& magnitude) {
    negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    // Requiring a digit right after the optional sign rejects an empty text, a lone "-" and a
    // doubled sign.
    if (s.empty() || !IsDigit(s[0])) return false;
    // from_chars stops at the first character it cannot use, so the end pointer is compared too:
    // "12a" fails although 12 was read. A number beyond 64 bits fails through res.ec.
    auto res = std::from_chars(s.data(), s.data() + s.size(), magnitude);
    return res.ec == std::errc() && res.ptr == s.data() + s.size();
}

enum class RealParse { Ok, Invalid, Overflow, Underflow };

// Rewrites an invariant number text ("-1,234.5e3") into what from_chars reads, then reads it.
template <class T>
RealParse ParseReal(std::string_view text, T& result) {
    std::string_view s = Trim(text);
    if (s == "NaN") {
        result = std::numeric_limits<T>::quiet_NaN();
        return RealParse::Ok;
    }
    if (s == "Infinity" || s == "-Infinity") {
        result = s[0] == '-' ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return RealParse::Ok;
    }
    // from_chars takes neither a leading "+" nor group separators, so an accepted text is rebuilt
    // without them: "-1,234.5e3" becomes "-1234.5e3".
    std::string clean;
    clean.reserve(s.size());
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    if (negative) clean += '-';
    bool anyDigit = false;
    bool seenNonZero = false;
    // These two counts give the decimal magnitude of the number, needed later because from_chars
    // reports the same error for too large and too small.
    int wholeSignificant = 0;      // whole digits from the first non-zero one
    int fractionLeadingZeros = 0;  // zeros after the point before the first non-zero digit
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (IsDigit(c)) {
            anyDigit = true;
            seenNonZero = seenNonZero || c != '0';
            if (seenNonZero) ++wholeSignificant;
            clean += c;
        } else if (c != ',' || !anyDigit) {  // group separators may follow any whole digit
            break;
        }
    }
    if (i < s.size() && s[i] == '.') {
        clean += '.';
        for (++i; i < s.size() && IsDigit(s[i]); ++i) {
            anyDigit = true;
            if (!seenNonZero) {
                if (s[i] == '0')
                    ++fractionLeadingZeros;
                else
                    seenNonZero = true;
            }
            clean += s[i];
        }
    }
    if (!anyDigit) return RealParse::Invalid;
    long long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        // The exponent is looked at through j and i moves on only when a digit follows. For "5e" i
        // stays on the "e" and the end check rejects the text.
        std::size_t j = i + 1;
        bool expNegative = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) expNegative = s[j++] == '-';
        if (j < s.size() && IsDigit(s[j])) {
            // Further digits are consumed but ignored once the exponent reaches 100000. It stays
            // below a million, far outside the range of float and double, and cannot overflow.
            for (; j < s.size() && IsDigit(s[j]); ++j)
                if (exponent < 100000) exponent = exponent * 10 + (s[j] - '0');
            if (expNegative) exponent = -exponent;
            clean += 'e';
            clean += std::to_string(exponent);
            i = j;
        }
    }
    if (i != s.size()) return RealParse::Invalid;
    T value{};
    auto res = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        // Too large overflows; too small reads as zero.
        long long magnitude = (wholeSignificant > 0 ? wholeSignificant : -fractionLeadingZeros) + exponent;
        if (magnitude > 0) return RealParse::Overflow;
        // An underflow keeps the sign, so a tiny negative number gives negative zero.
        result = negative ? -T(0) : T(0);
        return RealParse::Underflow;
    }
    if (res.ec != std::errc() || res.ptr != clean.data() + clean.size()) return RealParse::Invalid;
    result = value;
    return RealParse::Ok;
}

}  // namespace

namespace format_detail {

// Each pass of the loop handles one escaped brace, one literal run or one complete placeholder of
// the form {index[,[-]width][:spec]}. args must hold count entries whose value pointers are still
// valid during the call.
std::string FormatArgs(std::string_view format, const Arg* args, std::size_t count) {
    std::string out;
    out.reserve(format.size() + 8 * count);
    const std::size_t n = format.size();
    std::size_t i = 0;
    while (i < n) {
        char c = format[i];
        if (c == '}') {
            if (i + 1 < n && format[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            throw FormatException();
        }
        if (c != '{') {
            // The current character is not a brace, so next lies beyond i and the loop moves
            // forward.
            std::size_t next = format.find_first_of("{}", i);
            if (next == std::string_view::npos) next = n;
            out.append(format, i, next - i);
            i = next;
            continue;
        }
        if (i + 1 < n && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        ++i;
        // No space is skipped before the index, so "{ 0}" throws, while "{0 , 5 }" is accepted.
        if (i >= n || !IsDigit(format[i])) throw FormatException();
        std::size_t index = ParseNumber(format, i);
        if (index >= count) throw FormatException(kIndexOutOfRange);
        SkipSpaces(format, i);
        std::size_t width = 0;
        bool leftAlign = false;
        if (i < n && format[i] == ',') {
            ++i;
            SkipSpaces(format, i);
            if (i < n && format[i] == '-') {
                leftAlign = true;
                ++i;
            }
            if (i >= n || !IsDigit(format[i])) throw FormatException();
            width = ParseNumber(format, i);
            SkipSpaces(format, i);
        }
        std::string_view spec;
        if (i < n && format[i] == ':') {
            std::size_t start = ++i;
            while (i < n && format[i] != '}') {
                // The spec runs to the first "}", so it can hold neither brace; an opening one
                // throws here.
                if (format[i] == '{') throw FormatException();
                ++i;
            }
            spec = format.substr(start, i - start);
        }
        if (i >= n || format[i] != '}') throw FormatException();
        ++i;
        // The value is appended first and measured afterwards, since its length is unknown until
        // then. With "{0,5}" and 42 the length is 2, so three spaces are inserted at before;
        // "{0,-5}" appends them after the value.
        std::size_t before = out.size();
        args[index].append(out, args[index].value, spec);
        std::size_t length = TextLength(std::string_view(out).substr(before));
        if (length < width) {
            if (leftAlign)
                out.append(width - length, ' ');
            else
                out.insert(before, width - length, ' ');
        }
    }
    return out;
}

}  // namespace format_detail

bool TryParseLong(std::string_view text, long long& result) {
    bool negative;
    unsigned long long magnitude;
    if (!ParseWhole(Trim(text), negative, magnitude)) return false;
    constexpr unsigned long long kMax =
        static_cast<unsigned long long>(std::numeric_limits<long long>::max());
    if (negative) {
        // The negative range reaches one further than the positive one. Magnitude
        // 9223372036854775808 is mapped directly to the minimum, because it does not fit in a long
        // long to be negated.
        if (magnitude > kMax + 1) return false;
        result = magnitude == kMax + 1 ? std::numeric_limits<long long>::min()
                                       : -static_cast<long long>(magnitude);
    } else {
        if (magnitude > kMax) return false;
        result = static_cast<long long>(magnitude);
    }
    return true;
}

bool TryParseInt(std::string_view text, int& result) {
    // Parsing into a local leaves result untouched when the number fits a long long but not an
    // int.
    long long value;
    if (!TryParseLong(text, value)) return false;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return false;
    result = static_cast<int>(value);
    return true;
}

// ParseReal sets the result only when it reads a value (an underflow reads as zero).
bool TryParseFloat(std::string_view text, float& result) {
    const RealParse r = ParseReal(text, result);
    return r == RealParse::Ok || r == RealParse::Underflow;
}

bool TryParseDouble(std::string_view text, double& result) {
    const RealParse r = ParseReal(text, result);
    return r == RealParse::Ok || r == RealParse::Underflow;
}

bool TryParseBool(std::string_view text, bool& result) {
    std::string_view s = Trim(text);
    if (EqualsIgnoreCase(s, "True")) {
        result = true;
        return true;
    }
    if (EqualsIgnoreCase(s, "False")) {
        result = false;
        return true;
    }
    return false;
}

}  // namespace engine
