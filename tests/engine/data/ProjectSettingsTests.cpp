/*
 * Checks the shared ProjectSettings store from three sides: the project file that Load finds,
 * short JSON texts that must each log a given error, and what Apply does to layers and execution
 * orders. Loading and applying are separate steps, so the tests read Layers and TypeRegistry only
 * after Apply. That state is shared by the whole process, so the fixture registers the data types
 * before each test and resets the settings and the collision matrix afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/data/DataTypes.h"
#include "engine/data/ProjectSettings.h"
#include "tests/engine/data/ContentFixture.h"

namespace engine {
namespace {

class ProjectSettingsTest : public ::testing::Test {
  protected:
    // Runs before every test of the fixture, so within one process the registration has to
    // tolerate being repeated.
    void SetUp() override { RegisterDataTypes(); }
    void TearDown() override {
        ProjectSettings::Reset();
        // The collision matrix is held by Layers, apart from the settings, so it needs its own
        // reset. Otherwise a matrix applied by one test would still be in force in the next.
        Layers::ResetCollisions();
    }
};

// The committed project file: the layers at their fixed numbers, the matrix, tags, presets, scenes.
TEST_F(ProjectSettingsTest, CommittedProjectFileLoadsCleanly) {
    // Has to exist before Load, or messages logged during loading would not be counted.
    LogCapture log;
    ASSERT_TRUE(ProjectSettings::Load());
    EXPECT_EQ(log.CountLevel(LogLevel::Error) + log.CountLevel(LogLevel::Warning), 0);
    ProjectSettings::Apply();

    // The numbers have gaps (3, 6 and 7 are not listed), so a layer's number cannot be derived
    // from its place in the list. "Water", for example, is the fourth entry but layer 4, not 3.
    const std::pair<const char*, int> layers[] = {{"Default", 0},
                                                  {"TransparentFX", 1},
                                                  {"Ignore Raycast", 2},
                                                  {"Water", 4},
                                                  {"UI", 5},
                                                  {"Character", 8},
                                                  {"Terrain", 9},
                                                  {"BigDynamic", 10},
                                                  {"ComplexStaticObject", 11},
                                                  {"SmallDynamic", 12},
                                                  {"SimpleStaticObject", 13},
                                                  {"AmbiantSound", 14},
                                                  {"CollisionSensor", 15},
                                                  {"TrafficPseudoObstacles", 16},
                                                  {"Player", 17},
                                                  {"MiniMap", 21}};
    for (const auto& [name, number] : layers) EXPECT_EQ(Layers::NameToLayer(name), number) << name;

    const int ambient = Layers::NameToLayer("AmbiantSound");
    // Walks all layer numbers, including unnamed ones and the ambient layer itself. The result
    // must be true for Character (8) alone, so a stray extra pair fails as surely as a missing
    // one.
    for (int other = 0; other < Layers::kCount; ++other)
        EXPECT_EQ(Layers::Collide(ambient, other), other == Layers::NameToLayer("Character")) << other;
    // An empty mask means that MiniMap collides with no layer at all, not even with itself.
    EXPECT_EQ(Layers::CollisionMask(Layers::NameToLayer("MiniMap")), 0u);
    EXPECT_TRUE(Layers::Collide(Layers::NameToLayer("Character"), Layers::NameToLayer("Terrain")));

    for (const char* tag : {"Untagged", "Player", "MainCamera", "CameraTransparent", "Robot"})
        EXPECT_TRUE(ProjectSettings::HasTag(tag)) << tag;
    EXPECT_FALSE(ProjectSettings::HasTag("Nope"));

    const ProjectData& d = ProjectSettings::Data();
    const Json* levels = ProjectSettings::Section("qualityLevels");
    ASSERT_NE(levels, nullptr);
    // Stops the test if there are fewer than ten levels: the lines below index up to 9, and
    // operator[] on a const Json does no bounds check for an array.
    ASSERT_GE(levels->size(), 10u);
    EXPECT_EQ((*levels)[6]["name"], "LowQuality");
    EXPECT_EQ((*levels)[9]["name"], "UltraQuality");
    // The default is an index into the same array, so 6 selects the "LowQuality" entry checked
    // above.
    EXPECT_EQ(d.defaultQualityLevel, 6);
    const Json* axes = ProjectSettings::Section("inputAxes");
    ASSERT_NE(axes, nullptr);
    // Linear search by name. Every axis it visits needs a "name" key, because operator[] on a
    // const Json cannot add a missing one.
    auto hasAxis = [&](const char* name) {
        return std::any_of(axes->begin(), axes->end(), [&](const Json& a) { return a["name"] == name; });
    };
    for (const char* axis :
         {"Horizontal", "Vertical", "Mouse X", "Mouse ScrollWheel", "Radio", "Fire", "Jump", "SuperKick"})
        EXPECT_TRUE(hasAxis(axis)) << axis;
    EXPECT_EQ(d.physics.gravity, Vector3(0, -9.81f, 0));

    const std::pair<const char*, int> scenes[] = {
        {"Menu", 0}, {"Game", 1}, {"PerformanceDetecting", 2}, {"BonusGame", 3}};
    for (const auto& [name, index] : scenes) {
        const SceneEntry* s = ProjectSettings::FindScene(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(s->buildIndex, index);
        // Compares pointers, not contents: looking up by name and by build index must lead to the
        // same stored entry.
        EXPECT_EQ(ProjectSettings::FindScene(index), s);
        EXPECT_EQ(ProjectSettings::ScenePath(*s), std::string("scenes/") + name + ".json");
    }
    ASSERT_NE(ProjectSettings::FirstScene(), nullptr);
    // The first scene is a setting of its own and does not follow from build index 0, which
    // belongs to "Menu".
    EXPECT_EQ(ProjectSettings::FirstScene()->name, "Start");
}

struct BadSettings {
    // Becomes the last part of the test name, so it must be unique and hold only letters, digits
    // or underscores.
    const char* label;
    const char* text;
    const char* message;
};

class ProjectSettingsErrorTest : public ProjectSettingsTest,
                                 public ::testing::WithParamInterface<BadSettings> {};

TEST_P(ProjectSettingsErrorTest, NamesFileAndPath) {
    LogCapture log;
    // The second argument is the name expected at the start of each message. The return value is
    // not looked at; a case is judged by the logged error alone.
    ProjectSettings::LoadFromText(GetParam().text, "project.json");
    // On failure the first log entry is printed; the check for an empty log keeps the [0] from
    // reading past the end.
    EXPECT_TRUE(log.Contains(LogLevel::Error, GetParam().message))
        << (log.Entries().empty() ? "" : log.Entries()[0].text);
}

// For a duplicate the later entry is blamed: "A" takes layer 3 first, so the error names "B", and
// of two scenes with build index 0 it names scenes[1]. Indexes in paths count from 0, so the
// overflowing second number of gravity is gravity[1]. The "malformed" case ends after the colon
// because the parser's own wording follows.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProjectSettingsErrorTest,
    ::testing::Values(
        BadSettings{"layerNumber", R"({"layers": {"Deep": 40}})",
                    "project.json: layers.Deep: a layer number is 0 to 31"},
        BadSettings{"layerTwice", R"({"layers": {"A": 3, "B": 3}})",
                    "project.json: layers.B: layer number 3 is used twice"},
        BadSettings{"matrixLayer",
                    R"({"layers": {"A": 3}, "layerCollisions": [{"layer": "A", "collidesWith": ["Z"]}]})",
                    R"(project.json: layerCollisions[0]: unknown layer "Z")"},
        BadSettings{"unknownField", R"({"scenes": [{"name": "Menu", "index": 0}]})",
                    "project.json: scenes[0].index: unknown field of SceneEntry"},
        BadSettings{"wrongKind", R"({"physics": {"gravity": "down"}})",
                    "project.json: physics.gravity: expected an array of 3 numbers, got a text"},
        BadSettings{"sectionKind", R"({"inputAxes": {"name": "Fire"}})",
                    "project.json: inputAxes: expected an array, got an object"},
        BadSettings{"qualityIndex", R"({"qualityLevels": [{"name": "Only"}], "defaultQualityLevel": 3})",
                    "project.json: defaultQualityLevel: no quality level with this index"},
        BadSettings{"firstScene", R"({"scenes": [{"name": "Menu", "buildIndex": 0}], "firstScene": "Intro"})",
                    R"(project.json: firstScene: "Intro" is not in the scene list)"},
        BadSettings{"sceneTwice",
                    R"({"scenes": [{"name": "A", "buildIndex": 0}, {"name": "B", "buildIndex": 0}]})",
                    "project.json: scenes[1]: build index 0 is used twice"},
        BadSettings{"malformed", R"({"layers": )", "project.json: malformed JSON: "},
        BadSettings{"outOfRange", R"({"physics": {"gravity": [0, -1e999, 0]}})",
                    "project.json: malformed JSON: number overflow parsing '-1e999' at physics.gravity[1]"}),
    [](const auto& info) { return std::string(info.param.label); });

// Journals like Recorder, under a type of its own with the default order.
struct Plain : Behaviour {
    // Writes to the Recorder's journal rather than one of its own, so that the order between the
    // two component types shows up in a single list.
    void Awake() override { contenttest::Recorder::Journal().push_back("Awake " + GetName()); }
};

// Settings can move a component type earlier than its registration put it, before objects exist.
TEST_F(ProjectSettingsTest, ExecutionOrderOverridesTheRegisteredOne) {
    contenttest::RegisterContentTestTypes();
    // The name given here is the key that the executionOrder section uses for this type.
    TypeRegistry::Instance().Type<Plain>("Test.Settings.Plain").Base<Behaviour>();
    ASSERT_TRUE(ProjectSettings::LoadFromText(
        R"({"executionOrder": {"Recorder": -400, "Test.Settings.Plain": 5, "Not.A.Type": 3}})",
        "project.json"));
    // Starts after loading, so the error count and the message below concern Apply only. An
    // unknown type name is reported as information and does not stop the other entries.
    LogCapture log;
    ProjectSettings::Apply();
    EXPECT_EQ(TypeRegistry::Of<contenttest::Recorder>()->ExecutionOrder(), -400);
    EXPECT_EQ(TypeRegistry::Of<Plain>()->ExecutionOrder(), 5);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Info,
                             R"(project settings: no component type "Not.A.Type" for its execution order)"));

    Runtime rt;
    // Holds back the creation callbacks until EndCreationBatch, so that both objects are complete
    // and their components can be ordered against each other.
    rt.BeginCreationBatch();
    GameObject* a = GameObject::Create("A");
    a->AddComponent<Plain>();
    GameObject* b = GameObject::Create("B");
    b->AddComponent<contenttest::Recorder>();
    // Drops anything recorded so far, which leaves only the callbacks released by ending the
    // batch.
    contenttest::Recorder::Journal().clear();
    rt.EndCreationBatch();
    ASSERT_FALSE(contenttest::Recorder::Journal().empty());
    // A was created first, yet B leads because its order of -400 comes before 5. Plain journals
    // nothing for OnEnable, hence three entries and not four.
    EXPECT_EQ(contenttest::Recorder::Journal(),
              (std::vector<std::string>{"Awake B", "OnEnable B", "Awake A"}));
}

}  // namespace
}  // namespace engine
