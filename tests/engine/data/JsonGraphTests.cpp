/*
 * Exercises JsonGraph in both directions: values and records to exact text, and text back to equal
 * values or object graphs. Three outcomes are kept apart throughout: malformed text raises
 * JsonException, well-formed text that does not fit gives null or an empty optional, and fitting
 * text gives the value. Shared records travel as "$id" and "$ref", so pointer identity is checked
 * as well as content. The last group feeds in oversized, deeply nested or contradictory text and
 * checks that reading stays bounded and leaves no records behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/data/GraphTypes.h"
#include "engine/data/JsonGraph.h"
#include "tests/engine/data/GraphTestTypes.h"

namespace engine {
namespace {

using graphtest::Chain;
using graphtest::Dialog;
using graphtest::Fruit;
using graphtest::Lane;
using graphtest::LanePoint;
using graphtest::Shape;

class JsonGraphTest : public ::testing::Test {
  protected:
    // Reading and writing records looks types up by name, so registration has to come before any
    // test body.
    void SetUp() override { graphtest::RegisterGraphTestTypes(); }
};

// ---- scalars and containers: exact text, then back to the same value and runtime type ----

struct TextCase {
    // Becomes the suffix of the test name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* label;
    AnyValue value;
    const char* text;
};

// WithParamInterface adds GetParam to the existing fixture, so these cases share its registration.
class JsonGraphTextTest : public JsonGraphTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(JsonGraphTextTest, WritesExactTextAndReadsItBack) {
    const TextCase& c = GetParam();
    EXPECT_EQ(JsonGraph::Serialize(c.value), c.text);
    AnyValue back = JsonGraph::Deserialize(c.text);
    // The type name is compared as well as the value, so an Int32 that came back as an Int64 would
    // fail.
    EXPECT_EQ(back.TypeName(), c.value.TypeName());
    EXPECT_TRUE(back == c.value) << JsonGraph::Serialize(back);
}

// The declared value type shows in the name, Map<String,Boolean>, and lets each flag be written
// bare. In a map of Object values each would need its own "$type" wrapper.
AnyValue FlagMap() {
    return AnyValue::Map({{"Quest1", true}, {"Quest2", false}}, ValueType(ValueType::Kind::Bool));
}

// Scalars and lists put "$content" before "$type", while maps put "$type" first and then their
// entries in order. Floating-point numbers use the fewest digits that read back to the same value,
// so the float 0.1f is written 0.1, and whole ones keep ".0". The smallest int is spelled
// -2147483647 - 1 because 2147483648 does not fit an int. Google Test builds these values before
// any SetUp runs, and none of them holds a record.
INSTANTIATE_TEST_SUITE_P(
    Values, JsonGraphTextTest,
    ::testing::Values(
        TextCase{"int32", AnyValue(5), R"({"$content":5,"$type":"System.Int32"})"},
        TextCase{"negativeInt32", AnyValue(-2147483647 - 1),
                 R"({"$content":-2147483648,"$type":"System.Int32"})"},
        TextCase{"int64", AnyValue(1LL << 40), R"({"$content":1099511627776,"$type":"System.Int64"})"},
        TextCase{"wholeDouble", AnyValue(3.0), R"({"$content":3.0,"$type":"System.Double"})"},
        TextCase{"shortestDouble", AnyValue(0.1), R"({"$content":0.1,"$type":"System.Double"})"},
        TextCase{"hugeDouble", AnyValue(1e21), R"({"$content":1e+21,"$type":"System.Double"})"},
        TextCase{"single", AnyValue(0.1f), R"({"$content":0.1,"$type":"System.Single"})"},
        TextCase{"wholeSingle", AnyValue(1.0f), R"({"$content":1.0,"$type":"System.Single"})"},
        TextCase{"largestSingle", AnyValue(std::numeric_limits<float>::max()),
                 R"({"$content":3.4028235e+38,"$type":"System.Single"})"},
        TextCase{"flag", AnyValue(false), R"({"$content":false,"$type":"System.Boolean"})"},
        TextCase{"text", AnyValue("a\"b\\c\n\t\x01/é"),
                 "{\"$content\":\"a\\\"b\\\\c\\n\\t\\u0001/é\",\"$type\":\"System.String\"}"},
        TextCase{"null", AnyValue(), "null"},
        TextCase{"flagMap", FlagMap(), R"({"$type":"Map<String,Boolean>","Quest1":true,"Quest2":false})"},
        TextCase{
            "anyList", AnyValue::List({AnyValue(1), AnyValue("x"), AnyValue()}),
            R"({"$content":[{"$content":1,"$type":"System.Int32"},{"$content":"x","$type":"System.String"},null],"$type":"List<Object>"})"},
        TextCase{"singleArray", AnyValue::Array({AnyValue(2.5f)}, ValueType(ValueType::Kind::Single)),
                 R"({"$content":[2.5],"$type":"Single[]"})"},
        TextCase{
            "nestedMaps",
            AnyValue::Map({{"Default", AnyValue::Map({{"Fov", AnyValue::Array({AnyValue("Range"),
                                                                               AnyValue(60.0f)})}})}}),
            R"({"$type":"Map<String,Object>","Default":{"$type":"Map<String,Object>","Fov":{"$content":[{"$content":"Range","$type":"System.String"},{"$content":60.0,"$type":"System.Single"}],"$type":"Object[]"}}})"}),
    [](const auto& info) { return std::string(info.param.label); });

// JSON has no number for infinity or NaN, so they are written as strings inside the typed wrapper,
// and "$type" tells the reader to turn them back into numbers.
TEST_F(JsonGraphTest, NonFiniteNumbersRoundTrip) {
    const float fInf = std::numeric_limits<float>::infinity();
    const double dInf = std::numeric_limits<double>::infinity();
    const AnyValue cases[] = {AnyValue(std::nanf("")), AnyValue(fInf), AnyValue(-fInf),
                              AnyValue(std::nan("")),  AnyValue(dInf), AnyValue(-dInf)};
    for (const AnyValue& v : cases) {
        const std::string text = JsonGraph::Serialize(v);
        AnyValue back = JsonGraph::Deserialize(text);
        // This also requires AnyValue to treat NaN as equal to NaN, which plain floating-point
        // comparison does not.
        EXPECT_TRUE(back == v) << text;
        EXPECT_EQ(back.TypeName(), v.TypeName()) << text;
    }
    EXPECT_EQ(JsonGraph::Serialize(AnyValue(-fInf)), R"({"$content":"-Infinity","$type":"System.Single"})");
    EXPECT_EQ(JsonGraph::Serialize(AnyValue(std::nan(""))), R"({"$content":"NaN","$type":"System.Double"})");
}

TEST_F(JsonGraphTest, UntypedTextReadsAsNaturalValues) {
    // Without "$type" the reader picks the type from the number itself: 1 is an Int32, 4294967296
    // is 2^32 and needs an Int64, and 1.5 is a Double.
    AnyValue v = JsonGraph::Deserialize(R"({"a":1,"b":4294967296,"c":1.5,"d":"t","e":[true,null],"f":{}})");
    ASSERT_EQ(v.GetKind(), AnyValue::Kind::Map);
    EXPECT_EQ(v.TypeName(), "Map<String,Object>");
    EXPECT_EQ(v.Find("a")->AsInt32(), 1);
    EXPECT_EQ(v.Find("b")->AsInt64(), 4294967296LL);
    EXPECT_EQ(v.Find("b")->GetKind(), AnyValue::Kind::Int64);
    EXPECT_EQ(v.Find("c")->AsDouble(), 1.5);
    EXPECT_EQ(*v.Find("d")->AsString(), "t");
    ASSERT_EQ(v.Find("e")->Size(), 2u);
    EXPECT_EQ(v.Find("e")->Items()[0].AsBool(), true);
    EXPECT_TRUE(v.Find("e")->Items()[1].IsNull());
    EXPECT_EQ(v.Find("f")->GetKind(), AnyValue::Kind::Map);
    // Members keep the order of the text.
    std::vector<std::string> keys;
    for (const auto& [k, e] : v.Entries()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
}

TEST_F(JsonGraphTest, EmptyOrMalformedTextRaises) {
    // Beside empty and cut-off text, the list has a trailing comma, a missing value and the byte
    // 0xff, which never occurs in UTF-8.
    for (const char* text : {"", "   \n", "{", "[1,]", "{\"a\":}", "nul", "\"\xff\""}) {
        EXPECT_THROW(JsonGraph::Deserialize(text), JsonException) << text;
        // A typed read raises here too. Its empty optional is kept for text that parses but does
        // not fit.
        EXPECT_THROW(JsonGraph::DeserializeAs<int>(text), JsonException) << text;
    }
}

TEST_F(JsonGraphTest, UnwritableValuesRaise) {
    // A map entry named "$type" would read back as the map's own type marker.
    EXPECT_THROW(JsonGraph::Serialize(AnyValue::Map({{"$type", 1}})), JsonException);
    // The byte 0xc3 opens a two-byte UTF-8 sequence that is cut off here, so the string cannot be
    // written as valid JSON text.
    EXPECT_THROW(JsonGraph::Serialize(AnyValue(std::string("\xc3"))), JsonException);
    EXPECT_THROW(JsonGraph::Serialize(AnyValue::FromRecord(std::make_shared<graphtest::Unregistered>())),
                 JsonException);
}

// ---- typed reads: a shape that does not fit gives nothing, never an error ----

TEST_F(JsonGraphTest, TypedReadOfMisfittingShapeGivesNothing) {
    // A wrapped value is accepted when its "$type" agrees with the requested type.
    EXPECT_EQ(JsonGraph::DeserializeAs<int>(R"({"$content":5,"$type":"System.Int32"})"), 5);
    // A whole number may widen to a float, but the reverse is strict: 2.5 is not rounded to an
    // int, and 4294967296 is not wrapped into one.
    EXPECT_EQ(JsonGraph::DeserializeAs<float>("2"), 2.0f);
    EXPECT_FALSE(JsonGraph::DeserializeAs<int>(R"("five")"));
    EXPECT_FALSE(JsonGraph::DeserializeAs<int>("2.5"));
    EXPECT_FALSE(JsonGraph::DeserializeAs<int>("4294967296"));
    EXPECT_FALSE(JsonGraph::DeserializeAs<bool>("1"));
    EXPECT_FALSE(JsonGraph::DeserializeAs<std::string>(R"({"$content":1,"$type":"System.Int32"})"));
    EXPECT_FALSE(JsonGraph::DeserializeAs<std::vector<int>>(R"({"a":1})"));
    // One element that does not fit fails the whole list; no shortened list comes back. The Dialog
    // with a number for its name fails as a whole in the same way.
    EXPECT_FALSE(JsonGraph::DeserializeAs<std::vector<int>>(R"([1,"x"])"));
    EXPECT_FALSE((JsonGraph::DeserializeAs<std::map<std::string, bool>>(R"({"a":1})")));
    EXPECT_FALSE(JsonGraph::DeserializeAs<Dialog>("[1,2]"));
    EXPECT_FALSE(JsonGraph::DeserializeAs<Dialog>(R"({"DialogName":7})"));
}

TEST_F(JsonGraphTest, TypeNamesAreAnAllowList) {
    // Unknown names, short names and registered types that are not records build nothing.
    for (const char* text :
         {R"({"$type":"Nope.Nothing","x":1})", R"({"$type":"Circle","Radius":1.0})",
          R"({"$type":"Engine.GameObject"})", R"({"$type":"Engine.Transform"})",
          R"({"$content":1,"$type":"System.Int3"})", R"({"$content":[1],"$type":"Nope[]"})"}) {
        EXPECT_TRUE(JsonGraph::Deserialize(text).IsNull()) << text;
    }
    // Dialog is registered, but as a plain struct it can never stand behind a Shape pointer.
    EXPECT_FALSE(JsonGraph::DeserializeAs<std::shared_ptr<Shape>>(R"({"$type":"Test.Graph.Dialog"})"));
}

TEST_F(JsonGraphTest, ValueStructsAndEnumsUseNamedMembers) {
    Dialog d;
    d.DialogName = "Intro";
    d.SaveDialog = true;
    d.Replics = {{"Boss", "Hi"}, {"Hero", "Hello"}};
    d.Mood = Fruit::Pear;
    const std::string text = JsonGraph::Serialize(d);
    // The outermost value carries "$type" because nothing around it declares a type. The lines
    // inside Replics omit it, as the field already says what they are, and the enum is written by
    // name.
    EXPECT_EQ(
        text,
        R"({"$type":"Test.Graph.Dialog","DialogName":"Intro","SaveDialog":true,"Replics":[{"Actor":"Boss","Replica":"Hi"},{"Actor":"Hero","Replica":"Hello"}],"Mood":"Pear"})");
    // The authored form has no "$type"; a typed read takes it.
    std::optional<Dialog> back = JsonGraph::DeserializeAs<Dialog>(
        R"({"DialogName":"Intro","Replics":[{"Actor":"Boss","Replica":"Hi"}],"Mood":2})");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->DialogName, "Intro");
    // SaveDialog is absent from the text, so it keeps the default of the struct.
    EXPECT_FALSE(back->SaveDialog);
    ASSERT_EQ(back->Replics.size(), 1u);
    EXPECT_EQ(back->Replics[0].Replica, "Hi");
    EXPECT_EQ(back->Mood, Fruit::Pear);
    // An enum name that is not registered fails the read instead of falling back to the default.
    EXPECT_FALSE(JsonGraph::DeserializeAs<Dialog>(R"({"Mood":"Banana"})"));
}

// ---- records: polymorphism, shared references, forward references, cycles ----

TEST_F(JsonGraphTest, PolymorphicListRecordsEachRuntimeType) {
    std::vector<std::shared_ptr<Shape>> shapes{std::make_shared<graphtest::Circle>(),
                                               std::make_shared<graphtest::Square>(),
                                               std::make_shared<Shape>()};
    static_cast<graphtest::Circle&>(*shapes[0]).Radius = 2;
    static_cast<graphtest::Square&>(*shapes[1]).Side = 0.5f;
    const std::string text = JsonGraph::Serialize(shapes);
    // A record names its type only where it differs from the declared element type: Circle and
    // Square do, the plain Shape does not. The declared type is recorded once, for the whole
    // array.
    EXPECT_EQ(
        text,
        R"({"$content":[{"$type":"Test.Graph.Circle","Name":"","Radius":2.0},{"$type":"Test.Graph.Square","Name":"","Side":0.5},{"Name":""}],"$type":"Test.Graph.Shape[]"})");
    auto back = JsonGraph::DeserializeAs<std::vector<std::shared_ptr<Shape>>>(text);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 3u);
    auto* circle = dynamic_cast<graphtest::Circle*>((*back)[0].get());
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->Radius, 2.0f);
    EXPECT_NE(dynamic_cast<graphtest::Square*>((*back)[1].get()), nullptr);
    // Compares the exact type, because a cast to Shape would also succeed for a Circle or a
    // Square.
    EXPECT_EQ(typeid(*(*back)[2]), typeid(Shape));
}

TEST_F(JsonGraphTest, IdOnlyOnRecordsReachedTwice) {
    auto shared = std::make_shared<Shape>();
    shared->Name = "s";
    auto once = std::make_shared<Shape>();
    once->Name = "o";
    std::vector<std::shared_ptr<Shape>> list{shared, once, shared};
    const std::string text = JsonGraph::Serialize(list);
    // The "$id" stands at the first meeting with the record, so the writer must already know that
    // a second one follows. The record reached once gets no id.
    EXPECT_EQ(
        text,
        R"({"$content":[{"$id":"1","Name":"s"},{"Name":"o"},{"$ref":"1"}],"$type":"Test.Graph.Shape[]"})");
    auto back = JsonGraph::DeserializeAs<std::vector<std::shared_ptr<Shape>>>(text);
    ASSERT_TRUE(back);
    // Compares pointers: both entries must be one object, not two with equal names.
    EXPECT_EQ((*back)[0], (*back)[2]);
    EXPECT_NE((*back)[0], (*back)[1]);
}

// Id 7 is used twice before the record that defines it, so a reader working strictly from left to
// right could not fill these pointers at once.
TEST_F(JsonGraphTest, ReferencesResolveBeforeTheirDefinition) {
    const char* text = R"([{"$ref":"7"},{"Name":"x","Next":{"$ref":"7"}},{"$id":"7","Name":"late"}])";
    auto back = JsonGraph::DeserializeAs<std::vector<std::shared_ptr<Chain>>>(text);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 3u);
    EXPECT_EQ((*back)[0]->Name, "late");
    EXPECT_EQ((*back)[0], (*back)[2]);
    EXPECT_EQ((*back)[1]->Next, (*back)[2]);
    // A reference to an id that the text never defines does not fit.
    EXPECT_FALSE(JsonGraph::DeserializeAs<std::vector<std::shared_ptr<Chain>>>(R"([{"$ref":"9"}])"));
}

// The lane-graph form: points written in full where first reached, weak back links, the largest float.
TEST_F(JsonGraphTest, LaneGraphRoundTripsWithSharedPoints) {
    const char* text =
        R"({"$type":"Test.Graph.LanePoint[]","$content":[{"$id":"1","Point":{"x":0,"y":0,"z":0},"RoadLinks":[{"Link":{"$id":"2","Point":{"x":0,"y":0,"z":40},"RoadLinks":[{"Link":{"$ref":"1"},"SpacerLineWidth":1}],"LineCount":2,"SpeedLimit":3.4028235e38},"SpacerLineWidth":1}],"LineCount":2,"SpeedLimit":3.4028235e38},{"$ref":"2"}]})";
    // Read in two steps, first to an untyped value and then to typed points. The input also has
    // "$type" ahead of "$content", the reverse of what the writer does.
    AnyValue v = JsonGraph::Deserialize(text);
    auto points = JsonGraph::FromAny<std::vector<std::shared_ptr<LanePoint>>>(v);
    ASSERT_TRUE(points);
    ASSERT_EQ(points->size(), 2u);
    const LanePoint& a = *(*points)[0];
    const LanePoint& b = *(*points)[1];
    // The decimal 3.4028235e38 must round to exactly the largest float, not to infinity.
    EXPECT_EQ(a.SpeedLimit, std::numeric_limits<float>::max());
    EXPECT_EQ(b.Point.z, 40.0f);
    ASSERT_EQ(a.RoadLinks.size(), 1u);
    // Link is weak and keeps nothing alive, so lock succeeds only while something else owns the
    // point, such as the list itself. The second point is defined inside the first one's link, and
    // the list refers to it by id.
    EXPECT_EQ(a.RoadLinks[0]->Link.lock(), (*points)[1]);
    EXPECT_EQ(b.RoadLinks[0]->Link.lock(), (*points)[0]);
    // Writing again gives the writer's own form: "$content" first, and 0 as 0.0 because the fields
    // are floats.
    EXPECT_EQ(
        JsonGraph::Serialize(*points),
        R"({"$content":[{"$id":"1","Point":{"x":0.0,"y":0.0,"z":0.0},"RoadLinks":[{"Link":{"$id":"2","Point":{"x":0.0,"y":0.0,"z":40.0},"RoadLinks":[{"Link":{"$ref":"1"},"SpacerLineWidth":1.0}],"LineCount":2,"SpeedLimit":3.4028235e+38},"SpacerLineWidth":1.0}],"LineCount":2,"SpeedLimit":3.4028235e+38},{"$ref":"2"}],"$type":"Test.Graph.LanePoint[]"})");
}

TEST_F(JsonGraphTest, SharedPointerCyclesKeepOneObjectPerRecord) {
    auto a = std::make_shared<Chain>();
    auto b = std::make_shared<Chain>();
    a->Name = "a";
    b->Name = "b";
    a->Next = b;
    b->Next = a;
    const std::string text = JsonGraph::Serialize(a);
    a->Next.reset();  // break the cycle so that the test itself does not leak
    // Only "a" has an id, since it is reached from outside and again from "b". The inner record
    // needs no "$type" because Next is declared as Chain.
    EXPECT_EQ(text,
              R"({"$id":"1","$type":"Test.Graph.Chain","Name":"a","Next":{"Name":"b","Next":{"$ref":"1"}}})");
    auto back = JsonGraph::DeserializeAs<std::shared_ptr<Chain>>(text);
    // Both levels are checked: the optional tells whether the text fitted, and the pointer inside
    // it may still be null.
    ASSERT_TRUE(back && *back);
    std::shared_ptr<Chain> ra = *back;
    ASSERT_TRUE(ra->Next);
    EXPECT_EQ(ra->Next->Name, "b");
    EXPECT_EQ(ra->Next->Next, ra);
    // The graph read back is a cycle of its own and has to be broken as well.
    ra->Next->Next.reset();
}

TEST_F(JsonGraphTest, DerivedTypeMustFitTheDeclaredOne) {
    // "$type" names a registered record that does not derive from the declared element type.
    EXPECT_FALSE(
        JsonGraph::DeserializeAs<std::vector<std::shared_ptr<Shape>>>(R"([{"$type":"Test.Graph.Chain"}])"));
    // Abstract-free base with no "$type" builds the declared type itself.
    auto plain = JsonGraph::DeserializeAs<std::vector<std::shared_ptr<Shape>>>(R"([{"Name":"p"}])");
    ASSERT_TRUE(plain);
    EXPECT_EQ((*plain)[0]->Name, "p");
}

// ---- hostile text: refused or read as nothing, never a crash, a stall or a leak ----

std::string Repeat(std::string_view part, int n) {
    std::string s;
    s.reserve(part.size() * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) s += part;
    return s;
}

TEST_F(JsonGraphTest, ContainerTypeNamesNestAtMostThirtyTwoDeep) {
    EXPECT_TRUE(ValueType::Parse("System.Int32" + Repeat("[]", 32)));
    EXPECT_TRUE(ValueType::Parse(Repeat("List<", 32) + "Int32" + Repeat(">", 32)));
    // Mixed containers count together: 16 maps and one array make 17 levels.
    EXPECT_TRUE(ValueType::Parse(Repeat("Map<String,", 16) + "Test.Graph.Chain[]" + Repeat(">", 16)));
    EXPECT_FALSE(ValueType::Parse("System.Int32" + Repeat("[]", 33)));
    EXPECT_FALSE(ValueType::Parse(Repeat("List<", 33) + "Int32" + Repeat(">", 33)));
    EXPECT_FALSE(ValueType::Parse(""));
    EXPECT_FALSE(ValueType::Parse(">"));
    // As stored by a damaged save: one value whose type name is 200,000 characters long.
    const std::string text = R"({"$content":[],"$type":"System.Int32)" + Repeat("[]", 100000) + R"("})";
    // The text itself is valid JSON, so an over-long type name reads as null and does not raise.
    EXPECT_TRUE(JsonGraph::Deserialize(text).IsNull());
}

TEST_F(JsonGraphTest, DeepNestingIsRefusedAtEveryShape) {
    // Within the text limit but beyond what the reader follows: reads as nothing.
    EXPECT_TRUE(JsonGraph::Deserialize(Repeat("[", 400) + Repeat("]", 400)).IsNull());
    // Objects must meet the same limit as arrays, and the typed read below must meet it as well as
    // the untyped one.
    EXPECT_TRUE(JsonGraph::Deserialize(Repeat(R"({"a":)", 400) + "1" + Repeat("}", 400)).IsNull());
    EXPECT_FALSE(JsonGraph::DeserializeAs<std::shared_ptr<graphtest::Chain>>(Repeat(R"({"Next":)", 400) +
                                                                             "null" + Repeat("}", 400)));
    // Beyond the text limit: refused as text, however deep.
    for (int depth : {600, 100000}) {
        // These depths raise, whereas 400 only read as nothing, so the text limit lies between 400
        // and 600 levels. The object form below also puts a member after each nested value.
        EXPECT_THROW(JsonGraph::Deserialize(Repeat("[", depth) + Repeat("]", depth)), JsonException);
        EXPECT_THROW(JsonGraph::Deserialize(Repeat(R"({"$type":"System.Object","a":)", depth) + "0" +
                                            Repeat(R"(,"b":1})", depth)),
                     JsonException);
    }
    // What the writer writes, the reader reads back; deeper values are refused by the writer.
    AnyValue v(1);
    for (int i = 0; i < 100; ++i) v = AnyValue::List({v});
    // Each list costs two levels of JSON, the wrapper object and its "$content" array. With the
    // wrapped number inside, 100 lists come to 201 levels and still round-trip.
    EXPECT_EQ(JsonGraph::Deserialize(JsonGraph::Serialize(v)), v);
    for (int i = 0; i < 100; ++i) v = AnyValue::List({v});
    // Now 200 lists deep, or 401 levels of JSON. The writer must raise here, as it may not produce
    // text that the reader would not follow.
    EXPECT_THROW(JsonGraph::Serialize(v), JsonException);
}

// Each shared map refers twice to the next: read as copies, forty of them would build 2^40 values.
TEST_F(JsonGraphTest, ReferencesToSharedMapsCannotMultiplyWithoutEnd) {
    // The outer map is left open so that the loop can append members; the closing brace is added
    // at the read. The whole text has just 41 small maps, so its length gives no hint of the size
    // it expands to.
    std::string text = R"({"$type":"Map<String,Object>","m0":{"$id":"0","end":1})";
    for (int i = 1; i <= 40; ++i) {
        const std::string prev = std::to_string(i - 1);
        text += ",\"m" + std::to_string(i) + R"(":{"$id":")" + std::to_string(i) + R"(","a":{"$ref":")" +
                prev + R"("},"b":{"$ref":")" + prev + R"("}})";
    }
    EXPECT_TRUE(JsonGraph::Deserialize(text + "}").IsNull());
    // A few shared copies read as before.
    AnyValue small =
        JsonGraph::Deserialize(R"({"$type":"Map<String,Object>","a":{"$id":"1","x":1},"b":{"$ref":"1"}})");
    // Untyped maps are compared by value here. Unlike records, they need not come back as one
    // shared object.
    ASSERT_EQ(small.Size(), 2u);
    EXPECT_EQ(*small.Find("a"), *small.Find("b"));
}

TEST_F(JsonGraphTest, ARepeatedIdIsAnError) {
    // The second definition sits inside the first, so the id must count as taken while its record
    // is still being read.
    EXPECT_THROW(JsonGraph::Deserialize(
                     R"({"$id":"1","$type":"Test.Graph.Chain","Next":{"$id":"1","Name":"second"}})"),
                 JsonException);
    // The number 1 and the string "1" are the same id.
    EXPECT_THROW(JsonGraph::Deserialize(
                     R"([{"$id":1,"$type":"Test.Graph.Chain"},{"$id":"1","$type":"Test.Graph.Chain"}])"),
                 JsonException);
    // One definition reached twice is what ids are for.
    EXPECT_FALSE(JsonGraph::Deserialize(R"([{"$id":"1","$type":"Test.Graph.Chain"},{"$ref":"1"}])").IsNull());
}

TEST_F(JsonGraphTest, AFailedReadLeavesNoRecordBehind) {
    using graphtest::Counted;
    // A cycle of shared pointers keeps itself alive, so a failed read cannot just drop its root:
    // the links already made have to be cut. In the first three texts the misfit comes after Next,
    // and in the last one a finished self-reference is followed by an unknown type.
    for (const char* text : {
             // a record that points at itself, then a field that does not fit
             R"({"$id":"1","$type":"Test.Graph.Counted","Next":{"$ref":"1"},"Value":"many"})",
             // a cycle of two, then a field that does not fit
             R"({"$id":"1","$type":"Test.Graph.Counted","Next":{"$id":"2","Next":{"$ref":"1"}},"Value":"x"})",
             // a dangling reference after a cycle
             R"({"$id":"1","$type":"Test.Graph.Counted","Next":{"Next":{"$ref":"1"}},"Value":{"$ref":"9"}})",
             R"([{"$id":"1","$type":"Test.Graph.Counted","Next":{"$ref":"1"}},{"$type":"Nope.Nothing"}])",
         }) {
        EXPECT_TRUE(JsonGraph::Deserialize(text).IsNull()) << text;
        // The returned value is gone by the end of the statement above, so any count left here is
        // a record that the reader itself failed to release.
        EXPECT_EQ(Counted::live, 0) << text;
    }
}

}  // namespace
}  // namespace engine
