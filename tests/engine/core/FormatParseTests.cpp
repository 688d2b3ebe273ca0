/*
 * Checks the parsers that read int, long long, float, double and bool from text, returning success
 * and writing the value to an out parameter. Most tables go through ExpectParses, which checks
 * both the flag and the value. NaN and the signed zero need checks of their own because equality
 * cannot tell them, and bool has its own loop because it has no spare value to start from. One
 * test also feeds the output of ToText back to the parsers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/Format.h"

namespace engine {
namespace {

// nullopt: the parse must fail and leave the result as it was.
template <class T>
struct ParseCase {
    const char* text;
    std::optional<T> expected;
};

// T is deduced from both the parser and the table, so a table of the wrong type does not compile.
template <class T, std::size_t N>
void ExpectParses(bool (*parse)(std::string_view, T&), const ParseCase<T> (&cases)[N]) {
    // No table expects 77, so a parser that writes on failure is noticed, and so is one that
    // reports success without writing.
    constexpr T kSentinel = T(77);
    for (const auto& c : cases) {
        T result = kSentinel;
        bool ok = parse(c.text, result);
        if (c.expected) {
            EXPECT_TRUE(ok) << '"' << c.text << '"';
            EXPECT_EQ(result, *c.expected) << '"' << c.text << '"';
        } else {
            EXPECT_FALSE(ok) << '"' << c.text << '"';
            EXPECT_EQ(result, kSentinel) << '"' << c.text << '"';
        }
    }
}

// White space is allowed around the number but not inside it or after the sign, and the whole text
// must be used up. Values one past either limit fail instead of wrapping, as does one too large
// even for 64 bits.
TEST(FormatParse, Int) {
    const ParseCase<int> cases[] = {
        {"42", 42},
        {"  -17 ", -17},
        {"+5", 5},
        {"\t7\r\n", 7},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {"1.0", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"12a", std::nullopt},
        {"- 5", std::nullopt},
        {"1,000", std::nullopt},
        {"1 2", std::nullopt},
    };
    ExpectParses(&TryParseInt, cases);
}

TEST(FormatParse, Long) {
    const ParseCase<long long> cases[] = {
        {"9223372036854775807", std::numeric_limits<long long>::max()},
        {"-9223372036854775808", std::numeric_limits<long long>::min()},
        {"9223372036854775808", std::nullopt},
    };
    ExpectParses(&TryParseLong, cases);
}

// A comma may follow a digit before the point, but may not lead or stand among the decimals. One
// side of the point may be empty, not both, and an e needs digits on both sides. Range errors
// differ by direction: 1e39 is too large and fails, while 1e-50 succeeds as zero.
TEST(FormatParse, Float) {
    const ParseCase<float> cases[] = {
        {"1.5", 1.5f},          {" -0.25 ", -0.25f},    {"0.1", 0.1f},
        {"1e3", 1000.0f},       {"1E-2", 0.01f},        {"2.5e+1", 25.0f},
        {".5", 0.5f},           {"5.", 5.0f},           {"+3", 3.0f},
        {"1,234.5", 1234.5f},   {"1e-50", 0.0f},  // too small for a float: zero
        {"1e39", std::nullopt}, {"abc", std::nullopt},  {"1.2.3", std::nullopt},
        {".", std::nullopt},    {"e5", std::nullopt},   {"1e", std::nullopt},
        {",5", std::nullopt},   {"1.5f", std::nullopt}, {"1.5,0", std::nullopt},
        {"inf", std::nullopt},  {"", std::nullopt},
    };
    ExpectParses(&TryParseFloat, cases);
}

TEST(FormatParse, FloatSymbols) {
    float f = 0;
    ASSERT_TRUE(TryParseFloat(" NaN ", f));
    // NaN is not equal to itself, so EXPECT_EQ could not check it.
    EXPECT_TRUE(std::isnan(f));
    ASSERT_TRUE(TryParseFloat("Infinity", f));
    EXPECT_EQ(f, std::numeric_limits<float>::infinity());
    ASSERT_TRUE(TryParseFloat("-Infinity", f));
    EXPECT_EQ(f, -std::numeric_limits<float>::infinity());
    // The symbols are case-sensitive, unlike the words for bool.
    EXPECT_FALSE(TryParseFloat("nan", f));
}

TEST(FormatParse, Double) {
    const ParseCase<double> cases[] = {
        {"0.1", 0.1},
        {"1e308", 1e308},
        {"-1.7976931348623157e308", -std::numeric_limits<double>::max()},
        {"123456789.123456789", 123456789.123456789},
        {"0.000000000000000000001", 1e-21},
        {"1e309", std::nullopt},
        {"-1e400", std::nullopt},
        {"1e-400", 0.0},
        {"12 34", std::nullopt},
    };
    ExpectParses(&TryParseDouble, cases);
    double d = 1;
    ASSERT_TRUE(TryParseDouble("-1e-400", d));
    // Negative zero equals 0.0, so only signbit shows that the minus survived. Starting d at 1
    // proves that the zero was written.
    EXPECT_TRUE(d == 0.0 && std::signbit(d));
}

// The comparison is exact on purpose. A third as a float printed with the default seven digits,
// 0.3333333, would read back as a neighbouring float; R must prevent that.
TEST(FormatParse, TextOfANumberReadsBack) {
    for (float v : {0.1f, 1.0f / 3.0f, 123456.7f, -2.5e-7f}) {
        float back = 0;
        ASSERT_TRUE(TryParseFloat(ToText(v, "R"), back)) << v;
        EXPECT_EQ(back, v);
    }
    for (double v : {0.1 + 0.2, 1.0 / 3.0, -9.87654321e100}) {
        double back = 0;
        ASSERT_TRUE(TryParseDouble(ToText(v, "R"), back)) << v;
        EXPECT_EQ(back, v);
    }
}

TEST(FormatParse, Bool) {
    const ParseCase<bool> cases[] = {
        {"True", true},          {"true", true},          {"FALSE", false},    {" false\t", false},
        {"tRUE", true},          {"yes", std::nullopt},   {"1", std::nullopt}, {"", std::nullopt},
        {"Truee", std::nullopt}, {"T rue", std::nullopt},
    };
    for (const auto& c : cases) {
        // The result starts as the opposite of the expected value, so a success must write it. A
        // row that must fail starts at true and has to stay there.
        bool result = !c.expected.value_or(false);
        bool before = result;
        bool ok = TryParseBool(c.text, result);
        EXPECT_EQ(ok, c.expected.has_value()) << '"' << c.text << '"';
        EXPECT_EQ(result, c.expected.value_or(before)) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace engine
