/*
 * Checks how quality presets are selected, clamped, replaced and read from project settings. The
 * presets and the current level are static state, so the fixture restores the built-in list before
 * each test, and tests that load project settings reset those themselves. One test carries on into
 * rendering, where the level's LOD bias decides whether a small, distant object is drawn.
 */
#include "engine/core/Log.h"
#include "engine/data/ProjectSettings.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;
using render_tests::HeadlessRenderTest;

namespace {

using QualityTest = HeadlessRenderTest;

TEST_F(QualityTest, TenBuiltInPresetsSelectedByIndex) {
    EXPECT_GE(QualitySettings::Presets().size(), 10u);
    EXPECT_EQ(QualitySettings::Names().size(), QualitySettings::Presets().size());
    EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::kDefaultLevel);
    int seen = -1;
    QualitySettings::Changed().Add([&](int level) { seen = level; });
    QualitySettings::SetQualityLevel(8);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 8);
    EXPECT_EQ(seen, 8);
    EXPECT_EQ(QualitySettings::Current().name, QualitySettings::Names()[8]);
    // The game's four levels differ in what they cost.
    const auto& p = QualitySettings::Presets();
    EXPECT_LT(p[6].pixelLightCount, p[9].pixelLightCount);
    EXPECT_LT(p[6].lodBias, p[9].lodBias);
    // The handler holds a reference to the local variable seen, so it must be removed before this
    // function returns.
    QualitySettings::Changed().Clear();
}

TEST_F(QualityTest, OutOfRangeLevelsAreClamped) {
    LogCapture log;
    // The ten built-in presets end at index 9. Each clamped request still takes effect and logs
    // one warning.
    QualitySettings::SetQualityLevel(42);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 9);
    QualitySettings::SetQualityLevel(-1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 2);
}

TEST_F(QualityTest, ProjectPresetsReplaceTheBuiltInOnes) {
    // Level 7 lies beyond the three presets set next, so it has to come down to 2, the last of
    // them.
    QualitySettings::SetQualityLevel(7);
    QualitySettings::SetPresets({{"A", 1}, {"B", 2}, {"C", 3}});
    EXPECT_EQ(QualitySettings::Names(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2) << "clamped into the new list";
    EXPECT_EQ(QualitySettings::Current().pixelLightCount, 3);
    QualitySettings::SetPresets({});
    EXPECT_EQ(QualitySettings::Names().size(), 3u) << "an empty list changes nothing";
    // Since an empty list is ignored, this call is the way back to the built-in presets.
    QualitySettings::ResetToBuiltIn();
    EXPECT_EQ(QualitySettings::Names().size(), 10u);
}

TEST_F(QualityTest, MsaaChangeWaitsUnlessApplied) {
    QualitySettings::ClearExpensiveChanges();
    QualitySettings::SetQualityLevel(6);
    // Selecting level 6 may itself have raised the flag, so it is cleared again and only the next
    // call counts.
    QualitySettings::ClearExpensiveChanges();
    QualitySettings::SetQualityLevel(9, false);
    EXPECT_FALSE(QualitySettings::ExpensiveChangesPending());
    QualitySettings::SetQualityLevel(6, true);
    EXPECT_TRUE(QualitySettings::ExpensiveChangesPending());
}

TEST_F(QualityTest, LodBiasDecidesWhetherSmallFarThingsAreDrawn) {
    Camera* cam = MakeCamera();
    // Both cubes are 100 away or slightly more, well inside this range, so the far plane cannot be
    // what hides the pebble.
    cam->farClipPlane = 1000;
    GameObject* pebble = Primitives::Create(PrimitiveType::Cube, "Pebble");
    // 0.1 across at a distance of 100 is a ratio of 0.001, against about 0.08 for the house, so
    // only the pebble is near the limit.
    pebble->GetTransform()->SetLocalScale({0.1f, 0.1f, 0.1f});
    pebble->GetTransform()->SetPosition({0, 0, 100});
    GameObject* house = Primitives::Create(PrimitiveType::Cube, "House");
    house->GetTransform()->SetLocalScale({8, 8, 8});
    house->GetTransform()->SetPosition({20, 0, 100});
    auto* small = pebble->GetComponent<MeshRenderer>();
    auto* big = house->GetComponent<MeshRenderer>();

    QualitySettings::SetQualityLevel(9);  // Ultra
    Tick();
    EXPECT_TRUE(small->IsVisible());
    EXPECT_TRUE(big->IsVisible());
    QualitySettings::SetQualityLevel(6);  // Low
    Tick();
    EXPECT_FALSE(small->IsVisible());
    EXPECT_TRUE(big->IsVisible());
}

TEST_F(QualityTest, ProjectSettingsBringTheirPresetsAndDefaultLevel) {
    LogCapture log;
    ASSERT_TRUE(ProjectSettings::LoadFromText(R"({"defaultQualityLevel": 1, "qualityLevels": [
        {"name": "Phone", "pixelLightCount": 0, "antiAliasing": 0, "lodBias": 0.5},
        {"name": "Desktop", "pixelLightCount": 6, "antiAliasing": 4, "masterTextureLimit": 0},
        {"name": "Odd", "shadowDistanse": 10}]})",
                                              "project.json"));
    ASSERT_TRUE(QualitySettings::ApplyProjectSettings());
    EXPECT_EQ(QualitySettings::Names(), (std::vector<std::string>{"Phone", "Desktop", "Odd"}));
    // Index 1 is the Desktop entry, with its 6 pixel lights.
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(QualitySettings::Current().pixelLightCount, 6);
    EXPECT_FLOAT_EQ(QualitySettings::Presets()[0].lodBias, 0.5f);
    EXPECT_FLOAT_EQ(QualitySettings::Presets()[2].shadowDistance, 150.0f) << "the default stays";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "shadowDistanse")) << "the misspelt field is reported";
    // With the project settings gone there is nothing to apply, and the call reports that by
    // returning false.
    ProjectSettings::Reset();
    EXPECT_FALSE(QualitySettings::ApplyProjectSettings());
}

TEST_F(QualityTest, CommittedProjectPresetsReadCleanly) {
    LogCapture log;
    ASSERT_TRUE(ProjectSettings::Load());
    ASSERT_TRUE(QualitySettings::ApplyProjectSettings());
    EXPECT_GE(QualitySettings::Presets().size(), 10u);
    // An unknown field in a preset is logged as an error, so a misspelling in the project's own
    // settings fails here.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    ProjectSettings::Reset();
}

}  // namespace
