// Hostile or broken content: every failure is an error naming the file and the JSON path, and
// nothing half built stays behind.
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "engine/core/Asset.h"
#include "engine/core/Reflect.h"
#include "engine/data/ContentLoader.h"
#include "engine/data/ProjectSettings.h"
#include "tests/engine/data/ContentFixture.h"

namespace contenttest {
namespace {

using namespace engine;

// A component that cannot be made, as one whose set-up runs out of memory.
struct Exploding : Behaviour {
    // The JSON that names this component is well formed, so the throw comes while objects are
    // being built, after parsing has succeeded. The text given here must reappear at the end of
    // the logged error.
    Exploding() { throw std::runtime_error("cannot be made"); }
};

// The tests write broken files under the temporary asset root and load them with a LogCapture
// open. They then compare the logged error with the objects that remain and, where building was
// interrupted, with the state of the creation batch.
class ContentFaultTest : public ContentTest {
  protected:
    void SetUp() override {
        ContentTest::SetUp();
        TypeRegistry::Instance().Type<Exploding>("Test.Content.Exploding").Base<Behaviour>();
    }
};

// `depth` objects, each the only child of the one before, the deepest named `leaf`.
std::string ChildChain(int depth, const std::string& leaf) {
    std::string s = R"({"objects": [)";
    // Opens depth - 1 wrappers; the loop after the leaf closes as many. A depth of 3 gives two
    // objects named "N" around the leaf, then "]}" twice, and the last "]}" closes the objects
    // array and the root.
    for (int i = 1; i < depth; ++i) s += R"({"name": "N", "children": [)";
    s += R"({"name": ")" + leaf + R"("})";
    for (int i = 1; i < depth; ++i) s += "]}";
    return s + "]}";
}

TEST_F(ContentFaultTest, AnOutOfRangeNumberIsAnErrorAtItsPath) {
    // 1e999 obeys the JSON grammar but is beyond the largest double, about 1.8e308. The parser
    // itself reports it, so the whole file is refused, and A must not exist although its name
    // comes before the number.
    Write("scenes/Bad.json",
          R"({"objects": [{"name": "A", "components": [{"$type": "Test.Content.Mover", "speed": 1e999}]}]})");
    LogCapture log;
    EXPECT_EQ(LoadSceneFile("scenes/Bad.json"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "scenes/Bad.json: malformed JSON: number overflow parsing '1e999' at "
                             "objects[0].components[0].speed"));
    EXPECT_EQ(Find("A"), nullptr);
}

TEST_F(ContentFaultTest, ABrokenTemplateIsNamedAndTheSceneAroundItStillWakes) {
    // The expected message joins two paths: objects[1].template is the place in the scene that
    // asked for the template, and components[0].count is the place inside the template.
    Write("templates/Bad.json",
          R"({"name": "T", "components": [{"$type": "Test.Content.Mover", "count": -1e999}]})");
    Write("scenes/S.json",
          R"({"objects": [{"name": "Before", "components": [{"$type": "Test.Content.Recorder"}]},
        {"template": "templates/Bad.json"}, {"name": "After"}]})");
    LogCapture log;
    Scene* scene = LoadSceneFile("scenes/S.json");
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "scenes/S.json: objects[1].template: cannot load template "
                             "\"templates/Bad.json\": malformed JSON: number overflow parsing "
                             "'-1e999' at components[0].count"));
    EXPECT_FALSE(Rt().InCreationBatch());
    // Before and After remain; the entry with the broken template adds no root.
    EXPECT_EQ(scene->RootCount(), 2u);
    EXPECT_NE(Find("After"), nullptr);
    EXPECT_EQ(Recorder::Journal().front(), "Awake Before");
}

TEST_F(ContentFaultTest, AFailedBuildClosesItsBatchAndRemovesWhatItMade) {
    // Recorder stands ahead of Exploding on the same object, so one component is already made when
    // the next one throws.
    Write("templates/Boom.json", R"({"name": "Boom", "children": [{"name": "Arm", "components": [
        {"$type": "Test.Content.Recorder"}, {"$type": "Test.Content.Exploding"}]}]})");
    Write("scenes/Boom.json",
          R"({"objects": [{"name": "First", "components": [{"$type": "Test.Content.Recorder"}]},
        {"name": "Second", "children": [{"name": "Deep", "components": [{"$type": "Test.Content.Exploding"}]}]}]})");
    // A template is built in the asset scene. Comparing with this earlier count reveals a leftover
    // root without assuming that the scene starts empty.
    const size_t assetRoots = Rt().AssetScene()->RootCount();
    LogCapture log;
    EXPECT_EQ(ContentLoader::LoadTemplate("templates/Boom.json"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "templates/Boom.json\": building it failed: cannot be made"));
    EXPECT_EQ(Rt().AssetScene()->RootCount(), assetRoots);
    EXPECT_FALSE(Rt().InCreationBatch());

    // First is complete before Deep throws, yet it has to go as well.
    EXPECT_EQ(LoadSceneFile("scenes/Boom.json"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "scenes/Boom.json: building the scene failed: cannot be made"));
    EXPECT_FALSE(Rt().InCreationBatch());
    EXPECT_EQ(Find("First"), nullptr);
    EXPECT_EQ(Find("Second"), nullptr);
    EXPECT_TRUE(Recorder::Journal().empty());  // nothing half made ever woke

    // The runtime carries on: the next object wakes at once, outside any batch.
    GameObject::Create("Later")->AddComponent<Recorder>();
    // The exact list also shows that nothing from the two failed builds wakes late, once a new
    // object is made.
    EXPECT_EQ(Recorder::Journal(), (std::vector<std::string>{"Awake Later", "OnEnable Later"}));
}

TEST_F(ContentFaultTest, ChildrenNestAHundredLevelsAndNoDeeper) {
    // The limit counts levels of children, not objects: 101 objects are one root and 100 levels
    // below it.
    Write("scenes/Deep.json", ChildChain(101, "Leaf"));
    ASSERT_NE(LoadSceneFile("scenes/Deep.json"), nullptr);
    EXPECT_NE(Find("Leaf"), nullptr);

    Write("scenes/Deeper.json", ChildChain(102, "TooDeep"));
    LogCapture log;
    // Too deep a child costs only that child: the scene still loads, with one error. The path has
    // 100 steps after objects[0], so it names the 101st object, whose children member is refused.
    ASSERT_NE(LoadSceneFile("scenes/Deeper.json"), nullptr);
    std::string path = "objects[0]";
    for (int i = 0; i < 100; ++i) path += ".children[0]";
    EXPECT_TRUE(log.Contains(
        LogLevel::Error, "scenes/Deeper.json: " + path + ".children: children nest deeper than 100 levels"));
    EXPECT_EQ(Find("TooDeep"), nullptr);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);

    // Far deeper than any stack holds: refused before any object is made.
    Write("scenes/Deepest.json", ChildChain(30000, "Deepest"));
    // Object n of a chain opens JSON level 2n + 1, as each has an object and an array around it.
    // The 101 objects above reach level 203 and stay under the parser's 256; 30000 objects do not.
    EXPECT_EQ(LoadSceneFile("scenes/Deepest.json"), nullptr);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "scenes/Deepest.json: malformed JSON: nested deeper than 256 levels"));
}

TEST_F(ContentFaultTest, AssetNamesCannotLeaveTheAssetRoot) {
    // The fixture's SetUp does not register the loaders, and this test goes through
    // Assets::TryLoad directly.
    ContentLoader::RegisterLoaders();
    Write("templates/T.json", R"({"name": "Inside"})");
    // A real file beside the root, so that only the refusal keeps it from loading.
    const std::filesystem::path outside = root_.parent_path() / (root_.filename().string() + "-outside.json");
    std::ofstream(outside) << R"({"name": "Outside"})";
    const std::string escape = "../" + outside.filename().string();
    // Four spellings: a plain step up, a step up hidden behind a folder, an absolute path, and
    // backslashes as separators.
    for (const std::string& name : {escape, "templates/../../" + outside.filename().string(),
                                    outside.string(), std::string("templates\\..\\..\\x.json")}) {
        // A fresh string for each name, so that a message left by the previous one cannot satisfy
        // the check.
        std::string error;
        EXPECT_EQ(Assets::TryLoad(name, typeid(GameObject), error), nullptr) << name;
        EXPECT_EQ(error, "asset names are relative to the asset root and stay inside it") << name;
    }
    std::string error;
    // A leading "./" stays inside the root and must still load; refusing any dot segment would be
    // too strict.
    EXPECT_NE(Assets::TryLoad("./templates/T.json", typeid(GameObject), error), nullptr) << error;

    Write("scenes/S.json", R"({"objects": [{"template": ")" + escape + R"("}]})");
    LogCapture log;
    ASSERT_NE(LoadSceneFile("scenes/S.json"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "stay inside it"));
    EXPECT_EQ(Find("Outside"), nullptr);
    // TearDown deletes only root_, and this file lies beside it.
    std::filesystem::remove(outside);
}

}  // namespace
}  // namespace contenttest
