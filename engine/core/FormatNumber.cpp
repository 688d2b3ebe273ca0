// Number texts for Format: the standard specifiers (C D E F G N P R X) and custom patterns
// ("0.00", "#,##0", "0.#;(0.#);zero", "0.0E+00", ...). See Format.h for the rounding rules.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/Format.h"

namespace engine::format_detail {

namespace {

constexpr const char* kBadSpecifier = "Format specifier was invalid.";
constexpr const char* kBadEnumSpecifier =
    "Format String can be only \"G\", \"g\", \"X\", \"x\", \"F\", \"f\", \"D\" or \"d\".";
constexpr std::string_view kPerMille = "\xE2\x80\xB0";

// 0.d1d2d3... x 10^scale. Digits carry no trailing zeros; no digits means zero.
struct Number {
    // ASCII digits without a terminator. The longest content is the 41 digits FromReal stores
    // before it rounds.
    char digits[48];
    int count = 0;
    // Position of the decimal point relative to the first digit: 1234.5 is "12345" with scale 4,
    // and 0.00123 is "123" with scale -2.
    int scale = 0;
    bool negative = false;

    // Returns '\0' past the last stored digit.
    char At(int i) const { return i < count ? digits[i] : '\0'; }
};

// Keeps pos significant digits, rounding half away from zero. A zero result loses its sign.
void Round(Number& n, int pos) {
    // pos may be larger than count, which keeps all digits, or negative, which gives zero. Callers
    // pass scale + decimals to round at a decimal place: 0.0005 to two places has scale -3, so pos
    // is -1 and nothing remains.
    int i = 0;
    while (i < pos && i < n.count) ++i;
    // Rounding up drops trailing nines and raises the digit before them. If there is none, the
    // number becomes a single 1 one place higher: 9.995 to two decimals has pos 3, turns "9995"
    // with scale 1 into "1" with scale 2, and prints as 10.00. With pos 0, 0.005 becomes 0.01 the
    // same way.
    if (i == pos && i < n.count && n.digits[i] >= '5') {
        while (i > 0 && n.digits[i - 1] == '9') --i;
        if (i > 0) {
            ++n.digits[i - 1];
        } else {
            ++n.scale;
            n.digits[0] = '1';
            i = 1;
        }
    } else {
        while (i > 0 && n.digits[i - 1] == '0') --i;
    }
    // Zero has one form, with no digits, scale 0 and no sign, which later tests of n.count and
    // n.negative rely on.
    if (i == 0) {
        n.scale = 0;
        n.negative = false;
    }
    n.count = i;
}

Number FromUnsigned(unsigned long long magnitude, bool negative) {
    Number n;
    if (magnitude == 0) return n;
    auto res = std::to_chars(n.digits, n.digits + sizeof n.digits, magnitude);
    n.count = static_cast<int>(res.ptr - n.digits);
    // The scale is taken before the trailing zeros go, so 1200 becomes "12" with scale 4.
    n.scale = n.count;
    n.negative = negative;
    while (n.count > 0 && n.digits[n.count - 1] == '0') --n.count;
    return n;
}

// The value rounded to `precision` significant digits. printf is exact, and 41 digits are enough to
// tell a true tie at up to 17 digits from a value merely close to one, so the half-away rounding here
// sees the same thing it would on the exact binary value.
Number FromReal(double v, int precision) {
    Number n;
    // Negative zero compares equal to 0.0 too, so it comes back as unsigned zero. NaN and
    // infinities must be handled by the caller, since printf writes no digits for them.
    if (v == 0.0) return n;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.40e", std::fabs(v));
    n.digits[0] = buf[0];
    int k = 1;
    const char* p = buf + 2;  // skip the decimal point, whatever the C locale makes it
    while (*p >= '0' && *p <= '9') n.digits[k++] = *p++;
    n.count = k;
    // p now stands on the "e". The printed form has one digit before the point while Number has
    // none, hence the + 1: 1.5 prints with exponent 0 and gets scale 1.
    n.scale = std::atoi(p + 1) + 1;
    n.negative = v < 0;
    Round(n, precision);
    return n;
}

// Tells whether the shortened digits still identify v. The sign is kept apart in Number, so the
// magnitudes are compared.
bool ReadsBack(const Number& n, double v, bool isFloat) {
    if (n.count == 0) return v == 0.0;
    std::string text(n.digits, n.count);
    text += 'e';
    // Treating the digits as a whole number shifts the exponent by their count: "12345" with scale
    // 4 is read as 12345e-1.
    text += std::to_string(n.scale - n.count);
    if (isFloat) {
        // Must be read as a float: digits that identify a float usually do not give the same value
        // when read as a double.
        float f = 0;
        auto res = std::from_chars(text.data(), text.data() + text.size(), f);
        return res.ec == std::errc() && f == static_cast<float>(std::fabs(v));
    }
    double d = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), d);
    return res.ec == std::errc() && d == std::fabs(v);
}

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A letter and up to two digits is a standard specifier; anything else is a custom pattern.
bool ParseStandard(std::string_view spec, char& fmt, int& digits) {
    if (spec.empty()) {
        fmt = 'G';
        digits = -1;
        return true;
    }
    if (!IsLetter(spec[0])) return false;
    std::size_t i = 1;
    int d = -1;
    if (i < spec.size() && IsDigit(spec[i])) {
        d = spec[i++] - '0';
        if (i < spec.size() && IsDigit(spec[i])) d = d * 10 + (spec[i++] - '0');
    }
    if (i != spec.size()) return false;
    fmt = spec[0];
    digits = d;
    return true;
}

char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Pads the exponent with zeros to minDigits but does not cut a longer one: value 5 with minDigits
// 3 and positiveSign gives "E+005".
void AppendExponent(std::string& out, int value, char expChar, int minDigits, bool positiveSign) {
    out += expChar;
    if (value < 0) {
        out += '-';
        value = -value;
    } else if (positiveSign) {
        out += '+';
    }
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < minDigits) out.append(minDigits - digits.size(), '0');
    out += digits;
}

// Writes the magnitude with exactly the given number of decimals. It does not round, so n must
// already be rounded to scale + decimals digits, and the caller writes the sign.
void AppendFixed(std::string& out, const Number& n, int decimals, bool grouped) {
    int digPos = n.scale;
    int cur = 0;
    if (digPos > 0) {
        for (; digPos > 0; --digPos) {
            out += cur < n.count ? n.digits[cur++] : '0';
            // digPos counts the whole digits left, including the one just written. In 1234567 the
            // commas follow the digits at 7 and 4, giving 1,234,567.
            if (grouped && digPos > 1 && (digPos - 1) % 3 == 0) out += ',';
        }
    } else {
        out += '0';
    }
    if (decimals > 0) {
        out += '.';
        // A negative scale means zeros between the point and the first digit: 0.00123 with five
        // decimals writes two zeros and then 123.
        if (digPos < 0) {
            int zeros = std::min(-digPos, decimals);
            out.append(zeros, '0');
            decimals -= zeros;
        }
        for (; decimals > 0; --decimals) out += cur < n.count ? n.digits[cur++] : '0';
    }
}

// digits counts the one before the point as well, so a value of 1 writes no point. The number must
// already be rounded to that many digits.
void AppendScientific(std::string& out, const Number& n, int digits, char expChar) {
    int cur = 0;
    out += n.count > 0 ? n.digits[cur++] : '0';
    if (digits != 1) out += '.';
    while (--digits > 0) out += cur < n.count ? n.digits[cur++] : '0';
    // Zero has scale 0, which would give exponent -1, so its exponent is set to 0 here.
    AppendExponent(out, n.count == 0 ? 0 : n.scale - 1, expChar, 3, true);
}

// Writes the stored digits with no padding after the point. The caller rounds first and writes the
// sign.
void AppendGeneral(std::string& out, const Number& n, int maxDigits, char expChar) {
    int digPos = n.scale;
    bool scientific = false;
    // 0.0001 has scale -3 and stays in plain form; 0.00001 has scale -4 and becomes 1E-05. On the
    // other side a number with more whole digits than maxDigits switches, as plain form would have
    // to fill the lost digits with zeros.
    if (digPos > maxDigits || digPos < -3) {
        digPos = 1;
        scientific = true;
    }
    int cur = 0;
    if (digPos > 0) {
        for (; digPos > 0; --digPos) out += cur < n.count ? n.digits[cur++] : '0';
    } else {
        out += '0';
    }
    if (cur < n.count || digPos < 0) {
        out += '.';
        for (; digPos < 0; ++digPos) out += '0';
        while (cur < n.count) out += n.digits[cur++];
    }
    if (scientific) AppendExponent(out, n.scale - 1, expChar, 2, true);
}

// C E F G N P on a number already reduced to its significant digits.
void AppendStandard(std::string& out, Number& n, char fmt, int digits, int defaultPrecision) {
    switch (Upper(fmt)) {
        case 'F':
        case 'N':
            if (digits < 0) digits = 2;
            // For 1.005 with "F2" the digits are "1005" and the scale is 1, so three digits are
            // kept and the 5 rounds them up to 1.01.
            Round(n, n.scale + digits);
            if (n.negative) out += '-';
            AppendFixed(out, n, digits, Upper(fmt) == 'N');
            return;
        case 'E':
            if (digits < 0) digits = 6;
            // The precision of "E" counts decimals, while Round and AppendScientific count
            // significant digits.
            ++digits;
            Round(n, digits);
            if (n.negative) out += '-';
            AppendScientific(out, n, digits, fmt);
            return;
        case 'G':
            // "G0" is treated like a plain "G".
            if (digits < 1) digits = defaultPrecision;
            Round(n, digits);
            if (n.negative) out += '-';
            AppendGeneral(out, n, digits, fmt == 'G' ? 'E' : 'e');
            return;
        case 'P':
            if (digits < 0) digits = 2;
            // Multiplies by 100 before rounding, so the decimals apply to the percentage: 0.5 goes
            // from scale 0 to 2 and prints as 50.00 %.
            n.scale += 2;
            Round(n, n.scale + digits);
            if (n.negative) out += '-';
            AppendFixed(out, n, digits, true);
            out += " %";
            return;
        case 'C':
            if (digits < 0) digits = 2;
            Round(n, n.scale + digits);
            // Parentheses take the place of a minus sign: -1234.5 gives (¤1,234.50).
            if (n.negative) out += '(';
            out += "\xC2\xA4";  // the invariant culture's generic currency sign
            AppendFixed(out, n, digits, true);
            if (n.negative) out += ')';
            return;
        default:
            throw FormatException(kBadSpecifier);
    }
}

// Start of section 0 (positive), 1 (negative) or 2 (zero) of a ';'-separated pattern; 0 when absent.
std::size_t FindSection(std::string_view format, int section) {
    if (section == 0) return 0;
    std::size_t src = 0;
    while (src < format.size()) {
        char ch = format[src++];
        if (ch == '\'' || ch == '"') {
            while (src < format.size() && format[src++] != ch) {
            }
        } else if (ch == '\\') {
            if (src < format.size()) ++src;
        } else if (ch == ';') {
            if (--section != 0) continue;
            if (src < format.size() && format[src] != ';') return src;
            return 0;
        }
    }
    return 0;
}

bool IsPerMille(std::string_view format, std::size_t at) {
    // Near the end of the pattern substr returns fewer bytes, which simply do not match.
    return format.substr(at, 3) == kPerMille;
}

// Works in two passes over one section of the pattern. The first counts places and collects
// scaling so that the number can be rounded; the second writes literals and digits. Both passes
// must skip quotes, escapes and exponents alike, or the digits would land in the wrong places.
void AppendCustom(std::string& out, Number& n, std::string_view format) {
    const std::size_t len = format.size();
    // The section is chosen from the value before rounding; the loop below corrects the choice if
    // rounding gives zero.
    std::size_t section = FindSection(format, n.count == 0 ? 2 : n.negative ? 1 : 0);
    int digitCount, decimalPos, firstDigit, lastDigit, thousandPos, thousandCount = 0;
    bool scientific, thousandSeps;
    while (true) {
        digitCount = 0;
        decimalPos = -1;
        // This start value means that no '0' place has been seen yet.
        firstDigit = 0x7FFFFFFF;
        lastDigit = 0;
        scientific = false;
        thousandPos = -1;
        thousandSeps = false;
        int scaleAdjust = 0;
        std::size_t src = section;
        while (src < len && format[src] != ';') {
            char ch = format[src++];
            switch (ch) {
                case '#':
                    ++digitCount;
                    break;
                case '0':
                    if (firstDigit == 0x7FFFFFFF) firstDigit = digitCount;
                    lastDigit = ++digitCount;
                    break;
                case '.':
                    if (decimalPos < 0) decimalPos = digitCount;
                    break;
                case ',':
                    // A comma counts only after a digit place and before the point. Commas at one
                    // position add up, so "0,," divides by a million. A second comma elsewhere
                    // shows that the earlier one was a group separator: "#,##0," both groups and
                    // divides by a thousand, printing 1234567 as 1,235.
                    if (digitCount > 0 && decimalPos < 0) {
                        if (thousandPos >= 0) {
                            if (thousandPos == digitCount) {
                                ++thousandCount;
                                break;
                            }
                            thousandSeps = true;
                        }
                        thousandPos = digitCount;
                        thousandCount = 1;
                    }
                    break;
                case '%':
                    scaleAdjust += 2;
                    break;
                case '\'':
                case '"':
                    while (src < len && format[src++] != ch) {
                    }
                    break;
                case '\\':
                    if (src < len) ++src;
                    break;
                case 'E':
                case 'e':
                    // An E is an exponent only when a zero follows, directly or after a sign;
                    // otherwise it is literal text.
                    if ((src < len && format[src] == '0') ||
                        (src + 1 < len && (format[src] == '+' || format[src] == '-') &&
                         format[src + 1] == '0')) {
                        while (++src < len && format[src] == '0') {
                        }
                        scientific = true;
                    }
                    break;
                default:
                    // src has already moved past ch, so the symbol starts at src - 1. The writing
                    // pass still outputs its bytes as literal text.
                    if (IsPerMille(format, src - 1)) scaleAdjust += 3;
                    break;
            }
        }
        if (decimalPos < 0) decimalPos = digitCount;
        if (thousandPos >= 0) {
            if (thousandPos == decimalPos)
                scaleAdjust -= thousandCount * 3;  // "0," scales by a thousand
            else
                thousandSeps = true;
        }
        if (n.count != 0) {
            n.scale += scaleAdjust;
            // A scientific pattern keeps as many significant digits as it has places; otherwise
            // the places after the point set the number of decimals.
            Round(n, scientific ? digitCount : n.scale + digitCount - decimalPos);
            if (n.count == 0) {
                // The value rounded to zero, so the zero section applies and its places must be
                // counted afresh. For -0.001 with "0.00;(0.00)" there is no third section, so
                // section 0 is used and gives 0.00 without parentheses. The second round finds
                // n.count at 0 and leaves the loop, so the scaling is not applied twice.
                std::size_t zero = FindSection(format, 2);
                if (zero != section) {
                    section = zero;
                    continue;
                }
            }
        } else {
            n.negative = false;
            n.scale = 0;
        }
        break;
    }

    // From here both are measured from the decimal point: firstDigit is the number of whole places
    // that must show a digit, lastDigit the negated number of decimals that must. "#,##0.00" gives
    // 1 and -2.
    firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
    lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
    int digPos, adjust;
    if (scientific) {
        digPos = decimalPos;
        adjust = 0;
    } else {
        // adjust compares the whole digits of the number with the whole places of the pattern.
        // 12345.6 in "0.0" gives 5 - 1 = 4 digits to write ahead of the first place; 5 in "000"
        // gives 1 - 3 = -2, two places without a digit.
        digPos = std::max(n.scale, decimalPos);
        adjust = n.scale - decimalPos;
    }

    // Digit positions (counted from the decimal point) after which a separator goes, highest last.
    std::vector<int> separators;
    if (thousandSeps) {
        // A negative adjust takes off the pattern places the number does not fill, while
        // firstDigit brings back those forced to show a zero. With seven digits the list is 3, 6;
        // with three it stays empty, so no comma leads the number.
        int totalDigits = digPos + std::min(adjust, 0);
        int numDigits = std::max(firstDigit, totalDigits);
        for (int at = 3; at < numDigits; at += 3) separators.push_back(at);
    }
    int sepIndex = static_cast<int>(separators.size()) - 1;
    // Call after writing a digit and before lowering digPos. The units digit is at position 1, so
    // the comma for separator 3 follows the digit at position 4.
    auto separatorAfter = [&] {
        if (sepIndex >= 0 && digPos > 1 && digPos == separators[sepIndex] + 1) {
            out += ',';
            --sepIndex;
        }
    };

    // A negative section of its own supplies its own marking, such as parentheses. The sign goes
    // before any literal text of the pattern.
    if (n.negative && section == 0) out += '-';

    bool decimalWritten = false;
    int cur = 0;
    std::size_t src = section;
    while (src < len && format[src] != ';') {
        char ch = format[src++];
        if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
            // More whole digits than the pattern has places: they all go before the first place.
            for (; adjust > 0; --adjust, --digPos) {
                // Once the stored digits run out, the rest of the whole part is zeros, as trailing
                // zeros are not kept.
                out += cur < n.count ? n.digits[cur++] : '0';
                separatorAfter();
            }
        }
        switch (ch) {
            case '#':
            case '0': {
                char c;
                // This place lies left of the number's first digit. It shows a zero from the first
                // '0' place onward and nothing before it, so 5 gives 005 in "000" but 5 in "###".
                if (adjust < 0) {
                    ++adjust;
                    c = digPos <= firstDigit ? '0' : '\0';
                } else {
                    // After the last stored digit, zeros continue only as far as the last '0'
                    // place: "0.0##" prints 1 as 1.0 and 1.5 as 1.5.
                    c = cur < n.count ? n.digits[cur++] : digPos > lastDigit ? '0' : '\0';
                }
                if (c != '\0') {
                    out += c;
                    separatorAfter();
                }
                --digPos;
                break;
            }
            case '.':
                // Any further point in the pattern is dropped.
                if (digPos != 0 || decimalWritten) break;
                // The point appears when decimals are forced or digits remain, so "0.#" prints 3
                // without one.
                if (lastDigit < 0 || (decimalPos < digitCount && cur < n.count)) {
                    out += '.';
                    decimalWritten = true;
                }
                break;
            case '%':
                out += '%';
                break;
            case ',':
                break;
            case '\'':
            case '"':
                while (src < len && format[src] != ch) out += format[src++];
                if (src < len) ++src;
                break;
            case '\\':
                if (src < len) out += format[src++];
                break;
            case 'E':
            case 'e': {
                bool positiveSign = false;
                int zeros = 0;
                // Reached for an E that is plain text and for any after the exponent has been
                // written; a sign and zeros behind it are copied as they stand.
                if (!scientific) {
                    out += ch;
                    if (src < len && (format[src] == '+' || format[src] == '-')) out += format[src++];
                    while (src < len && format[src] == '0') out += format[src++];
                    break;
                }
                if (src < len && format[src] == '0') {
                    ++zeros;
                } else if (src + 1 < len && format[src] == '+' && format[src + 1] == '0') {
                    // With '+' both signs are shown; with '-' or no sign only a negative exponent
                    // gets one.
                    positiveSign = true;
                } else if (!(src + 1 < len && format[src] == '-' && format[src + 1] == '0')) {
                    out += ch;
                    break;
                }
                while (++src < len && format[src] == '0') ++zeros;
                // The places before the point take decimalPos digits, and the exponent covers the
                // rest: 12345 in "0.0E+00" is rounded to "12" with scale 5 and prints as 1.2E+04.
                AppendExponent(out, n.count == 0 ? 0 : n.scale - decimalPos, ch, std::min(zeros, 10),
                               positiveSign);
                scientific = false;
                break;
            }
            default:
                out += ch;  // literal text; a multi-byte character passes through byte by byte
                break;
        }
    }
}

// Chooses how many significant digits to take from v before any formatting: precision by default,
// fullPrecision when the spec asks for more digits than that or "R" needs them.
void AppendReal(std::string& out, double v, std::string_view spec, int precision, int fullPrecision,
                bool isFloat) {
    if (std::isnan(v)) {
        out += "NaN";
        return;
    }
    if (std::isinf(v)) {
        out += v < 0 ? "-Infinity" : "Infinity";
        return;
    }
    char fmt;
    int digits;
    // Custom patterns work from the shorter precision however many places they have.
    if (!ParseStandard(spec, fmt, digits)) {
        Number n = FromReal(v, precision);
        AppendCustom(out, n, spec);
        return;
    }
    char upper = Upper(fmt);
    if (upper == 'R') {
        Number n = FromReal(v, precision);
        // For 1/3f the seven digits 0.3333333 read back as a different float, so nine are taken:
        // 0.333333343. The precision is raised as well, since AppendGeneral uses it to choose
        // between plain and scientific form.
        if (!ReadsBack(n, v, isFloat)) {
            n = FromReal(v, fullPrecision);
            precision = fullPrecision;
        }
        if (n.negative) out += '-';
        AppendGeneral(out, n, precision, fmt == 'R' ? 'E' : 'e');
        return;
    }
    if (upper == 'D' || upper == 'X') throw FormatException(kBadSpecifier);
    if ((upper == 'E' && digits > precision - 1) || (upper == 'G' && digits > precision))
        precision = fullPrecision;
    Number n = FromReal(v, precision);
    AppendStandard(out, n, fmt, digits, precision);
}

// A minDigits of -1, meaning no precision was given, adds no padding. 255 with "X4" gives 00FF.
void AppendHex(std::string& out, unsigned long long bits, bool upper, int minDigits) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, bits, 16);
    int count = static_cast<int>(res.ptr - buf);
    if (count < minDigits) out.append(minDigits - count, '0');
    for (int i = 0; i < count; ++i) out += upper ? Upper(buf[i]) : buf[i];
}

void AppendPlain(std::string& out, unsigned long long magnitude, bool negative, int minDigits) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, magnitude);
    int count = static_cast<int>(res.ptr - buf);
    if (negative) out += '-';
    // The zeros go between the sign and the digits, and the sign is not counted: -5 with "D3"
    // gives -005.
    if (count < minDigits) out.append(minDigits - count, '0');
    out.append(buf, count);
}

unsigned long long Mask(unsigned long long bits, int byteSize) {
    // Drops the sign extension above the type's own width, so -1 in one byte is FF and not sixteen
    // F digits. Eight bytes are passed through because shifting a 64-bit value by 64 is undefined.
    return byteSize >= 8 ? bits : bits & ((1ull << (8 * byteSize)) - 1);
}

// Takes the value in two forms: magnitude and sign for decimal output, and the two's complement
// bits for "X".
void AppendInteger(std::string& out, unsigned long long magnitude, bool negative, unsigned long long bits,
                   int byteSize, std::string_view spec) {
    if (spec.empty()) {
        AppendPlain(out, magnitude, negative, 0);
        return;
    }
    char fmt;
    int digits;
    Number n = FromUnsigned(magnitude, negative);
    if (!ParseStandard(spec, fmt, digits)) {
        AppendCustom(out, n, spec);
        return;
    }
    switch (Upper(fmt)) {
        case 'G':
            // Without a precision an integer prints all its digits. "G3" goes on to AppendStandard
            // instead, where 12345 becomes 1.23E+04.
            if (digits < 1) {
                AppendPlain(out, magnitude, negative, 0);
                return;
            }
            break;
        case 'D':
            AppendPlain(out, magnitude, negative, digits);
            return;
        case 'X':
            AppendHex(out, Mask(bits, byteSize), fmt == 'X', digits);
            return;
        case 'R':
            throw FormatException(kBadSpecifier);
        default:
            break;
    }
    // The default precision of 0 is not used: "G" arrives here only with a precision of at least
    // 1, and the other specifiers ignore the argument.
    AppendStandard(out, n, fmt, digits, 0);
}

}  // namespace

void AppendSigned(std::string& out, long long value, int byteSize, std::string_view spec) {
    bool negative = value < 0;
    unsigned long long bits = static_cast<unsigned long long>(value);
    // Negating in unsigned arithmetic also gives the right magnitude for the smallest long long,
    // whose positive counterpart does not fit the signed type.
    AppendInteger(out, negative ? 0ull - bits : bits, negative, bits, byteSize, spec);
}

void AppendUnsigned(std::string& out, unsigned long long value, int byteSize, std::string_view spec) {
    AppendInteger(out, value, false, value, byteSize, spec);
}

void AppendFloat(std::string& out, float value, std::string_view spec) {
    AppendReal(out, value, spec, 7, 9, true);
}

void AppendDouble(std::string& out, double value, std::string_view spec) {
    AppendReal(out, value, spec, 15, 17, false);
}

void AppendEnum(std::string& out, std::type_index type, long long value, bool isSigned, int byteSize,
                std::string_view spec) {
    auto appendNumber = [&] {
        if (isSigned)
            AppendSigned(out, value, byteSize, {});
        else
            AppendUnsigned(out, Mask(static_cast<unsigned long long>(value), byteSize), byteSize, {});
    };
    if (spec.empty() || spec == "G" || spec == "g" || spec == "F" || spec == "f") {
        // A value without a registered name prints as its number.
        if (const std::string* name = EnumNames::Name(type, value))
            out += *name;
        else
            appendNumber();
    } else if (spec == "D" || spec == "d") {
        appendNumber();
    } else if (spec == "X" || spec == "x") {
        // Hex is padded to the full width of the underlying type: 10 in a four-byte enum gives
        // 0000000A.
        AppendHex(out, Mask(static_cast<unsigned long long>(value), byteSize), spec == "X", 2 * byteSize);
    } else {
        throw FormatException(kBadEnumSpecifier);
    }
}

void AppendComponents(std::string& out, const float* components, int count, std::string_view spec) {
    // The default is set once here because an empty spec would make AppendFloat use "G". A given
    // spec applies to each component separately.
    if (spec.empty()) spec = "F1";
    out += '(';
    for (int i = 0; i < count; ++i) {
        if (i > 0) out += ", ";
        AppendFloat(out, components[i], spec);
    }
    out += ')';
}

}  // namespace engine::format_detail
