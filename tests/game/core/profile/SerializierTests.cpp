/*
 * Checks the JSON form of values in both directions: writing adds the runtime type name, and
 * reading uses it to rebuild a value of the same type. Well-formed text of the wrong shape gives a
 * zero value, while text that is not JSON throws.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/core/profile/DunorSerializier.h"

using DunorGame::GlobalComponent::DunorSerializier;
using engine::AnyValue;

namespace {

// The label becomes the test name, so it must be unique and made of letters, digits or
// underscores.
struct TextCase {
    const char* label;
    AnyValue value;
    const char* text;
};

class SerializierText : public ::testing::TestWithParam<TextCase> {};

TEST_P(SerializierText, WritesTheRuntimeTypeAndReadsBackTheSameType) {
    const TextCase& c = GetParam();
    EXPECT_EQ(DunorSerializier::JSONSerialize(c.value), c.text);
    AnyValue back = DunorSerializier::JSONDeserialize(c.text);
    // The type is checked apart from the value, so a double that came back as an int would be
    // caught by name.
    EXPECT_EQ(back.TypeName(), c.value.TypeName());
    EXPECT_TRUE(back == c.value);
}

// 3.0 keeps its ".0", and 0.1f is written as the short 0.1 and not as its longer double expansion.
// An empty value is a bare null with no type wrapper.
INSTANTIATE_TEST_SUITE_P(
    Values, SerializierText,
    ::testing::Values(TextCase{"int", AnyValue(5), R"({"$content":5,"$type":"System.Int32"})"},
                      TextCase{"wholeDouble", AnyValue(3.0), R"({"$content":3.0,"$type":"System.Double"})"},
                      TextCase{"single", AnyValue(0.1f), R"({"$content":0.1,"$type":"System.Single"})"},
                      TextCase{"text", AnyValue("say \"hi\""),
                               R"({"$content":"say \"hi\"","$type":"System.String"})"},
                      TextCase{"nothing", AnyValue(), "null"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Serializier, TypedFormsFromCppValues) {
    // std::map iterates in key order, which makes the expected text stable.
    std::map<std::string, bool> quests{{"Intro", true}, {"Race", false}};
    const std::string text = DunorSerializier::JSONSerialize(quests);
    EXPECT_EQ(text, R"({"$type":"Map<String,Boolean>","Intro":true,"Race":false})");
    EXPECT_EQ((DunorSerializier::JSONDeserialize<std::map<std::string, bool>>(text)), quests);
    EXPECT_EQ(DunorSerializier::JSONDeserialize<int>(R"({"$content":5,"$type":"System.Int32"})"), 5);
}

// Callers cannot tell a stored 0 from a mismatch here, since both give the same result.
TEST(Serializier, ShapeThatDoesNotFitGivesTheZeroValueWithoutError) {
    EXPECT_EQ(DunorSerializier::JSONDeserialize<int>(R"({"$content":"five","$type":"System.String"})"), 0);
    EXPECT_TRUE(DunorSerializier::JSONDeserialize<std::vector<int>>(R"({"a":1})").empty());
    EXPECT_TRUE(DunorSerializier::JSONDeserialize(R"({"$type":"No.Such.Type","x":1})").IsNull());
}

// Includes the typed form, whose leniency about shape does not extend to syntax.
TEST(Serializier, EmptyOrMalformedTextRaises) {
    EXPECT_THROW(DunorSerializier::JSONDeserialize(""), engine::JsonException);
    EXPECT_THROW(DunorSerializier::JSONDeserialize("{\"$content\":"), engine::JsonException);
    EXPECT_THROW(DunorSerializier::JSONDeserialize<int>(""), engine::JsonException);
}

}  // namespace
