// Configuration files and text resources: overlay, round trip and refusal of bad entries.
#include "engine/core/Log.h"
#include "game/camera/utils/IO.h"
#include "tests/game/camera/CameraFixture.h"

namespace camera_test {
namespace {

// Writes JSON under the test's asset root, creates a config component and reads the values it
// ended up with. A config loads while its component is being added, so files have to be written
// before Make, and a second Make is how a test sees a changed file. The values build up in layers:
// the built-in table, then the entries of a resource, with the install file preferred when both
// exist. The last test loads the committed files instead and compares them with the built-in
// tables.
class ConfigFileTest : public CameraTest {
  protected:
    // Relative to the asset root, with a trailing slash because file names are appended to it
    // directly.
    static constexpr const char* kFileDir = "Prefabs/Managers/GameCamera/Resources/Config/";
    template <class C>
    C* Make() {
        return GameObject::Create("Config")->AddComponent<C>();
    }
};

TEST_F(ConfigFileTest, TheFileLivesInTheInstallDataAndTheResourceUnderConfig) {
    auto* c = Make<ThirdPersonConfig>();
    EXPECT_EQ(c->DefaultConfigPath(), root_.string() + "/" + kFileDir + "ThirdPersonConfig.json");
    EXPECT_EQ(Config::ResourceDirRel(), "Config/");
}

TEST_F(ConfigFileTest, AResourceOverlaysOnlyWhatItListsAndMayAddModes) {
    // An entry is a kind followed by its values. For Range these are value, minimum and maximum,
    // so Distance is 5 between 1 and 9.
    WriteAsset("resources/Config/DeadConfig.json", R"({
        "Default": {"Distance": ["Range", 5, 1, 9], "Collision": ["Bool", false]},
        "Closer": {"Distance": ["Range", 1, 0, 10]}
    })");
    auto* c = Make<DeadConfig>();
    EXPECT_FLOAT_EQ(c->GetFloat("Distance"), 5);
    EXPECT_FLOAT_EQ(c->GetFloatMin("Distance"), 1);
    EXPECT_FALSE(c->GetBool("Collision"));
    EXPECT_FLOAT_EQ(c->GetFloat("Angle"), 50);  // not in the file: built-in
    // Must hold before the lines below index Params with the new mode's name.
    ASSERT_TRUE(c->Params.Contains("Closer"));
    // The file's mode holds every name; the ones it does not list come from the first mode.
    EXPECT_EQ(c->Params["Closer"].Size(), c->Params["Default"].Size());
    EXPECT_FLOAT_EQ(c->GetFloat("Closer", "Angle"), 50);
    // No "Transitions" entry for it: it blends in the default quarter second instead of failing.
    ASSERT_TRUE(c->SetCameraMode("Closer"));
    // Half of 0.25 s gives t = 0.5, which eases to 0.625, so Distance goes from 5 towards 1 and
    // reaches 2.5.
    Tick(0.125);
    EXPECT_FLOAT_EQ(c->GetTransitionTime("Closer"), 0.5f);
    EXPECT_FLOAT_EQ(c->GetFloat("Distance"), 5 - 4 * 0.625f);
}

TEST_F(ConfigFileTest, TheInstallFileWinsOverTheResource) {
    WriteAsset("resources/Config/EmptyConfig.json", R"({"Default": {"Orthographic": ["Bool", true]}})");
    WriteAsset(std::string(kFileDir) + "EmptyConfig.json",
               R"({"Default": {"Orthographic": ["Bool", false]}})");
    EXPECT_FALSE(Make<EmptyConfig>()->GetBool("Orthographic"));
    // With the install file gone, the next Make falls back to the resource, which shows that the
    // resource was valid all along and had only been outranked.
    std::filesystem::remove(root_ / kFileDir / "EmptyConfig.json");
    EXPECT_TRUE(Make<EmptyConfig>()->GetBool("Orthographic"));
}

TEST_F(ConfigFileTest, SerializedSetsReadBackAndTransitionsAreWrittenOnlyForSeveralModes) {
    auto* car = Make<CarConfig>();
    car->SetFloat("Tank", "Distance", 6.5f);
    car->SetVector3("Bike", "TargetOffset", {0, 0.5f, -1});
    car->Transitions.Set("Helicopter", 1.5f);
    // Saving to the default path is what lets the next Make find the file without being told about
    // it.
    const std::string path = car->DefaultConfigPath();
    ASSERT_TRUE(car->Serialize(path));
    // A new component starts from the built-in table, so the edited values below can only have
    // come from the file.
    auto* again = Make<CarConfig>();
    EXPECT_FLOAT_EQ(again->GetFloat("Tank", "Distance"), 6.5f);
    EXPECT_EQ(again->GetVector3("Bike", "TargetOffset"), (Vector3{0, 0.5f, -1}));
    EXPECT_FLOAT_EQ(*again->Transitions.Find("Helicopter"), 1.5f);
    // CarConfig has four modes and so writes its blend times; CollisionConfig, with Default alone,
    // leaves the section out.
    EXPECT_NE(car->SerializeToText().find("\"Transitions\""), std::string::npos);

    auto* coll = Make<CollisionConfig>();
    coll->SetSelection("Default", "CollisionAlgorithm", 1);
    const std::string text = coll->SerializeToText();
    EXPECT_EQ(text.find("Transitions"), std::string::npos);
    // Writes the text directly instead of calling Serialize, so this half checks that
    // SerializeToText alone yields a loadable file.
    ASSERT_TRUE(DunorGame::CameraSystem::IO::WriteTextFile(coll->DefaultConfigPath(), text));
    auto* collAgain = Make<CollisionConfig>();
    // The name can be found only if the list of options was written and read back along with index
    // 1.
    EXPECT_EQ(collAgain->GetSelection("CollisionAlgorithm"), "Spherical");  // options survive the file
}

struct BadFileCase {
    const char* name;
    const char* text;
    const char* logged;  // part of the error line
};

class BadFiles : public ConfigFileTest, public ::testing::WithParamInterface<BadFileCase> {};

// Each bad text is loaded as a resource. One and the same error entry must name both the resource
// and the expected fragment, so two separate messages that each hold half do not count.
TEST_P(BadFiles, AreLoggedWithTheSourceAndKeyAndLeaveTheBuiltInValues) {
    WriteAsset("resources/Config/DeadConfig.json", GetParam().text);
    // Capturing has to start before Make, because the load and its errors happen while the
    // component is added.
    engine::LogCapture log;
    auto* c = Make<DeadConfig>();
    bool named = false;
    for (const engine::LogEntry& e : log.Entries())
        if (e.level == engine::LogLevel::Error && e.text.find("Config/DeadConfig") != std::string::npos &&
            e.text.find(GetParam().logged) != std::string::npos)
            named = true;
    EXPECT_TRUE(named) << "no error naming the resource and \"" << GetParam().logged << "\"";
    // These are the built-in value and bound. Several rows carry a 3 or a maximum of 4, which
    // would show up here if part of a refused entry had been applied.
    EXPECT_FLOAT_EQ(c->GetFloat("Distance"), 2);
    EXPECT_FLOAT_EQ(c->GetFloatMax("Distance"), 10);
    EXPECT_FLOAT_EQ(c->GetFloat("RotationSpeed"), 0.5f);
}

// In InfiniteBound, 1e300 is valid JSON but far above the largest float, about 3.4e38, so it
// cannot be held as a finite bound. In Malformed the outer brace is missing: its Distance entry is
// well formed, yet nothing from the text is applied.
INSTANTIATE_TEST_SUITE_P(
    ConfigFile, BadFiles,
    ::testing::Values(
        BadFileCase{"InfiniteBound", R"({"Default": {"Distance": ["Range", 3, 0, 1e300]}})",
                    "Default/Distance"},
        BadFileCase{"UnknownKind", R"({"Default": {"Distance": ["Ranged", 3, 0, 4]}})", "Default/Distance"},
        BadFileCase{"WrongElement", R"({"Default": {"RotationSpeed": ["Range", "fast", 0, 4]}})",
                    "Default/RotationSpeed"},
        BadFileCase{"ShortArray", R"({"Default": {"Distance": ["Range", 3]}})", "Default/Distance"},
        // A "$type" outside the allow-list builds nothing.
        BadFileCase{"ForeignType", R"({"$type": "System.Diagnostics.Process", "$content": {}})", "not a map"},
        BadFileCase{
            "ForeignInnerType",
            R"({"Default": {"Distance": {"$type": "System.IO.FileInfo", "$content": ["Range", 3, 0, 4]}}})",
            "not a map"},
        BadFileCase{"Malformed", R"({"Default": {"Distance": ["Range", 3, 0, 4]})", "DeadConfig"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigFileTest, EntriesBeforeABrokenOneStand) {
    // The order of the entries matters: Angle comes before the broken Distance and is kept, while
    // FOV comes after it and stays at the built-in 60 instead of 90.
    WriteAsset(
        "resources/Config/DeadConfig.json",
        R"({"Default": {"Angle": ["Range", 20, 0, 80], "Distance": ["Nope"], "FOV": ["Range", 90, 20, 100]}})");
    engine::LogCapture log;
    auto* c = Make<DeadConfig>();
    EXPECT_FLOAT_EQ(c->GetFloat("Angle"), 20);
    EXPECT_FLOAT_EQ(c->GetFloat("FOV"), 60);  // the load stopped at the broken entry
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 1);
}

// The committed files hold the built-in sets (the view collision's near plane, the on-foot shoulder
// offset, the first-person eye height and the wall-climb distance excepted) and load cleanly.
TEST_F(ConfigFileTest, TheCommittedFilesLoadWithoutComplaintAndHoldTheBuiltInSets) {
    engine::Assets::SetRoot(DUNOR_ASSETS_DIR);
    engine::LogCapture log;
    // All of these are created while the root points at the committed assets, so each one loads
    // its own file here.
    const std::vector<Config*> configs = {
        Make<ThirdPersonConfig>(), Make<CarConfig>(),   Make<FlyConfig>(),   Make<CollisionConfig>(),
        Make<DeadConfig>(),        Make<DebugConfig>(), Make<EmptyConfig>(), Make<LookAtConfig>(),
        Make<FPSConfig>(),         Make<OrbitConfig>(), Make<RPGConfig>(),   Make<RTSConfig>()};
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 0);
    for (Config* c : configs) {
        // Without a resource behind it, a config would hold the built-in table and the comparison
        // below would agree for the wrong reason.
        ASSERT_TRUE(c->ResourceAsset.has_value()) << c->ClassName();
        // The test writes no files under its own root, so a second component of the same type
        // added there keeps the plain built-in table. The root is switched back straight
        // afterwards.
        engine::Assets::SetRoot(root_.string());
        Config* builtIn = static_cast<Config*>(c->GetGameObject()->AddComponent(*c->GetType()));
        engine::Assets::SetRoot(DUNOR_ASSETS_DIR);
        ASSERT_EQ(c->Params.Size(), builtIn->Params.Size()) << c->ClassName();
        for (size_t m = 0; m < c->Params.Size(); ++m)
            for (size_t k = 0; k < c->Params.At(m).second.Size(); ++k) {
                const auto& [name, param] = c->Params.At(m).second.At(k);
                // Modes and parameters are matched by position, so a committed file must keep them
                // in the order of the built-in table.
                std::vector<engine::AnyValue> expected =
                    builtIn->Params.At(m).second.At(k).second->Serialize();
                // Element 0 of a serialised parameter is its kind, so index 1 is the value. Only
                // that element is replaced, and the bounds still have to match the built-in ones.
                if (c->ClassName() == "CollisionConfig" && name == "NearClipPlane")
                    expected[1] = engine::AnyValue(0.1f);
                const std::string& set = c->Params.At(m).first;
                if (c->ClassName() == "ThirdPersonConfig" && name == "TargetOffset" &&
                    (set == "Default" || set == "Crouch" || set == "Aim" || set == "Sprint" ||
                     set == "MeleeAim"))
                    expected[1] = engine::AnyValue(0.55f);  // x of the serialised vector
                // Index 2 is y, after the kind and x.
                if (c->ClassName() == "FPSConfig" && name == "TargetOffset")
                    expected[2] = engine::AnyValue(set == "Crouch" ? 1.1f : 1.6f);  // the eye height
                if (c->ClassName() == "ThirdPersonConfig" && name == "Distance" && set == "WallClimb")
                    expected[1] = engine::AnyValue(3.5f);  // further back on a wall
                EXPECT_EQ(param->Serialize(), expected)
                    << c->ClassName() << " " << c->Params.At(m).first << "/" << name;
            }
    }
}

}  // namespace
}  // namespace camera_test
