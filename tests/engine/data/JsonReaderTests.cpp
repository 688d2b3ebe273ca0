/*
 * Checks a JSON reader with a nesting limit against the nlohmann library: what both accept must
 * come out equal, and what is refused must name a reason and the place in the document. Valid
 * input comes from the asset folder and from small generators of deep or wide text. Refused input
 * is a table of cases run through one parameterised test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"
#include "engine/data/ContentContext.h"
#include "engine/data/JsonReader.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// `depth` objects, each holding the next under "a" and then `keys` more members: the shape whose
// members after a deep one the library's own reader copied level by level.
std::string DeepMemberThenKeys(int depth, int keys) {
    // With depth 2 and keys 1 this gives {"a":{"a":0,"k0":0},"k0":0}. The extra members follow the
    // nested one, so each level is still open for more after its deep child has ended.
    std::string s;
    for (int i = 0; i < depth; ++i) s += R"({"a":)";
    s += "0";
    for (int i = 0; i < depth; ++i) {
        for (int k = 0; k < keys; ++k) s += ",\"k" + std::to_string(k) + "\":" + std::to_string(k);
        s += "}";
    }
    return s;
}

// Nested(2, "[", "]") gives [[0]]; the innermost 0 is a value and not a level of its own.
std::string Nested(int depth, const char* open, const char* close) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    s += "0";
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

TEST(JsonReaderTest, ReadsEveryCommittedAssetAsTheLibraryDoes) {
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(Assets::Root())) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        // A file that cannot be read turns into empty text, which the reader refuses, so the
        // assertion below fails with its path.
        const std::string text = ReadWholeFile(e.path().string()).value_or("");
        std::optional<Json> mine = ReadJson(text, kMaxContentDepth);
        ASSERT_TRUE(mine) << e.path();
        EXPECT_EQ(*mine, Json::parse(text)) << e.path();
        ++files;
    }
    // Keeps the test from passing on a folder with hardly any JSON in it, where the loop would
    // compare next to nothing.
    EXPECT_GT(files, 10);
}

TEST(JsonReaderTest, MembersKeepTheirOrderAndARepeatedKeyItsFirstPlace) {
    // Wide objects look keys up another way: both widths behave alike.
    for (int width : {3, 40}) {
        std::string text = "{";
        // Keys run downwards, so insertion order differs from sorted order. Width 3 starts as m3,
        // m2, m1.
        for (int k = width; k > 0; --k) text += "\"m" + std::to_string(k) + "\":" + std::to_string(k) + ",";
        text += R"("m2":"again","inner":{"z":1,"a":[true,null,"x",-3,1.5e3,18446744073709551615]}})";
        std::optional<Json> mine = ReadJson(text, 8);
        ASSERT_TRUE(mine);
        EXPECT_EQ(*mine, Json::parse(text));
        // The second "m2" replaces the value and adds no member: width 3 gives m3, m2, m1 and
        // inner, which is 4.
        EXPECT_EQ(mine->size(), static_cast<size_t>(width + 1));
        EXPECT_EQ((*mine)["m2"], "again");
        EXPECT_EQ(mine->begin().key(), "m" + std::to_string(width));
    }
    std::optional<Json> deep = ReadJson(DeepMemberThenKeys(200, 3), 256);
    ASSERT_TRUE(deep);
    EXPECT_EQ(*deep, Json::parse(DeepMemberThenKeys(200, 3)));
}

struct Refused {
    const char* label;
    std::string text;
    std::string message;  // part of the reason
    // Where reading stopped, with dots between member names and zero-based indices in brackets; it
    // is empty when the fault lies at the top level.
    std::string path;
};

class JsonReaderRefusalTest : public ::testing::TestWithParam<Refused> {};

TEST_P(JsonReaderRefusalTest, NamesTheReasonAndThePath) {
    const Refused& c = GetParam();
    JsonReadError error;
    EXPECT_FALSE(ReadJson(c.text, 256, &error));
    EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
    EXPECT_EQ(error.path, c.path);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonReaderRefusalTest,
    ::testing::Values(Refused{"overflow", R"({"a": [1, 1e999]})", "number overflow parsing '1e999'", "a[1]"},
                      Refused{"negativeOverflow", R"({"x": {"y": -1e999}})",
                              "number overflow parsing '-1e999'", "x.y"},
                      Refused{"truncated", R"({"objects": [{"name": )", "syntax error", "objects[0].name"},
                      Refused{"badToken", R"({"objects": [{}, nul]})", "syntax error", "objects[1]"},
                      Refused{"trailing", R"({} x)", "syntax error", ""},
                      Refused{"empty", "", "syntax error", ""},
                      Refused{"arrays", Nested(257, "[", "]"), "nested deeper than 256 levels",
                              [] {
                                  // The 257th array is the first one too deep. It is reached
                                  // through element 0 of each of the 256 arrays around it, hence
                                  // 256 index steps.
                                  std::string p;
                                  for (int i = 0; i < 256; ++i) p += "[0]";
                                  return p;
                              }()},
                      Refused{"objects", Nested(100000, R"({"c":)", "}"), "nested deeper than 256 levels",
                              [] {
                                  // One name and 255 dotted ones make 256 steps to the first
                                  // refused object, however many more follow in the text.
                                  std::string p = "c";
                                  for (int i = 1; i < 256; ++i) p += ".c";
                                  return p;
                              }()}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(JsonReaderTest, NestingUpToTheLimitReads) {
    EXPECT_TRUE(ReadJson(Nested(256, "[", "]"), 256));
    EXPECT_TRUE(ReadJson(Nested(256, R"({"c":)", "}"), 256));
    EXPECT_FALSE(ReadJson(Nested(3, "[", "]"), 2));
}

}  // namespace
}  // namespace engine
