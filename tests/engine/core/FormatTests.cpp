/*
 * Checks how Format fills numbered items in a text, and how arguments other than plain numbers
 * turn into text: strings, bools, enums, vectors and types with their own FormatValue. An item
 * holds an index, then optionally a width and a specifier of the sort ToText takes. Enum names
 * come from a shared registry that must be filled before a name can be printed; FormatEnumTest
 * does so for its suite, and the alias test registers an enum of its own.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/EnumNames.h"
#include "engine/core/Format.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {
namespace {

// The values have gaps, so a lookup by position instead of by value would give wrong names.
enum class Weather { Sunny = 0, Rain = 2, Fog = 5 };
enum class Unnamed { A = 3 };
// The one-byte underlying type is what makes the hexadecimal form two digits wide.
enum class Small : std::uint8_t { One = 1 };

class FormatEnumTest : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite, and the names stay registered afterwards.
    // Unnamed and Small must stay out of it, since other tests rely on their having no names.
    static void SetUpTestSuite() {
        RegisterEnumNames<Weather>(
            {{Weather::Sunny, "Sunny"}, {Weather::Rain, "Rain"}, {Weather::Fog, "Fog"}});
    }
};

TEST(Format, ReplacesItemsInAnyOrderAndRepeats) {
    EXPECT_EQ(Format("{0}-{1}-{0}", "a", 2), "a-2-a");
    EXPECT_EQ(Format("{1}{0}", 1, 2), "21");
    EXPECT_EQ(Format("Analytics: Dummy event hit. '{0}.{1} = {2}'", "ev", "val", 5),
              "Analytics: Dummy event hit. 'ev.val = 5'");
    EXPECT_EQ(Format("no items"), "no items");
    EXPECT_EQ(Format(""), "");
    // An argument that no item uses is ignored.
    EXPECT_EQ(Format("{0}", 1, "unused"), "1");
}

TEST(Format, BracesAreEscapedByDoubling) {
    EXPECT_EQ(Format("{{0}}"), "{0}");
    EXPECT_EQ(Format("}}{{"), "}{");
    // Read from the left, the first two braces give one literal brace, then {0} is the item, and
    // the last two give the closing brace.
    EXPECT_EQ(Format("{{{0}}}", 7), "{7}");
}

// A positive width aligns to the right and a negative one to the left. Spaces may surround the
// width, though not precede the index.
TEST(Format, AlignmentPadsToTheWidth) {
    EXPECT_EQ(Format("[{0,5}]", 42), "[   42]");
    EXPECT_EQ(Format("[{0,-5}]", 42), "[42   ]");
    EXPECT_EQ(Format("[{0,3}]", "12345"), "[12345]");  // never truncated
    EXPECT_EQ(Format("[{0 , -6:F1}]", 1.5), "[1.5   ]");
    EXPECT_EQ(Format("[{0,8:0.00}]", -1.5f), "[   -1.50]");
    EXPECT_EQ(Format("[{0,3}]", "\xC3\xA9"), "[  \xC3\xA9]");  // counts characters, not bytes
}

TEST(Format, TextKinds) {
    std::string s = "str";
    std::string_view v = "view";
    const char* nullText = nullptr;
    char buffer[8] = "buf";
    // A null C string prints as an empty text, and the char array ends at its terminator, not at
    // its full size of eight.
    EXPECT_EQ(Format("{0} {1} {2} {3} {4}|{5}", s, v, "lit", buffer, 'c', nullText), "str view lit buf c|");
    EXPECT_EQ(Format("{0} {1}", true, false), "True False");
    EXPECT_EQ(Format("{0:F2}", "text"), "text");  // a text ignores the specifier
    EXPECT_EQ(ToText(1.5f, "F3"), "1.500");
    EXPECT_EQ(ToText(-7), "-7");
    EXPECT_EQ(Format("{0:0.} fps \n XInput: {1:0.00} \n YInput: {2:0.00} \nScreen: {3:0}x{4:0} DPI: {5:0}",
                     59.6f, -0.125f, 1.0f, 1280, 720, 96.0f),
              "60 fps \n XInput: -0.13 \n YInput: 1.00 \nScreen: 1280x720 DPI: 96");
}

// Each text is passed one argument, so index 0 would be valid and only the syntax can be at fault.
// A negative index counts as bad syntax, not as out of range.
TEST(Format, MalformedFormatsThrow) {
    const char* malformed[] = {"{",     "}",     "{0",    "{0:F2", "{a}",  "{ 0}", "{0,}",
                               "{0,-}", "{0:{}", "{0}x}", "{-1}",  "{0,5", "{0 x}"};
    for (const char* f : malformed) {
        try {
            Format(f, 1);
            // ADD_FAILURE does not leave the function as FAIL would, so the remaining texts are
            // still tried.
            ADD_FAILURE() << "no exception for \"" << f << "\"";
        } catch (const FormatException& e) {
            EXPECT_STREQ(e.what(), "Input string was not in a correct format.") << f;
        }
    }
}

TEST(Format, IndexBeyondTheArgumentsThrows) {
    // In the second text the first item is valid, yet the call still throws rather than return
    // part of the text.
    for (const char* f : {"{1}", "{0}{3}", "{1000000}"}) EXPECT_THROW(Format(f, 1), FormatException) << f;
    EXPECT_THROW(Format("{0}"), FormatException);
    try {
        Format("{1}", 1);
    } catch (const FormatException& e) {
        EXPECT_STREQ(e.what(),
                     "Index (zero based) must be greater than or equal to zero and less than the size of the "
                     "argument list.");
    }
}

// G and F give the name in either case, D the number, and X eight digits because the underlying
// type is int. A precision is not accepted with an enum, so F2 throws here although it is valid
// for numbers.
TEST_F(FormatEnumTest, RegisteredEnumsPrintTheirMemberName) {
    EXPECT_EQ(Format("{0} {1}", Weather::Rain, Weather::Fog), "Rain Fog");
    EXPECT_EQ(ToText(Weather::Sunny, "G"), "Sunny");
    EXPECT_EQ(ToText(Weather::Sunny, "f"), "Sunny");
    EXPECT_EQ(ToText(Weather::Fog, "D"), "5");
    EXPECT_EQ(ToText(Weather::Fog, "X"), "00000005");
    EXPECT_EQ(ToText(static_cast<Weather>(9)), "9");  // not a member
    EXPECT_THROW(ToText(Weather::Rain, "F2"), FormatException);
}

TEST_F(FormatEnumTest, UnregisteredEnumsPrintTheirNumber) {
    EXPECT_EQ(ToText(Unnamed::A), "3");
    EXPECT_EQ(ToText(Small::One, "x"), "01");
}

TEST_F(FormatEnumTest, RegistryLooksUpBothWays) {
    // This must stop the test on failure, because the next line dereferences the pointer.
    ASSERT_NE(EnumNames::NameOf(Weather::Rain), nullptr);
    EXPECT_EQ(*EnumNames::NameOf(Weather::Rain), "Rain");
    EXPECT_EQ(EnumNames::NameOf(static_cast<Weather>(1)), nullptr);
    EXPECT_EQ(EnumNames::ValueOf<Weather>("Fog"), Weather::Fog);
    EXPECT_EQ(EnumNames::ValueOf<Weather>("fog"), std::nullopt);  // case-sensitive
    EXPECT_EQ(EnumNames::ValueOf<Unnamed>("A"), std::nullopt);
    EXPECT_TRUE(EnumNames::IsRegistered(typeid(Weather)));
    EXPECT_FALSE(EnumNames::IsRegistered(typeid(Unnamed)));
}

// Both names share the value 1: printing takes the first, while a lookup by name still finds the
// second. Registering again drops the whole earlier table, so First is no longer found.
TEST(FormatEnumRegistry, AliasesGiveTheFirstNameAndRegisteringAgainReplaces) {
    enum class Alias { X = 1 };
    EnumNames::Register(typeid(Alias), {{1, "First"}, {1, "Second"}});
    EXPECT_EQ(ToText(Alias::X), "First");
    EXPECT_EQ(EnumNames::Value(typeid(Alias), "Second"), 1);
    EnumNames::Register(typeid(Alias), {{1, "Only"}});
    EXPECT_EQ(ToText(Alias::X), "Only");
    EXPECT_EQ(EnumNames::Value(typeid(Alias), "First"), std::nullopt);
}

// The specifier applies to each component separately, with F1 as the default. The number rules
// hold there too: -0.04 rounds to zero and loses its sign.
TEST(Format, VectorsPrintEachComponentWithOneDecimalByDefault) {
    EXPECT_EQ(ToText(Vector3{1.0f, 2.0f, 3.0f}), "(1.0, 2.0, 3.0)");
    EXPECT_EQ(ToText(Vector3{0.25f, -1.0f, 10.05f}, "F2"), "(0.25, -1.00, 10.05)");
    EXPECT_EQ(ToText(Vector2{0.06f, -0.04f}), "(0.1, 0.0)");
    EXPECT_EQ(Format("{0}", Quaternion::Identity()), "(0.0, 0.0, 0.0, 1.0)");
}

}  // namespace

namespace format_test_kinds {

struct Money {
    int cents;
};
// Format finds this function through the namespace of its argument, so it must stay in the same
// namespace as Money. The division drops the cents, so 1250 gives 12.
std::string FormatValue(const Money& m, std::string_view spec) {
    return (spec == "short" ? "$" : "USD ") + std::to_string(m.cents / 100);
}

// Looks like a vector, but its own FormatValue wins.
struct Tagged {
    float x, y, z;
};
std::string FormatValue(const Tagged&, std::string_view) {
    return "tagged";
}

// It has x and y like a vector but also a width and a height, so it must not be printed as one.
struct RectLike {
    float x, y, width, height;
};

}  // namespace format_test_kinds

namespace {

TEST(Format, OtherKindsJoinThroughFormatValue) {
    EXPECT_EQ(Format("{0} / {0:short}", format_test_kinds::Money{1250}), "USD 12 / $12");
    EXPECT_EQ(ToText(format_test_kinds::Tagged{1, 2, 3}), "tagged");
    // Format pads whatever text FormatValue returns: "USD 5" has five characters and gets three
    // spaces.
    EXPECT_EQ(Format("[{0,8}]", format_test_kinds::Money{500}), "[   USD 5]");
    static_assert(!format_detail::VectorLike<format_test_kinds::RectLike>);
    static_assert(format_detail::VectorLike<Vector3>);
}

}  // namespace
}  // namespace engine
