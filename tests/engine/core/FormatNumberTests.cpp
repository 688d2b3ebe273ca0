/*
 * Checks the text that ToText gives for floats, doubles and integers under standard specifiers,
 * custom patterns and an empty specifier. Most tests fill a table of one argument type and pass it
 * to ExpectTexts, which compares each row and adds the value and its specifier to a failure. The
 * table's type matters: it decides how many digits are kept and, in hexadecimal, how wide a
 * negative number is. Values of another type are checked singly after the table. The tests share
 * no changing state, so their order is free.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Format.h"

namespace engine {
namespace {

// One value, one format item spec, the expected text. Each table holds one kind of argument.
template <class T>
struct NumberCase {
    T value;
    const char* spec;
    const char* expected;
};

// std::to_string writes floating-point values with six decimals, so 1e-5 shows as 0.000010 and the
// smallest float as 0.000000. The specifier in the message helps to tell such rows apart.
template <class T>
std::string Describe(const NumberCase<T>& c) {
    return "value " + std::to_string(c.value) + " spec \"" + c.spec + "\"";
}

// The array is taken by reference so that its length N is deduced from the table. EXPECT_EQ lets
// the loop go on after a wrong row, so one run reports them all.
template <class T, std::size_t N>
void ExpectTexts(const NumberCase<T> (&cases)[N]) {
    for (const auto& c : cases) EXPECT_EQ(ToText(c.value, c.spec), c.expected) << Describe(c);
}

constexpr float kFloatMax = std::numeric_limits<float>::max();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Plain notation holds for exponents from -4 to 6: 1234567 stays as it is, 12345678 turns into
// 1.234568E+07, and 0.00001 into 1E-05. F10 also starts from the seven digits, so a third gives
// 0.3333333 and then three zeros, while G9 asks for more digits and shows 0.300000012.
TEST(FormatNumber, FloatDefaultTextHasAtMostSevenSignificantDigits) {
    const NumberCase<float> cases[] = {
        {0.1f, "", "0.1"},
        {1.0f / 3.0f, "", "0.3333333"},
        {2.0f / 3.0f, "", "0.6666667"},
        {1e-5f, "", "1E-05"},
        {0.0001f, "", "0.0001"},
        {123456789.0f, "", "1.234568E+08"},
        {1234567.0f, "", "1234567"},
        {12345678.0f, "", "1.234568E+07"},
        {1.0f, "", "1"},
        {-2.5f, "", "-2.5"},
        {-0.0f, "", "0"},
        {kFloatMax, "", "3.402823E+38"},
        {std::numeric_limits<float>::denorm_min(), "", "1.401298E-45"},
        {0.3f, "G", "0.3"},
        {0.3f, "G9", "0.300000012"},
        {1.0f / 3.0f, "F10", "0.3333333000"},
    };
    ExpectTexts(cases);
}

// The sum 0.1 + 0.2 is slightly above 0.3, which 15 digits hide and G17 shows. 123456789012345 has
// exactly 15 digits and stays plain; 1e15 has 16 and takes an exponent.
TEST(FormatNumber, DoubleDefaultTextHasAtMostFifteenSignificantDigits) {
    const NumberCase<double> cases[] = {
        {0.1 + 0.2, "", "0.3"},
        {1.0 / 3.0, "", "0.333333333333333"},
        {2.0 / 3.0, "", "0.666666666666667"},
        {123456789012345.0, "", "123456789012345"},
        {1e15, "", "1E+15"},
        {1e-5, "", "1E-05"},
        {100.0, "", "100"},
        {std::numeric_limits<double>::max(), "", "1.79769313486232E+308"},
        {0.1 + 0.2, "G17", "0.30000000000000004"},
    };
    ExpectTexts(cases);
}

TEST(FormatNumber, NotFiniteValuesIgnoreTheFormat) {
    const NumberCase<double> cases[] = {
        {std::numeric_limits<double>::quiet_NaN(), "", "NaN"},
        {kInf, "F2", "Infinity"},
        {-kInf, "0.00", "-Infinity"},
        {std::numeric_limits<double>::quiet_NaN(), "N0", "NaN"},
    };
    ExpectTexts(cases);
    EXPECT_EQ(ToText(std::numeric_limits<float>::infinity()), "Infinity");
}

// Rounding works on the decimal digits, not on the binary value, and a half goes away from zero
// for both signs. Grouping comes after rounding, so 999.999 under N2 carries to 1000.00 and then
// gains its comma.
TEST(FormatNumber, FixedAndNumberRoundHalfAwayFromZero) {
    const NumberCase<double> cases[] = {
        {2.5, "F0", "3"},
        {-2.5, "F0", "-3"},
        {0.5, "F0", "1"},
        {0.05, "F0", "0"},
        {0.125, "F2", "0.13"},
        {1.005, "F2", "1.01"},  // its 15-digit form is 1.00500000000000
        {1234.5678, "F", "1234.57"},
        {-0.001, "F2", "0.00"},  // rounds to zero: no sign
        {1e20, "F2", "100000000000000000000.00"},
        {0.000123, "F5", "0.00012"},
        {1234567.891, "N", "1,234,567.89"},
        {1234567.891, "N0", "1,234,568"},
        {-1234.5, "N1", "-1,234.5"},
        {999.999, "N2", "1,000.00"},
        {123.0, "N0", "123"},
    };
    ExpectTexts(cases);
    // The float nearest to 2.675 lies just below it, at about 2.67499995. Its seven-digit form is
    // 2.675000, so the half is seen and rounds up to 2.68.
    EXPECT_EQ(ToText(2.675f, "F2"), "2.68");
    EXPECT_EQ(ToText(59.5f, "F0"), "60");
}

// E writes at least three exponent digits and six decimals unless told otherwise, while G writes
// at least two exponent digits and drops trailing zeros. The case of the letter carries over to
// the exponent sign. P multiplies by 100 before it rounds: 12.345 becomes 1234.5 and then 1,235.
TEST(FormatNumber, ExponentialGeneralPercentAndRoundTrip) {
    const NumberCase<double> cases[] = {
        {1234.5678, "E2", "1.23E+003"},
        {1234.5678, "e", "1.234568e+003"},
        {1234.5678, "E0", "1E+003"},
        {0.0, "E2", "0.00E+000"},
        {-0.000123, "E1", "-1.2E-004"},
        {1234.5678, "G3", "1.23E+03"},
        {0.0001234, "G2", "0.00012"},
        {0.00001234, "G2", "1.2E-05"},
        {123.0, "G5", "123"},
        {1e20, "g", "1e+20"},
        {0.5, "P0", "50 %"},
        {0.5, "P", "50.00 %"},
        {0.12345, "P", "12.35 %"},
        {-0.5, "P1", "-50.0 %"},
        {12.345, "P0", "1,235 %"},
        {0.1 + 0.2, "R", "0.30000000000000004"},
        {0.1, "R", "0.1"},
        {1e20, "R", "1E+20"},
    };
    ExpectTexts(cases);
    // Seven digits would not read back as the same float here, so R gives nine. For 0.1f the short
    // form is enough.
    EXPECT_EQ(ToText(1.0f / 3.0f, "R"), "0.333333343");
    EXPECT_EQ(ToText(0.1f, "R"), "0.1");
}

// A 0 in a pattern forces a digit and a # shows one only if it is significant, so zero under #.##
// gives an empty text. Sections split by semicolons serve positive, negative and zero values, and
// the negative section writes no minus of its own. The zero section is also chosen after rounding:
// -0.04 with one decimal is 0.0 and prints as zero.
TEST(FormatNumber, CustomPatterns) {
    const NumberCase<double> cases[] = {
        {59.5, "0.", "60"},
        {59.4, "0.", "59"},
        {0.125, "0.00", "0.13"},
        {1.005, "0.00", "1.01"},
        {1.5, "0.##", "1.5"},
        {1.0, "0.##", "1"},
        {1.0, "0.00", "1.00"},
        {0.5, "#.##", ".5"},
        {0.0, "#.##", ""},
        {0.0, "0.0", "0.0"},
        {-0.004, "0.00", "0.00"},
        {12.5, "0", "13"},
        {123.456, "00000.0", "00123.5"},
        {123456.0, "00", "123456"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {1234.0, "#,#", "1,234"},
        {1234567.0, "#,##0,", "1,235"},  // a comma before the point divides by a thousand
        {1234567.0, "0,,", "1"},
        {0.1234, "0.0%", "12.3%"},
        {12345.0, "0.0E+00", "1.2E+04"},
        {0.000123, "0.00e0", "1.23e-4"},
        {12345.0, "0.0e-00", "1.2e04"},
        {-1.25, "0.#;(0.#)", "(1.3)"},
        {1.25, "0.#;(0.#)", "1.3"},
        {-0.04, "0.0;(0.0);zero", "zero"},
        {0.0, "0.0;(0.0);'nothing'", "nothing"},
        {3.0, "'#'0", "#3"},
        {3.0, "\\#0", "#3"},
        {-3.0, "'x'0", "-x3"},
        {42.0, "[0]", "[42]"},
    };
    ExpectTexts(cases);
    // Floats go through 7 digits first.
    EXPECT_EQ(ToText(59.5f, "0."), "60");
    EXPECT_EQ(ToText(1.5f, "0.0 'm'"), "1.5 m");
    // The exact value of 0.1f is about 0.1000000015, so nine decimals taken from it would end in
    // 1.
    EXPECT_EQ(ToText(0.1f, "0.000000000"), "0.100000000");
}

// Integers do not pass through the 15-digit form, so the extreme values keep every digit. The
// precision of D and X is a minimum digit count filled with zeros, and the sign does not count:
// -42 under D5 is -00042.
TEST(FormatNumber, IntegersAreExact) {
    const NumberCase<long long> wide[] = {
        {42, "", "42"},
        {-42, "D5", "-00042"},
        {1234567, "N0", "1,234,567"},
        {1234, "N", "1,234.00"},
        {1234, "F1", "1234.0"},
        {5, "P0", "500 %"},
        {12345, "G2", "1.2E+04"},
        {12345, "E0", "1E+004"},
        {std::numeric_limits<long long>::min(), "", "-9223372036854775808"},
        {7, "00", "07"},
        {1234, "#,#", "1,234"},
        {0, "#", ""},
        {0, "0", "0"},
        {-5, "0;(0)", "(5)"},
        {0, "0;(0);'zero'", "zero"},
        {-1, "X", "FFFFFFFFFFFFFFFF"},
    };
    ExpectTexts(wide);
    // A separate int table is needed because X shows the two's complement at the argument's own
    // width: -1 has 16 digits as a long long and 8 as an int.
    const NumberCase<int> narrow[] = {
        {255, "X", "FF"},
        {255, "x4", "00ff"},
        {-1, "X", "FFFFFFFF"},
        {-1, "D", "-1"},
    };
    ExpectTexts(narrow);
    EXPECT_EQ(ToText(std::int16_t{-1}, "X"), "FFFF");
    EXPECT_EQ(ToText(std::uint8_t{200}, "X"), "C8");
    EXPECT_EQ(ToText(std::int8_t{-3}), "-3");  // small integer types are numbers, not characters
    // This maximum fits no signed type, and a double would round it to 18446744073709551616.
    EXPECT_EQ(ToText(std::numeric_limits<unsigned long long>::max()), "18446744073709551615");
    EXPECT_EQ(ToText(std::numeric_limits<unsigned long long>::max(), "N0"), "18,446,744,073,709,551,615");
}

// D and X belong to integers and R to floating-point values, so each is refused for the other
// kind. The letter Q is refused for both.
TEST(FormatNumber, InvalidSpecifiersThrow) {
    EXPECT_THROW(ToText(1.5, "D"), FormatException);
    EXPECT_THROW(ToText(1.5f, "X2"), FormatException);
    EXPECT_THROW(ToText(1.5, "Q"), FormatException);
    EXPECT_THROW(ToText(15, "Q1"), FormatException);
    EXPECT_THROW(ToText(15, "R"), FormatException);
    // EXPECT_THROW sees only the type of the exception, so the message needs a try block.
    try {
        ToText(1.5, "D");
        FAIL() << "no exception";
    } catch (const FormatException& e) {
        EXPECT_STREQ(e.what(), "Format specifier was invalid.");
    }
}

}  // namespace
}  // namespace engine
